// The password encoders on the real models: which class each model gets,
// the "PW" record in each form and back, the checks and the sizes.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOPassword.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/ModelClasses.h"
#include "terminals/Terminal.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A real model, current while it lives; the project's test driver judges
// the addresses ("M5" a bit, "D100" a word).
class PasswordEncoderModel {
public:
    // An unknown class name leaves model_ null. The current terminal then becomes null as well,
    // and Encoder() answers null, which the tests catch before they use the encoder.
    explicit PasswordEncoderModel(const char* className)
    {
        if (TerminalCreateFn create = FindBuiltInModelClass(className))
            model_ = create();
        // SetCurrentTerminal hands back the terminal it replaces. Keeping that one lets the
        // destructor put it back.
        previous_ = SetCurrentTerminal(model_.get());
    }
    // The body of the destructor runs before model_ is destroyed, so the current terminal is
    // switched back while the old model still exists.
    ~PasswordEncoderModel() { SetCurrentTerminal(previous_); }
    // A copy would put the previous terminal back a second time.
    PasswordEncoderModel(const PasswordEncoderModel&) = delete;
    PasswordEncoderModel& operator=(const PasswordEncoderModel&) = delete;

    // Null stands for three cases: no model, a model without a password encoder, or an encoder not
    // derived from TOPassword. The pointer is for use only while this object lives.
    TOPassword* Encoder() const
    {
        return model_ ? dynamic_cast<TOPassword*>(model_->GetEncoder(kKindPassword)) : nullptr;
    }

private:
    std::unique_ptr<Terminal> model_;
    Terminal* previous_ = nullptr;
};

void PasswordEncoderAssign(DIOValue& io, const char* text)
{
    // AssignText needs a CString to work with; its content is of no interest here.
    CString out;
    io.AssignText(out, text);
}

// Both overloads return a std::string, so EXPECT_EQ compares the text and not two pointers.
std::string PasswordEncoderStr(const DString& field) { return field.GetString().c_str(); }
std::string PasswordEncoderStr(const DIOValue& field) { return field.GetAddress().c_str(); }

// A record written with '|' for the field separator and '#' for the record
// end, in the message's own characters.
std::string Record(const TransferMessage& m, std::string text)
{
    // The swap is one character for one, made in the by-value copy. A '|' or '#' therefore can't
    // appear as plain data in an expected record.
    for (char& c : text)
        c = c == '|' ? char(m.GetSeparatorChar()) : c == '#' ? char(m.GetRecordEndChar()) : c;
    return text;
}

// "1|11|2|22|..." with the level values named by the letters: p the
// password ("11" ... "88"), c the confirmation text ("ok1" ... "ok8").
std::string Levels(const char* values)
{
    std::string out;
    // For level 1, "pc" gives "1|11|ok1|" and "p" gives "1|11|"; an empty list would give just the
    // numbers. The digit made by '0' + i relies on kLevels staying below 10.
    for (int i = 1; i <= DPassword::kLevels; ++i) {
        out += std::to_string(i) + "|";
        for (const char* v = values; *v; ++v)
            out += (*v == 'p' ? std::string(2, char('0' + i)) : "ok" + std::to_string(i)) + "|";
    }
    return out;
}

// A message that answers each frame with the given reply and keeps the
// data it sent.
struct PasswordLine : RecordingTransferMessage {
    // Stands in for the real exchange: nothing leaves the test, and the answer is decided by
    // reply, which a test sets before it calls Write.
    int SendAndWait() override
    {
        ++sends;
        // The text is taken at the moment of sending, so later use of the message, such as
        // Receive(), can't change what the test compares.
        sent = SentText(*this);
        // The reply goes into the received frame as well as into the return value, so both tell
        // the same story to code that looks at either.
        ReceivedFrame().command = reply;
        return reply == TC_ACK ? TR_ACK : TR_NAK;
    }
    // Makes the sent data the received message.
    bool Receive() { return ReceiveText(*this, sent); }
    int sends = 0;
    std::string sent;
    int reply = TC_ACK;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own environment and
// project.
class PasswordEncoders : public ::testing::Test {
protected:
    void SetUp() override { project_ = env_.NewProject(); }

    // Every setting with a value of its own.
    static void Fill(DPassword& s)
    {
        // "M1" and "M2" are bits because the check refuses a word address for these signals; the
        // level fields below get "D" addresses, which are words.
        PasswordEncoderAssign(s.m_IOLogin, "M1");
        PasswordEncoderAssign(s.m_IOLogout, "M2");
        s.m_TimeoutLimit.SetValue(5);
        for (int i = 0; i < DPassword::kLevels; ++i) {
            // Gives "11" for the first level and "88" for the last, the same texts that Levels()
            // builds for 'p'. The confirmation texts match its 'c' in the same way, so a change
            // here must be made there too.
            s.m_Password[i].SetText(std::string(2, char('1' + i)).c_str());
            s.m_ConfirmText[i].SetText(("ok" + std::to_string(i + 1)).c_str());
            // The name is filled so that the round trip can show that it is not sent.
            s.m_Name[i].SetText("Operator");
        }
        PasswordEncoderAssign(s.m_IOCurrentLevel, "D10");
        s.m_PasswordRunProg.SetText("77");
        PasswordEncoderAssign(s.m_IOLoginLevel, "D11");
        s.m_AutoLogin.SetValue(1);
    }

    // Declared before project_, so the project is destroyed first and the environment outlives it.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

} // namespace

TEST(PasswordModels, EveryModelGetsTheClassItNames)
{
    // Storing addresses is fine because type_info objects live until the program ends. The
    // comparison below is made on the objects, not on the addresses.
    std::map<std::string, const std::type_info*> classes;
    auto add = [&](const std::type_info& type, std::initializer_list<const char*> models) {
        for (const char* m : models)
            classes[m] = &type;
    };
    // The lists name the exact class. An encoder of a derived class would not pass for its base,
    // so a model that moves to another class must move to another list. A model named twice keeps
    // the later entry.
    add(typeid(TOPassword),
        {"VOXK700_100", "VOXK700_110", "VOXK700_120", "VOXK700_120z", "VOXK700_121p", "VOXK710_110", "VOXK710_120"});
    add(typeid(TOPassword_K300), {"VOXK300_100"});
    add(typeid(TOPassword_K300_110),
        {"TALVEN30_100", "VOXK300_110", "VOXK300_400", "VOXK300_500", "VOXK300_510", "VOXK600_400", "VOXK600_500"});
    add(typeid(TOPassword_K300_600),
        {"VOXK300_600", "VOXK300_610", "VOXK600_600", "VOXK600_610", "VOXK600T_600", "VOXK600T_610"});
    add(typeid(TOPassword_K700_200),
        {"VOXK700_200", "VOXK700_400", "VOXK700_500", "VOXK710_200", "VOXK710_400", "VOXK710_500", "VOXK900_100",
         "VOXK900_400", "VOXK900_410", "VOXK900_500", "VOXK900_VT", "VOXK900_VT_500", "VOXK910_400", "VOXK910_500"});
    add(typeid(TOPassword_K700_600),
        {"VOXK700_600",         "VOXK700_610",        "VOXK710_600",    "VOXK710_610",         "VOXK900_600",
         "VOXK900_610",         "VOXK900_VT_600",     "VOXK900_VT_610", "VOXK910_600",         "VOXK910_610",
         "VOXK910WEMO_600",     "VOXK910WEMO_610",    "VOXK610_600",    "VOXK610_610",         "VOXK610PORTRAIT_600",
         "VOXK610PORTRAIT_610", "VOXK615_600",        "VOXK615_610",    "VOXK615PORTRAIT_600", "VOXK615PORTRAIT_610",
         "VOXK410_620",         "VOXK410PORTRAIT_620"});
    add(typeid(TOPassword_K200), {"TALVEN20_100", "VOXK200_100", "VOXK200_400", "VOXK150_400", "VOXK150ET_410"});
    add(typeid(TOPassword_K200_600), {"VOXK200_600", "VOXK200_620"});
    add(typeid(TOPassword_K100), {"VOXK100_400"});
    add(typeid(TOPassword_K100_600), {"VOXK100_600", "VOXK150_600", "VOXK150ET_600"});

    int seen = 0;
    size_t count = 0;
    const ModelClassEntry* models = GetBuiltInModelClasses(count);
    for (size_t i = 0; i < count; ++i) {
        std::unique_ptr<Terminal> t = models[i].create();
        ASSERT_NE(t, nullptr) << models[i].className;
        const std::string model = models[i].className;
        TObject* encoder = t->GetEncoder(kKindPassword);
        auto found = classes.find(model);
        // The prefix test makes a new "VOXK" model fail here until it is added to a list; other
        // names need only have no encoder.
        if (found == classes.end()) {
            // The text terminals and the K50 have no passwords.
            EXPECT_TRUE(model == "VOXK50_100" || model.rfind("VOXK", 0) != 0) << model << " is in no list";
            EXPECT_EQ(encoder, nullptr) << model;
            // A null encoder alone is not enough: the model must also not report that an encoder
            // was missing.
            EXPECT_FALSE(t->WasLastEncoderMissing()) << model;
            continue;
        }
        ++seen;
        ASSERT_NE(encoder, nullptr) << model;
        // typeid on the dereferenced pointer gives the object's real class. It throws for a null
        // pointer, hence the assertion above.
        EXPECT_EQ(typeid(*encoder), *found->second) << model;
    }
    // Catches the opposite gap: a name in the lists that the registry doesn't hold is never
    // counted, so seen stays below the size of the map.
    EXPECT_EQ(seen, int(classes.size())) << "a listed model is missing from the registry";
}

TEST(PasswordModels, WhatEachFamilyHasAndItsSize)
{
    const struct {
        const char* model;
        // Two columns serve for two features each: currentLevel also stands for the program to
        // run, login also for the automatic log-in.
        int confirm, currentLevel, login, size;
    } cases[] = {
        {"VOXK700_100", 0, 0, 0, 72},  {"VOXK300_100", 1, 0, 0, 320}, {"VOXK300_110", 1, 1, 0, 320},
        {"VOXK300_600", 1, 1, 1, 320}, {"VOXK700_200", 1, 1, 0, 320}, {"VOXK700_600", 1, 1, 1, 320},
        {"VOXK200_100", 1, 1, 0, 320}, {"VOXK200_600", 1, 1, 1, 320}, {"VOXK100_400", 1, 1, 0, 320},
        {"VOXK100_600", 1, 1, 1, 320},
    };
    for (const auto& c : cases) {
        // The model must be current before the settings are asked, because IsSupportedByTerminal()
        // is given no model.
        PasswordEncoderModel m(c.model);
        TOPassword* e = m.Encoder();
        ASSERT_NE(e, nullptr) << c.model;
        DPassword settings;
        EXPECT_EQ(e->HasConfirmText(), c.confirm) << c.model;
        EXPECT_EQ(e->HasIOCurrentLevel(), c.currentLevel) << c.model;
        EXPECT_EQ(e->HasPasswordRunProg(), c.currentLevel) << c.model;
        EXPECT_EQ(e->HasIOLoginLevel(), c.login) << c.model;
        EXPECT_EQ(e->HasAutoLogin(), c.login) << c.model;
        EXPECT_EQ(e->GetSize(&settings), c.size) << c.model;
        // The settings ask the same questions through their fields.
        EXPECT_EQ(settings.m_ConfirmText[3].IsSupportedByTerminal(), c.confirm) << c.model;
        EXPECT_EQ(settings.m_IOLoginLevel.IsSupportedByTerminal(), c.login) << c.model;
        EXPECT_EQ(settings.GetLevelCount(), 8);
    }
}

TEST_F(PasswordEncoders, EachFormGoesOutInItsOrderAndComesBack)
{
    // The log-in part starts with a record end, so it can be appended unchanged to any of the
    // forms below.
    const std::string head = "M1|M2|5|", current = "D10|77|", login = "#D11|1|";
    // Form B starts "M1|M2|5|1|11|ok1|2|22|ok2|". Form C adds a second record with the current
    // level and the program.
    const std::string formB = head + Levels("pc"), formC = formB + "#" + current;
    // Here the level numbers are sent twice: first with all passwords, then in a record of their
    // own with all confirmation texts.
    const std::string formD = head + Levels("p") + "#" + Levels("c") + "#" + current;
    // The current level and program come before the levels, without a record end:
    // "M1|M2|5|D10|77|1|11|ok1|".
    const std::string formE = head + current + Levels("pc");
    const struct {
        const char* model;
        std::string record;
        bool confirm, currentLevel, login;
    } cases[] = {
        {"VOXK700_100", head + Levels("p"), false, false, false},
        {"VOXK300_100", formB, true, false, false},
        {"VOXK300_110", formC, true, true, false},
        {"VOXK300_600", formC + login, true, true, true},
        {"VOXK700_200", formD, true, true, false},
        {"VOXK700_600", formD + login, true, true, true},
        {"VOXK200_100", formE, true, true, false},
        {"VOXK200_600", formE + login, true, true, true},
        {"VOXK100_400", formE, true, true, false},
        {"VOXK100_600", formE + login, true, true, true},
    };
    for (const auto& c : cases) {
        PasswordEncoderModel m(c.model);
        TOPassword* e = m.Encoder();
        ASSERT_NE(e, nullptr) << c.model;
        DPassword settings;
        Fill(settings);
        PasswordLine line;
        ASSERT_TRUE(e->Write(&line, &settings)) << c.model;
        // Even the forms with several record ends travel in one frame.
        EXPECT_EQ(line.sends, 1) << c.model;
        EXPECT_EQ(line.SendFrame().command, TC_PW) << c.model;
        EXPECT_EQ(line.sent, Record(line, c.record)) << c.model;
        EXPECT_EQ(line.m_bytesSent, uint32_t(e->GetSize(&settings))) << c.model;

        ASSERT_TRUE(line.Receive()) << c.model;
        DPassword back;
        PasswordEncoderAssign(back.m_IOLoginLevel, "D99"); // kept where the record has no log-in part
        ASSERT_TRUE(e->Read(&line, &back)) << c.model;
        EXPECT_EQ(line.m_state, 17) << c.model;
        EXPECT_EQ(line.m_skippedRecords, 0) << c.model;
        EXPECT_EQ(PasswordEncoderStr(back.m_IOLogin), "M1") << c.model;
        EXPECT_EQ(PasswordEncoderStr(back.m_IOLogout), "M2") << c.model;
        EXPECT_EQ(back.m_TimeoutLimit.GetValue(), 5) << c.model;
        for (int i = 0; i < DPassword::kLevels; ++i) {
            EXPECT_EQ(PasswordEncoderStr(back.m_Password[i]), PasswordEncoderStr(settings.m_Password[i]))
                << c.model << " level " << i + 1;
            // The settings hold confirmation texts on every model, so an empty result shows that
            // the text was left out of the record.
            EXPECT_EQ(PasswordEncoderStr(back.m_ConfirmText[i]),
                      c.confirm ? PasswordEncoderStr(settings.m_ConfirmText[i]) : "")
                << c.model;
            EXPECT_EQ(PasswordEncoderStr(back.m_Name[i]), "") << c.model; // user names stay at home
        }
        EXPECT_EQ(PasswordEncoderStr(back.m_IOCurrentLevel), c.currentLevel ? "D10" : "") << c.model;
        EXPECT_EQ(PasswordEncoderStr(back.m_PasswordRunProg), c.currentLevel ? "77" : "") << c.model;
        EXPECT_EQ(PasswordEncoderStr(back.m_IOLoginLevel), c.login ? "D11" : "D99") << c.model;
        EXPECT_EQ(back.m_AutoLogin.GetValue(), c.login ? 1 : 0) << c.model;
    }
}

TEST_F(PasswordEncoders, TheReaderStoresEachValueAtTheLevelItsNumberNames)
{
    // This model's record is only the head and the levels with password and text, so no later part
    // can affect the answer.
    PasswordEncoderModel m("VOXK300_100");
    TOPassword* e = m.Encoder();
    ASSERT_NE(e, nullptr);
    struct Case {
        const char* what;
        std::string record;
        int answer, skipped;
        std::vector<std::string> passwords, confirmations;
    };
    const std::vector<std::string> none(8, "");
    const Case cases[] = {
        {"levels in reverse order",
         "|||8|h|H|7|g|G|6|f|F|5|e|E|4|d|D|3|c|C|2|b|B|1|a|A|",
         1,
         0,
         {"a", "b", "c", "d", "e", "f", "g", "h"},
         {"A", "B", "C", "D", "E", "F", "G", "H"}},
        {"numbers 0, 9 and an empty one name no level",
         "|||0|x|X|2|b|B|9|y|Y|4|d|D||z|Z|6|f|F|4294967297|w|W|8|h|H|",
         1,
         4,
         {"", "b", "", "d", "", "f", "", "h"},
         {"", "B", "", "D", "", "F", "", "H"}},
        {"empty confirmation texts keep the empty defaults",
         "|||1|a||2|b||3|c||4|d||5|e||6|f||7|g||8|h||",
         1,
         0,
         {"a", "b", "c", "d", "e", "f", "g", "h"},
         none},
        {"a record that ends before its last level",
         "|||1|a|A|2|b|B|",
         0,
         0,
         {"a", "b", "", "", "", "", "", ""},
         {"A", "B", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        TransferMessage in;
        // The three leading bars are an empty log-in signal, log-out signal and time limit.
        ASSERT_TRUE(ReceiveText(in, Record(in, c.record))) << c.what;
        DPassword back;
        // Filled first, so that a value the reader should have reset would show up as "11" or
        // "ok1".
        Fill(back);
        EXPECT_EQ(e->Read(&in, &back), c.answer) << c.what;
        // Numbers 0, 9, empty and 4294967297 make four skipped entries, beside four stored ones.
        // The last number is 2^32 + 1 and would land on level 1 if it were cut to 32 bits.
        EXPECT_EQ(in.m_skippedRecords, c.skipped) << c.what;
        for (int i = 0; i < DPassword::kLevels; ++i) {
            // The record that stops after level 2 answers 0, yet levels 1 and 2 are already stored
            // and the others are emptied. A failed Read therefore does not leave the settings
            // untouched.
            EXPECT_EQ(PasswordEncoderStr(back.m_Password[i]), c.passwords[size_t(i)]) << c.what << " level " << i + 1;
            EXPECT_EQ(PasswordEncoderStr(back.m_ConfirmText[i]), c.confirmations[size_t(i)])
                << c.what << " level " << i + 1;
        }
        // Empty fields keep the defaults, not the values held before.
        EXPECT_EQ(PasswordEncoderStr(back.m_IOLogin), "") << c.what;
        EXPECT_EQ(back.m_TimeoutLimit.GetValue(), 0) << c.what;
    }
}

TEST_F(PasswordEncoders, ARecordCutBeforeItsLaterPartsIsRefused)
{
    const struct {
        const char* model;
        std::string record;
    } cases[] = {
        {"VOXK700_200", "|||" + Levels("p")},                                  // no confirmation part
        {"VOXK700_600", "|||" + Levels("p") + "#" + Levels("c") + "#D10|77|"}, // no log-in part
        {"VOXK300_110", "|||" + Levels("pc")},                                 // no current-level part
    };
    for (const auto& c : cases) {
        PasswordEncoderModel m(c.model);
        TransferMessage in;
        ASSERT_TRUE(ReceiveText(in, Record(in, c.record))) << c.model;
        DPassword back;
        EXPECT_EQ(m.Encoder()->Read(&in, &back), 0) << c.model;
    }
    // The log-in level's 0 is read as off.
    PasswordEncoderModel m("VOXK200_600");
    TransferMessage in;
    ASSERT_TRUE(ReceiveText(in, Record(in, "|||D10|77|" + Levels("pc") + "#D11|0|")));
    DPassword back;
    // Set to on beforehand, so the 0 checked below must come from the reader.
    back.m_AutoLogin.SetValue(1);
    ASSERT_TRUE(m.Encoder()->Read(&in, &back));
    EXPECT_EQ(back.m_AutoLogin.GetValue(), 0);
    EXPECT_EQ(PasswordEncoderStr(back.m_IOLoginLevel), "D11");
    // A text from the middle of the list shows that the levels still line up after the two fields
    // in front of them.
    EXPECT_EQ(PasswordEncoderStr(back.m_ConfirmText[4]), "ok5");
}

TEST_F(PasswordEncoders, AFailedSendAnswersFalseWithState38)
{
    PasswordEncoderModel m("VOXK700_600");
    DPassword settings;
    Fill(settings);
    PasswordLine nak;
    nak.reply = TC_NAK;
    EXPECT_FALSE(m.Encoder()->Write(&nak, &settings));
    EXPECT_EQ(nak.m_state, TS_ERROR);
    // The count stays at 0 without an acknowledgement; after an accepted send it equals GetSize().
    EXPECT_EQ(nak.m_bytesSent, 0u);
}

TEST_F(PasswordEncoders, TheCheckNamesTheFirstFaultInItsOrder)
{
    using Change = void (*)(DPassword&);
    // Each change is a lambda without captures, which converts to the plain function pointer.
    const struct {
        const char* model;
        Change change;
        int code;
        const char* field; // the offending field's keyword and level
    } cases[] = {
        {"VOXK700_200", [](DPassword&) {}, 0, ""},
        {"VOXK700_200", [](DPassword& s) { s.m_Password[3].SetText("123456789"); }, kErrStringTooLong, "Password 4"},
        {"VOXK700_100", [](DPassword& s) { s.m_Password[7].SetText("123456789"); }, kErrStringTooLong, "Password 8"},
        {"VOXK100_400", [](DPassword& s) { s.m_Password[0].SetText("12a4"); }, kErrInvalidCharacter, "Password 1"},
        {"VOXK100_600", [](DPassword& s) { s.m_Password[2].SetText("1 2"); }, kErrInvalidCharacter, "Password 3"},
        {"VOXK100_400", [](DPassword& s) { s.m_Password[0].SetText("123456789"); }, kErrStringTooLong, "Password 1"},
        {"VOXK200_100", [](DPassword& s) { s.m_Password[0].SetText("12a4"); }, 0, ""},
        {"VOXK100_400", [](DPassword& s) { s.m_PasswordRunProg.SetText("9x"); }, kErrInvalidCharacter,
         "PasswordRunProg"},
        {"VOXK200_100", [](DPassword& s) { s.m_PasswordRunProg.SetText("9x"); }, 0, ""},
        {"VOXK300_110", [](DPassword& s) { s.m_PasswordRunProg.SetText("123456789"); }, kErrStringTooLong,
         "PasswordRunProg"},
        {"VOXK300_100", [](DPassword& s) { s.m_ConfirmText[5].SetText(std::string(21, 'c').c_str()); },
         kErrStringTooLong, "ConfirmText 6"},
        {"VOXK700_100", [](DPassword& s) { s.m_ConfirmText[5].SetText(std::string(21, 'c').c_str()); }, 0, ""},
        {"VOXK700_200", [](DPassword& s) { PasswordEncoderAssign(s.m_IOCurrentLevel, "M5"); }, kErrIONotWord,
         "IOCurrentLevel"},
        {"VOXK700_200", [](DPassword& s) { PasswordEncoderAssign(s.m_IOCurrentLevel, ""); }, 0, ""},
        {"VOXK300_100", [](DPassword& s) { PasswordEncoderAssign(s.m_IOCurrentLevel, "M5"); }, 0, ""},
        {"VOXK700_200", [](DPassword& s) { PasswordEncoderAssign(s.m_IOLogout, "D100"); }, kErrIONotBit, "IOLogout"},
        // The signals come before the levels, the levels before the texts.
        {"VOXK700_200",
         [](DPassword& s) {
             // Two faults at once: a word address where a bit is needed, and a password of nine
             // characters. Only the signal is reported.
             PasswordEncoderAssign(s.m_IOLogin, "D100");
             s.m_Password[0].SetText("123456789");
         },
         kErrIONotBit, "IOLogin"},
        {"VOXK700_200",
         [](DPassword& s) {
             // The bad text is on level 1 and the bad password on level 8. Reporting the password
             // shows that all passwords are checked before any text, not level by level.
             s.m_ConfirmText[0].SetText(std::string(21, 'c').c_str());
             s.m_Password[7].SetText("123456789");
         },
         kErrStringTooLong, "Password 8"},
    };
    for (const auto& c : cases) {
        PasswordEncoderModel m(c.model);
        DPassword settings;
        // The filled settings pass unchanged, as the first case shows, so a reported fault comes
        // from the change.
        Fill(settings);
        c.change(settings);
        DDataField* offending = nullptr;
        EXPECT_EQ(m.Encoder()->Verify(&settings, offending), c.code) << c.model << " " << c.field;
        std::string named;
        // The level is found by comparing addresses with the array elements. Without an offending
        // field the loop doesn't start and the name stays empty, as the passing cases expect.
        for (int i = 0; offending && i < DPassword::kLevels; ++i) {
            if (offending == &settings.m_Password[i])
                named = "Password " + std::to_string(i + 1);
            if (offending == &settings.m_ConfirmText[i])
                named = "ConfirmText " + std::to_string(i + 1);
        }
        // Fields outside the two arrays are named by their keyword alone.
        if (offending && named.empty())
            named = offending->GetKeyword();
        EXPECT_EQ(named, c.field) << c.model;
    }
}
