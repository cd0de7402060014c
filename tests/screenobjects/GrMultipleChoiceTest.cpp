/*
 * Exercises a screen object that shows one of eight texts for a word address. Most tests use the
 * terminal's base encoder, with its limit of 7 characters; one installs a derived encoder to reach
 * the behaviour of models that send a character count. Findings are checked per field and for the
 * whole object, and the print-outs are compared in the full and the list form. The last test
 * covers Unicode texts for this object together with the digital text and the jump.
 */
#include "screenobjects/DGrMultipleChoice.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrMultipleChoice.h"
#include "project/DProp.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrJump.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Terminal.h"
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

// A base encoder that sends the character count, as the later models do.
struct FixedCount : TOGrMultipleChoice {
    using TOGrMultipleChoice::TOGrMultipleChoice;
    // Write and Read only report success, since no test here transfers a message; what matters is
    // that this encoder differs from the base in the two answers below.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // Makes "Right" a valid adjustment, which the base encoder rejects with kErrNegative.
    int IsRightAdjustAllowed() override { return 1; }
    // Leaves room above the longest text used with this encoder, 20 characters, so the limit
    // cannot hide a wrong widening.
    int GetMaxTextLength() override { return 30; }
};

void addTextProperty(DGrMultipleChoice& choice, const char* name, const char* on)
{
    // A new choice has no container, so the first property creates it and later ones are appended
    // to the same one.
    if (!choice.GetDynamics())
        choice.SetDynamics(new DFuncContainer);
    auto* p = new DDigProp;
    p->m_PropertyName.SetText(name);
    p->m_OnValue.SetText(on);
    choice.GetDynamics()->AddTail(p);
}

} // namespace

TEST(GrMultipleChoiceTest, TheCountIsTheLongestTextOrTheFiveOfThePlaceholder)
{
    GraphicProject project;
    DGrMultipleChoice choice(3, 4);
    EXPECT_TRUE(choice.IsSupportedByTerminal());
    EXPECT_EQ(choice.m_Adjust.GetValue(), int(DFTextAdjust::Left));
    EXPECT_EQ(choice.GetCharCount(), 5);
    // A text at any of the eight indexes can decide the count; here the 6 characters at index 6
    // beat the minimum of 5.
    choice.m_Text[6].SetText(CString("Sixchr"), 0);
    EXPECT_EQ(choice.GetCharCount(), 6);
    choice.m_Text[2].SetText(CString("Twelve chars"), 0);
    EXPECT_EQ(choice.GetCharCount(), 7); // the base limit
    // The base model does not widen for text properties.
    addTextProperty(choice, "TEXT3", "Sixteen characte");
    EXPECT_EQ(choice.GetCharCount(), 7);
    EXPECT_EQ(choice.GetTransferCharCount(), 0);
    EXPECT_EQ(std::unique_ptr<DBase>(CreateObjectByTypeId(51))->GetTypeId(), kKindGrMultipleChoice);
    EXPECT_EQ(GetTypeIdFromKeyword("GrMultipleChoice"), kKindGrMultipleChoice);
}

TEST(GrMultipleChoiceTest, ModelsWithAFixedCountWidenForTheChoicePropertiesOnly)
{
    GraphicProject project;
    // The factory is registered under a name first, then the terminal is told to use that name for
    // this object. Both happen before the choice is built, so it works with this encoder from the
    // start.
    RegisterEncoderFactory("TestGrMultipleChoiceFixed", [](Terminal* t) -> TObject* { return new FixedCount(t); });
    project.GetTerminal()->SetEncoderClass(Terminal::ENC_GrMultipleChoice, "TestGrMultipleChoiceFixed");
    DGrMultipleChoice choice;
    choice.m_Text[0].SetText(CString("Twelve chars"), 0);
    EXPECT_EQ(choice.GetCharCount(), 12);
    // This property names none of the eight texts. Its 20 characters would fit the limit of 30, so
    // a count that stays at 12 shows that the property is ignored.
    addTextProperty(choice, "TEXT", "A text of twenty chr");
    EXPECT_EQ(choice.GetCharCount(), 12);
    // A property with a choice index does count: its 16 characters replace the 12 of the longest
    // fixed text.
    addTextProperty(choice, "TEXT7", "Sixteen characte");
    EXPECT_EQ(choice.GetCharCount(), 16);
    // With this encoder the transferred count equals the shown one, where the base encoder gives
    // 0.
    EXPECT_EQ(choice.GetTransferCharCount(), 16);
    SetErrorCode(0);
    EXPECT_TRUE(choice.m_Adjust.IsValidText("Right"));
}

TEST(GrMultipleChoiceTest, FieldsAndTheWholeObjectAreChecked)
{
    GraphicProject project;
    {
        DGrMultipleChoice choice;
        struct Case {
            DDataField* field;
            const char* text;
            int code; // 0: accepted
        };
        // The address must be a word, so D1 is accepted and the bit M1 is not, the reverse of the
        // digital text.
        const Case cases[] = {
            {&choice.m_Text[0], "Seven c", 0},
            {&choice.m_Text[7], "Twelve chars", kErrStringTooLong},
            {&choice.m_Text[3], "a\x1f", kErrInvalidCharacter},
            {&choice.m_IO, "M1", kErrIONotWord},
            {&choice.m_IO, "D1", 0},
            {&choice.m_Adjust, "Right", kErrNegative},
        };
        for (const Case& c : cases) {
            SetErrorCode(0);
            EXPECT_EQ(c.field->IsValidText(c.text), c.code ? 0 : 1) << c.field->GetKeyword() << "=" << c.text;
            if (c.code) {
                EXPECT_EQ(GetErrorCode(), c.code) << c.field->GetKeyword() << "=" << c.text;
            }
        }
    }
    struct Check {
        const char* what;
        std::function<void(DGrMultipleChoice&)> change;
        int code;
        // Each case builds its own choice, so the expected field is looked up in that object.
        // Comparing addresses also tells the eight texts apart.
        const DDataField* (*field)(DGrMultipleChoice&);
    };
    // The order pinned here is address, frame, adjustment, then the texts by rising index: the tab
    // at index 2 is reported although the text at index 5 is too long.
    const Check cases[] = {
        {"valid", [](DGrMultipleChoice&) {}, 0, [](DGrMultipleChoice&) -> const DDataField* { return nullptr; }},
        {"first bad text",
         [](DGrMultipleChoice& c) {
             c.m_Text[2].SetText(CString("a\tb"), 0);
             c.m_Text[5].SetText(CString("Too long!"), 0);
         },
         kErrInvalidCharacter, [](DGrMultipleChoice& c) -> const DDataField* { return &c.m_Text[2]; }},
        {"adjust before texts",
         [](DGrMultipleChoice& c) {
             c.m_Text[0].SetText(CString("Too long!"), 0);
             c.m_Adjust.SetValue(DFTextAdjust::Right);
         },
         kErrNegative, [](DGrMultipleChoice& c) -> const DDataField* { return &c.m_Adjust; }},
        {"frame before adjust",
         [](DGrMultipleChoice& c) { c.m_Frame.SetValue(4), c.m_Adjust.SetValue(DFTextAdjust::Right); },
         kErrIllegalFrameType, [](DGrMultipleChoice& c) -> const DDataField* { return &c.m_Frame; }},
        {"address first", [](DGrMultipleChoice& c) { SetAddress(c.m_IO, "M2"), c.m_Frame.SetValue(4); }, kErrIONotWord,
         [](DGrMultipleChoice& c) -> const DDataField* { return &c.m_IO; }},
    };
    TOGrMultipleChoice* encoder = GetCurrentGrMultipleChoiceEncoder();
    ASSERT_TRUE(encoder);
    for (const Check& c : cases) {
        DGrMultipleChoice choice;
        c.change(choice);
        const DDataField* field = nullptr;
        EXPECT_EQ(encoder->Verify(&choice, field), c.code) << c.what;
        EXPECT_EQ(field, c.field(choice)) << c.what;
    }
    DGrMultipleChoice unconnected;
    // The missing address is a finding of the object's own check with verifying switched on; the
    // encoder's check above accepts a new choice without one. Verifying is global and is switched
    // off again at the end, so that later tests do not run in this mode.
    StartVerifyList();
    SetVerifying(1, 1);
    EXPECT_EQ(unconnected.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrNoIO);
    SetVerifying(0, 1);
}

TEST(GrMultipleChoiceTest, BothPrintOutsShowAllEightChoices)
{
    GraphicProject project;
    DGrMultipleChoice choice(5, 6);
    SetAddress(choice.m_IO, "D30");
    choice.m_Text[0].SetText(CString("Off"), 0);
    choice.m_Text[3].SetText(CString("Auto"), 0);
    choice.m_Man[3].SetValue(1);

    LinePrinter rows(1);
    ASSERT_TRUE(choice.PrintContents(&rows, nullptr, nullptr));
    // One heading row and one row for each of the 8 choices, empty ones included.
    ASSERT_EQ(rows.lines.size(), 9u) << ::testing::PrintToString(rows.lines);
    EXPECT_NE(rows.lines[0].find("MULTIPLE CHOICE\t[  5,  6]\tD30\t\t"), std::string::npos) << rows.lines[0];
    EXPECT_TRUE(rows.Has("   \t\t\t\t0\tOff\t\t\t\t")) << ::testing::PrintToString(rows.lines);
    EXPECT_TRUE(rows.Has("   \t\t\t\t3\tAuto\tMAN\t\t\t")) << ::testing::PrintToString(rows.lines);
    // Choice 7 has no text and still gets its row, with the text column left empty.
    EXPECT_TRUE(rows.Has("   \t\t\t\t7\t\t\t\t\t")) << ::testing::PrintToString(rows.lines);

    LinePrinter full;
    ASSERT_TRUE(choice.PrintContents(&full, nullptr, nullptr));
    for (const char* line :
         {"\tText 0\t:Off\t\t", "\tText 3\t:Auto\t\tManeuverable", "\tText 7\t:\t\t", "\tAdjustment\t:Left"})
        EXPECT_TRUE(full.Has(line)) << line << " in " << ::testing::PrintToString(full.lines);
}

// With a language of Unicode texts current, the graphic objects that show a
// text print it, full and in the list, and never the library number that
// stands for it in 8 bits.
TEST(GrMultipleChoiceTest, TheTextObjectsPrintUnicodeTextsAndNoLibraryNumbers)
{
    GraphicProject project;
    TestTextIndex texts;
    // The index and its first language are marked as Unicode before the texts are set below.
    texts.unicodeTexts = 1;
    texts.languages[0].unicode = 1;
    DGrMultipleChoice choice(5, 6);
    choice.m_Text[3].SetWText(CStringW(u"Γρήγορα"), 0);
    DGrDigText digital(5, 20);
    digital.m_TextOn.SetWText(CStringW(u"Ανοιχτό"), 0);
    digital.m_TextOff.SetWText(CStringW(u"Κλειστό"), 0);
    DGrJump jump(5, 40);
    jump.m_Text.SetWText(CStringW(u"Ρυθμίσεις"), 0);
    // Confirms that the 8-bit form starts with "@"; without this the search for "@" at the end
    // would prove nothing.
    ASSERT_EQ(std::string(jump.m_Text.GetText().c_str()).substr(0, 1), "@") << "8 bits, a library number";
    struct Printed {
        DBase* object;
        std::vector<const char*> full, list; // the list form of a jump has no text
    };
    for (const Printed& p :
         {Printed{&choice, {"Γρήγορα"}, {"Γρήγορα"}}, Printed{&digital, {"Ανοιχτό", "Κλειστό"}, {"Ανοιχτό", "Κλειστό"}},
          Printed{&jump, {"Ρυθμίσεις"}, {}}}) {
        for (int compact : {0, 1}) {
            // The last digit of the trace number is the print form, 0 for full and 1 for list; the
            // digits before it are the type of the object.
            SCOPED_TRACE(p.object->GetTypeId() * 10 + compact);
            LinePrinter printer(compact);
            ASSERT_TRUE(p.object->PrintContents(&printer, nullptr, nullptr));
            std::string all;
            for (const std::string& line : printer.lines)
                all += line + "\n";
            // For the list form of the jump this loop has nothing to look for, so only the check
            // for "@" below applies.
            for (const char* shown : compact ? p.list : p.full)
                EXPECT_NE(all.find(shown), std::string::npos) << shown << "\n" << all;
            EXPECT_EQ(all.find('@'), std::string::npos) << all;
        }
    }
}
