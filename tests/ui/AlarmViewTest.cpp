// The alarm table view, reached from the Functions menu and driven through
// its widgets: the alarm text control with its dynamic fields, the rows and
// their sort, the checks before an alarm is added, the proposed next
// signal, the alarms on the clipboard with their groups, and the alarms
// saved with the project.
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/ZPMXChange.h"
#include "encoders/TOAlarm.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/AlarmProject.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeNamingComponents.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaAlarmImport.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewAlarm.h"

#include <QApplication>
#include <QLineEdit>
#include <QRect>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A view that writes down the alarms announced as about to be deleted, by
// their position then.
class AlarmViewDeleteRecorder : public CFormViewGeneral {
    // Pairs with IMPLEMENT_DYNCREATE below, so that OpenViewOfKind can create the view from its
    // RUNTIME_CLASS.
    DECLARE_DYNCREATE(AlarmViewDeleteRecorder)
public:
    // The number must stay the same as in the "DIALOG 9621" template text that
    // AlarmViewTest::SetUp adds, since the view is built on that template.
    enum : UINT { IDD = 9621 };
    AlarmViewDeleteRecorder() : CFormViewGeneral(IDD) {}
    CString GetViewTitle() const override { return "Deletions"; }
    // Notes hints in the order they arrive and looks up the position at that moment, while the
    // object is still in the container. The list therefore shows both which alarms go and in which
    // order: removing alarm 4 and then 1 gives 4, 1, whereas the other order would give 1, 3.
    void OnUpdate(CView*, LPARAM hint, CObject* object) override
    {
        if (hint != HINT_OBJECT_DELETING)
            return;
        // Tested first because a text field lies inside an alarm and has no position of its own in
        // the alarm container.
        if (dynamic_cast<DTxObject*>(object)) {
            deleted.push_back(kField);
            return;
        }
        DAlarmContainer* alarms = GetCurrentProject()->GetAlarmContainer();
        POSITION p = nullptr;
        deleted.push_back(alarms->IndexOf(dynamic_cast<DBase*>(object), p));
    }
    // A text field of an alarm, not an alarm.
    static constexpr int kField = -1;
    std::vector<int> deleted;
};
IMPLEMENT_DYNCREATE(AlarmViewDeleteRecorder, CFormViewGeneral)

namespace {

// The alarms of a model with groups, information blocks, the analog
// comparison, the remote acknowledge and the repeat count; a signal of
// either kind is taken.
struct AlarmViewEncoder : TOAlarm {
    using TOAlarm::TOAlarm;
    // Write and Read leave the message alone and report 1. The encoder serves to answer what the
    // model supports, which decides what the view offers; no test here looks at transferred bytes.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // AlarmTexts renders with the same 38, so a change here has to be made there too.
    int GetMaxTextLength() override { return 38; }
    int HasGroupName() override { return 1; }
    int HasBlockNo() override { return 1; }
    int HasCondition() override { return 1; }
    int HasConditionValue() override { return 1; }
    int HasAlarmOnFalling() override { return 1; }
    int HasRemoteAck() override { return 1; }
    int HasRepeat() override { return 1; }
    // Both checks return 0 whatever they are given, so the refusals the tests expect, such as an
    // analog trigger on M0, do not depend on them.
    int ValidateGroupName(const DMultiLangString&) override { return 0; }
    int ValidateIOActive(const DIOValue&) override { return 0; }
};

// Makes AlarmViewEncoder the alarm encoder of the model. The string links the two calls: the
// factory has to be registered under the very name that SetEncoderClass is given.
class AlarmViewTerminal : public AlarmTerminal {
public:
    AlarmViewTerminal()
    {
        RegisterEncoderFactory("AlarmViewTestAlarm", [](Terminal* t) -> TObject* { return new AlarmViewEncoder(t); });
        SetEncoderClass(ENC_Alarm, "AlarmViewTestAlarm");
    }
};

// Runs the whole program with a new project for each test. Tests act through the view's widgets
// and then compare two sides: the alarms stored in the project (Alarms, AlarmTexts) and what the
// view shows or is editing (Column, Text, Objects). User_ and dialogs_ hold answers that must be
// queued before the click that opens a box, because the box is modal and the click returns only
// after it has closed.
class AlarmViewTest : public ::testing::Test {
protected:
    // The constructor body runs before SetUp creates the ProgramRun, so the profile key is in
    // place when the program starts.
    AlarmViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    // The order matters: options, terminal class and dialog template are set before the program
    // starts, and the main window is active before a project is made. A failed ASSERT leaves just
    // this function, which is why the derived fixtures ask HasFatalFailure before they go on.
    void SetUp() override
    {
        // These options are static and outlive a test, so each test starts by putting them back to
        // their defaults.
        AlarmTerminal::options = {};
        GraphicTerminal::options = {};
        ProjectTestTerminal::graphicDisplay = 0;
        // Both model ids get the same terminal class, so a project on either of them works with
        // AlarmViewEncoder.
        for (int id : {TestProjectEnvironment::kTerminalId, 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<AlarmViewTerminal>(); });
        AddResourceText("DIALOG 9621 \"\" size=100,40\n  LTEXT 0 \"deletions\" at=0,0\nEND\n");
        // Created here and not as a plain member because ProgramArguments is virtual: during
        // construction of this base class an override in a derived fixture would not be called
        // yet, and "-syncalarms" would be lost.
        run_ = std::make_unique<ProgramRun>(ProgramArguments());
        ASSERT_TRUE(run_->Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        // Keyboard focus needs an active window; without it the key clicks and FocusedControlId
        // would have nothing reliable to work on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        run_->NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
    }
    void TearDown() override { ProjectTestTerminal::graphicDisplay = 0; }
    // Command line for the program; AlarmViewSyncTest overrides it to switch the alarm
    // synchronisation on.
    virtual std::vector<CString> ProgramArguments() const { return {}; }

    // Functions > Alarms, as the user picks it.
    CViewAlarm* Open()
    {
        PickProjectMenu({"&Functions", "&Alarms...\tCtrl+L"});
        // The text toolbox that comes with the view takes the activation:
        // the user goes back to the program's window.
        QWidget* top = WidgetOf(GetMainFrame());
        top->activateWindow();
        // EXPECT and not ASSERT, since gtest's fatal assertions can stand only in functions that
        // return void. The view comes back null if it did not open, so callers check it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
        auto* view = dynamic_cast<CViewAlarm*>(FindView(VIEW_ALARMS, 0));
        if (view)
            view->FocusFirstEdit();
        return view;
    }
    // Goes through doc_ at each call. A test that closes the document or makes another project
    // must set doc_ anew before it uses this, Groups or AlarmTexts again.
    DAlarmContainer* Alarms() { return doc_->GetProject()->GetAlarmContainer(); }
    DAlarmGroupContainer* Groups() { return doc_->GetProject()->GetAlarmGroupContainer(); }
    // Puts an alarm straight into the project, past the view's checks and its default group:
    // without a third argument the group name stays empty. The tests call it before Open, so the
    // view finds the alarms when it fills its list.
    void AddAlarm(const char* signal, const char* text, const char* group = "")
    {
        DAlarm alarm;
        alarm.m_IOActive.SetAddress(signal);
        alarm.m_GroupName.FromString(group);
        alarm.AddTail(new DTxStaticString(text, 0, 0));
        // Comes after AddTail so that the stored length takes in the text just added.
        alarm.UpdateLength();
        Alarms()->AddAlarmCopy(&alarm);
    }
    // The alarms in stored order, whatever the list's sorting. The loop ends at the first index
    // for which GetAlarmAt gives null.
    std::vector<std::string> AlarmTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; DAlarm* alarm = Alarms()->GetAlarmAt(i); ++i)
            texts.emplace_back(alarm->RenderText(38).c_str());
        return texts;
    }
    // The cells of one column from top to bottom as the list shows them, so a sort changes the
    // result while AlarmTexts stays as it was. Column 0 holds the row number, 1 the signal and 3
    // the alarm text.
    static std::vector<std::string> Column(CViewAlarm* view, int column)
    {
        std::vector<std::string> texts;
        COEListCtrl* list = view->GetListCtrl();
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.emplace_back(list->GetItemText(row, column).c_str());
        return texts;
    }
    static CString Text(CWnd* view, int id) { return view->GetDlgItem(id)->GetWindowText(); }
    static bool Enabled(CWnd* view, int id) { return view->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static bool Visible(CWnd* view, int id) { return view->GetDlgItem(id)->IsWindowVisible() != FALSE; }
    // Any state other than unchecked counts as checked, since BM_GETCHECK gives 0 for an unchecked
    // button.
    static bool Checked(CWnd* view, int id) { return view->GetDlgItem(id)->SendMessage(BM_GETCHECK) != 0; }
    // A real mouse click, then the message loop is pumped so that work the click has posted is
    // finished before the caller looks at the result. If the button opens a modal box, the call
    // returns after that box has closed.
    static void Click(CWnd* view, int id)
    {
        QTest::mouseClick(FindControl(view, id), Qt::LeftButton);
        PumpWindowMessages();
    }
    // Gives null if the control is not a QLineEdit. The Unicode test does not use it and takes the
    // inner editor of the text control instead.
    static QLineEdit* TextEdit(CViewAlarm* view)
    {
        return qobject_cast<QLineEdit*>(FindControl(view, CViewAlarm::IDC_TEXT));
    }
    // A field four wide at the column, added to the alarm.
    static void AddFourWideField(DAlarm& alarm, unsigned col = 0)
    {
        // Four positions show as "#---": one "#" for the start of the field and a "-" for each
        // further column.
        auto* field = new DTxAnaNumeric;
        field->m_Positions.SetValue(4);
        field->SetCol(col);
        alarm.AddTail(field);
        alarm.UpdateLength();
    }
    // The working alarm's objects as "kind@column:text".
    static std::vector<std::string> Objects(CViewAlarm* view)
    {
        // Each entry is the column, a colon and the text, with "#" as the text of an object that
        // is not a static string. "AB#---C" gives "0:AB", "2:#", "6:C": the field covers columns 2
        // to 5, so the next string starts at 6.
        std::vector<std::string> out;
        DAlarm& alarm = view->GetWorkingAlarm();
        POSITION p = nullptr;
        for (DBase* b = alarm.GetFirst(p); b; b = alarm.GetNext(p)) {
            auto* o = static_cast<DTxObject*>(b);
            std::string text = o->IsStaticString() ? static_cast<DTxStaticString*>(o)->GetText().c_str() : "#";
            out.push_back(std::to_string(o->GetCol()) + ":" + text);
        }
        return out;
    }
    // The focus decides what an edit command works on, so it is set and pumped first. The same
    // ID_EDIT_PASTE inserts text when the text control has the focus and adds alarms when the list
    // has it.
    void EditCommand(CWnd* focus, CViewAlarm* view, UINT id)
    {
        focus->SetFocus();
        PumpWindowMessages();
        view->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }

    // Members are destroyed from the last to the first, so the program in run_ ends while env_ and
    // clock_ still exist. Keep run_ below those two.
    FakeClock clock_;
    TestProjectEnvironment env_;
    std::unique_ptr<ProgramRun> run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

// The window text and the working alarm's objects are two forms of one alarm text. SyncFromWindow
// turns the text into objects, Refresh writes the objects back as text, and typed keys have to
// change both alike, which is why most steps compare the line and Objects together.
TEST_F(AlarmViewTest, TheTextControlKeepsItsFieldsInStepWithTheWindow)
{
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    CAlarmEdit& edit = view->GetTextEdit();
    QLineEdit* line = TextEdit(view);
    ASSERT_NE(line, nullptr);

    // A field four wide; the window's text places it and makes the rest
    // static strings.
    DAlarm alarm;
    AddFourWideField(alarm);
    edit.SetAlarm(&alarm);
    EXPECT_EQ(line->text().toStdString(), "#---");
    edit.SetWindowText("AB#---C");
    edit.SyncFromWindow();
    EXPECT_EQ(Objects(view), (std::vector<std::string>{"0:AB", "2:#", "6:C"}));
    edit.Refresh();
    EXPECT_EQ(line->text().toStdString(), "AB#---C");

    // Typing over the placeholder changes nothing; beside it, it goes in.
    line->setFocus();
    // Caret column 2 stands just before the "#" and already counts as on the field, like column 4
    // in its middle. Text goes in at column 1, or at column 6 and beyond, behind the field.
    for (int col : {2, 4}) {
        line->setCursorPosition(col);
        QTest::keyClick(line, Qt::Key_X);
        PumpWindowMessages();
        EXPECT_EQ(line->text().toStdString(), "AB#---C") << col;
        EXPECT_EQ(Objects(view), (std::vector<std::string>{"0:AB", "2:#", "6:C"})) << col;
    }
    line->setCursorPosition(1);
    QTest::keyClick(line, Qt::Key_X);
    PumpWindowMessages();
    // One letter put in at column 1 moves everything behind it by one: the field goes from 2 to 3
    // and "C" from 6 to 7.
    EXPECT_EQ(Objects(view), (std::vector<std::string>{"0:AxB", "3:#", "7:C"}));
    EXPECT_TRUE(Enabled(view, CTableFormView::IDC_UPDATE) || view->GetListCtrl()->GetItemCount() == 0);

    // Shift+Right from the field's first column takes the whole field.
    line->setCursorPosition(3);
    QTest::keyClick(line, Qt::Key_Right, Qt::ShiftModifier);
    PumpWindowMessages();
    // A single step to the right selects four columns, 3 to 6, because a field can be selected
    // only as a whole.
    EXPECT_EQ(line->selectionStart(), 3);
    EXPECT_EQ(line->selectedText().toStdString(), "#---");
    // Delete takes the selected field; the text behind moves up.
    QTest::keyClick(line, Qt::Key_Delete);
    PumpWindowMessages();
    EXPECT_EQ(line->text().toStdString(), "AxBC");
    // "C" moves from 7 to 3 by the four columns of the field. The strings on either side of it
    // stay two objects and are not joined.
    EXPECT_EQ(Objects(view), (std::vector<std::string>{"0:AxB", "3:C"}));

    // A window text that lost the "#" loses the field.
    edit.SetAlarm(&alarm);
    edit.SetWindowText("AB---C");
    edit.SyncFromWindow();
    EXPECT_EQ(Objects(view), (std::vector<std::string>{"0:AB---C"}));

    // "-" and "#" typed behind the field, and "#" before it, are text;
    // the field stays where its placeholder is.
    edit.SetAlarm(&alarm);
    edit.SetWindowText("AB#---C");
    edit.SyncFromWindow();
    edit.Refresh();
    // Typing behind the field first gives "AB#----#C", then the "#" at column 1 gives
    // "A#B#----#C". The field now covers columns 3 to 6 and the typed "-#" begins at 7. The first
    // "#" in the line is at column 1, so the field cannot be found simply by looking for the first
    // one.
    line->setCursorPosition(6);
    QTest::keyClicks(line, "-#");
    line->setCursorPosition(1);
    QTest::keyClicks(line, "#");
    PumpWindowMessages();
    EXPECT_EQ(line->text().toStdString(), "A#B#----#C");
    EXPECT_EQ(Objects(view), (std::vector<std::string>{"0:A#B", "3:#", "7:-#C"}));
}

// The keys as the display delivers them, each with its text: Backspace and
// Delete at the start, inside and at the end of the strings, beside and on
// the field; a letter the code pages lack is refused with a word. The
// alarm added and saved holds what was typed.
TEST_F(AlarmViewTest, BackspaceAndDeleteAsTheDisplayDeliversThemKeepTheFields)
{
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    CAlarmEdit& edit = view->GetTextEdit();
    QLineEdit* line = TextEdit(view);
    ASSERT_NE(line, nullptr);
    DAlarm alarm;
    AddFourWideField(alarm);
    edit.SetAlarm(&alarm);
    // The field starts at column 5 and ends at 8, with text on both sides for the keys to work on.
    edit.SetWindowText("Tank #--- low");
    edit.SyncFromWindow();
    edit.Refresh();
    line->setFocus();
    struct Step {
        const char* what;
        int col;
        int key;
        const char* shown;
    };
    // The steps build on each other: the text one step shows is the text the next one starts from,
    // so a step cannot be moved or dropped alone. In "a #--- lo" the field covers columns 2 to 5;
    // Backspace at caret 6, right behind it, does nothing, whereas Delete at the field's first
    // column removes the whole field.
    const Step steps[] = {
        {"Backspace at the start", 0, Qt::Key_Backspace, "Tank #--- low"},
        {"Delete at the start", 0, Qt::Key_Delete, "ank #--- low"},
        {"Backspace inside", 2, Qt::Key_Backspace, "ak #--- low"},
        {"Delete inside", 1, Qt::Key_Delete, "a #--- low"},
        {"Delete at the end", 10, Qt::Key_Delete, "a #--- low"},
        {"Backspace at the end", 10, Qt::Key_Backspace, "a #--- lo"},
        {"Backspace behind the field", 6, Qt::Key_Backspace, "a #--- lo"},
        {"Delete before the field", 1, Qt::Key_Delete, "a#--- lo"},
        {"Delete on the field", 1, Qt::Key_Delete, "a lo"},
        {"Backspace across the strings", 1, Qt::Key_Backspace, " lo"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        line->setCursorPosition(step.col);
        SendDisplayKey(line, step.key);
        PumpWindowMessages();
        EXPECT_EQ(line->text().toStdString(), step.shown);
    }
    // The counter is compared with its value before, as it may already have counted beeps. Two
    // refused letters make two more. "€" exists in the Windows-1252 page but not in OEM page 850,
    // so being in one of the two pages is not enough.
    const unsigned long beeps = GetMessageBeepCount();
    line->setCursorPosition(0);
    for (const char* lacking : {"€", "д"}) {
        TypeDisplayText(line, QString::fromUtf8(lacking));
        EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8(lacking))) << lacking;
    }
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);
    QToolTip::hideText();
    TypeDisplayText(line, QString::fromUtf8("Ö"));
    PumpWindowMessages();
    // The line edit gives UTF-8, where "Ö" is the two bytes C3 96; the saved file below holds it
    // as the single byte 99.
    EXPECT_EQ(line->text().toStdString(), "\xC3\x96 lo");

    TypeInto(view, CViewAlarm::IDC_SIGNAL, "M0");
    Click(view, CViewAlarm::IDC_ADD);
    ASSERT_EQ(Alarms()->GetCount(), 1);
    const std::string path = (run_->Folder() / "typed.zpa").string();
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    std::ifstream in(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("Text=\x99 lo\n"), std::string::npos) << "Ö in the OEM page 850";
    // Backspace and Delete arrive with these control characters as their text. They must act as
    // keys and not end up in the stored string.
    for (char control : {'\x7F', '\b'})
        EXPECT_EQ(saved.find(control), std::string::npos) << int(control);
}

// On a 1024 x 768 screen the program's window stands at 819 x 614 and the
// view is shorter than its form: the form scrolls, with the wheel and with
// its bar, until its list's last row shows.
TEST_F(AlarmViewTest, AFormTallerThanItsWindowScrollsToItsLastRow)
{
    // The size is set before the view opens, so the form is laid out in the small window from the
    // start.
    QWidget* top = WidgetOf(GetMainFrame());
    top->showNormal();
    top->resize(819, 614);
    PumpWindowMessages();
    for (const char* signal : {"M1", "M2", "M3", "M4", "M5", "M6"})
        AddAlarm(signal, "text");
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    COEListCtrl* list = view->GetListCtrl();
    const int last = list->GetItemCount() - 1;
    ASSERT_EQ(last, 5);
    // Scrolls the list within itself, so that what still hides the last row is the form and not
    // the list.
    list->EnsureVisible(last, FALSE);
    QWidget* form = WidgetOf(view);
    // The bottom of the last row and of what the view shows, in the view.
    auto rowBottom = [&] {
        // The rectangle goes from the list's coordinates to the screen's and then to the view's.
        // It is worked out anew at each call, so it follows the form as it scrolls.
        CRect row;
        list->GetItemRect(last, &row, LVIR_BOUNDS);
        list->ClientToScreen(row);
        view->ScreenToClient(row);
        return row.bottom;
    };
    auto shownBottom = [&] {
        // A horizontal bar covers the lower edge of the view, so its height is taken off while it
        // is shown.
        const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return form->height() - (view->IsScrollBarShown(SB_HORZ) ? bar : 0);
    };
    ASSERT_TRUE(view->IsScrollBarShown(SB_VERT)) << "the form is taller than the view";
    const int before = rowBottom();
    ASSERT_GT(before, shownBottom()) << "the last row is cut at first";

    // Notch after notch of the wheel, until the form stops.
    for (int notch = 0; notch < 200; ++notch) {
        const int was = view->GetScrollPos(SB_VERT);
        // 120 is one notch of a wheel in Qt's units, and the minus sign turns it towards the user,
        // which scrolls down. The loop ends when a notch no longer moves the form; 200 is a bound
        // against running for ever.
        QWheelEvent wheel(QPointF(10, 10), form->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form, &wheel);
        if (view->GetScrollPos(SB_VERT) == was)
            break;
    }
    EXPECT_LE(rowBottom(), shownBottom()) << "the wheel brought the last row into view";
    // Makes sure that the row came into view because the form scrolled.
    EXPECT_GT(view->GetScrollPos(SB_VERT), 0);

    // The bar's top puts the form back; its bottom shows the row again.
    view->SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(rowBottom(), before);
    view->SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_LE(rowBottom(), shownBottom()) << "the bar brought the last row into view";
}

TEST_F(AlarmViewTest, TheInsertCommandsAndF4OpenTheFieldsSheet)
{
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    QLineEdit* line = TextEdit(view);
    // Six characters with the blank at the end, so caret 6 is the end of the text and the new
    // field lands at column 6.
    TypeInto(view, CViewAlarm::IDC_TEXT, "Level ");
    line->setFocus();
    line->setCursorPosition(6);
    PumpWindowMessages();
    // The text tool's button: the new field's sheet, then its placeholder.
    dialogs_.Expect(0, IDOK);
    GetMainFrame()->SendMessage(WM_COMMAND, CViewAlarm::ID_INSERT_ANALOG_NUMERIC);
    PumpWindowMessages();
    ASSERT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_EQ(Objects(view), (std::vector<std::string>{"0:Level ", "6:#"}));
    const std::string shown = line->text().toStdString();
    // The width of the field comes from its sheet and is not fixed here. The check asks for "#" at
    // column 6, at least one "-" behind it and nothing but "-" from column 7 to the end.
    EXPECT_EQ(shown.substr(0, 8), "Level #-");
    EXPECT_EQ(shown.find_first_not_of('-', 7), std::string::npos) << shown;

    // F4 on the field opens its sheet again; a cancelled sheet changes
    // nothing.
    line->setFocus();
    // Column 6 is the caret place just before the "#", which counts as on the field, so F4 finds a
    // field to open.
    line->setCursorPosition(6);
    dialogs_.Expect(0, IDCANCEL);
    QTest::keyClick(line, Qt::Key_F4);
    PumpWindowMessages();
    EXPECT_EQ(dialogs_.Shown().size(), 2u);
    EXPECT_EQ(line->text().toStdString(), shown);

    TypeInto(view, CViewAlarm::IDC_SIGNAL, "M0");
    Click(view, CViewAlarm::IDC_ADD);
    ASSERT_EQ(Alarms()->GetCount(), 1);
    EXPECT_EQ(AlarmTexts()[0].substr(0, 7), "Level #");
}

TEST_F(AlarmViewTest, InAUnicodeProjectTheKeysOfTheSixteenBitEditKeepTheFields)
{
    DProject* project = doc_->GetProject();
    // The return value is the index of the new language: 0 here for the first one, which the next
    // line uses to reach its table.
    ASSERT_EQ(project->AddUserLanguage(nullptr, "English"), 0);
    project->GetUserLanguageTable(0)->SetUnicode(1);
    ASSERT_TRUE(project->UseUnicodeTexts());
    // The Unicode font was chosen before.
    WriteProfileString("General", "UnicodeFontFaceName", "DejaVu Sans Mono");
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    CAlarmEdit& edit = view->GetTextEdit();
    DAlarm alarm;
    alarm.AddStaticTextW(CStringW(u"AB"), 0, 0);
    AddFourWideField(alarm, 2);
    edit.SetAlarm(&alarm);
    // In a Unicode project the typing goes to an inner editor of the text control, so the line
    // edit is taken from there and not through TextEdit.
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(edit.GetInnerEditor()));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().toStdString(), "AB#---");
    // Reduces each object to its column, with "#" kept for a field: "0:AxB" becomes "0" and "3:#"
    // becomes "3#". The strings themselves are checked through the line's text.
    auto columns = [&] {
        std::vector<std::string> out;
        for (const std::string& object : Objects(view))
            out.push_back(object.substr(0, object.find(':')) + (object.back() == '#' ? "#" : ""));
        return out;
    };

    line->setFocus();
    line->setCursorPosition(1);
    QTest::keyClick(line, Qt::Key_X);
    PumpWindowMessages();
    EXPECT_EQ(line->text().toStdString(), "AxB#---");
    EXPECT_EQ(columns(), (std::vector<std::string>{"0", "3#"}));
    // Typed on the placeholder: nothing changes.
    for (int col : {3, 5}) {
        line->setCursorPosition(col);
        QTest::keyClick(line, Qt::Key_X);
        PumpWindowMessages();
        EXPECT_EQ(line->text().toStdString(), "AxB#---") << col;
        EXPECT_EQ(columns(), (std::vector<std::string>{"0", "3#"})) << col;
    }
    // Shift+Right takes the whole field, Delete removes it.
    line->setCursorPosition(3);
    QTest::keyClick(line, Qt::Key_Right, Qt::ShiftModifier);
    PumpWindowMessages();
    EXPECT_EQ(line->selectedText().toStdString(), "#---");
    // A double click on the field opens its sheet.
    const QPoint onField(line->fontMetrics().horizontalAdvance(QStringLiteral("AxB#")) + 4, line->height() / 2);
    dialogs_.Expect(0, IDCANCEL);
    QTest::mouseDClick(line, Qt::LeftButton, {}, onField);
    PumpWindowMessages();
    EXPECT_EQ(dialogs_.Shown().size(), 1u) << "the field's sheet";
    line->setCursorPosition(3);
    QTest::keyClick(line, Qt::Key_Right, Qt::ShiftModifier);
    PumpWindowMessages();
    QTest::keyClick(line, Qt::Key_Delete);
    PumpWindowMessages();
    EXPECT_EQ(line->text().toStdString(), "AxB");
    EXPECT_EQ(columns(), std::vector<std::string>{"0"});
    // A null value removes the entry, so the font choice does not reach later tests.
    WriteProfileString("General", "UnicodeFontFaceName", nullptr);
}

TEST_F(AlarmViewTest, InAMultiLanguageProjectAlarmsReferToTheirGroupsEntry)
{
    // The group is there before the first language is added. After that its name has an entry in
    // the text library, and the test wants the alarm added by the view to refer to that same
    // entry. An equal text under another index would not do.
    DAlarmGroup pumps;
    pumps.m_GroupName.FromString("PUMPS");
    Groups()->AddGroupCopy(&pumps);
    ASSERT_EQ(0, doc_->GetProject()->AddUserLanguage(nullptr, "English"));
    ASSERT_TRUE(doc_->GetProject()->IsMultiLanguageEnabled());
    const uint32_t entry = Groups()->FindGroup("PUMPS")->m_GroupName.GetLibIndex();
    ASSERT_NE(entry, 0u);
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    TypeInto(view, CViewAlarm::IDC_TEXT, "Pump 1");
    TypeInto(view, CViewAlarm::IDC_SIGNAL, "M0");
    ChooseComboEntry(view, CViewAlarm::IDC_GROUP, "PUMPS");
    Click(view, CViewAlarm::IDC_ADD);
    ASSERT_EQ(Alarms()->GetCount(), 1);
    EXPECT_EQ(Alarms()->GetAlarmAt(0)->m_GroupName.GetLibIndex(), entry);
    view->GetListCtrl()->ClickRow(0);
    PumpWindowMessages();
    EXPECT_EQ(ComboEntryShown(view, CViewAlarm::IDC_GROUP), "PUMPS");
}

// SplitPasteText is static and is tried without the program or a view, hence TEST and no fixture.
TEST(AlarmTextPasteTest, PastedTextIsCleanedAndGoesInInPiecesOf79)
{
    struct Case {
        std::string text;
        bool graphic;
        std::vector<std::string> pieces;
    };
    const std::string hundred(100, 'a');
    // "#" turns into "?" for a text that is not graphic and stays for a graphic one. A CR LF pair
    // becomes a single LF, and another control character becomes "?". The 200 letters are cut into
    // 79, 79 and the remaining 42.
    const std::vector<Case> cases = {
        {"A#B", false, {"A?B"}},
        {"A#B", true, {"A#B"}},
        {"a\r\nb\x05", false, {"a\nb?"}},
        {hundred + hundred, false, {std::string(79, 'a'), std::string(79, 'a'), std::string(42, 'a')}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        for (const CString& piece : CAlarmEdit::SplitPasteText(CString(c.text), c.graphic))
            pieces.emplace_back(piece.c_str());
        EXPECT_EQ(pieces, c.pieces) << c.text.substr(0, 10);
    }
}

TEST_F(AlarmViewTest, TextPastesAtTheCaretUnlessTheProjectMemoryIsFull)
{
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    QLineEdit* line = TextEdit(view);
    TypeInto(view, CViewAlarm::IDC_TEXT, "Pump ");
    PumpWindowMessages();
    // The literal is in two parts because a hex escape takes in every hex digit that follows:
    // written as one, the "1" would become part of the character.
    ASSERT_TRUE(SetClipboardText("Hot\x05"
                                 "1"));
    line->setCursorPosition(5);
    EditCommand(&view->GetTextEdit(), view, ID_EDIT_PASTE);
    EXPECT_EQ(line->text().toStdString(), "Pump Hot?1") << "a character the alarm text refuses";
    EXPECT_EQ(Objects(view), std::vector<std::string>{"0:Pump Hot?1"});

    // A project that fills the memory: the user says no, nothing comes in.
    auto* terminal = dynamic_cast<TestTerminal*>(doc_->GetProject()->GetTerminal());
    ASSERT_NE(terminal, nullptr);
    // With the memory exactly as large as the project already is, nothing more fits and the next
    // paste has to ask.
    terminal->memorySize = doc_->GetProject()->GetProjectSize();
    user_.Answer(IDNO);
    EditCommand(&view->GetTextEdit(), view, ID_EDIT_PASTE);
    ASSERT_EQ(user_.Shown().size(), 1u) << "the memory question";
    EXPECT_EQ(line->text().toStdString(), "Pump Hot?1");
}

// One run through the view's Add: two refusals that store nothing, two alarms that go in, then the
// acknowledge controls and a save with a reload. User_.Shown() keeps growing, so the expected
// counts include the messages of the earlier steps.
TEST_F(AlarmViewTest, AddChecksTheTriggerGivesTheDefaultGroupAndProposesTheNextSignal)
{
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParentFrame()->GetWindowText(), doc_->GetTitle() + ":Alarm messages");
    EXPECT_EQ(view->GetListCtrl()->GetItemCount(), 0);
    EXPECT_FALSE(Enabled(view, CTableFormView::IDC_DELETE));
    EXPECT_FALSE(Enabled(view, CTableFormView::IDC_UPDATE));
    for (int id : {CViewAlarm::IDC_SYNC_GROUP, CViewAlarm::IDC_SYNCHRONISE, CViewAlarm::IDC_SYNC_IMPORT})
        EXPECT_FALSE(Visible(view, id)) << "no alarm synchronisation without its switch";

    // An analog trigger on a digital address, then an analog one without
    // its value.
    TypeInto(view, CViewAlarm::IDC_TEXT, "Tank low");
    TypeInto(view, CViewAlarm::IDC_SIGNAL, "M0");
    Click(view, CViewAlarm::IDC_ANALOG);
    user_.Answer(IDOK);
    Click(view, CViewAlarm::IDC_ADD);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, "Analog alarm can not be used together with a digital IO");
    // The focus goes to the setting that clashes with the address, so the user can correct it at
    // once.
    EXPECT_EQ(FocusedControlId(), CViewAlarm::IDC_ANALOG);
    TypeInto(view, CViewAlarm::IDC_SIGNAL, "D0");
    user_.Answer(IDOK);
    Click(view, CViewAlarm::IDC_ADD);
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].text, "Must not be blank");
    EXPECT_EQ(Alarms()->GetCount(), 0);

    // Digital on M0, then M1: M2 is proposed.
    Click(view, CViewAlarm::IDC_DIGITAL);
    TypeInto(view, CViewAlarm::IDC_SIGNAL, "M0");
    Click(view, CViewAlarm::IDC_ADD);
    ASSERT_EQ(Alarms()->GetCount(), 1);
    // No group was chosen in the view, and the alarm still gets one.
    EXPECT_EQ(std::string(Alarms()->GetAlarmAt(0)->m_GroupName.GetText().c_str()), "DEFAULT");
    EXPECT_EQ(AlarmTexts(), std::vector<std::string>{"Tank low"});
    EXPECT_EQ(Column(view, 0), std::vector<std::string>{"1"});
    EXPECT_EQ(Column(view, 1), std::vector<std::string>{"M0"});
    EXPECT_EQ(Column(view, 2), std::vector<std::string>{"1"});
    TypeInto(view, CViewAlarm::IDC_SIGNAL, "M1");
    TypeInto(view, CViewAlarm::IDC_TEXT, "Tank high");
    Click(view, CViewAlarm::IDC_ADD);
    ASSERT_EQ(Alarms()->GetCount(), 2);
    EXPECT_EQ(Text(view, CViewAlarm::IDC_SIGNAL), "M2");
    // Still the two refusals from above, so neither of the two additions brought up a message.
    EXPECT_EQ(user_.Shown().size(), 2u);

    // Unchecking "Ack. required" empties both acknowledge texts and keeps
    // Reset off.
    view->GetListCtrl()->ClickRow(0);
    PumpWindowMessages();
    // The box shows the state of the alarm just selected. It is clicked only if it is off, so that
    // the later click surely switches it off.
    if (!Checked(view, CViewAlarm::IDC_ACK_REQUIRED))
        Click(view, CViewAlarm::IDC_ACK_REQUIRED);
    TypeInto(view, CViewAlarm::IDC_ACK, "M9");
    EXPECT_TRUE(Enabled(view, CViewAlarm::IDC_RESET));
    Click(view, CViewAlarm::IDC_ACK_REQUIRED);
    EXPECT_EQ(Text(view, CViewAlarm::IDC_ACK), "");
    EXPECT_EQ(Text(view, CViewAlarm::IDC_ACK_NAME), "");
    EXPECT_FALSE(Enabled(view, CViewAlarm::IDC_RESET));
    EXPECT_FALSE(Enabled(view, CViewAlarm::IDC_ACK));

    // Save and read back.
    const std::string path = (run_->Folder() / "alarms.zpa").string();
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    // Closing ends the document and its views, and the deferred deletes are run before the file is
    // opened again. Doc_ and view must not be used until both are fetched anew below.
    doc_->OnCloseDocument();
    PumpWindowMessages();
    FlushDeferredDeletes();
    doc_ = dynamic_cast<CZPWinDoc*>(run_->App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc_, nullptr);
    EXPECT_EQ(AlarmTexts(), (std::vector<std::string>{"Tank low", "Tank high"}));
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"M0", "M1"}));
}

TEST_F(AlarmViewTest, SignalClicksSortBothWaysAndNoNeverSorts)
{
    AddAlarm("M3", "c");
    AddAlarm("M1", "a");
    AddAlarm("M2", "b");
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    auto* list = view->GetListCtrl();
    const std::vector<std::string> stored = {"M3", "M1", "M2"};
    EXPECT_EQ(Column(view, 1), stored);
    // A click on the number column leaves the rows as they were stored.
    list->OnColumnClick(0);
    PumpWindowMessages();
    EXPECT_EQ(Column(view, 1), stored);
    list->OnColumnClick(1);
    PumpWindowMessages();
    EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"M1", "M2", "M3"}));
    // The numbers are places in the stored order M3, M1, M2. Sorted by signal, M1 is number 2, M2
    // is 3 and M3 is 1.
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"2", "3", "1"})) << "rows keep their numbers";
    list->OnColumnClick(1);
    PumpWindowMessages();
    EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"M3", "M2", "M1"}));

    // A sorted row still edits its own alarm.
    list->ClickRow(2);
    PumpWindowMessages();
    EXPECT_EQ(TextEdit(view)->text().toStdString(), "a");
    TypeInto(view, CViewAlarm::IDC_TEXT, "first");
    Click(view, CTableFormView::IDC_UPDATE);
    EXPECT_EQ(AlarmTexts(), (std::vector<std::string>{"c", "first", "b"}));
}

TEST_F(AlarmViewTest, DeletingRowsTwoAndFiveRemovesFromTheHighestAndRenumbers)
{
    for (const char* text : {"A", "B", "C", "D", "E", "F"})
        AddAlarm("M1", text);
    // E shows a value: the views hear of it before its alarm goes.
    auto* value = new DTxAnaNumeric;
    value->SetCol(2);
    Alarms()->GetAlarmAt(4)->AddTail(value);
    Alarms()->GetAlarmAt(4)->UpdateLength();
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    // The recorder takes the place of another kind of view on the same document, which lets it
    // hear the same update hints as a real view.
    ASSERT_TRUE(OpenViewOfKind(VIEW_IO_XREF, 0, RUNTIME_CLASS(AlarmViewDeleteRecorder)));
    auto* recorder = dynamic_cast<AlarmViewDeleteRecorder*>(FindView(VIEW_IO_XREF, 0));
    ASSERT_NE(recorder, nullptr);
    auto* list = view->GetListCtrl();
    // Rows count from 0, so these are the alarms numbered 2 and 5, "B" and "E".
    list->ClickRow(1);
    list->ClickRow(4, MK_CONTROL);
    PumpWindowMessages();
    user_.Answer(IDYES);
    Click(view, CTableFormView::IDC_DELETE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, "Selected alarm will be deleted. Proceed?");
    // The field of "E" is announced first, then "E" at 4, then "B" at 1. Going from the highest
    // down keeps the positions still to be deleted valid: with "B" gone first, "E" would have
    // moved to 3.
    EXPECT_EQ(recorder->deleted, (std::vector<int>{AlarmViewDeleteRecorder::kField, 4, 1}));
    EXPECT_EQ(AlarmTexts(), (std::vector<std::string>{"A", "C", "D", "F"}));
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(AlarmViewTest, PastedAlarmsBringTheirMissingGroupAndDefaultGoes)
{
    AddAlarm("M1", "Pump", "Motors");
    DAlarmGroup motors;
    motors.m_GroupName.FromString("Motors");
    // Both the alarm and its group have to be in the project at the time of the copy; the other
    // project can get the group from nowhere but the clipboard.
    Groups()->AddGroupCopy(&motors);
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    view->GetListCtrl()->ClickRow(0);
    EditCommand(view->GetListCtrl(), view, ID_EDIT_COPY);

    // Another project, with only its default group.
    run_->NewProject();
    doc_ = GetActiveChildDocument();
    ASSERT_NE(doc_, nullptr);
    view = Open();
    ASSERT_NE(view, nullptr);
    // Makes sure the default group is there before the paste, as otherwise its absence afterwards
    // would prove nothing.
    ASSERT_NE(Groups()->FindGroup("DEFAULT"), nullptr);
    EditCommand(view->GetListCtrl(), view, ID_EDIT_PASTE);
    EXPECT_EQ(AlarmTexts(), std::vector<std::string>{"Pump"});
    EXPECT_NE(Groups()->FindGroup("Motors"), nullptr);
    EXPECT_EQ(Groups()->FindGroup("DEFAULT"), nullptr);
    EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 0);
}

// The import dialog from the view's "Im&port": names M0..M9 of which M2,
// M5 and M7 have no comment, and D0, D1 with comments.
class AlarmImportTest : public AlarmViewTest {
protected:
    void SetUp() override
    {
        AlarmViewTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a document that may be null.
        if (HasFatalFailure())
            return;
        // The network protocol keeps no names of its own: the project's
        // list answers.
        ASSERT_TRUE(doc_->GetProject()->SetDriverBySelection(DriverSelection("testdrv", "Test Net", "TN-1"), 1));
        IONamingDrvInt* naming = doc_->GetProject()->GetIONaming(1);
        ASSERT_NE(naming, nullptr);
        // A name list is made only if the naming has none yet, since the entries below need one to
        // go into.
        if (!naming->GetNameList())
            naming->AdoptNameList(new DIONamingContainer(1));
        auto name = [&](const std::string& address, const std::string& comment) {
            DIONaming entry(1);
            entry.SetAddressText(address.c_str());
            entry.SetNameText(("N_" + address).c_str());
            entry.SetCommentText(comment.c_str());
            ASSERT_NE(naming->GetNameList()->AddEntry(entry), nullptr);
        };
        // Ten bit addresses, of which 0, 1, 3, 4, 6, 8 and 9 have a comment. The import tests rely
        // on these seven.
        for (int i = 0; i < 10; ++i)
            name("M" + std::to_string(i), i == 2 || i == 5 || i == 7 ? "" : "Motor " + std::to_string(i) + " fault");
        name("D0", "Pressure");
        name("D1", "Level");
    }
    // Runs the dialog from the view's button; the steps end it with Exit.
    void RunImport(CViewAlarm* view, std::function<void(CDialog&)> steps)
    {
        // The steps are queued before the click because the dialog is modal and runs inside it, so
        // the captured references are still valid when they are used. IDCANCEL ends the dialog
        // after the steps. The check of Shown() below expects this one dialog, so a test can call
        // RunImport once.
        dialogs_.Expect(CDiaAlarmImport::IDD, IDCANCEL, [&](CDialog& d) {
            ActivateDialog(&d);
            steps(d);
        });
        Click(view, CViewAlarm::IDC_IMPORT);
        EXPECT_EQ(dialogs_.Shown(), std::vector<UINT>{CDiaAlarmImport::IDD});
    }
    // Types start and end and presses "Import"; the message shown.
    std::string Import(CDialog& d, const char* start, const char* end)
    {
        TypeInto(&d, CDiaAlarmImport::IDC_START, start);
        TypeInto(&d, CDiaAlarmImport::IDC_END, end);
        // The list of messages keeps the earlier ones. Comparing its size tells a new message from
        // an old one, and the result is empty if the import showed none.
        const size_t before = user_.Shown().size();
        user_.Answer(IDOK);
        Click(&d, CDiaAlarmImport::IDC_IMPORT);
        return user_.Shown().size() > before ? std::string(user_.Shown().back().text.c_str()) : std::string();
    }
};

TEST_F(AlarmImportTest, ARangeGivesOneAlarmPerCommentAndASecondImportDoublesIt)
{
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    RunImport(view, [&](CDialog& d) {
        using D = CDiaAlarmImport;
        for (int id : {D::IDC_DIGITAL, D::IDC_ON, D::IDC_ACK_REQUIRED, D::IDC_HISTORY})
            EXPECT_TRUE(Checked(&d, id)) << id;
        EXPECT_FALSE(d.GetDlgItem(D::IDC_CONDITION)->IsWindowEnabled());
        ChooseComboEntry(&d, D::IDC_GROUP, "DEFAULT");
        // M0 to M9 are ten addresses, three of them without a comment, which leaves seven alarms
        // and the second line of the message.
        EXPECT_EQ(Import(d, "M0", "M9"),
                  "7 alarm(s) imported.\n3 I/O(:s) in range missing comments to be used as alarm text.");
        EXPECT_EQ(user_.Shown().back().caption, "Import");
        EXPECT_EQ(Alarms()->GetCount(), 7);
        // The first 20 characters are exactly the sentence with the count, so the line about
        // missing comments is left out of this comparison.
        EXPECT_EQ(Import(d, "M0", "M9").substr(0, 20), "7 alarm(s) imported.");
        EXPECT_EQ(Alarms()->GetCount(), 14) << "the same range again";
        // One commented address alone.
        EXPECT_EQ(Import(d, "M4", "M4"), "1 alarm(s) imported.");
        // An analog range with its comparison.
        Click(&d, D::IDC_ANALOG);
        ChooseComboEntry(&d, D::IDC_CONDITION, "Less than");
        TypeInto(&d, D::IDC_CONDITION_VALUE, "100");
        EXPECT_EQ(Import(d, "D0", "D1"), "2 alarm(s) imported.");
        // After an import, Exit closes at once.
    });
    // 7 and 7 from the two bit ranges, 1 from M4 alone and 2 from the analog range.
    ASSERT_EQ(Alarms()->GetCount(), 17);
    EXPECT_EQ(AlarmTexts()[0], "Motor 0 fault");
    // The seventh alarm is that of M9, as M2, M5 and M7 were passed over.
    EXPECT_EQ(AlarmTexts()[6], "Motor 9 fault");
    DAlarm* first = Alarms()->GetAlarmAt(0);
    EXPECT_EQ(std::string(first->m_IOActive.GetAddress().c_str()), "M0");
    EXPECT_EQ(std::string(first->m_GroupName.GetText().c_str()), "DEFAULT");
    EXPECT_EQ(first->m_AlarmOnFalling.GetValue(), 0) << "\"On\" was checked";
    EXPECT_EQ(first->m_Acknowledge.GetValue(), 1);
    EXPECT_EQ(first->m_Condition.GetValue(), int(DAlarm::ConditionField::None));
    // Positions 0 to 13 hold the two equal imports and 14 the one of M4, so the analog alarms
    // start at 15.
    DAlarm* analog = Alarms()->GetAlarmAt(15);
    EXPECT_EQ(std::string(analog->m_IOActive.GetAddress().c_str()), "D0");
    EXPECT_EQ(analog->m_Condition.GetValue(), int(DAlarm::ConditionField::Less));
    EXPECT_EQ(std::string(analog->m_ConditionValue.GetText().c_str()), "100");
    EXPECT_EQ(Column(view, 3).size(), 17u) << "the view lists what came in";
    EXPECT_TRUE(doc_->IsModified());
}

TEST_F(AlarmImportTest, WhatCannotBeImportedIsRefusedWithTheFocusOnTheCulprit)
{
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    using D = CDiaAlarmImport;
    struct Case {
        const char* start;
        const char* end;
        bool analog;
        const char* message;
        int focus;
    };
    // The order counts. The first row runs with no group chosen, and the loop then picks one, so
    // that the later rows get past that check. M40 is not among the names. M0 to D0 and D0 to M0
    // show that the start decides which type the end must have.
    const Case cases[] = {
        {"M0", "M1", false, "Please specify an alarmgroup!", D::IDC_GROUP},
        {"D0", "D1", true, "Must not be blank", D::IDC_CONDITION},
        {"", "M1", false, "Please specify a start I/O!", D::IDC_START},
        {"M40", "M1", false, "Please specify an IO that exists in the file!", D::IDC_START},
        {"M1", "M40", false, "Please specify an IO that exists in the file!", D::IDC_END},
        {"M0", "D0", false, "I/O must be of bit type", D::IDC_END},
        {"D0", "M0", false, "I/O must be of word type", D::IDC_END},
        {"M5", "M1", false, "Start I/O has to be less than end I/O!", D::IDC_END},
        {"D0", "D1", false, "Digital alarm can not be used together with a analog IO", D::IDC_DIGITAL},
        {"M0", "M1", true, "Analog alarm can not be used together with a digital IO", D::IDC_ANALOG},
    };
    // Cleared so that the check at the end shows that refused imports leave the document
    // unmodified.
    doc_->SetModifiedFlag(FALSE);
    RunImport(view, [&](CDialog& d) {
        // The group combo starts with no group chosen.
        for (const Case& c : cases) {
            Click(&d, c.analog ? D::IDC_ANALOG : D::IDC_DIGITAL);
            EXPECT_EQ(Import(d, c.start, c.end), c.message) << c.start << ".." << c.end;
            EXPECT_EQ(FocusedControlId(), c.focus) << c.start << ".." << c.end;
            // Choosing the group here, after its own refusal, keeps it chosen for the remaining
            // cases.
            if (c.focus == D::IDC_GROUP)
                ChooseComboEntry(&d, D::IDC_GROUP, "DEFAULT");
        }
        EXPECT_EQ(Alarms()->GetCount(), 0);
        // Exit before any import asks; OK stays, Cancel leaves.
        user_.Answer(IDOK);
        Click(&d, D::IDC_EXIT);
        EXPECT_EQ(std::string(user_.Shown().back().text.c_str()),
                  "Do you want to import the selected range before exiting ?");
        EXPECT_EQ(std::string(user_.Shown().back().caption.c_str()), "Exit");
        EXPECT_TRUE(d.IsWindowVisible()) << "OK keeps the dialog";
        // Meant for the IDCANCEL with which RunImport ends the dialog. Nothing has been imported,
        // so leaving asks once more, and this answer lets the dialog close.
        user_.Answer(IDCANCEL);
    });
    EXPECT_EQ(std::string(user_.Shown().back().text.c_str()),
              "Do you want to import the selected range before exiting ?");
    EXPECT_EQ(Alarms()->GetCount(), 0);
    EXPECT_FALSE(doc_->IsModified());
}

// The link's alarm synchronisation: it gives back what it was handed and
// one alarm more.
class AlarmViewSyncImport : public CountedFake<IZPMXChange_AlarmImport> {
public:
    // The argument of each DoAlarmImport in turn: 1 for a run in the link's dialog, 0 for a silent
    // one.
    std::vector<int> runs;
    std::vector<MXCAlarm> alarms;
    // The next alarm to give out. GetFirstAlarm sets it back to 0 and GetNextAlarm moves it on.
    size_t at = 0;

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == IID_IZPMXChange_AlarmImport ? this : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        // The caller gets a counted reference, as COM asks of a successful QueryInterface; for
        // another interface the pointer is set to null and no reference is taken.
        AddRef();
        return S_OK;
    }
    HRESULT ClearProjectList() override { return S_OK; }
    HRESULT AddProject(const CStringW&, int16_t, int16_t, int16_t) override { return S_OK; }
    HRESULT GetFirstProject(CStringW&, int16_t&, int16_t&, int16_t&) override { return S_FALSE; }
    HRESULT GetNextProject(CStringW&, int16_t&, int16_t&, int16_t&) override { return S_FALSE; }
    HRESULT ClearBlockList() override { return S_OK; }
    HRESULT AddBlock(int16_t, const CStringW&) override { return S_OK; }
    HRESULT ClearTSNPServerList() override { return S_OK; }
    HRESULT AddTSNPServer(int16_t) override { return S_OK; }
    HRESULT ClearAlarmList() override
    {
        alarms.clear();
        return S_OK;
    }
    HRESULT AddAlarm(const MXCAlarm& alarm) override
    {
        alarms.push_back(alarm);
        return S_OK;
    }
    HRESULT GetFirstAlarm(MXCAlarm& alarm) override
    {
        at = 0;
        return GetNextAlarm(alarm);
    }
    HRESULT GetNextAlarm(MXCAlarm& alarm) override
    {
        // S_FALSE marks the end of the list, also at once when the list is empty.
        if (at >= alarms.size())
            return S_FALSE;
        alarm = alarms[at++];
        return S_OK;
    }
    HRESULT SetDefaultAlarmAttributes(const MXCAlarmAttributes&) override { return S_OK; }
    HRESULT GetDefaultAlarmAttributes(MXCAlarmAttributes&) override { return S_FALSE; }
    HRESULT SetAlarmImportConfiguration(int16_t) override { return S_OK; }
    HRESULT GetAlarmImportConfiguration(int16_t&) override { return S_FALSE; }
    HRESULT DoAlarmImport(int16_t interactive) override
    {
        runs.push_back(interactive);
        MXCAlarm added;
        // The run has just been noted, so the first one gives tag 41 and the second 42. The second
        // alarm thus differs from the first by its tag although signal and text are equal, and the
        // list ends up with both.
        added.tagId = 40 + int32_t(runs.size());
        added.io = CStringW(u"M40");
        added.text = CStringW(u"From the server");
        alarms.push_back(added);
        return S_OK;
    }
};

// Starts the program with the synchronisation switch and gives the current controller's naming a
// link whose alarm import is import_. This happens before a test opens the view, which shows the
// three buttons with the switch and link in place.
class AlarmViewSyncTest : public AlarmViewTest {
protected:
    std::vector<CString> ProgramArguments() const override { return {"-syncalarms"}; }
    void SetUp() override
    {
        AlarmViewTest::SetUp();
        if (HasFatalFailure())
            return;
        DProject* project = doc_->GetProject();
        naming_ = project->GetIONaming(project->GetCurrentController());
        ASSERT_NE(naming_, nullptr);
        link_.alarmImport = &import_;
        naming_->SetLink(&link_);
    }
    void TearDown() override
    {
        // The link and its import are members of this fixture, so the naming has to let go of them
        // before they are destroyed, and while the project still exists. Naming_ is null if SetUp
        // stopped early.
        if (naming_)
            naming_->ReleaseLink();
        AlarmViewTest::TearDown();
    }

    FakeLink link_;
    AlarmViewSyncImport import_;
    IONamingDrvInt* naming_ = nullptr;
};

TEST_F(AlarmViewSyncTest, TheLinksButtonsShowAndRunTheSynchronisation)
{
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    for (int id : {CViewAlarm::IDC_SYNC_GROUP, CViewAlarm::IDC_SYNCHRONISE, CViewAlarm::IDC_SYNC_IMPORT})
        EXPECT_TRUE(Visible(view, id)) << id;
    // Shown where the template puts them: in the button column, below "Exit",
    // not piled up at the view's corner over the alarm text.
    const QRect exitButton = WidgetOf(view->GetDlgItem(IDCANCEL))->geometry();
    for (int id : {CViewAlarm::IDC_SYNC_GROUP, CViewAlarm::IDC_SYNCHRONISE, CViewAlarm::IDC_SYNC_IMPORT}) {
        const QRect place = WidgetOf(view->GetDlgItem(id))->geometry();
        EXPECT_GE(place.top(), exitButton.bottom()) << id;
        EXPECT_EQ(place.left(), exitButton.left()) << id;
    }

    // Import... runs in the link's dialog; the alarm it adds is listed.
    user_.Answer(IDOK);
    Click(view, CViewAlarm::IDC_SYNC_IMPORT);
    EXPECT_EQ(import_.runs, std::vector<int>{1});
    EXPECT_EQ(AlarmTexts(), std::vector<std::string>{"From the server"});
    EXPECT_EQ(Column(view, 3), std::vector<std::string>{"From the server"});
    ASSERT_EQ(user_.Shown().size(), 1u);

    // Synchronise runs silently; the summary names no automatic run.
    user_.Answer(IDOK);
    Click(view, CViewAlarm::IDC_SYNCHRONISE);
    EXPECT_EQ(import_.runs, (std::vector<int>{1, 0}));
    ASSERT_EQ(user_.Shown().size(), 2u);
    // A search from the end that may begin only at 0 finds the text just at the very start, so
    // this checks how the summary begins and leaves the rest open.
    EXPECT_EQ(std::string(user_.Shown()[1].text).rfind("Panelforge Alarm Tag Synchronisation made changes", 0), 0u);
    EXPECT_EQ(Column(view, 3), (std::vector<std::string>{"From the server", "From the server"}));

    // Maximised in a large window, they keep to the button column, below
    // "Exit".
    WidgetOf(GetMainFrame())->resize(1280, 960);
    auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    frame->MDIMaximize();
    PumpWindowMessages();
    // Read again because the resize and maximising may have moved "Exit"; the buttons are compared
    // with its new place.
    const QRect movedExit = WidgetOf(view->GetDlgItem(IDCANCEL))->geometry();
    for (int id : {CViewAlarm::IDC_SYNC_GROUP, CViewAlarm::IDC_SYNCHRONISE, CViewAlarm::IDC_SYNC_IMPORT}) {
        const QRect place = WidgetOf(view->GetDlgItem(id))->geometry();
        EXPECT_GE(place.top(), movedExit.bottom()) << id << " maximised";
        EXPECT_EQ(place.left(), movedExit.left()) << id << " maximised";
    }
}

} // namespace

// In a project of two languages whose model takes no language texts, one
// alarm after another is added with the group box as it comes: each joins
// "DEFAULT", also when the box shows the group of the alarm added before.
TEST_F(AlarmViewTest, InTwoLanguagesEveryAlarmAddedAsItComesJoinsDefault)
{
    // The results 0 and 1 are the indexes of the languages in the order they were added.
    ASSERT_EQ(0, doc_->GetProject()->AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, doc_->GetProject()->AddUserLanguage(nullptr, "German"));
    CViewAlarm* view = Open();
    ASSERT_NE(view, nullptr);
    for (const char* signal : {"M0", "M1", "M2"}) {
        TypeInto(view, CViewAlarm::IDC_TEXT, signal);
        TypeInto(view, CViewAlarm::IDC_SIGNAL, signal);
        Click(view, CViewAlarm::IDC_ADD);
        // Checked after each addition, so the next alarm is added with the box showing the group
        // of the one before, and nothing in the loop chooses a group.
        EXPECT_EQ(ComboEntryShown(view, CViewAlarm::IDC_GROUP), "DEFAULT") << signal;
    }
    ASSERT_EQ(Alarms()->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::string(Alarms()->GetAlarmAt(i)->m_GroupName.GetText().c_str()), "DEFAULT") << i;
}
