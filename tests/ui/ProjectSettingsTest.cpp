// The project settings as the user reaches them: File New and Setup >
// "Project settings...", the model and driver choice, controller 2, the
// colour schemes and the conversion of a project to another model.
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/DriverManager.h"
#include "platform/base/Profile.h"
#include "platform/base/Registry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/QtWindow.h"
#include "project/DColorScheme.h"
#include "project/DLED.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Hardware.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaColorScheme.h"
#include "ui/setup/CDiaSelectPLC.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaProjSet.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// What a model of these tests offers, by model id.
struct ProjSetModelTraits {
    // Handed out through Is600Generation; 0 leaves controller 2 disabled in the settings dialog,
    // even with a driver that can work as the first of two.
    int twoControllers = 1;
    // Goes to the terminal's TDisplay; with 0 the dialog's scheme list is empty and disabled.
    int schemes = 0;
    // Nonzero gives the terminal an LED encoder and eight LEDs; 0 gives it neither, so a project
    // with LEDs has something to lose when it changes to this model.
    int leds = 1;
    // The answer of AcceptsStoredDriver; with 0, OK in the settings dialog is refused and the
    // dialog stays open.
    int accepts = 1;
};
// Read once, when a terminal is constructed, so a test must change an entry before the terminal it
// concerns is made. The map outlives a single test; SetUp puts the entries of its three models
// back to the defaults.
std::map<int, ProjSetModelTraits> projSetTraits;

// A terminal whose abilities come from projSetTraits, which lets a test change a model's abilities
// without another class.
class ProjSetTerminal : public ProjectTestTerminal {
public:
    explicit ProjSetTerminal(int id) : ProjectTestTerminal(id)
    {
        // A copy: later changes to the map do not reach this terminal. An id without an entry gets
        // one with the default traits here.
        const ProjSetModelTraits t = projSetTraits[id];
        m_twoControllers = t.twoControllers;
        m_accepts = t.accepts;
        modelName = CString("Model ") + CString(std::to_string(id).c_str());
        SetDisplay(new TDisplay(TDisplay::TYPE_TEXT, 40, 8, 0, 240, 64, 16, 0, t.schemes));
        if (t.leds) {
            SetEncoderClass(ENC_LED, "TOLED");
            SetLedCount(8);
        }
    }
    CString GetDriverFamily() const override { return "K-series"; }
    // Port kinds 2 and 3 are available on each of these models; any other kind is not.
    int IsPortKindAvailable(int kind) override { return kind == 2 || kind == 3 ? 1 : 0; }
    int SupportsDriverDownload() const override { return 0; }
    int Is600Generation() const override { return m_twoControllers; }
    // The selection is ignored: a model takes every driver or refuses every driver, so a test
    // needs no particular driver to provoke a refusal.
    int AcceptsStoredDriver(const DriverSelection&) const override { return m_accepts; }

private:
    int m_twoControllers;
    int m_accepts;
};

// The maker functions take no arguments, so the model ids reach them through this array. They read
// it when called, not when registered, so SetUp must have filled it before a terminal is made.
int projSetIds[3] = {};
// One instantiation per slot gives each model a plain function of its own: projSetMake<1> makes
// the terminal with the id in projSetIds[1].
template <int I>
std::unique_ptr<Terminal> projSetMake()
{
    return std::make_unique<ProjSetTerminal>(projSetIds[I]);
}
// Entry i belongs to catalogue entry i and to projSetIds[i]; the three must keep the same order.
constexpr TerminalCreateFn kProjSetMakers[] = {&projSetMake<0>, &projSetMake<1>, &projSetMake<2>};

// Global because projSetFolderOf is passed as a plain function and cannot reach the fixture.
std::string projSetFolder;
// Takes the place of the program's own colour folder builder: each terminal gets the same scratch
// folder, and the result is the length of the path, 0 when none is set.
int projSetFolderOf(Terminal*, CString& folder)
{
    folder = projSetFolder.c_str();
    return folder.GetLength();
}

// Puts three configurable models into the registry, points the saved model and the colour folder
// at test data, and then starts the program. Tests queue what the user will do in dialogs_ and
// user_ first and send the command afterwards.
class ProjectSettingsTest : public ::testing::Test {
protected:
    // Runs after the members are built, so env_ is already in place, and before SetUp writes its
    // first profile value.
    ProjectSettingsTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // The catalogue's first three models are the test's: A (id of
        // entry 0), B and C.
        TerminalModelEntry entry;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(GetTerminalModel(i, entry));
            ids_[i] = entry.modelId;
            names_[i] = entry.name;
            projSetIds[i] = entry.modelId;
            // Assigned afresh, not just inserted, because an earlier test may have changed the
            // traits of the same id.
            projSetTraits[entry.modelId] = ProjSetModelTraits();
            // Registering again for each test also puts back the maker of the third model, which
            // one test replaces with a null one.
            TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(entry.modelId), kProjSetMakers[i]);
        }
        // Written before the program starts; this is the model a new project's settings dialog
        // shows as chosen.
        WriteProfileString("General", "Terminal", TerminalRegistry::GetNameById(ids_[0]));
        projSetFolder = folder_.Path("COLOR");
        previousFolder_ = SetColorFolderBuilder(&projSetFolderOf);
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
    }
    void TearDown() override
    {
        // The program stops while the test's folder builder is still installed; the previous
        // builder comes back after that.
        run_.Stop();
        SetColorFolderBuilder(previousFolder_);
    }
    // The cast is unchecked: the id must be that of a combo box in this dialog.
    static CComboBox* Combo(CDialog& d, int id) { return static_cast<CComboBox*>(d.GetDlgItem(id)); }
    static CString Selected(CDialog& d, int id)
    {
        // Without a selection the answer is an empty string, so a comparison with an expected name
        // fails instead of reading entry -1.
        CComboBox* c = Combo(d, id);
        return c->GetCurSel() >= 0 ? c->GetLBText(c->GetCurSel()) : CString();
    }
    static void ChooseModel(CDialog& d, const CString& name)
    {
        // Chosen as the user would, so that the dialog reacts: callers expect the terminal text or
        // the scheme list to have followed as soon as this returns.
        CComboBox* c = Combo(d, CDiaProjSet::IDC_TERMINAL);
        c->SelectAsUser(c->FindStringExact(-1, name));
    }
    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // entries.
    static std::vector<CString> Items(CDialog& d, int id)
    {
        std::vector<CString> items;
        for (int i = 0; i < Combo(d, id)->GetCount(); ++i)
            items.push_back(Combo(d, id)->GetLBText(i));
        return items;
    }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
    // Copies the driver without its optional answers beside the test
    // driver (it cannot be the first of two drivers).
    static void AddDriverWithoutDualAnswer()
    {
        // The folder the program searches for drivers stands in the registry under the driver key;
        // the copy has to go there to be found.
        CRegKey key;
        ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath()));
        CString dir;
        ASSERT_TRUE(key.QueryStringValue("Dir", dir));
        // The name without its extension, "testdrv_nooptional", is the driver name that a
        // DriverSelection then uses. Overwriting lets a copy left there earlier do no harm.
        fs::copy_file(TestDriverWithoutOptionalExportsPath(),
                      fs::path(dir.c_str()) / (std::string("testdrv_nooptional") + kDriverLibraryExtension),
                      fs::copy_options::overwrite_existing);
        // Makes the driver list be read anew, now with the copied library in it.
        InvalidateDriverCache();
    }
    // The result is null when no child window came up, so callers check it before use.
    CZPWinDoc* NewDocument()
    {
        run_.NewProject();
        return GetActiveChildDocument();
    }
    // SendMessage returns after the command has run, including any modal dialog it opens.
    // Expectations and answers must therefore be queued before this call.
    void SendCommand(UINT id) { GetMainFrame()->SendMessage(WM_COMMAND, id); }

    // Members are destroyed in reverse order: run_ stands after the clock, the environment, the
    // folder and the scripted user, so these outlive the program run.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ScratchFolder folder_{"pnf-project-settings"};
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ProgramRun run_;
    int ids_[3] = {};
    CString names_[3];
    ColorFolderBuilder previousFolder_ = nullptr;
};

TEST_F(ProjectSettingsTest, FileNewMakesTheChosenProjectAndTheMenuEntryReopensIt)
{
    // The click on the controller button opens the driver dialog while this script is still
    // running. That is why the expectation for CDiaSelectPLC is queued below, before the command
    // is sent.
    dialogs_.Expect(CDiaProjSet::IDD, IDOK, [&](CDialog& d) {
        EXPECT_EQ(std::string(d.GetWindowText()), "Project Settings");
        EXPECT_EQ(Selected(d, CDiaProjSet::IDC_TERMINAL), names_[0]) << "the saved model";
        ChooseModel(d, names_[1]);
        EXPECT_EQ(d.GetDlgItem(CDiaProjSet::IDC_TERMINAL_TEXT)->GetWindowText(), names_[1]);
        static_cast<CButton*>(d.GetDlgItem(CDiaProjSet::IDC_CHANGE_CONTROLLER1))->Click();
        EXPECT_EQ(d.GetDlgItem(CDiaProjSet::IDC_CONTROLLER1_EDIT)->GetWindowText(), CString("TS One"));
        // Pictures are saved just when PNF_SHOT_DIR is set; the checks do not depend on them.
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/project-settings.png");
    });
    dialogs_.Expect(CDiaSelectPLC::IDD, IDOK, [](CDialog& d) { ClickListItem(&d, CDiaSelectPLC::IDC_MODEL, 0); });
    SendCommand(ID_FILE_NEW);

    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    DProject* project = doc->GetProject();
    EXPECT_EQ(project, GetProject());
    EXPECT_EQ(project->GetTerminal()->GetModelId(), ids_[1]);
    int id = 0;
    DriverSelection selection;
    // The last argument picks controller 1, the one changed in the dialog.
    project->GetDriverSelection(id, selection, 1);
    EXPECT_EQ(selection, DriverSelection("testdrv", "Test Serial", "TS-1"));
    EXPECT_EQ(std::string(doc->GetTitle()), "Project1");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(GetMain()->GetCount(), 1) << "the fresh project went";
    // OK keeps the choice for the next new project.
    EXPECT_EQ(GetProfileString("General", "Terminal"), TerminalRegistry::GetNameById(ids_[1]));
    EXPECT_EQ(GetProfileString("General", "DefaultPLCModel"), CString("TS-1"));

    dialogs_.Expect(CDiaProjSet::IDD, IDCANCEL, [&](CDialog& d) {
        EXPECT_EQ(Selected(d, CDiaProjSet::IDC_TERMINAL), names_[1]);
        EXPECT_EQ(d.GetDlgItem(CDiaProjSet::IDC_CONTROLLER1_TEXT)->GetWindowText(),
                  CString("Test Serial Protocol/TS One 2.05.7"))
            << "the project's own driver text";
    });
    SendCommand(ID_PROJECT_SETTINGS);
    // Three dialogs in all: the settings, the driver choice inside them, and the settings again
    // from the menu.
    EXPECT_EQ(dialogs_.Shown().size(), 3u);
    EXPECT_EQ(dialogs_.Shown().back(), UINT(CDiaProjSet::IDD));
}

TEST_F(ProjectSettingsTest, CancelledFileNewLeavesThePreviousProjectCurrent)
{
    CZPWinDoc* first = NewDocument();
    ASSERT_NE(first, nullptr);
    // While the dialog is up there are two projects, the first one and the fresh one. Cancel must
    // drop the fresh one and make the first current again, with its document still active.
    dialogs_.Expect(CDiaProjSet::IDD, IDCANCEL, [&](CDialog&) {
        EXPECT_NE(GetProject(), first->GetProject()) << "the dialog works on a fresh project";
        EXPECT_EQ(GetMain()->GetCount(), 2);
    });
    SendCommand(ID_FILE_NEW);
    EXPECT_EQ(GetProject(), first->GetProject());
    EXPECT_EQ(GetMain()->GetCount(), 1);
    EXPECT_EQ(GetActiveChildDocument(), first);
}

TEST_F(ProjectSettingsTest, ANewProjectThatCannotBeMadeKeepsTheFreshOne)
{
    CZPWinDoc* first = NewDocument();
    ASSERT_NE(first, nullptr);
    // The program cannot make the third model: OK leaves the dialog open
    // on its fresh project, and Cancel brings the first project back.
    TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(ids_[2]), nullptr);
    // Answers the one message that OK brings up when the model cannot be made.
    user_.Answer(IDOK);
    // Filled inside the script, since the fresh project does not exist until the command has
    // opened the dialog.
    DProject* fresh = nullptr;
    dialogs_.Expect(CDiaProjSet::IDD, IDCANCEL, [&](CDialog& d) {
        fresh = GetProject();
        ChooseModel(d, names_[2]);
        // This OK fails and returns to the script; the dialog is then ended by the IDCANCEL given
        // to Expect.
        static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
        EXPECT_EQ(GetProject(), fresh) << "the fresh project is still there";
        EXPECT_EQ(GetMain()->GetCount(), 2);
    });
    SendCommand(ID_FILE_NEW);
    EXPECT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(GetProject(), first->GetProject());
    EXPECT_EQ(GetMain()->GetCount(), 1);
}

TEST_F(ProjectSettingsTest, ControllerTwoNeedsAModelWithItsSlotAndADualDriverOne)
{
    AddDriverWithoutDualAnswer();
    // Set before the loop, because the terminal copies its traits when SetTerminalAndDrivers makes
    // it.
    projSetTraits[ids_[2]].twoControllers = 0;
    struct Case {
        int model;
        const char* driver;
        bool possible;
    };
    // One case has both conditions, and each of the others lacks exactly one: the second has a
    // model with the slot but a driver without the dual answer, the third a dual driver but a
    // model without the slot.
    for (Case c : {Case{0, "testdrv", true}, Case{0, "testdrv_nooptional", false}, Case{2, "testdrv", false}}) {
        CZPWinDoc* doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        DProject* project = doc->GetProject();
        // Controller 2 gets a driver in every case, even where it is not possible. A disabled
        // group therefore cannot be the result of a missing driver, and the later check that OK
        // removes it means something.
        ASSERT_TRUE(project->SetTerminalAndDrivers(ids_[c.model], DriverSelection(c.driver, "Test Serial", "TS-1"),
                                                   DriverSelection("testdrv", "Test Net", "TN-1")));
        dialogs_.Expect(CDiaProjSet::IDD, IDCANCEL, [&](CDialog& d) {
            EXPECT_EQ(Enabled(d, CDiaProjSet::IDC_CONTROLLER2_GROUP), c.possible) << c.driver;
            EXPECT_EQ(Enabled(d, CDiaProjSet::IDC_CHANGE_CONTROLLER2), c.possible) << c.driver;
            EXPECT_EQ(d.GetDlgItem(CDiaProjSet::IDC_CONTROLLER2_TEXT)->GetWindowText().IsEmpty(), !c.possible);
            // Navy caption on white, white on grey while disabled.
            auto& button = static_cast<CDiaProjSet&>(d).GetController2Button();
            CBitmap bitmap;
            button.DrawInto(bitmap);
            // A fixed 32-bit format makes the pixels comparable with qRgb values, whatever format
            // the bitmap had.
            const QImage image = bitmap.Impl()->image.convertToFormat(QImage::Format_RGB32);
            const QRgb face = c.possible ? qRgb(255, 255, 255) : qRgb(128, 128, 128);
            const QRgb text = c.possible ? qRgb(0, 0, 128) : qRgb(255, 255, 255);
            // Row 3 in the middle column is expected to show the face, above the caption.
            EXPECT_EQ(image.pixel(image.width() / 2, 3), face) << c.driver;
            bool caption = false;
            // One pixel of exactly the caption colour is enough, and both loops stop there. Four
            // columns at each side are left out of the search.
            for (int y = 0; y < image.height() && !caption; ++y)
                for (int x = 4; x < image.width() - 4 && !caption; ++x)
                    caption = image.pixel(x, y) == text;
            EXPECT_TRUE(caption) << c.driver;
        });
        SendCommand(ID_PROJECT_SETTINGS);
        // OK on a disabled controller 2 takes its driver away.
        if (!c.possible) {
            // The first visit was cancelled and so left the driver alone; it takes a second visit
            // ended with OK to remove it.
            dialogs_.Expect(CDiaProjSet::IDD, IDOK);
            SendCommand(ID_PROJECT_SETTINGS);
            EXPECT_EQ(project->GetDriver(2), nullptr) << c.driver;
        }
        // No answer is scripted for a question about saving, so the document must count as
        // unchanged before its window closes.
        doc->SetModifiedFlag(FALSE);
        GetActiveChildFrame()->SendMessage(WM_CLOSE);
    }
}

TEST_F(ProjectSettingsTest, TheSchemeListFollowsTheModel)
{
    // Must come before NewDocument, whose terminal reads the traits while it is constructed.
    projSetTraits[ids_[0]].schemes = 1;
    ProjectTestTerminal::colorTerminal = 1;
    fs::create_directories(projSetFolder);
    // Written as Night, then Day, while the dialog is expected to list Day first: the order has to
    // come from sorting, not from creation.
    for (const char* name : {"Night", "Day"})
        std::ofstream(projSetFolder + "/" + name + ".clr") << "[ColorScheme]\n";
    // A name with a leading dot; the expected list below has no entry for it.
    std::ofstream(projSetFolder + "/.Hidden.clr") << "";
    CZPWinDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    DProject* project = doc->GetProject();

    struct Case {
        const char* projectScheme;
        const char* saved;
        const char* selected;
    };
    // The project's own scheme wins over the saved one, and the saved one over the default. "Gone"
    // has no file in the folder, so it falls back to the default entry as an empty name does.
    for (Case c : {Case{"Night", "Day", "Night"}, Case{"", "Day", "Day"}, Case{"", "", "[Current default]"},
                   Case{"Gone", "", "[Current default]"}}) {
        project->m_ColorScheme.SetText(c.projectScheme);
        WriteProfileString("ColorScheme", TerminalRegistry::GetNameById(ids_[0]), c.saved);
        dialogs_.Expect(CDiaProjSet::IDD, IDCANCEL, [&](CDialog& d) {
            EXPECT_EQ(Items(d, CDiaProjSet::IDC_SCHEME), (std::vector<CString>{"[Current default]", "Day", "Night"}));
            EXPECT_EQ(Selected(d, CDiaProjSet::IDC_SCHEME), CString(c.selected)) << c.projectScheme;
            EXPECT_EQ(d.GetDlgItem(CDiaProjSet::IDC_SCHEME_TEXT)->GetWindowText(), CString(c.selected));
            for (int id : {CDiaProjSet::IDC_CHANGE_SCHEME, CDiaProjSet::IDC_SCHEME, CDiaProjSet::IDC_SCHEME_GROUP})
                EXPECT_TRUE(Enabled(d, id));
            // A model without schemes empties and disables the choice.
            ChooseModel(d, names_[1]);
            EXPECT_EQ(Combo(d, CDiaProjSet::IDC_SCHEME)->GetCount(), 0);
            for (int id : {CDiaProjSet::IDC_CHANGE_SCHEME, CDiaProjSet::IDC_SCHEME, CDiaProjSet::IDC_SCHEME_GROUP})
                EXPECT_FALSE(Enabled(d, id));
        });
        SendCommand(ID_PROJECT_SETTINGS);
    }

    // The scheme chosen on OK is the project's and the model's saved one.
    dialogs_.Expect(CDiaProjSet::IDD, IDOK, [&](CDialog& d) { Combo(d, CDiaProjSet::IDC_SCHEME)->SelectAsUser(1); });
    SendCommand(ID_PROJECT_SETTINGS);
    // Entry 0 is "[Current default]", so index 1 chosen above is "Day".
    EXPECT_EQ(project->m_ColorScheme.GetString(), CString("Day"));
    EXPECT_EQ(GetProfileString("ColorScheme", TerminalRegistry::GetNameById(ids_[0])), CString("Day"));

    // "Change..." opens the scheme dialog on the chosen model and takes its
    // name back.
    dialogs_.Expect(CDiaProjSet::IDD, IDCANCEL, [&](CDialog& d) {
        // The click returns after the scheme dialog has closed, so the next line already sees the
        // name taken over from it.
        static_cast<CButton*>(d.GetDlgItem(CDiaProjSet::IDC_CHANGE_SCHEME))->Click();
        EXPECT_EQ(Selected(d, CDiaProjSet::IDC_SCHEME), CString("Night"));
    });
    dialogs_.Expect(CDiaColorScheme::IDD, IDOK, [](CDialog& d) {
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/color-scheme.png");
        // Index 2 is "Night", the name the settings dialog is expected to show afterwards.
        static_cast<CComboBox*>(d.GetDlgItem(CDiaColorScheme::IDC_SCHEME))->SelectAsUser(2);
    });
    SendCommand(ID_PROJECT_SETTINGS);
}

TEST_F(ProjectSettingsTest, AModelThatRefusesTheDriverKeepsTheDialogOpen)
{
    CZPWinDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    // A new document starts out modified; clearing the flag lets the last check show that the
    // refused change did not set it.
    doc->SetModifiedFlag(FALSE);
    // Affects the second model alone; the open document stays on the first, which still accepts
    // its driver.
    projSetTraits[ids_[1]].accepts = 0;
    user_.Answer(IDOK);
    dialogs_.Expect(CDiaProjSet::IDD, IDCANCEL, [&](CDialog& d) {
        ChooseModel(d, names_[1]);
        static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
    });
    // Run directly and not through the menu command, so that the result of DoModal can be checked:
    // IDCANCEL proves that the earlier OK did not end the dialog.
    CDiaProjSet dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "OK left the dialog open";
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("Controller not supported by this terminal"));
    EXPECT_EQ(doc->GetProject()->GetTerminal()->GetModelId(), ids_[0]);
    EXPECT_FALSE(doc->IsModified());
}

// A project with an LED on a model with LEDs, its LED window open as its
// only window, changed to a model without LEDs.
class ProjectSettingsConversionTest : public ProjectSettingsTest {
protected:
    void SetUp() override
    {
        // Has to run first: it fills ids_ and resets the traits, and would undo the change on the
        // next line.
        ProjectSettingsTest::SetUp();
        projSetTraits[ids_[1]].leds = 0;
        doc_ = NewDocument();
        ASSERT_NE(doc_, nullptr);
        DLEDContainer* leds = doc_->GetProject()->GetLEDContainer();
        ASSERT_NE(leds, nullptr);
        // Makes sure the first model does support LEDs; otherwise the change of model would take
        // nothing away.
        ASSERT_NE(doc_->GetProject()->GetTerminal()->GetEncoder(kKindLED), nullptr);
        leds->AddTail(new DLED(1));
        // The LED window opens before the block list is destroyed, so the document keeps a view
        // throughout. The view is later looked up by its kind, VIEW_LEDS, not by its class.
        ASSERT_TRUE(OpenViewOfKind(VIEW_LEDS, 0, RUNTIME_CLASS(CViewBlockList)));
        GetBlockListFrame()->DestroyWindow();
        ASSERT_EQ(doc_->GetViews().size(), 1u);
        doc_->SetModifiedFlag(FALSE);
    }
    // Needs an open block list, because the view found is used without a check.
    CFrameWnd* GetBlockListFrame() { return FindView(VIEW_BLOCK_LIST, 0)->GetParentFrame(); }
    // Chooses the second model and confirms the dialog with OK in both tests; `answer` goes to the
    // question about deleting objects that follows.
    void ChangeModel(int answer)
    {
        user_.Answer(answer);
        dialogs_.Expect(CDiaProjSet::IDD, IDOK, [&](CDialog& d) { ChooseModel(d, names_[1]); });
        SendCommand(ID_PROJECT_SETTINGS);
        ASSERT_EQ(user_.Shown().size(), 1u);
        EXPECT_EQ(user_.Shown()[0].text,
                  CString("The project contains objects not supported by this terminal. These will be deleted."));
        EXPECT_EQ(user_.Shown()[0].caption, CString("Terminal change"));
        // The low four bits of a message box type hold its set of buttons; the mask leaves out the
        // icon and other flags.
        EXPECT_EQ(user_.Shown()[0].type & 0xF, UINT(MB_OKCANCEL));
    }

    CZPWinDoc* doc_ = nullptr;
};

TEST_F(ProjectSettingsConversionTest, OkDeletesWhatTheModelLacksAndClosesItsViews)
{
    ChangeModel(IDOK);
    DProject* project = doc_->GetProject();
    EXPECT_EQ(project->GetTerminal()->GetModelId(), ids_[1]);
    // The LED was the project's single one, so its container must now be empty.
    EXPECT_EQ(project->GetLEDContainer()->GetCount(), 0);
    EXPECT_EQ(FindView(VIEW_LEDS, 0), nullptr) << "the LED window closed";
    EXPECT_NE(FindView(VIEW_BLOCK_LIST, 0), nullptr) << "a block list took its place";
    EXPECT_TRUE(doc_->IsModified());

    // Saved and read again, the project keeps its new model.
    const std::string path = folder_.Path("converted.zpa");
    ASSERT_TRUE(project->SaveToFile(path.c_str()));
    // Remembered because the project read back is made current while it loads.
    DProject* current = GetProject();
    DProject reread;
    SetCurrentProject(&reread);
    reread.CreateContents(0);
    // A failure here does not end the test, so the current project is still restored below, before
    // `reread` goes out of scope and would leave a dangling pointer.
    EXPECT_TRUE(reread.LoadFromFile(path.c_str()));
    EXPECT_EQ(reread.GetTerminal()->GetModelId(), ids_[1]);
    SetCurrentProject(current);
}

TEST_F(ProjectSettingsConversionTest, CancelKeepsTheProjectAndTheSavedDefaults)
{
    // A known value set beforehand, so the last check can tell that the refused change did not
    // write the default driver model.
    WriteProfileString("General", "DefaultPLCModel", "TS-2");
    ChangeModel(IDCANCEL);
    DProject* project = doc_->GetProject();
    EXPECT_EQ(project->GetTerminal()->GetModelId(), ids_[0]);
    EXPECT_EQ(project->GetLEDContainer()->GetCount(), 1);
    EXPECT_NE(FindView(VIEW_LEDS, 0), nullptr);
    EXPECT_FALSE(doc_->IsModified()) << "a refused change marks nothing";
    // Still the model SetUp saved: confirming the dialog must not store the choice once the
    // question was cancelled.
    EXPECT_EQ(GetProfileString("General", "Terminal"), TerminalRegistry::GetNameById(ids_[0]));
    EXPECT_EQ(GetProfileString("General", "DefaultPLCModel"), CString("TS-2"));
}

} // namespace
