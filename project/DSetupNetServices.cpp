/*
 * Implements the network services of a terminal setup: service objects with an enabled flag and a
 * port, some with fields of their own, and the container that holds them by kind. Field
 * enumerators number the fields at their class level, and the copy, compare, text and binary
 * routines work through them. Support, defaults, limits and transfer come from the current
 * terminal's encoder, looked up afresh at the time of use, so results can change with the
 * terminal. The container fills gaps by creating a supported kind through the object factory,
 * resetting it and inserting it. The closing part answers questions about TSNP stations from the
 * current project.
 */
#include "project/DSetupNetServices.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/TSNPStation.h"
#include "encoders/TOSetupNetwork.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupObject.h"
#include "project/Globals.h"
#include "strings/network.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdio>
#include <memory>

IMPLEMENT_SERIAL(DSetupNetService, DBase, 0)
IMPLEMENT_SERIAL(DSetupNetServiceTSNPServer, DSetupNetService, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNetServiceTSNPServer, DSetupNetService)
IMPLEMENT_SERIAL(DSetupNetServiceTSNPClient, DSetupNetService, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNetServiceTSNPClient, DSetupNetService)
IMPLEMENT_SERIAL(DSetupNetServiceTermCtrl, DSetupNetService, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNetServiceTermCtrl, DSetupNetService)
IMPLEMENT_SERIAL(DSetupNetServiceTranspMode, DSetupNetService, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNetServiceTranspMode, DSetupNetService)
IMPLEMENT_SERIAL(DSetupNetServiceFTPServer, DSetupNetService, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNetServiceFTPServer, DSetupNetService)
IMPLEMENT_SERIAL(DSetupNetServiceSMTPClient, DSetupNetService, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNetServiceSMTPClient, DSetupNetService)
IMPLEMENT_SERIAL(DSetupNetServiceWWWServer, DSetupNetService, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNetServiceWWWServer, DSetupNetService)
IMPLEMENT_SERIAL(DSetupNetServices, DContainer, 0)
REGISTER_OBJECT_FACTORY(DSetupNetServices, kKindNetServices);
REGISTER_OBJECT_FACTORY(DSetupNetServiceTSNPServer, kKindNetServiceTSNPSvr);
REGISTER_OBJECT_FACTORY(DSetupNetServiceTSNPClient, kKindNetServiceTSNPClnt);
REGISTER_OBJECT_FACTORY(DSetupNetServiceTermCtrl, kKindNetServiceTerminalCtl);
REGISTER_OBJECT_FACTORY(DSetupNetServiceTranspMode, kKindNetServiceTransparentMode);
REGISTER_OBJECT_FACTORY(DSetupNetServiceFTPServer, kKindNetServiceFTPSvr);
REGISTER_OBJECT_FACTORY(DSetupNetServiceSMTPClient, kKindNetServiceSMTPClnt);
REGISTER_OBJECT_FACTORY(DSetupNetServiceWWWServer, kKindNetServiceWWWSvr);

namespace {

// The kinds without a class of their own are plain services.
template <int Kind>
DBase* plainService()
{
    // The kind is a template argument because the factory table takes a plain function without
    // parameters; one instantiation per kind lets a single class serve four kinds.
    return new DSetupNetService(Kind);
}
// A namespace-scope constant, so that the registrations run as its initialiser during static
// initialisation. The chain stops at the first registration that returns false.
const bool g_plainServices = RegisterObjectFactory(kKindNetServiceAPLTR, &plainService<kKindNetServiceAPLTR>) &&
                             RegisterObjectFactory(kKindNetServiceDHCPSvr, &plainService<kKindNetServiceDHCPSvr>) &&
                             RegisterObjectFactory(kKindNetServiceSMTPSvr, &plainService<kKindNetServiceSMTPSvr>) &&
                             RegisterObjectFactory(kKindNetServicePOP3Clnt, &plainService<kKindNetServicePOP3Clnt>);

EnumEntry g_setupNetServicesProtocols[] = {{DSetupNetServiceTranspMode::UDP, "UDP", 17662},
                                           {DSetupNetServiceTranspMode::TCP, "TCP", 17663}};
// The count is given by hand and has to follow the number of rows in the table above.
const EnumArray g_protocolArray(g_setupNetServicesProtocols, 2);

EnumEntry g_setupNetServicesConnections[] = {{1, "TCP/IP Connection 1", 13041}, {2, "TCP/IP Connection 2", 13042}};
const EnumArray g_setupNetServicesConnectionArray(g_setupNetServicesConnections, 2);

// A check of the encoder as the validity of a candidate: not valid
// without the encoder.
template <class Check>
int acceptedBy(Check check)
{
    // The check runs on the encoder of the moment, and its result passes through SetErrorCode
    // before it becomes the answer. Without an encoder the result is 0 and no error code is set
    // here.
    TOSetupNetService* e = GetNetServiceEncoder();
    return e ? SetErrorCode(check(*e)) : 0;
}

int setupNetServicesPrintName(CPrintFormatter* formatter, const DBase* object)
{
    CString name;
    GetTypeDisplayName(object->GetTypeId(), name);
    return formatter->PrintBoldField(OemToAnsi(name.view()), "");
}

// Has the form of a sort callback: the arguments point at the list's elements, which are
// themselves DBase pointers, hence the double indirection. Services of the same kind compare as 0.
int compareKinds(const void* a, const void* b)
{
    const int x = (*static_cast<DBase* const*>(a))->GetTypeId();
    const int y = (*static_cast<DBase* const*>(b))->GetTypeId();
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

// Null has several causes: no terminal, no service encoder, or an encoder of another class, which
// the dynamic_cast turns into null. Callers therefore test the result before use.
TOSetupNetService* GetNetServiceEncoder()
{
    Terminal* terminal = GetTerminal();
    return terminal ? dynamic_cast<TOSetupNetService*>(terminal->GetSetupNetServiceEncoder()) : nullptr;
}

DSetupNetServices* GetSetupNetServices()
{
    DSetup* setup = GetSetup();
    return setup ? setup->GetMemberAs<DSetupNetServices>(DSetup::NETWORK_SERVICES) : nullptr;
}

// ----- entry lists

template <class Entry>
EntryList<Entry>::EntryList(const char* keyFormat)
{
    // Keys count from 1 while slots count from 0: with "TSNPServer_%d" slot 0 gets "TSNPServer_1".
    // The size argument cuts a longer key off at the buffer's end.
    for (int i = 0; i < kCount; ++i)
        std::snprintf(m_entries[i].keyword, sizeof m_entries[i].keyword, keyFormat, i + 1);
}

// Takes the first empty slot, so a gap is filled before the end of the list: with slots 1 and 3 in
// use the text becomes number 2. When no slot is empty nothing changes and the result is false.
template <class Entry>
bool EntryList<Entry>::Add(const char* text)
{
    for (Entry& entry : m_entries)
        if (entry.GetText().IsEmpty()) {
            entry.FromString(text);
            return true;
        }
    return false;
}

// Starts a walk over the filled slots. The position is kept in the list itself, so two walks over
// the same list at once would disturb each other.
template <class Entry>
bool EntryList<Entry>::GetFirst(Entry*& entry, int& number)
{
    m_cursor = 0;
    return GetNext(entry, number);
}

template <class Entry>
bool EntryList<Entry>::GetNext(Entry*& entry, int& number)
{
    while (m_cursor < kCount) {
        // The cursor moves on before the slot is tested, so the next call resumes behind the slot
        // returned here. Numbers handed out count from 1: index 2 is reported as 3. At the end
        // entry and number keep their former values.
        const int index = m_cursor++;
        if (!m_entries[index].GetText().IsEmpty()) {
            entry = &m_entries[index];
            number = index + 1;
            return true;
        }
    }
    return false;
}

// Unlike the walk, this returns a slot even when its text is empty, so callers who need a filled
// one must test the text. A number outside 1 to kCount leaves entry untouched.
template <class Entry>
bool EntryList<Entry>::Get(int number, Entry*& entry)
{
    if (number < 1 || number > kCount)
        return false;
    entry = &m_entries[number - 1];
    return true;
}

// Empties the slot in place; later entries keep their numbers. The return value is the slot's
// index counted from 0, computed without regard to the range: number 0 clears nothing and gives
// -1.
template <class Entry>
int EntryList<Entry>::Clear(int number)
{
    if (number >= 1 && number <= kCount)
        m_entries[number - 1].FromString("");
    return number - 1;
}

// The member templates are defined in this source file, so other files can link to them only for
// the entry types instantiated here. A list of a new entry type needs a line of its own.
template class EntryList<DSetupNetServiceTSNPClient::TSNPServer>;
template class EntryList<DSetupNetServiceSMTPClient::EmailAddressField>;

// ----- every service

int DSetupNetService::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNetService*>(object);
    // A field's place in this list is its index, counted from 0 anew at each class level. The kind
    // is not among the fields, which is why Serialize handles it separately.
    return PickField(ref, index, {&o->m_Enabled, &o->m_Port});
}

// The level of the base class, by hand: the binary form of a plain service
// (the kinds without a class of their own) ends with its kind, since the
// archive creates every plain service as the same class.
void DSetupNetService::CopyFrom(const DBase* source)
{
    DBase::CopyFrom(source);
    DBase::CopyFieldsWith(this, source, &DSetupNetService::EnumFields);
}

int DSetupNetService::IsEqual(const DBase* other)
{
    // Once the base level differs, the fields are compared further only while a difference report
    // is being made and both objects have the same type, so that the report can name those
    // differences too. The field comparison stands left of the && so that it runs even when result
    // is already 0, and the earlier failure still holds.
    int result = DBase::IsEqual(other);
    if (result || (IsVerifyDiffReportOn() && IsSameType(other)))
        result = DBase::CompareFieldsWith(this, other, &DSetupNetService::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DSetupNetService::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && DBase::WriteFieldsWith(ar, this, &DSetupNetService::EnumFields);
}

int DSetupNetService::ReadField(TextArchive& ar)
{
    // Offers the input to this level's fields first; the base class gets its turn only when none
    // of them took it.
    return DBase::ReadFieldWith(ar, this, &DSetupNetService::EnumFields) || DBase::ReadField(ar);
}

void DSetupNetService::Serialize(CArchive& ar)
{
    DBase::Serialize(ar);
    DBase::SerializeFieldsWith(ar, this, &DSetupNetService::EnumFields);
    // Derived services come through here as well, but their class already fixes the kind. Stopping
    // here keeps the extra word out of their binary form; writing and reading must agree on this
    // test.
    if (GetRuntimeClass() != RUNTIME_CLASS(DSetupNetService))
        return;
    if (ar.IsStoring()) {
        ar << WORD(m_kind);
        return;
    }
    WORD kind = 0;
    ar >> kind;
    // Accepts just the four kinds registered as plain services. A kind with a class of its own,
    // such as the TSNP client, is refused, since this object would lack its fields. The throw
    // comes before the assignment, so m_kind keeps its value on failure.
    if (kind != kKindNetServiceAPLTR && kind != kKindNetServiceDHCPSvr && kind != kKindNetServiceSMTPSvr &&
        kind != kKindNetServicePOP3Clnt)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_kind = kind;
}

void DSetupNetService::Reset()
{
    // Without an encoder the fields keep their present values.
    if (TOSetupNetService* e = GetNetServiceEncoder())
        e->SetDefaults(this);
}

int DSetupNetService::IsSupportedByTerminal() const
{
    TOSetupNetService* e = GetNetServiceEncoder();
    return e && e->IsServiceSupported(m_kind) ? 1 : 0;
}

int DSetupNetService::Verify(void*)
{
    // Cleared before the check, so that a field found at fault by an earlier call does not linger
    // when this one passes or finds no encoder.
    m_offending = nullptr;
    TOSetupNetService* e = GetNetServiceEncoder();
    if (!e)
        return LogCheckResult(0);
    return LogCheckResult(SetErrorCode(e->Verify(this, m_offending)));
}

int DSetupNetService::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // The common lines come first, then PrintOwnLines adds those of the derived class. The chain
    // ends at the first line that fails, so nothing is printed after it.
    return setupNetServicesPrintName(formatter, this) && formatter->PrintDataFieldById(IDS_SERVICE_PORT, &m_Port) &&
           PrintYesNoLineById(formatter, IDS_SERVICE_ENABLED, m_Enabled.GetValue()) && PrintOwnLines(formatter);
}

// The default adds nothing and reports success, which lets services without extra lines complete
// the chain in PrintContents.
int DSetupNetService::PrintOwnLines(CPrintFormatter*) { return 1; }

// ----- TSNP server

int DSetupNetServiceTSNPServer::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNetServiceTSNPServer*>(object);
    return PickField(ref, index, {&o->m_DataRegIO, &o->m_ClockSync, &o->m_MaxClients});
}

int DSetupNetServiceTSNPServer::DataRegIOField::IsValidAddressText(const DIOValue& candidate) const
{
    return acceptedBy([&](TOSetupNetService& e) { return e.CheckServerDataReg(candidate); });
}

// Here the pass fills in a missing client limit. Only 0 is replaced, by the model's maximum but at
// most 8: a maximum of 4 gives 4, one of 32 gives 8. A limit already set stays as it is. The
// result is 1 only when the field was written.
int DSetupNetServiceTSNPServer::RemoveUnsupported(int remove)
{
    TOSetupNetService* e = GetNetServiceEncoder();
    if (!remove || !e || m_MaxClients.GetValue() != 0)
        return 0;
    m_MaxClients.SetValue(std::min(e->GetMaxClients(), 8));
    return 1;
}

int DSetupNetServiceTSNPServer::PrintOwnLines(CPrintFormatter* formatter)
{
    return PrintIOFieldById(formatter, IDS_SERVICE_DATA_REGISTER, m_DataRegIO, "");
}

// ----- TSNP client

DSetupNetServiceTSNPClient::DSetupNetServiceTSNPClient() : DSetupNetService(KIND), m_servers("TSNPServer_%d") {}

int DSetupNetServiceTSNPClient::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNetServiceTSNPClient*>(object);
    // Indexes 0 to 3 are the single fields listed below, and the server entries follow: index 4 is
    // slot 0, keyed "TSNPServer_1". The 4 must stay equal to the length of that list, or a field
    // would be hidden or an index left without one.
    if (index >= 4 && index < 4 + EntryList<TSNPServer>::kCount) {
        ref.Reset();
        ref.field = &o->m_servers[index - 4];
        return 1;
    }
    return PickField(ref, index, {&o->m_CtrlRegIO, &o->m_DataRegIO, &o->m_ClockSync, &o->m_ClockServer});
}

int DSetupNetServiceTSNPClient::CtrlRegIOField::IsValidAddressText(const DIOValue& candidate) const
{
    return acceptedBy([&](TOSetupNetService& e) { return e.CheckClientCtrlReg(candidate); });
}

int DSetupNetServiceTSNPClient::DataRegIOField::IsValidAddressText(const DIOValue& candidate) const
{
    return acceptedBy([&](TOSetupNetService& e) { return e.CheckClientDataReg(candidate); });
}

int DSetupNetServiceTSNPClient::ClockServerField::IsValidText(const char* text) const
{
    if (!DUnsigned::IsValidText(text))
        return 0;
    // The number format has passed by now; the text is then loaded into a temporary field so that
    // the encoder can judge its value without this field being changed.
    ClockServerField candidate;
    candidate.FromString(text);
    return candidate.IsValid();
}

int DSetupNetServiceTSNPClient::ClockServerField::IsValid() const
{
    return acceptedBy([&](TOSetupNetService& e) { return e.CheckClockServer(*this); });
}

bool DSetupNetServiceTSNPClient::IsServerConfigured(int number)
{
    TSNPServer* entry = nullptr;
    // The order matters: entry is still null until Get succeeds, which it does not for a number
    // outside the list. Numbers count from 1.
    return IsEnabled() && m_servers.Get(number, entry) && !entry->GetText().IsEmpty();
}

int DSetupNetServiceTSNPClient::PrintOwnLines(CPrintFormatter* formatter)
{
    if (!PrintIOFieldById(formatter, IDS_SERVICE_CONTROL_BLOCK, m_CtrlRegIO, "") ||
        !PrintIOFieldById(formatter, IDS_SERVICE_DATA_REGISTER, m_DataRegIO, ""))
        return 0;
    bool first = true;
    for (int i = 0; i < EntryList<TSNPServer>::kCount; ++i) {
        const CString text = m_servers[i].GetText();
        if (text.IsEmpty())
            continue;
        // The title waits for the first filled entry, so an empty list prints no title. Labels use
        // the slot's number and not a running count: if only the third slot is filled, it is
        // printed as number 3.
        if (first && !formatter->PrintLine(CString("    ") + LoadResString(IDS_TSNP_SERVERS)))
            return 0;
        first = false;
        const std::string label = CFormat(LoadResString(IDS_SERVER_NUMBER).c_str(), i + 1);
        if (!formatter->PrintField(label.c_str(), text))
            return 0;
    }
    return 1;
}

// ----- terminal control

int DSetupNetServiceTermCtrl::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNetServiceTermCtrl*>(object);
    return PickField(ref, index, {&o->m_RequestAuthentication});
}

int DSetupNetServiceTermCtrl::PrintOwnLines(CPrintFormatter* formatter)
{
    return PrintYesNoLineById(formatter, IDS_REQUEST_AUTHENTICATION, m_RequestAuthentication.GetValue());
}

// ----- transparent mode

const EnumArray& DSetupNetServiceTranspMode::ProtocolField::GetTable() const { return g_protocolArray; }

int DSetupNetServiceTranspMode::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNetServiceTranspMode*>(object);
    return PickField(ref, index, {&o->m_Protocol});
}

int DSetupNetServiceTranspMode::PrintContents(CPrintFormatter* formatter, CPageData* page,
                                              const DocPrintOptions* options)
{
    // Both parts are printed before the results are combined, so the protocol line is attempted
    // even when the common part failed. That differs from services using PrintOwnLines, whose
    // lines are skipped after a failure.
    const int before = DSetupNetService::PrintContents(formatter, page, options);
    const int protocol = formatter->PrintField(LoadResString(IDS_SERVICE_PROTOCOL) + " ", m_Protocol.GetText());
    return before && protocol ? 1 : 0;
}

// ----- FTP server

int DSetupNetServiceFTPServer::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNetServiceFTPServer*>(object);
    return PickField(
        ref, index,
        {&o->m_DataPort, &o->m_PreLoginText, &o->m_PostLoginText, &o->m_RequestLogin, &o->m_ConnectionTimeOut});
}

int DSetupNetServiceFTPServer::PrintOwnLines(CPrintFormatter* formatter)
{
    return formatter->PrintDataFieldById(IDS_FTP_DATA_PORT, &m_DataPort) &&
           PrintYesNoLineById(formatter, IDS_FTP_REQUEST_LOGIN, m_RequestLogin.GetValue()) &&
           formatter->PrintDataFieldById(IDS_FTP_PRE_LOGIN_TEXT, &m_PreLoginText) &&
           formatter->PrintDataFieldById(IDS_FTP_POST_LOGIN_TEXT, &m_PostLoginText) &&
           formatter->PrintDataFieldById(IDS_FTP_CONNECTION_TIMEOUT, &m_ConnectionTimeOut);
}

// ----- SMTP client

const EnumArray& DSetupNetServiceSMTPClient::ConnectionField::GetTable() const
{
    return g_setupNetServicesConnectionArray;
}

DSetupNetServiceSMTPClient::DSetupNetServiceSMTPClient() : DSetupNetService(KIND), m_addresses("Address_%d") {}

int DSetupNetServiceSMTPClient::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNetServiceSMTPClient*>(object);
    // Same layout as the TSNP client: four single fields, then the addresses. Index 5, for
    // instance, is slot 1 with the key "Address_2".
    if (index >= 4 && index < 4 + EntryList<EmailAddressField>::kCount) {
        ref.Reset();
        ref.field = &o->m_addresses[index - 4];
        return 1;
    }
    return PickField(ref, index, {&o->m_MailServer, &o->m_MyDomainName, &o->m_MyEmailAddress, &o->m_Connection});
}

int DSetupNetServiceSMTPClient::PrintOwnLines(CPrintFormatter* formatter)
{
    if (!formatter->PrintDataFieldById(IDS_MAIL_SERVER, &m_MailServer) ||
        !formatter->PrintDataFieldById(IDS_MY_DOMAIN_NAME, &m_MyDomainName) ||
        !formatter->PrintDataFieldById(IDS_MY_EMAIL_ADDRESS, &m_MyEmailAddress) ||
        !formatter->PrintDataFieldById(IDS_MAIL_CONNECTION, &m_Connection))
        return 0;
    bool first = true;
    for (int i = 0; i < EntryList<EmailAddressField>::kCount; ++i) {
        const CString text = m_addresses[i].GetText();
        if (text.IsEmpty())
            continue;
        // The heading appears with the first address that has text; empty slots are passed over
        // but still count in the numbering.
        if (first && !formatter->PrintLine(LoadResString(IDS_EMAIL_ADDRESSES)))
            return 0;
        first = false;
        const std::string label = CFormat(LoadResString(IDS_EMAIL_ADDRESS_NUMBER).c_str(), i + 1);
        if (!formatter->PrintField(label.c_str(), text))
            return 0;
    }
    return 1;
}

// ----- WWW server

int DSetupNetServiceWWWServer::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNetServiceWWWServer*>(object);
    return PickField(ref, index, {&o->m_UserName});
}

int DSetupNetServiceWWWServer::PrintOwnLines(CPrintFormatter* formatter)
{
    return formatter->PrintDataFieldById(IDS_WWW_USER_NAME, &m_UserName);
}

// ----- the container

int DSetupNetServices::AcceptsType(int kind) const
{
    // The same list of kinds drives AddMissingServices, so a kind created there is also one the
    // container accepts.
    return std::find(std::begin(kServiceKinds), std::end(kServiceKinds), kind) != std::end(kServiceKinds) ? 1 : 0;
}

// Discards the present services with their settings and builds the model's set anew. Without an
// encoder the container is left empty.
void DSetupNetServices::Reset()
{
    DeleteAll();
    AddMissingServices();
}

void DSetupNetServices::AddMissingServices()
{
    TOSetupNetService* e = GetNetServiceEncoder();
    if (!e)
        return;
    for (int kind : kServiceKinds) {
        // A kind already present is skipped, so repeated calls add no duplicates and leave
        // existing settings alone.
        if (!e->IsServiceSupported(kind) || FindService(kind))
            continue;
        std::unique_ptr<DBase> service = CreateObjectByTypeId(kind);
        if (!service)
            continue;
        // Defaults are set before the service joins the container. AddHead puts it in front, so
        // new services end up in the reverse of the list's order: kinds A then B are stored as B,
        // A.
        service->Reset();
        if (AddHead(service.get()))
            service.release();
    }
}

DBase* DSetupNetServices::FindService(int kind) const
{
    POSITION p = nullptr;
    for (DBase* service = GetFirst(p); service; service = GetNext(p))
        if (service->GetTypeId() == kind)
            return service;
    return nullptr;
}

int DSetupNetServices::CompareSorted(DSetupNetServices& other)
{
    // Sorting by kind makes the comparison independent of insertion order. It reorders both
    // containers themselves, and they stay sorted afterwards.
    Sort(&compareKinds);
    other.Sort(&compareKinds);
    const bool report = IsVerifyDiffReport() != 0;
    if (!IsSameType(&other))
        return ReportVerifyFailure(0);
    int result = 1;
    if (GetCount() != other.GetCount()) {
        result = ReportVerifyFailure(0, LoadResString(IDS_DIFFERENT_NO_OF_SERVICES));
        // A different count settles the matter unless a report is wanted; then the pairs are still
        // compared so that their differences can be reported as well.
        if (!report)
            return 0;
    }
    POSITION mine = nullptr, theirs = nullptr;
    DBase* a = GetFirst(mine);
    DBase* b = other.GetFirst(theirs);
    // Pairs are matched by position, not by kind, and the walk ends with the shorter list. With
    // kinds A, B, C against A, C the second pair is B with C, and the last C has no partner.
    for (; a && b; a = GetNext(mine), b = other.GetNext(theirs)) {
        if (!a->IsEqual(b)) {
            result = 0;
            if (!report)
                break;
        }
    }
    return ReportVerifyFailure(result);
}

int DSetupNetServices::IsSupportedByTerminal() const { return GetNetServiceEncoder() ? 1 : 0; }

int DSetupNetServices::RemoveUnsupported(int remove)
{
    // Must come before the removal: for a kind that cannot be judged, the stored services stay
    // untouched and none are added.
    if (IsSetupKindUnjudged(KIND))
        return 0;
    // Removal runs first, then missing services are filled in. The result is that of the removal
    // pass alone; services added afterwards do not show in it.
    int result = DContainer::RemoveUnsupported(remove);
    if (remove)
        AddMissingServices();
    return result;
}

int DSetupNetServices::Download(TransferMessage* message)
{
    // The encoder gets the whole container and not single services. Without an encoder the
    // transfer reports 0; Upload works the same way in the other direction.
    TOSetupNetService* e = GetNetServiceEncoder();
    return e ? e->Write(message, this) : 0;
}

int DSetupNetServices::Upload(TransferMessage* message)
{
    TOSetupNetService* e = GetNetServiceEncoder();
    return e ? e->Read(message, this) : 0;
}

int DSetupNetServices::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    // An empty container counts as printed successfully and leaves no heading behind.
    if (GetCount() == 0)
        return 1;
    const int widths[] = {9, 40, 40};
    CColumnSpec columns(widths, 3);
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    CString name;
    GetTypeDisplayName(KIND, name);
    int result = formatter->PrintDoubleSeparator() && formatter->PrintHeading(OemToAnsi(name.view()));
    // Failures are collected in result instead of returned at once, because the formatter's former
    // columns must be put back on every path: the specification in use is a local object that ends
    // with this function.
    result = result && DContainer::PrintContents(formatter, page, options);
    formatter->SetColumns(previous);
    return result;
}

int DSetupNetServices::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // A missing formatter is treated like one that is not compact, so the answer is then 1.
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DSetupNetServices::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DSetupNetServices::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return options && options->PrintSetup ? 1 : 0;
}

// ----- the TSNP stations of the current project

namespace {

// What the station checks of the addresses read of the current project:
// its TSNP client service, its default station and its controller ports.
class ProjectTSNPSettings : public TSNPSettings {
public:
    bool HasNetServices() const override
    {
        DSetupNetServices* services = GetSetupNetServices();
        // Services also count as present when the model cannot be judged, so a missing encoder
        // alone is not taken to mean that the model has no network services.
        return services && (services->IsSupportedByTerminal() || IsSetupKindUnjudged(DSetupNetServices::KIND));
    }
    bool HasTSNPClient() const override { return client() != nullptr; }
    bool IsTSNPClientEnabled() const override
    {
        DSetupNetServiceTSNPClient* c = client();
        return c && c->IsEnabled();
    }
    CString GetServerEntry(int station) const override
    {
        DSetupNetServiceTSNPClient* c = client();
        DSetupNetServiceTSNPClient::TSNPServer* entry = nullptr;
        // Empty text covers a missing client, a station without a slot and a slot left blank.
        // Whether the client is enabled plays no part here; IsTSNPClientEnabled answers that.
        return c && c->GetServer(station, entry) ? entry->GetText() : CString();
    }
    int GetDefaultStation() const override
    {
        DProject* project = GetProject();
        return project ? project->m_DefaultTSNPStation.GetValue() : 0;
    }
    bool IsControllerPortNone(int controller) const override
    {
        DSetup* setup = GetSetup();
        auto* selection = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
        // Without a port selection nothing is known about the port, and the answer is that it is
        // not set to none.
        if (!selection)
            return false;
        // Controller 1 uses the first port and any other number the second. The cast to the common
        // base gives both branches one type, so the reference binds to the field itself.
        const DPortSel::PortField& port =
            controller == 1 ? static_cast<DPortSel::PortField&>(selection->m_PLCPort) : selection->m_PLC2Port;
        return port.GetPort() == DPortSel::None;
    }

private:
    // Looked up on each call and not kept, so the answers follow the current setup and no pointer
    // to a deleted service is held between calls.
    static DSetupNetServiceTSNPClient* client()
    {
        DSetupNetServices* services = GetSetupNetServices();
        return services ? dynamic_cast<DSetupNetServiceTSNPClient*>(services->FindService(kKindNetServiceTSNPClnt))
                        : nullptr;
    }
};

} // namespace

TSNPSettings* GetProjectTSNPSettings()
{
    // Created on the first call and shared by all callers, who must not delete it. It has no data
    // members of its own, so the one object serves whichever project is current.
    static ProjectTSNPSettings settings;
    return &settings;
}
