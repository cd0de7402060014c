#pragma once
// Test doubles of the components the I/O naming creates by class id: a
// name provider answering from a small table, and a tag-server link whose
// status, notifications and records a test sets and whose calls it reads
// back. Register them with RegisteredComponent for the length of a test.

#include "drivers/IZPIONProvider.h"
#include "drivers/ZPMXChange.h"
#include "platform/base/Component.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Reference counting of a test double that the test owns: the count is
// watched, the object is never deleted by Release.
template <typename Base>
class CountedFake : public Base {
public:
    virtual ~CountedFake() = default;
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    int refs = 0;
};

class FakeNameProvider : public CountedFake<IZPIONProvider> {
public:
    struct Entry {
        std::u16string address, name, comment;
    };
    // Kept in address order; names are walked in their own order.
    std::vector<Entry> entries;
    std::vector<std::string> calls; // "SetProtocol:x", "SetSource:y"
    std::u16string source;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    HRESULT GetSource(CStringW& text) override;
    HRESULT SetSource(const CStringW& text) override;
    HRESULT SetProtocol(const CStringW& protocol) override;
    HRESULT NameToIO(const CStringW& name, CStringW& address, int32_t& found) override;
    HRESULT IOToName(const CStringW& address, CStringW& name, int32_t& found) override;
    HRESULT IOToComment(const CStringW& address, CStringW& comment, int32_t& found) override;
    HRESULT IOFindGE(const CStringW& key, CStringW& address, CStringW& name, int32_t& found) override;
    HRESULT IOFindFirst(CStringW& a, CStringW& n, int32_t& f) override { return ioStep(0, a, n, f); }
    HRESULT IOFindNext(CStringW& a, CStringW& n, int32_t& f) override { return ioStep(ioAt + 1, a, n, f); }
    HRESULT IOFindPrev(CStringW& a, CStringW& n, int32_t& f) override { return ioStep(ioAt - 1, a, n, f); }
    HRESULT IOFindLast(CStringW& a, CStringW& n, int32_t& f) override
    {
        return ioStep(int(entries.size()) - 1, a, n, f);
    }
    HRESULT IOFindCurr(CStringW& a, CStringW& n, int32_t& f) override { return ioStep(ioAt, a, n, f); }
    HRESULT NameFindGE(const CStringW& key, CStringW& address, CStringW& name, int32_t& found) override;
    HRESULT NameFindFirst(CStringW& a, CStringW& n, int32_t& f) override { return nameStep(0, a, n, f); }
    HRESULT NameFindNext(CStringW& a, CStringW& n, int32_t& f) override { return nameStep(nameAt + 1, a, n, f); }
    HRESULT NameFindPrev(CStringW& a, CStringW& n, int32_t& f) override { return nameStep(nameAt - 1, a, n, f); }
    HRESULT NameFindLast(CStringW& a, CStringW& n, int32_t& f) override
    {
        return nameStep(int(entries.size()) - 1, a, n, f);
    }
    HRESULT NameFindCurr(CStringW& a, CStringW& n, int32_t& f) override { return nameStep(nameAt, a, n, f); }

private:
    HRESULT ioStep(int at, CStringW& address, CStringW& name, int32_t& found);
    HRESULT nameStep(int at, CStringW& address, CStringW& name, int32_t& found);
    std::vector<int> byName() const;
    int ioAt = 0;
    int nameAt = 0;
};

class FakeLink : public CountedFake<IZPMXChange>, public IZPMXChange_Tag {
public:
    struct Notification {
        int32_t kind = 0;
        int32_t tagId = 0;
        std::u16string localName, mxName, address, comment;
        int32_t datatype = 0;
    };
    // Whether the link offers the tag-id interface.
    bool offersTag = true;
    // The alarm-import interface it answers with (none when null).
    IZPMXChange_AlarmImport* alarmImport = nullptr;
    int32_t status = 0;
    std::deque<Notification> notifications;
    // Records by type (1 audit, 2 project, 3 configuration).
    std::map<int32_t, std::vector<std::u16string>> records;
    // PutString calls as "type:text" (UTF-8), and what each also does.
    std::vector<std::string> put;
    std::function<void()> onPut;
    std::vector<std::string> calls;
    std::function<void()> onAudits;
    // Configure: how often it ran, what it does, what it answers.
    int configured = 0;
    std::function<void()> onConfigure;
    HRESULT configureResult = S_OK;
    // The error texts the link hands out, each once.
    std::deque<std::u16string> errors;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return CountedFake<IZPMXChange>::AddRef(); }
    uint32_t Release() override { return CountedFake<IZPMXChange>::Release(); }

    HRESULT GetStatus(int32_t& value) override;
    HRESULT Configure() override
    {
        ++configured;
        if (onConfigure)
            onConfigure();
        return configureResult;
    }
    HRESULT Tag(int32_t kind, const CStringW& localName, const CStringW& mxName, const CStringW& previousMxName,
                const CStringW& address, const CStringW& comment, int32_t datatype) override;
    HRESULT GetNextNotify(int32_t& kind, CStringW& localName, CStringW& mxName, CStringW& address, CStringW& comment,
                          int32_t& datatype) override;
    HRESULT GetNextError(CStringW& text) override
    {
        if (errors.empty())
            return S_FALSE;
        text = CStringW(errors.front());
        errors.pop_front();
        return S_OK;
    }
    HRESULT Commit() override;
    HRESULT Rollback() override;
    HRESULT GetString(int32_t type, int32_t index, CStringW& text) override;
    HRESULT PutString(int32_t type, const CStringW& text) override;
    HRESULT DisplayAudits() override;
    HRESULT DisplayTagEditor(const CStringW& text) override;
    HRESULT SetProjectInfo(const CStringW& driverPath, const CStringW& protocol, const CStringW& model,
                           const CStringW& terminal) override;
    HRESULT Tag2(int32_t kind, int32_t tagId, const CStringW& localName, const CStringW& mxName,
                 const CStringW& previousMxName, const CStringW& address, const CStringW& comment,
                 int32_t datatype) override;
    HRESULT GetNextNotify2(int32_t& kind, int32_t& tagId, CStringW& localName, CStringW& mxName, CStringW& address,
                           CStringW& comment, int32_t& datatype) override;
};

// A factory that hands out one object the test owns, registered under a
// class id while it lives.
class RegisteredComponent : public CountedFake<IClassFactory> {
public:
    RegisteredComponent(const CLSID& clsid, IUnknown* object);
    ~RegisteredComponent();
    RegisteredComponent(const RegisteredComponent&) = delete;
    RegisteredComponent& operator=(const RegisteredComponent&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override;
    int created = 0;
    // Objects handed out first, one per creation, before the standing one.
    std::deque<IUnknown*> next;

private:
    CLSID m_clsid;
    IUnknown* m_object;
};

std::string Utf8(const CStringW& text);
