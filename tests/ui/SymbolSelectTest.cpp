// The symbol picker and the picture import behind its "&Import": the
// source a name opens on, the list per source, the names an imported file
// gets (too long, built in, already there), stopping on a failed file or
// a cancelled progress, and the preview's reduction and mask colour.
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "render/DibUtilities.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/SymbolPictureImport.h"
#include "ui/framework/CDiaColorRes.h"
#include "ui/framework/CSymbolAlreadyExistDlg.h"
#include "ui/framework/CSymbolNameDlg.h"
#include "ui/sheets/CSymbolSelect.h"
#include "ui/shell/CDiaProgress.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The order matters: ARROW is row 0 of the built-in list, which a picker opened without a name
// selects, and VALVE is row 1 and also the name that valve.bmp collides with.
const char* const kSymbolSelectBuiltIn[] = {"ARROW", "VALVE", nullptr};

// A test calls Open() first, since project_ is null until then and Library() dereferences it.
// Dialog answers are queued in script_ and message box answers in user_ before the action that
// opens them, because modal calls return only when the dialog has been answered.
class SymbolSelectTest : public ::testing::Test {
protected:
    // The encoder decides the naming rules a test sees: TOSymbol_K700 cuts to 8 capitals,
    // TOSymbol_K700_620 keeps a long name beside the short one.
    void Open(const char* encoder)
    {
        GraphicTerminal::Options options;
        options.symbolEncoder = encoder;
        options.builtInSymbols = kSymbolSelectBuiltIn;
        // Destroys the old project before the new one is built; the assignment below alone would
        // have both alive at once.
        project_.reset();
        project_ = std::make_unique<GraphicProject>(options);
        project_->Get()->CreateContents(1);
        // The profile is not part of the project, so a source remembered by an earlier Open() or a
        // clicked radio button would otherwise carry over.
        WriteProfileInt("General", "Show built in symbols", 0);
    }
    DSymbolContainer* Library() const { return project_->Get()->GetSymbolContainer(); }
    // Appends a heap symbol with AddTail() and leaves it to the library. The pointer returned
    // serves further setup, such as the mask colour of BIG.
    DSymbol* AddSymbol(const char* name, int width, int height, const char* longName = "")
    {
        auto* symbol = new DSymbol;
        symbol->m_Name.AssignText(name);
        symbol->m_LongName.AssignText(longName);
        symbol->CreateBlankBitmap(width, height);
        Library()->AddTail(symbol);
        return symbol;
    }
    // Gives "short/long" for each symbol in library order, so "PIPE/pipe", or "MY_PUMP/" when
    // there is no long name. Compare Rows(), which gives the order shown in the picker.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // The loop ends on the null that GetAtIndex() returns behind the last symbol.
        for (int i = 0; DSymbol* s = Library()->GetAtIndex(i); ++i)
            names.push_back(std::string(s->m_Name.GetString().c_str()) + "/" + s->m_LongName.GetString().c_str());
        return names;
    }
    // A 24-bit bitmap file of 10 x 6 pixels.
    std::string Picture(const char* name)
    {
        Dib dib = Dib::Create(10, 6, 24);
        const std::string path = folder_.Path(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a string.
        EXPECT_EQ(SaveDibFile(dib, path.c_str()), 0);
        return path;
    }
    static std::vector<CString> Rows(CSymbolSelect& picker)
    {
        std::vector<CString> rows;
        for (int row = 0; row < picker.GetList().GetItemCount(); ++row)
            rows.push_back(picker.GetList().GetItemText(row, 0));
        return rows;
    }
    // A missing control and one that is no button both give null here. The ASSERT leaves just this
    // helper, so the calling test goes on.
    static void Click(CWnd& dialog, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(FindControl(&dialog, id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // The file dialog chooses the files of the scratch folder, then the
    // colour conversion is answered.
    void ChooseFiles(const std::string& names, int conversionAnswer = IDOK)
    {
        // The names are captured by value: the steps run when the dialog opens, after
        // ChooseFiles() has returned.
        script_.Expect(AFX_IDD_FILEOPEN, IDOK, [this, names](CDialog& d) {
            auto& files = static_cast<CFileDialog&>(d);
            EXPECT_EQ(files.m_ofn.lpstrTitle, "Import");
            // The combined entry and the seven formats read here: "All Files"
            // stands after the list's end.
            EXPECT_EQ(files.GetFilters().size(), 8u);
            EXPECT_EQ(files.GetFilters().back().first, "TIF - Tagged Image File Format");
            // The folder must be set before the names, which are bare file names and are looked up
            // in it.
            files.ChangeFolder(folder_.Path("").c_str());
            files.SetFileNameText(names.c_str());
        });
        // Queued once for the whole selection, since the conversion is asked once and then holds
        // for each file of the import.
        script_.Expect(CDiaColorRes::IDD, conversionAnswer);
    }

    std::unique_ptr<GraphicProject> project_;
    ScratchFolder folder_{"symbol-select"};
    ScriptedDialogs script_;
    ScriptedUser user_;
};

// A given name decides the source. Without one the profile decides, unless the library is empty,
// which leads to the built-in symbols.
TEST_F(SymbolSelectTest, ANameOpensOnItsSourceAndAnEmptyLibraryOnTheBuiltInOnes)
{
    struct Case {
        const char* name;
        int profile;
        bool userSymbols;
        int source;
        const char* selected;
    };
    // The first two rows set the profile against the name's source: VALVE with 0 must still open
    // on the built-in list and PUMP with 1 on the user's, so the name has to win.
    const Case cases[] = {
        {"VALVE", 0, true, CSymbolSelect::SOURCE_BUILT_IN, "VALVE"},
        {"PUMP", 1, true, CSymbolSelect::SOURCE_USER, "PUMP"},
        {"", 0, true, CSymbolSelect::SOURCE_USER, "MOTOR"},      // row 0 of the sorted list
        {"", 1, true, CSymbolSelect::SOURCE_BUILT_IN, "ARROW"},  // the profile's choice
        {"", 0, false, CSymbolSelect::SOURCE_BUILT_IN, "ARROW"}, // nothing of the user's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.profile));
        Open("TOSymbol_K700");
        if (c.userSymbols) {
            AddSymbol("PUMP", 12, 8);
            AddSymbol("MOTOR", 30, 20);
        }
        // Has to follow Open(), which sets the same entry back to 0.
        WriteProfileInt("General", "Show built in symbols", c.profile);
        CSymbolSelect dialog(c.name);
        script_.Expect(CSymbolSelect::IDD, IDOK, [&](CDialog& d) {
            auto& picker = static_cast<CSymbolSelect&>(d);
            EXPECT_EQ(picker.GetSource(), c.source);
            // A user symbol has four columns, beginning with name, width and height; a built-in
            // one has just its name.
            EXPECT_EQ(picker.GetList().GetColumnCount(), c.source == CSymbolSelect::SOURCE_USER ? 4 : 1);
            const int row = picker.GetList().GetSingleSelection();
            ASSERT_GE(row, 0);
            EXPECT_EQ(picker.GetList().GetItemText(row, 0), c.selected);
            if (c.source == CSymbolSelect::SOURCE_USER) {
                // MOTOR was added after PUMP, so finding it in row 0 shows that the list is sorted
                // by name.
                EXPECT_EQ(picker.GetList().GetItemText(0, 0), "MOTOR");
                EXPECT_EQ(picker.GetList().GetItemText(0, 1), "30");
                EXPECT_EQ(picker.GetList().GetItemText(0, 2), "20");
            }
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetSelectedName(), c.selected);
    }
}

TEST_F(SymbolSelectTest, TheRadioButtonsSwitchTheListAndAreRemembered)
{
    Open("TOSymbol_K700");
    AddSymbol("PUMP", 12, 8);
    CSymbolSelect dialog("PUMP");
    script_.Expect(CSymbolSelect::IDD, IDOK, [&](CDialog& d) {
        auto& picker = static_cast<CSymbolSelect&>(d);
        Click(d, CSymbolSelect::IDC_BUILT_IN);
        EXPECT_EQ(picker.GetSource(), CSymbolSelect::SOURCE_BUILT_IN);
        EXPECT_EQ(Rows(picker), (std::vector<CString>{"ARROW", "VALVE"}));
        // The default of -1 tells an entry that was never written from a stored 0.
        EXPECT_EQ(GetProfileInt("General", "Show built in symbols", -1), 1);
        picker.GetList().ClickRow(1);
        EXPECT_EQ(picker.GetSelectedName(), "VALVE");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetSelectedName(), "VALVE");
}

TEST_F(SymbolSelectTest, ImportedFilesBecomeSymbolsNamedAfterThemAndTheListShowsThem)
{
    Open("TOSymbol_K700"); // names of 8 capitals at most
    // The space becomes an underscore and the letters capitals: MY_PUMP has 7 characters, fits the
    // 8 allowed and raises no question.
    Picture("my pump.bmp");
    Picture("long name.bmp");
    Picture("valve.bmp");
    CSymbolSelect dialog("ARROW");
    // The picker is left with Cancel, yet the library is checked afterwards: imported symbols
    // stay, as Cancel gives up the selection and not the import.
    script_.Expect(CSymbolSelect::IDD, IDCANCEL, [&](CDialog& d) {
        ChooseFiles("\"my pump.bmp\" \"long name.bmp\" \"valve.bmp\"");
        // "LONG_NAME" is cut to "LONG_NAM" and asked; "VALVE" is built in.
        script_.Expect(CSymbolNameDlg::IDD, IDOK, [](CDialog& n) {
            EXPECT_EQ(n.GetWindowText(), "Symbol filename too long.");
            EXPECT_EQ(n.GetDlgItemText(CSymbolNameDlg::IDC_PROMPT), "New name:");
            EXPECT_EQ(n.GetDlgItemText(CSymbolNameDlg::IDC_NAME), "LONG_NAM");
            TypeInto(&n, CSymbolNameDlg::IDC_NAME, "LONGNAME");
        });
        script_.Expect(CSymbolNameDlg::IDD, IDOK, [](CDialog& n) {
            EXPECT_EQ(n.GetWindowText(), "Symbol name must not be same as a predefined symbol.");
            TypeInto(&n, CSymbolNameDlg::IDC_NAME, "VALVE2");
        });
        // The file dialog, the conversion and both name dialogs run inside this click, so they had
        // to be queued above in the order in which they come up.
        Click(d, CSymbolSelect::IDC_IMPORT);
        auto& picker = static_cast<CSymbolSelect&>(d);
        EXPECT_EQ(picker.GetSource(), CSymbolSelect::SOURCE_USER);
        EXPECT_EQ(Rows(picker), (std::vector<CString>{"LONGNAME", "MY_PUMP", "VALVE2"}));
        // The selection goes to row 0 of the sorted list and not to MY_PUMP, the first file
        // imported.
        EXPECT_EQ(picker.GetSelectedName(), "LONGNAME");
    });
    dialog.DoModal();
    // The library keeps the order of the import, while the list above is sorted.
    EXPECT_EQ(Names(), (std::vector<std::string>{"MY_PUMP/", "LONGNAME/", "VALVE2/"}));
    DSymbol* pump = Library()->FindSymbol("MY_PUMP");
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->m_XSize.GetValue(), 10u);
    EXPECT_EQ(pump->m_DateCreated.GetString().GetLength(), 10);
    EXPECT_EQ(GetProfileString("General", "Symbols import path", ""), CString(folder_.Path("").c_str()));
    EXPECT_TRUE(user_.Shown().empty());
}

TEST_F(SymbolSelectTest, AnExistingNameIsOverwrittenKeepingItsShortNameRenamedOrSkipped)
{
    Open("TOSymbol_K700_620"); // long names
    AddSymbol("TANK", 4, 4, "tank");
    AddSymbol("PIPE", 4, 4, "pipe");
    Picture("tank.bmp");
    Picture("pipe.bmp");
    CSymbolPictureImport import;
    // tank: overwrite; pipe: rename to "pipe2".
    script_.Expect(CSymbolAlreadyExistDlg::IDD, CSymbolAlreadyExistDlg::IDC_OVERWRITE, [](CDialog& q) {
        EXPECT_EQ(q.GetDlgItemText(CSymbolAlreadyExistDlg::IDC_QUESTION), "Symbol \"tank\" already exist.");
    });
    script_.Expect(CSymbolAlreadyExistDlg::IDD, CSymbolAlreadyExistDlg::IDC_RENAME);
    script_.Expect(CSymbolNameDlg::IDD, IDOK, [](CDialog& n) {
        EXPECT_EQ(n.GetWindowText(), "Rename");
        TypeInto(&n, CSymbolNameDlg::IDC_NAME, "pipe2");
    });
    EXPECT_TRUE(import.ImportPaths({folder_.Path("tank.bmp").c_str(), folder_.Path("pipe.bmp").c_str()}, 0));
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 3u);
    // TANK was added first but now stands behind PIPE: overwriting takes the old symbol out and
    // appends the new one.
    EXPECT_EQ(names[0], "PIPE/pipe");
    EXPECT_EQ(names[1], "TANK/tank"); // the new one, with the old one's short name
    // Width 10 comes from the file; the symbol it replaced was 4 wide.
    EXPECT_EQ(Library()->FindSymbolByLongName("tank")->m_XSize.GetValue(), 10u);
    // The short name is made up by the import, so just the part from the slash on is compared.
    EXPECT_EQ(names[2].substr(names[2].find('/')), "/pipe2");

    // Skip adds nothing.
    script_.Expect(CSymbolAlreadyExistDlg::IDD, CSymbolAlreadyExistDlg::IDC_SKIP);
    EXPECT_TRUE(import.ImportPaths({folder_.Path("tank.bmp").c_str()}, 1));
    EXPECT_EQ(Names().size(), 3u);
    // The overwritten tank and pipe2 make 2. The skipped file adds nothing, and a second
    // ImportPaths() on the same object does not start the count again.
    EXPECT_EQ(import.GetAddedCount(), 2);
}

TEST_F(SymbolSelectTest, AFailedFileStopsTheImportAndACancelledProgressStopsAfterTheFileInHand)
{
    Open("TOSymbol_K700");
    for (const char* name : {"a.bmp", "b.bmp", "d.bmp", "e.bmp"})
        Picture(name);
    // Begins with the bitmap signature "BM", so the file passes for a bitmap by name and first
    // bytes and fails when it is read.
    ScratchFolder::Spit(folder_.Path("c.bmp"), "BM this is no picture");
    CSymbolPictureImport failing;
    ChooseFiles("\"a.bmp\" \"b.bmp\" \"c.bmp\" \"d.bmp\" \"e.bmp\"");
    user_.Answer(IDOK);
    user_.Answer(IDOK);
    // Counts a.bmp and b.bmp. The files after the broken c.bmp are not tried, although d.bmp and
    // e.bmp are good.
    EXPECT_EQ(failing.ImportFiles(), 2);
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[0].text, "Failed to load symbol");
    EXPECT_EQ(user_.Shown()[1].text, "Could not open file.");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A/", "B/"}));

    // Cancel pressed while the fifth of twelve files is read.
    struct CancellingImport : CSymbolPictureImport {
        int files = 0;
        int ImportFile(const char* path, int conversion) override
        {
            // The base import runs first, so the fifth symbol is already in the library when
            // Cancel is pressed.
            const int result = CSymbolPictureImport::ImportFile(path, conversion);
            if (++files == 5)
                GetCurrentProgressDialog()->OnCancel();
            return result;
        }
    } cancelling;
    std::vector<CString> twelve;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "f" + std::to_string(i) + ".bmp";
        twelve.emplace_back(Picture(name.c_str()).c_str());
    }
    // A cancelled import still returns true; only the count tells that it ended early.
    EXPECT_TRUE(cancelling.ImportPaths(twelve, 0));
    EXPECT_EQ(cancelling.GetAddedCount(), 5);
    // A and B from the failed import plus the five read before the cancel.
    EXPECT_EQ(Names().size(), 7u);
}

TEST_F(SymbolSelectTest, MoreNamesThanTheDialogHasRoomForImportNothing)
{
    Open("TOSymbol_K700");
    Picture("a.bmp");
    Picture("b.bmp");
    CFileDialog files(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    // "a.bmp" and its terminator take 6 of the 8 characters behind the folder, which leaves too
    // few for the 5 of "b.bmp".
    files.m_ofn.nMaxFile = int(folder_.Path("").size()) + 8; // room for one name, not two
    script_.Expect(AFX_IDD_FILEOPEN, IDOK, [this](CDialog& d) {
        static_cast<CFileDialog&>(d).ChangeFolder(folder_.Path("").c_str());
        static_cast<CFileDialog&>(d).SetFileNameText("\"a.bmp\" \"b.bmp\"");
    });
    // The script pressed OK, but the dialog reports Cancel; the extended error is what tells this
    // from a user's Cancel.
    EXPECT_EQ(files.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));

    // With 0 the size limit is off, so the same dialog object now returns both names.
    files.m_ofn.nMaxFile = 0;
    script_.Expect(AFX_IDD_FILEOPEN, IDOK, [this](CDialog& d) {
        static_cast<CFileDialog&>(d).ChangeFolder(folder_.Path("").c_str());
        static_cast<CFileDialog&>(d).SetFileNameText("\"b.bmp\" \"a.bmp\"");
    });
    EXPECT_EQ(files.DoModal(), IDOK);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    std::vector<CString> chosen;
    for (POSITION pos = files.GetStartPosition(); pos;)
        chosen.push_back(files.GetNextPathName(pos));
    // The files come back in the order typed, b before a, and not sorted.
    EXPECT_EQ(chosen, (std::vector<CString>{folder_.Path("b.bmp").c_str(), folder_.Path("a.bmp").c_str()}));
}

TEST_F(SymbolSelectTest, APreviewReducesByAWholeFactorAndShowsTheMaskColourAs15)
{
    Open("TOSymbol_K700");
    DSymbol* big = AddSymbol("BIG", 100, 40);
    big->SetPixel(0, 0, 3);
    big->m_MaskColor.SetValue(3);
    struct Case {
        int frame, factor;
    };
    // Two pixels of the frame are not available to the picture, and the factor is rounded up: 42
    // leaves 40, and 100 / 40 = 2.5 gives 3. With 102 the full 100 fits, with 101 just 99, hence
    // 2; 12 leaves 10 and gives 10.
    for (const Case c : {Case{42, 3}, Case{102, 1}, Case{101, 2}, Case{12, 10}}) {
        int factor = 0;
        const Dib picture = SymbolPreviewPicture("BIG", c.frame, c.frame, factor);
        ASSERT_FALSE(picture.IsNull());
        EXPECT_EQ(factor, c.factor) << c.frame;
        // Pixel 0, 0 was set to 3, which is also the mask colour, so it has to appear as 15 at
        // each factor.
        EXPECT_EQ(GetDibPixel(picture, 0, 0), 15);
    }
    int factor = 0;
    EXPECT_TRUE(SymbolPreviewPicture("NONE", 42, 42, factor).IsNull());
}

} // namespace
