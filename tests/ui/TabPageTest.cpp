// A dynamics tab page inside an object's property sheet: its bindings,
// the sheet's " *" and Apply, and the keys that leave the page for the
// sheet.
#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/sheets/CPropertyPageFunc.h"
#include "ui/sheets/CTabCtrlGeneral.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts a property sheet with two pages on screen, the second page holding a tab control with
// another page nested in it, and checks that the nested page works as part of the sheet. The
// fixture registers the dialog templates, builds the sheet over one edited object and leaves the
// second page active, so the tests start with the nested page in front. Its bindings tie the
// object's fields to plain members and to edit controls: loading fills the members, validation
// judges them, and storing writes them back to the fields.
struct TabPageLevelField : DUnsigned {
    const char* GetKeyword() const override { return "Level"; }
    int GetMax() const override { return 100; }
};

struct TabPageEdited : DBase {
    TabPageLevelField low;
    TabPageLevelField high;
};

// A function page: two numbers bound to the edited object's fields.
class LevelsPage : public CPropertyPageFunc {
public:
    explicit LevelsPage(TabPageEdited* edited) : m_edited(edited) {}
    // Index 0 ties low, m_low and control 401 together, index 1 ties high, m_high and control 402,
    // and a larger index returns 0 with the binding only initialised. The three choices must
    // agree, as the lookups by field, control and member rely on them.
    int GetBinding(int index, DiaCtrlBinding& b) override
    {
        b.Init();
        if (index > 1)
            return 0;
        b.SetMemberUShort(index == 0 ? &m_low : &m_high);
        b.SetUnsignedField(index == 0 ? &m_edited->low : &m_edited->high);
        b.SetControl(GetDlgItem(index == 0 ? 401 : 402));
        return 1;
    }
    unsigned m_low = 0;
    unsigned m_high = 0;

private:
    TabPageEdited* m_edited;
};

class GeneralPage : public CPropertyPageGeneral {
public:
    GeneralPage() : CPropertyPageGeneral(9871) {}
};

class DynamicsPage : public CPropertyPageGeneral {
public:
    explicit DynamicsPage(TabPageEdited* edited) : CPropertyPageGeneral(9872), levels(edited) {}
    // The order matters: the tab control is attached first because the nested page is created as
    // its child, and the bindings come last because GetBinding looks up controls 401 and 402 on
    // the created page.
    void InitControls() override
    {
        tabs.SubclassDlgItem(1485, this);
        levels.Create(9873, &tabs);
        tabs.AddTab(&levels, 21056);
        levels.InitBindings();
    }
    CTabCtrlGeneral tabs;
    LevelsPage levels;
};

class TabPageSheet : public CPropertySheetGeneral {
public:
    explicit TabPageSheet(TabPageEdited* edited) : CPropertySheetGeneral("Object", nullptr), m_edited(edited)
    {
        // The order of adding gives the page indexes the tests use: general is 0, dynamics is 1.
        AddPage(general = new GeneralPage);
        AddPage(dynamics = new DynamicsPage(edited));
    }
    DBase* GetEditedObject() override { return m_edited; }
    GeneralPage* general;
    DynamicsPage* dynamics;

private:
    TabPageEdited* m_edited;
};

class TabPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        AddResourceText("DIALOG 9871 \"General\" size=300,200\n"
                        "  EDITTEXT 391 \"\"\n"
                        "END\n"
                        "DIALOG 9872 \"Dynamics\" size=300,200\n"
                        "  TABCONTROL 1485 \"\" pos=0,0,290,190\n"
                        "END\n"
                        "DIALOG 9873 \"\" child size=200,100\n"
                        "  EDITTEXT 401 \"\"\n"
                        "  EDITTEXT 402 \"\"\n"
                        "END\n");
        edited_.low.SetValue(10);
        edited_.high.SetValue(90);
        ASSERT_TRUE(sheet_.Create());
        QWidget* w = WidgetOf(&sheet_);
        w->show();
        w->activateWindow();
        // Keyboard focus needs an active window, so the key tests depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(sheet_.SetActivePage(1));
    }
    void TearDown() override
    {
        // Done here because sheet_ and edited_ are still alive; fixture members are destroyed only
        // after TearDown.
        sheet_.DestroyWindow();
        FlushDeferredDeletes();
    }
    LevelsPage& Levels() { return sheet_.dynamics->levels; }
    CWnd* Edit(int id) { return Levels().GetDlgItem(id); }
    // The key goes straight to the control with this id, wherever the focus is, so tests set the
    // focus first.
    void Key(int id, int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(FindControl(&Levels(), id), Qt::Key(key), modifiers);
    }

    struct Program : CWinApp {
    } program_;
    // Declared before sheet_, which keeps its address, so it outlives the sheet.
    TabPageEdited edited_;
    TabPageSheet sheet_{&edited_};
};

} // namespace

TEST_F(TabPageTest, BindingsLoadCheckStoreAndFind)
{
    LevelsPage& page = Levels();
    // Five characters fit 65535, so the length limit alone does not keep out 101.
    EXPECT_EQ(qobject_cast<QLineEdit*>(FindControl(&page, 401))->maxLength(), 5);
    page.LoadBindings();
    EXPECT_EQ(page.m_low, 10u);
    EXPECT_EQ(page.m_high, 90u);

    DiaCtrlBinding found;
    ASSERT_EQ(page.FindBindingByField(&edited_.high, found), 1);
    EXPECT_EQ(found.GetControl(), Edit(402));
    ASSERT_EQ(page.FindBindingByControl(Edit(401), found), 1);
    EXPECT_EQ(found.GetMember(), &page.m_low);
    ASSERT_EQ(page.FindBindingByMember(&page.m_high, found), 1);
    EXPECT_EQ(found.GetField(), &edited_.high);
    // Same type as the bound fields but another object, so the search must go by address.
    TabPageLevelField other;
    EXPECT_EQ(page.FindBindingByField(&other, found), 0);

    page.m_high = 101;
    EXPECT_EQ(page.ValidateBindings(), 0) << "past the field's maximum";
    page.m_high = 55;
    EXPECT_EQ(page.ValidateBindings(), 1);
    page.StoreBindings();
    EXPECT_EQ(edited_.high.GetValue(), 55);
    EXPECT_EQ(edited_.low.GetValue(), 10);
    EXPECT_EQ(page.Validate(), 1);
}

TEST_F(TabPageTest, AChangeMarksTheSheetAndEnablesApply)
{
    CWnd* apply = sheet_.GetDlgItem(ID_APPLY_NOW);
    EXPECT_FALSE(apply->IsWindowEnabled());
    // Set on the nested page, the mark must reach both the dynamics page and the sheet.
    Levels().SetModified(TRUE);
    EXPECT_EQ(std::string(sheet_.GetWindowText()), "Object *");
    EXPECT_TRUE(apply->IsWindowEnabled());
    EXPECT_TRUE(sheet_.dynamics->IsModified());
    Levels().SetModified(FALSE);
    EXPECT_EQ(std::string(sheet_.GetWindowText()), "Object");
    EXPECT_FALSE(apply->IsWindowEnabled());
}

TEST_F(TabPageTest, TabLeavesThePageForTheSheetsButtons)
{
    CWnd* ok = sheet_.GetDlgItem(IDOK);
    Edit(401)->SetFocus();
    Key(401, Qt::Key_Tab);
    EXPECT_EQ(GetFocusWindow(), Edit(402));
    Key(402, Qt::Key_Tab);
    EXPECT_EQ(GetFocusWindow(), ok) << "from the last control to OK";

    Edit(402)->SetFocus();
    Key(402, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(GetFocusWindow(), Edit(401));
    Key(401, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(GetFocusWindow(), &sheet_.dynamics->tabs) << "from the first control out of the page, never round it";
}

TEST_F(TabPageTest, CtrlTabChangesSheetPagesAndEscapeCancelsTheSheet)
{
    Edit(401)->SetFocus();
    Key(401, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(sheet_.GetActiveIndex(), 0);
    // Ctrl+Tab left page 0 in front, so the nested page's controls must be brought back before the
    // next key.
    ASSERT_TRUE(sheet_.SetActivePage(1));

    Edit(402)->SetFocus();
    Key(402, Qt::Key_Escape);
    EXPECT_TRUE(sheet_.IsEnded()) << "Escape in a tab page cancels the sheet";
    EXPECT_EQ(sheet_.GetResult(), IDCANCEL);
}
