// The colour scheme dialog as a user works it: saving a scheme and its
// file, loading one that lacks keys, editing several rows at once, the
// refusals, deleting, painting the project with a scheme, and the scheme
// list of a combo box with its choice by name.
#include "platform/base/File.h"
#include "platform/ui/Controls.h"
#include "platform/ui/QtWindow.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DColorScheme.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrTrend.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CDiaColor.h"
#include "ui/framework/CDiaNewFilename.h"
#include "ui/framework/ColorSchemeCombo.h"
#include "ui/setup/CDiaColorScheme.h"
#include "ui/sheets/CColorSelect.h"

#include <QGroupBox>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Works the colour scheme dialog against real scheme files in a scratch folder and checks the
// files, the dialog's working scheme and the painted project objects. Scheme files are found
// through a replaceable folder function, and this variable is what the replacement answers with,
// so changing it redirects later look-ups. A test writes its files, queues the steps and answers
// for the dialogs and messages to come, and then runs the dialog, which blocks until the steps
// have closed it or the queued answer does. The folder function is process-wide, so the previous
// one is put back afterwards.
std::string schemeDialogFolder;

// A plain function with a fixed signature, so it cannot carry a fixture along and reads the folder
// from the variable above. The result is the length of the path.
int schemeDialogFolderOf(Terminal*, CString& folder)
{
    folder = schemeDialogFolder.c_str();
    return folder.GetLength();
}

// Reads the whole file in one go. A file that cannot be opened gives an empty string, so the
// checks on its content fail instead of the read.
std::string schemeDialogRead(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ColorSchemeDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        schemeDialogFolder = folder_.Path("COLOR");
        // The folder has to exist before a test writes its scheme files, since opening an ofstream
        // does not create folders.
        std::filesystem::create_directories(schemeDialogFolder);
        // Keeps the function that was installed before, for TearDown to restore.
        previous_ = SetColorFolderBuilder(&schemeDialogFolderOf);
    }
    void TearDown() override { SetColorFolderBuilder(previous_); }

    std::string SchemePath(const char* name) const { return schemeDialogFolder + "/" + name + ".clr"; }
    // Runs the dialog on a scheme name with the steps; answers its result.
    int Run(const char* name, ScriptedDialogs::Steps steps, int answer = IDCANCEL)
    {
        dialogs_.Expect(CDiaColorScheme::IDD, answer, std::move(steps));
        CDiaColorScheme dialog;
        dialog.SetModel(project_.GetTerminal());
        dialog.SetSchemeName(name);
        const int result = dialog.DoModal();
        // Read after DoModal, so chosen_ holds the name the dialog ended with and not the one it
        // was given.
        chosen_ = dialog.GetSchemeName();
        return result;
    }
    // A cast to a reference throws if the dialog is of another class, so a wrong dialog cannot go
    // unnoticed.
    static CDiaColorScheme& Dialog(CDialog& d) { return dynamic_cast<CDiaColorScheme&>(d); }
    static QListWidget* Fields(CDialog& d)
    {
        return qobject_cast<QListWidget*>(FindControl(&d, CDiaColorScheme::IDC_FIELDS));
    }
    static std::vector<std::string> Rows(CDialog& d)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < Fields(d)->count(); ++i)
            rows.push_back(Fields(d)->item(i)->text().toStdString());
        return rows;
    }
    // Clicks the row of that text, with Ctrl to add it to the selection.
    static void ClickRow(CDialog& d, const char* text, bool add)
    {
        QListWidget* list = Fields(d);
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        // Two rows with the same text would make the click ambiguous, so exactly one match is
        // required.
        ASSERT_EQ(found.size(), 1) << text;
        const QRect r = list->visualItemRect(found.front());
        // visualItemRect answers in coordinates of the viewport, so the click has to go to the
        // viewport and not to the list widget around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier, r.center());
    }
    static void ChooseShow(CDialog& d, const char* text)
    {
        auto* show = dynamic_cast<CComboBox*>(d.GetDlgItem(CDiaColorScheme::IDC_SHOW));
        ASSERT_NE(show, nullptr);
        // The search with -1 covers the list from its start. SelectAsUser picks the entry the way
        // a user does, so the dialog reacts and filters its rows.
        show->SelectAsUser(show->FindStringExact(-1, text));
    }

    ScratchFolder folder_{"pnf-schemes"};
    GraphicProject project_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ColorFolderBuilder previous_ = nullptr;
    CString chosen_;
};

TEST_F(ColorSchemeDialogTest, SaveAsWritesEveryEntryAndAFileWithoutSomeKeysKeepsTheDefaults)
{
    const DColorScheme defaults;
    // An empty name stands for the default scheme, which the dialog shows as "[Current default]".
    const int result = Run("", [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Color Scheme");
        EXPECT_EQ(d.GetDlgItemText(CDiaColorScheme::IDC_SCHEME), "[Current default]");
        EXPECT_FALSE(d.GetDlgItem(CDiaColorScheme::IDC_DELETE)->IsWindowEnabled());
        // The prompt opens inside PressButton below, so its steps must be queued first.
        dialogs_.Expect(CDiaNewFilename::IDD, IDOK, [](CDialog& prompt) {
            EXPECT_EQ(prompt.GetWindowText(), "Save color scheme");
            auto* group = qobject_cast<QGroupBox*>(FindControl(&prompt, CDiaNewFilename::IDC_LABEL));
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->title(), QString("Color scheme"));
            EXPECT_EQ(prompt.GetDlgItemText(CDiaNewFilename::IDC_NAME), "");
            TypeInto(&prompt, CDiaNewFilename::IDC_NAME, "BLUE");
        });
        d.PressButton(CDiaColorScheme::IDC_SAVE_AS);
        // Saving also switches the dialog to the new scheme: the name is selected, Delete becomes
        // available and nothing is left unsaved.
        EXPECT_EQ(d.GetDlgItemText(CDiaColorScheme::IDC_SCHEME), "BLUE");
        EXPECT_TRUE(d.GetDlgItem(CDiaColorScheme::IDC_DELETE)->IsWindowEnabled());
        EXPECT_EQ(Dialog(d).IsDirty(), 0);
        d.PressButton(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosen_, "BLUE");

    // One section, NumberOfColors first, then the 68 keys in index order,
    // in decimal.
    std::istringstream file(schemeDialogRead(SchemePath("BLUE")));
    std::vector<std::string> lines;
    // Takes line ends with or without a carriage return and drops blank lines, so that only the
    // content is compared.
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line.back() == '\r')
            lines.push_back(line.substr(0, line.size() - 1));
        else if (!line.empty())
            lines.push_back(line);
    // The section line, NumberOfColors and 68 entries make 70 lines.
    ASSERT_EQ(lines.size(), 70u);
    EXPECT_EQ(lines[0], "[ColorScheme]");
    EXPECT_EQ(lines[1], "NumberOfColors=16");
    for (int i = 0; i < DColorScheme::GetCount(); ++i)
        EXPECT_EQ(lines[size_t(i) + 2], std::string(DColorScheme::GetEntryName(i).c_str()) + "=" +
                                            std::to_string(defaults.GetColor(i).GetValue()));
    // rfind with position 0 can match only at the start, so a result of 0 means that the line
    // begins with the key.
    EXPECT_EQ(lines[2].rfind("GraphicBlockBgColor=", 0), 0u);
    EXPECT_EQ(lines[69].rfind("GrSysMonitorBgColor=", 0), 0u);

    // A name with a letter outside ASCII is the file the project loads.
    Run("BLUE", [&](CDialog& d) {
        dialogs_.Expect(CDiaNewFilename::IDD, IDOK, [](CDialog& prompt) {
            EXPECT_EQ(prompt.GetDlgItemText(CDiaNewFilename::IDC_NAME), "BLUE");
            // The literal is split because a hex escape takes in every hex digit that follows it,
            // and B is one.
            TypeInto(&prompt, CDiaNewFilename::IDC_NAME,
                     "\xC4"
                     "B");
        });
        d.PressButton(CDiaColorScheme::IDC_SAVE_AS);
        EXPECT_EQ(d.GetDlgItemText(CDiaColorScheme::IDC_SCHEME), "\xC4"
                                                                 "B");
    });
    // The dialog above was closed with Cancel, yet the file is there to load: Save As writes at
    // once and does not wait for OK.
    EXPECT_EQ(project_.Get()->LoadColorScheme("\xC4"
                                              "B"),
              1);

    // A file with one key: that entry from the file, the rest defaults.
    std::ofstream(SchemePath("PART")) << "[ColorScheme]\nGrAnaBarBgColor=9\n";
    Run("PART", [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(CDiaColorScheme::IDC_SCHEME), "PART");
        const DColorScheme& scheme = Dialog(d).GetWorkingScheme();
        EXPECT_EQ(scheme.GetColor(13).GetValue(), 9u);
        // NumberOfColors is missing from the file as well and falls back in the same way as the
        // colours.
        EXPECT_EQ(scheme.GetNumberOfColors(), defaults.GetNumberOfColors());
        // Spot checks: the first and last entries, the direct neighbour of the one that was set,
        // and one further on.
        for (int i : {0, 14, 54, 67})
            EXPECT_EQ(scheme.GetColor(i).GetValue(), defaults.GetColor(i).GetValue()) << i;
    });
}

TEST_F(ColorSchemeDialogTest, RowsOfTwoColoursTakeOnePickTogether)
{
    // The two keys are entries 13 and 15 of the scheme.
    std::ofstream(SchemePath("MIX")) << "[ColorScheme]\nGrAnaBarBgColor=1\nGrAnaBarFillColor=2\n";
    Run("MIX", [&](CDialog& d) {
        CDiaColorScheme& dialog = Dialog(d);
        ClickRow(d, "Bargraph - Background color", false);
        EXPECT_EQ(dialog.GetEditColor().GetValue(), 1u);
        ClickRow(d, "Bargraph - Fill color", true);
        // 0xFFFF is the value for no colour. With 1 and 2 selected together there is no single
        // colour to show, so the edit field holds this instead.
        EXPECT_EQ(dialog.GetEditColor().GetValue(), 0xFFFFu);
        // Storing the mixed colour changes nothing.
        dialog.StoreEditColor();
        EXPECT_EQ(dialog.GetWorkingScheme().GetColor(13).GetValue(), 1u);
        EXPECT_EQ(dialog.IsDirty(), 0);

        // The Edit button's colour dialog: cell 12 goes into both rows.
        dialogs_.Expect(CDiaColor::IDD, IDCANCEL, [](CDialog& colors) {
            auto* grid = dynamic_cast<CColorSelect*>(colors.GetDlgItem(CDiaColor::IDC_GRID));
            ASSERT_NE(grid, nullptr);
            const CRect r = grid->GetCellRect(12);
            QTest::mouseClick(WidgetOf(grid), Qt::LeftButton, {}, QPoint(r.left + 5, r.top + 5));
        });
        // The click opens the colour dialog and comes back after the pick, so both entries can be
        // checked on the next lines.
        dynamic_cast<CButton*>(d.GetDlgItem(CDiaColorScheme::IDC_EDIT))->Click();
        EXPECT_EQ(dialog.GetWorkingScheme().GetColor(13).GetValue(), 12u);
        EXPECT_EQ(dialog.GetWorkingScheme().GetColor(15).GetValue(), 12u);
        EXPECT_EQ(dialog.IsDirty(), 1);

        // Another filter keeps the edits; OK writes the changed scheme.
        ChooseShow(d, "Text");
        EXPECT_EQ(Rows(d).front(), "ASCII text -Text color");
        d.PressButton(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    // Reads the file from disk after the dialog has gone: the second row's value, once 2, was
    // saved by OK.
    EXPECT_NE(schemeDialogRead(SchemePath("MIX")).find("GrAnaBarFillColor=12"), std::string::npos);
}

TEST_F(ColorSchemeDialogTest, TheDefaultCannotBeChangedOrDeleted)
{
    // The refusals come as message boxes, and no answers are queued for them in this test.
    user_.TolerateMessages();
    Run("[Current default]", [&](CDialog& d) {
        // Only the filter changed: still a change of the default.
        ChooseShow(d, "Scale");
        // The changed flag is set by choosing a filter, with no colour edited. That is enough to
        // make OK try to save, and so to be refused.
        EXPECT_EQ(Dialog(d).IsDirty(), 1);
        d.PressButton(IDOK);
        // The refusal leaves the dialog open, so the user can still save under another name.
        EXPECT_FALSE(d.IsEnded());
        // Guards the calls of back() below, which need at least one message.
        ASSERT_FALSE(user_.Shown().empty());
        EXPECT_EQ(user_.Shown().back().text, "Cannot change [Current default].");
        EXPECT_EQ(user_.Shown().back().caption, "Color scheme");
        // Delete answers with a refusal of its own, in addition to the disabled button that the
        // first test sees for the default.
        d.PressButton(CDiaColorScheme::IDC_DELETE);
        EXPECT_EQ(user_.Shown().back().text, "Can not delete [Current default].");
    });
}

TEST_F(ColorSchemeDialogTest, DeletingTheChosenSchemeFallsBackToTheDefault)
{
    user_.TolerateMessages();
    for (const char* name : {"KEEP", "GONE", "LOCKED"})
        std::ofstream(SchemePath(name)) << "[ColorScheme]\nGrAnaBarBgColor=3\n";
    Run("GONE", [&](CDialog& d) {
        // The prompt comes up with the current scheme filled in; these steps type nothing, so OK
        // deletes GONE.
        dialogs_.Expect(CDiaNewFilename::IDD, IDOK, [](CDialog& prompt) {
            EXPECT_EQ(prompt.GetWindowText(), "Delete color scheme");
            EXPECT_EQ(prompt.GetDlgItemText(CDiaNewFilename::IDC_NAME), "GONE");
        });
        d.PressButton(CDiaColorScheme::IDC_DELETE);
        EXPECT_FALSE(CFile::Exists(SchemePath("GONE").c_str()));
        EXPECT_EQ(d.GetDlgItemText(CDiaColorScheme::IDC_SCHEME), "[Current default]");
        // Falling back changes more than the name: the working colours are the defaults again,
        // where the deleted file had 3 for this entry.
        EXPECT_EQ(Dialog(d).GetWorkingScheme().GetColor(13).GetValue(), DColorScheme().GetColor(13).GetValue());

        // Another scheme by name: the choice stays; a file that refuses
        // to go stays with its message.
        SelectColorSchemeName(dynamic_cast<CComboBox*>(d.GetDlgItem(CDiaColorScheme::IDC_SCHEME)), "KEEP");
        // Selecting an entry from code sends no notification, so the dialog is told by hand: the
        // control id in the low word, CBN_SELCHANGE in the high word.
        d.SendMessage(WM_COMMAND, WPARAM(CDiaColorScheme::IDC_SCHEME | (CBN_SELCHANGE << 16)), 0);
        // Makes the removal of LOCKED fail with EACCES for as long as this object lives, which is
        // to the end of the steps.
        FileFaultInjector refused(FileStep::remove, 1, EACCES, "LOCKED");
        dialogs_.Expect(CDiaNewFilename::IDD, IDOK,
                        [](CDialog& prompt) { TypeInto(&prompt, CDiaNewFilename::IDC_NAME, "LOCKED"); });
        d.PressButton(CDiaColorScheme::IDC_DELETE);
        EXPECT_TRUE(CFile::Exists(SchemePath("LOCKED").c_str()));
        EXPECT_EQ(user_.Shown().back().text, "Color scheme is read-only.");
        // The name typed into the prompt need not be the scheme in use, so the choice stays on
        // KEEP after the failure.
        EXPECT_EQ(d.GetDlgItemText(CDiaColorScheme::IDC_SCHEME), "KEEP");
    });
}

TEST_F(ColorSchemeDialogTest, ApplyPaintsTheProjectExceptShapesSystemBlocksAndOtherGroups)
{
    DProject* project = project_.Get();
    if (!project->GetBlockContainer())
        project->CreateContents(0);
    auto* block = dynamic_cast<DGraphicBlock*>(project->GetBlockContainer()->GetOrCreateBlock(7, 1));
    ASSERT_NE(block, nullptr);
    // The raw pointers are kept so that the objects can be read after the dialog has painted them.
    auto* bar = new DGrAnaBar(10, 10);
    auto* line = new DGrLine(0, 0, 20, 20);
    auto* trend = new DGrTrend;
    for (DBase* object : std::initializer_list<DBase*>{bar, line, trend})
        block->AddTail(object);
    // Differs from the 10 that the scheme has for lines, so the check below can tell an untouched
    // line from a painted one.
    line->SetFgColor(DFColor(5));
    // A bar on a system block keeps its colour.
    auto* system = new DSystemBlock(900);
    ASSERT_TRUE(project->GetBlockContainer()->AddTail(system));
    auto* systemBar = new DGrAnaBar(10, 10);
    ASSERT_TRUE(system->AddTailNoSize(systemBar));
    // The same kind of bar as on block 7, with 2 against the scheme's 9, so only the block it is
    // on makes the difference.
    systemBar->m_BgColor.SetValue(2);
    DAlarmGroupContainer* groups = project->GetAlarmGroupContainer();
    ASSERT_NE(groups, nullptr);
    auto* other = new DAlarmGroup;
    other->m_GroupName.SetText("OTHER", 0);
    // A group by another name than DEFAULT; its 3 must survive the scheme's 11.
    other->m_ActiveBgColor.SetValue(3);
    groups->AddTail(other);
    DAlarmGroup* defaultGroup = groups->FindGroup("DEFAULT");
    // The project may come with a DEFAULT group or without one; the test needs one, as that is the
    // group the scheme paints.
    if (!defaultGroup) {
        defaultGroup = new DAlarmGroup;
        defaultGroup->m_GroupName.SetText("DEFAULT", 0);
        groups->AddTail(defaultGroup);
    }

    std::ostringstream text;
    text << "[ColorScheme]\nGrAnaBarBgColor=9\nGrLineFgColor=10\nAlarmGroupActiveBgColor=11\n";
    const char* plots[] = {"One", "Two", "Three", "Four", "Five", "Six"};
    // Gives the six plots the colours 1 to 6, all different, so a mix-up of the order would show.
    for (int i = 0; i < 6; ++i)
        text << "GrTrendPlot" << plots[i] << "Color=" << (1 + i) << "\n";
    std::ofstream(SchemePath("PAINT")) << text.str();

    // The answer has to be queued before the dialog runs, because Apply asks its question from
    // inside the button press.
    user_.Answer(IDYES);
    Run("PAINT", [&](CDialog& d) { d.PressButton(CDiaColorScheme::IDC_APPLY); });
    // Apply asks once for the whole project and not once for each block or object.
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text,
              "All objects (except lines, ellipses,\nrectangles, and arcs) in all blocks will\nbe "
              "updated. Undo is not avalible.\nContinue?");
    EXPECT_EQ(bar->m_BgColor.GetValue(), 9u);
    EXPECT_EQ(systemBar->m_BgColor.GetValue(), 2u);
    DFColor fg;
    line->GetFgColor(fg);
    EXPECT_EQ(fg.GetValue(), 5u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(trend->m_PlotColor[i].GetValue(), unsigned(1 + i)) << i;
    EXPECT_EQ(defaultGroup->m_ActiveBgColor.GetValue(), 11u);
    EXPECT_EQ(other->m_ActiveBgColor.GetValue(), 3u);

    // With the box ticked the line follows; No changes nothing.
    user_.Answer(IDYES);
    Run("PAINT", [&](CDialog& d) {
        // Ticking the box lifts the exception for shapes, so the line goes from 5 to the scheme's
        // 10.
        d.CheckDlgButton(CDiaColorScheme::IDC_APPLY_TO_ALL, 1);
        d.PressButton(CDiaColorScheme::IDC_APPLY);
    });
    line->GetFgColor(fg);
    EXPECT_EQ(fg.GetValue(), 10u);
    // Set back from 9, so that painting in spite of the No would show.
    bar->m_BgColor.SetValue(2);
    user_.Answer(IDNO);
    Run("PAINT", [&](CDialog& d) { d.PressButton(CDiaColorScheme::IDC_APPLY); });
    EXPECT_EQ(bar->m_BgColor.GetValue(), 2u);
}

TEST_F(ColorSchemeDialogTest, ATwoCurveTrendListsTwoPlotColours)
{
    Run("", [&](CDialog& d) {
        // The rows follow what the terminal's trend can draw: the scheme has six plot colours, but
        // only the first two are offered here.
        ChooseShow(d, "Plot, curve, fill");
        const std::vector<std::string> rows = Rows(d);
        auto has = [&](const char* text) { return std::find(rows.begin(), rows.end(), text) != rows.end(); };
        EXPECT_TRUE(has("Trend - Plot color (1)"));
        EXPECT_TRUE(has("Trend - Plot color (2)"));
        EXPECT_FALSE(has("Trend - Plot color (3)"));
        EXPECT_FALSE(has("Trend - Plot color (6)"));
        // Sorted byte by byte.
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    });
}

// A terminal without a colour display: "Apply" still asks, then paints
// nothing.
TEST(ColorSchemeMonochromeTest, ApplyChangesNothingWithoutAColourDisplay)
{
    ScratchFolder folder("pnf-schemes-mono");
    schemeDialogFolder = folder.Path("COLOR");
    std::filesystem::create_directories(schemeDialogFolder);
    const ColorFolderBuilder previous = SetColorFolderBuilder(&schemeDialogFolderOf);
    GraphicTerminal::Options options;
    options.color = false;
    GraphicProject project(options);
    if (!project.Get()->GetBlockContainer())
        project.Get()->CreateContents(0);
    auto* block = dynamic_cast<DGraphicBlock*>(project.Get()->GetBlockContainer()->GetOrCreateBlock(7, 1));
    ASSERT_NE(block, nullptr);
    auto* bar = new DGrAnaBar(10, 10);
    block->AddTail(bar);
    // The bar has 1 and the scheme 0, so any painting would be visible in the last check.
    bar->m_BgColor.SetValue(1);
    std::ofstream(schemeDialogFolder + "/PAINT.clr") << "[ColorScheme]\nGrAnaBarBgColor=0\n";

    ScriptedUser user;
    ScriptedDialogs dialogs;
    user.Answer(IDYES);
    dialogs.Expect(CDiaColorScheme::IDD, IDCANCEL, [](CDialog& d) { d.PressButton(CDiaColorScheme::IDC_APPLY); });
    CDiaColorScheme dialog;
    dialog.SetModel(project.GetTerminal());
    dialog.SetSchemeName("PAINT");
    dialog.DoModal();
    // The question still comes although the Yes has no effect.
    EXPECT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(bar->m_BgColor.GetValue(), 1u);
    SetColorFolderBuilder(previous);
}

// Adds nothing to the fixture; the separate name groups the combo box test on its own.
class ColorSchemeComboTest : public ColorSchemeDialogTest {};

TEST_F(ColorSchemeComboTest, ListsTheSchemesAndChoosesByName)
{
    // The last name is the UTF-8 form of a letter that the list shows as the single byte 0xC4, so
    // reading the folder includes a conversion.
    for (const char* name : {"b", "A", "AB", "\xC3\x84"})
        std::ofstream(SchemePath(name)) << "[ColorScheme]\n";
    // Three entries that must not be listed: a hidden file, a file with another extension and a
    // folder whose name ends in .clr.
    std::ofstream(schemeDialogFolder + "/.hidden.clr") << "";
    std::ofstream(schemeDialogFolder + "/notes.txt") << "";
    std::filesystem::create_directories(schemeDialogFolder + "/dir.clr");

    // A plain CDialog on the scheme dialog's template supplies the combo box without the scheme
    // dialog's own handling of it.
    CDialog host(CDiaColorScheme::IDD);
    dialogs_.Expect(CDiaColorScheme::IDD, IDCANCEL, [&](CDialog& d) {
        CComboBox combo;
        ASSERT_TRUE(combo.SubclassDlgItem(CDiaColorScheme::IDC_SCHEME, &d));
        EXPECT_EQ(FillColorSchemeCombo(&combo, project_.GetTerminal()), 1);
        std::vector<std::string> items;
        for (int i = 0; i < combo.GetCount(); ++i)
            items.push_back(combo.GetLBText(i).c_str());
        // The default entry and the four scheme files.
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[0], "[Current default]");
        // Upper case sorts before lower case, so b follows AB. With these at 1 to 3, the non-ASCII
        // name takes the last place.
        EXPECT_EQ(std::vector<std::string>(items.begin() + 1, items.begin() + 4),
                  (std::vector<std::string>{"A", "AB", "b"}));
        EXPECT_NE(std::find(items.begin(), items.end(), "\xC4"), items.end());
        // Filling leaves nothing selected; choosing an entry is the job of SelectColorSchemeName.
        EXPECT_EQ(combo.GetCurSel(), -1);
        struct Case {
            const char* name;
            int selected;
        };
        // The result is the index selected. Case is ignored, so "a" finds A at 1 and "B" finds b
        // at 3, while "Z" matches nothing and ends at the default, 0.
        for (Case c :
             {Case{"A", 1}, Case{"a", 1}, Case{"AB", 2}, Case{"B", 3}, Case{"Z", 0}, Case{"[current default]", 0}})
            EXPECT_EQ(SelectColorSchemeName(&combo, c.name), c.selected) << c.name;
        // Without an exact match the prefix is looked for from the third
        // item on.
        combo.ResetContent();
        for (const char* item : {"[Current default]", "AX", "ABC", "AB"})
            combo.AddString(item);
        // AX at index 1 starts with A too, but the search for a prefix begins at index 2, so ABC
        // is chosen. No item is exactly "A", which would have won.
        EXPECT_EQ(SelectColorSchemeName(&combo, "A"), 2);

        // A folder path too long to list: only the default.
        schemeDialogFolder.assign(260, 'x');
        EXPECT_EQ(FillColorSchemeCombo(&combo, project_.GetTerminal()), 0);
        EXPECT_EQ(combo.GetCount(), 1);
        // A model without a colour folder: the default alone, and no failure.
        schemeDialogFolder.clear();
        EXPECT_EQ(FillColorSchemeCombo(&combo, project_.GetTerminal()), 1);
        // The box held entries from before, so a count of 1 also shows that each fill starts by
        // emptying it.
        ASSERT_EQ(combo.GetCount(), 1);
        EXPECT_EQ(combo.GetLBText(0), CString("[Current default]"));
    });
    // The steps queued above run only now, while the host is open.
    host.DoModal();
}

} // namespace
