// Objects made to read a section into: a constructor may leave out work the
// read replaces, but once read (and adapted, as a load adapts) such an
// object holds what an object made as the user makes it holds after the
// same read, on every model and for every kind, fields the model does not
// write included.

#include "docmodel/ChildSections.h"
#include "docmodel/DBase.h"
#include "docmodel/KeptSections.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/SerializedBytes.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The object's section as the project file holds it, one level deeper
// than the archive's own.
std::string madeForReadSection(DBase& object)
{
    TextArchive ar;
    ar.OpenMemory();
    ar.EnterLevel();
    object.WriteText(ar);
    ar.LeaveLevel();
    ar.Close();
    return ar.GetWrittenText();
}

// The object the reader's walk makes for the section and reads it into.
std::unique_ptr<DBase> madeForReadByTheWalk(const std::string& section, bool& madeForRead)
{
    TextArchive ar;
    ar.OpenText(section);
    ar.NextLine();
    KeptSections kept;
    std::unique_ptr<DBase> read;
    ReadChildSections(
        ar, kept,
        [&](int kind, const CString&) {
            madeForRead = IsMadeForRead();
            ChildTarget target;
            target.created = CreateObjectByTypeId(kind);
            return target;
        },
        [&](std::unique_ptr<DBase> child) {
            read = std::move(child);
            return 1;
        });
    return read;
}

// The same section read into an object made as the user makes one.
std::unique_ptr<DBase> madeForReadAsNew(int kind, const std::string& section)
{
    std::unique_ptr<DBase> object = CreateObjectByTypeId(kind);
    TextArchive ar;
    ar.OpenText(section);
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    object->ReadText(ar);
    return object;
}

class MadeForRead : public ::testing::TestWithParam<std::string> {};

TEST_P(MadeForRead, ObjectsReadEqualObjectsMadeAsNewAndRead)
{
    FakeClock clock;
    clock.SetCalendar(1797249600);
    GraphicProject project;
    ScriptedUser user;
    user.TolerateMessages();
    CurrentModel model(GetParam());
    ASSERT_NE(model.get(), nullptr) << GetParam();
    // A project font other than the field's own default: a new text object
    // takes it.
    project.Get()->m_Font.FromString("Standard,16x16");
    EXPECT_FALSE(IsMadeForRead());
    int count = 0;
    const ObjectTypeRow* rows = GetObjectTypeRows(&count);
    int compared = 0;
    for (int r = 0; r < count; ++r) {
        std::unique_ptr<DBase> made = CreateObjectByTypeId(rows[r].kind);
        if (!made)
            continue;
        const std::string section = madeForReadSection(*made);
        bool madeForRead = false;
        std::unique_ptr<DBase> read = madeForReadByTheWalk(section, madeForRead);
        ASSERT_NE(read, nullptr) << GetKeywordOfType(rows[r].kind);
        EXPECT_TRUE(madeForRead);
        EXPECT_FALSE(IsMadeForRead());
        std::unique_ptr<DBase> asNew = madeForReadAsNew(rows[r].kind, section);
        read->RemoveUnsupported(1);
        asNew->RemoveUnsupported(1);
        // The binary form holds every field, the ones the model does not write too.
        EXPECT_EQ(StoredBytes(*read), StoredBytes(*asNew))
            << GetParam() << ": kind " << rows[r].kind << " (" << GetKeywordOfType(rows[r].kind) << ")";
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

INSTANTIATE_TEST_SUITE_P(MadeForReadTest, MadeForRead, ::testing::ValuesIn(EveryModelClass()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
