/*
 * Answers the naming interfaces from plain containers that a test fills, and logs many of the
 * calls as text for the test to compare. The name provider keeps two separate cursors, one in
 * address order and one in name order, and the find methods all move them through ioStep and
 * nameStep. The link hands out queued notifications and stored records, and runs a test's
 * callbacks inside some calls. RegisteredComponent puts such an object behind a class id, so that
 * code creating the component by that id reaches the test's object.
 */
#include "tests/support/FakeNamingComponents.h"

#include <algorithm>
#include <numeric>

std::string Utf8(const CStringW& text) { return Utf16ToUtf8(text.view()); }

// ===== name provider

HRESULT FakeNameProvider::QueryInterface(const IID& iid, void** object)
{
    if (iid == IID_IUnknown || iid == IID_IZPIONProvider) {
        *object = static_cast<IZPIONProvider*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT FakeNameProvider::GetSource(CStringW& text)
{
    text = CStringW(source);
    return S_OK;
}

HRESULT FakeNameProvider::SetSource(const CStringW& text)
{
    source = text.str();
    calls.push_back("SetSource:" + Utf8(text));
    return S_OK;
}

HRESULT FakeNameProvider::SetProtocol(const CStringW& protocol)
{
    calls.push_back("SetProtocol:" + Utf8(protocol));
    return S_OK;
}

// A miss also answers S_OK and leaves address and found as they came in, so the caller has to set
// found to 0 beforehand. The loop runs to the end, so of several entries with the same name the
// last one wins.
HRESULT FakeNameProvider::NameToIO(const CStringW& name, CStringW& address, int32_t& found)
{
    for (const Entry& e : entries)
        if (e.name == name.str()) {
            address = CStringW(e.address);
            found = 1;
        }
    return S_OK;
}

HRESULT FakeNameProvider::IOToName(const CStringW& address, CStringW& name, int32_t& found)
{
    for (const Entry& e : entries)
        if (e.address == address.str()) {
            name = CStringW(e.name);
            found = 1;
        }
    return S_OK;
}

HRESULT FakeNameProvider::IOToComment(const CStringW& address, CStringW& comment, int32_t& found)
{
    for (const Entry& e : entries)
        if (e.address == address.str()) {
            comment = CStringW(e.comment);
            found = 1;
        }
    return S_OK;
}

// Takes the first entry not below the key, which relies on entries being sorted by address. With
// D10 and D20 in the table, the key D15 stops at index 1. The comparison is by UTF-16 code unit,
// so D100 sorts before D20. A hit also moves the cursor, and IOFindNext goes on from there.
HRESULT FakeNameProvider::IOFindGE(const CStringW& key, CStringW& address, CStringW& name, int32_t& found)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].address >= key.str())
            return ioStep(int(i), address, name, found);
    return S_OK;
}

HRESULT FakeNameProvider::NameFindGE(const CStringW& key, CStringW& address, CStringW& name, int32_t& found)
{
    const std::vector<int> order = byName();
    for (size_t i = 0; i < order.size(); ++i)
        if (entries[size_t(order[i])].name >= key.str())
            return nameStep(int(i), address, name, found);
    return S_OK;
}

// A step past either end answers S_OK with found untouched and leaves the cursor where it was.
// After a failed IOFindNext on the last entry, IOFindCurr therefore still gives that last entry.
HRESULT FakeNameProvider::ioStep(int at, CStringW& address, CStringW& name, int32_t& found)
{
    if (at < 0 || at >= int(entries.size()))
        return S_OK;
    ioAt = at;
    address = CStringW(entries[size_t(at)].address);
    name = CStringW(entries[size_t(at)].name);
    found = 1;
    return S_OK;
}

// Here at, like nameAt, is a position in name order, not an index into entries; order translates
// one into the other. The order is built anew on each call, so a changed table can put a different
// entry under the same cursor.
HRESULT FakeNameProvider::nameStep(int at, CStringW& address, CStringW& name, int32_t& found)
{
    const std::vector<int> order = byName();
    if (at < 0 || at >= int(order.size()))
        return S_OK;
    nameAt = at;
    const Entry& e = entries[size_t(order[size_t(at)])];
    address = CStringW(e.address);
    name = CStringW(e.name);
    found = 1;
    return S_OK;
}

// Gives the indexes of entries sorted by name and leaves the table itself in address order. The
// names Pump, Alarm, Motor give 1, 2, 0.
std::vector<int> FakeNameProvider::byName() const
{
    std::vector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [this](int a, int b) { return entries[size_t(a)].name < entries[size_t(b)].name; });
    return order;
}

// ===== link

HRESULT FakeLink::QueryInterface(const IID& iid, void** object)
{
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IZPMXChange)
        *object = static_cast<IZPMXChange*>(this);
    else if (iid == IID_IZPMXChange_Tag && offersTag)
        *object = static_cast<IZPMXChange_Tag*>(this);
    // The alarm import is an object of its own, so the reference is counted there and the link's
    // count stays as it is. Without one, the request falls through to E_NOINTERFACE.
    if (iid == IID_IZPMXChange_AlarmImport && alarmImport) {
        alarmImport->AddRef();
        *object = alarmImport;
        return S_OK;
    }
    if (!*object)
        return E_NOINTERFACE;
    // Both interfaces of the link share one count, as AddRef and Release are overridden for the
    // two bases together.
    AddRef();
    return S_OK;
}

HRESULT FakeLink::GetStatus(int32_t& value)
{
    calls.push_back("GetStatus");
    value = status;
    // The event bit is reported once and then cleared; the other bits stay until the test changes
    // them.
    status &= ~MXC_STATUS_EVENT;
    return S_OK;
}

HRESULT FakeLink::Tag(int32_t kind, const CStringW& localName, const CStringW& mxName, const CStringW& previousMxName,
                      const CStringW& address, const CStringW& comment, int32_t datatype)
{
    calls.push_back("Tag:" + std::to_string(kind) + ":" + Utf8(localName) + ":" + Utf8(mxName) + ":" +
                    Utf8(previousMxName) + ":" + Utf8(address) + ":" + Utf8(comment) + ":" + std::to_string(datatype));
    return S_OK;
}

HRESULT FakeLink::Tag2(int32_t kind, int32_t tagId, const CStringW& localName, const CStringW& mxName,
                       const CStringW& previousMxName, const CStringW& address, const CStringW& comment,
                       int32_t datatype)
{
    calls.push_back("Tag2:" + std::to_string(kind) + ":" + std::to_string(tagId) + ":" + Utf8(localName) + ":" +
                    Utf8(mxName) + ":" + Utf8(previousMxName) + ":" + Utf8(address) + ":" + Utf8(comment) + ":" +
                    std::to_string(datatype));
    return S_OK;
}

HRESULT FakeLink::GetNextNotify(int32_t& kind, CStringW& localName, CStringW& mxName, CStringW& address,
                                CStringW& comment, int32_t& datatype)
{
    int32_t tagId = 0;
    // Takes from the same queue as GetNextNotify2, so a notification read here is gone for both;
    // its tag id is dropped.
    return GetNextNotify2(kind, tagId, localName, mxName, address, comment, datatype);
}

HRESULT FakeLink::GetNextNotify2(int32_t& kind, int32_t& tagId, CStringW& localName, CStringW& mxName,
                                 CStringW& address, CStringW& comment, int32_t& datatype)
{
    // S_FALSE tells the caller that the queue is drained; the outputs are not written.
    if (notifications.empty())
        return S_FALSE;
    // Copied, because pop_front destroys the queued element that front refers to.
    const Notification n = notifications.front();
    notifications.pop_front();
    kind = n.kind;
    tagId = n.tagId;
    localName = CStringW(n.localName);
    mxName = CStringW(n.mxName);
    address = CStringW(n.address);
    comment = CStringW(n.comment);
    datatype = n.datatype;
    return S_OK;
}

HRESULT FakeLink::Commit()
{
    calls.push_back("Commit");
    return S_OK;
}

HRESULT FakeLink::Rollback()
{
    calls.push_back("Rollback");
    return S_OK;
}

HRESULT FakeLink::GetString(int32_t type, int32_t index, CStringW& text)
{
    auto it = records.find(type);
    // With two records of a type, indexes 0 and 1 answer and 2 gives E_FAIL, as does a type with
    // no records.
    if (it == records.end() || index < 0 || size_t(index) >= it->second.size())
        return E_FAIL;
    text = CStringW(it->second[size_t(index)]);
    return S_OK;
}

HRESULT FakeLink::PutString(int32_t type, const CStringW& text)
{
    // Recorded before the callback runs, so onPut already finds this text at the end of put.
    put.push_back(std::to_string(type) + ":" + Utf8(text));
    if (onPut)
        onPut();
    return S_OK;
}

HRESULT FakeLink::DisplayAudits()
{
    calls.push_back("DisplayAudits");
    if (onAudits)
        onAudits();
    return S_OK;
}

HRESULT FakeLink::DisplayTagEditor(const CStringW& text)
{
    calls.push_back("DisplayTagEditor:" + Utf8(text));
    return S_OK;
}

HRESULT FakeLink::SetProjectInfo(const CStringW& driverPath, const CStringW& protocol, const CStringW& model,
                                 const CStringW& terminal)
{
    (void)driverPath;
    // The driver path is left out of the logged text, so a test compares only protocol, model and
    // terminal.
    calls.push_back("SetProjectInfo:" + Utf8(protocol) + ":" + Utf8(model) + ":" + Utf8(terminal));
    return S_OK;
}

// ===== factory

RegisteredComponent::RegisteredComponent(const CLSID& clsid, IUnknown* object) : m_clsid(clsid), m_object(object)
{
    CoRegisterClassObject(clsid, this);
}

RegisteredComponent::~RegisteredComponent() { CoRevokeClassObject(m_clsid); }

HRESULT RegisteredComponent::QueryInterface(const IID& iid, void** object)
{
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT RegisteredComponent::CreateInstance(IUnknown* outer, const IID& iid, void** object)
{
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // Counts each attempt that gets past the aggregation check, even if the object then refuses
    // the interface.
    ++created;
    IUnknown* made = m_object;
    if (!next.empty()) {
        made = next.front();
        next.pop_front();
    }
    // QueryInterface adds the reference that the caller later releases. One object may be handed
    // out many times, so its state carries over from one creation to the next.
    return made->QueryInterface(iid, object);
}
