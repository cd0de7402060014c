#pragma once
// A small component layer: reference-counted interfaces asked for by
// interface id, and components created by class id. A class id resolves
// first to a factory registered in the process (components built into the
// program, and test doubles), then to a component library named in the
// class registry of the settings store:
//
//   HKEY_CLASSES_ROOT  CLSID\{class id}\InprocServer32   (default value:
//                      the library's path)
//
// The library exports "DllGetClassObject" (class id, interface id, out
// factory); it is loaded once and stays loaded. Results are HRESULT codes:
// only S_OK is success, S_FALSE answers "no" or "nothing left".
// Texts cross the interfaces as UTF-16 strings held by value.

#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <cstdint>

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
inline constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154u);

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

struct GUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    bool operator==(const GUID& other) const = default;
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
    CString ToString() const;
};
using IID = GUID;
using CLSID = GUID;

// The GUID of a text in registry form (braces optional, hex digits of any
// case); a null GUID for a text that is not one.
GUID GuidFromString(const char* text);

class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};
extern const IID IID_IUnknown;

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;

protected:
    ~IClassFactory() = default;
};
extern const IID IID_IClassFactory;

// The export of a component library.
using DllGetClassObjectFn = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);

// Registers a factory for the class id in this process (the layer takes a
// reference); a second registration replaces the first. Revoking releases
// it; S_FALSE when there was none.
HRESULT CoRegisterClassObject(const CLSID& clsid, IClassFactory* factory);
HRESULT CoRevokeClassObject(const CLSID& clsid);
// Registers for this process the class of the library at the absolute
// path, whatever the class registry names: the library is loaded when the
// first object is made, and a library that cannot be loaded makes none
// (REGDB_E_CLASSNOTREG). Revoked like any factory.
HRESULT CoRegisterClassLibrary(const CLSID& clsid, const char* path);

// A new object of the class, asked for the interface. REGDB_E_CLASSNOTREG
// when neither the process nor the class registry knows the class.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid, void** object);

// The library file the class registry names for the class (empty when it
// names none).
CString GetRegisteredServerPath(const CLSID& clsid);
// Registers a component library by its own registration export
// ("DllRegisterServer"). When the class registry cannot be written, the
// library's factory of the class is registered in this process instead, so
// that this run still finds the class. S_OK when the class can be created
// afterwards; the library stays loaded.
HRESULT RegisterServerLibrary(const char* path, const CLSID& clsid);

// An owned reference to an interface.
template <typename T>
class CComPtr {
public:
    CComPtr() = default;
    CComPtr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.m_p) {}
    CComPtr(CComPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ~CComPtr() { Release(); }
    CComPtr& operator=(T* p)
    {
        if (p)
            p->AddRef();
        Release();
        m_p = p;
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) { return *this = other.m_p; }
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }

    void Release()
    {
        if (T* p = m_p) {
            m_p = nullptr;
            p->Release();
        }
    }
    // Takes over a reference the caller already owns.
    void Attach(T* p)
    {
        Release();
        m_p = p;
    }
    T* Detach()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    operator T*() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For out-parameters; the pointer must be empty.
    T** operator&() { return &m_p; }

private:
    T* m_p = nullptr;
};
