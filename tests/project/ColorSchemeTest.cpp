// Colour schemes: the scheme table, the defaults, the scheme files in the
// model's colour folder and the project following its scheme.

#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/File.h"
#include "project/DColorScheme.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/ShellServices.h"
#include "screenobjects/DGrTrend.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "ui/framework/CLibraryPath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// The program folder is a temporary folder, so the library folders are
// made below it.
struct ProgramFolder : ShellServices {
    // mkdtemp replaces the X characters in the string it is given, so it needs a writable copy,
    // and root is taken from that copy afterwards. From here on the program asks this object for
    // its folder.
    ProgramFolder()
    {
        std::string tmpl = (fs::temp_directory_path() / "pnf-schemes-XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            root = tmpl;
        previous = SetShellServices(this);
    }
    ~ProgramFolder() override
    {
        // The former services come back first, so nobody is given a folder that is about to
        // vanish. The overload with an error code is used because a destructor must not throw.
        SetShellServices(previous);
        std::error_code error;
        fs::remove_all(root, error);
    }
    CString GetProgramFolder() override { return (root.string() + "/").c_str(); }
    fs::path ColorFolder() const { return root / "LIB" / "K700" / "COLOR"; }
    // The folder is made first, since a stream cannot create one. The name is joined as it stands,
    // so "../Outside" ends up one level above the colour folder, which one test relies on. Binary
    // mode keeps the line ends as written.
    void WriteScheme(const std::string& name, const std::string& text) const
    {
        fs::create_directories(ColorFolder());
        std::ofstream(ColorFolder() / (name + ".clr"), std::ios::binary) << text;
    }
    fs::path root;
    ShellServices* previous = nullptr;
};

class ColorSchemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flags are static and read by the test terminal, so they are set before the project
        // is made. Setting them for each test also undoes the one that switches colours off.
        ProjectTestTerminal::graphicDisplay = 1;
        ProjectTestTerminal::colorTerminal = 1;
        project_ = env_.NewProject();
        ASSERT_TRUE(project_->CreateContents(0));
    }

    TestProjectEnvironment env_;
    ScriptedUser user_;
    ProgramFolder folder_;
    // Declared last and so destroyed first, while the environment and the program folder it
    // depends on are still there.
    std::unique_ptr<DProject> project_;
};

} // namespace

TEST_F(ColorSchemeTest, TheTableAnswersByIndexKindAndKey)
{
    EXPECT_EQ(68, DColorScheme::GetCount());
    EXPECT_EQ(54, DColorScheme::FindEntry(kKindGrTrend, "PlotColor"));
    EXPECT_EQ(60, DColorScheme::FindEntry(kKindGrTrend, "GridColor"));
    EXPECT_EQ(0, DColorScheme::FindEntry(kKindGraphicBlock, "BgColor"));
    // The entries run from 0 to 67, and a failed search answers 68, the count, rather than a
    // negative number. Callers have to compare with the count to see that nothing was found.
    EXPECT_EQ(68, DColorScheme::FindEntry(kKindProject, "BgColor"));
    EXPECT_EQ(68, DColorScheme::FindEntry(kKindGrTrend, "NoSuchColor"));

    // The trend's plot colours start at 54, so the third curve is 54 + 2 = 56.
    EXPECT_EQ("GrTrendPlotThreeColor", std::string(DColorScheme::GetEntryName(56)));
    EXPECT_EQ("Trend - Plot color (3)", std::string(DColorScheme::GetEntryText(56)));
    EXPECT_EQ(0x20, DColorScheme::GetEntryMask(56));
    EXPECT_EQ("System Monitor - Background color", std::string(DColorScheme::GetEntryText(67)));
    // Indexes outside the table, negative ones included, get neutral answers: an empty name,
    // "Undefined" and a mask of 0.
    for (int none : {68, 69, -1}) {
        EXPECT_EQ("", std::string(DColorScheme::GetEntryName(none)));
        EXPECT_EQ("Undefined", std::string(DColorScheme::GetEntryText(none)));
        EXPECT_EQ(0, DColorScheme::GetEntryMask(none));
    }
}

TEST_F(ColorSchemeTest, EntrySixtyEightStaysZero)
{
    DColorScheme scheme;
    EXPECT_FALSE(scheme.SetColor(68, 5));
    EXPECT_FALSE(scheme.SetColor(69, 5));
    EXPECT_FALSE(scheme.SetColor(-1, 5));
    // Reading outside the table gives 0, even after the refused attempts to set a colour there. 67
    // is the last entry that can be changed.
    EXPECT_EQ(0u, scheme.GetColor(68).GetValue());
    EXPECT_EQ(0u, scheme.GetColor(1000).GetValue());
    EXPECT_TRUE(scheme.SetColor(67, 5));
    EXPECT_EQ(5u, scheme.GetColor(67).GetValue());
}

TEST_F(ColorSchemeTest, DefaultsAreThoseOfFreshObjects)
{
    // Graphic objects start from the project's default colours.
    project_->m_DefaultObjectFgColor.SetValue(11);
    project_->m_DefaultObjectBgColor.SetValue(6);
    // Built after the project's colours were changed, as the defaults are taken at construction.
    // The line's colour of 11 shows that the change arrived.
    DColorScheme scheme;
    EXPECT_EQ(11u, scheme.GetColor(DColorScheme::FindEntry(kKindGrLine, "FgColor")).GetValue());
    EXPECT_EQ(16, scheme.GetNumberOfColors());

    auto trend = CreateObjectByTypeId(kKindGrTrend);
    auto* fresh = dynamic_cast<DGrTrend*>(trend.get());
    ASSERT_NE(nullptr, fresh);
    for (int i = 0; i < DGrTrend::kCurves; ++i)
        EXPECT_EQ(fresh->m_PlotColor[i].GetValue(), scheme.GetColor(54 + i).GetValue()) << "plot " << i + 1;
}

TEST_F(ColorSchemeTest, AFileWithOnlyTheColourCountGivesTheDefaults)
{
    DColorScheme defaults;
    folder_.WriteScheme("Plain", "[ColorScheme]\nNumberOfColors=256\n");
    ASSERT_EQ(1, project_->LoadColorScheme("Plain"));
    DColorScheme* scheme = project_->GetColorScheme();
    ASSERT_NE(nullptr, scheme);
    EXPECT_EQ(256, scheme->GetNumberOfColors());
    // The bound includes 68, the index past the last entry, which must read as 0 in both schemes.
    for (int i = 0; i <= 68; ++i)
        EXPECT_EQ(defaults.GetColor(i).GetValue(), scheme->GetColor(i).GetValue()) << "entry " << i;
    EXPECT_EQ("Plain", std::string(project_->m_ColorScheme.GetString()));
}

TEST_F(ColorSchemeTest, TheProjectFollowsItsScheme)
{
    // Section and keys in any case; a missing key keeps the default.
    folder_.WriteScheme("Night", "[colorscheme]\ngrtrendgridcolor=7\nGrTrendPlotTwoColor=12\nGrLineFgColor=9\n");
    ASSERT_EQ(1, project_->LoadColorScheme("Night"));
    EXPECT_TRUE(project_->HasColorScheme());
    int index = 0;
    EXPECT_TRUE(project_->GetSchemeColor(kKindGrTrend, "GridColor", index));
    EXPECT_EQ(7, index);
    // 55 is the second curve, 54 + 1, written in the file as GrTrendPlotTwoColor.
    EXPECT_TRUE(project_->GetSchemeEntryColor(55, index));
    EXPECT_EQ(12, index);
    // A colour that has no entry in the table is reported by the return value, so index must not
    // be used after a false.
    EXPECT_FALSE(project_->GetSchemeColor(kKindProject, "BgColor", index));
    EXPECT_FALSE(project_->GetSchemeEntryColor(68, index));

    // A new trend takes its second plot colour from the scheme.
    auto trend = CreateObjectByTypeId(kKindGrTrend);
    // The scheme is applied by an explicit call after the object is created. Curve index 1 belongs
    // to entry 55, which the file set to 12.
    trend->ApplyColorScheme();
    EXPECT_EQ(12u, dynamic_cast<DGrTrend*>(trend.get())->m_PlotColor[1].GetValue());

    // The scheme the dialog writes reads back the same.
    fs::path copy = folder_.ColorFolder() / "Copy.clr";
    // The copy goes into the project's colour folder, since LoadColorScheme looks a scheme up
    // there by its bare name. Entry 60 is the trend's grid colour and 47 the line's colour, both
    // of which the file had set.
    ASSERT_TRUE(project_->GetColorScheme()->WriteFile(copy.string().c_str()));
    ASSERT_EQ(1, project_->LoadColorScheme("Copy"));
    EXPECT_EQ(7u, project_->GetColorScheme()->GetColor(60).GetValue());
    EXPECT_EQ(9u, project_->GetColorScheme()->GetColor(47).GetValue());
}

TEST_F(ColorSchemeTest, NoSchemeForTheDefaultNameOrATerminalWithoutColours)
{
    folder_.WriteScheme("Night", "[ColorScheme]\nNumberOfColors=16\n");
    // The bracketed name means that no scheme is wanted. The result is 0 and the stored name is
    // cleared, unlike with a scheme that is merely not found.
    EXPECT_EQ(0, project_->LoadColorScheme("[Current default]"));
    EXPECT_EQ(nullptr, project_->GetColorScheme());
    EXPECT_EQ("", std::string(project_->m_ColorScheme.GetString()));

    // Must come before NewProject, so that the terminal is without colours from the start. The
    // file Night does exist, so the refusal below is due to the terminal.
    ProjectTestTerminal::colorTerminal = 0;
    auto mono = env_.NewProject();
    ASSERT_TRUE(mono->CreateContents(0));
    EXPECT_EQ(0, mono->LoadColorScheme("Night"));
    EXPECT_EQ(nullptr, mono->GetColorScheme());
    EXPECT_EQ("", std::string(mono->m_ColorScheme.GetString()));
}

TEST_F(ColorSchemeTest, ANameThatIsNotAPlainFileNameOpensNoFile)
{
    // A file waits where each name would lead.
    folder_.WriteScheme("../Outside", "[ColorScheme]\nNumberOfColors=2\n");
    std::ofstream(folder_.root / "Abs.clr") << "[ColorScheme]\nNumberOfColors=2\n";
    const std::string absolute = (folder_.root / "Abs").string();
    folder_.WriteScheme("Plain", "[ColorScheme]\n");
    for (const std::string& name : {std::string("../Outside"), std::string("..\\Outside"), std::string("sub/Outside"),
                                    absolute, std::string("C:Outside"), std::string("")}) {
        // A valid scheme is loaded anew in each pass. Otherwise the empty name and the null scheme
        // could be left over from the pass before and would say nothing about this name.
        ASSERT_EQ(1, project_->LoadColorScheme("Plain"));
        EXPECT_EQ(0, project_->LoadColorScheme(name.c_str())) << name;
        EXPECT_EQ(nullptr, project_->GetColorScheme()) << name;
        EXPECT_EQ("", std::string(project_->m_ColorScheme.GetString())) << name;
    }
}

TEST_F(ColorSchemeTest, ASchemeMissingOnThisMachineKeepsItsName)
{
    // A proper name without a file also gives 0 and no scheme, but the name is kept, so that it
    // survives saving here and can be followed on a machine that has the file.
    EXPECT_EQ(0, project_->LoadColorScheme("Elsewhere"));
    EXPECT_EQ(nullptr, project_->GetColorScheme());
    EXPECT_EQ("Elsewhere", std::string(project_->m_ColorScheme.GetString()));

    SetCurrentProject(nullptr);
    const fs::path file = folder_.root / "p.zpa";
    ASSERT_EQ(PROJECT_SAVED, project_->SaveToFile(file.string().c_str()));
    auto loaded = std::make_unique<DProject>();
    loaded->CreateContents(0);
    // A missing scheme does not make loading the project fail: the result is still 1 and only the
    // scheme is absent.
    ASSERT_EQ(1, loaded->LoadFromFile(file.string().c_str()));
    EXPECT_EQ("Elsewhere", std::string(loaded->m_ColorScheme.GetString()));
    EXPECT_EQ(nullptr, loaded->GetColorScheme());

    // Where the file exists, the loaded project follows it.
    folder_.WriteScheme("Elsewhere", "[ColorScheme]\nGrTrendGridColor=3\n");
    auto again = std::make_unique<DProject>();
    again->CreateContents(0);
    ASSERT_EQ(1, again->LoadFromFile(file.string().c_str()));
    ASSERT_NE(nullptr, again->GetColorScheme());
    // Entry 60 is the trend's grid colour. The value 3 shows that the file was read during
    // loading, without a separate LoadColorScheme.
    EXPECT_EQ(3u, again->GetColorScheme()->GetColor(60).GetValue());
}

TEST_F(ColorSchemeTest, EntriesAreUsedWhereTheModelHasTheObject)
{
    ProjectTestTerminal terminal;
    // With two curves only the plot entries 54 and 55 are in use. 56 to 59 belong to curves this
    // encoder does not have, while the grid colour at 60 applies whatever the number of curves.
    terminal.SetEncoderClass(Terminal::ENC_GrTrend, "TOGrTrend"); // two curves
    EXPECT_TRUE(DColorScheme::IsEntryUsed(&terminal, 53));
    EXPECT_TRUE(DColorScheme::IsEntryUsed(&terminal, 54));
    EXPECT_TRUE(DColorScheme::IsEntryUsed(&terminal, 55));
    EXPECT_FALSE(DColorScheme::IsEntryUsed(&terminal, 56));
    EXPECT_FALSE(DColorScheme::IsEntryUsed(&terminal, 59));
    EXPECT_TRUE(DColorScheme::IsEntryUsed(&terminal, 60));
    EXPECT_FALSE(DColorScheme::IsEntryUsed(&terminal, 12)); // no alarm banner encoder
    EXPECT_FALSE(DColorScheme::IsEntryUsed(&terminal, 68));
    // Without a terminal no entry is in use. The call has to accept null.
    EXPECT_FALSE(DColorScheme::IsEntryUsed(nullptr, 53));
}

TEST_F(ColorSchemeTest, LibraryFoldersAreMadeOnRequest)
{
    CLibraryPath path;
    const std::string expected = (folder_.root / "LIB" / "K700" / "COLOR").string();
    // The result is the length of the path, here without a closing slash. This call only composes
    // the path, and the folder appears with ColorFolderCreate.
    EXPECT_EQ(int(expected.size()), path.ColorFolder(project_->GetTerminal()));
    EXPECT_EQ(expected, std::string(path.GetPath()));
    EXPECT_FALSE(fs::exists(expected));
    EXPECT_EQ(int(expected.size()), path.ColorFolderCreate(project_->GetTerminal()));
    EXPECT_TRUE(fs::is_directory(expected));

    // A path of 260 characters or more is never made.
    path.SetPath(folder_.root.string().c_str());
    const int before = path.GetLength();
    EXPECT_EQ(before, path.AppendFolder(std::string(300, 'x').c_str()));
    // A folder below one that does not exist is refused as well. In both cases the unchanged
    // length is the sign of failure and the path stays usable.
    EXPECT_EQ(before, path.AppendFolder("missing/deeper"));
}

TEST_F(ColorSchemeTest, AFailedWriteKeepsTheOldFile)
{
    folder_.WriteScheme("OLD", "[ColorScheme]\nNumberOfColors=16\nGrAnaBarBgColor=3\n");
    const std::string path = (folder_.ColorFolder() / "OLD.clr").string();
    // Opens the file anew at each call, so that it shows what is on disk at that moment.
    auto read = [&path] {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string before = read();
    DColorScheme scheme;
    // Entry 13 is GrAnaBarBgColor. The file holds 3, so finding 7 later proves that the new scheme
    // was written.
    scheme.SetColor(13, 7);
    {
        // The disk fills up after a few keys.
        FileFaultInjector full(FileStep::write, 10, ENOSPC, "OLD");
        EXPECT_FALSE(scheme.WriteFile(path.c_str()));
        // Shows that the write failed because of the injected error and not for some other reason.
        // The scope then ends the injector, so the second write can succeed.
        EXPECT_TRUE(full.Fired());
    }
    EXPECT_EQ(read(), before);
    // The failed attempt must not leave its partial output beside the scheme under this name.
    EXPECT_FALSE(CFile::Exists((path + ".new").c_str()));
    EXPECT_TRUE(scheme.WriteFile(path.c_str()));
    EXPECT_NE(read().find("GrAnaBarBgColor=7"), std::string::npos);
    // This key belongs to the last entry, 67, so the file was written to its end.
    EXPECT_NE(read().find("GrSysMonitorBgColor="), std::string::npos);
}

TEST_F(ColorSchemeTest, ASchemeSavedThroughALinkKeepsTheLink)
{
    // The scheme file is a link to a shared file; a link planted where the
    // old save wrote its copy points at a file of someone else's.
    const fs::path shared = folder_.root / "shared.clr";
    const fs::path victim = folder_.root / "victim.txt";
    {
        std::ofstream(shared) << "[ColorScheme]\nNumberOfColors=16\nGrAnaBarBgColor=3\n";
        std::ofstream(victim) << "untouched";
    }
    const fs::path link = folder_.ColorFolder() / "LINKED.clr";
    // Links cannot be made in a folder that does not exist, and WriteScheme, which would have made
    // it, is not used here.
    fs::create_directories(link.parent_path());
    fs::create_symlink(shared, link);
    fs::create_symlink(victim, link.string() + ".new");

    DColorScheme scheme;
    scheme.SetColor(13, 7);
    ASSERT_TRUE(scheme.WriteFile(link.string().c_str()));
    // Replacing the link by a plain file would also give the right contents under this path, but
    // would cut it off from the shared file. So the link itself is checked here and the shared
    // file's text below.
    EXPECT_TRUE(fs::is_symlink(link));
    std::ifstream in(shared);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("GrAnaBarBgColor=7"), std::string::npos) << text;
    // The name with .new is already taken by a link to this file. Its text stays as it was only if
    // the save did not write through that link.
    std::ifstream victimIn(victim);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(victimIn)), std::istreambuf_iterator<char>()), "untouched");
    // Nothing of the save stays beside the file.
    for (const auto& e : fs::directory_iterator(link.parent_path()))
        EXPECT_TRUE(e.path() == link || e.path().string() == link.string() + ".new") << e.path();
}
