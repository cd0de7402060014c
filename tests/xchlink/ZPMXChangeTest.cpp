// The link as the program meets it: a component registered in the class
// registry of the test's own settings store, created by class id, and its
// interface over the connection object.
#include "xchlink/ZPMXChange.h"

#include "platform/base/Registry.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "xchlink/ZPCDEInterface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Drives one component through registration, creation and use, checking what lands in the class
// registry apart from what creation by id then does. The tests share that registry and the
// process's class objects, so those that depend on registration start by unregistering and clean
// up at their end. The interface test takes its factory straight from the library and needs no
// registration.
const char* const kZPMXChangeClassKey = "CLSID\\{7EB23ACE-B1CC-11D2-BB05-006097650FEB}";

// A key that is not there gives the empty string, as an empty value would; where the difference
// matters, ZPMXChangeKeyExists is asked instead. A null name reads the key's default value.
CString ZPMXChangeValue(const char* path, const char* name = nullptr)
{
    CRegKey key;
    CString value;
    if (key.Open(HKEY_CLASSES_ROOT, path))
        key.QueryStringValue(name, value);
    return value;
}

bool ZPMXChangeKeyExists(const char* path)
{
    CRegKey key;
    return key.Open(HKEY_CLASSES_ROOT, path);
}

TEST(ZPMXChange, RegisteredTheClassIsCreatedByItsIdAndUnregisteredItIsGone)
{
    ASSERT_EQ(S_OK, DllUnregisterServer());
    void* raw = nullptr;
    EXPECT_EQ(REGDB_E_CLASSNOTREG,
              CoCreateInstance(CLSID_ZPMXChange, nullptr, CLSCTX_INPROC_SERVER, IID_IZPMXChange, &raw));

    // A stale subkey of an earlier registration does not survive.
    CRegKey stale;
    ASSERT_TRUE(stale.Create(HKEY_CLASSES_ROOT, std::string(kZPMXChangeClassKey).append("\\Stale").c_str()));
    ASSERT_EQ(S_OK, DllRegisterServer());
    // The second call runs over a complete registration and must succeed as the first did.
    ASSERT_EQ(S_OK, DllRegisterServer());
    EXPECT_FALSE(ZPMXChangeKeyExists(std::string(kZPMXChangeClassKey).append("\\Stale").c_str()));
    const CString path = ZPMXChangeValue(std::string(kZPMXChangeClassKey).append("\\InprocServer32").c_str());
    // The path has to be absolute, or loading the library would depend on the current folder.
    EXPECT_EQ('/', path[0]);
    EXPECT_NE(std::string::npos, std::string(path).find("xchlink"));
    EXPECT_EQ("Apartment", std::string(ZPMXChangeValue(
                               std::string(kZPMXChangeClassKey).append("\\InprocServer32").c_str(), "ThreadingModel")));
    EXPECT_EQ("ZPMXChange Class", std::string(ZPMXChangeValue(kZPMXChangeClassKey)));
    // CurVer leads from the plain name to the numbered one, and that one leads to the class id.
    EXPECT_EQ("Xchlink.ZPMXChange.1", std::string(ZPMXChangeValue("Xchlink.ZPMXChange\\CurVer")));
    EXPECT_EQ(std::string(CLSID_ZPMXChange.ToString()), std::string(ZPMXChangeValue("Xchlink.ZPMXChange.1\\CLSID")));
    CRegKey classes;
    ASSERT_TRUE(classes.Open(HKEY_CLASSES_ROOT, "CLSID"));
    // Registering twice leaves one entry. The count also means that no other class may be in this
    // store when the test runs.
    EXPECT_EQ(1u, classes.EnumKeys().size());

    {
        // The block releases all three pointers before DllCanUnloadNow is asked again; a link
        // still held would keep its answer at S_FALSE.
        CComPtr<IZPMXChange> link;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ZPMXChange, nullptr, CLSCTX_INPROC_SERVER, IID_IZPMXChange,
                                         reinterpret_cast<void**>(&link)));
        EXPECT_EQ(S_FALSE, DllCanUnloadNow());
        // The tag interface and back give the same object.
        CComPtr<IZPMXChange_Tag> tag;
        ASSERT_EQ(S_OK, link->QueryInterface(IID_IZPMXChange_Tag, reinterpret_cast<void**>(&tag)));
        CComPtr<IZPMXChange> back;
        ASSERT_EQ(S_OK, tag->QueryInterface(IID_IZPMXChange, reinterpret_cast<void**>(&back)));
        EXPECT_EQ(link.get(), back.get());
        void* none = nullptr;
        EXPECT_EQ(E_NOINTERFACE, link->QueryInterface(IID_IClassFactory, &none));
    }
    EXPECT_EQ(S_OK, DllCanUnloadNow());

    // Aggregation is refused.
    CComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, DllGetClassObject(CLSID_ZPMXChange, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    CZPMXChange* outer = nullptr;
    void* aggregated = nullptr;
    EXPECT_EQ(CLASS_E_NOAGGREGATION,
              factory->CreateInstance(reinterpret_cast<IUnknown*>(&outer), IID_IZPMXChange, &aggregated));
    // An interface's id passed as a class id is well formed but names no class here.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, DllGetClassObject(IID_IZPMXChange, IID_IClassFactory, &aggregated));

    ASSERT_EQ(S_OK, DllUnregisterServer());
    EXPECT_FALSE(ZPMXChangeKeyExists(kZPMXChangeClassKey));
    EXPECT_FALSE(ZPMXChangeKeyExists("Xchlink.ZPMXChange"));
    EXPECT_FALSE(ZPMXChangeKeyExists("Xchlink.ZPMXChange.1"));
    // The parent key is shared by all classes, so unregistering one must leave it.
    EXPECT_TRUE(ZPMXChangeKeyExists("CLSID"));
}

TEST(ZPMXChange, TheInterfaceAnswersAsTheDesignerExpects)
{
    CComPtr<IZPMXChange> link;
    CComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, DllGetClassObject(CLSID_ZPMXChange, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IZPMXChange, reinterpret_cast<void**>(&link)));

    int32_t status = 0;
    // S_FALSE counts as success in COM, so these checks compare the exact code; SUCCEEDED would
    // not tell it from S_OK.
    EXPECT_EQ(S_FALSE, link->GetStatus(status));
    EXPECT_EQ(0x01, status);
    EXPECT_EQ(S_FALSE, link->PutString(7, u"X=1"));

    int32_t kind = 9, datatype = 9;
    // The texts start filled, so finding them empty proves that the call clears them when it has
    // nothing to report.
    CStringW local = u"x", mx = u"x", io = u"x", comment = u"x";
    EXPECT_EQ(S_FALSE, link->GetNextNotify(kind, local, mx, io, comment, datatype));
    EXPECT_TRUE(local.IsEmpty() && mx.IsEmpty() && io.IsEmpty() && comment.IsEmpty());

    // Texts cross in the ANSI code page.
    EXPECT_EQ(S_OK, link->PutString(MXC_RECORD_CONFIG, u"USERNAME=M\u00fcller\x05SERVER=plant:3294\x05"));
    CStringW config;
    ASSERT_EQ(S_OK, link->GetString(MXC_RECORD_CONFIG, 0, config));
    // The closing \x05 is part of the search, so a name with anything added to it would not match.
    EXPECT_NE(std::u16string::npos, std::u16string(config.view()).find(u"USERNAME=M\u00fcller\x05"));

    // The failed read queues the one error text taken below. The second GetNextError finds
    // nothing, so reading removes a text and the earlier S_FALSE answers queued none.
    EXPECT_EQ(S_FALSE, link->GetString(MXC_RECORD_PROJECT, 0, config));
    CStringW error;
    ASSERT_EQ(S_OK, link->GetNextError(error));
    EXPECT_EQ(std::u16string(u"No Projects in list"), std::u16string(error.view()));
    EXPECT_EQ(S_FALSE, link->GetNextError(error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(S_OK, link->Rollback());
    EXPECT_EQ(S_OK, link->DisplayTagEditor(u"Pump1"));
}

TEST(ZPMXChange, TheProgramRegistersTheLibraryOrAtLeastItsClassForTheRun)
{
    ASSERT_EQ(S_OK, DllUnregisterServer());
    EXPECT_EQ("", std::string(GetRegisteredServerPath(CLSID_ZPMXChange)));
    EXPECT_EQ(E_FAIL, RegisterServerLibrary("xchlink.so", CLSID_ZPMXChange));
    ASSERT_EQ(S_OK, RegisterServerLibrary(PNF_XCHLINK, CLSID_ZPMXChange));
    char resolved[PATH_MAX];
    // The registry holds the resolved path, so the expected one is resolved too before they are
    // compared.
    ASSERT_NE(nullptr, realpath(PNF_XCHLINK, resolved));
    EXPECT_EQ(std::string(resolved), std::string(GetRegisteredServerPath(CLSID_ZPMXChange)));
    ASSERT_EQ(S_OK, DllUnregisterServer());

    // A class registry that cannot be written: the class is there for this
    // process all the same.
    const std::string machine = std::getenv("PNF_SYSTEM_CONFIG_DIR");
    // /dev/null is no folder, so nothing can be created below it, not even by root.
    setenv("PNF_SYSTEM_CONFIG_DIR", "/dev/null/machine", 1);
    // Both results are kept and checked only once the variable is back, so the registry lookup
    // below reads the usual store.
    const HRESULT hr = RegisterServerLibrary(PNF_XCHLINK, CLSID_ZPMXChange);
    CComPtr<IZPMXChange> link;
    const HRESULT created = CoCreateInstance(CLSID_ZPMXChange, nullptr, CLSCTX_INPROC_SERVER, IID_IZPMXChange,
                                             reinterpret_cast<void**>(&link));
    setenv("PNF_SYSTEM_CONFIG_DIR", machine.c_str(), 1);
    EXPECT_EQ(S_OK, hr);
    EXPECT_EQ(S_OK, created);
    // The usual store still names no library, so the link above came from a class object held in
    // this process.
    EXPECT_EQ("", std::string(GetRegisteredServerPath(CLSID_ZPMXChange)));
    link.Release();
    // Without this the class object would outlive the test, and a later creation expected to fail
    // with REGDB_E_CLASSNOTREG could succeed.
    EXPECT_EQ(S_OK, CoRevokeClassObject(CLSID_ZPMXChange));
}

// At its start the program registers the link beside it, unless the class
// registry names a library that is there; either way its run makes its
// links from the library beside it, and from the registry's once it ends.
TEST(ZPMXChange, TheProgramRegistersTheLinkBesideItUnlessTheRegistryNamesOneThatIsThere)
{
    ASSERT_TRUE(InitWidgetLayer());
    TestProjectEnvironment environment;
    char built[PATH_MAX];
    ASSERT_NE(nullptr, realpath(PNF_XCHLINK, built));
    // A null `registered` means no entry at all; `after` is the path the registry must name while
    // the program runs.
    struct Case {
        const char* registered;
        std::string after;
    };
    // Nothing registered and a path to no file both end as the built library. The third path names
    // a file that exists, so it stays, although it cannot serve the class: the file's presence
    // decides, not its use.
    const Case cases[] = {{nullptr, built}, {"/nonexistent/xchlink.so", built}, {PNF_TAGSTORE_TOOL, PNF_TAGSTORE_TOOL}};
    for (const Case& c : cases) {
        ASSERT_EQ(S_OK, DllUnregisterServer());
        if (c.registered) {
            CRegKey key;
            ASSERT_TRUE(
                key.Create(HKEY_CLASSES_ROOT, std::string(kZPMXChangeClassKey).append("\\InprocServer32").c_str()));
            ASSERT_TRUE(key.SetStringValue(nullptr, c.registered));
        }
        ProgramRun run;
        std::error_code error;
        // The program finds the library beside it through a link, yet the registry is expected to
        // name the link's target, `built`.
        std::filesystem::create_symlink(built, run.Folder() / "xchlink.so", error);
        ASSERT_FALSE(error) << error.message();
        ASSERT_TRUE(run.Start());
        const char* named = c.registered ? c.registered : "none";
        EXPECT_EQ(c.after, std::string(GetRegisteredServerPath(CLSID_ZPMXChange))) << named;
        // The tool the registry may name is no component library.
        auto created = [] {
            // The pointer is released on return, so no call leaves a link alive when the run
            // stops.
            CComPtr<IZPMXChange> link;
            return CoCreateInstance(CLSID_ZPMXChange, nullptr, CLSCTX_INPROC_SERVER, IID_IZPMXChange,
                                    reinterpret_cast<void**>(&link));
        };
        // This holds in the third case too, where the registry names the tool, so the running
        // program's own class object comes before the registry.
        EXPECT_EQ(S_OK, created()) << named;
        run.Stop();
        // With the run over, the registry alone decides: the first two cases still load `built`,
        // while the third names the tool and fails.
        EXPECT_EQ(c.after == built ? S_OK : REGDB_E_CLASSNOTREG, created()) << named;
    }
    EXPECT_EQ(S_OK, DllUnregisterServer());
}

} // namespace
