// The property sheet and page bases: one binding list over all pages,
// validation of the whole sheet with the failing page brought forward,
// OK, Enter and Apply, and change tracking.
#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"
#include "docmodel/ErrorRecord.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/WinApp.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CPropertySheetGeneral.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// The limit of 8 characters decides which names pass: "Short" with 5 and "Pump 12" with 7 do,
// while "Much too long" with 13 is refused.
struct PropertySheetNameField : DString {
    const char* GetKeyword() const override { return "Name"; }
    int GetMaxLength() const override { return 8; }
};
// The tests go past the maximum of 100 with 150 and 500. Both must go unnoticed there, since the
// fields that hold them are disabled or were never shown.
struct PropertySheetLevelField : DUnsigned {
    const char* GetKeyword() const override { return "Level"; }
    int GetMax() const override { return 100; }
};

// The edited copy: its size follows its name; its own check can fail.
struct Edited : DBase {
    // Makes size changes easy to follow: "Pump" gives 10 + 4 = 14 and "Pump 12" gives 10 + 7 = 17,
    // so applying that name reports a growth of 3.
    int GetSize() const override { return 10 + name.GetText().GetLength(); }
    int Verify(void*) override
    {
        // Returns 1 for valid and 0 for refused, with the error code set before the 0 so that the
        // sheet has a reason to show.
        if (valid)
            return 1;
        SetErrorCode(kErrValueTooSmall);
        return 0;
    }
    PropertySheetNameField name;
    PropertySheetLevelField level;
    PropertySheetLevelField hidden;
    int valid = 1;
};

// Takes the place of the document object around the edited one. It adds up the size changes
// reported to it, so a change counted twice would show in the sum.
struct PropertySheetOwner : DBase {
    void AddSize(int delta) override { added += delta; }
    int added = 0;
};

class NamePage : public CPropertyPageGeneral {
public:
    NamePage() : CPropertyPageGeneral(9701) {}
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 301, m_name); }
    int Validate(CPropertySheetGeneral*, PageValidationResult& result) override
    {
        // A refusal takes three things: the text for the message, the control that gets the focus,
        // and the 0. Control 302 is not the one bound to the name, so focus on it can only come
        // from this check.
        if (!refuse)
            return 1;
        SetErrorText("Not on this page");
        result.SetControl(GetDlgItem(302));
        return 0;
    }
    CString m_name;
    bool refuse = false;
};

// No test activates this page, so its window is never made and m_hidden keeps whatever a test puts
// into it.
class HiddenPage : public CPropertyPageGeneral {
public:
    HiddenPage() : CPropertyPageGeneral(9702) {}
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 311, m_hidden); }
    unsigned m_hidden = 0;
};

class LevelPage : public CPropertyPageGeneral {
public:
    LevelPage() : CPropertyPageGeneral(9703) {}
    void DoDataExchange(CDataExchange* dx) override
    {
        // One exchange serves both directions, from the members to the controls and back; the
        // CDataExchange decides which. Both members also have a binding in
        // ObjectSheet::GetBinding, which links them to their fields.
        DDX_Text(dx, 321, m_level);
        DDX_Text(dx, 322, m_name);
    }
    void InitControls() override
    {
        // Filling the controls here never marks the sheet.
        SetDlgItemText(323, "filled");
        InitBindings(this);
    }
    unsigned m_level = 0;
    CString m_name;
};

// A page whose first control is a tab control; its tab shows a window
// of two edits.
class TabsPage : public CPropertyPageGeneral {
public:
    TabsPage() : CPropertyPageGeneral(9704) {}
    void InitControls() override
    {
        host.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 40, 200, 120), this, 340);
        // The edits are children of host and not of the page, so moving the focus from control to
        // control on the page doesn't simply meet them; the way in leads through the tab that
        // shows host.
        first.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 80, 20), &host, 341);
        second.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 30, 80, 50), &host, 342);
        auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(331));
        tabs->InsertItem(0, "Size", 0);
        // The item's data carries the window its tab shows. The first tab has none, and the second
        // is made current below, so host is the window in use when the page appears.
        tabs->InsertItem(1, "Move", LPARAM(&host));
        tabs->SetCurSel(1);
    }
    CWnd host;
    CEdit first;
    CEdit second;
};

class ObjectSheet : public CPropertySheetGeneral {
public:
    ObjectSheet() : CPropertySheetGeneral("Object", nullptr)
    {
        // The order of these calls sets the page indexes the tests use: 0 for the names, 1 for the
        // hidden page, 2 for the levels and 3 for the tabs. Another order would make SetActivePage
        // and the index checks mean other pages.
        AddPage(names = new NamePage);
        AddPage(hidden = new HiddenPage);
        AddPage(levels = new LevelPage);
        AddPage(tabs = new TabsPage);
    }
    DBase* GetEditedObject() override { return edited; }
    int GetBinding(int index, DiaCtrlBinding& b) override
    {
        // Clears what an earlier call left in b before it is filled. A 0 says that there is no
        // binding at this index; without an edited object that holds from index 0 on, so nothing
        // is linked and no null field is touched.
        b.Init();
        if (!edited)
            return 0;
        switch (index) {
        case 0:
            b.SetPage(names);
            b.SetMemberString(&names->m_name);
            b.SetStringField(&edited->name);
            // The control is looked up on each call and not kept, because a page gets its window
            // only when it is first shown.
            b.SetControl(names->GetDlgItem(301));
            return 1;
        case 1:
            b.SetPage(hidden);
            b.SetMemberUShort(&hidden->m_hidden);
            b.SetUnsignedField(&edited->hidden);
            b.SetControl(hidden->GetDlgItem(311));
            return 1;
        case 2:
            b.SetPage(levels);
            b.SetMemberUShort(&levels->m_level);
            b.SetUnsignedField(&edited->level);
            b.SetControl(levels->GetDlgItem(321));
            return 1;
        case 3:
            b.SetPage(levels);
            b.SetMemberString(&levels->m_name);
            // This field belongs to the sheet and not to the edited object. The test can therefore
            // see that OK stored a value from the third page while the size of the object stays as
            // it was.
            b.SetStringField(&extraName);
            b.SetControl(levels->GetDlgItem(322));
            return 1;
        default:
            return 0;
        }
    }
    void BeforeApply() override
    {
        // Counted before the check for an object, so that a test sees whether a press got as far
        // as applying: a refused OK leaves the count alone.
        ++applies;
        if (edited)
            edited->name.SetText(names->m_name);
    }

    Edited* edited = nullptr;
    PropertySheetNameField extraName;
    NamePage* names;
    HiddenPage* hidden;
    LevelPage* levels;
    TabsPage* tabs;
    int applies = 0;
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // The numbers must match those the page classes pass to their base and use for their
        // controls. The sheet member is constructed before this runs, which works because the
        // templates are needed only once Open creates the windows.
        AddResourceText("DIALOG 9701 \"General\" size=300,120\n"
                        "  EDITTEXT 301 \"\"\n"
                        "  EDITTEXT 302 \"\"\n"
                        "END\n"
                        "DIALOG 9702 \"Hidden\"\n"
                        "  EDITTEXT 311 \"\"\n"
                        "END\n"
                        "DIALOG 9703 \"Levels\"\n"
                        "  EDITTEXT 321 \"\"\n"
                        "  EDITTEXT 322 \"\"\n"
                        "  EDITTEXT 323 \"\"\n"
                        "END\n"
                        "DIALOG 9704 \"Dynamics\" size=300,160\n"
                        "  TABCONTROL 331 \"\"\n"
                        "  EDITTEXT 332 \"\"\n"
                        "END\n");
        edited_.name.SetText("Pump");
        edited_.level.SetValue(7);
        // The size changes of the edited object go to its parent, so owner_ can count them.
        edited_.SetParent(&owner_);
    }
    void TearDown() override
    {
        // The window goes first and the deletes put off by that run at once, while the sheet and
        // the edited object still exist. The object is detached from its owner only after that.
        sheet_.DestroyWindow();
        FlushDeferredDeletes();
        edited_.SetParent(nullptr);
    }
    void Open(bool withObject = true)
    {
        // Set before Create, because GetBinding asks for the object and would report no bindings
        // without it.
        sheet_.edited = withObject ? &edited_ : nullptr;
        ASSERT_TRUE(sheet_.Create());
        QWidget* w = WidgetOf(&sheet_);
        // Tests that check the focus need a window that is really active, so this waits for the
        // activation instead of assuming it.
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    std::string Title() { return std::string(sheet_.GetWindowText()); }
    bool ApplyEnabled() { return sheet_.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled(); }

    PropertySheetOwner owner_;
    Edited edited_;
    ObjectSheet sheet_;
};

} // namespace

TEST_F(PropertySheetTest, OkBringsTheFailingPageForwardAndAppliesNothing)
{
    ScriptedUser user;
    Open();
    EXPECT_EQ(sheet_.GetActiveIndex(), 0);
    EXPECT_EQ(Title(), "Object") << "filling the controls marks nothing";
    EXPECT_FALSE(sheet_.hidden->IsWindow()) << "a page gets its window when first shown";

    // The third page takes a name its field refuses; the first is active
    // again when OK is pressed.
    ASSERT_TRUE(sheet_.SetActivePage(2));
    // 13 characters against a limit of 8. The first page is then activated again, so that OK has
    // to find the failure on a page that is not in front and bring that page forward.
    TypeInto(sheet_.levels, 322, "Much too long");
    ASSERT_TRUE(sheet_.SetActivePage(0));
    user.Answer(IDOK);
    sheet_.PressButton(IDOK);
    EXPECT_FALSE(sheet_.IsEnded());
    EXPECT_EQ(sheet_.applies, 0);
    EXPECT_EQ(sheet_.GetActiveIndex(), 2);
    EXPECT_EQ(GetFocusWindow(), sheet_.levels->GetDlgItem(322));
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(std::string(user.Shown()[0].caption), "Entry is not valid");
    EXPECT_NE(std::string(user.Shown()[0].text), "Undefined validation error.") << "the field's own reason";

    // A page's own check: its control gets the focus, its text is shown.
    TypeInto(sheet_.levels, 322, "Short");
    // The third page is in front now and the first one refuses, so the sheet must move the other
    // way and put the focus on the control the page named.
    sheet_.names->refuse = true;
    user.Answer(IDOK);
    sheet_.PressButton(IDOK);
    EXPECT_EQ(sheet_.GetActiveIndex(), 0);
    EXPECT_EQ(GetFocusWindow(), sheet_.names->GetDlgItem(302));
    ASSERT_EQ(user.Shown().size(), 2u);
    EXPECT_EQ(std::string(user.Shown()[1].text), "Not on this page");

    // The object's own check: the first page, the check's text.
    sheet_.names->refuse = false;
    // Both pages accept their values at this point, so the refusal comes from the object's own
    // Verify. It names no control, and the sheet falls back to the first page.
    edited_.valid = 0;
    ASSERT_TRUE(sheet_.SetActivePage(2));
    user.Answer(IDOK);
    sheet_.PressButton(IDOK);
    EXPECT_EQ(sheet_.GetActiveIndex(), 0);
    ASSERT_EQ(user.Shown().size(), 3u);
    EXPECT_EQ(std::string(user.Shown()[2].caption), "Entry is not valid");
    EXPECT_FALSE(sheet_.IsEnded());

    edited_.valid = 1;
    sheet_.PressButton(IDOK);
    EXPECT_TRUE(sheet_.IsEnded());
    EXPECT_EQ(sheet_.GetResult(), IDOK);
    // A single apply after three refused presses shows that none of them got as far as
    // BeforeApply.
    EXPECT_EQ(sheet_.applies, 1);
    EXPECT_EQ(std::string(sheet_.extraName.GetText()), "Short");
}

TEST_F(PropertySheetTest, WhatIsNotShownOrNotEnabledIsNotValidated)
{
    // Never shown: the second page's member holds what its field refuses.
    sheet_.hidden->m_hidden = 500;
    Open();
    ASSERT_TRUE(sheet_.SetActivePage(2));
    TypeInto(sheet_.levels, 321, "150");
    // 150 is above the field's limit of 100 and would be refused if the control were enabled.
    // Disabling it after the typing leaves the bad value in place but takes it out of the
    // validation.
    sheet_.levels->GetDlgItem(321)->EnableWindow(FALSE);
    sheet_.PressButton(IDOK);
    EXPECT_TRUE(sheet_.IsEnded()) << "no box: the scripted user has no answer queued";
    EXPECT_EQ(sheet_.GetResult(), IDOK);
}

TEST_F(PropertySheetTest, WithoutAnEditedObjectOkValidatesNothing)
{
    // The page would refuse if it were asked, so the OK below can end the sheet only if the page
    // checks are left out as well.
    sheet_.names->refuse = true;
    Open(false);
    sheet_.PressButton(IDOK);
    EXPECT_TRUE(sheet_.IsEnded());
    EXPECT_EQ(sheet_.GetResult(), IDOK);
}

TEST_F(PropertySheetTest, EnterInAnyControlActsAsOk)
{
    struct Program : CWinApp {
    } program;
    // DoModal creates the window itself, so Open is not used here and the object has to be set by
    // hand.
    sheet_.edited = &edited_;
    bool endedByEnter = false;
    ModalDialogHandler previous = SetModalDialogHandler([&](CDialog& dialog) {
        QWidget* w = WidgetOf(&dialog);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(sheet_.SetActivePage(2));
        CWnd* edit = sheet_.levels->GetDlgItem(321);
        edit->SetFocus();
        PressKey(edit, Qt::Key_Return);
        endedByEnter = sheet_.IsEnded();
        // The handler answers Cancel although the sheet ended by Enter. DoModal must still return
        // IDOK, so the result the sheet set itself wins over the handler's.
        return int(IDCANCEL);
    });
    EXPECT_EQ(sheet_.DoModal(), IDOK);
    SetModalDialogHandler(std::move(previous));
    EXPECT_TRUE(endedByEnter);
    EXPECT_EQ(sheet_.applies, 1);
}

TEST_F(PropertySheetTest, ApplyLeavesTheSheetOpenCleanAndTellsTheOwner)
{
    Open();
    EXPECT_EQ(std::string(sheet_.GetDlgItemText(ID_APPLY_NOW)), "Apply");
    EXPECT_EQ(std::string(sheet_.GetDlgItemText(IDHELP)), "Help");
    EXPECT_FALSE(ApplyEnabled());

    TypeInto(sheet_.names, 301, "Pump 12");
    EXPECT_EQ(Title(), "Object *");
    EXPECT_TRUE(ApplyEnabled());
    sheet_.PressButton(ID_APPLY_NOW);
    EXPECT_FALSE(sheet_.IsEnded());
    EXPECT_EQ(Title(), "Object");
    EXPECT_FALSE(ApplyEnabled()) << "nothing left to apply";
    EXPECT_EQ(sheet_.applies, 1);
    EXPECT_EQ(std::string(edited_.name.GetText()), "Pump 12");
    // From "Pump" with 4 characters to "Pump 12" with 7 the owner receives 7 - 4 = 3.
    EXPECT_EQ(owner_.added, 3) << "the name grew by three characters";

    // Applying again adds only what changed since.
    TypeInto(sheet_.names, 301, "Pump 1");
    EXPECT_TRUE(ApplyEnabled()) << "Apply is there for the next change";
    sheet_.PressButton(ID_APPLY_NOW);
    // "Pump 1" is one character shorter than the name last applied, so -1 is added and 3 - 1 = 2
    // remains. Measured against the name at opening, the change would have been +2 and the sum 5.
    EXPECT_EQ(owner_.added, 2);
    EXPECT_EQ(Title(), "Object");
}

TEST_F(PropertySheetTest, APageLoadsAndStoresTheScalingValuesOfItsIOGroup)
{
    Open();
    IOScalingBindings* scaling = sheet_.levels;
    // Changed behind the sheet's back after it had loaded 7, so the 42 seen in the member can come
    // only from the load call below.
    edited_.level.SetValue(42);
    scaling->LoadScalingBindings();
    EXPECT_EQ(sheet_.levels->m_level, 42u);
    sheet_.levels->m_level = 43;
    scaling->StoreScalingBindings();
    EXPECT_EQ(edited_.level.GetValue(), 43) << "only the page's own bindings";
    // The name is bound to the first page. Storing through the third page must leave it alone,
    // along with the other bindings that are not its own.
    EXPECT_EQ(std::string(edited_.name.GetText()), "Pump");
}

TEST_F(PropertySheetTest, ShiftTabFromOkEntersTheWindowOfTheCurrentTab)
{
    struct Program : CWinApp {
    } program;
    Open();
    CWnd* ok = sheet_.GetDlgItem(IDOK);
    // A page without a tab control first: the toolkit's own Shift+Tab.
    ok->SetFocus();
    // Qt reports Shift+Tab as the Backtab key with Shift held, so this is the key the button
    // really receives.
    QTest::keyClick(WidgetOf(ok), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(GetFocusWindow(), &sheet_.tabs->second);

    ASSERT_TRUE(sheet_.SetActivePage(3));
    ok->SetFocus();
    ASSERT_EQ(GetFocusWindow(), ok);
    QTest::keyClick(WidgetOf(ok), Qt::Key_Backtab, Qt::ShiftModifier);
    // Going backwards enters the tab's window at its end, so the focus lands on the second of the
    // two edits and not on the first.
    EXPECT_EQ(GetFocusWindow(), &sheet_.tabs->second);
}
