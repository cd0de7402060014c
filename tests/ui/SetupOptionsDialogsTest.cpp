// The alarm list, printer, data buffer, documentation header, password and
// bitmap editor settings, driven through their controls: reached from the
// menus of the running program, and on real and test terminal models.
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOSetupStorage.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"
#include "project/DDocHeader.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupAlarm.h"
#include "project/DSetupPrinter.h"
#include "project/DSetupSerialServices.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Terminal.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSetupAlarm.h"
#include "ui/setup/CDiaSetupBuffer.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Drives settings dialogs from within the tests. A test queues a dialog id, an answer and a set of
// steps with ScriptedDialogs, then opens the dialog by a menu command or a Run...Dialog call, and
// the steps type and click while it is open. Once the call returns, the test reads the project's
// setup objects to see what OK stored or Cancel discarded. Message boxes take their answers from
// the fixture's user_, so those have to be queued before the dialog runs. One fixture starts the
// whole program; the other holds just a project, swaps terminal models and records the modified
// flag.
std::string SetupOptionsText(CDialog& d, int id) { return std::string(d.GetDlgItemText(id).c_str()); }
// The id has to belong to a control of this dialog, because the found widget is used without a
// check. Qt also reports a control as disabled when its parent is.
bool SetupOptionsEnabled(CDialog& d, int id) { return FindControl(&d, id)->isEnabled(); }
// False also stands for a control that is missing or is no button, so an expected false says more
// next to a check that the control exists.
bool SetupOptionsChecked(CDialog& d, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(FindControl(&d, id));
    return button && button->isChecked();
}
void SetupOptionsClick(CDialog& d, int id)
{
    // click() does nothing on a disabled button, so a step that needs the click to count should
    // first make sure the control is enabled. A failed ASSERT leaves just this helper; the calling
    // steps carry on.
    auto* button = qobject_cast<QAbstractButton*>(FindControl(&d, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}
// Chooses the entry of a combo box as the user's mouse would.
void SetupOptionsChoose(CDialog& d, int id, const char* text)
{
    auto* combo = qobject_cast<QComboBox*>(FindControl(&d, id));
    ASSERT_NE(combo, nullptr) << id;
    // findText compares the whole text by default and gives -1 when no entry matches, which the
    // next check turns into a failure naming the wanted text.
    const int index = combo->findText(QString::fromLatin1(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal is
    // raised by hand. Without it, code listening for a user's choice would not run.
    Q_EMIT combo->activated(index);
}
std::vector<std::string> SetupOptionsItems(CDialog& d, int id)
{
    std::vector<std::string> items;
    auto* combo = qobject_cast<QComboBox*>(FindControl(&d, id));
    // Testing the pointer in the loop condition makes a missing combo box give an empty list
    // instead of a crash.
    for (int i = 0; combo && i < combo->count(); ++i)
        items.push_back(combo->itemText(i).toStdString());
    return items;
}
// Deletes an edit's text with the keyboard.
void SetupOptionsErase(CDialog& d, int id)
{
    auto* edit = qobject_cast<QLineEdit*>(FindControl(&d, id));
    ASSERT_NE(edit, nullptr) << id;
    // Selecting everything first lets a single Backspace empty the edit, whatever its length. The
    // real key event also makes Qt emit textEdited, which setText would not do.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
}
// Presses OK on a shown dialog; the dialog is expected to stay open.
void SetupOptionsRefusedOk(CDialog& d)
{
    // Callers go on to ask which control has the focus, and in Qt keyboard focus belongs to the
    // active window, so the dialog is activated before OK is pressed.
    ActivateDialog(&d);
    d.PressButton(IDOK);
    // Still being open is what lets the script's own answer, IDCANCEL in the callers here, close
    // the dialog after the steps are done.
    EXPECT_FALSE(d.IsEnded());
}

// ---- reached through the running program's menus

class SetupOptionsMenuTest : public ::testing::Test {
protected:
    // The constructor body runs after the members are built but before SetUp, so the profile key
    // is already set when the program starts and profile entries are read or written.
    SetupOptionsMenuTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // The terminal choice and the default selection are written between the start and
        // NewProject, so both are in place when the project is made. Moving them below NewProject
        // would leave the new project without them.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // active document without checking it again.
        ASSERT_NE(GetActiveChildDocument(), nullptr);
    }
    // Sends a menu command to the main frame, as the menu does; the
    // dialog must open once.
    void RunCommand(UINT command, UINT dialog, int answer, std::function<void(CDialog&)> steps)
    {
        // The script has to exist before the command is sent: SendMessage returns only when the
        // command has been handled, so steps and answer must be waiting when the dialog opens.
        ScriptedDialogs dialogs;
        dialogs.Expect(dialog, answer, std::move(steps));
        GetMainFrame()->SendMessage(WM_COMMAND, command);
        // Exactly one shown dialog rules out both a command that opens nothing and one that opens
        // a second dialog.
        ASSERT_EQ(dialogs.Shown().size(), 1u) << "command " << command << " opens dialog " << dialog;
    }

    // Members are destroyed in reverse order, so the program run ends while the project
    // environment still exists.
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
};

TEST_F(SetupOptionsMenuTest, AlarmListSizeChangedFromTheMenuIsSavedAndCountsInTheProjectSize)
{
    DProject* project = GetProject();
    DSetupAlarm* alarm = GetSetupAlarm();
    ASSERT_NE(alarm, nullptr);
    const int before = project->GetSize();
    // Adding to the current length, instead of using a fixed number, makes sure the typed value
    // differs from the stored one. It also makes the list grow, which the project size check
    // depends on.
    const int length = alarm->m_ListLength.GetValue() + 3;
    RunCommand(ID_SETUP_ALARM, CDiaSetupAlarm::IDD, IDOK, [length](CDialog& d) {
        EXPECT_EQ(SetupOptionsText(d, CDiaSetupAlarm::IDC_LIST_SIZE_LABEL), "List size (Kilobytes):");
        TypeInto(&d, CDiaSetupAlarm::IDC_LIST_SIZE, std::to_string(length).c_str());
        // A picture of the dialog is saved only when PNF_SHOT_DIR is set; no check depends on it.
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/alarm-settings.png");
    });
    EXPECT_EQ(alarm->m_ListLength.GetValue(), length);
    EXPECT_GT(project->GetSize(), before) << "the project size is computed again";
    EXPECT_TRUE(GetActiveChildDocument()->IsModified());

    const fs::path file = run_.Folder() / "alarm.zpa";
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(file.string().c_str()));
    // A second project is loaded from the file, so the length compared below must have gone
    // through saving and loading and cannot come from the object still in memory.
    auto reopened = std::make_unique<DProject>();
    reopened->CreateContents(0);
    ASSERT_EQ(1, reopened->LoadFromFile(file.string().c_str()));
    // The reloaded project is made the current one before its alarm settings are read and
    // verified.
    SetCurrentProject(reopened.get());
    auto* stored = reopened->GetSetup()->GetMemberAs<DSetupAlarm>(DSetup::ALARM);
    EXPECT_EQ(stored->m_ListLength.GetValue(), length);
    EXPECT_EQ(stored->Verify(nullptr), 1) << "the alarm encoder accepts it";
    // Puts the program's project back before reopened goes out of scope; otherwise the current
    // project would point to a deleted object.
    SetCurrentProject(project);
}

TEST_F(SetupOptionsMenuTest, AnAlarmListSizeOutOfRangeKeepsTheDialogOpenOnTheEdit)
{
    const int length = GetSetupAlarm()->m_ListLength.GetValue();
    // Answers the message box that the refused OK brings up inside the steps, so it has to be
    // queued before the command runs.
    user_.Answer(IDOK);
    RunCommand(ID_SETUP_ALARM, CDiaSetupAlarm::IDD, IDCANCEL, [](CDialog& d) {
        // Traced through: 99999 is typed, OK shows the range message, the box is answered, and the
        // focus is on the size edit with the dialog still open. IDCANCEL then closes it, and the
        // old length must remain.
        TypeInto(&d, CDiaSetupAlarm::IDC_LIST_SIZE, "99999");
        SetupOptionsRefusedOk(d);
        EXPECT_EQ(FocusedControlId(), int(CDiaSetupAlarm::IDC_LIST_SIZE));
    });
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Value is too small or too large");
    EXPECT_EQ(GetSetupAlarm()->m_ListLength.GetValue(), length);
}

TEST_F(SetupOptionsMenuTest, EachSettingsEntryOpensItsDialog)
{
    struct Case {
        UINT command, dialog;
    };
    for (Case c : {Case{ID_SETUP_PRINTER, CDiaSetupPrinter::IDD}, Case{ID_SETUP_PASSWORDS, CDiaPassword::IDD},
                   Case{ID_DOCUMENT_HEADER, CDiaDocumentHeader::IDD}}) {
        // The steps are empty because the count inside RunCommand is the whole check, and IDCANCEL
        // leaves the settings alone.
        RunCommand(c.command, c.dialog, IDCANCEL, [](CDialog&) {});
    }
}

TEST_F(SetupOptionsMenuTest, TheGraphEditorIsKeptPerUserAndOpensWithoutAProject)
{
    CWinApp* app = AfxGetApp();
    // Emptying the entry first gives the dialog a known start, so the empty edit checked below
    // does not depend on an earlier run.
    app->WriteProfileString("Settings", "GraphEditorFile", "");
    RunCommand(ID_GRAPH_EDITOR, CDiaGrahpEdit::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(SetupOptionsText(d, CDiaGrahpEdit::IDC_FILE), "");
        TypeInto(&d, CDiaGrahpEdit::IDC_FILE, "/usr/bin/gimp");
    });
    // The default differs from the typed path, so a missing entry would come back as MSPaint and
    // fail.
    EXPECT_EQ(std::string(app->GetProfileString("Settings", "GraphEditorFile", "MSPaint").c_str()), "/usr/bin/gimp");
}

// ---- on a project of a chosen model

class SetupOptionsDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The flag can only be raised here: once a change is reported, a later call with 0 does
        // not clear it. UseModel is what sets it back to false.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
    }
    void TearDown() override
    {
        // The handler captures this, so it must be removed before the fixture goes away. The
        // current project is cleared for the same reason, since project_ is freed with the
        // fixture.
        SetDocModifiedHandler(nullptr);
        SetCurrentProject(nullptr);
    }
    void UseModel(const char* name)
    {
        auto model = MakeModel(name);
        ASSERT_TRUE(model) << name;
        // release() gives up ownership, as the overload below hands the raw pointer to the
        // project.
        UseModel(model.release());
    }
    void UseModel(Terminal* model)
    {
        // SetTerminal takes the new model and returns the one it replaces, which is then the
        // caller's to delete. A null result would do no harm to delete.
        delete project_->SetTerminal(model, 0);
        // The setup is reset only after the new model is in place, and the flag is cleared last,
        // so that changes made while switching do not count as the dialog's.
        project_->GetSetup()->Reset();
        modified_ = false;
    }
    template <class T>
    T& Member(DSetup::Member member)
    {
        // T must be the class stored under that member id, since the pointer is dereferenced at
        // once. The reference is to the project's own object, so it shows what a dialog stored
        // later.
        return *project_->GetSetup()->GetMemberAs<T>(member);
    }

    ScriptedUser user_;
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    bool modified_ = false;
};

TEST_F(SetupOptionsDialogsTest, TheResetBoxFollowsTheListEraseAddress)
{
    UseModel("VOXK700_400");
    // Makes sure the model has the reset setting at all; on one without it, the disabled box at
    // the end would prove nothing.
    ASSERT_TRUE(Member<DSetupAlarm>(DSetup::ALARM).m_ListClearReset.IsSupportedByTerminal());
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupAlarm::IDD, IDOK, [](CDialog& d) {
        const int erase = int(CDiaSetupAlarm::Ids(CDiaSetupAlarm::kListClear).edit);
        // The address is typed so that the box can be checked, because erasing then has something
        // to undo: M10 enables it, the click checks it, and the empty edit both disables and
        // unchecks it.
        TypeInto(&d, erase, "M10");
        EXPECT_TRUE(SetupOptionsEnabled(d, CDiaSetupAlarm::IDC_RESET));
        SetupOptionsClick(d, CDiaSetupAlarm::IDC_RESET);
        EXPECT_TRUE(SetupOptionsChecked(d, CDiaSetupAlarm::IDC_RESET));
        SetupOptionsErase(d, erase);
        EXPECT_FALSE(SetupOptionsEnabled(d, CDiaSetupAlarm::IDC_RESET));
        EXPECT_FALSE(SetupOptionsChecked(d, CDiaSetupAlarm::IDC_RESET));
    });
    ASSERT_TRUE(RunAlarmSettingsDialog());
    EXPECT_FALSE(Member<DSetupAlarm>(DSetup::ALARM).m_ListClearReset.GetValue());
    EXPECT_TRUE(modified_);
}

TEST_F(SetupOptionsDialogsTest, DefaultFontSizesStopBeforeResizableAndEMailFollowsTheModel)
{
    // A model with e-mail and the default font, one without.
    struct Case {
        const char* model;
        bool email;
    };
    for (Case c : {Case{"VOXK700_600", true}, Case{"VOXK700_400", false}}) {
        UseModel(c.model);
        DSetupAlarm& alarm = Member<DSetupAlarm>(DSetup::ALARM);
        // One flag stands for both e-mail and the default font, so these two checks pin down that
        // each model has both settings or neither.
        ASSERT_EQ(alarm.m_SendEmail.IsSupportedByTerminal() != 0, c.email) << c.model;
        ASSERT_EQ(alarm.m_DefaultFont.IsSupportedByTerminal() != 0, c.email) << c.model;
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaSetupAlarm::IDD, IDOK, [&alarm, c](CDialog& d) {
            const auto sizes = SetupOptionsItems(d, CDiaSetupAlarm::IDC_FONT);
            EXPECT_EQ(SetupOptionsEnabled(d, CDiaSetupAlarm::IDC_FONT), c.email);
            // The list must be empty exactly when the model has no default font. When it is
            // filled, each entry has to pass the setting's own check.
            EXPECT_EQ(sizes.empty(), !c.email);
            for (const std::string& size : sizes) {
                EXPECT_NE(size, "Resizable");
                EXPECT_TRUE(alarm.CheckDefaultFont(size.c_str())) << size;
            }
            // The four e-mail radios have consecutive ids starting at IDC_EMAIL_ALWAYS, so offset
            // 3, clicked below, is the last of them and must store Acknowledge.
            for (int n = 0; n < 4; ++n) {
                EXPECT_EQ(SetupOptionsEnabled(d, CDiaSetupAlarm::IDC_EMAIL_ALWAYS + n), c.email);
                if (!c.email)
                    EXPECT_FALSE(SetupOptionsChecked(d, CDiaSetupAlarm::IDC_EMAIL_ALWAYS + n));
            }
            if (c.email)
                SetupOptionsClick(d, CDiaSetupAlarm::IDC_EMAIL_ALWAYS + 3);
        });
        ASSERT_TRUE(RunAlarmSettingsDialog()) << c.model;
        EXPECT_EQ(alarm.m_SendEmail.GetValue(), c.email ? DSetupAlarm::SendEmailField::Acknowledge : 0) << c.model;
    }
}

TEST_F(SetupOptionsDialogsTest, PrinterNewlineAndTypeRuleAndCancelLeavesTheProject)
{
    UseModel("VOXK700_400");
    DSetupPrinter& printer = Member<DSetupPrinter>(DSetup::PRINTER);
    ASSERT_TRUE(printer.m_PrinterType.IsSupportedByTerminal());
    ASSERT_TRUE(printer.m_GrSize.IsSupportedByTerminal());
    ASSERT_TRUE(printer.m_TextOrientation.IsSupportedByTerminal());
    struct Case {
        int button, value;
    };
    // The stored values do not follow the order of the buttons: none is 3, CR LF is 0 and LF is 2.
    // LF comes last, so 2 is the value still expected after the cancelled dialog below.
    for (Case c : {Case{CDiaSetupPrinter::IDC_NEWLINE_NONE, 3}, Case{CDiaSetupPrinter::IDC_NEWLINE_CRLF, 0},
                   Case{CDiaSetupPrinter::IDC_NEWLINE_LF, 2}}) {
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaSetupPrinter::IDD, IDOK, [c](CDialog& d) { SetupOptionsClick(d, c.button); });
        ASSERT_TRUE(RunPrinterSettingsDialog());
        EXPECT_EQ(printer.m_NewLine.GetValue(), c.value);
    }
    const int handshake = printer.m_Handshake.GetValue();
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupPrinter::IDD, IDCANCEL, [](CDialog& d) {
        struct Rule {
            const char* type;
            bool graphic;
        };
        // Standard text enables the graphic size with its label and disables the text orientation;
        // the other two types do the opposite. Starting with it makes the next choice switch each
        // control over.
        for (Rule r : {Rule{"Standard text", true}, Rule{"None", false}, Rule{"HP PCL 5", false}}) {
            SetupOptionsChoose(d, CDiaSetupPrinter::IDC_PRINTER_TYPE, r.type);
            EXPECT_EQ(SetupOptionsEnabled(d, CDiaSetupPrinter::IDC_GR_SIZE), r.graphic) << r.type;
            EXPECT_EQ(SetupOptionsEnabled(d, CDiaSetupPrinter::IDC_GR_SIZE_LABEL), r.graphic) << r.type;
            EXPECT_EQ(SetupOptionsEnabled(d, CDiaSetupPrinter::IDC_TEXT_ORIENTATION), !r.graphic) << r.type;
        }
        // The handshake buttons are clicked as well, so Cancel has more than the printer type to
        // discard.
        SetupOptionsClick(d, CDiaSetupPrinter::IDC_XONXOFF);
        SetupOptionsClick(d, CDiaSetupPrinter::IDC_RTSCTS);
    });
    EXPECT_FALSE(RunPrinterSettingsDialog());
    EXPECT_EQ(printer.m_Handshake.GetValue(), handshake);
    EXPECT_EQ(printer.m_NewLine.GetValue(), 2);
}

// A model with a data buffer of its own memory size.
TestTerminal* SetupOptionsBufferModel(long memory)
{
    // The caller owns the returned model until UseModel passes it on to the project.
    auto* model = new TestTerminal;
    model->memorySize = memory;
    model->SetEncoderClass(Terminal::ENC_SetupDataBuffert, "TOSetupDataBuffert");
    return model;
}

// A data buffer that may take twice the memory.
class SetupOptionsLargeBuffer : public TOSetupDataBuffert {
public:
    using TOSetupDataBuffert::TOSetupDataBuffert;
    // Kept above the sizes the test types, so that the memory left decides whether they are
    // accepted and not this limit.
    unsigned long GetMaxSize() override { return 65535; }
};

TEST_F(SetupOptionsDialogsTest, AGrowingBufferAsksForTwoBytesPerWordAndAShrinkingOneNever)
{
    // The class is looked up by name, so its factory is registered before the model that names it
    // is put to use.
    RegisterEncoderFactory("TOSetupDataBuffert_AnyTest",
                           [](Terminal* t) -> TObject* { return new SetupOptionsLargeBuffer(t); });
    constexpr long memory = 0x8000;
    auto* model = SetupOptionsBufferModel(memory);
    // Replaces the encoder class that SetupOptionsBufferModel has just set, and has to come before
    // UseModel.
    model->SetEncoderClass(Terminal::ENC_SetupDataBuffert, "TOSetupDataBuffert_AnyTest");
    UseModel(model);
    DSetupDataBuffert& buffer = Member<DSetupDataBuffert>(DSetup::DATA_BUFFER);
    ASSERT_TRUE(buffer.m_Size.IsSupportedByTerminal());
    buffer.m_Size.SetValue(5000);
    // Growing by ten words more than the memory left holds asks; by ten
    // words less it does not.
    const long left = memory - project_->GetProjectSize();
    // With more than 100 bytes left, the size that fits still lies at least 40 words above 5000
    // (101 / 2 - 10 = 40), so it really tests growth.
    ASSERT_GT(left, 100);
    // Half the bytes left are the words that fit. With 20000 bytes left, over is 15010: 10010
    // words more, or 20020 bytes, which is too much. The size that fits is 14990: 9990 words more,
    // or 19980 bytes.
    const std::string over = std::to_string(5000 + left / 2 + 10);
    const std::string fits = std::to_string(5000 + left / 2 - 10);
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupBuffer::IDD, IDCANCEL, [&over](CDialog& d) {
        TypeInto(&d, CDiaSetupBuffer::IDC_SIZE, over.c_str());
        SetupOptionsRefusedOk(d);
        EXPECT_EQ(FocusedControlId(), int(CDiaSetupBuffer::IDC_SIZE));
    });
    // The answers are used in order: No to the memory question leads to the second box, which
    // refuses the size and keeps the dialog open.
    user_.Answer(IDNO); // the memory question
    user_.Answer(IDOK); // the refusal
    EXPECT_FALSE(RunDataBufferDialog());
    ASSERT_EQ(user_.Shown().size(), 2u) << user_.Shown()[0].text;
    EXPECT_EQ(std::string(user_.Shown()[1].text), "Project size is too large");
    EXPECT_EQ(buffer.m_Size.GetValue(), 5000);

    dialogs.Expect(CDiaSetupBuffer::IDD, IDOK,
                   [&fits](CDialog& d) { TypeInto(&d, CDiaSetupBuffer::IDC_SIZE, fits.c_str()); });
    ASSERT_TRUE(RunDataBufferDialog());
    EXPECT_EQ(std::to_string(buffer.m_Size.GetValue()), fits);
    // Still the two boxes from the first run, so growing within the memory left raised no
    // question.
    EXPECT_EQ(user_.Shown().size(), 2u);

    dialogs.Expect(CDiaSetupBuffer::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaSetupBuffer::IDC_SIZE, "10"); });
    ASSERT_TRUE(RunDataBufferDialog());
    EXPECT_EQ(user_.Shown().size(), 2u) << "shrinking never asks";
    EXPECT_EQ(buffer.m_Size.GetValue(), 10);
}

// A data buffer without a size setting.
class SetupOptionsBufferWithoutSize : public TOSetupDataBuffert {
public:
    using TOSetupDataBuffert::TOSetupDataBuffert;
    int IsFieldApplicable(const DDataField* field) override
    {
        // Only the field with the keyword Size is turned off; the rest are left to the base class.
        // Going through std::string compares the characters, not the pointers.
        return std::string(field->GetKeyword()) == "Size" ? 0 : TOSetupDataBuffert::IsFieldApplicable(field);
    }
};

TEST_F(SetupOptionsDialogsTest, ABufferWithoutASizeShowsAndWritesZero)
{
    RegisterEncoderFactory("TOSetupDataBuffert_NoSizeTest",
                           [](Terminal* t) -> TObject* { return new SetupOptionsBufferWithoutSize(t); });
    auto* model = new TestTerminal;
    model->SetEncoderClass(Terminal::ENC_SetupDataBuffert, "TOSetupDataBuffert_NoSizeTest");
    UseModel(model);
    DSetupDataBuffert& buffer = Member<DSetupDataBuffert>(DSetup::DATA_BUFFER);
    ASSERT_FALSE(buffer.m_Size.IsSupportedByTerminal());
    // A value other than zero is planted so that the final check shows OK wrote the 0 from the
    // disabled edit, and not that the field was empty all along.
    buffer.m_Size.SetValue(77);
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupBuffer::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(SetupOptionsText(d, CDiaSetupBuffer::IDC_SIZE), "0");
        EXPECT_FALSE(SetupOptionsEnabled(d, CDiaSetupBuffer::IDC_SIZE));
    });
    ASSERT_TRUE(RunDataBufferDialog());
    EXPECT_EQ(buffer.m_Size.GetValue(), 0);
}

TEST_F(SetupOptionsDialogsTest, AnUntouchedHeaderStoresEmptyFieldsAndALongProgramNameIsRefused)
{
    UseModel("VOXK700_400");
    DDocHeader& header = *project_->GetDocHeader();
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaDocumentHeader::IDD, IDOK, [](CDialog& d) {
        auto* number = qobject_cast<QLineEdit*>(FindControl(&d, CDiaDocumentHeader::IDC_DRAW_NO));
        auto* sign = qobject_cast<QLineEdit*>(FindControl(&d, CDiaDocumentHeader::IDC_SIGN));
        // The captions are placeholder texts, which Qt does not count as the edit's content. That
        // is why an untouched dialog must store empty strings and not "Proj No:".
        EXPECT_EQ(number->placeholderText().toStdString(), "Proj No:");
        EXPECT_EQ(sign->placeholderText().toStdString(), "Sign:");
        EXPECT_EQ(SetupOptionsText(d, CDiaDocumentHeader::IDC_PAGE), "1");
        EXPECT_FALSE(SetupOptionsText(d, CDiaDocumentHeader::IDC_TERMINAL).empty());
    });
    ASSERT_TRUE(RunDocumentHeaderDialog());
    EXPECT_EQ(std::string(header.m_DrawNo.GetText().c_str()), "");
    EXPECT_EQ(std::string(header.m_Sign.GetText().c_str()), "");

    header.m_PLCProgram.Assign("main");
    dialogs.Expect(CDiaDocumentHeader::IDD, IDCANCEL, [](CDialog& d) {
        // Seventeen letters, one more than the sixteen allowed.
        TypeInto(&d, CDiaDocumentHeader::IDC_PLC_PROGRAM, "ABCDEFGHIJKLMNOPQ");
        // A second, valid field is changed too, so the checks after Cancel show that nothing was
        // stored before the long name was refused.
        TypeInto(&d, CDiaDocumentHeader::IDC_TEXT1, "Line one");
        SetupOptionsRefusedOk(d);
        EXPECT_EQ(FocusedControlId(), int(CDiaDocumentHeader::IDC_PLC_PROGRAM));
    });
    user_.Answer(IDOK);
    EXPECT_FALSE(RunDocumentHeaderDialog());
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Please enter no more than 16 characters.");
    EXPECT_EQ(std::string(header.m_PLCProgram.GetText().c_str()), "main");
    EXPECT_EQ(std::string(header.m_Text[0].GetText().c_str()), "");

    dialogs.Expect(CDiaDocumentHeader::IDD, IDOK, [](CDialog& d) {
        TypeInto(&d, CDiaDocumentHeader::IDC_DRAW_NO, "P-17");
        // The text edits have consecutive ids, so offset 11 belongs to m_Text[11].
        TypeInto(&d, CDiaDocumentHeader::IDC_TEXT1 + 11, "Right five");
    });
    ASSERT_TRUE(RunDocumentHeaderDialog());
    EXPECT_EQ(std::string(header.m_DrawNo.GetText().c_str()), "P-17");
    EXPECT_EQ(std::string(header.m_Text[11].GetText().c_str()), "Right five");
}

TEST_F(SetupOptionsDialogsTest, PasswordEditsAreLimitedAndCancelAfterAFailedOkKeepsEveryLevel)
{
    UseModel("VOXK700_600");
    DPassword& password = *project_->GetPassword();
    ASSERT_GT(password.GetLevelCount(), 0);
    // Each level gets its own text, pw0, pw1 and so on, so a level that is lost or swapped shows
    // up in the loop after Cancel.
    for (int n = 0; n < DPassword::kLevels; ++n)
        password.m_Password[n].Assign(("pw" + std::to_string(n)).c_str());
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaPassword::IDD, IDCANCEL, [](CDialog& d) {
        struct Limit {
            int id, length;
        };
        // The 25 characters typed are more than the longest limit here, 20, so the length left in
        // each edit is the limit itself: 8 for passwords, 20 for a confirmation and 2 for the
        // timeout.
        for (Limit l : {Limit{CDiaPassword::IDC_PASSWORD, 8}, Limit{CDiaPassword::IDC_PASSWORD + 7, 8},
                        Limit{CDiaPassword::IDC_RUN_PROG, 8}, Limit{CDiaPassword::IDC_CONFIRM + 3, 20},
                        Limit{CDiaPassword::IDC_TIMEOUT, 2}}) {
            TypeInto(&d, l.id, "1234567890123456789012345");
            EXPECT_EQ(SetupOptionsText(d, l.id).size(), size_t(l.length)) << l.id;
        }
        TypeInto(&d, CDiaPassword::IDC_PASSWORD + 2, "new");
        TypeInto(&d, CDiaPassword::IDC_FIRST_GROUP + 1, "Q77");
        // Several levels have been edited by now, so storing even some of them before the refusal
        // would break the pw texts compared below or set the modified flag.
        SetupOptionsRefusedOk(d);
    });
    user_.Answer(IDOK);
    EXPECT_FALSE(RunPasswordDialog());
    EXPECT_EQ(user_.Shown().size(), 1u);
    for (int n = 0; n < DPassword::kLevels; ++n)
        EXPECT_EQ(std::string(password.m_Password[n].GetText().c_str()), "pw" + std::to_string(n)) << n;
    EXPECT_FALSE(modified_);

    // The same fields are then accepted in a new dialog, which shows that the refusal left nothing
    // behind that blocks a later OK.
    dialogs.Expect(CDiaPassword::IDD, IDOK, [](CDialog& d) {
        TypeInto(&d, CDiaPassword::IDC_PASSWORD + 2, "4711");
        TypeInto(&d, CDiaPassword::IDC_TIMEOUT, "15");
    });
    ASSERT_TRUE(RunPasswordDialog());
    EXPECT_EQ(std::string(password.m_Password[2].GetText().c_str()), "4711");
    EXPECT_EQ(password.m_TimeoutLimit.GetValue(), 15);
    EXPECT_TRUE(modified_);
}

} // namespace
