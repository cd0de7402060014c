// The program's own name provider: a plain name file read, looked up and
// walked in both orders, and attached to a controller slot by class id.
#include "drivers/NameFileProvider.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/IZPIONProvider.h"
#include "platform/base/Component.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test a provider and a small name file in a scratch folder. The file is written but
// not yet set as source, so a test can either set it directly or connect a slot to it.
class NameFileProviderTest : public ::testing::Test {
protected:
    NameFileProviderTest() : folder_("provider") {}
    void SetUp() override
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything reads it. Binary mode keeps the CR LF pairs as written. The lines
        // include a title comment, an empty comment column, a blank line and an entry without a
        // name.
        std::ofstream(folder_.Path("names.txt"), std::ios::binary)
            << "// Name;Address;Comment\r\nPump;D10;main pump\r\nvalve;D9;\r\n\r\nAlarm;M0;horn\r\n;D11;no name\r\n";
        provider_ = CreateNameFileProvider();
    }
    // The provider is reference counted; this gives back the reference obtained in SetUp.
    void TearDown() override { provider_->Release(); }
    // Takes the first and next methods as member pointers, so one loop serves both orders. The
    // result is "name@address " for each entry, in the order visited.
    std::string Walk(HRESULT (IZPIONProvider::*first)(CStringW&, CStringW&, int32_t&),
                     HRESULT (IZPIONProvider::*next)(CStringW&, CStringW&, int32_t&))
    {
        std::string out;
        CStringW address, name;
        int32_t found = 0;
        // The loop ends when found stays 0, so it is reset before each step; otherwise the 1 of
        // the previous step could keep the loop going.
        for ((provider_->*first)(address, name, found); found; found = 0, (provider_->*next)(address, name, found))
            out += Utf16ToUtf8(name.view()) + "@" + Utf16ToUtf8(address.view()) + " ";
        return out;
    }

    ScratchFolder folder_;
    IZPIONProvider* provider_ = nullptr;
};

TEST_F(NameFileProviderTest, ANameFileIsLookedUpAndWalkedInBothOrders)
{
    const CStringW source(Utf8ToUtf16(folder_.Path("names.txt")));
    EXPECT_EQ(provider_->SetSource(source), S_OK);
    CStringW text;
    provider_->GetSource(text);
    EXPECT_EQ(text, source);

    // Reset before each lookup, so that a 1 left by an earlier call cannot pass for a hit.
    int32_t found = 0;
    // The file says "Pump"; the lookup disregards case.
    EXPECT_EQ(provider_->NameToIO(CStringW(u"pump"), text, found), S_OK);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(text, CStringW(u"D10"));
    found = 0;
    provider_->IOToComment(CStringW(u"M0"), text, found);
    EXPECT_EQ(text, CStringW(u"horn"));
    found = 0;
    provider_->IOToName(CStringW(u"D11"), text, found);
    EXPECT_EQ(found, 0) << "a line without a name gives nothing";

    // Compared as text, D10 would come before D9; here the letter is compared first and then the
    // number, giving D9, D10, M0.
    EXPECT_EQ(Walk(&IZPIONProvider::IOFindFirst, &IZPIONProvider::IOFindNext), "valve@D9 Pump@D10 Alarm@M0 ")
        << "numbers by value";
    EXPECT_EQ(Walk(&IZPIONProvider::NameFindFirst, &IZPIONProvider::NameFindNext), "Alarm@M0 Pump@D10 valve@D9 ");
    // Each order keeps its own place.
    CStringW address, name;
    // The address order now stands at valve@D9. Moving the name order to its end must not disturb
    // that, so the next step by address arrives at Pump@D10.
    provider_->IOFindFirst(address, name, found);
    provider_->NameFindLast(address, name, found);
    found = 0;
    provider_->IOFindNext(address, name, found);
    EXPECT_EQ(name, CStringW(u"Pump"));
    found = 0;
    // No name equals "q", so the search gives the next one after it: Pump lies before, valve
    // behind.
    provider_->NameFindGE(CStringW(u"q"), address, name, found);
    EXPECT_EQ(name, CStringW(u"valve"));

    // A file that is not there: nothing, but the source is kept.
    const CStringW missing(Utf8ToUtf16(folder_.Path("missing.txt")));
    EXPECT_NE(provider_->SetSource(missing), S_OK);
    provider_->GetSource(text);
    EXPECT_EQ(text, missing);
    found = 0;
    // The entries of the previous file are gone after the failed SetSource; they do not linger
    // under the new source name.
    provider_->IOFindFirst(address, name, found);
    EXPECT_EQ(found, 0);
}

TEST_F(NameFileProviderTest, ASlotConnectedToANameFileTakesItsNames)
{
    // The slot finds the provider by its class id, so the class has to be registered before
    // ConnectNameProvider is called.
    RegisterNameFileProvider();
    IONamingDrvInt naming(nullptr, 1);
    naming.ConnectNameProvider(folder_.Path("names.txt").c_str());
    ASSERT_TRUE(naming.HasNameProvider());
    CString address;
    EXPECT_TRUE(naming.NameToIO("Alarm", address));
    EXPECT_EQ(address, CString("M0"));
    CString source;
    naming.GetNameSource(source);
    EXPECT_EQ(source, CString(folder_.Path("names.txt").c_str()));
    // The registration reaches beyond this test; revoking it keeps later tests from finding the
    // class.
    CoRevokeClassObject(CLSID_ZPIONProvider);
}

} // namespace
