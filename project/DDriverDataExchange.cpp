/*
 * Keeps the data exchanges between two controller drivers, and their list, and moves them to and
 * from the terminal. The encoder of the current model supplies the defaults, judges addresses and
 * whole exchanges, and reads and writes the single records. The list builds the message around
 * those records: it numbers the exchanges and sets the marks when sending, and appends a copy of
 * each record when receiving. Copying, comparing and storing an exchange all go through one field
 * enumerator.
 */
#include "project/DDriverDataExchange.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TODDX.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "strings/docmodel.h"
#include "strings/lists.h"
#include "transfer/TransferMessage.h"

#include <memory>

IMPLEMENT_SERIAL(DDriverDataExchange, DBase, 0)
IMPLEMENT_SERIAL(DDDXContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DDriverDataExchange, kKindDriverDataExchange);
REGISTER_OBJECT_FACTORY(DDDXContainer, kKindDriverDataExchangeContainer);

namespace {

// Both transfer directions put this state on the message before any record is handled.
constexpr int kExchangeState = 29;
constexpr int kExchangeCommand = 44;
// The terminal keeps a table of fixed size for the exchanges: 632 bytes
// and eight entries of both size units (2 bytes each on every model).
constexpr int kTableSize = 632 + 8 * (2 + 2);

// The result can be null, and the callers here treat that differently: defaults are skipped,
// Verify passes, transfers fail and the table size is 0.
TODDX* driverDataExchangeEncoder() { return GetCurrentEncoderOf<TODDX>(DDriverDataExchange::KIND); }

} // namespace

// ===== exchange

int DDriverDataExchange::TriggerField::IsValidAddressText(const DIOValue& candidate) const
{
    return AcceptedBy(driverDataExchangeEncoder(), [&](TODDX* e) { return e->ValidateTrigger(candidate); });
}

// Areas and triggers have separate checks in the encoder, so an address accepted for one need not
// be accepted for the other.
int DDriverDataExchange::AreaField::IsValidAddressText(const DIOValue& candidate) const
{
    return AcceptedBy(driverDataExchangeEncoder(), [&](TODDX* e) { return e->ValidateArea(candidate); });
}

// The channel number and the size are listed with the settings, so they are copied, compared and
// stored like them.
int DDriverDataExchange::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DDriverDataExchange*>(object);
    return PickField(ref, index,
                     {&o->m_ChannelNumber, &o->m_DigitalChannel, &o->m_Trigg1_2, &o->m_Trigg2_1, &o->m_Interval1_2,
                      &o->m_Interval2_1, &o->m_Area1, &o->m_Area2, &o->m_Size});
}

DDriverDataExchange::DDriverDataExchange() { ApplyDefaults(); }

// Runs the default constructor first, so the base part starts fresh and only the listed fields are
// taken from the other exchange.
DDriverDataExchange::DDriverDataExchange(const DDriverDataExchange& other) : DDriverDataExchange()
{
    CopyFieldsWith(this, &other, &DDriverDataExchange::EnumFields);
}

void DDriverDataExchange::ApplyDefaults()
{
    // Without an encoder the fields keep the values they already have.
    if (TODDX* e = driverDataExchangeEncoder())
        e->SetDefaults(this);
}

void DDriverDataExchange::Reset()
{
    DBase::Reset();
    ApplyDefaults();
}

void DDriverDataExchange::CopyFrom(const DBase* source)
{
    // A null source or the object itself leaves everything unchanged.
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    CopyFieldsWith(this, source, &DDriverDataExchange::EnumFields);
    // Comes last, when the copied values are in place.
    ComputeSize();
}

// An object of another type becomes null in the cast and so counts as different.
int DDriverDataExchange::IsEqual(const DBase* other) { return Equals(dynamic_cast<const DDriverDataExchange*>(other)); }

int DDriverDataExchange::Equals(const DDriverDataExchange* other)
{
    return other && CompareFieldsWith(this, other, &DDriverDataExchange::EnumFields) ? 1 : 0;
}

int DDriverDataExchange::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &DDriverDataExchange::EnumFields) ? 1 : 0;
}

int DDriverDataExchange::ReadField(TextArchive& ar)
{
    return ReadFieldWith(ar, this, &DDriverDataExchange::EnumFields) || DBase::ReadField(ar) ? 1 : 0;
}

void DDriverDataExchange::Serialize(CArchive& ar)
{
    DBase::Serialize(ar);
    SerializeFieldsWith(ar, this, &DDriverDataExchange::EnumFields);
}

int DDriverDataExchange::Verify(void*)
{
    TODDX* e = driverDataExchangeEncoder();
    // With no encoder there is nothing to check against, and the exchange passes.
    if (!e)
        return 1;
    const DDataField* offending = nullptr;
    return LogCheckResult(SetErrorCode(e->Verify(this, offending)));
}

int DDriverDataExchange::RemoveUnsupported(int remove)
{
    return ResetUnsupportedFields(remove, this, &DDriverDataExchange::EnumFields);
}

int DDriverDataExchange::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    const CString channel = "\t" + LoadResString(IDS_DDX_CHANNEL) +
                            "\t: " + LoadResString(m_DigitalChannel.GetValue() ? IDS_DDX_DIGITAL : IDS_DDX_ANALOG);
    // Each direction prints its trigger and then its interval. The chain stops at the first line
    // that fails, and the result is then 0.
    return formatter->PrintDoubleSeparator() && formatter->PrintSeparator(0) && formatter->PrintLine(channel, 2) &&
                   PrintIOFieldById(formatter, IDS_DDX_TRIGGER_1_2, m_Trigg1_2, "") &&
                   formatter->PrintDataFieldById(IDS_DDX_INTERVAL_1_2, &m_Interval1_2) &&
                   PrintIOFieldById(formatter, IDS_DDX_TRIGGER_2_1, m_Trigg2_1, "") &&
                   formatter->PrintDataFieldById(IDS_DDX_INTERVAL_2_1, &m_Interval2_1) &&
                   PrintIOFieldById(formatter, IDS_DDX_AREA_1, m_Area1, "") &&
                   PrintIOFieldById(formatter, IDS_DDX_AREA_2, m_Area2, "") &&
                   formatter->PrintDataField(LoadResString(IDS_DDX_SIZE), &m_Size)
               ? 1
               : 0;
}

int DDriverDataExchange::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact() ? 1 : 0;
}

int DDriverDataExchange::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    // Without print options the exchange is printed.
    return options ? options->DDX : 1;
}

// ===== list

int DDDXContainer::IsEqual(const DBase* other)
{
    return ReportVerifyFailure(CompareWith(dynamic_cast<const DContainer*>(other)));
}

// Sends the whole list as one message: start mark, records with a record end between them, end
// mark. Three exchanges give start, 1, record end, 2, record end, 3, end. The message and the
// encoder are both required.
int DDDXContainer::Download(TransferMessage* message)
{
    TODDX* e = driverDataExchangeEncoder();
    if (!message || !e)
        return 0;
    message->m_state = kExchangeState;
    // An empty list sends nothing and still succeeds, though the state has already been set.
    if (GetCount() == 0)
        return 1;
    message->BeginMessage(kExchangeCommand);
    message->WriteStartMark();
    int number = 0;
    POSITION p = nullptr;
    for (DBase* child = GetFirst(p); child; child = GetNext(p)) {
        // The unchecked cast relies on the list holding nothing but exchanges.
        auto* exchange = static_cast<DDriverDataExchange*>(child);
        // The separator goes before each record except the first, so none follows the last one.
        if (number > 0)
            message->WriteRecordEnd();
        // The number is the position in the list, counted from 1, and it is set before the record
        // is written. It replaces the number stored in the exchange itself, so sending changes the
        // document's objects.
        exchange->m_ChannelNumber.SetValue(++number);
        // The exchanges fit one frame together; a record that does not fit
        // fails the list rather than go out cut short.
        if (!e->Write(message, exchange))
            return 0;
    }
    message->WriteEndMark();
    return message->Flush(0, false) ? 1 : 0;
}

// Appends the received exchanges to whatever the list already holds; it does not empty the list
// first.
int DDDXContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = kExchangeState;
    // One object takes every record in turn, and the list receives copies of it.
    DDriverDataExchange received;
    TODDX* e = driverDataExchangeEncoder();
    if (!e)
        return 0;
    int read = 0;
    // Frame 0 must first be moved to its start mark, and without one nothing is read. A later
    // frame goes straight to its records.
    if (message->GetFrameNumber() != 0 || message->SkipToStartMark()) {
        do {
            // A record that fails ends the reading, but those added before it stay in the list.
            if (!e->Read(message, &received))
                break;
            ++read;
            AddExchangeCopy(&received);
        } while (message->SkipToRecordEnd());
    }
    // One record read is enough for success; a reply with none gives 0.
    return read > 0 ? 1 : 0;
}

void DDDXContainer::ComputeSize()
{
    DContainer::ComputeSize();
    // Replaces the sum made by the base: the table takes 632 + 8 * 4 = 664 bytes whether the list
    // has no exchange or several.
    m_size = driverDataExchangeEncoder() ? kTableSize : 0;
}

int DDDXContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    // An empty list prints no heading and counts as success.
    if (GetCount() == 0)
        return 1;
    return formatter->PrintDoubleSeparator() && formatter->PrintHeadingById(IDS_DDX_CONTAINER) &&
                   DContainer::PrintContents(formatter, page, options)
               ? 1
               : 0;
}

int DDDXContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact() ? 1 : 0;
}

int DDDXContainer::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact() ? 1 : 0;
}

int DDDXContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return options ? options->DDX : 1;
}

DDriverDataExchange* DDDXContainer::GetAt(int index) const
{
    POSITION p = nullptr;
    // Gives null when no exchange is found at the index.
    return dynamic_cast<DDriverDataExchange*>(GetAtIndex(index, p));
}

DDriverDataExchange* DDDXContainer::AddExchangeCopy(const DDriverDataExchange* exchange)
{
    if (!exchange)
        return nullptr;
    // The copy belongs to this function until the list has accepted it, and is destroyed if the
    // list refuses. After release the list holds it, and the caller gets a pointer to use, not to
    // delete.
    auto copy = std::make_unique<DDriverDataExchange>(*exchange);
    if (!AddTail(copy.get()))
        return nullptr;
    return copy.release();
}

DDriverDataExchange* DDDXContainer::SetAt(int index, const DDriverDataExchange* source)
{
    DDriverDataExchange* target = GetAt(index);
    // The values are overwritten in place, so pointers to the exchange stay good. With a null
    // source the target is returned unchanged.
    if (target && source)
        target->CopyFrom(source);
    return target;
}

DDriverDataExchange* DDDXContainer::InsertCopyAt(int index, const DDriverDataExchange* source)
{
    if (!source)
        return nullptr;
    POSITION p = nullptr;
    // An index with no entry appends instead: index 5 in a list of three adds a fourth. Index 1 in
    // a list A, B gives A, copy, B.
    if (!GetAtIndex(index, p) || !p)
        return AddExchangeCopy(source);
    auto copy = std::make_unique<DDriverDataExchange>(*source);
    // Ownership passes as in AddExchangeCopy: release comes only after the list has taken the
    // copy.
    if (!InsertBefore(p, copy.get()))
        return nullptr;
    return copy.release();
}

int DDDXContainer::DeleteAt(int index)
{
    POSITION p = nullptr;
    // An index with no entry deletes nothing and returns 0.
    if (!GetAtIndex(index, p) || !p)
        return 0;
    return DContainer::DeleteAt(p);
}
