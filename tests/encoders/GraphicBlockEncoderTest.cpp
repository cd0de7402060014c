// The block header checks, status options and sizes, and the graphic block
// encoders: header layouts, the object records of a block message and the
// reading of a received block.

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOBlock.h"
#include "encoders/TOGraphicBlock.h"
#include "encoders/TOGrShapes.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DProp.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/EncoderFactory.h"
#include "terminals/K700Models.h"
#include "terminals/VoxModels.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by every ObjectRecords encoder, so a test that widens the records sets it back to 4 at
// its end.
int g_recordWidth = 4;

// Object records: the record code, then one field of g_recordWidth
// characters; reading takes the field back.
template <class Base>
struct ObjectRecords : Base {
    // The code pointer is kept as given, so it must outlive the encoder; string literals do. It
    // may be null, which is how a kind without a record code is made.
    ObjectRecords(Terminal* t, const char* c) : Base(t), code(c) {}
    // Ignores the object, so the length of a record depends on g_recordWidth alone. The 0 returned
    // when the field can't be written is what the tests of oversized records rely on.
    int Write(TransferMessage* message, DBase*) override
    {
        return message->WriteString(std::string(size_t(g_recordWidth), 'x').c_str()) ? 1 : 0;
    }
    int Read(TransferMessage* message, DBase*) override
    {
        CString text;
        return message->ReadString(text) ? 1 : 0;
    }
    const char* GetRecordCode() override { return code; }
    // A fixed size, unrelated to the characters written, lets a test work out a block's total by
    // counting its objects.
    int GetSize(const DBase*) override { return 10; }
    const char* code;
};

// A digital fill object: a line of another kind.
struct TestFill : DGrLine {
    // The kind number makes the block encoder ask for the encoder set as ENC_GrDigFill, although
    // the class is a line.
    int GetTypeId() const override { return 41; }
    DBase* CreateSameType() const override { return new TestFill; }
};

// Runs for every BlockTerminal made, so the same names are registered again and again; the lambdas
// hold no state, and each encoder is bound to the terminal passed in.
void GraphicBlockEncoderRegisterTestEncoders()
{
    RegisterEncoderFactory("TestKeys", [](Terminal* t) -> TObject* { return new RecordingKeys(t); });
    RegisterEncoderFactory("TestLines", [](Terminal* t) -> TObject* { return new ObjectRecords<TOGrLine>(t, "LI"); });
    RegisterEncoderFactory("TestFills", [](Terminal* t) -> TObject* { return new ObjectRecords<TObject>(t, "DF"); });
    RegisterEncoderFactory("TestUncodedLines",
                           [](Terminal* t) -> TObject* { return new ObjectRecords<TOGrLine>(t, nullptr); });
}

// A colour K700 of generation 120 with eight block keys, without touch
// keys, whose line and fill encoders are the test ones.
class BlockTerminal : public TestTerminal {
public:
    // The factories are registered before any class name refers to them. "QQ" leads to kind 9999,
    // a kind that can't be created, in contrast to a code missing from the table. The terminal
    // makes itself current last and remembers the one before.
    BlockTerminal()
    {
        GraphicBlockEncoderRegisterTestEncoders();
        SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 30, 0, 320, 240, 16, 0, 0));
        SetEncoderClass(ENC_Block, "TOBlock_K700_120");
        SetEncoderClass(ENC_GraphicBlock, "TOGraphicBlock_K700_120");
        SetEncoderClass(ENC_Key, "TestKeys");
        SetEncoderClass(ENC_GrLine, "TestLines");
        SetEncoderClass(ENC_GrDigFill, "TestFills");
        recordCodeKinds = {{"LI", 50}, {"DF", 41}, {"QQ", 9999}};
        previous = SetCurrentTerminal(this);
    }
    // Puts back the terminal that was current at construction, so these terminals must go in the
    // reverse order of their making.
    ~BlockTerminal() override { SetCurrentTerminal(previous); }
    TFKey* GetFunctionKeys2() override { return &keys; }
    int IsColor() const override { return 1; }
    int SupportsExtendedTransfer() const override { return 1; }
    int SendsBlockTypeAndCount() const override { return 1; }

    TFKey keys{1, 8, 0, 0};
    Terminal* previous;
};

// Null when the current encoder is of another class. The result belongs to the current terminal
// and has to be fetched again once that changes.
TOGraphicBlock* GraphicEncoder() { return dynamic_cast<TOGraphicBlock*>(GetCurrentGraphicBlockEncoder()); }

// Keeps empty fields and whatever follows the last line feed: "a\n\nb" gives "a", "" and "b", and
// a text ending in a line feed gives an empty last field. That is why a bare start mark appears as
// the last field of a header.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> fields;
    size_t at = 0;
    for (size_t lf; (lf = text.find('\n', at)) != std::string::npos; at = lf + 1)
        fields.push_back(text.substr(at, lf - at));
    fields.push_back(text.substr(at));
    return fields;
}

// The data parts of the frames a peer saw, each from its header on.
struct GraphicBlockEncoderFrame {
    std::string command;
    int number;
    std::string data;
};

// Cuts by position: STX and number1 fill places 0 to 2, so the frame number stands at 3, the
// command at 5, the length at 7 and the data at 10. The last 3 bytes are the checksum and ETX. The
// length field isn't consulted, and a frame needs at least 13 bytes.
GraphicBlockEncoderFrame Parse(const TerminalPeer::Bytes& bytes)
{
    // STX, number1 (2), frame number (2), command (2), length (3), data,
    // checksum (2), ETX.
    const std::string s(bytes.begin(), bytes.end());
    GraphicBlockEncoderFrame f;
    f.number = std::stoi(s.substr(3, 2));
    f.command = s.substr(5, 2);
    f.data = s.substr(10, s.size() - 10 - 3);
    return f;
}

// ----- the header

TEST(BlockHeader, GraphicHeaderOfAK700BeginsWithItsFieldsKeysTypeAndCount)
{
    // Registered under the name the model uses for its key encoder and before the model is made,
    // so the keys show up in the header as plain "K1" to "K8".
    RegisterEncoderFactory("TOKey_K700", [](Terminal* t) -> TObject* { return new RecordingKeys(t); });
    Current<VOXK700_100> model;
    DGraphicBlock block(7);
    block.m_Name.FromString("Pump");
    RecordingTransferMessage m;
    TOBlock* general = GetCurrentBlockEncoder();
    ASSERT_NE(general, nullptr);
    ASSERT_TRUE(general->BeginBlockMessage(&m, &block));
    const std::string data = SentText(m);
    // Searching backwards from place 0 can match only at the start, so this tests a prefix without
    // fixing the fields that follow it.
    EXPECT_EQ(data.rfind("7\nPump\n15\n0\n\n\n\n0\n0\n0\nK1\nK2\nK3\nK4\nK5\nK6\nK7\nK8\n", 0), 0u) << data;
    // The type (1: no second text-screen size), the count, the start mark.
    EXPECT_EQ(data.substr(data.size() - 5), "1\n0\n\x05") << data;
    EXPECT_EQ(m.SendFrame().command, 14);

    // Header size of a default graphic block: (10 + 16 + 28) x 2 + 1, the
    // graphic-block field (2), the overheads (2 + 2 + 1).
    EXPECT_EQ(GraphicEncoder()->GetSize(&block), 116 + (4 + 3) + 3); // the name and the number differ
    DGraphicBlock fresh;
    EXPECT_EQ(GraphicEncoder()->GetSize(&fresh), 116);
    // A block key that is not the default of its number brings the whole
    // key set into the header: 8 keys of L_A + 8.
    DKey own(3);
    // One changed key is enough: the size grows by 8 x (3 + 8) = 88, from 116 to 204, because all
    // eight keys are counted and not just key 3.
    own.m_Type.SetValue(KeyAction::PageUp);
    ASSERT_TRUE(fresh.GetLocalKeys()->SetKey(3, own));
    EXPECT_EQ(GraphicEncoder()->GetSize(&fresh), 116 + 8 * (3 + 8));
}

TEST(BlockHeader, TheRunningSizeIsAFreshCountWhenTheFirstObjectComesAndTheLastGoes)
{
    RegisterEncoderFactory("TOKey_K700", [](Terminal* t) -> TObject* { return new RecordingKeys(t); });
    Current<VOXK700_100> model;
    struct Case {
        const char* what;
        DBlock* block;
        DBase* object;
    };
    // The block header counts more while the block holds objects.
    const Case cases[] = {
        {"text block", new DTextBlock(1), new DTxStaticString("abc", 0, 0)},
        {"graphic block", new DGraphicBlock(2), new DGrLine(10, 10, 20, 0)},
    };
    for (const Case& c : cases) {
        DBlockContainer blocks;
        blocks.AddTail(c.block);
        // A full count gives the starting value that AddTail and DeleteAt must then keep up to
        // date on their own.
        blocks.ComputeSize();
        const int empty = c.block->GetSize();
        // Takes the running sizes of block and container first and recounts afterwards; the other
        // way round the recount would hide a wrong running size.
        auto fresh = [&] {
            const int running = c.block->GetSize(), total = blocks.GetSize();
            blocks.ComputeSize();
            EXPECT_EQ(running, c.block->GetSize()) << c.what;
            EXPECT_EQ(total, blocks.GetSize()) << c.what;
        };
        // The object's own size is worked out before it joins, as the totals are compared right
        // after AddTail with no recount in between.
        c.object->ComputeSize();
        ASSERT_TRUE(c.block->AddTail(c.object));
        fresh();
        EXPECT_GT(c.block->GetSize(), empty) << c.what;
        POSITION first = nullptr;
        c.block->GetFirst(first);
        ASSERT_TRUE(c.block->DeleteAt(first));
        fresh();
        // Back to the exact size of the empty block: the extra the header counts while objects are
        // present has to go along with the last object.
        EXPECT_EQ(c.block->GetSize(), empty) << c.what;
    }
}

TEST(BlockHeader, AK700BlockEndsWithTheEndMark)
{
    RegisterEncoderFactory("TOKey_K700", [](Terminal* t) -> TObject* { return new RecordingKeys(t); });
    Current<VOXK700_100> model;
    DGraphicBlock block(7);
    TransferMessage m;
    auto link = std::make_unique<TerminalPeer>(&m);
    // The plain pointer is taken before the link moves into the message, which owns the peer from
    // then on; it is good only while the message lives.
    TerminalPeer* peer = link.get();
    m.SetLink(std::move(link));
    m.SetRetries(0);
    peer->SetDefault(TerminalPeer::Ack());
    ASSERT_EQ(GraphicEncoder()->Write(&m, &block), 1);
    ASSERT_EQ(peer->Frames().size(), 1u);
    const GraphicBlockEncoderFrame f = Parse(peer->Frames()[0]);
    EXPECT_EQ(f.command, "TX");
    // With no objects, the end mark \x07 follows the start mark \x05 directly.
    EXPECT_EQ(f.data.substr(f.data.size() - 2), "\x05\x07");
}

TEST(BlockHeader, AnEmptyVox90GraphicBlockIsHeaderAndStartMarkOnly)
{
    RegisterEncoderFactory("TOKey_90", [](Terminal* t) -> TObject* { return new RecordingKeys(t); });
    Current<VOX90_100> model;
    DGraphicBlock block(3);
    TransferMessage m;
    auto link = std::make_unique<TerminalPeer>(&m);
    TerminalPeer* peer = link.get();
    m.SetLink(std::move(link));
    m.SetRetries(0);
    peer->SetDefault(TerminalPeer::Ack());
    EXPECT_EQ(GraphicEncoder()->GetRecordCount(&block), 0);
    ASSERT_EQ(GraphicEncoder()->Write(&m, &block), 1);
    ASSERT_EQ(peer->Frames().size(), 1u);
    // The fields after the keys are looked up from the end of the list, so the test does not
    // depend on how many fields the keys take up.
    const std::vector<std::string> fields = Split(Parse(peer->Frames()[0]).data);
    // Number, display, printer, "EOL", completion, reset, status, password,
    // the keys, 1 (graphic), 1; then the start mark and nothing after it.
    ASSERT_GE(fields.size(), 9u);
    EXPECT_EQ(fields[0], "3");
    EXPECT_EQ(fields[3], "EOL");
    EXPECT_EQ(fields[5], "N");
    EXPECT_EQ(fields.back(), "\x05");
    EXPECT_EQ(fields[fields.size() - 2], "1");
    EXPECT_EQ(fields[fields.size() - 3], "1");
}

TEST(BlockHeader, AModelWhoseHeaderCarriesKeysNeedsAKeyEncoder)
{
    BlockTerminal terminal;
    // No factory is registered under this name, so the terminal has no key encoder to offer and
    // the header can't be begun.
    terminal.SetEncoderClass(Terminal::ENC_Key, "NoSuchEncoder");
    DGraphicBlock block(7);
    RecordingTransferMessage m;
    EXPECT_EQ(GetCurrentBlockEncoder()->BeginBlockMessage(&m, &block), 0);
}

TEST(BlockHeader, TheK900HeaderTravelsWholeAndReadsBack)
{
    BlockTerminal terminal;
    terminal.SetEncoderClass(Terminal::ENC_Block, "TOBlock_K900");
    terminal.SetEncoderClass(Terminal::ENC_GraphicBlock, "TOGraphicBlock_K900");
    DGraphicBlock block(12);
    block.m_Name.FromString("Hall");
    block.m_BgColor.SetValue(3);
    block.m_FgColor.SetValue(5);
    block.m_IODisplay.FromString("M5");
    block.m_StatusWord.SetValue(3);
    block.m_CursorColor.SetValue(4);
    block.m_CursorThickness.SetValue(2);
    block.m_PreloadBlockNo.SetValue(9);
    // The one object makes the block non-empty for the header; its own record is not part of the
    // text, which stops at the start mark.
    block.AddTail(new DGrLine);
    RecordingTransferMessage m;
    ASSERT_TRUE(GetCurrentBlockEncoder()->BeginBlockMessage(&m, &block));
    const std::string sent = SentText(m);
    EXPECT_EQ(Split(sent),
              (std::vector<std::string>{"12", "Hall", "3", "5",  "M5", "",   "",   "0",  "3",  "0",  "1",  "1",
                                        "4",  "2",    "9", "K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "\x05"}));

    RecordingTransferMessage received;
    ASSERT_TRUE(ReceiveText(received, sent));
    // Number 0 and graphic = 0 differ from what the header carries, so the 12 and the 1 below must
    // come from DecodeHeader.
    DGraphicBlock back(0);
    int graphic = 0;
    ASSERT_EQ(GetCurrentBlockEncoder()->DecodeHeader(&received, &back, graphic), 1);
    EXPECT_EQ(graphic, 1);
    EXPECT_EQ(back.GetNo(), 12u);
    EXPECT_EQ(std::string(back.m_Name.GetText().c_str()), "Hall");
    EXPECT_EQ(back.m_BgColor.GetValue(), 3);
    EXPECT_EQ(back.m_FgColor.GetValue(), 5);
    EXPECT_EQ(std::string(back.m_IODisplay.GetText().c_str()), "M5");
    EXPECT_EQ(back.m_StatusWord.GetValue(), 3);
    EXPECT_EQ(back.m_CursorThickness.GetValue(), 2);
    EXPECT_EQ(back.m_PreloadBlockNo.GetValue(), 9);
    // The sending side set only the number of the preload block; after reading, the switch that
    // goes with it is on too.
    EXPECT_EQ(back.m_PreloadBlock.GetValue(), 1);
}

// ----- the checks

struct Checks : ::testing::Test {
    // Declared before the project that it makes, so that the project is destroyed first.
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project = env.NewProject();
};

TEST_F(Checks, HeaderFieldValues)
{
    TOBlock_K700_500 encoder(GetTerminal());
    DGraphicBlock block(4);
    struct Case {
        DDataField& field;
        const char* value;
        int code;
    };
    // Each row names a field of the one block and sets its own value, so rows may be reordered.
    // Thickness is valid from 1 to 3. An empty mail list passes, while "1,3" names entries this
    // new project does not define. The password gets kErrAccepted here, a code of its own and not
    // 0.
    const Case cases[] = {
        {block.m_CursorThickness, "0", kErrValueTooSmall},
        {block.m_CursorThickness, "1", 0},
        {block.m_CursorThickness, "3", 0},
        {block.m_CursorThickness, "4", kErrValueTooLarge},
        {block.m_Password, "123456", kErrAccepted},
        {block.m_MailTo, "", 0},
        {block.m_MailTo, "1,3", kErrUndefinedEmail},
        {block.m_Name, "Pump#2", kErrInvalidCharacter},
        {block.m_MailAttach, "a\nb", kErrInvalidCharacter},
    };
    for (const Case& c : cases) {
        // FromString stores an invalid value as well; the refusal comes from ValidateField.
        c.field.FromString(c.value);
        EXPECT_EQ(encoder.ValidateField(c.field), c.code) << c.field.GetKeyword() << " " << c.value;
    }
    // The password rule of the models that have one.
    TOBlock_50_3 vox(GetTerminal());
    // Six characters pass and seven are too long. A line feed is refused even in a short password;
    // it is also what separates the fields of a record.
    block.m_Password.FromString("123456");
    EXPECT_EQ(vox.ValidatePassword(block.m_Password), 0);
    block.m_Password.FromString("1234567");
    EXPECT_EQ(vox.ValidatePassword(block.m_Password), kErrStringTooLong);
    block.m_Password.FromString("12\n4");
    EXPECT_EQ(vox.ValidatePassword(block.m_Password), kErrInvalidCharacter);
}

TEST_F(Checks, TheBackgroundBlockMustBeAGraphicBlockOfTheProject)
{
    // A new project may have no block container yet; the blocks can be added only after its
    // contents are created.
    if (!project->GetBlockContainer())
        project->CreateContents(0);
    DBlockContainer* blocks = project->GetBlockContainer();
    ASSERT_NE(blocks, nullptr);
    // Block 20 is made graphic and 21 is not. Number 22 is never made, and a missing block gets
    // the same error as one that is not graphic, while 0 is refused earlier as too small.
    ASSERT_NE(blocks->GetOrCreateBlock(20, 1), nullptr);
    ASSERT_NE(blocks->GetOrCreateBlock(21, 0), nullptr);
    TOBlock encoder(GetTerminal());
    DFNo no;
    for (auto [value, code] :
         {std::pair{0, kErrValueTooSmall}, {20, 0}, {21, kErrBackgroundNotGraphic}, {22, kErrBackgroundNotGraphic}}) {
        no.SetValue(value);
        EXPECT_EQ(encoder.ValidatePreloadBlockNo(no), code) << value;
    }
}

// ----- status options

TEST(StatusOptions, OptionEightSharesTheBitOfOptionSeven)
{
    // Held by pointer so that it can be destroyed in the middle of the test, before the older
    // model takes its place.
    auto terminal = std::make_unique<BlockTerminal>();
    TOBlock* general = GetCurrentBlockEncoder();
    TOGraphicBlock* graphic = GraphicEncoder();
    EXPECT_EQ(general->IsStatusOptionAllowed(8, 5), 1);
    EXPECT_EQ(graphic->IsStatusOptionAllowed(8, 5), 1);
    int option = 0;
    // Asking for the bit of option 7 gives 0x40 and names option 8 as the one behind it. Option 9
    // has the next bit, 0x80, and 10 has none, which comes back as 0.
    EXPECT_EQ(graphic->GetStatusOptionBit(7, 5, option), 0x40);
    EXPECT_EQ(option, 8);
    EXPECT_EQ(graphic->GetStatusOptionBit(9, 5, option), 0x80);
    EXPECT_EQ(graphic->GetStatusOptionBit(10, 5, option), 0);

    // A block keeps bit 0x40 on a model that offers option 8 and loses it
    // on one that offers neither 7 nor 8.
    DGraphicBlock block(5);
    block.m_StatusWord.SetValue(0x40);
    block.RemoveUnsupported(1);
    EXPECT_EQ(block.m_StatusWord.GetValue(), 0x40);
    // Destroyed before the next terminal is made, so that each one restores the right predecessor.
    // The two encoder pointers above must not be used after this.
    terminal.reset();
    BlockTerminal older;
    older.SetEncoderClass(Terminal::ENC_GraphicBlock, "TOGraphicBlock_K700_110");
    DGraphicBlock kept(5);
    kept.m_StatusWord.SetValue(0x40);
    kept.RemoveUnsupported(1);
    EXPECT_EQ(kept.m_StatusWord.GetValue(), 0);
}

// ----- writing a block

class BlockMessage : public ::testing::Test {
protected:
    // Frames of `size` bytes (header 10, end 3).
    struct SizedMessage : TransferMessage {
        // Of the size given, 13 bytes go to the header and the end, so 200 leaves 187 for data.
        // The '#' is the record end seen in the expected texts.
        explicit SizedMessage(int size) : TransferMessage(TransferFrameFormat{size, 2, '#'}) {}
    };
    // Every frame is acknowledged unless a test scripts something else, and with no retries a
    // refusal fails at once. The message owns the peer, so the frames must be looked at while it
    // is alive.
    void Attach(TransferMessage& m)
    {
        auto link = std::make_unique<TerminalPeer>(&m);
        peer = link.get();
        m.SetLink(std::move(link));
        m.SetRetries(0);
        peer->SetDefault(TerminalPeer::Ack());
    }
    std::vector<GraphicBlockEncoderFrame> Frames() const
    {
        std::vector<GraphicBlockEncoderFrame> frames;
        for (const auto& bytes : peer->Frames())
            frames.push_back(Parse(bytes));
        return frames;
    }
    // The record codes in the order they were sent.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> codes;
        for (const GraphicBlockEncoderFrame& f : Frames()) {
            const std::vector<std::string> fields = Split(f.data);
            // Copied, not referenced, because the leading marks are cut off: "#DF" becomes "DF",
            // and a code at the start of a frame stays as it is. A field of marks only becomes
            // empty and matches neither code.
            for (std::string field : fields) {
                // A record code follows the start mark or the previous
                // record's end.
                field.erase(0, field.find_first_not_of("#\x05"));
                if (field == "LI" || field == "DF")
                    codes.push_back(field);
            }
        }
        return codes;
    }
    BlockTerminal terminal;
    TerminalPeer* peer = nullptr;
};

TEST_F(BlockMessage, FillObjectsGoLastAndFunctionsCountInTheHeader)
{
    DGraphicBlock block(5);
    // Added first on purpose, since the records below must show it going out last.
    block.AddTail(new TestFill);
    auto* line = new DGrLine;
    block.AddTail(line);
    block.AddTail(new DGrLine);
    auto* functions = new DFuncContainer;
    for (int i = 0; i < 3; ++i)
        functions->AddTail(new DDigProp);
    line->SetDynamics(functions);
    // Three objects and the three functions of the one line make 6. Records() picks out just the
    // "LI" and "DF" codes, so the functions don't appear in its list.
    EXPECT_EQ(GraphicEncoder()->CountRecords(&block), 3 + 3);

    TransferMessage m;
    Attach(m);
    ASSERT_EQ(GraphicEncoder()->Write(&m, &block), 1);
    EXPECT_EQ(Records(), (std::vector<std::string>{"LI", "LI", "DF"}));
    // The count follows the sizes the encoders report, 10 an object, and not the characters sent:
    // a record here is 9 characters long.
    EXPECT_EQ(m.m_bytesSent, uint32_t(GraphicEncoder()->GetSize(&block) + 3 * 10));
}

TEST_F(BlockMessage, RecordsThatFillAFrameGoOnInTheNextFrameOfTheMessage)
{
    DGraphicBlock block(5);
    for (int i = 0; i < 6; ++i)
        block.AddTail(new DGrLine);
    g_recordWidth = 20; // "LI\n" + 20 x + "\n" + "#": 25 bytes a record
    const std::string record = "LI\n" + std::string(20, 'x') + "\n#";
    // Frames whose data area takes the header and exactly two records (the
    // frame keeps 4 bytes of its data area in reserve).
    RecordingTransferMessage probe;
    // The probe measures the header, start mark included, for the very block that is sent, so the
    // frame size stays right if the header changes.
    ASSERT_TRUE(GetCurrentBlockEncoder()->BeginBlockMessage(&probe, &block));
    const size_t header = probe.GetDataLength();
    SizedMessage m(int(header + 2 * record.size()) + 13 + 4);
    Attach(m);
    ASSERT_EQ(GraphicEncoder()->Write(&m, &block), 1);
    const std::vector<GraphicBlockEncoderFrame> frames = Frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].data.substr(header), record + record);
    // A following frame repeats no header, and the room this frees takes a third record. The last
    // frame carries the sixth record and the end mark, so 2 + 3 + 1 records arrive, none of them
    // split.
    EXPECT_EQ(frames[1].data, record + record + record);
    EXPECT_EQ(frames[2].data, record + "\x07");
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].command, "TX");
        // The frames count up from 0 within the one message, which shows that the block was not
        // begun anew.
        EXPECT_EQ(frames[i].number, int(i));
    }
    g_recordWidth = 4;
}

TEST_F(BlockMessage, ARecordLargerThanAFrameFailsTheBlock)
{
    DGraphicBlock block(5);
    block.AddTail(new DGrLine);
    // Longer than a whole frame of 200 bytes, so starting another frame can't help and Write has
    // to give up.
    g_recordWidth = 300;
    SizedMessage m(200);
    Attach(m);
    EXPECT_EQ(GraphicEncoder()->Write(&m, &block), 0);
    EXPECT_EQ(m.m_state, TS_ERROR);
    // The header went; nothing after the record that cannot fit.
    EXPECT_EQ(peer->Frames().size(), 1u);
    g_recordWidth = 4;
}

TEST_F(BlockMessage, AnObjectWithoutARecordCodeFailsTheBlockBeforeAnyFrameGoes)
{
    terminal.SetEncoderClass(Terminal::ENC_GrLine, "TestUncodedLines");
    DGraphicBlock block(5);
    block.AddTail(new DGrLine);
    TransferMessage m;
    Attach(m);
    EXPECT_EQ(GraphicEncoder()->Write(&m, &block), 0);
    EXPECT_EQ(m.m_state, TS_ERROR);
    // The record code must therefore be looked at before the header is sent, or the terminal would
    // be left with half a block.
    EXPECT_TRUE(peer->Frames().empty()) << "not even the header";
    const std::string info = m.m_infoText.c_str();
    // The info text has to name the object by its keyword and kind, and the null code must not be
    // printed into it.
    EXPECT_EQ(info.find("(null)"), std::string::npos) << info;
    EXPECT_NE(info.find("Line"), std::string::npos) << info;
    EXPECT_NE(info.find("kind 50"), std::string::npos) << info;
}

TEST_F(BlockMessage, AFailedSendFailsTheBlock)
{
    DGraphicBlock block(5);
    for (int i = 0; i < 6; ++i)
        block.AddTail(new DGrLine);
    g_recordWidth = 20;
    SizedMessage m(200);
    Attach(m);
    // Refuses the first frame. As Attach allows no retries, Write stops there and the peer sees no
    // second frame.
    peer->Script({TerminalPeer::Nak()});
    EXPECT_EQ(GraphicEncoder()->Write(&m, &block), 0);
    EXPECT_EQ(m.m_state, TS_ERROR);
    EXPECT_EQ(peer->Frames().size(), 1u);
    g_recordWidth = 4;
}

// ----- reading a block

TEST_F(BlockMessage, ReadingSkipsUnknownRecordsAndStacksTheObjects)
{
    // Kind 41 must come out as the test's own fill while reading; the factory that was in place is
    // kept and put back at the end.
    const ObjectFactory fills = ReplaceObjectFactory(41, []() -> DBase* { return new TestFill; });
    RecordingTransferMessage m;
    ASSERT_TRUE(ReceiveText(m, "LI\nfirst\n#ZZ\nwhat\n#DF\nlast\n#\x07"));
    DGraphicBlock block(5);
    ASSERT_EQ(GraphicEncoder()->Read(&m, &block), 1);
    // "ZZ" is not in the terminal's table of codes, so its record is passed over up to the record
    // end and counted, and the "DF" record after it is still read.
    EXPECT_EQ(m.m_skippedRecords, 1);
    ASSERT_EQ(block.GetCount(), 2);
    // The last to arrive stands first.
    POSITION p = nullptr;
    // Each object read goes to the head of the list, so reading reverses the order of sending: the
    // fills, sent last, come to stand first.
    EXPECT_EQ(block.GetFirst(p)->GetTypeId(), 41);
    ReplaceObjectFactory(41, fills);
}

TEST_F(BlockMessage, AKnownKindTheModelCannotCreateEndsTheRead)
{
    RecordingTransferMessage m;
    // Unlike "ZZ", the code "QQ" is in the table, but no object of kind 9999 can be made. That
    // counts as a failure and is not skipped, even though a good line record follows.
    ASSERT_TRUE(ReceiveText(m, "QQ\nnothing\n#LI\nx\n#\x07"));
    DGraphicBlock block(5);
    EXPECT_EQ(GraphicEncoder()->Read(&m, &block), 0);
    EXPECT_EQ(m.m_state, TS_MEMORY_FAILED);
}

} // namespace
