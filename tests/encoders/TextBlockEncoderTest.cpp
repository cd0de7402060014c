// The text block encoders: the three body forms written and read, the
// header layouts of text blocks and their decoders, record counts, sizes,
// limits and checks; and the K-series records of the text-block analog
// numeric and message objects.

#include "docmodel/DFKeywordTypes.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOSetup.h"
#include "encoders/TOTextBlock.h"
#include "encoders/TOTxAnaNumeric.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/DTxJump.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/K700Models.h"
#include "terminals/VoxModels.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Static text records: row, column, text; read back the same way.
struct StaticRecords : TOTxObject {
    // The record code is kept as a pointer and not copied, so it has to outlive the encoder. The
    // factories below pass string literals.
    StaticRecords(Terminal* t, const char* c) : TOTxObject(t), code(c) {}
    const char* GetRecordCode() override { return code; }
    int GetSize(const DBase*) override { return 3; }
    int WriteFields(TransferMessage* m, DBase* object, unsigned row, unsigned col) override
    {
        CString text;
        if (auto* c = dynamic_cast<DTxStaticChar*>(object))
            text = std::string(1, c->GetChar()).c_str();
        else if (auto* s = dynamic_cast<DTxStaticString*>(object))
            text = s->GetText();
        // The && chain stops at the first write that fails, and the result then is 0. An object
        // that is neither kind of static text would go out with an empty text.
        return m->WriteUInt(row) && m->WriteUInt(col) && m->WriteString(text.c_str());
    }
    // Row and column are handed back only after the three reads have succeeded, so a failed read
    // returns 0 and leaves the caller's position as it was.
    int ReadFields(TransferMessage* m, DBase* object, unsigned& row, unsigned& col) override
    {
        uint32_t r = 0, c = 0;
        CString text;
        if (!m->ReadUInt(r) || !m->ReadUInt(c) || !m->ReadString(text))
            return 0;
        row = r;
        col = c;
        // A character object needs one character, so an empty text is read as a blank; from a
        // longer text the first character is taken.
        if (auto* ch = dynamic_cast<DTxStaticChar*>(object))
            ch->SetChar(text.IsEmpty() ? ' ' : text[0]);
        else if (auto* s = dynamic_cast<DTxStaticString*>(object))
            s->SetText(text.c_str());
        return 1;
    }
    const char* code;
};

// A setup encoder whose model does not send line breaks.
struct NoLineBreaks : TOSetup {
    using TOSetup::TOSetup;
    // The answer 1 is what makes the K700 text block encoder drop the \x0D characters.
    // KSeriesLineBreaks compares this with a model that has no setup encoder.
    int SendsOnce() override { return 1; }
};

// Records of a test kind that are longer than any frame.
int g_recordLength = 4;
// The record's length is taken from g_recordLength at the moment of writing, so a test can change
// it after the model has built its encoders.
struct SizedRecords : TOTxObject {
    using TOTxObject::TOTxObject;
    const char* GetRecordCode() override { return "TA"; }
    // A fixed figure that differs from the length really written. This lets a test tell whether
    // the byte count of a transfer comes from GetSize or from the characters sent.
    int GetSize(const DBase*) override { return 7; }
    int WriteFields(TransferMessage* m, DBase*, unsigned, unsigned) override
    {
        return m->WriteString(std::string(size_t(g_recordLength), 'x').c_str()) ? 1 : 0;
    }
    // Consumes nothing from the message and still reports success, so this kind suits tests that
    // write and cannot be used to read a body back.
    int ReadFields(TransferMessage*, DBase*, unsigned&, unsigned&) override { return 1; }
};

// Puts test encoders behind the class names that the models ask for. It has to run before a model
// is created, and a later registration under the same name takes the place of the earlier one,
// which is how the tests switch the setup encoder between two runs.
void TextBlockEncoderRegisterTestEncoders(bool lineBreaksSent = true)
{
    // Every key encoder a model names records its keys.
    for (const char* keys : {"TOKey",          "TOKey_50_3",     "TOKey_90",       "TOKey_90_11",    "TOKey_K700",
                             "TOKey_K710",     "TOKey_K300",     "TOKey_K700_200", "TOKey_TALVEN30", "TOKey_TALVEN70",
                             "TOKey_K700_400", "TOKey_K900_410", "TOKey_K900_500", "TOKey_K900_600", "TOKey_K200",
                             "TOKey_TALVEN20", "TOKey_K200_600", "TOKey_K100",     "TOKey_K50",      "TOKey_K100_600"})
        RegisterEncoderFactory(keys, [](Terminal* t) -> TObject* { return new RecordingKeys(t); });
    // The three character classes share the code CH and one layout, so tests on different
    // generations can expect identical records.
    for (const char* name : {"TOTxStaticChar", "TOTxStaticChar_90", "TOTxStaticChar_K700"})
        RegisterEncoderFactory(name, [](Terminal* t) -> TObject* { return new StaticRecords(t, "CH"); });
    RegisterEncoderFactory("TOTxStaticString", [](Terminal* t) -> TObject* { return new StaticRecords(t, "ST"); });
    for (const char* setup : {"TOSetup_K700", "TOSetup_K700_110"}) {
        // A factory that returns null leaves the model without a setup encoder, and the text block
        // encoder then sends line breaks. With false, NoLineBreaks takes that place and they are
        // dropped.
        if (lineBreaksSent)
            RegisterEncoderFactory(setup, [](Terminal*) -> TObject* { return nullptr; });
        else
            RegisterEncoderFactory(setup, [](Terminal* t) -> TObject* { return new NoLineBreaks(t); });
    }
}

// A model by its class name.
std::unique_ptr<Terminal> Make(const std::string& name)
{
    using Factory = std::unique_ptr<Terminal> (*)();
    // MODEL turns the class name into both the key and the type to construct, so the two cannot
    // drift apart. The lambdas capture nothing, which lets them convert to the plain function
    // pointer. A model used by name in a test has to be listed here.
    static const std::map<std::string, Factory> models = {
#define MODEL(c)                                                                                                       \
    {                                                                                                                  \
#c, []() -> std::unique_ptr < Terminal> { return std::make_unique<c>(); }                                      \
    }
        MODEL(VOX50_230),   MODEL(VOX50_300),   MODEL(VOX90_100),   MODEL(VOX10),       MODEL(VOX12),
        MODEL(VOXK700_100), MODEL(VOXK700_110), MODEL(VOXK700_120), MODEL(VOXK700_200), MODEL(VOXK700_400),
        MODEL(VOXK700_600), MODEL(VOXK610_600), MODEL(VOXK410_620), MODEL(VOXK300_100), MODEL(VOXK300_400),
        MODEL(VOXK300_600), MODEL(VOXK200_100), MODEL(VOXK100_400), MODEL(VOXK50_100),
#undef MODEL
    };
    // An unknown name gives null instead of a failure at this point, so the callers assert on the
    // result before they make it the current terminal.
    auto it = models.find(name);
    return it == models.end() ? nullptr : it->second();
}

// Looks the encoder up anew at each call, because it changes with the current terminal. The result
// is null when the current encoder is not a TOTextBlock.
TOTextBlock* TextEncoder() { return dynamic_cast<TOTextBlock*>(GetCurrentTextBlockEncoder()); }

// The data of the frames a peer acknowledged, in order.
struct TextBlockEncoderSent {
    // The message takes ownership of the link, so the plain pointer is fetched before the move and
    // stays valid only as long as the message keeps that link. The object must not be used after
    // its message is gone. By default the peer acknowledges what it gets, and with no retries a
    // frame is not repeated.
    explicit TextBlockEncoderSent(TransferMessage& m)
    {
        auto link = std::make_unique<TerminalPeer>(&m);
        peer = link.get();
        m.SetLink(std::move(link));
        m.SetRetries(0);
        peer->SetDefault(TerminalPeer::Ack());
    }
    // STX, number1 (2), frame number (2), command (2), length (3), data,
    // checksum (2), ETX.
    std::vector<std::string> Frames() const
    {
        std::vector<std::string> frames;
        for (const auto& bytes : peer->Frames()) {
            const std::string s(bytes.begin(), bytes.end());
            // The parts before the data take 1 + 2 + 2 + 2 + 3 = 10 characters and those after it
            // 2 + 1 = 3. A frame of 60 characters therefore yields the 47 from index 10 on.
            frames.push_back(s.substr(10, s.size() - 13));
        }
        return frames;
    }
    std::string All() const
    {
        std::string all;
        for (const std::string& f : Frames())
            all += f;
        return all;
    }
    // What follows the start mark.
    std::string Body() const
    {
        const std::string all = All();
        // Without a start mark, find returns npos, and npos + 1 wraps to 0, so the whole text
        // comes back. A test that compares the body would then see the header in it.
        return all.substr(all.find('\x05') + 1);
    }
    TerminalPeer* peer = nullptr;
};

// The records of a body: each one's fields, the code first.
std::vector<std::vector<std::string>> Records(std::string body, char recordEnd = '#')
{
    // The end mark of the body is not part of a record. It is removed only when it is the last
    // character, so a body passed without it works too.
    if (!body.empty() && body.back() == '\x07')
        body.pop_back();
    std::vector<std::vector<std::string>> records;
    size_t at = 0;
    // A piece of text counts as a record only when a record end follows it; what stands after the
    // last one is dropped. A plain character stream without any # therefore gives an empty list.
    for (size_t end; (end = body.find(recordEnd, at)) != std::string::npos; at = end + 1) {
        std::vector<std::string> fields;
        const std::string record = body.substr(at, end - at);
        size_t from = 0;
        // Fields end with a line feed, so CH\n0\n2\nB\n gives CH, 0, 2 and B. Characters after the
        // last line feed would not appear as a field.
        for (size_t lf; (lf = record.find('\n', from)) != std::string::npos; from = lf + 1)
            fields.push_back(record.substr(from, lf - from));
        records.push_back(fields);
    }
    return records;
}

// The constructor runs before the test body, so the test encoders are registered by the time the
// body creates its model. It also undoes what an earlier test registered under the same names.
struct Fixture : ::testing::Test {
    Fixture() { TextBlockEncoderRegisterTestEncoders(); }
};

// ----- the character stream

// Static text cannot put a record end into the stream: the reader would
// take a record from there.
TEST_F(Fixture, AStreamSendsARecordEndInStaticTextAsABlank)
{
    Current<VOX50_230> model;
    DTextBlock block(5);
    block.m_BlockWidth.SetValue(20);
    block.AddTail(new DTxStaticString("A#B", 0, 0));
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
    // The # becomes a blank and is not removed, so B keeps its column 2.
    EXPECT_EQ(sent.Body(), "A B\x07");
}

TEST_F(Fixture, AWrappedStreamFillsTheCellsBeforeAnObjectWithBlanks)
{
    Current<VOX50_230> model;
    DTextBlock block(5);
    block.m_BlockWidth.SetValue(20);
    block.AddTail(new DTxStaticString("AB", 1, 3));
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
    // Number, display, printer, width, completion, reset, status; the start
    // mark; 20 blanks fill row 0 and 3 more reach column 3 of row 1.
    EXPECT_EQ(sent.All(), "5\n\n\n20\n\nN\n0\n\x05" + std::string(23, ' ') + "AB\x07");
    // The count is not the length on the wire. The header shown above has 13 characters with its
    // start mark, yet 19 are counted beside the 23 blanks and the two letters.
    EXPECT_EQ(m.m_bytesSent, 19u + 23 + 2);
}

TEST_F(Fixture, AnUnwrappedStreamMovesToTheNextRowOnlyAtALineBreak)
{
    Current<VOX50_230> model;
    DTextBlock block(5);
    // Width 0 makes the block unwrapped: rows are no longer a fixed number of cells, so the stream
    // needs \x0D to change the row, and column 25 in row 1 is valid. The header carries EOL in
    // place of a width.
    block.m_BlockWidth.SetValue(0);
    block.AddTail(new DTxStaticChar('X', 0, 0));
    block.AddTail(new DTxStaticChar('\x0D', 0, 1));
    block.AddTail(new DTxStaticString("Y", 1, 25));
    // A row without a line break before it is still reached.
    block.AddTail(new DTxStaticChar('Z', 3, 0));
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
    // X is followed by the block's own \x0D, which leads to row 1, where 25 blanks reach the
    // column of Y. Z stands two rows further down without line breaks of its own, so the writer
    // adds two.
    EXPECT_EQ(sent.Body(), "X\r" + std::string(25, ' ') + "Y\r\rZ\x07");
    EXPECT_EQ(Records(sent.All()).size(), 0u);
    EXPECT_NE(sent.All().find("\nEOL\n"), std::string::npos);
}

TEST_F(Fixture, AStreamWithARecordReadsBackIntoTheSameCells)
{
    Current<VOX50_230> model;
    DTextBlock block(5);
    block.m_BlockWidth.SetValue(20);
    block.AddTail(new DTxStaticChar('A', 0, 0));
    auto* numeric = new DTxAnaNumeric;
    numeric->SetRow(0);
    numeric->SetCol(4);
    numeric->m_Positions.SetValue(6);
    numeric->m_Decimals.SetValue(2);
    block.AddTail(numeric);
    block.AddTail(new DTxStaticString("B C", 1, 2));
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
    const std::string body = sent.Body();
    // The record stands between two record ends in the stream.
    EXPECT_EQ(body.substr(0, 6), "A   #2");

    RecordingTransferMessage in;
    ASSERT_TRUE(ReceiveText(in, body));
    DTextBlock back(5);
    // Only the body is read here, and the width travels in the header, so it is set by hand. The
    // reader needs it to turn the run of characters back into rows of 20 cells.
    back.m_BlockWidth.SetValue(20);
    ASSERT_EQ(TextEncoder()->ReadBody(&in, &back), 1);
    // No object for a blank; the blank still moves the position.
    std::vector<std::string> found;
    POSITION p;
    for (DBase* o = back.GetFirst(p); o; o = back.GetNext(p)) {
        auto* t = dynamic_cast<DTxObject*>(o);
        char text[8] = {};
        if (auto* c = dynamic_cast<DTxStaticChar*>(o))
            text[0] = c->GetChar();
        else
            text[0] = '#';
        found.push_back(std::string(text) + "@" + std::to_string(t->GetRow()) + "," + std::to_string(t->GetCol()));
    }
    // The string B C comes back as two single characters, because the reader creates character
    // objects from a stream. The blank between them shows only in the column: B at 2, C at 4.
    EXPECT_EQ(found, (std::vector<std::string>{"A@0,0", "#@0,4", "B@1,2", "C@1,4"}));
    auto* read = dynamic_cast<DTxAnaNumeric*>(back.GetAtIndex(1, p));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_Positions.GetValue(), 6);
    EXPECT_EQ(read->m_Decimals.GetValue(), 2);
}

TEST_F(Fixture, AnUnknownRecordInAStreamIsSkipped)
{
    Current<VOX50_230> model;
    DTextBlock back(5);
    RecordingTransferMessage unknown;
    // The unknown record Q stands between the two record ends. It is skipped up to the second one
    // and counted, and the reading goes on, so A and B are the two objects left.
    ASSERT_TRUE(ReceiveText(unknown, "A#Q\nx#B"));
    ASSERT_EQ(TextEncoder()->ReadBody(&unknown, &back), 1);
    EXPECT_EQ(unknown.m_skippedRecords, 1);
    EXPECT_EQ(back.GetCount(), 2);
}

// ----- frames

TEST_F(Fixture, AFullFrameIsSentAndTheBodyGoesOnInTheNext)
{
    Current<VOX50_230> model;
    DTextBlock block(5);
    block.m_BlockWidth.SetValue(0);
    // Three rows of 100 letters and a line break make 303 characters of body, which the test
    // expects to need more than one frame. A stream may be cut at any character, unlike the
    // records of the K series below.
    for (unsigned row = 0; row < 3; ++row) {
        block.AddTail(new DTxStaticString(std::string(100, char('a' + row)).c_str(), row, 0));
        block.AddTail(new DTxStaticChar('\x0D', row, 100));
    }
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
    ASSERT_GE(sent.Frames().size(), 2u);
    // Every character arrives once, in order, across the frames.
    std::string expected;
    for (char c : {'a', 'b', 'c'})
        expected += std::string(100, c) + "\r";
    EXPECT_EQ(sent.Body(), expected + "\x07");
}

TEST_F(Fixture, KSeriesRecordsAreNeverSplitAcrossFrames)
{
    // Replaces the model's numeric encoder, so it has to stand before the model is created.
    RegisterEncoderFactory("TOTxAnaNumeric_K700", [](Terminal* t) -> TObject* { return new SizedRecords(t); });
    Current<VOXK700_100> model;
    DTextBlock block(5);
    for (unsigned i = 0; i < 40; ++i) {
        auto* o = new DTxAnaNumeric;
        o->SetRow(i);
        block.AddTail(o);
    }
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
    const std::vector<std::string> frames = sent.Frames();
    ASSERT_GE(frames.size(), 2u);
    // Each frame ends with a whole record, the next begins with one.
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        EXPECT_EQ(frames[i].back(), '#') << i;
        EXPECT_EQ(frames[i + 1].substr(0, 3), "TA\n") << i;
    }
    EXPECT_EQ(Records(sent.Body()).size(), 40u);
    // The count adds the 7 that SizedRecords returns from GetSize for each record, 40 * 7 = 280,
    // to the size of the block itself. The characters really written for a record do not enter it.
    EXPECT_EQ(m.m_bytesSent, uint32_t(TextEncoder()->GetSize(&block) + 40 * 7));
}

TEST_F(Fixture, ARecordLargerThanAFrameFailsTheBlockInsteadOfSendingForEver)
{
    RegisterEncoderFactory("TOTxAnaNumeric_K700", [](Terminal* t) -> TObject* { return new SizedRecords(t); });
    Current<VOXK700_100> model;
    DTextBlock block(5);
    block.AddTail(new DTxAnaNumeric);
    // With 600 characters the record does not fit even into an empty frame, so starting a new
    // frame cannot help. The writer has to give up at that point, or it would go on sending frames
    // without progress.
    g_recordLength = 600;
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    EXPECT_EQ(TextEncoder()->Write(&m, &block), 0);
    // Put back right after the write, because the length is shared by the tests of this file. The
    // check before it is an EXPECT, which does not leave the function, so this line is reached
    // even when that check fails.
    g_recordLength = 4;
    EXPECT_EQ(m.m_state, TS_ERROR);
    // The header went in a frame of its own; nothing after it.
    EXPECT_EQ(sent.Frames().size(), 1u);
}

// ----- the VOX90 records

TEST_F(Fixture, Vox90SendsTheDynamicObjectsFirstAndTheStaticTextByCharacter)
{
    Current<VOX90_100> model;
    DTextBlock block(5);
    block.m_BlockWidth.SetValue(0);
    block.AddTail(new DTxStaticString("A B", 0, 0));
    auto* numeric = new DTxAnaNumeric;
    numeric->SetRow(1);
    numeric->SetCol(2);
    block.AddTail(numeric);
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
    // The numeric comes first on the wire although the string was added to the block before it.
    // The string gives one record for A and one for B; its blank at column 1 is not sent.
    const auto records = Records(sent.Body());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0][0], "TA");
    EXPECT_EQ(records[1], (std::vector<std::string>{"CH", "0", "0", "A"}));
    EXPECT_EQ(records[2], (std::vector<std::string>{"CH", "0", "2", "B"}));

    // Read back, the objects stand in block order again.
    RecordingTransferMessage in;
    ASSERT_TRUE(ReceiveText(in, sent.Body()));
    DTextBlock back(5);
    ASSERT_EQ(TextEncoder()->ReadBody(&in, &back), 1);
    // The wire order was numeric, A, B. The reader places the objects by row and column, so the
    // characters of row 0 take the indexes 0 and 1 and the numeric of row 1 takes index 2.
    ASSERT_EQ(back.GetCount(), 3);
    POSITION p;
    EXPECT_NE(dynamic_cast<DTxStaticChar*>(back.GetAtIndex(0, p)), nullptr);
    EXPECT_NE(dynamic_cast<DTxAnaNumeric*>(back.GetAtIndex(2, p)), nullptr);
}

// ----- the K series

TEST_F(Fixture, K700SendsStaticTextByCharacterAndCountsIt)
{
    Current<VOXK700_100> model;
    DTextBlock block(5);
    block.AddTail(new DTxAnaNumeric);
    block.AddTail(new DTxStaticString("A B", 1, 0));
    // One numeric plus A and B; the blank in the string is not counted. The count goes into the
    // header before any record is written, so it has to follow the same rules as the writing.
    EXPECT_EQ(TextEncoder()->CountTextRecords(&block), 3);
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
    const auto records = Records(sent.Body());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1], (std::vector<std::string>{"CH", "1", "0", "A"}));
    EXPECT_EQ(records[2], (std::vector<std::string>{"CH", "1", "2", "B"}));
    // The count in the header is the same.
    EXPECT_NE(sent.All().find("\n0\n3\n\x05"), std::string::npos) << sent.All();
}

TEST(KSeriesLineBreaks, AreSentOnlyWhereTheSetupEncoderSendsThem)
{
    // The encoders are registered at the top of each pass and the model is created after that, so
    // each pass gets a model with its own kind of setup encoder.
    for (bool sentBreaks : {true, false}) {
        TextBlockEncoderRegisterTestEncoders(sentBreaks);
        Current<VOXK700_100> model;
        DTextBlock block(5);
        block.AddTail(new DTxStaticString("A\rB", 0, 0));
        block.AddTail(new DTxStaticChar('\x0D', 1, 1));
        TransferMessage m;
        TextBlockEncoderSent sent(m);
        ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
        std::string texts;
        // The text is the last field of a static record. Joining the texts shows the line break
        // inside the string and the single character object in one comparison: A\rB\r with breaks,
        // AB without.
        for (const auto& r : Records(sent.Body()))
            texts += r.back();
        EXPECT_EQ(texts, sentBreaks ? "A\rB\r" : "AB") << sentBreaks;
    }
}

// A block through the program's own object encoders and the model's own
// frames, on each generation: every object comes back at its cell.
TEST(TextBlockRoundTrip, EveryGenerationBringsTheObjectsBackAtTheirCells)
{
    for (const char* name :
         {"VOX50_230", "VOX10", "VOX90_100", "VOXK700_100", "VOXK700_110", "VOXK300_400", "VOXK200_100"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<Terminal> model = Make(name);
        ASSERT_NE(model, nullptr);
        // SetCurrentTerminal returns the terminal that was current before. It is set again at the
        // end of the pass, before the model of this pass is destroyed.
        Terminal* previous = SetCurrentTerminal(model.get());
        DTextBlock block(5);
        block.m_BlockWidth.SetValue(20);
        block.AddTail(new DTxStaticString("AB", 0, 1));
        auto* digital = new DTxDigText;
        digital->m_TextOn.SetText("ON", 1);
        digital->SetRow(1);
        digital->SetCol(3);
        block.AddTail(digital);
        auto* jump = new DTxJump;
        jump->m_BlockNo.SetValue(4);
        jump->SetRow(2);
        block.AddTail(jump);
        auto* text = new DTxText;
        text->m_Positions.SetValue(4);
        text->SetRow(2);
        text->SetCol(10);
        block.AddTail(text);
        block.AddTail(new DTxStaticChar('Q', 3, 7));

        // The message is created by the model because the frames belong to its generation, and the
        // reading side uses a message of the same model for the same reason.
        std::unique_ptr<TransferMessage> m = model->CreateTransferMessage();
        TextBlockEncoderSent sent(*m);
        ASSERT_EQ(TextEncoder()->Write(m.get(), &block), 1);
        std::unique_ptr<TransferMessage> in = model->CreateTransferMessage();
        ASSERT_TRUE(ReceiveText(*in, sent.Body()));
        DTextBlock back(5);
        back.m_BlockWidth.SetValue(20);
        ASSERT_EQ(TextEncoder()->ReadBody(in.get(), &back), 1);
        // The rows are compared as displayed text and not object by object, because a static
        // string may come back as single characters. The drawn cells are the same for either form.
        for (unsigned row = 0; row < 4; ++row) {
            char before[32] = {}, after[32] = {};
            block.GetRowText(row, 0, 19, before, sizeof before);
            back.GetRowText(row, 0, 19, after, sizeof after);
            EXPECT_STREQ(after, before) << row;
        }
        // Counts how often each kind came back. One each is required of the digital text, the jump
        // and the text object; the static objects are left out, as their number depends on the
        // form of the body.
        std::vector<int> kinds;
        for (int i = 0; i < back.GetCount(); ++i) {
            POSITION p;
            DBase* o = back.GetAtIndex(i, p);
            if (auto* d = dynamic_cast<DTxDigText*>(o)) {
                EXPECT_EQ(std::string(d->m_TextOn.GetText().c_str()), "ON");
            }
            if (auto* j = dynamic_cast<DTxJump*>(o)) {
                EXPECT_EQ(j->m_BlockNo.GetValue(), 4);
            }
            kinds.push_back(o->GetTypeId());
        }
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kKindTxDigText), 1);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kKindTxJump), 1);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kKindTxText), 1);
        SetCurrentTerminal(previous);
    }
}

TEST_F(Fixture, K700_110SendsAStringOfTwoRowsAsTwoStrings)
{
    Current<VOXK700_110> model;
    DTextBlock block(5);
    block.AddTail(new DTxStaticString("AB\rCD", 2, 3));
    block.AddTail(new DTxStaticChar('Q', 4, 0));
    // The string counts once for each of its two rows and the character Q once. The count has to
    // foresee the split that the writer makes.
    EXPECT_EQ(TextEncoder()->CountTextRecords(&block), 3);
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
    const auto records = Records(sent.Body());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"ST", "2", "3", "AB"}));
    // The first part keeps column 3 of the string, while the part after the line break starts at
    // column 0 of the next row.
    EXPECT_EQ(records[1], (std::vector<std::string>{"ST", "3", "0", "CD"}));
    // A static character goes as a string of one character.
    EXPECT_EQ(records[2], (std::vector<std::string>{"ST", "4", "0", "Q"}));
}

// ----- headers

struct HeaderCase {
    const char* model;
    std::vector<std::string> start;      // the header's first fields
    std::vector<std::string> travelling; // the fields that read back
};

// Maps the test's own field names to the members of one block. The pointers lead into that block,
// so the map must not outlive it.
std::map<std::string, DDataField*> HeaderFields(DTextBlock& b)
{
    return {{"No", &b.m_No},
            {"Name", &b.m_Name},
            {"BgColor", &b.m_BgColor},
            {"FgColor", &b.m_FgColor},
            {"IODisplay", &b.m_IODisplay},
            {"IOPrinter", &b.m_IOPrinter},
            {"IOPrCompl", &b.m_IOPrCompl},
            {"PrComplIOReset", &b.m_PrComplIOReset},
            {"StatusWord", &b.m_StatusWord},
            {"Password", &b.m_Password},
            {"SecurityLevel", &b.m_SecurityLevel},
            {"CursorColor", &b.m_CursorColor},
            {"CursorThickness", &b.m_CursorThickness},
            {"PreloadBlockNo", &b.m_PreloadBlockNo},
            {"PreloadBlock", &b.m_PreloadBlock},
            {"Blockwidth", &b.m_BlockWidth}};
}

TEST_F(Fixture, HeadersOfTextBlocksReadBackIntoTheBlock)
{
    const std::vector<std::string> vox = {"No",        "IODisplay",      "IOPrinter", "Blockwidth",
                                          "IOPrCompl", "PrComplIOReset", "StatusWord"};
    std::vector<std::string> voxPassword = vox;
    voxPassword.push_back("Password");
    const std::vector<std::string> k = {"No", "Name", "IODisplay", "IOPrinter", "StatusWord", "SecurityLevel"};
    // The lists are built by extension: the K700 adds the two colours to the common K fields, and
    // the K200 form adds the cursor and the preload block to those. A field added to the common
    // list is then checked for each of the derived ones too.
    std::vector<std::string> k700 = k, k200 = k;
    k700.insert(k700.end(), {"BgColor", "FgColor"});
    k200.insert(k200.end(), {"BgColor", "FgColor", "CursorColor", "CursorThickness", "PreloadBlockNo", "PreloadBlock"});
    const HeaderCase cases[] = {
        {"VOX50_230", {"12", "M1", "M2", "16", "M3", "Y", "3"}, vox},
        {"VOX50_300", {"12", "M1", "M2", "16", "M3", "Y", "3", "pw", "K1"}, voxPassword},
        {"VOX90_100", {"12", "M1", "M2", "16", "M3", "Y", "3", "pw", "K1"}, voxPassword},
        {"VOXK700_100", {"12", "Hall", "3", "5", "M1", "M2", "M3"}, k700},
        {"VOXK700_200", {"12", "Hall", "3", "5", "M1", "M2", "M3"}, k200},
        {"VOXK300_100", {"12", "Hall"}, k},
    };
    for (const HeaderCase& c : cases) {
        std::unique_ptr<Terminal> owned(Make(c.model));
        ASSERT_NE(owned, nullptr) << c.model;
        Terminal* previous = SetCurrentTerminal(owned.get());
        DTextBlock block(12);
        block.m_Name.FromString("Hall");
        block.m_BgColor.SetValue(3);
        block.m_FgColor.SetValue(5);
        block.m_IODisplay.FromString("M1");
        block.m_IOPrinter.FromString("M2");
        block.m_IOPrCompl.FromString("M3");
        // The value 1 goes out as Y in the VOX headers, as the expected fields above show; a block
        // left at its default sends N there.
        block.m_PrComplIOReset.SetValue(1);
        block.m_StatusWord.SetValue(3);
        block.m_Password.FromString("pw");
        block.m_SecurityLevel.SetValue(2);
        block.m_CursorColor.SetValue(4);
        block.m_CursorThickness.SetValue(2);
        block.m_PreloadBlock.SetValue(1);
        block.m_PreloadBlockNo.SetValue(9);
        block.m_BlockWidth.SetValue(16);
        RecordingTransferMessage m;
        m.BeginMessage(14);
        ASSERT_TRUE(TextEncoder()->EncodeHeader(&m, &block)) << c.model;
        // Only as many fields are compared as the case lists, so the rest of a longer header is
        // open. The min keeps the slice inside a header that is too short, which then fails the
        // comparison instead of reading past the end.
        const std::vector<std::string> start(m.fields.begin(),
                                             m.fields.begin() + long(std::min(m.fields.size(), c.start.size())));
        EXPECT_EQ(start, c.start) << c.model;

        RecordingTransferMessage in;
        ASSERT_TRUE(ReceiveText(in, SentText(m))) << c.model;
        // The number 0 and the graphic flag 1 are deliberately wrong at the start: the decoder has
        // to replace them with 12 and 0 for the test to pass.
        DTextBlock back(0);
        int graphic = 1;
        ASSERT_EQ(GetCurrentBlockEncoder()->DecodeHeader(&in, &back, graphic), 1) << c.model;
        EXPECT_EQ(graphic, 0) << c.model;
        auto mine = HeaderFields(block), theirs = HeaderFields(back);
        // The fields are of different types, so they are compared through their text. A field that
        // is sent but not listed for the model is not compared.
        for (const std::string& key : c.travelling)
            EXPECT_EQ(std::string(theirs[key]->GetText().c_str()), std::string(mine[key]->GetText().c_str()))
                << c.model << " " << key;
        SetCurrentTerminal(previous);
    }
}

// ----- answers of the variants

TEST_F(Fixture, TheLimitsAndDefaultsOfTheModels)
{
    struct Case {
        const char* model;
        int maxBlockSize, maxRow, textLimit, scrolls, blockWidthApplies, bg, fg, screenSize;
    };
    // A screenSize of -1 marks a model whose screen size the test leaves open; the comparison
    // below is skipped for it.
    const Case cases[] = {
        {"VOX50_230", 65535, 65535, 2047, 1, 1, 15, 0, DFScreenSize::Size4x20},
        {"VOXK700_100", 32000, 65535, 2047, 1, 0, 15, 0, -1},
        {"VOXK700_110", 32000, 65535, 2047, 1, 0, 1, 15, -1},
        {"VOXK610_600", 32000, 65535, 2047, 1, 0, 0, 15, -1},
        {"VOXK410_620", 32000, 65535, 2047, 1, 0, 15, 0, -1},
        {"VOXK200_100", 10000, 65535, 2047, 1, 0, 1, 15, DFScreenSize::Size4x20},
        {"VOXK100_400", 10000, 65535, 2047, 1, 0, 1, 15, DFScreenSize::Size2x20},
        {"VOXK50_100", 10000, 1, 1, 0, 1, 1, 15, DFScreenSize::Size2x16},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Terminal> owned(Make(c.model));
        ASSERT_NE(owned, nullptr) << c.model;
        Terminal* previous = SetCurrentTerminal(owned.get());
        TOTextBlock* e = TextEncoder();
        ASSERT_NE(e, nullptr) << c.model;
        EXPECT_EQ(e->GetMaxBlockSize(), c.maxBlockSize) << c.model;
        EXPECT_EQ(e->GetMaxRow(), c.maxRow) << c.model;
        EXPECT_EQ(e->GetTextLimit(), c.textLimit) << c.model;
        EXPECT_EQ(e->AllowsScrolling(), c.scrolls) << c.model;
        EXPECT_EQ(e->SupportsBlockWidth(), c.blockWidthApplies) << c.model;
        DTextBlock block(5);
        // Set to 7 first, so that the width 0 expected after the reset proves that the reset
        // really wrote it.
        block.m_BlockWidth.SetValue(7);
        block.m_SecurityLevel.SetValue(3);
        e->ResetTextDefaults(&block);
        EXPECT_EQ(block.m_BgColor.GetValue(), c.bg) << c.model;
        EXPECT_EQ(block.m_FgColor.GetValue(), c.fg) << c.model;
        EXPECT_EQ(block.GetBlockWidth(), 0u) << c.model;
        if (c.screenSize > 0) {
            EXPECT_EQ(block.m_ScreenSize.GetValue(), c.screenSize) << c.model;
        }
        SetCurrentTerminal(previous);
    }
}

TEST_F(Fixture, FixedWidthModelsRefuseAnUnwrappedBlock)
{
    Current<VOX10> model;
    DTextBlock block(5);
    block.m_BlockWidth.SetValue(0);
    DDataField* out = nullptr;
    // Width 0 would make the block unwrapped, which a model of fixed width cannot show. Along with
    // the error code the check points out at the width field; 16 is accepted.
    EXPECT_EQ(TextEncoder()->VerifyTextBlock(&block, out), kErrEntryNotValid);
    EXPECT_EQ(out, &block.m_BlockWidth);
    block.m_BlockWidth.SetValue(16);
    EXPECT_EQ(TextEncoder()->VerifyTextBlock(&block, out), 0);
}

TEST_F(Fixture, TheK700CheckGoesOnToTheSecurityLevelWhenColoursDoNotApply)
{
    // A monochrome K700: the colour checks answer "does not apply".
    struct Mono : Current<VOXK700_100> {
        int IsColor() const override { return 0; }
    } model;
    DTextBlock block(5);
    // Two values stand ready to be refused: colour 200 and level 9. The colour does not apply
    // here, and its answer must not end the check, or the bad security level would go unreported.
    block.m_BgColor.SetValue(200);
    block.m_SecurityLevel.SetValue(9);
    DDataField* out = nullptr;
    EXPECT_EQ(TextEncoder()->VerifyTextBlock(&block, out), kErrIllegalSecurityLevel);
    EXPECT_EQ(out, &block.m_SecurityLevel);
}

TEST_F(Fixture, StatusOptionsOfTheTextModels)
{
    struct Case {
        const char* model;
        std::vector<int> allowed; // of options 0..9 on block 5
    };
    const Case cases[] = {
        {"VOX10", {0, 1, 2, 6, 7}},
        {"VOX12", {0, 1, 2, 5, 6, 7}},
        {"VOXK700_120", {0, 1, 2, 3, 4, 5, 6, 8}},
        {"VOXK200_100", {0, 1, 2, 3, 4, 5, 6}},
        {"VOXK100_400", {0, 1, 2, 5, 6}},
        {"VOXK50_100", {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Terminal> owned(Make(c.model));
        ASSERT_NE(owned, nullptr) << c.model;
        Terminal* previous = SetCurrentTerminal(owned.get());
        std::vector<int> allowed;
        // The options are tried one by one and the accepted ones collected, so a failure shows the
        // whole set of a model. An empty list, as for VOXK50_100, means that none of the ten is
        // allowed.
        for (int option = 0; option <= 9; ++option)
            if (TextEncoder()->IsStatusOptionAllowed(option, 5))
                allowed.push_back(option);
        EXPECT_EQ(allowed, c.allowed) << c.model;
        SetCurrentTerminal(previous);
    }
}

// ----- the analog numeric and message records of the K series

TEST_F(Fixture, TheK700AnalogNumericRecordAndItsReading)
{
    Current<VOXK700_100> model;
    // The cast in the next line confirms that 62 selects the analog numeric encoder and that this
    // model uses the K700 class.
    TObject* e = model.GetEncoder(62);
    ASSERT_NE(dynamic_cast<TOTxAnaNumeric_K700*>(e), nullptr);
    DTxAnaNumeric o;
    o.SetRow(2);
    o.SetCol(7);
    RecordingTransferMessage m;
    m.BeginMessage(14);
    ASSERT_EQ(e->Write(&m, &o), 1);
    const std::string type = std::to_string(model.GetIOType(o.m_IO));
    // In order: row, column, the empty address, its type code, positions 5, decimals 0, the manual
    // flag 0, the limits, a zero, and the gain 1. The type code is asked from the model, so the
    // test does not fix its value.
    EXPECT_EQ(m.fields, (std::vector<std::string>{"2", "7", "", type, "5", "0", "0", "-32768", "32767", "0", "1"}));

    // Empty fields keep the value (the defaults: the reader starts from
    // them).
    RecordingTransferMessage in;
    // The fields sent are row 3, column 4, decimals 2, the manual flag 1, minimum -5 and gain 0.5.
    // The others are empty, among them the positions and the maximum.
    ASSERT_TRUE(ReceiveText(in, "3\n4\n\n\n\n2\n1\n-5\n\n\n0.5\n"));
    DTxAnaNumeric back;
    // The 9 must not survive: the empty field leaves the default 5, which shows that the reader
    // resets the object before it takes in the fields.
    back.m_Positions.SetValue(9);
    ASSERT_EQ(e->Read(&in, &back), 1);
    EXPECT_EQ(back.GetRow(), 3u);
    EXPECT_EQ(back.GetCol(), 4u);
    EXPECT_EQ(back.m_Positions.GetValue(), 5);
    EXPECT_EQ(back.m_Decimals.GetValue(), 2);
    EXPECT_EQ(back.m_Man.GetValue(), 1);
    EXPECT_EQ(back.m_MinValue.GetValue(), -5.0);
    EXPECT_EQ(back.m_MaxValue.GetValue(), 32767.0);
    EXPECT_EQ(back.m_Gain.GetValue(), 0.5);
}

TEST_F(Fixture, KSeriesAnalogNumericSizesCountWhatDiffers)
{
    Current<VOXK700_100> model;
    TObject* e = model.GetEncoder(62);
    DTxAnaNumeric o;
    o.SetRow(0);
    o.SetCol(0);
    // 6 is the cost with row and column 0 and the rest at default. A row other than 0 adds 3,
    // which gives the 9 below.
    EXPECT_EQ(e->GetSize(&o), 6);
    o.SetRow(1);
    EXPECT_EQ(e->GetSize(&o), 9);
    o.SetCol(1);
    o.m_Gain.SetValue(2.0);
    o.m_Positions.SetValue(7);
    // Row and column each add 3 to the 6, giving 12; the changed gain and positions add 5 + 2, so
    // the size is 19.
    EXPECT_EQ(e->GetSize(&o), 12 + 5 + 2);
}

TEST_F(Fixture, LaterGenerationsAppendSecurityLevelAndZeroFill)
{
    struct Case {
        const char* model;
        size_t fields;
        std::string last;
        int level, zeroFill; // read back
    };
    // Row, column and nine fields; then the security level (K300) and the
    // zero fill (600 generations).
    const Case cases[] = {
        {"VOXK700_400", 11, "1", 0, 0},
        {"VOXK700_600", 12, "1", 0, 1},
        {"VOXK300_100", 12, "4", 4, 0},
        {"VOXK300_600", 13, "1", 4, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Terminal> owned(Make(c.model));
        ASSERT_NE(owned, nullptr) << c.model;
        Terminal* previous = SetCurrentTerminal(owned.get());
        TObject* e = owned->GetEncoder(62);
        ASSERT_NE(e, nullptr) << c.model;
        DTxAnaNumeric o;
        o.m_SecurityLevel.SetValue(4);
        o.m_ZeroFill.SetValue(1);
        RecordingTransferMessage m;
        m.BeginMessage(14);
        ASSERT_EQ(e->Write(&m, &o), 1) << c.model;
        EXPECT_EQ(m.fields.size(), c.fields) << c.model;
        EXPECT_EQ(m.fields.back(), c.last) << c.model;

        RecordingTransferMessage in;
        ASSERT_TRUE(ReceiveText(in, SentText(m)));
        DTxAnaNumeric back;
        ASSERT_EQ(e->Read(&in, &back), 1);
        EXPECT_EQ(back.m_SecurityLevel.GetValue(), c.level) << c.model;
        EXPECT_EQ(back.m_ZeroFill.GetValue(), c.zeroFill) << c.model;
        SetCurrentTerminal(previous);
    }
}

TEST_F(Fixture, MessageObjectVariants)
{
    struct Case {
        const char* model;
        int startIndex, securityLevel;
    };
    // Positions up to the display's columns from the K200 variant on.
    const Case cases[] = {
        {"VOXK200_100", 0, 0},
        {"VOXK700_400", 1, 0},
        {"VOXK300_400", 1, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Terminal> owned(Make(c.model));
        ASSERT_NE(owned, nullptr) << c.model;
        Terminal* previous = SetCurrentTerminal(owned.get());
        auto* e = dynamic_cast<TOTxLibText*>(owned->GetEncoder(104));
        ASSERT_NE(e, nullptr) << c.model;
        // The limit is taken from the display and tested on both sides: the full number of columns
        // is accepted and one more is refused.
        const int most = owned->GetDisplay()->GetColumns();
        DFPosition positions;
        positions.SetValue(most);
        EXPECT_EQ(e->ValidatePositions(positions), 0) << c.model;
        positions.SetValue(most + 1);
        EXPECT_EQ(e->ValidatePositions(positions), kErrValueOutOfRange) << c.model;
        EXPECT_EQ(e->SupportsStartIndex(), c.startIndex) << c.model;
        // Start and end index are supported together in these cases, so one column of the table
        // serves both.
        EXPECT_EQ(e->SupportsEndIndex(), c.startIndex) << c.model;
        EXPECT_EQ(e->SupportsSecurityLevel(), c.securityLevel) << c.model;
        SetCurrentTerminal(previous);
    }
}

} // namespace

namespace {

TEST(LibraryLookups, FindTheTableByItsNumber)
{
    TextObjectProject env;
    env.AddLibraryTable(5, {"A", "B"});
    CString buffer = "old";
    // Entries are numbered from 1, so number 2 is B.
    ASSERT_NE(TOTxLibText::GetLibraryText(buffer, 5, 2), nullptr);
    EXPECT_EQ(std::string(buffer.c_str()), "B");
    EXPECT_EQ(TOTxLibText::GetLibraryText(buffer, 5, 9), nullptr);
    // A failed lookup empties the buffer instead of leaving the earlier text in it, so a caller
    // cannot mistake B for the text of entry 9.
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(TOTxLibText::GetLibraryText(buffer, 6, 1), nullptr);
    EXPECT_EQ(TOTxLibText::GetLibraryTextCount(5), 2);
    // A table that does not exist counts as having no entries; there is no separate error value.
    EXPECT_EQ(TOTxLibText::GetLibraryTextCount(6), 0);
}

} // namespace

namespace {

// With languages, a static string keeps its rows together: the terminal
// looks its texts up whole.
TEST(K700_110Languages, SendAStringOfTwoRowsAsOneRecord)
{
    // This is a plain TEST without the Fixture, so the encoders are registered by hand, and before
    // the model is created.
    TextBlockEncoderRegisterTestEncoders();
    TextObjectProject env({.multiLanguage = true});
    // The language is added before the block is written. The assertion after it makes sure that
    // the project counts as multilingual, since otherwise the string would be split as in
    // K700_110SendsAStringOfTwoRowsAsTwoStrings.
    ASSERT_EQ(env.Get()->AddUserLanguage(nullptr, "English"), 0);
    ASSERT_TRUE(env.Get()->IsMultiLanguageEnabled());
    Current<VOXK700_110> model;
    DTextBlock block(5);
    block.AddTail(new DTxStaticString("AB\rCD", 2, 3));
    TransferMessage m;
    TextBlockEncoderSent sent(m);
    ASSERT_EQ(TextEncoder()->Write(&m, &block), 1);
    const auto records = Records(sent.Body());
    ASSERT_EQ(records.size(), 1u);
    // The line break stays inside the text field and the record keeps the position of the whole
    // string, row 2 and column 3, where the split form gives a second record for row 3.
    EXPECT_EQ(records[0], (std::vector<std::string>{"ST", "2", "3", "AB\rCD"}));
}

} // namespace
