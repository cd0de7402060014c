/*
 * Exercises a button that jumps to another block: its size, its field checks, the widening by text
 * properties, its print-outs and the block references it yields. The reference tests swap in a
 * recording callback, let a graphic block collect its references, and compare the recorded
 * strings. The recorder writes to one list shared by the tests, so it has to be cleared before
 * collecting and the former callback put back afterwards.
 */
#include "screenobjects/DGrJump.h"

#include "docmodel/BlockReferences.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrJump.h"
#include "project/DBlockContainer.h"
#include "project/DFunc.h"
#include "project/DGraphicBlock.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DProp.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrOPC.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The callback is a plain function without a context argument, so its results go into this static
// list. It outlives a single test, which is why each user clears it first.
std::vector<std::string>& grJumpReferences()
{
    static std::vector<std::string> list;
    return list;
}

// Turns a reference into a string such as "3->5 kind 1 jump". The suffix appears only when the
// reference comes from a jump object; a null object is allowed and gives no suffix.
void grJumpRecord(BlockDiagram*, unsigned source, unsigned target, int kind, DBase* object)
{
    grJumpReferences().push_back(std::to_string(source) + "->" + std::to_string(target) + " kind " +
                                 std::to_string(kind) + (object && object->GetTypeId() == kKindGrJump ? " jump" : ""));
}

} // namespace

TEST(GrJumpTest, ANewJumpIsTenCentredRaisedPositionsAndGrowsWithItsText)
{
    {
        // The enclosing scope ends this project before the one without text objects is created
        // further down.
        GraphicProject project;
        DGrJump jump(4, 5);
        EXPECT_TRUE(jump.IsSupportedByTerminal());
        EXPECT_EQ(jump.m_Positions.GetValue(), 10);
        EXPECT_EQ(jump.m_Adjust.GetValue(), int(DFTextAdjust::Center));
        EXPECT_EQ(jump.m_Frame.GetValue(), int(DFFrame::Raised));
        EXPECT_EQ(jump.m_BlockNo.GetValue(), 0);
        EXPECT_EQ(jump.GetX(), 4);
        EXPECT_EQ(jump.GetCharCount(), 10);
        const int tenWide = jump.GetWidth();
        // 14 characters exceed the 10 positions, so the text decides the count and the pixel width
        // grows with it.
        jump.m_Text.SetText(CString("Fourteen chars"), 0);
        EXPECT_EQ(jump.GetCharCount(), 14);
        EXPECT_GT(jump.GetWidth(), tenWide);
        // Positions below 2 still leave one cell; the limit caps the count.
        jump.m_Text.SetText(CString(), 0);
        jump.m_Positions.SetValue(0);
        EXPECT_EQ(jump.GetCharCount(), 1);
        // 25 characters are capped at the limit of 18.
        jump.m_Text.SetText(CString("A text of twenty-five ch."), 0);
        EXPECT_EQ(jump.GetCharCount(), 18);
        EXPECT_EQ(jump.GetTransferCharCount(), 0); // the base model sends no count
        EXPECT_EQ(jump.GetMaxBlockNoLength(), 3);
        EXPECT_EQ(std::unique_ptr<DBase>(CreateObjectByTypeId(46))->GetTypeId(), kKindGrJump);
        EXPECT_EQ(GetTypeIdFromKeyword("GrJump"), kKindGrJump);
    }
    GraphicTerminal::Options none;
    // Without text objects the jump finds no encoder support, so the new object keeps zero
    // positions, left adjustment and no frame instead of the defaults seen above.
    none.textObjects = false;
    GraphicProject project(none);
    DGrJump jump;
    EXPECT_FALSE(jump.IsSupportedByTerminal());
    EXPECT_EQ(jump.m_Positions.GetValue(), 0);
    EXPECT_EQ(jump.m_Adjust.GetValue(), int(DFTextAdjust::Left));
    EXPECT_EQ(jump.m_Frame.GetValue(), int(DFFrame::NoFrame));
    EXPECT_FALSE(jump.m_Positions.IsSupportedByTerminal());
    EXPECT_FALSE(jump.m_BlockNo.IsValidText("1"));
    // The object's own check returns 0 for failure and 1 for success, so an unsupported jump does
    // not pass.
    EXPECT_EQ(jump.Verify(nullptr), 0);
}

TEST(GrJumpTest, FieldValuesAreCheckedByTheEncoder)
{
    GraphicProject project;
    DGrJump jump;
    struct Case {
        DDataField* field;
        const char* text;
        int code; // 0: accepted
    };
    // Positions are accepted from 1 to 18, with 0 and 19 as the nearest rejected values. Block
    // number 65535 passes here although GetMaxBlockNoLength gives 3, so this check does not limit
    // the number to three digits.
    const Case cases[] = {
        {&jump.m_Positions, "0", kErrNotPositive},
        {&jump.m_Positions, "1", 0},
        {&jump.m_Positions, "18", 0},
        {&jump.m_Positions, "19", kErrValueTooLarge},
        {&jump.m_Adjust, "Right", kErrNegative},
        {&jump.m_Adjust, "Left", 0},
        {&jump.m_Adjust, "Center", 0},
        {&jump.m_BlockNo, "65535", 0},
        {&jump.m_Frame, "Inset", 0},
    };
    for (const Case& c : cases) {
        SetErrorCode(0);
        EXPECT_EQ(c.field->IsValidText(c.text), c.code ? 0 : 1) << c.field->GetKeyword() << "=" << c.text;
        if (c.code) {
            EXPECT_EQ(GetErrorCode(), c.code) << c.field->GetKeyword() << "=" << c.text;
        }
    }
    // The colours are not the base model's.
    EXPECT_FALSE(jump.m_TextColor.IsSupportedByTerminal());
    EXPECT_FALSE(jump.m_BgColor.IsSupportedByTerminal());
    EXPECT_EQ(jump.m_Text.GetMaxLength(), 18);
}

TEST(GrJumpTest, TheCheckReportsTheFirstFindingWithItsField)
{
    struct Case {
        const char* what;
        std::function<void(DGrJump&)> change;
        int code;
        const char* field;
    };
    // Positions are reported before the text and the frame before the adjustment. The long text
    // has 19 characters, one over the limit. A jump to a block that does not exist is no finding,
    // and neither is a value in a colour field the terminal does not support.
    const Case cases[] = {
        {"valid", [](DGrJump&) {}, 0, nullptr},
        {"missing target", [](DGrJump& j) { j.m_BlockNo.SetValue(977); }, 0, nullptr},
        // A text from a file made for a model with a longer limit.
        {"long text", [](DGrJump& j) { j.m_Text.SetText(CString("Nineteen characters"), 0); }, kErrStringTooLong,
         "Text"},
        {"positions first",
         [](DGrJump& j) { j.m_Positions.SetValue(19), j.m_Text.SetText(CString("Nineteen characters"), 0); },
         kErrValueTooLarge, "Positions"},
        {"frame before adjust", [](DGrJump& j) { j.m_Frame.SetValue(3), j.m_Adjust.SetValue(1); }, kErrIllegalFrameType,
         "Frame"},
        {"adjust", [](DGrJump& j) { j.m_Adjust.SetValue(DFTextAdjust::Right); }, kErrNegative, "Adjust"},
        {"colour not checked", [](DGrJump& j) { j.m_TextColor.SetValue(99); }, 0, nullptr},
    };
    GraphicProject project;
    TOGrJump* encoder = GetCurrentGrJumpEncoder();
    ASSERT_TRUE(encoder);
    for (const Case& c : cases) {
        DGrJump jump;
        c.change(jump);
        const DDataField* field = nullptr;
        EXPECT_EQ(encoder->Verify(&jump, field), c.code) << c.what;
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
        // The two checks use opposite conventions: the encoder returns 0 or an error code, while
        // the object returns 1 when nothing was found and 0 otherwise.
        EXPECT_EQ(jump.Verify(nullptr), c.code ? 0 : 1) << c.what;
    }
}

TEST(GrJumpTest, TextPropertiesWidenTheButton)
{
    GraphicProject project;
    DGrJump jump;
    auto* dynamics = new DFuncContainer;
    jump.SetDynamics(dynamics);
    auto* other = new DDigProp;
    // This value has 19 characters, yet the count stays at 10 because the property does not change
    // the text.
    other->m_PropertyName.SetText("FGCOL");
    other->m_OnValue.SetText("A much longer value");
    dynamics->AddTail(other);
    EXPECT_EQ(jump.GetCharCount(), 10);
    auto* text = new DDigProp;
    text->m_PropertyName.SetText("TEXT");
    // The longer of the two values counts, whichever state it belongs to: 12 characters for off
    // against 11 for on gives 12.
    text->m_OffValue.SetText("Twelve chars");
    text->m_OnValue.SetText("Eleven char");
    dynamics->AddTail(text);
    EXPECT_EQ(jump.GetCharCount(), 12);
}

TEST(GrJumpTest, TheTargetIsReferencedFromTheHoldingBlockAndPrintedByName)
{
    GraphicProject project;
    ASSERT_TRUE(project.Get()->CreateContents(1)); // the block list
    grJumpReferences().clear();
    // The callback is global, so the former one is kept and set again right after collecting;
    // otherwise later tests would go on recording.
    BlockReferenceAdder previous = SetBlockReferenceAdder(&grJumpRecord);
    DGraphicBlock block(3);
    auto* jump = new DGrJump(10, 20);
    jump->m_BlockNo.SetValue(5);
    block.AddTail(jump);
    // The recorder ignores the diagram argument, which lets the test pass the block's own address
    // under that type.
    block.CollectBlockRefs(reinterpret_cast<BlockDiagram*>(&block));
    SetBlockReferenceAdder(previous);
    // The source 3 is the number of the holding block, and the target 5 comes from the jump's own
    // field.
    EXPECT_EQ(grJumpReferences(), std::vector<std::string>{"3->5 kind 1 jump"});

    // No block 5 yet: the number and no name.
    jump->m_Text.SetText(CString("Pumps"), 0);
    LinePrinter missing;
    ASSERT_TRUE(jump->PrintContents(&missing, nullptr, nullptr));
    // The blank after the number stays even when no name follows it.
    EXPECT_TRUE(missing.Has("\tJump->\t:5 ")) << ::testing::PrintToString(missing.lines);
    LinePrinter row(1);
    ASSERT_TRUE(jump->PrintContents(&row, nullptr, nullptr));
    ASSERT_EQ(row.lines.size(), 1u);
    EXPECT_NE(row.lines[0].find("JUMP\t[ 10, 20]\t\t\t->5"), std::string::npos) << row.lines[0];

    // The jump itself is not changed from here on. Its print-out looks the name up by number each
    // time, so creating and naming block 5 is enough to make the name appear.
    DBlock* target = GetBlockContainer()->GetOrCreateBlock(5, 1);
    ASSERT_TRUE(target);
    target->m_Name.SetText("Pump station");
    LinePrinter named;
    ASSERT_TRUE(jump->PrintContents(&named, nullptr, nullptr));
    for (const char* line : {"\tJump->\t:5 Pump station", "\tText\t:Pumps", "\tPositions\t:10", "\tFrame\t: Raised",
                             "\tAdjustment\t:Center"})
        EXPECT_TRUE(named.Has(line)) << line << " in " << ::testing::PrintToString(named.lines);
    LinePrinter namedRow(1);
    ASSERT_TRUE(jump->PrintContents(&namedRow, nullptr, nullptr));
    // The name fills the column that was empty in the row printed before block 5 existed.
    EXPECT_NE(namedRow.lines[0].find("\tPump station\t->5"), std::string::npos) << namedRow.lines[0];
}

TEST(GrJumpTest, AnEventThatRunsAMacroJumpsFromTheHoldingGraphicBlock)
{
    GraphicProject project;
    ASSERT_TRUE(project.Get()->CreateContents(1));
    DMacrosContainer* macros = project.Get()->GetMacrosContainer();
    ASSERT_TRUE(macros);
    auto* macro = new DMacroEventContainer;
    macro->m_No.SetValue(7);
    // Only the steps to 4 and 6 yield references. The step to 9 has another action, and 0xFFFF is
    // skipped as a target although its action is a block jump.
    for (auto [action, block] : {std::pair{KeyAction::BlockJump, 4}, std::pair{KeyAction::Main, 9},
                                 std::pair{KeyAction::BlockJump, 0xFFFF}, std::pair{KeyAction::BlockJump, 6}}) {
        // The step lives for one pass of the loop, so the macro has to keep a copy of it.
        DMacroKey step;
        step.m_Type.SetValue(action);
        step.m_BlockNo.SetValue(block);
        macro->AddStepCopy(step);
    }
    macros->AddTail(macro);
    // Buttons whose press runs macro 7, or macro 8 that does not exist.
    auto button = [](const char* macroNumber) {
        auto* b = new DGrOPC(0, 0);
        auto* dynamics = new DFuncContainer;
        auto* event = new DEvent;
        event->SetMacroAction();
        // The event carries the macro number as text, and the macro is looked up by that number
        // when references are collected.
        event->m_Parameter2.SetText(macroNumber);
        dynamics->AddTail(event);
        b->SetDynamics(dynamics);
        return b;
    };
    DGraphicBlock block(3);
    block.AddTail(button("7"));
    block.AddTail(button("8"));
    auto* group = new DGrGroup;
    // A button inside a group must be found too, with the block that holds the group as its
    // source.
    group->AddMember(button("7"));
    block.AddTail(group);
    grJumpReferences().clear();
    BlockReferenceAdder previous = SetBlockReferenceAdder(&grJumpRecord);
    block.CollectBlockRefs(reinterpret_cast<BlockDiagram*>(&block));
    // Outside a graphic block a button leads nowhere.
    std::unique_ptr<DGrOPC> loose(button("7"));
    // This button is in no block, so there is no source number and nothing is recorded.
    loose->CollectBlockRefs(reinterpret_cast<BlockDiagram*>(&block));
    SetBlockReferenceAdder(previous);
    // The first pair comes from the button directly in the block and the second from the one in
    // the group. Macro 8 and the loose button add nothing.
    EXPECT_EQ(grJumpReferences(),
              (std::vector<std::string>{"3->4 kind 6", "3->6 kind 6", "3->4 kind 6", "3->6 kind 6"}));
}
