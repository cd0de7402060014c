// Touch keys: the field list that follows the action and the key type, the
// key types' second keywords, the checks and the block references.

#include "screenobjects/DGrTouchKey.h"

#include "docmodel/BlockReferences.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrKeys.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DMacro.h"
#include "project/DProject.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/TestTextIndex.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The touch-key encoder of the models with every field: texts, symbol,
// placements, colours, the macro number, the event value and the entry
// limits of an analog input.
struct FullTouchKey : TOGrTouchKey {
    using TOGrTouchKey::TOGrTouchKey;
    // Both report success without touching the message. The tests in this file work on fields,
    // texts and checks and send no records.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // Each 1 opens the matching field for this model. The analog input case below depends on it:
    // its MinValue, MaxValue, Offset and Gain lines are expected with this encoder.
    int SupportsMaxValue() override { return 1; }
    int SupportsMinValue() override { return 1; }
    int SupportsGain() override { return 1; }
    int SupportsOffset() override { return 1; }
    int SupportsAdjust() override { return 1; }
    int SupportsTextColor() override { return 1; }
    int SupportsTextPosition() override { return 1; }
    int SupportsText() override { return 1; }
    int SupportsSymbolPosition() override { return 1; }
    int SupportsSymbol() override { return 1; }
    int SupportsEventValue() override { return 1; }
    int SupportsValue() override { return 1; }
    int GetMaxTextLength() override { return 40; }
    // The result is an error code, so 0 means accepted. All key types from 1 to 9 pass here, while
    // the base model refuses type 6.
    int ValidateIOEvent(int keyType) override { return keyType >= 1 && keyType <= 9 ? 0 : kErrEntryNotValid; }
    // The upper limit equals the number of entries in TouchKeyAction::GetArray, which another test
    // expects to be 35.
    int ValidateType(int action) override { return action >= 1 && action <= 35 ? 0 : kErrEntryNotValid; }
};

GraphicTerminal::Options touchKeyTouchScreen(bool full)
{
    // The registration outlives the test that made it, and several tests ask for this terminal, so
    // the factory is added just the first time.
    if (full && !HasEncoderFactory("TestFullGrTouchKey"))
        RegisterEncoderFactory("TestFullGrTouchKey", [](Terminal* t) -> TObject* { return new FullTouchKey(t); });
    GraphicTerminal::Options o;
    o.keyBoxes = false;
    o.touchKeys = true;
    // The class name selects the encoder, so it has to match the name registered above when the
    // full model is wanted.
    o.touchKeyClass = full ? "TestFullGrTouchKey" : "TestGrTouchKey";
    return o;
}

// The key lines after Font.
std::string tail(DGrTouchKey& key)
{
    const std::string text = WrittenFields(key);
    const size_t font = text.find("Font=");
    EXPECT_NE(font, std::string::npos);
    // Cuts after the line break that ends the Font line. If Font is the last line and has no line
    // break, there is nothing behind it and the result is empty.
    const size_t end = text.find('\n', font);
    return end == std::string::npos ? "" : text.substr(end + 1);
}

// Returns the object as WriteText puts it out. The archive is closed before its text is fetched.
std::string writtenSection(DBase& object)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(object.WriteText(ar));
    ar.Close();
    return ar.GetWrittenText();
}

// Feeds a written section back into an object. The two NextLine calls come before ReadText, as in
// the trend tests. The ASSERT needs a void function and ends just this helper, so the caller goes
// on after a failure and its own expectations must catch it.
void touchKeyReadSection(DBase& object, const std::string& text)
{
    TextArchive in;
    in.OpenText(text);
    in.NextLine();
    in.NextLine();
    ASSERT_TRUE(object.ReadText(in));
}

} // namespace

TEST(TouchKeyTest, TheFieldListEndsByTheActionAndTheKeyType)
{
    GraphicProject project(touchKeyTouchScreen(true));
    struct Case {
        int action;
        int keyType;
        const char* tail;
    };
    const Case cases[] = {
        {TouchKeyAction::Macro, 1, "Value=7\n"},
        {TouchKeyAction::AlarmAck, 6, ""},
        {TouchKeyAction::Login, 1, ""},
        {TouchKeyAction::BlockJump, 1, "BlockNo=12\n"},
        {TouchKeyAction::IO, TouchKeyType::Toggle, "IO=M5\nIO_Name=\n"},
        {TouchKeyAction::IO, TouchKeyType::SetAnalog, "IO=M5\nIO_Name=\nEventValue=0\n"},
        {TouchKeyAction::IO, TouchKeyType::InpAnalog,
         "IO=M5\nIO_Name=\nMinValue=-32768\nMaxValue=32767\nOffset=0\nGain=1\n"},
    };
    // Every key gets a value, a block number and an address, whatever its action. A line absent
    // from the tail was thus left out by the field list and not because its field was empty: an
    // alarm acknowledge key holds all three and still writes nothing after Font.
    for (const Case& c : cases) {
        DGrTouchKey key;
        key.m_Type.SetValue(c.action);
        key.m_IOEvent.SetValue(c.keyType);
        key.m_Value.SetValue(7);
        key.m_BlockNo.SetValue(12);
        SetAddress(key.m_IO, "M5");
        EXPECT_EQ(tail(key), c.tail) << c.action << "/" << c.keyType;
    }
}

TEST(TouchKeyTest, OnlyTheTextLinesCarryAnIndexAndOnOffReadAsSetReset)
{
    GraphicProject project(touchKeyTouchScreen(true));
    DGrTouchKey key;
    // The first and the last of the five lines are filled and the three between stay empty, yet
    // each of the five must be written.
    key.m_Text[0].SetText(CString("Pump"), 0);
    key.m_Text[4].SetText(CString("off"), 0);
    const std::string text = writtenSection(key);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Contains(text, ("\nText_" + std::to_string(i) + "=").c_str())) << i;
    size_t indexed = 0;
    // Counts underscores followed by a digit. IO_Name has an underscore too but a letter after it,
    // so it does not count. The cast to unsigned char is needed because isdigit is undefined for
    // negative char values.
    for (size_t at = text.find("_"); at != std::string::npos; at = text.find("_", at + 1))
        if (at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])))
            ++indexed;
    EXPECT_EQ(indexed, 5u) << text;
    EXPECT_EQ(key.GetTextLineCount(), 5);
    key.m_Text[4].SetText(CString(""), 0);
    EXPECT_EQ(key.GetTextLineCount(), 1);

    struct Case {
        const char* read;
        int value;
        const char* written;
    };
    // On and Off are understood on reading but never written again: On becomes value 3 and goes
    // out as Set, Off becomes 4 and goes out as Reset. Toggle shows that an ordinary keyword comes
    // back unchanged.
    const Case cases[] = {{"On", 3, "IOEvent=Set\n"}, {"Off", 4, "IOEvent=Reset\n"}, {"Toggle", 2, "IOEvent=Toggle\n"}};
    for (const Case& c : cases) {
        std::string section = text;
        const size_t at = section.find("IOEvent=Momentary");
        ASSERT_NE(at, std::string::npos);
        // 17 is the length of "IOEvent=Momentary", the setting of a new key: 8 characters up to
        // the equals sign and 9 for the word.
        section.replace(at, 17, std::string("IOEvent=") + c.read);
        DGrTouchKey back;
        touchKeyReadSection(back, section);
        EXPECT_EQ(back.m_IOEvent.GetValue(), c.value) << c.read;
        EXPECT_TRUE(Contains(writtenSection(back), c.written)) << c.read;
    }
}

TEST(TouchKeyTest, TheRectangleKeepsRoomForTextsAndSymbol)
{
    GraphicProject project(touchKeyTouchScreen(true));
    struct Case {
        int button;
        const char* symbol;
        int width, height;
    };
    // "Pump" and "on" in the 8 x 8 cells of a new key's font: three lines
    // and four characters, a margin of 12 round a rectangular button.
    const Case cases[] = {
        {DGrTouchKey::Rectangular, "", 44, 38},
        {DGrTouchKey::Circular, "", 32, 26},
        {DGrTouchKey::Circular, "NOSUCH", 32, 26},
    };
    for (const Case& c : cases) {
        DGrTouchKey key;
        key.m_Text[0].SetText(CString("Pump"), 0);
        key.m_Text[2].SetText(CString("on"), 0);
        key.m_ButtonType.SetValue(c.button);
        key.m_Symbol.SetText(c.symbol);
        // The corners are both part of the rectangle, so this asks for 10 x 10. That is below the
        // least size, and the key grows to the right and down while its left edge stays at 5.
        key.SetRect(DRect(5, 6, 14, 15));
        EXPECT_EQ(key.GetX(), 5);
        EXPECT_EQ(key.GetWidth(), c.width) << c.button;
        EXPECT_EQ(key.GetHeight(), c.height) << c.button;
        // A larger rectangle is kept.
        key.SetRect(DRect(5, 6, 104, 105));
        // Columns 5 to 104 make 100, which is above every least width in the table.
        EXPECT_EQ(key.GetWidth(), 100);
    }
    // Without texts a symbol sets the least size: 10 x 10 and the margin.
    DGrTouchKey key;
    key.m_Symbol.SetText("NOSUCH");
    // A rectangle of one pixel leaves the least size to decide: 10 + 12 = 22 with a symbol, and
    // the bare margin of 12 once the symbol name is cleared.
    key.SetRect(DRect(0, 0, 0, 0));
    EXPECT_EQ(key.GetWidth(), 22);
    EXPECT_EQ(key.GetHeight(), 22);
    key.m_Symbol.SetText("");
    key.SetRect(DRect(0, 0, 0, 0));
    EXPECT_EQ(key.GetWidth(), 12);
}

TEST(TouchKeyTest, ANewKeyAndItsDefaults)
{
    GraphicProject project(touchKeyTouchScreen(false));
    DGrTouchKey key;
    EXPECT_TRUE(key.IsSupportedByTerminal());
    EXPECT_EQ(key.m_Type.GetValue(), TouchKeyAction::IO);
    EXPECT_EQ(key.m_BgColor.GetValue(), 7);
    EXPECT_EQ(key.m_ButtonType.GetValue(), DGrTouchKey::Rectangular);
    EXPECT_EQ(key.m_SymbolPosition.GetValue(), DFPlacement::MidCenter);
    EXPECT_EQ(key.GetWidth(), 41);
    EXPECT_EQ(key.GetHeight(), 41);
    EXPECT_EQ(std::string(key.m_EventValue.GetString().c_str()), "0");
    EXPECT_EQ(TouchKeyAction::GetArray().GetCount(), 35);
    EXPECT_EQ(std::unique_ptr<DBase>(CreateObjectByTypeId(kKindGrTouchKey))->GetTypeId(), kKindGrTouchKey);
    // The base model shows no texts and knows no macro number.
    EXPECT_FALSE(key.m_Text[0].IsSupportedByTerminal());
    EXPECT_FALSE(key.m_Value.IsSupportedByTerminal());
    // The maximum stays 0 even with a text of twelve characters in the key, because this model
    // offers no text.
    key.m_Text[1].SetText(CString("Twelve chars"), 0);
    EXPECT_EQ(key.GetMaxTextLength(), 0);
}

TEST(TouchKeyTest, TheCheckNamesTheFirstFaultyField)
{
    // Each case changes a fresh key. A code of 0 goes with a null field, as a check that finds
    // nothing has no field to name.
    struct Case {
        const char* what;
        std::function<void(DGrTouchKey&)> change;
        int code;
        const char* field;
    };
    // RecAppend is set on a key without an address and the finding is still Type, so the action is
    // checked before the address. Block jump and page up have no address either and pass, since
    // they do not work on a signal.
    const Case cases[] = {
        {"valid bit key", [](DGrTouchKey& k) { SetAddress(k.m_IO, "M1"); }, 0, nullptr},
        {"no address", [](DGrTouchKey&) {}, kErrNoIO, "IO"},
        {"word address", [](DGrTouchKey& k) { SetAddress(k.m_IO, "D1"); }, kErrIONotBit, "IO"},
        {"action of later models", [](DGrTouchKey& k) { k.m_Type.SetValue(TouchKeyAction::RecAppend); },
         kErrEntryNotValid, "Type"},
        {"button type", [](DGrTouchKey& k) { SetAddress(k.m_IO, "M1"), k.m_ButtonType.SetValue(4); }, kErrEntryNotValid,
         "ButtonType"},
        {"analog key type", [](DGrTouchKey& k) { SetAddress(k.m_IO, "M1"), k.m_IOEvent.SetValue(6); },
         kErrEntryNotValid, "IOEvent"},
        {"block jump", [](DGrTouchKey& k) { k.m_Type.SetValue(TouchKeyAction::BlockJump); }, 0, nullptr},
        {"page up", [](DGrTouchKey& k) { k.m_Type.SetValue(TouchKeyAction::PageUp); }, 0, nullptr},
    };
    // The base model, so that the later action and the analog key type are refused.
    GraphicProject project(touchKeyTouchScreen(false));
    TOGrTouchKey* encoder = GetCurrentGrTouchKeyEncoder();
    ASSERT_TRUE(encoder);
    for (const Case& c : cases) {
        DGrTouchKey key;
        c.change(key);
        const DDataField* field = nullptr;
        EXPECT_EQ(encoder->Verify(&key, field), c.code) << c.what;
        // EXPECT_STREQ treats two null pointers as equal, which covers the cases without a
        // finding.
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
        // The two checks report in opposite ways: the encoder returns 0 when all is well, the key
        // returns 1.
        EXPECT_EQ(key.Verify(nullptr), c.code ? 0 : 1) << c.what;
    }
    // Where analog key types exist they need a word address, the others a bit.
    GraphicProject full(touchKeyTouchScreen(true));
    // The encoder belongs to the current terminal, so it is fetched again after the second project
    // is set up; the earlier pointer still stands for the base model.
    TOGrTouchKey* later = GetCurrentGrTouchKeyEncoder();
    DGrTouchKey key;
    SetAddress(key.m_IO, "M1");
    key.m_IOEvent.SetValue(TouchKeyType::InpAnalog);
    const DDataField* field = nullptr;
    // M1 is a bit and an analog input needs a word. The finding names the key type and not the
    // address, and comparing pointers below shows that it is this very field.
    EXPECT_EQ(later->Verify(&key, field), kErrAnalogEventDigitalIO);
    EXPECT_EQ(field, &key.m_IOEvent);
    key.m_Gain.SetValue(0);
    // Clears the code left by the check above, so that the code read afterwards can come just from
    // IsValid.
    SetErrorCode(0);
    EXPECT_FALSE(key.m_Gain.IsValid());
    EXPECT_EQ(GetErrorCode(), kErrValueTooSmall);
}

namespace {

// The adder is a plain function pointer and cannot capture anything, so the recorder and the test
// share this list. It lasts for the whole run and has to be emptied before each use.
std::vector<std::string>& touchKeyReferences()
{
    static std::vector<std::string> list;
    return list;
}

// Has the signature the adder needs. It keeps source, target and kind as one line of text and
// ignores the diagram and the object.
void touchKeyRecord(BlockDiagram*, unsigned source, unsigned target, int kind, DBase*)
{
    touchKeyReferences().push_back(std::to_string(source) + "->" + std::to_string(target) + " kind " +
                                   std::to_string(kind));
}

} // namespace

TEST(TouchKeyTest, ReferencesGoFromTheHoldingBlock)
{
    GraphicProject project(touchKeyTouchScreen(true));
    // Creating the contents is skipped when the project already has its block container.
    if (!project.Get()->GetBlockContainer())
        project.Get()->CreateContents(0);
    DBlockContainer* blocks = project.Get()->GetBlockContainer();
    ASSERT_TRUE(blocks);
    DBlock* shows = blocks->GetOrCreateBlock(30, 1);
    ASSERT_TRUE(shows);
    // Block 30 shows M7, which makes it the target for a key that works on M7.
    SetAddress(shows->m_IODisplay, "M7");
    DGraphicBlock holder(12);
    auto* key = new DGrTouchKey;
    holder.AddTail(key);
    // The adder is a global setting, so the former one is kept and put back at the end. No ASSERT
    // stands between the two calls, so an early return cannot leave the recorder in place.
    const BlockReferenceAdder previous = SetBlockReferenceAdder(&touchKeyRecord);
    struct Case {
        std::function<void(DGrTouchKey&)> set;
        std::vector<std::string> expected;
    };
    Terminal* t = project.GetTerminal();
    // A jump gives a reference of kind 4 to its block number, and the alarm list one to the block
    // number the terminal names. A key on a signal gives kind 5 to the block that shows the
    // signal: M7 leads to 30, M8 is shown nowhere and gives none. The 3 of the macro case is a
    // macro number and must not be taken for a block. One key serves all cases, so each sets its
    // action anew.
    const Case cases[] = {
        {[](DGrTouchKey& k) { k.m_Type.SetValue(TouchKeyAction::BlockJump), k.m_BlockNo.SetValue(44); },
         {"12->44 kind 4"}},
        {[](DGrTouchKey& k) { k.m_Type.SetValue(TouchKeyAction::AlarmList); },
         {"12->" + std::to_string(t->GetAlarmBlockNo()) + " kind 4"}},
        {[](DGrTouchKey& k) { k.m_Type.SetValue(TouchKeyAction::IO), SetAddress(k.m_IO, "M7"); }, {"12->30 kind 5"}},
        {[](DGrTouchKey& k) { k.m_Type.SetValue(TouchKeyAction::IO), SetAddress(k.m_IO, "M8"); }, {}},
        {[](DGrTouchKey& k) { k.m_Type.SetValue(TouchKeyAction::Macro), k.m_Value.SetValue(3); }, {}},
    };
    for (const Case& c : cases) {
        touchKeyReferences().clear();
        c.set(*key);
        key->CollectBlockRefs(reinterpret_cast<BlockDiagram*>(&holder));
        EXPECT_EQ(touchKeyReferences(), c.expected);
    }
    SetBlockReferenceAdder(previous);
}

// With a language of Unicode texts current, the key's text lines of the
// print-out show the texts, not the library numbers of their 8 bits.
TEST(TouchKeyTest, ThePrintOutShowsUnicodeTexts)
{
    GraphicProject project(touchKeyTouchScreen(true));
    TestTextIndex texts;
    // The index and its language are both marked as Unicode before the key gets its text.
    texts.unicodeTexts = 1;
    texts.languages[0].unicode = 1;
    DGrTouchKey key;
    key.m_Text[1].SetWText(CStringW(u"Εκκίνηση"), 0);
    LinePrinter printer;
    ASSERT_EQ(key.PrintContents(&printer, nullptr, nullptr), 1);
    EXPECT_TRUE(printer.Has("\tText[1]\t: Εκκίνηση")) << ::testing::PrintToString(printer.lines);
    // Goes through every line and not just the text row, so that a library number would be noticed
    // wherever it is printed.
    for (const std::string& line : printer.lines)
        EXPECT_EQ(line.find('@'), std::string::npos) << line;
}
