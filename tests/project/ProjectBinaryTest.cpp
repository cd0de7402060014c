// The whole project in the binary archive: written and read back it is the
// same project with its own terminal and drivers; a damaged form is refused
// without leaving a half-read project behind.

#include "drivers/DDriverConfig.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/GdiTypes.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Stored(DProject& project)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&project);
    ar.Close();
    return file.Detach();
}

std::unique_ptr<DProject> Loaded(const Bytes& bytes)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<DProject>(static_cast<DProject*>(ar.ReadObject(RUNTIME_CLASS(DProject))));
}

// The cause of the archive exception that reading ends in; -1 when it reads.
int LoadCause(const Bytes& bytes)
{
    try {
        Loaded(bytes);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

// Replaces the first run of `from` in the bytes by `to` (of the same length).
Bytes Replaced(Bytes bytes, const std::string& from, const std::string& to)
{
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end()) << from;
    if (at != bytes.end())
        std::copy(to.begin(), to.end(), at);
    return bytes;
}

std::string NameSource(DProject& project, int slot)
{
    CString text;
    project.GetIONaming(slot)->GetNameSource(text);
    return text.c_str();
}

std::string Setting(PLCDriver& driver, const char* wanted)
{
    for (int i = 0; i < driver.GetNoOfConfigurationStrings(); ++i) {
        CString key, value;
        if (driver.GetConfigurationString(uint16_t(i), key, value) > 0 && key == wanted)
            return value.c_str();
    }
    return "(none)";
}

class ProjectBinaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        user_.TolerateMessages();
        // A project from the block fixture, with a second driver, a driver
        // setting and name sources.
        auto seed = env_.NewProject();
        project_ = std::make_unique<DProject>();
        ASSERT_TRUE(project_->CreateContents(0));
        ASSERT_EQ(1, project_->LoadFromFile((fs::path(PNF_FIXTURE_DIR) / "project" / "blocks.zpa").c_str()));
        project_->SetDriverBySelection(TestProjectEnvironment::Selection("TS-2"), 2);
        PLCDriver* driver = project_->GetDriver(1);
        driver->StartConfigurationStrings();
        driver->SetConfigurationString("Station", "7");
        driver->EndConfigurationStrings();
        project_->GetDriverConfig(1)->LoadFromDriver(driver);
        project_->GetIONaming(1)->ConnectNameProvider("plant.csv");
        project_->GetIONaming(8)->ConnectNameProvider("internal.csv");
        DIONaming entry;
        entry.SetAddressText("D12");
        entry.SetNameText("Tank");
        GetNameListOf(project_->GetIONaming(2))->AddEntry(entry);
        project_->GetBlockDiagramSettings()->m_ColorBlockTextNo.SetColor(COLORREF(0x3C3228));
        seed.reset();
        SetCurrentProject(nullptr);
    }

    TestProjectEnvironment env_;
    ScriptedUser user_;
    std::unique_ptr<DProject> project_;
};

} // namespace

TEST_F(ProjectBinaryTest, AProjectComesBackEqualWithItsOwnTerminalAndDrivers)
{
    auto other = env_.NewProject(); // the current project while reading
    const Bytes bytes = Stored(*project_);
    std::unique_ptr<DProject> back = Loaded(bytes);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(other.get(), GetProject());

    EXPECT_TRUE(back->Compare(*project_));
    EXPECT_TRUE(project_->Compare(*back));
    ASSERT_NE(nullptr, back->GetTerminal());
    EXPECT_NE(project_->GetTerminal(), back->GetTerminal());
    EXPECT_EQ(project_->GetTerminal()->GetModelId(), back->GetTerminal()->GetModelId());
    for (int slot : {1, 2}) {
        int id = 0;
        DriverSelection mine, theirs;
        ASSERT_TRUE(project_->GetDriverSelection(id, mine, slot));
        ASSERT_TRUE(back->GetDriverSelection(id, theirs, slot)) << slot;
        EXPECT_TRUE(mine == theirs) << slot;
        EXPECT_NE(project_->GetDriver(slot), back->GetDriver(slot));
    }
    // The driver's setting went with its configuration.
    EXPECT_EQ("7", Setting(*back->GetDriver(1), "Station"));
    EXPECT_EQ(COLORREF(0x3C3228), back->GetBlockDiagramSettings()->m_ColorBlockTextNo.GetColor());

    // Slot 1's name source travels; slot 8's does not, and slot 8 has no
    // driver of this read.
    EXPECT_EQ("plant.csv", NameSource(*back, 1));
    EXPECT_EQ("", NameSource(*back, 8));
    EXPECT_EQ(nullptr, back->GetDriver(8));
    // The name lists travel with their slots.
    CString address;
    EXPECT_TRUE(GetNameListOf(back->GetIONaming(2))->NameToIO("Tank", address));
    EXPECT_EQ(2, GetNameListOf(back->GetIONaming(2))->GetDriverIndex());
    EXPECT_EQ(0, GetNameListOf(back->GetIONaming(1))->GetCount());

    // Written again, the form is the same.
    EXPECT_EQ(bytes, Stored(*back));
}

TEST_F(ProjectBinaryTest, ADamagedFormIsRefusedAndTheCurrentProjectStays)
{
    auto other = env_.NewProject();
    const Bytes bytes = Stored(*project_);
    struct Case {
        const char* what;
        Bytes input;
        int cause;
    };
    std::vector<Case> cases = {
        {"a part of another class", Replaced(bytes, "DSetup", "DAlarm"), CArchiveException::badClass},
        {"an unknown part class", Replaced(bytes, "DPassword", "DPassw0rd"), CArchiveException::badClass},
        {"an unknown project class", Replaced(bytes, "DProject", "DProjekt"), CArchiveException::badClass},
    };
    // Cut anywhere: at the start, inside the fields, inside every part.
    for (size_t cut : {size_t(0), size_t(1), size_t(20), size_t(200), bytes.size() / 3, bytes.size() / 2,
                       bytes.size() - 200, bytes.size() - 20, bytes.size() - 1})
        cases.push_back({"cut", Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)), -2});
    for (size_t i = 1; i < 40; ++i)
        cases.push_back({"cut", Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * i / 40)), -2});

    // Another object where a project was written.
    {
        DBlockDiagramSettings settings;
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&settings);
        ar.Close();
        cases.push_back({"not a project", file.Detach(), CArchiveException::badClass});
    }
    for (const Case& c : cases) {
        const int cause = LoadCause(c.input);
        if (c.cause == -2)
            EXPECT_NE(-1, cause) << c.what << " at " << c.input.size();
        else
            EXPECT_EQ(c.cause, cause) << c.what;
        EXPECT_EQ(other.get(), GetProject()) << c.what << " at " << c.input.size();
        EXPECT_EQ(other->GetTerminal(), GetTerminal()) << c.what;
    }
}

TEST(ProjectBinaryLinkTest, ACutNamingLinkFormIsRefused)
{
    IONamingDrvInt naming(nullptr, 1);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    naming.SerializeLink(ar);
    ar.Close();
    EXPECT_EQ(Bytes({0, 0}), file.Detach());

    // A form with a link is read through even without one; cut short it
    // ends in an archive error.
    const Bytes linked = {1, 0, 0, 0};
    CMemFile in(linked.data(), linked.size());
    CArchive load(&in, CArchive::load);
    try {
        naming.SerializeLink(load);
        ADD_FAILURE() << "a cut link form was read";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(CArchiveException::endOfFile, e.m_cause);
    }
}
