/*
 * Checks how CoCreateInstance finds the maker of a class: a factory object registered in the
 * process, a library registered for the process, or the library that the class registry names
 * under the class id. Thing and Factory are local objects with plain reference counters, so a
 * reference lost or released twice shows in the numbers. The library tests use testcomponent.so, a
 * path that does not exist and a library that lacks the needed export. Registrations belong to the
 * process and not to a test, so the tests that make one revoke it again.
 */
#include "platform/base/Component.h"
#include "platform/base/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// testcomponent.so is asked for these same two ids in the last two tests, so a change here needs
// the same change there.
const CLSID kClass = GuidFromString("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
const IID kThing = GuidFromString("{11111111-2222-3333-4444-555555555555}");

// Objects from testcomponent.so are called through this declaration too, so the virtual methods
// and their order must agree with the library's.
class IThing : public IUnknown {
public:
    virtual int Value() = 0;

protected:
    // Protected, so nobody can delete an object through the interface. Users let go of it with
    // Release.
    ~IThing() = default;
};

class Thing final : public IThing {
public:
    // Success counts one reference for the caller, and an unknown id sets the result to null. The
    // pointer is stored as an IThing pointer because the callers cast the void pointer back to
    // exactly that type.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == kThing ? static_cast<IThing*>(this) : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    // Reaching zero destroys nothing: the object is a local of the test, which still reads refs
    // afterwards.
    uint32_t Release() override { return --refs; }
    int Value() override { return 42; }
    int refs = 0;
};

class Factory final : public IClassFactory {
public:
    explicit Factory(Thing& thing) : m_thing(thing) {}
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    // No new object is made. Each call gives out the one Thing, which must outlive the factory,
    // and QueryInterface counts the caller's reference.
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        return outer ? CLASS_E_NOAGGREGATION : m_thing.QueryInterface(iid, object);
    }
    int refs = 0;

private:
    Thing& m_thing;
};

TEST(ComponentTest, ClassIdsReadAndPrintInRegistryForm)
{
    EXPECT_EQ("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", std::string(kClass.ToString()));
    // Reading also takes lower case and a text without braces, though printing gives upper case
    // with braces.
    EXPECT_EQ(kClass, GuidFromString("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9"));
    // In turn: an empty text, a missing closing brace, a letter that is no hex digit, a misplaced
    // dash and one digit too many. Each gives the default GUID.
    for (const char* bad : {"", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FZ}",
                            "{0A1B2C3D4E5F-6071-8293-A4B5C6D7E8F9-}", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F90}"})
        EXPECT_EQ(GUID(), GuidFromString(bad)) << bad;
}

TEST(ComponentTest, ARegisteredClassIsCreatedUntilItIsRevoked)
{
    Thing thing;
    Factory factory(thing);
    void* object = nullptr;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kThing, &object));
    EXPECT_EQ(nullptr, object);

    ASSERT_EQ(S_OK, CoRegisterClassObject(kClass, &factory));
    // The registration holds one reference to the factory, which revoking gives back.
    EXPECT_EQ(1, factory.refs);
    ASSERT_EQ(S_OK, CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kThing, &object));
    CComPtr<IThing> made;
    // Attach takes over the reference that CoCreateInstance already counted. Adding another would
    // leave refs at 2 here and at 1 after the release.
    made.Attach(static_cast<IThing*>(object));
    EXPECT_EQ(42, made->Value());
    EXPECT_EQ(1, thing.refs);
    made.Release();
    EXPECT_EQ(0, thing.refs);
    // The class is found but its object does not know the interface asked for, so the answer
    // differs from that for an unregistered class.
    EXPECT_EQ(E_NOINTERFACE, CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, &object));

    EXPECT_EQ(S_OK, CoRevokeClassObject(kClass));
    EXPECT_EQ(0, factory.refs);
    EXPECT_EQ(S_FALSE, CoRevokeClassObject(kClass));
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kThing, &object));
}

TEST(ComponentTest, AClassRegistryEntryWithoutAUsableLibraryCreatesNothing)
{
    // A library that is not there, and one without the export.
    for (const char* path : {"/nonexistent/component.so", PNF_TESTDRIVER}) {
        CRegKey key;
        ASSERT_TRUE(
            key.Create(HKEY_CLASSES_ROOT, ("CLSID\\" + std::string(kClass.ToString()) + "\\InprocServer32").c_str()));
        // A null name writes the key's default value, which is where InprocServer32 holds the
        // library's path.
        ASSERT_TRUE(key.SetStringValue(nullptr, path));
        void* object = nullptr;
        EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kThing, &object))
            << path;
        EXPECT_EQ(nullptr, object);
    }
}

TEST(ComponentTest, OnlyALibraryNamedByItsAbsolutePathIsLoaded)
{
    // The test component library lies beside this program.
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    ASSERT_TRUE(std::filesystem::exists(folder / "testcomponent.so"));
    const std::filesystem::path before = std::filesystem::current_path();
    // From this folder "testcomponent.so" and "./testcomponent.so" name a file that exists, so
    // their refusal is due to the relative path and not to a missing file.
    std::filesystem::current_path(folder);
    struct Case {
        std::string path;
        HRESULT answer;
    };
    // The relative names come first: the library stays loaded once loaded.
    for (const Case& c :
         {Case{"testcomponent.so", REGDB_E_CLASSNOTREG}, Case{"./testcomponent.so", REGDB_E_CLASSNOTREG},
          Case{"../tests/testcomponent.so", REGDB_E_CLASSNOTREG}, Case{(folder / "testcomponent.so").string(), S_OK}}) {
        CRegKey key;
        ASSERT_TRUE(
            key.Create(HKEY_CLASSES_ROOT, ("CLSID\\" + std::string(kClass.ToString()) + "\\InprocServer32").c_str()));
        ASSERT_TRUE(key.SetStringValue(nullptr, c.path.c_str()));
        // Declared inside the loop, so the object is released before the next case.
        CComPtr<IThing> thing;
        EXPECT_EQ(c.answer,
                  CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kThing, reinterpret_cast<void**>(&thing)))
            << c.path;
        if (c.answer == S_OK && thing)
            EXPECT_EQ(thing->Value(), 42);
    }
    // The working directory belongs to the whole process, so later tests would see the change.
    std::filesystem::current_path(before);

    // The loaded library serves the class only while the registry names it.
    CRegKey classes;
    ASSERT_TRUE(classes.Open(HKEY_CLASSES_ROOT, "CLSID"));
    // Deletes the class's key together with InprocServer32 below it, while the library itself is
    // still loaded.
    ASSERT_TRUE(classes.RecurseDeleteKey(std::string(kClass.ToString()).c_str()));
    void* object = nullptr;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kThing, &object));
    EXPECT_EQ(nullptr, object);
}

// A library registered for the process serves its class whatever the
// class registry names, and one that cannot be loaded makes nothing rather
// than leaving the class to the registry's library.
TEST(ComponentTest, AClassLibraryOfTheProcessComesBeforeTheRegistrysLibrary)
{
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string component = (folder / "testcomponent.so").string();
    CRegKey key;
    ASSERT_TRUE(
        key.Create(HKEY_CLASSES_ROOT, ("CLSID\\" + std::string(kClass.ToString()) + "\\InprocServer32").c_str()));
    // The registry names a working library throughout, so a failed creation below shows that the
    // process's registration was asked and the registry was not.
    ASSERT_TRUE(key.SetStringValue(nullptr, component.c_str()));
    struct Case {
        const char* library;
        HRESULT registered;
        HRESULT answer;
    };
    // Registering accepts an absolute path without loading it, so the first two cases fail only at
    // creation. The relative path is refused with E_FAIL and registers nothing, so the registry's
    // library answers with S_OK.
    for (const Case& c :
         {Case{"/nonexistent/component.so", S_OK, REGDB_E_CLASSNOTREG}, Case{PNF_TESTDRIVER, S_OK, REGDB_E_CLASSNOTREG},
          Case{"testcomponent.so", E_FAIL, S_OK}, Case{component.c_str(), S_OK, S_OK}}) {
        EXPECT_EQ(c.registered, CoRegisterClassLibrary(kClass, c.library)) << c.library;
        CComPtr<IThing> thing;
        EXPECT_EQ(c.answer,
                  CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kThing, reinterpret_cast<void**>(&thing)))
            << c.library;
        EXPECT_EQ(c.answer == S_OK, thing != nullptr) << c.library;
        // Clears the registration before the next case. After the refused relative path there is
        // none, so the result is not checked.
        CoRevokeClassObject(kClass);
    }
    CRegKey classes;
    ASSERT_TRUE(classes.Open(HKEY_CLASSES_ROOT, "CLSID"));
    EXPECT_TRUE(classes.RecurseDeleteKey(std::string(kClass.ToString()).c_str()));
}

} // namespace
