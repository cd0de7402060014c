/*
 * Exposes the link to its callers as a reference-counted COM-style object and carries the
 * registration entry points of the library. A caller gets the class factory from
 * DllGetClassObject, the factory makes a CZPMXChange, and that object turns each call into one on
 * its own ZPCDEInterface, converting wide texts to 8-bit and back. An object whose connection
 * could not be made still exists, and its link methods answer S_FALSE. The constructor and
 * destructor keep a shared object count, which DllCanUnloadNow reads to decide whether the library
 * may go.
 */
#include "xchlink/ZPMXChange.h"

#include "platform/base/CodePage.h"
#include "platform/base/Registry.h"
#include "platform/base/VersionRecord.h"
#include "xchlink/DiaMXChangeConfiguration.h"
#include "xchlink/ZPCDEInterface.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <new>

PNF_VERSION_RECORD(2, 1, 2, 1, "Panelforge to MXChange link")

namespace {

constexpr const char* kZPMXChangeDescription = "ZPMXChange Class";
constexpr const char* kZPMXChangeProgId = "Xchlink.ZPMXChange.1";
constexpr const char* kZPMXChangeIndependentProgId = "Xchlink.ZPMXChange";

// Objects of the library alive now.
std::atomic<int> g_zpmxchangeObjects{0};

// Characters that the ANSI code page cannot represent do not come through this conversion
// unchanged, so a text sent to the link and read back may differ from the original.
CString ZPMXChangeAnsi(const CStringW& text) { return WideToMultiByte(GetAnsiCodePage(), text.view()); }
CStringW ZPMXChangeWide(const CString& text) { return MultiByteToWide(GetAnsiCodePage(), text.view()); }

// Holds no state, so one static instance serves every caller and its reference counts are fixed
// numbers that nobody needs to balance.
class ZPMXChangeFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = iid == IID_IUnknown || iid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    // The factory lives as long as the library.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // CZPMXChange keeps no outer object to forward QueryInterface to, so it cannot be made as
        // part of another object.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The nothrow form covers only the memory of the object itself. When its connection cannot
        // be allocated, the constructor absorbs that and creation still succeeds.
        auto* created = new (std::nothrow) CZPMXChange;
        if (!created)
            return E_FAIL;
        // A new object starts at zero references. This temporary one takes it to 1, a successful
        // QueryInterface to 2, and the Release below back to 1, owned by the caller. If the
        // interface is unknown, the same Release goes from 1 to 0 and deletes the object.
        created->AddRef();
        const HRESULT hr = created->QueryInterface(iid, object);
        created->Release();
        return hr;
    }
};

ZPMXChangeFactory g_zpmxchangeFactory;

// This library's file, by an address inside it.
CString ZPMXChangeLibraryPath()
{
    // Any function of this library would do as the address; dladdr reports the file it was loaded
    // from. An empty result tells DllRegisterServer that the file is unknown.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) || !info.dli_fname)
        return CString();
    // realpath may write up to PATH_MAX bytes here. It gives an absolute name without symbolic
    // links, so the registered path does not depend on the current directory; if it fails, the
    // loader's own name is used.
    char resolved[PATH_MAX];
    return realpath(info.dli_fname, resolved) ? CString(resolved) : CString(info.dli_fname);
}

// Creates the key if needed and sets its default value, which is what the null value name selects.
bool ZPMXChangeKey(const char* path, const char* value)
{
    CRegKey key;
    return key.Create(HKEY_CLASSES_ROOT, path) && key.SetStringValue(nullptr, value);
}

} // namespace

// ===== the object

CZPMXChange::CZPMXChange()
{
    // Counted before anything can fail. Since running out of memory is caught below, construction
    // completes and the destructor takes the count back.
    ++g_zpmxchangeObjects;
    try {
        m_link = std::make_unique<ZPCDEInterface>();
        m_link->SetDialogs(&XchlinkDialogs());
    } catch (const std::bad_alloc&) {
        // Matters when the connection was made but the dialogs step ran out of memory: the
        // half-prepared connection is dropped, so the methods find either a ready one or null.
        m_link.reset();
    }
}

CZPMXChange::~CZPMXChange()
{
    // Stops the worker and waits for it.
    m_link.reset();
    // Must come after the connection is gone. A count of zero permits unloading, and a worker
    // still running then would lose its code.
    --g_zpmxchangeObjects;
}

HRESULT CZPMXChange::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    // Each base class has its own subobject, so every cast must name the interface asked for.
    // IUnknown always goes through IZPMXChange, which gives one object one identity pointer.
    if (iid == IID_IUnknown || iid == IID_IZPMXChange)
        *object = static_cast<IZPMXChange*>(this);
    else if (iid == IID_IZPMXChange_Tag)
        *object = static_cast<IZPMXChange_Tag*>(this);
    else if (iid == IID_IZPMXChange_AlarmImport)
        *object = static_cast<IZPMXChange_AlarmImport*>(this);
    else
        *object = nullptr;
    if (!*object)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

uint32_t CZPMXChange::AddRef() { return ++m_refs; }

uint32_t CZPMXChange::Release()
{
    // The result is kept in a local because m_refs no longer exists after the delete. The atomic
    // decrement lets just one thread see zero.
    const uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CZPMXChange::GetStatus(int32_t& status)
{
    if (m_link)
        status = m_link->MXC_GetStatus();
    return S_FALSE;
}

HRESULT CZPMXChange::Configure() { return m_link ? m_link->MXC_Configure() : S_FALSE; }

HRESULT CZPMXChange::Tag(int32_t kind, const CStringW& localName, const CStringW& mxName,
                         const CStringW& previousMxName, const CStringW& address, const CStringW& comment,
                         int32_t datatype)
{
    // Callers of the older form have no tag id, so 0 is passed in its place.
    return Tag2(kind, 0, localName, mxName, previousMxName, address, comment, datatype);
}

HRESULT CZPMXChange::Tag2(int32_t kind, int32_t tagId, const CStringW& localName, const CStringW& mxName,
                          const CStringW& previousMxName, const CStringW& address, const CStringW& comment,
                          int32_t datatype)
{
    if (!m_link)
        return S_FALSE;
    return m_link->MXC_Tag(kind, tagId, ZPMXChangeAnsi(localName), ZPMXChangeAnsi(mxName),
                           ZPMXChangeAnsi(previousMxName), ZPMXChangeAnsi(address), ZPMXChangeAnsi(comment), datatype)
               ? S_OK
               : S_FALSE;
}

HRESULT CZPMXChange::GetNextNotify(int32_t& kind, CStringW& localName, CStringW& mxName, CStringW& address,
                                   CStringW& comment, int32_t& datatype)
{
    // Receives the tag id that this form cannot return; the notification is consumed all the same.
    int32_t tagId = 0;
    return GetNextNotify2(kind, tagId, localName, mxName, address, comment, datatype);
}

HRESULT CZPMXChange::GetNextNotify2(int32_t& kind, int32_t& tagId, CStringW& localName, CStringW& mxName,
                                    CStringW& address, CStringW& comment, int32_t& datatype)
{
    localName = mxName = address = comment = CStringW();
    if (!m_link)
        return S_FALSE;
    // Filled as locals first, so on S_FALSE the caller's numbers keep their values while the texts
    // are already empty.
    int32_t k = 0, id = 0, type = 0;
    CString local, mx, io, description;
    if (!m_link->MXC_GetNextNotify(k, id, local, mx, io, description, type))
        return S_FALSE;
    kind = k;
    tagId = id;
    datatype = type;
    localName = ZPMXChangeWide(local);
    mxName = ZPMXChangeWide(mx);
    address = ZPMXChangeWide(io);
    comment = ZPMXChangeWide(description);
    return S_OK;
}

HRESULT CZPMXChange::GetNextError(CStringW& text)
{
    text = CStringW();
    CString error;
    if (!m_link || !m_link->TakeNextError(error))
        return S_FALSE;
    text = ZPMXChangeWide(error);
    return S_OK;
}

HRESULT CZPMXChange::Commit() { return m_link && m_link->MXC_Commit() ? S_OK : S_FALSE; }

HRESULT CZPMXChange::Rollback()
{
    if (!m_link)
        return S_FALSE;
    m_link->MXC_Rollback();
    return S_OK;
}

HRESULT CZPMXChange::GetString(int32_t type, int32_t index, CStringW& text)
{
    text = CStringW();
    if (!m_link)
        return S_FALSE;
    CString record;
    const int result = m_link->MXC_GetString(type, index, record);
    // Converted whatever the result, and the connection's own code is returned as it is rather
    // than mapped to S_OK or S_FALSE.
    text = ZPMXChangeWide(record);
    return result;
}

HRESULT CZPMXChange::PutString(int32_t type, const CStringW& text)
{
    return m_link ? m_link->MXC_PutString(type, ZPMXChangeAnsi(text)) : S_FALSE;
}

HRESULT CZPMXChange::DisplayAudits()
{
    if (!m_link)
        return S_FALSE;
    m_link->MXC_DisplayAudits();
    return S_OK;
}

HRESULT CZPMXChange::DisplayTagEditor(const CStringW& text)
{
    (void)text;
    if (!m_link)
        return S_FALSE;
    m_link->MXC_DisplayTagEditor();
    return S_OK;
}

HRESULT CZPMXChange::SetProjectInfo(const CStringW& driverPath, const CStringW& protocol, const CStringW& model,
                                    const CStringW& terminal)
{
    if (!m_link)
        return S_FALSE;
    return m_link->SetProjectInfo(ZPMXChangeAnsi(driverPath), ZPMXChangeAnsi(protocol), ZPMXChangeAnsi(model),
                                  ZPMXChangeAnsi(terminal))
               ? S_OK
               : S_FALSE;
}

// ===== the library's exports

extern "C" HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(clsid == CLSID_ZPMXChange))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_zpmxchangeFactory.QueryInterface(iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return g_zpmxchangeObjects.load() == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT DllRegisterServer()
{
    const CString path = ZPMXChangeLibraryPath();
    // Checked before the registry is touched, so a failure here leaves an earlier registration in
    // place.
    if (path.IsEmpty())
        return E_FAIL;
    const CString clsid = CLSID_ZPMXChange.ToString();
    const CString classKey = "CLSID\\" + clsid;
    // No stale subkeys of an earlier registration survive.
    CRegKey root;
    if (root.Open(HKEY_CLASSES_ROOT, ""))
        root.RecurseDeleteKey(classKey);
    const CString progId = kZPMXChangeProgId;
    const CString independent = kZPMXChangeIndependentProgId;
    // The version-independent name leads to the versioned one through CurVer, and both lead to the
    // class id. The chain stops at the first write that fails.
    bool ok = ZPMXChangeKey(progId, kZPMXChangeDescription) && ZPMXChangeKey(progId + "\\CLSID", clsid) &&
              ZPMXChangeKey(independent, kZPMXChangeDescription) && ZPMXChangeKey(independent + "\\CLSID", clsid) &&
              ZPMXChangeKey(independent + "\\CurVer", progId) && ZPMXChangeKey(classKey, kZPMXChangeDescription) &&
              ZPMXChangeKey(classKey + "\\ProgID", progId) &&
              ZPMXChangeKey(classKey + "\\VersionIndependentProgID", independent) &&
              ZPMXChangeKey(classKey + "\\Programmable", "") && ZPMXChangeKey(classKey + "\\InprocServer32", path);
    CRegKey server;
    // ZPMXChangeKey can only set default values, so the named ThreadingModel value needs the key
    // opened again. The chain above has to create that key first.
    ok = ok && server.Open(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32") &&
         server.SetStringValue("ThreadingModel", "Apartment");
    return ok ? S_OK : E_FAIL;
}

extern "C" HRESULT DllUnregisterServer()
{
    CRegKey root;
    if (!root.Open(HKEY_CLASSES_ROOT, ""))
        return S_OK;
    // Results are ignored, so unregistering a class that is not registered also ends in S_OK.
    root.RecurseDeleteKey("CLSID\\" + CLSID_ZPMXChange.ToString());
    root.RecurseDeleteKey(kZPMXChangeProgId);
    root.RecurseDeleteKey(kZPMXChangeIndependentProgId);
    return S_OK;
}
