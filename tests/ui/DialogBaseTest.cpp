// The dialog base: bindings loaded before the controls are filled, the
// " *" marker of a changed dialog, and the order of OK.
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ErrorRecord.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DProject.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TextObjectProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/CDiaGeneral.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A name of at most 8 characters; counts how often it is written.
struct DialogBaseNameField : DString {
    // SetUp fills the name through SetText, and the OK test still expects 0 here, so the count
    // stands for values written back from the dialog.
    int writes = 0;
    const char* GetKeyword() const override { return "Name"; }
    int GetMaxLength() const override { return 8; }
    void FromString(const char* text) override
    {
        ++writes;
        DString::FromString(text);
    }
};
struct DialogBaseLevelField : DUnsigned {
    const char* GetKeyword() const override { return "Level"; }
    // An entry of 150 fits the three characters the control takes but exceeds this limit, so the
    // tests reach the range check and not the text limit.
    int GetMax() const override { return 100; }
};
struct DialogBaseParityField : DFParity {};

// Each value lives in three places: the field, the member copy and the control. GetBinding ties
// the three together and DoDataExchange moves text between member and control, so both must name
// the same control ids and members.
class EditDialog : public CDiaGeneral {
public:
    EditDialog() : CDiaGeneral(9502) {}

    // Answers 1 for indexes 0 to 2 and 0 for any other, which tells a walk counting up from 0
    // where to stop. Init comes first because a caller may pass the same binding object again, and
    // settings of an earlier index must not remain in it.
    int GetBinding(int index, DiaCtrlBinding& b) override
    {
        b.Init();
        b.SetPage(this);
        switch (index) {
        case 0:
            b.SetMemberString(&m_name);
            b.SetStringField(&name);
            b.SetControl(GetDlgItem(201));
            b.SetCharFilter(IsPrintable);
            return 1;
        case 1:
            b.SetMemberUShort(&m_level);
            b.SetUnsignedField(&level);
            b.SetControl(GetDlgItem(202));
            b.SetTextLimit(3);
            return 1;
        case 2:
            b.SetMemberShort(&m_parity);
            b.SetEnumField(&parity);
            b.SetControl(GetDlgItem(203));
            // The radio group counts from 0 while the stored value counts from 1. Odd is expected
            // on button 204, which is index 1 and so value 2; the next line is the exact inverse
            // and must change together with this one.
            b.SetIndexToValue([](unsigned i) { return int(i) + 1; });
            b.SetValueToIndex([](unsigned v) { return int(v) - 1; });
            return 1;
        default:
            return 0;
        }
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, 201, m_name);
        DDX_Text(dx, 202, m_level);
        // The id is that of the first button of the group; the member receives the position within
        // the group, not a control id.
        DDX_Radio(dx, 203, m_parity);
    }
    void Apply() override
    {
        // The base does the storing. The count shows whether OK got this far: 0 after a refused
        // entry, 1 after an accepted one.
        CDiaGeneral::Apply();
        ++applied;
    }

    DialogBaseNameField name;
    DialogBaseLevelField level;
    DialogBaseParityField parity;
    CString m_name;
    unsigned m_level = 0;
    // For DDX_Radio, -1 means that no button of the group is checked.
    int m_parity = -1;
    int applied = 0;
};

class DialogBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // The template must be known before Create asks for it by number. Buttons 203 to 205 stand
        // in sequence as one radio group, 206 and 207 have no binding, and 1 and 2 are the values
        // of IDOK and IDCANCEL.
        AddResourceText("DIALOG 9502 \"Edit\"\n"
                        "  EDITTEXT 201 \"\"\n"
                        "  EDITTEXT 202 \"\"\n"
                        "  RADIOBUTTON 203 \"None\"\n"
                        "  RADIOBUTTON 204 \"Odd\"\n"
                        "  RADIOBUTTON 205 \"Even\"\n"
                        "  EDITTEXT 206 \"fixed\" readonly\n"
                        "  CHECKBOX 207 \"Check\"\n"
                        "  DEFPUSHBUTTON 1 \"OK\"\n"
                        "  PUSHBUTTON 2 \"Cancel\"\n"
                        "END\n");
        // The fields get their values before Create, because the controls are filled from them
        // while the dialog is created.
        dialog_.name.SetText("Pump");
        dialog_.level.SetValue(7);
        dialog_.parity.SetValue(DFParity::Odd);
        ASSERT_TRUE(dialog_.Create(9502));
    }
    void TearDown() override
    {
        // The window goes while dialog_ is still alive, and the flush completes pending widget
        // deletions before the next test starts.
        dialog_.DestroyWindow();
        FlushDeferredDeletes();
    }

    // Gives null when the control is not a line edit, so callers may pass only the ids of EDITTEXT
    // controls.
    QLineEdit* edit(int id) { return qobject_cast<QLineEdit*>(FindControl(&dialog_, id)); }
    void command(int id, UINT code)
    {
        CWnd* c = dialog_.GetDlgItem(id);
        // The low 16 bits carry the control id and the bits above them the notification code:
        // EN_CHANGE (0x0300) from control 206 (0xCE) gives 0x030000CE. SendMessage returns after
        // handling, so the title can be checked at once.
        dialog_.SendMessage(WM_COMMAND, WPARAM(UINT(id) | (code << 16)), LPARAM(c->GetSafeHwnd()));
    }
    // Shows the dialog and makes it the active window, so focus moves.
    void activate()
    {
        QWidget* w = WidgetOf(&dialog_);
        w->show();
        w->activateWindow();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // GoogleTest builds a new fixture for each test, so the counters of the dialog and its fields
    // start at 0 every time.
    EditDialog dialog_;
};

} // namespace

TEST_F(DialogBaseTest, FieldsReachTheControlsLimitedAndClean)
{
    EXPECT_EQ(edit(201)->text().toStdString(), "Pump");
    EXPECT_EQ(edit(202)->text().toStdString(), "7");
    EXPECT_TRUE(dialog_.IsDlgButtonChecked(204));
    EXPECT_EQ(edit(202)->maxLength(), 3) << "the binding's own limit wins over the member kind's 5";
    EXPECT_EQ(std::string(dialog_.GetWindowText()), "Edit");
    // Filling the controls during creation must not count as a change by the user.
    EXPECT_FALSE(dialog_.IsDirty());
}

TEST_F(DialogBaseTest, ChangesMarkTheTitleOnce)
{
    // Gaining and losing focus are notifications too, but they change no text.
    command(201, EN_SETFOCUS);
    command(201, EN_KILLFOCUS);
    command(206, EN_CHANGE); // a read-only edit never marks
    EXPECT_EQ(std::string(dialog_.GetWindowText()), "Edit");
    QTest::keyClicks(edit(201), "x");
    QTest::keyClick(edit(201), Qt::Key_Backspace);
    EXPECT_EQ(std::string(dialog_.GetWindowText()), "Edit *") << "undoing a change leaves the mark";
    // Marking a dialog that is already changed must not add a second " *" to the title.
    EXPECT_EQ(dialog_.SetDirty(1), 1);
    EXPECT_EQ(std::string(dialog_.GetWindowText()), "Edit *");
    EXPECT_EQ(dialog_.SetDirty(0), 0);
    EXPECT_EQ(std::string(dialog_.GetWindowText()), "Edit");
    dialog_.SetDirty(1);
    // The title is replaced while the dialog is marked, so clearing the mark meets a title that
    // does not end in " *".
    dialog_.SetWindowText("*");
    dialog_.SetDirty(0);
    EXPECT_EQ(std::string(dialog_.GetWindowText()), "*") << "a title of one character is never shortened";

    dialog_.SetDirty(0);
    dialog_.SetWindowText("Edit");
    // With tracking off, typed text still reaches the control but no longer marks the dialog.
    dialog_.SetTrackChanges(0);
    QTest::keyClicks(edit(201), "y");
    EXPECT_FALSE(dialog_.IsDirty());
}

TEST_F(DialogBaseTest, ClickingTheCheckedRadioButtonChangesNothing)
{
    // The clicks move the focus, which needs an active window.
    activate();
    auto* odd = qobject_cast<QAbstractButton*>(FindControl(&dialog_, 204));
    auto* none = qobject_cast<QAbstractButton*>(FindControl(&dialog_, 203));
    // On the round mark, where a click hits the button.
    auto click = [](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); };
    click(odd);
    EXPECT_TRUE(odd->isChecked());
    EXPECT_FALSE(dialog_.IsDirty());
    click(none);
    EXPECT_TRUE(none->isChecked());
    EXPECT_TRUE(dialog_.IsDirty());
    EXPECT_EQ(std::string(dialog_.GetWindowText()), "Edit *");
}

TEST_F(DialogBaseTest, OkWithAnInvalidEntryShowsWhyAndStaysOpen)
{
    ScriptedUser user;
    // No check set a text: the framework's own.
    TypeInto(&dialog_, 202, "150");
    // The answer is queued before the press, because the message appears while PressButton is
    // still running.
    user.Answer(IDOK);
    dialog_.PressButton(IDOK);
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(std::string(user.Shown()[0].text), "Undefined validation error.");
    EXPECT_EQ(std::string(user.Shown()[0].caption), "Validation error!");
    // The type also holds the button bits; the mask leaves just the icon.
    EXPECT_EQ(user.Shown()[0].type & MB_ICONMASK, unsigned(MB_ICONWARNING));
    EXPECT_FALSE(dialog_.IsEnded());
    EXPECT_EQ(dialog_.applied, 0);

    // The field's own check set the text.
    TypeInto(&dialog_, 202, "50");
    // The level is valid again, so the refusal can come only from the name: 13 characters where
    // GetMaxLength allows 8.
    TypeInto(&dialog_, 201, "Much too long");
    user.Answer(IDOK);
    dialog_.PressButton(IDOK);
    ASSERT_EQ(user.Shown().size(), 2u);
    EXPECT_EQ(std::string(user.Shown()[1].caption), "Entry is not valid");
    EXPECT_NE(std::string(user.Shown()[1].text), "Undefined validation error.");
    EXPECT_FALSE(dialog_.IsEnded());
}

TEST_F(DialogBaseTest, OkStoresOnlyChangedValuesAndSkipsDisabledControls)
{
    TypeInto(&dialog_, 202, "150");
    // The same 150 is refused while the control is enabled. Disabled, it skips the check, yet the
    // value is still stored.
    dialog_.GetDlgItem(202)->EnableWindow(FALSE);
    dialog_.PressButton(IDOK);
    EXPECT_TRUE(dialog_.IsEnded());
    EXPECT_EQ(dialog_.GetResult(), IDOK);
    EXPECT_EQ(dialog_.applied, 1);
    EXPECT_EQ(dialog_.level.GetValue(), 150) << "a disabled control is not checked";
    EXPECT_EQ(dialog_.name.writes, 0) << "a member equal to its field is not written";
    EXPECT_EQ(dialog_.parity.GetValue(), DFParity::Odd);
}

TEST_F(DialogBaseTest, FindersWalkTheBindings)
{
    DiaCtrlBinding b;
    ASSERT_TRUE(dialog_.FindBindingByControl(dialog_.GetDlgItem(202), b));
    EXPECT_EQ(b.GetField(), &dialog_.level);
    ASSERT_TRUE(dialog_.FindBindingByMember(&dialog_.m_name, b));
    EXPECT_EQ(b.GetControl(), dialog_.GetDlgItem(201));
    ASSERT_TRUE(dialog_.FindBindingByField(&dialog_.parity, b));
    EXPECT_EQ(b.GetMember(), &dialog_.m_parity);
    // Control 206 is in the template but in no binding, so the search runs to the index where
    // GetBinding answers 0.
    EXPECT_FALSE(dialog_.FindBindingByControl(dialog_.GetDlgItem(206), b));
}

// ---- texts of the message library ----

namespace {

// Three multi-language texts; the first two show one library entry.
class TextsDialog : public CDiaGeneral {
public:
    // Sets no page and no control, since this dialog never gets a window; the test compares only
    // the fields behind the bindings. The index check guards the arrays of three.
    int GetBinding(int index, DiaCtrlBinding& b) override
    {
        b.Init();
        if (index > 2)
            return 0;
        b.SetMemberString(&members[index]);
        b.SetMultiLangField(&texts[index]);
        return 1;
    }
    DFMultiLangText texts[3];
    CString members[3];
};

} // namespace

TEST(DialogSharedTextTest, TextsShareAnEntryOnlyWithAnotherBindingOfIt)
{
    ScriptedUser user;
    TextObjectProject env(TextObjectTerminal::Options{false, true, false});
    TextsDialog dialog;
    dialog.texts[0].SetLibIndex(4);
    dialog.texts[1].SetLibIndex(4);
    dialog.texts[2].SetLibIndex(5);
    DiaCtrlBinding b;
    // The binding passed to IsSharedLibraryText must be the one fetched for the same index.
    ASSERT_TRUE(dialog.GetBinding(0, b));
    EXPECT_EQ(dialog.IsSharedLibraryText(0, b), 0) << "without languages every text is its own";

    // Adding a language switches multi-language texts on. The same binding then answers 1, because
    // texts 0 and 1 both show entry 4, while text 2 is alone on entry 5.
    ASSERT_EQ(0, env.Get()->AddUserLanguage(nullptr, "English"));
    ASSERT_TRUE(env.Get()->IsMultiLanguageEnabled());
    EXPECT_EQ(dialog.IsSharedLibraryText(0, b), 1);
    ASSERT_TRUE(dialog.GetBinding(2, b));
    EXPECT_EQ(dialog.IsSharedLibraryText(2, b), 0);
    // Library index 0 marks a text that is kept outside the library.
    dialog.texts[2].SetLibIndex(0);
    EXPECT_EQ(dialog.IsSharedLibraryText(2, b), 0) << "an own text shares nothing";
}

TEST_F(DialogBaseTest, ADialogUndoesItsOwnToolboxHideOnceWhicheverWayItEnds)
{
    // A dialog opened over another that hid the toolboxes; an Apply while
    // it is open already undoes its own hide. Afterwards the other's hide
    // must still be pending: it is not this dialog's to undo.
    enum End { kOk, kCancel, kClosedOtherwise };
    for (const End end : {kOk, kCancel, kClosedOtherwise}) {
        SCOPED_TRACE(int(end));
        // Each round starts with no hide pending, so a failed round cannot distort the next.
        ResetToolboxes();
        {
            ToolboxHideGuard outer;
            {
                EditDialog inner;
                ASSERT_TRUE(inner.Create(9502));
                // The answer is 1 although two hides are pending, the outer one and the dialog's
                // own: it is a state, not a count.
                EXPECT_EQ(AreToolboxesHidden(), 1);
                // After this Apply only the outer hide is left. OK or Cancel then ends the dialog
                // and must not undo a second one, or the check after the inner block would find 0.
                if (end != kClosedOtherwise)
                    ASSERT_TRUE(inner.ValidateAndApply());
                if (end == kOk)
                    inner.PressButton(IDOK);
                else if (end == kCancel)
                    inner.PressButton(IDCANCEL);
                // In the kClosedOtherwise round this is the only end the dialog gets, so its own
                // hide must be undone here.
                inner.DestroyWindow();
                FlushDeferredDeletes();
            }
            EXPECT_EQ(AreToolboxesHidden(), 1) << "the outer hide is still pending";
        }
        EXPECT_EQ(AreToolboxesHidden(), 0) << "no hide is left behind";
    }
}
