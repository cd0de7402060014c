#pragma once
// A tag-server link registered for the run, so that the project readers
// hand the link sections of their input to the naming objects (and write
// them again) instead of keeping them unread. It keeps the records it is
// given and answers them back; it never connects.

#include "drivers/ZPMXChange.h"
#include "platform/base/Component.h"

#include <deque>
#include <map>
#include <vector>

class FuzzLink final : public IZPMXChange {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == IID_IZPMXChange ? static_cast<IZPMXChange*>(this) : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT GetStatus(int32_t& status) override
    {
        status = 0;
        return S_OK;
    }
    HRESULT Configure() override { return S_FALSE; }
    HRESULT Tag(int32_t, const CStringW&, const CStringW&, const CStringW&, const CStringW&, const CStringW&,
                int32_t) override
    {
        return S_OK;
    }
    HRESULT GetNextNotify(int32_t&, CStringW&, CStringW&, CStringW&, CStringW&, int32_t&) override { return S_FALSE; }
    HRESULT GetNextError(CStringW&) override { return S_FALSE; }
    HRESULT Commit() override { return S_OK; }
    HRESULT Rollback() override { return S_OK; }
    HRESULT GetString(int32_t type, int32_t index, CStringW& text) override
    {
        const std::vector<CStringW>& list = records[type];
        if (index < 0 || size_t(index) >= list.size())
            return E_FAIL;
        text = list[size_t(index)];
        return S_OK;
    }
    HRESULT PutString(int32_t type, const CStringW& text) override
    {
        records[type].push_back(text);
        return S_OK;
    }
    HRESULT DisplayAudits() override { return S_OK; }
    HRESULT DisplayTagEditor(const CStringW&) override { return S_OK; }
    HRESULT SetProjectInfo(const CStringW&, const CStringW&, const CStringW&, const CStringW&) override { return S_OK; }

    std::map<int32_t, std::vector<CStringW>> records;
};

class FuzzLinkFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == IID_IClassFactory ? static_cast<IClassFactory*>(this) : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    // Each object is a fresh link: one input's records never reach the next.
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        links.emplace_back();
        return links.back().QueryInterface(iid, object);
    }
    std::deque<FuzzLink> links;
};

// Registers the link for this input (the process state is reset between
// inputs, which forgets the registration).
inline void InstallFuzzLink()
{
    static FuzzLinkFactory factory;
    factory.links.clear();
    CoRegisterClassObject(CLSID_ZPMXChange, &factory);
}
