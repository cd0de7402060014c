/*
 * Answers name, address and comment look-ups for one driver slot and keeps the slot's tag-server
 * link in step with its name list. A look-up goes to one source: the name provider if there is
 * one, else the driver when it does naming itself, else the name list. PollChanges, run from a
 * timer, reads the link's status and brings queued tag changes into the list, the project's fields
 * and the alarm import. The link's records are saved and loaded as text or binary, with passwords
 * kept apart in the user's settings. One program-wide flag keeps polls from nesting, and dialogs
 * go through a replaceable services object.
 */
#include "drivers/IONamingDrvInt.h"

#include "docmodel/DBase.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DocDriver.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/DocViews.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/IORefRange.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IZPIONProvider.h"
#include "drivers/PLCDriver.h"
#include "drivers/ZPMXChange.h"
#include "platform/base/Archive.h"
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "strings/drivers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Outputs of the provider are cut to this many characters.
constexpr int kMaxOutput = 255;
// The alarm synchronisation waits this long after the link connected.
constexpr std::time_t kAlarmImportDelay = 20;

// Used while g_services is null, so GetIONamingServices has an object to return at any time.
IONamingServices g_defaultServices;
IONamingServices* g_services = nullptr;
// Set while a poll runs anywhere in the program: a poll shows dialogs and
// message boxes, during which the timer fires again.
bool g_pollInProgress = false;

void resetNamingState()
{
    // Drops an installed services object without deleting it; the default one takes over again.
    g_services = nullptr;
    g_pollInProgress = false;
}

REGISTER_STATE_RESET("drivers.IONamingDrvInt", resetNamingState);

// OEM -> ANSI -> UTF-16, and back.
CStringW ToWide(const char* oemText) { return OemToWide(oemText ? oemText : ""); }

// ANSI <-> UTF-16 without the OEM step.
CStringW AnsiToWide(const char* text) { return MultiByteToWide(GetAnsiCodePage(), text ? text : ""); }

CString WideToAnsi(const CStringW& text) { return WideToMultiByte(GetAnsiCodePage(), text.view()); }

// Applied after the conversion to OEM text, so the limit counts characters of the result, not
// UTF-16 units.
CString CutOutput(const CString& text) { return text.GetLength() > kMaxOutput ? text.Left(kMaxOutput) : text; }

// The password of a configuration record goes to the user's settings
// store, under the server and the user name it belongs to.
CString PasswordEntry(const CString& record)
{
    // Takes an ANSI record. Both users convert before calling, so that a password is looked up
    // under the same entry it was stored under.
    return GetConfigText(record, "SERVER", "") + "|" + GetConfigText(record, "USERNAME", "");
}

// Has a side effect: a password found in the record is written to the settings before the record
// is returned without it. The entry is built from an ANSI copy, while the item is removed from the
// OEM text that the caller gets.
CString WithoutPassword(const CString& oemRecord)
{
    CString record = oemRecord;
    const CString ansi = OemToAnsi(record.view());
    const CString password = GetConfigText(ansi, "PASSWORD", "");
    // An empty password does not overwrite one stored earlier for the same server and user.
    if (!password.IsEmpty())
        WriteProfileString(IONamingDrvInt::PasswordSection(), PasswordEntry(ansi), password);
    RemoveConfigItem(record, "PASSWORD");
    return record;
}

// stored: the password section, read once for all the records of a link
// section (a file may hold thousands of them).
CString WithStoredPassword(const CString& ansiRecord, const ProfileSection& stored)
{
    // A record that names its password (a file written in clear) keeps it.
    const char* absent = "\x01";
    if (GetConfigText(ansiRecord, "PASSWORD", absent) != absent)
        return ansiRecord;
    const CString password = stored.GetString(PasswordEntry(ansiRecord), "");
    if (password.IsEmpty())
        return ansiRecord;
    CString record = ansiRecord;
    AppendConfigText(record, "PASSWORD", password);
    return record;
}

} // namespace

std::unique_ptr<ProgressTextWindow> IONamingServices::OpenProgressText(const char* title)
{
    (void)title;
    // The default services show no progress window; a replacement may return one.
    return nullptr;
}

IONamingServices& GetIONamingServices() { return g_services ? *g_services : g_defaultServices; }

// Holds polls off for as long as the object lives. The former state is put back at the end, so a
// pause inside another pause or inside a running poll does not let polls start too early.
IONamingPollPause::IONamingPollPause() : m_previous(g_pollInProgress) { g_pollInProgress = true; }

IONamingPollPause::~IONamingPollPause() { g_pollInProgress = m_previous; }

// The object is borrowed: it must outlive its use here, and the caller puts the returned pointer
// back when done. Null brings back the default services.
IONamingServices* SetIONamingServices(IONamingServices* services)
{
    IONamingServices* previous = g_services;
    g_services = services;
    return previous;
}

IONamingDrvInt::IONamingDrvInt(DProject* project, int slot) : m_project(project), m_slot(slot) {}

IONamingDrvInt::~IONamingDrvInt()
{
    // Drops the references held on the link, its tag interface and the provider; an adopted name
    // list goes with its owner member.
    ReleaseLink();
    ReleaseNameProvider();
}

// Takes over ownership of the list, whereas SetNameList only borrows it.
void IONamingDrvInt::AdoptNameList(DIONamingContainer* list)
{
    m_nameList = list;
    // Resetting the owner to the pointer it already holds would delete the list still in use.
    if (list != m_ownedList.get())
        m_ownedList.reset(list);
}

void IONamingDrvInt::SetNameList(DIONamingContainer* list)
{
    m_nameList = list;
    // A borrowed list ends the ownership of an earlier adopted one, which is deleted. Passing the
    // adopted list itself changes nothing.
    if (list != m_ownedList.get())
        m_ownedList.reset();
}

int IONamingDrvInt::IsDriverNamingEnabled() const
{
    // Just the low 16 bits of the driver's answer count; whatever stands above them is masked off.
    return m_driver && (m_driver->ION_IsIONamingEnabled() & 0xFFFF) != 0 ? 1 : 0;
}

// ===== the name operations

namespace {

using ProviderFind = HRESULT (IZPIONProvider::*)(CStringW&, CStringW&, int32_t&);
using ProviderFindKey = HRESULT (IZPIONProvider::*)(const CStringW&, CStringW&, CStringW&, int32_t&);
using DriverFind = int (PLCDriver::*)(CString&, CString&);
using DriverFindKey = int (PLCDriver::*)(const char*, CString&, CString&);
using ListFind = int (DIONamingContainer::*)(CString&, CString&);
using ListFindKey = int (DIONamingContainer::*)(const char*, CString&, CString&);

// Demands S_OK itself: another success code such as S_FALSE counts as not found, as does found
// being 0. The outputs are written on success alone.
bool ProviderAnswer(HRESULT hr, int32_t found, const CStringW& a, const CStringW& n, CString& address, CString& name)
{
    if (hr != S_OK || !found)
        return false;
    address = CutOutput(WideToOemText(a.view()));
    name = CutOutput(WideToOemText(n.view()));
    return true;
}

} // namespace

// Makes the methods that step through the names without a key. Op names the method of the provider
// and of the list; the driver's has the prefix ION_. A source that finds nothing ends the search,
// with no fall back to the next one. Results go through local strings, so a failed step leaves the
// caller's address and name as they were, which lets a caller keep its last position.
#define NAMING_WALK(Op)                                                                                                \
    int IONamingDrvInt::Op(CString& address, CString& name)                                                            \
    {                                                                                                                  \
        CString a, n;                                                                                                  \
        bool ok = false;                                                                                               \
        if (m_provider) {                                                                                              \
            CStringW wa, wn;                                                                                           \
            int32_t found = 0;                                                                                         \
            const HRESULT hr = m_provider->Op(wa, wn, found);                                                          \
            ok = ProviderAnswer(hr, found, wa, wn, a, n);                                                              \
        } else if (IsDriverNamingEnabled()) {                                                                          \
            ok = DriverSucceeded(m_driver->ION_##Op(a, n));                                                            \
        } else if (m_nameList) {                                                                                       \
            ok = m_nameList->Op(a, n) != 0;                                                                            \
        }                                                                                                              \
        if (!ok)                                                                                                       \
            return 0;                                                                                                  \
        address = a;                                                                                                   \
        name = n;                                                                                                      \
        return 1;                                                                                                      \
    }

// Like NAMING_WALK, with a key to start from. A null key is passed on as "" to whichever source
// answers.
#define NAMING_FIND(Op)                                                                                                \
    int IONamingDrvInt::Op(const char* key, CString& address, CString& name)                                           \
    {                                                                                                                  \
        CString a, n;                                                                                                  \
        bool ok = false;                                                                                               \
        if (m_provider) {                                                                                              \
            CStringW wa, wn;                                                                                           \
            int32_t found = 0;                                                                                         \
            const HRESULT hr = m_provider->Op(ToWide(key), wa, wn, found);                                             \
            ok = ProviderAnswer(hr, found, wa, wn, a, n);                                                              \
        } else if (IsDriverNamingEnabled()) {                                                                          \
            ok = DriverSucceeded(m_driver->ION_##Op(key ? key : "", a, n));                                            \
        } else if (m_nameList) {                                                                                       \
            ok = m_nameList->Op(key ? key : "", a, n) != 0;                                                            \
        }                                                                                                              \
        if (!ok)                                                                                                       \
            return 0;                                                                                                  \
        address = a;                                                                                                   \
        name = n;                                                                                                      \
        return 1;                                                                                                      \
    }

// Makes the look-ups from one text to another. They differ from the finds in one point: with
// driver naming, a null or empty key fails at once and the driver is not asked. The provider and
// the list do get the empty key.
#define NAMING_LOOKUP(Op)                                                                                              \
    int IONamingDrvInt::Op(const char* key, CString& result)                                                           \
    {                                                                                                                  \
        CString r;                                                                                                     \
        bool ok = false;                                                                                               \
        if (m_provider) {                                                                                              \
            CStringW w;                                                                                                \
            int32_t found = 0;                                                                                         \
            ok = m_provider->Op(ToWide(key), w, found) == S_OK && found;                                               \
            r = CutOutput(WideToOemText(w.view()));                                                                    \
        } else if (IsDriverNamingEnabled()) {                                                                          \
            ok = key && *key && DriverSucceeded(m_driver->ION_##Op(key, r));                                           \
        } else if (m_nameList) {                                                                                       \
            ok = m_nameList->Op(key ? key : "", r) != 0;                                                               \
        }                                                                                                              \
        if (!ok)                                                                                                       \
            return 0;                                                                                                  \
        result = r;                                                                                                    \
        return 1;                                                                                                      \
    }

NAMING_LOOKUP(IOToName)
NAMING_LOOKUP(NameToIO)
NAMING_LOOKUP(IOToComment)
NAMING_FIND(IOFindGE)
NAMING_WALK(IOFindFirst)
NAMING_WALK(IOFindNext)
NAMING_WALK(IOFindPrev)
NAMING_WALK(IOFindLast)
NAMING_WALK(IOFindCurr)
NAMING_FIND(NameFindGE)
NAMING_WALK(NameFindFirst)
NAMING_WALK(NameFindNext)
NAMING_WALK(NameFindPrev)
NAMING_WALK(NameFindLast)
NAMING_WALK(NameFindCurr)

#undef NAMING_WALK
#undef NAMING_FIND
#undef NAMING_LOOKUP

int IONamingDrvInt::HasComment(const char* address)
{
    CString comment;
    // The length serves as a yes or no, so an entry whose comment is empty answers 0, just as a
    // missing entry does.
    return IOToComment(address, comment) ? comment.GetLength() : 0;
}

// ===== the name provider

IZPIONProvider* IONamingDrvInt::GetNameProvider() const { return m_provider; }

void IONamingDrvInt::SetNameProvider(IZPIONProvider* provider)
{
    // The new reference is taken before the old one is given up, so setting the provider already
    // in use cannot destroy it in between.
    if (provider)
        provider->AddRef();
    ReleaseNameProvider();
    m_provider = provider;
}

void IONamingDrvInt::ReleaseNameProvider()
{
    // The remembered source goes as well, so ConnectNameProvider must set it after this call, not
    // before.
    m_unattachedSource.Empty();
    // The member is null before Release runs, so anything called back during the release finds no
    // provider.
    if (IZPIONProvider* p = std::exchange(m_provider, nullptr))
        p->Release();
}

// An empty source just disconnects the provider and leaves the tag-server link alone. A source
// that is given drops the link even if no provider can then be created.
void IONamingDrvInt::ConnectNameProvider(const char* source)
{
    // Copied first, because ReleaseNameProvider empties the kept source, into which the caller's
    // pointer may lead.
    const CString text = source ? source : "";
    // A slot takes its names either from a name file or from the server.
    if (!text.IsEmpty())
        ReleaseLink();
    ReleaseNameProvider();
    if (text.IsEmpty())
        return;
    CComPtr<IZPIONProvider> provider;
    if (CoCreateInstance(CLSID_ZPIONProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IZPIONProvider,
                         reinterpret_cast<void**>(&provider)) != S_OK ||
        !provider) {
        // Without a provider the text is kept, so GetNameSource still gives the project's source
        // and it is not lost on saving.
        m_unattachedSource = text;
        return;
    }
    CString protocol, model;
    if (m_driver)
        m_driver->GetSelectedPLCModel(protocol, model);
    provider->SetProtocol(ToWide(protocol));
    provider->SetSource(ToWide(text));
    // SetNameProvider takes a reference of its own; the local pointer gives up the one from the
    // creation on return.
    SetNameProvider(provider);
}

void IONamingDrvInt::GetNameSource(CString& text) const
{
    if (!m_provider) {
        text = m_unattachedSource;
        return;
    }
    CStringW source;
    // A provider that does not answer S_OK gives "", and a longer source is cut to 260 characters.
    text = m_provider->GetSource(source) == S_OK ? CString(WideToOemText(source.view()).Left(260)) : CString();
}

// ===== the tag-server link

IZPMXChange* IONamingDrvInt::GetLink() const { return m_link; }

void IONamingDrvInt::SetLink(IZPMXChange* link)
{
    // The old link goes first, whatever follows: null, or services without support, leave the slot
    // with no link. The caller must hold its own reference to the link it passes until the call is
    // over.
    ReleaseLink();
    if (!link || !GetIONamingServices().SupportsMXChange())
        return;
    link->AddRef();
    m_link = link;
    void* tag = nullptr;
    // The tag interface is optional. The query hands out a reference of its own, which ReleaseLink
    // gives back separately; without it, SendTag and applyNotifications use the calls that carry
    // no tag id.
    if (link->QueryInterface(IID_IZPMXChange_Tag, &tag) == S_OK && tag)
        m_linkTag = static_cast<IZPMXChange_Tag*>(tag);
}

IZPMXChange* IONamingDrvInt::CreateLink() const
{
    // The caller owns the reference in the result, which is null when the class cannot be created.
    void* link = nullptr;
    if (CoCreateInstance(CLSID_ZPMXChange, nullptr, CLSCTX_INPROC_SERVER, IID_IZPMXChange, &link) != S_OK)
        return nullptr;
    return static_cast<IZPMXChange*>(link);
}

IZPMXChange_AlarmImport* IONamingDrvInt::QueryAlarmImport() const
{
    // A result other than null carries a reference that the caller must release, as
    // OffersAlarmImport does.
    void* alarmImport = nullptr;
    if (!m_link || m_link->QueryInterface(IID_IZPMXChange_AlarmImport, &alarmImport) != S_OK)
        return nullptr;
    return static_cast<IZPMXChange_AlarmImport*>(alarmImport);
}

int IONamingDrvInt::OffersAlarmImport() const
{
    IZPMXChange_AlarmImport* alarmImport = QueryAlarmImport();
    if (!alarmImport)
        return 0;
    alarmImport->Release();
    return 1;
}

void IONamingDrvInt::ReleaseLink()
{
    // A slot without a link must not look connected; the next poll that has a link sets this again
    // from its status.
    m_connected = 0;
    if (IZPMXChange_Tag* tag = std::exchange(m_linkTag, nullptr))
        tag->Release();
    if (IZPMXChange* link = std::exchange(m_link, nullptr))
        link->Release();
}

void IONamingDrvInt::SendProjectInfo(PLCDriver* driver, const char* terminalName)
{
    // The name is stored even when nothing can be sent, so that PrepareLinkSection can pass it to
    // a link created later.
    m_terminalName = terminalName ? terminalName : "";
    if (!m_link || !driver || m_terminalName.IsEmpty())
        return;
    CString protocol, model;
    driver->GetSelectedPLCModel(protocol, model);
    m_link->SetProjectInfo(AnsiToWide(driver->GetPath()), AnsiToWide(protocol), AnsiToWide(model),
                           AnsiToWide(m_terminalName));
}

int IONamingDrvInt::SendTag(int kind, int tagId, const char* localName, const char* mxName, const char* previousMxName,
                            const char* address, const char* comment, int datatype, CString* refusal)
{
    // Without a link there is nobody to refuse the tag, so the change counts as accepted. Commit,
    // Rollback and ShowTagEditor follow the same rule.
    if (!m_link)
        return 1;
    HRESULT hr;
    // Tag2 carries the tag id as well, by which a tag can be recognised after a rename; Tag knows
    // it by its names alone.
    if (m_linkTag)
        hr = m_linkTag->Tag2(kind, tagId, AnsiToWide(localName), AnsiToWide(mxName), AnsiToWide(previousMxName),
                             AnsiToWide(address), AnsiToWide(comment), datatype);
    else
        hr = m_link->Tag(kind, AnsiToWide(localName), AnsiToWide(mxName), AnsiToWide(previousMxName),
                         AnsiToWide(address), AnsiToWide(comment), datatype);
    if (hr == S_OK)
        return 1;
    // The link has queued why; the caller tells the user at once.
    CStringW text;
    // Takes the queued messages out and joins them by line breaks after any text already there.
    // With a null refusal they stay queued, and a later poll can show them through
    // ShowMXChangeErrors.
    while (refusal && m_link->GetNextError(text) == S_OK)
        *refusal += (refusal->IsEmpty() ? "" : "\n") + WideToAnsi(text);
    return 0;
}

int IONamingDrvInt::Commit() { return !m_link || m_link->Commit() == S_OK ? 1 : 0; }

int IONamingDrvInt::Rollback() { return !m_link || m_link->Rollback() == S_OK ? 1 : 0; }

int IONamingDrvInt::ShowTagEditor(const char* text)
{
    return !m_link || m_link->DisplayTagEditor(AnsiToWide(text)) == S_OK ? 1 : 0;
}

int IONamingDrvInt::ShowImportDialog()
{
    if (!m_driver)
        return 0;
    IONamingServices& services = GetIONamingServices();
    // Melsec is asked first, so a driver that supports both kinds gets that dialog. An answer of 0
    // means no driver, no supported kind, or a dialog that answered no.
    if ((m_driver->SupportsMelsecIONaming() & 0xFFFF) != 0)
        return services.RunNamingDialog(*this, NAMING_DIALOG_MELSEC) ? 1 : 0;
    if ((m_driver->SupportsKewIONaming() & 0xFFFF) != 0)
        return services.RunNamingDialog(*this, NAMING_DIALOG_KEW) ? 1 : 0;
    return 0;
}

// ===== the poll

void IONamingDrvInt::PollChanges()
{
    // While the project file is read the poll waits: the name lists read
    // after the link section would replace what the link brought.
    if (!m_link || g_pollInProgress || m_loading)
        return;
    g_pollInProgress = true;
    // The link may be dropped by what a dialog of the poll does.
    CComPtr<IZPMXChange> link(m_link);
    // Clears the flag on every way out, exceptions included. Plain false is right here, since the
    // poll does not start while the flag is set.
    struct Guard {
        ~Guard() { g_pollInProgress = false; }
    } guard;
    IONamingServices& services = GetIONamingServices();

    // Read once: the steps below work on this snapshot, so a change during a dialog waits for the
    // next poll.
    int32_t status = 0;
    link->GetStatus(status);
    m_connected = (status & MXC_STATUS_CONNECTED) ? 1 : 0;

    if (status & MXC_STATUS_AUDITS_WAITING)
        link->DisplayAudits();

    // Entries with a tag-server name are thrown out before the notifications are applied; the
    // other way round, tags just brought in would be lost. Entries without such a name are the
    // user's own and stay.
    if ((status & MXC_STATUS_EVENT) || m_clearMXChangeNames) {
        m_clearMXChangeNames = 0;
        int removed = 0;
        // Runs from the end, because a deletion moves the later entries down and a forward loop
        // would skip one.
        if (m_nameList)
            for (int i = m_nameList->GetCount() - 1; i >= 0; --i) {
                DIONaming* entry = m_nameList->GetAtIndex(i);
                if (entry && !entry->GetMXChangeName().IsEmpty()) {
                    m_nameList->DeleteEntry(i);
                    SetDocModified(1);
                    ++removed;
                }
            }
        if (removed)
            UpdateActiveDocViews(kHintIONamesChanged);
    }

    if (status & MXC_STATUS_NOTIFICATIONS_WAITING) {
        bool changed = false, addressChanged = false;
        applyNotifications(changed, addressChanged);
        // Comes after the list is up to date, since the fields take their new addresses from it. A
        // change of comment or data type alone does not need it.
        if (addressChanged)
            services.RebindIOFields(m_slot);
        if (changed) {
            SetDocModified(1);
            UpdateActiveDocViews(kHintIONamesChanged);
        }
        if (!services.IsAlarmSyncManual())
            runAlarmImport();
    }

    // The due time is set while it is still 0. If the first connected poll is at second 1000, it
    // becomes 1020: a poll at 1015 does nothing, and the first one from 1020 on starts the import.
    if (m_connected && m_alarmImportDue == 0)
        m_alarmImportDue = GetClock().Now() + kAlarmImportDelay;
    // An import already made, by the notifications above for instance, has set the done mark and
    // is not repeated here.
    if (!services.IsAlarmSyncManual() && m_connected && !m_alarmImportDone && GetClock().Now() >= m_alarmImportDue)
        runAlarmImport();

    if (status & MXC_STATUS_ERRORS_WAITING)
        services.ShowMXChangeErrors(link);

    if (status & MXC_STATUS_LOGIN_FAILED) {
        if (!m_loginFailureShown) {
            // Set first: the box lets the timer fire again.
            m_loginFailureShown = 1;
            MessageBoxWithCaption(LoadResString(IDS_MXCHANGE_LOGIN_FAILED), LoadResString(IDS_MXCHANGE_ERROR),
                                  MB_OK | MB_ICONEXCLAMATION);
        }
    } else {
        // A status without the failure arms the message again, so the user sees it once for a run
        // of failed polls rather than on each timer tick.
        m_loginFailureShown = 0;
    }
}

void IONamingDrvInt::runAlarmImport()
{
    // Set for both callers, so an import caused by notifications also stands in for the delayed
    // one.
    m_alarmImportDone = 1;
    GetIONamingServices().ImportAlarmsFromController();
}

// Empties the link's queue into the name list and reports through the two flags, which it sets but
// does not clear; the caller starts them as false. PollChanges then does the costly work of
// marking, redrawing and re-binding once for the whole queue.
void IONamingDrvInt::applyNotifications(bool& changed, bool& addressChanged)
{
    for (;;) {
        // Fresh in each round. GetNextNotify supplies no tag id, so it stays 0 there and the match
        // is made by name.
        int32_t kind = 0, tagId = 0, datatype = 0;
        CStringW wLocal, wMx, wAddress, wComment;
        HRESULT hr;
        if (m_linkTag)
            hr = m_linkTag->GetNextNotify2(kind, tagId, wLocal, wMx, wAddress, wComment, datatype);
        else
            hr = m_link ? m_link->GetNextNotify(kind, wLocal, wMx, wAddress, wComment, datatype) : E_FAIL;
        if (hr != S_OK)
            return;
        // Without a list the notifications are still taken out and dropped, otherwise the queue
        // would never run empty.
        if (!m_nameList)
            continue;
        const CString localName = WideToOemText(wLocal.view());
        const CString mxName = WideToOemText(wMx.view());
        const CString comment = WideToOemText(wComment.view());
        // The address is turned into ANSI text, unlike the names and the comment, which become OEM
        // text.
        const CString address = WideToAnsi(wAddress);

        int match = -1;
        // The tag id comes first because it survives a rename. If an entry with id 7 is called
        // "Pump1" and the notice says 7 and "Pump2", the id finds the entry, where the name would
        // not.
        if (tagId != 0)
            for (int i = 0; i < m_nameList->GetCount() && match < 0; ++i)
                if (m_nameList->GetAtIndex(i)->GetTagID() == uint32_t(tagId))
                    match = i;
        // Reached without an id or when no entry has it yet; an entry found by name then receives
        // the id through the new entry below.
        if (match < 0)
            for (int i = 0; i < m_nameList->GetCount() && match < 0; ++i)
                if (m_nameList->GetAtIndex(i)->GetMXChangeName().CompareNoCase(mxName) == 0)
                    match = i;
        DIONaming* found = match >= 0 ? m_nameList->GetAtIndex(match) : nullptr;

        switch (kind) {
        case MXC_TAG_ADDED:
        case MXC_TAG_CHANGED:
        case MXC_TAG_RENAMED: {
            DIONaming entry(m_slot);
            // An entry already in the list keeps its local name, since the project's fields refer
            // to it; the server's proposal serves new entries.
            entry.SetNameText(found ? found->GetNameText() : localName);
            entry.SetAddressText(address);
            entry.SetCommentText(comment);
            entry.SetMXChangeName(mxName);
            entry.SetDatatype(uint32_t(datatype));
            entry.SetTagID(uint32_t(tagId));
            // Whatever the kind says, an unknown tag is added and a known one updated, so a change
            // notice for a missing tag still brings it in.
            if (!found) {
                if (m_nameList->AddEntry(entry))
                    changed = true;
                break;
            }
            // Compared before ReplaceAt, while found still describes the old entry.
            if (found->GetAddressText() != entry.GetAddressText())
                addressChanged = true;
            // A notice that repeats what the list holds changes nothing, so the project is not
            // marked as modified for it.
            if (found->GetNameText() != entry.GetNameText() || found->GetAddressText() != entry.GetAddressText() ||
                found->GetCommentText() != entry.GetCommentText() ||
                found->GetMXChangeName() != entry.GetMXChangeName() || found->GetDatatype() != entry.GetDatatype() ||
                found->GetTagID() != entry.GetTagID()) {
                m_nameList->ReplaceAt(match, entry);
                changed = true;
            }
            break;
        }
        case MXC_TAG_DELETED:
        case MXC_TAG_REMOVED:
            // A tag the list does not have needs no deletion and leaves changed as it was.
            if (found && m_nameList->DeleteEntry(match))
                changed = true;
            break;
        default:
            break;
        }
    }
}

// ===== the link's settings

std::vector<CString> IONamingDrvInt::linkRecords(int type) const
{
    std::vector<CString> records;
    if (!m_link)
        return records;
    CStringW text;
    // The number of records is not known beforehand; the first index that does not answer S_OK
    // ends the list.
    for (int32_t i = 0; m_link->GetString(type, i, text) == S_OK; ++i) {
        CString record = WideToOemText(text.view());
        // Gives OEM text, as the archives store it. Reading configuration records this way also
        // stores their passwords in the user's settings, so saving a project has that effect.
        records.push_back(type == MXC_RECORD_CONFIG ? WithoutPassword(record) : record);
        text = CStringW();
    }
    return records;
}

void IONamingDrvInt::putLinkRecord(int type, const CString& oemText, const ProfileSection& passwords)
{
    if (!m_link)
        return;
    // Reverses linkRecords: OEM to ANSI, the stored password put back, then UTF-16 for the link.
    // The password comes after the conversion because its entry is looked up by ANSI text.
    CString ansi = OemToAnsi(oemText.view());
    if (type == MXC_RECORD_CONFIG)
        ansi = WithStoredPassword(ansi, passwords);
    m_link->PutString(type, AnsiToWide(ansi));
}

void IONamingDrvInt::CreateAlarmSettings()
{
    // Objects that exist are kept, so calling this again from the read and write paths does not
    // lose their contents. Either one may still be null afterwards, and the callers test for it.
    if (!m_alarmImportProjects)
        m_alarmImportProjects = CreateObjectByTypeId(kKindAlarmImportProjectContainer);
    if (!m_templateAlarm) {
        m_templateAlarm = CreateObjectByTypeId(kKindAlarm);
        // A new alarm holds a stand-in text of its full length for its
        // editor. The template has no text: written as it is, the stand-in
        // would read back as an alarm text of its own.
        if (DDataField* text = m_templateAlarm ? m_templateAlarm->FindField("Text") : nullptr)
            text->FromString("");
    }
}

int IONamingDrvInt::WriteText(TextArchive& ar)
{
    // A slot without a link writes no section at all, and that counts as success.
    if (!m_link)
        return 1;
    int result = ar.WriteSection("MXChange");
    static const std::pair<int, const char*> kinds[] = {
        {MXC_RECORD_CONFIG, "Config"}, {MXC_RECORD_PROJECT, "Project"}, {MXC_RECORD_AUDIT, "Audit"}};
    for (auto [type, keyword] : kinds) {
        // Numbering starts at 1 for each keyword; ReadText sorts by these numbers.
        int n = 1;
        // After a failed write the result stays 0 and && skips the remaining writes, while the
        // loops and the level calls still run to their end.
        for (const CString& record : linkRecords(type))
            result = result && ar.WriteValue(keyword, record, n++);
    }
    CreateAlarmSettings();
    ar.EnterLevel();
    for (DBase* part : {m_templateAlarm.get(), m_alarmImportProjects.get()})
        if (part)
            result = result && ar.WriteEmptyLine() && part->WriteText(ar);
    ar.LeaveLevel();
    return result;
}

int IONamingDrvInt::PrepareLinkSection()
{
    if (GetIONamingServices().SupportsMXChange() && !m_link) {
        CComPtr<IZPMXChange> link;
        // Attach takes over the reference from CreateLink without adding one; SetLink adds the
        // slot's own. If the creation failed, SetLink gets null and the slot stays without a link.
        link.Attach(CreateLink());
        SetLink(link);
        // A new link knows nothing of the project, so the terminal name kept by SendProjectInfo is
        // sent again here.
        SendProjectInfo(m_driver, m_terminalName);
    }
    return HasLink();
}

int IONamingDrvInt::ReadText(TextArchive& ar)
{
    // The level at entry marks where the section ends: a section heading at this depth or above
    // belongs to the caller and is left unread.
    const int level = ar.GetLevel();
    PrepareLinkSection();
    // Lines of each keyword go to the link in the order of their indexes,
    // wherever they stand in the section.
    struct Indexed {
        int type;
        long index;
        CString text;
    };
    std::vector<Indexed> records;
    while (!ar.IsEof()) {
        if (ar.IsSection()) {
            if (ar.GetSectionDepth() <= level)
                break;
            const int kind = GetTypeIdFromKeyword(ar.GetSectionName());
            CreateAlarmSettings();
            // Without a link both parts count as unknown, so their sections are skipped and the
            // reading still ends at the right place.
            DBase* part = !m_link                                    ? nullptr
                          : kind == kKindAlarm                       ? m_templateAlarm.get()
                          : kind == kKindAlarmImportProjectContainer ? m_alarmImportProjects.get()
                                                                     : nullptr;
            if (!part || ar.GetSectionDepth() != level + 1) {
                ar.SkipSection();
                continue;
            }
            ar.NextLine();
            ar.EnterLevel();
            part->ReadText(ar);
            ar.LeaveLevel();
            continue;
        }
        if (m_link && !ar.IsEmptyLine()) {
            const CString key = ar.GetKeyText();
            static const std::pair<int, const char*> kinds[] = {
                {MXC_RECORD_CONFIG, "Config_"}, {MXC_RECORD_PROJECT, "Project_"}, {MXC_RECORD_AUDIT, "Audit_"}};
            for (auto [type, prefix] : kinds) {
                const int n = int(std::strlen(prefix));
                if (key.Left(n) != prefix || key.GetLength() == n)
                    continue;
                const CString digits = key.Mid(n);
                // "Config_12" passes and "Config_1a" does not. Nine digits at most keep the number
                // within a 32-bit long, as 999999999 is below 2147483647.
                if (digits.SpanIncluding("0123456789") != digits || digits.GetLength() > 9)
                    continue;
                records.push_back({type, std::atol(digits), ar.GetValueText()});
            }
        }
        ar.NextLine();
    }
    // Groups the records by type, higher type values first, then by index as a number, so 2 comes
    // before 10. The stable sort leaves records with the same index in file order.
    std::stable_sort(records.begin(), records.end(), [](const Indexed& a, const Indexed& b) {
        return a.type != b.type ? a.type > b.type : a.index < b.index;
    });
    const ProfileSection passwords(PasswordSection());
    for (const Indexed& r : records)
        putLinkRecord(r.type, r.text, passwords);
    return 1;
}

// Storing and loading must go through the same steps in the same order, as the archive carries no
// names: the in-use word, a count and its records for each type, then the import projects and the
// template alarm.
void IONamingDrvInt::SerializeLink(CArchive& ar)
{
    static const int kTypes[] = {MXC_RECORD_CONFIG, MXC_RECORD_PROJECT, MXC_RECORD_AUDIT};
    CreateAlarmSettings();
    // Both objects read or write their own part of the stream; with one missing, all that follows
    // would be out of step, so it stops before the first byte.
    if (!m_alarmImportProjects || !m_templateAlarm)
        AfxThrowArchiveException(CArchiveException::genericException);
    if (ar.IsStoring()) {
        ar << WORD(m_link ? 1 : 0);
        if (!m_link)
            return;
        for (int type : kTypes) {
            const std::vector<CString> records = linkRecords(type);
            // The count is a 16-bit word. The loop below stops at the same 65535, so the count
            // written and the records that follow agree.
            ar << WORD(std::min<size_t>(records.size(), 0xFFFF));
            for (size_t i = 0; i < records.size() && i < 0xFFFF; ++i)
                ar << records[i];
        }
        m_alarmImportProjects->Serialize(ar);
        m_templateAlarm->Serialize(ar);
        return;
    }
    WORD inUse = 0;
    ar >> inUse;
    // A stored 0 is the whole entry, so there is nothing more to read.
    if (inUse == 0)
        return;
    // Without support or without a registered link the data is still read
    // through, so that the rest of the archive stays readable.
    PrepareLinkSection();
    const ProfileSection passwords(PasswordSection());
    for (int type : kTypes) {
        WORD count = 0;
        ar >> count;
        for (WORD i = 0; i < count; ++i) {
            CString record;
            ar >> record;
            // Drops the record when there is no link, but it has been taken out of the archive by
            // then.
            putLinkRecord(type, record, passwords);
        }
    }
    m_alarmImportProjects->Serialize(ar);
    m_templateAlarm->Serialize(ar);
}

// ===== re-binding the project's I/O fields

void IONamingServices::RebindIOFields(int slot)
{
    // Works on the current project and its slot. If either, or the slot's name list, is missing,
    // there is nothing to re-bind.
    auto* project = dynamic_cast<DBase*>(GetCurrentDocProject());
    auto* naming = dynamic_cast<IONamingDrvInt*>(GetCurrentIONaming(slot));
    DIONamingContainer* list = naming ? naming->GetNameList() : nullptr;
    if (!project || !list)
        return;
    IORefRange range;
    project->AddIOReferences(&range);
    for (IORefObject* ref = range.GetFirst(); ref; ref = range.GetNext())
        for (DIOValue* field = ref->GetFirstField(); field; field = ref->GetNextField()) {
            CString address;
            // Asks the list itself, not the slot's NameToIO, so a provider or the driver has no
            // say here. A field named "Motor" at D100 moves to D200 when the list now says so;
            // fields without a name, of another slot, or with a name the list does not know keep
            // their address.
            if (field->GetDriverSlot() == slot && !field->GetName().IsEmpty() &&
                list->NameToIO(field->GetName(), address) && address != field->GetAddress())
                field->SetAddress(address);
        }
}
