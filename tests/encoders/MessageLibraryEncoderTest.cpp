// The message-library encoders on the real models: which class each model
// gets, the "TL" message over its frames and back, the checks and sizes.

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOTextLibrary.h"
#include "encoders/UnicodeTableQuery.h"
#include "platform/base/CLocale.h"
#include "project/DTextLibrary.h"
#include "project/DUnicodeCharacters.h"
#include "terminals/ModelClasses.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/RecordingTransferMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A real model, current while the object lives.
struct MessageLibraryEncoderModel {
    // The created terminal is handed to the guard as a plain pointer, so the terminal stays owned
    // here while the guard keeps it current.
    explicit MessageLibraryEncoderModel(const char* name)
        : terminal(TerminalRegistry::CreateTerminalByName(name)), guard(terminal.get())
    {
    }
    // The cast also succeeds for the model-specific table encoders, such as the one VOXK200_100
    // has. A model without a message library gives null, so tests over several models assert the
    // result first.
    TOTextLibraryTable* Tables() const
    {
        return dynamic_cast<TOTextLibraryTable*>(terminal->GetEncoder(kKindTextLibraryTable));
    }
    TOTextLibraryText* Texts() const
    {
        return dynamic_cast<TOTextLibraryText*>(terminal->GetEncoder(kKindTextLibraryText));
    }
    // Members are built in this order and destroyed in reverse. The terminal must come first: the
    // guard's initialiser reads it, and the guard must let go before the terminal is deleted.
    std::unique_ptr<Terminal> terminal;
    CurrentTerminalGuard guard;
};

// A message whose frames the terminal acknowledges; it keeps each frame.
struct AckingLink : RecordingTransferMessage {
    // The frame, its number and its text are stored before the answer is chosen, so a refused
    // frame is recorded too. With nak set, the first frame is still acknowledged (the size is then
    // 1) and the refusals start at the second, which puts the failure in the middle of a table.
    int SendAndWait() override
    {
        const uint8_t* s = SendFrame().buffer;
        // Passing the length keeps the whole frame in the string even if it holds a zero byte,
        // where a plain C string would end.
        frames.emplace_back(reinterpret_cast<const char*>(s), size_t(FrameLength(s)));
        numbers.push_back(SendFrame().frameNumber);
        data.push_back(SentText(*this));
        ReceivedFrame().command = nak && frames.size() > 1 ? TC_NAK : TC_ACK;
        return nak && frames.size() > 1 ? TR_NAK : TR_ACK;
    }
    // Makes a sent frame the received one.
    bool Receive(const std::string& frame)
    {
        // Frame and closing zero must both fit the receive buffer, since nothing here checks the
        // size. Frames captured by SendAndWait on the same link are what the tests pass in.
        std::memcpy(ReceivedFrame().buffer, frame.data(), frame.size());
        ReceivedFrame().buffer[frame.size()] = 0;
        return ParseFrame();
    }
    std::vector<std::string> frames, data;
    std::vector<int> numbers;
    bool nak = false;
};

// The local text ends with this function, so callers use the pointer the table returns, or look
// the text up again by its index.
DTextLibraryText* plainText(DTextLibraryTable& table, uint32_t index, const char* text)
{
    DTextLibraryText t;
    t.SetIndex(index);
    t.m_Text.SetText(text, 1);
    return table.FindOrAddText(&t);
}

// Without a wide text the Unicode flag and the wide field stay as the constructor left them. With
// one, both texts are set, so a test can give them different contents and see which one travels.
DTextLibraryTextLang* langText(DTextLibraryTable& table, uint32_t index, const char* text,
                               const char16_t* wide = nullptr)
{
    DTextLibraryTextLang t;
    t.SetIndex(index);
    t.m_Text.SetText(text);
    if (wide) {
        t.m_UniCode.SetValue(1);
        t.m_TextW.SetValue(CStringW(wide));
    }
    return table.FindOrAddLangText(&t);
}

// A null pointer fails both casts and comes out as "(none)", so a text missing from a table shows
// up as a failed comparison instead of a crash.
std::string Text(const DTextLibraryTextBase* t)
{
    if (auto* lang = dynamic_cast<const DTextLibraryTextLang*>(t))
        return lang->m_Text.GetString().c_str();
    auto* plain = dynamic_cast<const DTextLibraryText*>(t);
    return plain ? plain->m_Text.GetText().c_str() : "(none)";
}

// Replaces the glyph table shared by the whole process with one that holds just the given
// characters, for as long as the object lives. The process id in the file name keeps test
// processes running side by side from overwriting each other's file.
struct GlyphFile {
    explicit GlyphFile(std::initializer_list<uint16_t> codes)
        : path((fs::temp_directory_path() / ("mlglyphs-" + std::to_string(::getpid()) + ".dat")).string())
    {
        std::string bytes;
        for (uint16_t code : codes) {
            // A record is the character code, low byte first, followed by the glyph's bytes. 'A'
            // is stored as 0x41, 0x00 and then kGlyphBytes bytes of 0x55; the tests ask whether a
            // glyph exists, not how it looks.
            bytes += char(code & 0xFF);
            bytes += char(code >> 8);
            bytes += std::string(DUnicodeCharacters::kGlyphBytes, '\x55');
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement.
        // ReadGlyphFile below depends on that to find the complete file.
        std::ofstream(path, std::ios::binary) << bytes;
        DUnicodeCharacters::ResetGlyphTable();
        DUnicodeCharacters::ReadGlyphFile(path);
    }
    // The table is static state, so it is reset here; otherwise later tests would run with the few
    // glyphs of this one.
    ~GlyphFile()
    {
        DUnicodeCharacters::ResetGlyphTable();
        fs::remove(path);
    }
    std::string path;
};

} // namespace

// Walks the built-in model classes and compares the encoders each one hands out with the lists
// below. A newly registered VOXK model has to be added either to a table class or to the list of
// models without one, or the test fails and names it.
TEST(MessageLibraryModels, EveryModelGetsTheEncodersItsLineHas)
{
    // The map can keep addresses because type_info objects last until the program ends. They are
    // compared by value further down, since one type is not guaranteed a single type_info address.
    std::map<std::string, const std::type_info*> tables;
    auto add = [&](const std::type_info& type, std::initializer_list<const char*> models) {
        for (const char* m : models)
            tables[m] = &type;
    };
    add(typeid(TOTextLibraryTable),
        {"TALVEN30_100", "VOXK300_100", "VOXK300_110",  "VOXK300_400",    "VOXK300_500", "VOXK300_510",
         "VOXK600_400",  "VOXK600_500", "VOXK700_120z", "VOXK700_121p",   "VOXK700_200", "VOXK700_400",
         "VOXK700_500",  "VOXK710_200", "VOXK710_400",  "VOXK710_500",    "VOXK900_100", "VOXK900_400",
         "VOXK900_410",  "VOXK900_500", "VOXK900_VT",   "VOXK900_VT_500", "VOXK910_400", "VOXK910_500"});
    add(typeid(TOTextLibraryTable_K200),
        {"TALVEN20_100", "VOXK200_100", "VOXK200_400", "VOXK200_600", "VOXK200_620", "VOXK100_400", "VOXK100_600",
         "VOXK150_400", "VOXK150_600", "VOXK150ET_410", "VOXK150ET_600"});
    add(typeid(TOTextLibraryTable_K3600), {"VOXK300_600", "VOXK600_600", "VOXK600T_600"});
    add(typeid(TOTextLibraryTable_K3600_610), {"VOXK300_610", "VOXK600_610", "VOXK600T_610"});
    add(typeid(TOTextLibraryTable_K7900),
        {"VOXK700_600", "VOXK710_600", "VOXK900_600", "VOXK900_VT_600", "VOXK910_600", "VOXK910WEMO_600", "VOXK610_600",
         "VOXK610PORTRAIT_600", "VOXK615_600", "VOXK615PORTRAIT_600"});
    add(typeid(TOTextLibraryTable_K7900_610),
        {"VOXK700_610", "VOXK710_610", "VOXK900_610", "VOXK900_VT_610", "VOXK910_610", "VOXK910WEMO_610", "VOXK610_610",
         "VOXK610PORTRAIT_610", "VOXK615_610", "VOXK615PORTRAIT_610", "VOXK410_620", "VOXK410PORTRAIT_620"});
    // Names are matched whole, so VOXK700_120 belongs here although VOXK700_120z has a table
    // encoder. Models whose names start with VOX but not with VOXK need no entry: the prefix test
    // in the loop accepts them.
    const std::vector<std::string> none = {"VOXK50_100",  "VOXK700_100", "VOXK700_110",
                                           "VOXK700_120", "VOXK710_110", "VOXK710_120"};
    int seen = 0;
    size_t count = 0;
    const ModelClassEntry* classes = GetBuiltInModelClasses(count);
    for (size_t i = 0; i < count; ++i) {
        std::unique_ptr<Terminal> t = classes[i].create();
        ASSERT_NE(t, nullptr) << classes[i].className;
        const std::string model = classes[i].className;
        TObject* table = t->GetEncoder(kKindTextLibraryTable);
        TObject* text = t->GetEncoder(kKindTextLibraryText);
        auto found = tables.find(model);
        if (found == tables.end()) {
            const bool listedNone = std::find(none.begin(), none.end(), model) != none.end() ||
                                    (model.rfind("VOX", 0) == 0 && model.rfind("VOXK", 0) != 0);
            EXPECT_TRUE(listedNone) << model << " is in no list";
            EXPECT_EQ(table, nullptr) << model;
            EXPECT_EQ(text, nullptr) << model;
            EXPECT_EQ(t->GetEncoder(kKindTextLanguageLibraryText), nullptr) << model;
            continue;
        }
        ++seen;
        ASSERT_NE(table, nullptr) << model;
        // typeid compares the exact class. A dynamic_cast would also let a derived encoder pass
        // where the base class is expected.
        EXPECT_EQ(typeid(*table), *found->second) << model;
        ASSERT_NE(text, nullptr) << model;
        // Of the table classes, the K200 one comes with a text encoder of its own; the others
        // share TOTextLibraryText.
        const bool k200 = *found->second == typeid(TOTextLibraryTable_K200);
        EXPECT_EQ(typeid(*text), k200 ? typeid(TOTextLibraryText_K200) : typeid(TOTextLibraryText)) << model;
        // Comparing pointers shows that a single encoder object serves both message texts and
        // language texts.
        EXPECT_EQ(t->GetEncoder(kKindTextLanguageLibraryText), text) << model;
        // The other encoders ask the tables about Unicode through the query.
        auto* query = dynamic_cast<UnicodeTableQuery*>(table);
        ASSERT_NE(query, nullptr) << model;
        // The underscore in the search matters: VOXK610_600 contains "610" but not "_610", so it
        // expects 0, while VOXK610_610 expects 1. VOXK200_620 matches "_620" and still expects 0,
        // because its table class is the K200 one.
        EXPECT_EQ(query->SupportsUnicode(),
                  model.find("_610") != std::string::npos || model.find("_620") != std::string::npos ? (k200 ? 0 : 1)
                                                                                                     : 0)
            << model;
    }
    // The loop catches registered models that are in no list. This count catches the reverse, a
    // listed name that is misspelt or no longer registered.
    EXPECT_EQ(seen, int(tables.size())) << "a listed model is missing from the registry";
}

TEST(MessageLibraryTables, NameLimitsAndSizesFollowTheModel)
{
    const struct {
        const char* model;
        const char* name;
        int descr, text, languageSize;
    } cases[] = {
        {"VOXK700_600", "LIB0005", 150, 150, 0x20000}, // multi-language
        {"VOXK700_500", "LIB.005", 40, 40, 0x4000},    {"VOXK300_600", "LIB0005", 150, 150, 0x10000},
        {"VOXK200_100", "LIB.005", 20, 20, 0x4000}, // as wide as the display
        {"VOXK200_600", "LIB0005", 150, 150, 0x4000},
    };
    for (const auto& c : cases) {
        MessageLibraryEncoderModel m(c.model);
        ASSERT_NE(m.Tables(), nullptr) << c.model;
        EXPECT_EQ(m.Tables()->GetTableName(5), c.name) << c.model;
        // Parsing has to undo the naming: 5 becomes LIB0005 or LIB.005 depending on the model, and
        // both lead back to 5.
        EXPECT_EQ(m.Tables()->ParseTableName(c.name), 5) << c.model;
        EXPECT_EQ(m.Tables()->GetMaxDescrLength(), c.descr) << c.model;
        EXPECT_EQ(m.Texts()->GetMaxTextLength(), c.text) << c.model;
        EXPECT_EQ(m.Tables()->GetMaxLanguageTableSize(), c.languageSize) << c.model;
        EXPECT_EQ(m.Tables()->GetMaxTexts(), 512);
    }
    // Made after the loop, so that no terminal of the loop is still current when this one takes
    // over.
    MessageLibraryEncoderModel m("VOXK700_600");
    Terminal& t = *m.terminal;
    // Read from the terminal rather than written as numbers, so the sums below follow the model's
    // own overheads.
    const int overheads = t.GetObjectOverheadA() + t.GetObjectOverheadB();
    DTextLibraryTable table;
    table.m_Descr.SetText("Pumps");
    EXPECT_EQ(m.Tables()->GetSize(&table),
              t.GetFixedSizeA() + t.GetFixedSizeB() + t.GetFixedSizeC() + 6 + 5 + overheads + 1);
    DTextLibraryText plain;
    EXPECT_EQ(m.Texts()->GetSize(&plain), 21);
    plain.m_Text.SetText("Open", 1);
    // Four letters add 4 to a plain text (21 to 25). The same word adds 5 to a language text below
    // (3 to 8), and the two wide characters add another 5 (8 to 13).
    EXPECT_EQ(m.Texts()->GetSize(&plain), 25);
    DTextLibraryTextLang lang;
    EXPECT_EQ(m.Texts()->GetSize(&lang), overheads + 3);
    lang.m_Text.SetText("Open");
    EXPECT_EQ(m.Texts()->GetSize(&lang), overheads + 8);
    lang.m_UniCode.SetValue(1);
    lang.m_TextW.SetValue(CStringW(u"AB"));
    EXPECT_EQ(m.Texts()->GetSize(&lang), overheads + 13);
}

TEST(MessageLibraryTables, ATableTravelsAsOneMessageAndComesBack)
{
    const struct {
        const char* model;
        const char* name;
    } cases[] = {{"VOXK700_600", "LIB0005"}, {"VOXK700_500", "LIB.005"}};
    for (const auto& c : cases) {
        MessageLibraryEncoderModel m(c.model);
        DTextLibraryTable table;
        table.m_No.SetValue(5);
        table.m_Descr.SetText("Valves");
        // Index 7 is added before index 2, yet the expected fields list 2 first: the message
        // carries the texts in index order, not in the order they were added.
        plainText(table, 7, "Closed");
        plainText(table, 2, "Open");
        AckingLink message;
        ASSERT_TRUE(table.Download(&message)) << c.model;
        // The number before the description is the length of the longest text, here the 6 letters
        // of "Closed".
        const std::vector<std::string> expected = {c.name, "\x05", "6", "Valves", "2", "Open", "7", "Closed", "\x07"};
        EXPECT_EQ(message.fields, expected) << c.model;
        ASSERT_EQ(message.frames.size(), 1u);
        EXPECT_EQ(message.numbers[0], 0);
        EXPECT_EQ(message.SendFrame().command, TC_TL);

        ASSERT_TRUE(message.Receive(message.frames[0]));
        // Starts empty, so the number, description and texts checked below can have come from the
        // received frame alone.
        DTextLibraryTable received;
        ASSERT_TRUE(received.Upload(&message)) << c.model;
        EXPECT_EQ(received.GetNumber(), 5u);
        EXPECT_FALSE(received.IsLanguage());
        EXPECT_EQ(std::string(received.m_Descr.GetString().c_str()), "Valves");
        EXPECT_EQ(Text(received.FindText(2)), "Open");
        EXPECT_EQ(Text(received.FindText(7)), "Closed");
    }
}

TEST(MessageLibraryTables, BuiltInSystemLanguagesStayHome)
{
    MessageLibraryEncoderModel m("VOXK700_600");
    // Takes both ends and the middle of the range 1101 to 1199, plus the neighbours 1100 and 1200.
    // Inside the range the write reports success without sending a frame, so a caller must not
    // take success as proof that something went out.
    for (uint32_t number : {1101u, 1150u, 1199u, 1100u, 1200u}) {
        DTextLibraryTable table(1);
        table.m_No.SetValue(int(number));
        AckingLink message;
        EXPECT_TRUE(m.Tables()->WriteTable(&message, &table)) << number;
        const bool sent = number == 1100 || number == 1200;
        EXPECT_EQ(message.frames.size(), sent ? 1u : 0u) << number;
    }
}

TEST(MessageLibraryTables, UnicodeTextsTravelAsHexUnitsAndDamagedOnesAreRefused)
{
    MessageLibraryEncoderModel m("VOXK700_610");
    DTextLibraryTable table(1);
    table.m_No.SetValue(1000);
    table.m_Descr.SetText("English");
    table.m_UniCode.SetValue(1);
    langText(table, 1, "AB", u"AB");
    // The 8-bit text is empty on purpose: the hex digits in the message can then come from nowhere
    // but the wide text. The two characters give 00E9 and 4E2D, four digits per unit.
    langText(table, 2, "", u"\u00e9\u4e2d");
    AckingLink message;
    ASSERT_TRUE(table.Download(&message));
    const std::vector<std::string> expected = {"LIB1000", "\x05",     "2", "English",  "Y",
                                               "1",       "00410042", "2", "00E94E2D", "\x07"};
    EXPECT_EQ(message.fields, expected);

    ASSERT_TRUE(message.Receive(message.frames[0]));
    // Made without the language argument, so the language and Unicode flags checked below must
    // have been set by the upload.
    DTextLibraryTable received;
    ASSERT_TRUE(received.Upload(&message));
    EXPECT_TRUE(received.IsLanguage());
    EXPECT_TRUE(received.IsUnicode());
    auto* second = dynamic_cast<DTextLibraryTextLang*>(received.FindText(2));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->m_TextW.GetValue() == CStringW(u"\u00e9\u4e2d"));

    // Odd lengths and characters that are no hex digits are refused.
    for (const char* damaged : {"004", "0041004", "00G1", "0041 042"}) {
        // The literal is split after \x05 because a hex escape takes in all hex digits that
        // follow; written together, \x052 would be read as one character.
        std::string data = std::string("LIB1000\n\x05") + "2\nEnglish\nY\n1\n" + damaged + "\n\x07";
        ASSERT_TRUE(ReceiveText(message, data));
        // The message is reused, so the state is set to another value first; otherwise
        // TS_MEMORY_FAILED could be left over from the previous pass.
        message.m_state = 18;
        // An upload can leave the message pointing at the table it filled. The table of the
        // previous pass is gone by now, so the pointer is cleared.
        message.m_currentObject = nullptr;
        DTextLibraryTable refused;
        EXPECT_FALSE(refused.Upload(&message)) << damaged;
        EXPECT_EQ(message.m_state, TS_MEMORY_FAILED) << damaged;
        EXPECT_EQ(refused.FindText(1), nullptr) << damaged;
    }
}

// A Unicode language on a model whose tables take no Unicode would travel,
// and show, as hex digits: the check names it and the write sends nothing.
// An 8-bit language goes everywhere, a Unicode one where Unicode is taken.
TEST(MessageLibraryTables, AUnicodeTableGoesOnlyWhereTheTablesTakeUnicode)
{
    const struct {
        const char* model;
        bool unicode, taken;
    } cases[] = {
        {"VOXK900_600", true, false}, {"VOXK300_600", true, false}, {"VOXK910_400", true, false},
        {"VOXK900_600", false, true}, {"VOXK700_610", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.unicode ? " Unicode" : " 8-bit"));
        MessageLibraryEncoderModel m(c.model);
        DTextLibraryTable table(1);
        table.m_No.SetValue(1001);
        table.m_Descr.SetText("Ellinika");
        table.m_UniCode.SetValue(c.unicode ? 1 : 0);
        langText(table, 1, "S", c.unicode ? u"\u03a3" : nullptr);
        EXPECT_EQ(m.Tables()->TakesTable(table), c.taken ? 1 : 0);

        // Starts as null, so the taken cases also show that a passing check leaves the field
        // alone.
        DDataField* field = nullptr;
        EXPECT_EQ(m.Tables()->Verify(&table, field), c.taken ? 0 : kErrOwnText);
        EXPECT_EQ(field, c.taken ? nullptr : static_cast<DDataField*>(&table.m_UniCode));
        if (!c.taken)
            EXPECT_EQ(GetErrorText(), CString("Unicode texts are not supported by this terminal"));

        AckingLink message;
        // Verify and Download are tested apart: the write refuses the table by itself, with no
        // frame sent, even when nobody ran the check before.
        EXPECT_EQ(table.Download(&message), c.taken ? 1 : 0);
        EXPECT_EQ(message.frames.size(), c.taken ? 1u : 0u);
        if (!c.taken)
            EXPECT_EQ(message.m_state, TS_ERROR);
    }
    // Message tables are never Unicode tables.
    MessageLibraryEncoderModel m("VOXK900_600");
    // The Unicode flag is set on the very model that refused a language table above, so it is the
    // kind of table that decides here, not the flag alone.
    DTextLibraryTable messages(0);
    messages.m_No.SetValue(5);
    messages.m_UniCode.SetValue(1);
    EXPECT_EQ(m.Tables()->TakesTable(messages), 1);
}

TEST(MessageLibraryTables, ALargeTableContinuesInNumberedFrames)
{
    MessageLibraryEncoderModel m("VOXK700_600");
    auto project = std::make_unique<DTextLibrary>();
    auto* table = new DTextLibraryTable;
    table->m_No.SetValue(3);
    table->m_Descr.SetText("Alarms");
    project->AddTail(table);
    // Each text has 15 characters. With the index numbers and line ends, the 40 texts come to
    // about 750 characters, which need at least three frames.
    for (uint32_t i = 1; i <= 40; ++i)
        plainText(*table, i, CFormat("Message text %02u", unsigned(i)).c_str());
    AckingLink message;
    ASSERT_TRUE(table->Download(&message));
    ASSERT_GE(message.frames.size(), 3u);
    for (size_t i = 0; i < message.numbers.size(); ++i)
        EXPECT_EQ(message.numbers[i], int(i));
    // No text is cut between two frames.
    for (const std::string& data : message.data)
        EXPECT_TRUE(data.back() == '\n' || data.back() == '\x07');
    EXPECT_EQ(message.data.back().back(), '\x07');

    // The receive walk hands the later frames to the table the first named.
    DTextLibrary library;
    // Cleared so that the first frame opens its table by name; the later ones then rely on the
    // object it leaves here. The frames must therefore be received in the order they were sent.
    message.m_currentObject = nullptr;
    for (const std::string& frame : message.frames) {
        ASSERT_TRUE(message.Receive(frame));
        ASSERT_TRUE(library.Upload(&message)) << message.GetFrameNumber();
    }
    DTextLibraryTable* back = library.GetTableAt(library.IndexOfTable(3));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCount(), 40);
    EXPECT_EQ(Text(back->FindText(40)), "Message text 40");
    EXPECT_EQ(Text(back->FindText(1)), "Message text 01");

    // A refused frame fails the table with state 38.
    AckingLink refusing;
    // The first frame is acknowledged and the second refused, so the transfer breaks off after
    // part of the table has gone out.
    refusing.nak = true;
    EXPECT_FALSE(table->Download(&refusing));
    EXPECT_EQ(refusing.m_state, TS_ERROR);
}

TEST(MessageLibraryTables, TheEndMarkGoesIntoANewFrameWhenItDoesNotFit)
{
    MessageLibraryEncoderModel m("VOXK700_600");
    // How long a text fills the first frame to the last byte.
    AckingLink probe;
    // Writes the same fields the table will write ahead of its text, so that the space left over
    // can be measured instead of assumed.
    probe.BeginMessage(TC_TL);
    probe.WriteString("LIB0001");
    probe.WriteStartMark();
    // Holds the place of the longest text's length. Any three-digit number takes the same room,
    // which is why the length is asserted below to lie between 100 and 999.
    probe.WriteUInt(999);
    probe.WriteString("D");
    probe.WriteUInt(1);
    // One byte is kept back for the line end that follows the text.
    const int length = probe.GetAvailable() - 1;
    ASSERT_GT(length, 99);
    ASSERT_LT(length, 1000);

    DTextLibraryTable table;
    table.m_No.SetValue(1);
    table.m_Descr.SetText("D");
    plainText(table, 1, std::string(size_t(length), 'x').c_str());
    AckingLink message;
    ASSERT_TRUE(table.Download(&message));
    ASSERT_EQ(message.frames.size(), 2u);
    EXPECT_EQ(message.numbers, (std::vector<int>{0, 1}));
    // The second frame holds the end mark and nothing else; the table's name is not repeated.
    EXPECT_EQ(message.data[1], "\x07");
    EXPECT_EQ(message.data[0].back(), '\n');

    // A text that does not fit an empty frame fails the transfer rather
    // than go out cut short.
    DTextLibraryTable huge;
    huge.m_No.SetValue(2);
    plainText(huge, 1, std::string(400, 'y').c_str());
    AckingLink failing;
    EXPECT_FALSE(huge.Download(&failing));
    EXPECT_EQ(failing.m_state, TS_ERROR);
    // One frame went out and was acknowledged, so the failure comes from the text that does not
    // fit and not from the terminal's answer.
    EXPECT_EQ(failing.frames.size(), 1u);
}

TEST(MessageLibraryChecks, TableNumbersDescriptionsAndLanguageSizes)
{
    MessageLibraryEncoderModel m("VOXK700_600");
    // One character over the 150 this model allows. The string must outlive the cases, which keep
    // a pointer into it.
    static const std::string tooLong(151, 'd');
    // The same number 1000 is refused for a message table and accepted for a language, while 999
    // is the highest a message table takes.
    const struct {
        int number, language;
        const char* descr;
        int code;
        const char* field;
    } cases[] = {
        {1000, 0, "Plain", kErrValueOutOfRange, "No"},
        {999, 0, "Plain", 0, nullptr},
        {1000, 1, "English", 0, nullptr},
        {5, 0, "Tab\there", kErrInvalidCharacter, "Descr"},
        {5, 0, tooLong.c_str(), kErrStringTooLong, "Descr"},
    };
    for (const auto& c : cases) {
        DTextLibraryTable table(c.language);
        table.m_No.SetValue(c.number);
        table.m_Descr.SetText(c.descr);
        DDataField* field = nullptr;
        EXPECT_EQ(m.Tables()->Verify(&table, field), c.code) << c.number << " " << c.descr;
        if (c.field)
            EXPECT_EQ(field, c.field == std::string("No") ? static_cast<DDataField*>(&table.m_No) : &table.m_Descr);
        else
            EXPECT_EQ(field, nullptr);
    }
    MessageLibraryEncoderModel small("VOXK700_500");
    DTextLibraryTable language(1);
    language.m_No.SetValue(1000);
    // 120 texts of 150 characters make 18000, already over the limit of 0x4000 (16384) before any
    // overhead. Each text is also longer than this model's 40, but the table's check reports the
    // table size.
    for (uint32_t i = 0; i < 120; ++i)
        langText(language, i, std::string(150, 'x').c_str());
    // Brings the size up to date after the last text was added, before it is read.
    language.ComputeSize();
    ASSERT_GT(language.GetSize(), 0x4000);
    DDataField* field = nullptr;
    EXPECT_EQ(small.Tables()->Verify(&language, field), kErrLanguageTableTooLarge);
    EXPECT_EQ(field, &language.m_Descr);
}

TEST(MessageLibraryChecks, CharactersTheTerminalFontLacksAreListed)
{
    MessageLibraryEncoderModel m("VOXK700_610");
    GlyphFile glyphs{'A', 'B'};
    DTextLibraryTable table(1);
    table.m_No.SetValue(1000);
    table.m_Descr.SetText("English");
    table.m_UniCode.SetValue(1);
    // The glyph table knows A and B, so the second and fourth characters are missing. Positions in
    // the messages count from 1.
    DTextLibraryTextLang* text = langText(table, 12, "", u"A\u4e2dB\u00e9");
    ASSERT_NE(text, nullptr);

    // Sets the list in use aside, so that the counts below cover this check alone; it is put back
    // once the test's own list is deleted.
    CTestPointArray* previous = SetTestList(nullptr);
    SetVerifying(1, 0);
    DDataField* field = nullptr;
    EXPECT_EQ(m.Texts()->Verify(text, field), kErrInvalidCharacter);
    EXPECT_EQ(field, &text->m_TextW);
    // Two entries for one call: the check goes on after the first missing character and lists the
    // others too, though it returns a single error code.
    ASSERT_EQ(GetTestPointCount(GetTestList()), 2);
    CString entry;
    DBase* object = nullptr;
    GetTestPoint(GetTestList(), 0, entry, object);
    EXPECT_EQ(object, text);
    // rfind with position 0 can match only at the very start, so this tests that the entry begins
    // with the text.
    EXPECT_EQ(std::string(entry.c_str())
                  .rfind("Character no 2 with Unicode index 0x4E2D doesn't exist in terminal font. "
                         "User language \"English\", Index @12",
                         0),
              0u)
        << entry.c_str();
    GetTestPoint(GetTestList(), 1, entry, object);
    EXPECT_NE(std::string(entry.c_str()).find("Character no 4 with Unicode index 0x00E9"), std::string::npos);
    // Deleting has to come before the earlier list is restored, or the delete would fall on that
    // one.
    SetVerifying(0, 0);
    DeleteTestList();
    SetTestList(previous);

    // Places of the other table kinds, and the checks of 8-bit texts.
    table.m_No.SetValue(1203);
    SetVerifying(1, 0);
    EXPECT_EQ(m.Texts()->ValidateTextW(*text), kErrInvalidCharacter);
    GetTestPoint(GetTestList(), 0, entry, object);
    EXPECT_NE(std::string(entry.c_str()).find("User defined System language \"English\", Index @12"), std::string::npos)
        << entry.c_str();
    SetVerifying(0, 0);
    DeleteTestList();
    SetTestList(previous);

    // Belongs to no table and has no Unicode flag set, so the checks below look at the 8-bit text.
    DTextLibraryTextLang plain;
    plain.m_Text.SetText("ok");
    // 0xFFFF (65535) is the highest index allowed, and the next number is refused.
    EXPECT_EQ(m.Texts()->ValidateIndex(0xFFFF), 0);
    EXPECT_EQ(m.Texts()->ValidateIndex(0x10000), kErrValueOutOfRange);
    plain.m_Text.SetText(std::string(151, 'a').c_str());
    EXPECT_EQ(m.Texts()->Verify(&plain, field), kErrStringTooLong);
    plain.m_Text.SetText("a\x01");
    EXPECT_EQ(m.Texts()->Verify(&plain, field), kErrInvalidCharacter);
    EXPECT_EQ(field, &plain.m_Text);
}
