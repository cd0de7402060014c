// Renumbering a block in its header: every reference to the old number
// follows it, references to other numbers stay.
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DGrTouchKey.h"
#include "screenobjects/DTxJump.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes any object with an m_BlockNo field and hands the same pointer back, so that an object can
// be made and aimed at a block in one expression.
template <class Object>
Object* BlockRenumberJumpTo(Object* object, int no)
{
    object->m_BlockNo.FromString(std::to_string(no).c_str());
    return object;
}

TEST(BlockRenumberTest, EveryReferenceToTheOldNumberFollowsTheBlock)
{
    // A static switch that outlasts the test: it is set before the project is made and goes back
    // to 0 at the end.
    ProjectTestTerminal::graphicDisplay = 1;
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project = env.NewProject();
    project->CreateContents(0);
    DBlockContainer* blocks = project->GetBlockContainer();
    DBlock* five = blocks->GetOrCreateBlock(5, 1);
    DBlock* three = blocks->GetOrCreateBlock(3, 1);
    DBlock* two = blocks->GetOrCreateBlock(2, 0);

    // Jumps, at the top and inside a group, to 5 and to 4.
    DGrJump* top = BlockRenumberJumpTo(new DGrJump(0, 0), 5);
    DGrJump* other = BlockRenumberJumpTo(new DGrJump(0, 20), 4);
    DGrJump* grouped = BlockRenumberJumpTo(new DGrJump(40, 40), 5);
    // The grouped jump is not added to the block itself; it can be reached only through the
    // members of the group.
    auto* group = new DGrGroup(40, 40, 20, 10);
    group->AddMember(grouped);
    auto* touch = BlockRenumberJumpTo(new DGrTouchKey, 5);
    touch->m_Type.SetValue(TouchKeyAction::BlockJump);
    for (DBase* object : std::initializer_list<DBase*>{top, other, group, touch})
        three->AddTail(object);
    DTxJump* text = BlockRenumberJumpTo(new DTxJump, 5);
    two->AddTail(text);
    // This reference is a field of the block, not of an object in it.
    three->m_PreloadBlock.SetValue(1);
    three->m_PreloadBlockNo.FromString("5");

    // Keys: global, local, and one that jumps elsewhere.
    DKey* global = BlockRenumberJumpTo(project->GetKeyContainer()->FindOrCreate(3), 5);
    // The action is set along with the number, so that the key really is a block jump.
    global->m_Type.SetValue(KeyAction::BlockJump);
    DKey* elsewhere = BlockRenumberJumpTo(project->GetKeyContainer()->FindOrCreate(4), 4);
    elsewhere->m_Type.SetValue(KeyAction::BlockJump);
    // Local keys hang on block 3, outside the project's key container.
    DKey* local = BlockRenumberJumpTo(three->GetLocalKeys()->FindOrCreate(1), 5);
    local->m_Type.SetValue(KeyAction::BlockJump);
    // A macro step and an alarm's info block.
    auto* macro = new DMacroEventContainer;
    // The step lies two levels down: in a macro, which lies in the macros container.
    auto* step = BlockRenumberJumpTo(new DMacroKey, 5);
    step->m_Type.SetValue(KeyAction::BlockJump);
    macro->AddTail(step);
    project->GetMacrosContainer()->AddTail(macro);
    auto* alarm = BlockRenumberJumpTo(new DAlarm, 5);
    project->GetAlarmContainer()->AddTail(alarm);

    ScriptedDialogs dialogs;
    // The handler runs while the dialog is open, so the 7 stands in the number field before OK
    // ends it.
    dialogs.Expect(CDiaBlockHeader::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaBlockHeader::IDC_NUMBER, "7"); });
    CDiaBlockHeader header(five);
    ASSERT_EQ(header.DoModal(), IDOK);
    EXPECT_EQ(five->GetNo(), 7u);
    // All nine references to 5 must now read 7; the keyword in the message tells which field
    // failed.
    for (DDataField* field : std::initializer_list<DDataField*>{
             &top->m_BlockNo, &grouped->m_BlockNo, &touch->m_BlockNo, &text->m_BlockNo, &three->m_PreloadBlockNo,
             &global->m_BlockNo, &local->m_BlockNo, &step->m_BlockNo, &alarm->m_BlockNo})
        EXPECT_EQ(field->GetText(), CString("7")) << field->GetKeyword();
    // The two jumps to 4 are the counter-check: a renumbering that rewrote every jump would pass
    // the loop above and fail here.
    EXPECT_EQ(other->m_BlockNo.GetText(), CString("4"));
    EXPECT_EQ(elsewhere->m_BlockNo.GetText(), CString("4"));
    POSITION p;
    unsigned previous = 0;
    // Block 5 stood behind 2 and 3 and is now 7. The walk demands numbers that never fall, with
    // equal neighbours allowed, so the container must still be in order after the change.
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
        EXPECT_LE(previous, static_cast<DBlock*>(b)->GetNo());
        previous = static_cast<DBlock*>(b)->GetNo();
    }
    // The project is destroyed when the test returns, so it must not stay the current one.
    SetCurrentProject(nullptr);
    ProjectTestTerminal::graphicDisplay = 0;
}

} // namespace
