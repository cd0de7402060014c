/*
 * Creates objects by class identifier, from factories held in a process-wide table or from shared
 * libraries named in the class registry. CoCreateInstance looks in the table first; when the class
 * is not there, LibraryExport reads the library's path, LoadedExport loads it and CreateThrough
 * asks its export for a factory. CoRegisterClassObject fills the table, directly or for the two
 * functions that register a library. The table owns one reference to each factory in it. One mutex
 * guards both maps, and it is released before code of a factory or library runs, since that code
 * may call back into these functions.
 */
#include "platform/base/Component.h"

#include "platform/base/HexDigit.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Registry.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

// Set during static initialisation, so a static initialiser in another source file cannot count on
// finding them filled.
const IID IID_IUnknown = GuidFromString("{00000000-0000-0000-C000-000000000046}");
const IID IID_IClassFactory = GuidFromString("{00000001-0000-0000-C000-000000000046}");

namespace {

struct ClassTable {
    std::mutex lock;
    std::map<std::string, IClassFactory*> factories;
    // Libraries stay loaded: objects they made may outlive any lookup.
    // Keyed by the library's path; the class registry is asked anew at
    // every lookup, so that a class unregistered or moved to another
    // library is seen at once.
    std::map<std::string, DllGetClassObjectFn> libraries;
};

// Built at the first call, so static initialisers elsewhere can register classes whatever their
// order.
ClassTable& classTable()
{
    static ClassTable t;
    return t;
}

void resetClassTable()
{
    ClassTable& t = classTable();
    std::map<std::string, IClassFactory*> factories;
    {
        // Only the swap happens under the lock: a Release may destroy a factory whose code comes
        // back to the table, and the mutex is not recursive. The libraries map is left as it is.
        std::lock_guard<std::mutex> guard(t.lock);
        factories.swap(t.factories);
    }
    for (auto& [key, factory] : factories)
        factory->Release();
}

REGISTER_STATE_RESET("platform.Component", resetClassTable);

// Both the key of the factories map and the name of the class's registry key, so its format must
// stay the same for both.
std::string KeyOf(const CLSID& clsid) { return std::string(clsid.ToString().view()); }

// The export of the library at the path, loaded once; null when it is not
// a component library. Only a library named by its absolute path is
// loaded: a bare or relative name would be looked up in the library search
// path or the working folder.
DllGetClassObjectFn LoadedExport(const CString& path)
{
    if (path.IsEmpty() || path[0] != '/')
        return nullptr;
    ClassTable& t = classTable();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.libraries.find(std::string(path));
        if (it != t.libraries.end())
            return it->second;
    }
    // Loaded without the lock, since a library's initialisers run inside dlopen. Two threads may
    // both get here for one path; dlopen then gives the same module and both store the same
    // function. RTLD_NOW makes unresolved symbols fail here instead of at a later call. Failures
    // are not remembered, so the next lookup tries again.
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    auto fn = reinterpret_cast<DllGetClassObjectFn>(dlsym(module, "DllGetClassObject"));
    if (!fn) {
        dlclose(module);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(t.lock);
    t.libraries[std::string(path)] = fn;
    return fn;
}

// The factory of a class named in the class registry, through its
// library's export; null when the class or its library is not there.
DllGetClassObjectFn LibraryExport(const CLSID& clsid)
{
    CRegKey server;
    CString path;
    // A null value name reads the key's default value, where the library's path stands.
    if (!server.Open(HKEY_CLASSES_ROOT, ("CLSID\\" + KeyOf(clsid) + "\\InprocServer32").c_str()) ||
        !server.QueryStringValue(nullptr, path))
        return nullptr;
    return LoadedExport(path);
}

// A new object of the class through a library's export; the object out
// is null on failure.
HRESULT CreateThrough(DllGetClassObjectFn get, const CLSID& clsid, IUnknown* outer, const IID& iid, void** object)
{
    // The returns before CreateInstance do not write to object; both callers have set it to null
    // beforehand.
    if (!get)
        return REGDB_E_CLASSNOTREG;
    void* raw = nullptr;
    const HRESULT hr = get(clsid, IID_IClassFactory, &raw);
    if (hr != S_OK || !raw)
        return hr != S_OK ? hr : CLASS_E_CLASSNOTAVAILABLE;
    CComPtr<IClassFactory> factory;
    // Attach takes over the reference that the export handed out, without adding one, and the
    // smart pointer releases it on return.
    factory.Attach(static_cast<IClassFactory*>(raw));
    return factory->CreateInstance(outer, iid, object);
}

// The class of one library for this process: the library is loaded at the
// first object made, and its own factory makes each object.
class LibraryClassFactory final : public IClassFactory {
public:
    LibraryClassFactory(const CLSID& clsid, const char* path) : clsid_(clsid), path_(path) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!(iid == IID_IUnknown || iid == IID_IClassFactory))
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override
    {
        // The count is kept in a local because the member is gone after the delete.
        const uint32_t left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        return CreateThrough(LoadedExport(path_), clsid_, outer, iid, object);
    }

private:
    // Private, so that an instance can end only through Release and cannot live on the stack.
    ~LibraryClassFactory() = default;

    CLSID clsid_;
    CString path_;
    // Starts at zero: the first smart pointer or table entry that takes the factory brings it to
    // one.
    std::atomic<uint32_t> references_{0};
};

} // namespace

CString GUID::ToString() const
{
    // The text takes 38 characters and a terminator.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(data1),
                  unsigned(data2), unsigned(data3), data4[0], data4[1], data4[2], data4[3], data4[4], data4[5],
                  data4[6], data4[7]);
    return CString(text);
}

// Accepts 36 characters with or without braces, but not with one brace alone. Bad input gives a
// default GUID and no error, so a mistyped constant goes unnoticed here.
GUID GuidFromString(const char* text)
{
    if (!text)
        return GUID();
    std::string digits;
    const std::string s = text;
    const size_t begin = !s.empty() && s.front() == '{' ? 1 : 0;
    const size_t end = !s.empty() && s.back() == '}' ? s.size() - 1 : s.size();
    static const size_t dashes[] = {8, 13, 18, 23};
    if (end - begin != 36 || (begin == 1) != (end == s.size() - 1))
        return GUID();
    for (size_t i = 0; i < 36; ++i) {
        const char c = s[begin + i];
        const bool dash = i == dashes[0] || i == dashes[1] || i == dashes[2] || i == dashes[3];
        if (dash ? c != '-' : HexDigitValue(c) < 0)
            return GUID();
        if (!dash)
            digits += c;
    }
    // Reads count hex digits from at, with the dashes already dropped. For
    // "{00000001-0000-0000-C000-000000000046}" digits 0 to 7 give data1 = 1, digits 16 and 17 give
    // data4[0] = 0xC0, and digits 30 and 31 give data4[7] = 0x46.
    auto value = [&](size_t at, size_t count) {
        uint32_t v = 0;
        for (size_t i = 0; i < count; ++i)
            v = v * 16 + uint32_t(HexDigitValue(digits[at + i]));
        return v;
    };
    GUID g;
    g.data1 = value(0, 8);
    g.data2 = uint16_t(value(8, 4));
    g.data3 = uint16_t(value(12, 4));
    for (size_t i = 0; i < 8; ++i)
        g.data4[i] = uint8_t(value(16 + 2 * i, 2));
    return g;
}

HRESULT CoRegisterClassObject(const CLSID& clsid, IClassFactory* factory)
{
    if (!factory)
        return E_POINTER;
    // Taken before the previous factory is released: registering the same factory again could
    // otherwise drop its last reference.
    factory->AddRef();
    IClassFactory* previous = nullptr;
    {
        ClassTable& t = classTable();
        std::lock_guard<std::mutex> guard(t.lock);
        IClassFactory*& slot = t.factories[KeyOf(clsid)];
        previous = slot;
        slot = factory;
    }
    if (previous)
        previous->Release();
    return S_OK;
}

// Takes the entry out under the lock and gives up the table's reference after it. An object
// creation already under way holds its own reference, so the factory outlasts it. S_FALSE means
// the class was not in the table.
HRESULT CoRevokeClassObject(const CLSID& clsid)
{
    IClassFactory* factory = nullptr;
    {
        ClassTable& t = classTable();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.factories.find(KeyOf(clsid));
        if (it == t.factories.end())
            return S_FALSE;
        factory = it->second;
        t.factories.erase(it);
    }
    factory->Release();
    return S_OK;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    // The smart pointer takes its own reference while the lock is held, so a revocation on another
    // thread cannot destroy the factory before CreateInstance returns.
    CComPtr<IClassFactory> factory;
    {
        ClassTable& t = classTable();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.factories.find(KeyOf(clsid));
        if (it != t.factories.end())
            factory = it->second;
    }
    // A class found in neither place gives a null export, which CreateThrough turns into
    // REGDB_E_CLASSNOTREG.
    if (!factory)
        return CreateThrough(LibraryExport(clsid), clsid, outer, iid, object);
    return factory->CreateInstance(outer, iid, object);
}

// Asks the class registry alone: a class registered only in the table gives an empty path, and the
// library is not opened.
CString GetRegisteredServerPath(const CLSID& clsid)
{
    CRegKey server;
    CString path;
    if (server.Open(HKEY_CLASSES_ROOT, ("CLSID\\" + KeyOf(clsid) + "\\InprocServer32").c_str()))
        server.QueryStringValue(nullptr, path);
    return path;
}

HRESULT CoRegisterClassLibrary(const CLSID& clsid, const char* path)
{
    if (!path || path[0] != '/')
        return E_FAIL;
    // Nothing is loaded yet, so a path that leads to no library is accepted here and fails at the
    // first CreateInstance with REGDB_E_CLASSNOTREG.
    CComPtr<IClassFactory> factory(new LibraryClassFactory(clsid, path));
    return CoRegisterClassObject(clsid, factory);
}

// Unlike CoRegisterClassLibrary, loads the library at once. Its own DllRegisterServer is tried
// first; when that is absent or fails, the library's factory for clsid goes into the table, for
// this process only. The module stays open, because that factory's code lies in it.
HRESULT RegisterServerLibrary(const char* path, const CLSID& clsid)
{
    if (!path || path[0] != '/')
        return E_FAIL;
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return E_FAIL;
    using RegisterFn = HRESULT (*)();
    auto registerServer = reinterpret_cast<RegisterFn>(dlsym(module, "DllRegisterServer"));
    if (registerServer && registerServer() == S_OK)
        return S_OK;
    auto get = reinterpret_cast<DllGetClassObjectFn>(dlsym(module, "DllGetClassObject"));
    void* raw = nullptr;
    if (!get || get(clsid, IID_IClassFactory, &raw) != S_OK || !raw)
        return E_FAIL;
    CComPtr<IClassFactory> factory;
    factory.Attach(static_cast<IClassFactory*>(raw));
    // The table adds its own reference, so the factory stays when the local pointer releases the
    // one from the export.
    return CoRegisterClassObject(clsid, factory);
}
