// The project's I/O fields kept in step with a controller's name list:
// rebinding by name or by address, and the names of deleted entries
// cleared.
#include "drivers/IORebind.h"
#include "docmodel/DBase.h"
#include "docmodel/DIOValue.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/DriverSelection.h"
#include "drivers/IONamingDrvInt.h"
#include "platform/base/MessageBox.h"
#include "project/DProject.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A small object with three I/O fields held by value, enough for the rebind, clear and scan
// functions to have something to walk. They are handed the object as a whole and reach its fields
// by enumeration, so the tests read the results straight from the members.
class DRebindLamp : public DBase {
    DECLARE_DYNAMIC(DRebindLamp)
    DECLARE_FIELD_LEVEL(DRebindLamp, DBase)
public:
    struct IOLampField : DIOValue {
        const char* GetKeyword() const override { return "IOLamp"; }
    };
    struct IOAckField : DIOValue {
        const char* GetKeyword() const override { return "IOAck"; }
    };
    struct IOResetField : DIOValue {
        const char* GetKeyword() const override { return "IOReset"; }
    };
    int GetTypeId() const override { return 6; }
    IOLampField m_IOLamp;
    IOAckField m_IOAck;
    IOResetField m_IOReset;
};
IMPLEMENT_DYNAMIC(DRebindLamp, DBase)
IMPLEMENT_FIELD_LEVEL(DRebindLamp, DBase)

int DRebindLamp::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DRebindLamp*>(object);
    // The pointers lead into the object itself, so a change made through the enumeration shows in
    // the member. A field added to the class has to be added here as well, or the enumeration does
    // not yield it.
    return PickField(ref, index, {&o->m_IOLamp, &o->m_IOAck, &o->m_IOReset});
}

// The answer that stands for "All". The same value is passed as the last argument of
// RebindIOFields and returned by the callback, and it has to differ from IDYES and IDNO to be told
// apart from them.
constexpr int kRebindAll = 30;

// Sets up one controller slot whose naming object uses the fixture's own name list. A test fills
// the list with Entry, runs a function on lamp_ and compares each field through Show; asked_
// collects the addresses the callback was given.
class IORebindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project_ = env_.NewProject();
        // The network protocol keeps no names: the project's list answers.
        project_->SetDriverBySelection(DriverSelection("testdrv", "Test Net", "TN-1"), 1);
        naming_ = project_->GetIONaming(1);
        // A failed assertion in SetUp keeps the test body from running, so naming_ is not used
        // when it is null.
        ASSERT_NE(naming_, nullptr);
        // The naming object is given the address of list_, so entries added through naming_ and
        // tests that read list_ directly see one and the same list.
        naming_->SetNameList(&list_);
        // The three starting states: a name the tests may list, a name no test lists, and an
        // address without a name. They show as "D10/X", "D7/Gone" and "D20/".
        Field(lamp_.m_IOLamp, "D10", "X");
        Field(lamp_.m_IOAck, "D7", "Gone");
        Field(lamp_.m_IOReset, "D20", "");
    }
    // Puts the field in slot 1 whatever it held before; a test that wants another slot has to
    // change it after this call.
    static void Field(DIOValue& field, const char* address, const char* name)
    {
        field.SetDriverSlot(1);
        field.SetAddress(address);
        field.SetName(name);
    }
    void Entry(const char* name, const char* address)
    {
        DIONaming entry(1);
        entry.SetNameText(name);
        entry.SetAddressText(address);
        // A failed assertion here ends just this helper, not the calling test.
        ASSERT_NE(naming_->GetNameList()->AddEntry(entry), nullptr);
    }
    // Gives "address/name", so a cleared address leaves "/Gone" and a cleared name leaves "D10/".
    static std::string Show(const DIOValue& field)
    {
        return std::string(field.GetAddress()) + "/" + std::string(field.GetName());
    }

    TestProjectEnvironment env_;
    // Declared before project_ and therefore destroyed after it, so the list outlives the project
    // whose naming object points to it.
    DIONamingContainer list_{1};
    std::unique_ptr<DProject> project_;
    IONamingDrvInt* naming_ = nullptr;
    DRebindLamp lamp_;
    std::vector<std::string> asked_;
};

} // namespace

TEST_F(IORebindTest, ByNameTheFieldsFollowTheirNamesAndAskForTheOthers)
{
    // X now stands at D20, while the lamp field named X is still at D10. The same entry serves the
    // unnamed field at D20, which is looked up the other way, from address to name.
    Entry("X", "D20");
    Entry("Other", "D30");
    RebindIOFields(
        &lamp_, *naming_, REBIND_UPDATE_ADDRESS, 1,
        [this](const CString& address) {
            asked_.push_back(std::string(address));
            return IDYES;
        },
        kRebindAll);
    EXPECT_EQ(Show(lamp_.m_IOLamp), "D20/X") << "the name moves the field";
    EXPECT_EQ(Show(lamp_.m_IOAck), "/Gone") << "a name the list lacks: asked, Yes clears the address";
    EXPECT_EQ(Show(lamp_.m_IOReset), "D20/X") << "an unnamed field takes its address's name";
    // The callback receives the field's address as it was before clearing, not the missing name.
    // One entry also shows that neither the listed name nor the unnamed field led to a question.
    EXPECT_EQ(asked_, std::vector<std::string>{"D7"});
}

TEST_F(IORebindTest, ByNameAllClearsEveryLaterFieldWithoutAsking)
{
    // The third field gets an unlisted name too, so that with an empty list all three would have
    // to ask.
    Field(lamp_.m_IOReset, "D21", "Lost");
    RebindIOFields(
        &lamp_, *naming_, REBIND_UPDATE_ADDRESS, 1,
        [this](const CString& address) {
            asked_.push_back(std::string(address));
            // After this answer the remaining fields are treated as if Yes had been given: their
            // addresses go and their names stay.
            return kRebindAll;
        },
        kRebindAll);
    EXPECT_EQ(asked_.size(), 1u) << "an empty list: the first field asks, All answers for the rest";
    EXPECT_EQ(Show(lamp_.m_IOLamp), "/X");
    EXPECT_EQ(Show(lamp_.m_IOAck), "/Gone");
    EXPECT_EQ(Show(lamp_.m_IOReset), "/Lost");
}

TEST_F(IORebindTest, ByAddressTheFieldsTakeTheListsNames)
{
    // The entry shares its address with the lamp field but not its name, so updating by address
    // has to replace X with Z.
    Entry("Z", "D10");
    RebindIOFields(
        &lamp_, *naming_, REBIND_UPDATE_NAME, 1,
        [this](const CString& address) {
            asked_.push_back(std::string(address));
            // Yes would clear something if the callback were reached; the empty asked_ below shows
            // that this direction does not ask.
            return IDYES;
        },
        kRebindAll);
    EXPECT_EQ(Show(lamp_.m_IOLamp), "D10/Z");
    EXPECT_EQ(Show(lamp_.m_IOAck), "D7/Gone") << "no entry at its address: kept, nothing asked";
    EXPECT_TRUE(asked_.empty());
}

TEST_F(IORebindTest, DeletedNamesAreClearedWithoutRegardToCaseUnlessStillListed)
{
    // The list is still empty here, so nothing protects a deleted name. "x" matches the field's
    // "X"; "Gone" is not among the deleted names and stays; "" and "Other" match no named field.
    ClearDeletedIONames(&lamp_, {"x", "", "Other"}, &list_, 1);
    EXPECT_EQ(Show(lamp_.m_IOLamp), "D10/");
    EXPECT_EQ(Show(lamp_.m_IOAck), "D7/Gone");

    // "a" deleted while "A" stays in the list: a field named "A" keeps it.
    Field(lamp_.m_IOLamp, "D10", "A");
    Entry("A", "D10");
    ClearDeletedIONames(&lamp_, {"a"}, &list_, 1);
    EXPECT_EQ(Show(lamp_.m_IOLamp), "D10/A");
}

TEST_F(IORebindTest, ADeletedNameLeavesTheOtherControllersFieldsAlone)
{
    // Both controllers' lists held "X"; slot 2's entry was deleted.
    ASSERT_EQ(project_->SetDriverBySelection(DriverSelection("testdrv", "Test Net", "TN-1"), 2), 0);
    Entry("X", "D10");
    // This list is not attached to a naming object; it is handed directly to ClearDeletedIONames
    // as what is left of slot 2's names.
    DIONamingContainer second(2);
    Field(lamp_.m_IOAck, "D10", "X");
    // Has to follow Field, which sets slot 1.
    lamp_.m_IOAck.SetDriverSlot(2);
    Field(lamp_.m_IOReset, "D11", "Y");
    lamp_.m_IOReset.SetDriverSlot(2);
    DIONaming y(2);
    y.SetNameText("Y");
    y.SetAddressText("D11");
    ASSERT_NE(second.AddEntry(y), nullptr);

    // "y" is given as deleted in lower case while the list still holds "Y", so the check against
    // the list disregards case as well. The lamp field has the deleted name X too, but belongs to
    // slot 1.
    ClearDeletedIONames(&lamp_, {"X", "y"}, &second, 2);
    EXPECT_EQ(Show(lamp_.m_IOLamp), "D10/X") << "slot 1 keeps its name";
    EXPECT_EQ(Show(lamp_.m_IOAck), "D10/") << "slot 2 no longer lists X";
    EXPECT_EQ(Show(lamp_.m_IOReset), "D11/Y") << "slot 2 still lists Y";
}

TEST_F(IORebindTest, TheUndefinedScanNeverMakesANameTheListHolds)
{
    // Both names the scan would try first for M5 are taken by other addresses, the second in
    // different case. The plain name and "(2)" are therefore passed over and M5 gets "Name for
    // M5(3)".
    Entry("Name for M5", "D99");
    Entry("name for m5(2)", "D98");
    Field(lamp_.m_IOLamp, "M5", "");
    Field(lamp_.m_IOAck, "D7", "");
    Field(lamp_.m_IOReset, "D20", "");
    EXPECT_EQ(AddUndefinedIONames(&lamp_, list_, 1).size(), 3u);
    std::vector<std::string> names;
    for (int i = 0; i < list_.GetCount(); ++i)
        names.push_back(std::string(list_.GetAtIndex(i)->GetNameText()));
    // Sorted so that the comparison does not depend on the list's order. The sort goes by bytes,
    // which puts the lower-case name last.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Name for D20", "Name for D7", "Name for M5", "Name for M5(3)",
                                               "name for m5(2)"}));
    EXPECT_EQ(Show(lamp_.m_IOLamp), "M5/Name for M5(3)");

    // Rebinding by name keeps the field at its address.
    RebindIOFields(
        &lamp_, *naming_, REBIND_UPDATE_ADDRESS, 1,
        [this](const CString& address) {
            asked_.push_back(std::string(address));
            return IDNO;
        },
        kRebindAll);
    EXPECT_EQ(Show(lamp_.m_IOLamp), "M5/Name for M5(3)");
    EXPECT_TRUE(asked_.empty());
}

TEST_F(IORebindTest, TheUndefinedScanNamesEveryUnlistedAddressOfTheSlot)
{
    Field(lamp_.m_IOLamp, "M5", "");
    Field(lamp_.m_IOAck, "M5", "");
    Field(lamp_.m_IOReset, "D20", "");
    Entry("Known", "D20");
    // Two fields share M5, yet the address is reported once and gets one entry, whose name both
    // fields then take.
    EXPECT_EQ(AddUndefinedIONames(&lamp_, list_, 1), std::vector<CString>{"M5"});
    EXPECT_EQ(Show(lamp_.m_IOLamp), "M5/Name for M5");
    EXPECT_EQ(Show(lamp_.m_IOAck), "M5/Name for M5") << "every field at the address";
    EXPECT_EQ(Show(lamp_.m_IOReset), "D20/") << "a listed address is left alone";
    // "Known" is at index 0 and the new entry follows it; a second entry for the second M5 field
    // would make the count 3.
    ASSERT_EQ(list_.GetCount(), 2);
    EXPECT_EQ(list_.GetAtIndex(1)->GetNameText(), CString("Name for M5"));
    EXPECT_TRUE(AddUndefinedIONames(&lamp_, list_, 2).empty()) << "another controller's list";
}
