/*
 * Implements the data logger object and the list that transfers, prints and searches loggers.
 * Checks, defaults and the record format come from the current terminal's logger encoder, and
 * EnumFields supplies the fields for copying. A list download wraps all records in one message
 * between a start and an end mark, flushing after each logger, while an upload call takes in a
 * single logger and appends a copy. While static objects are initialized, a name lookup is also
 * registered with the trends, so that they can ask whether a logger name exists.
 */
#include "project/DLogger.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOLogger.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Archive.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "screenobjects/DGrTrend.h"
#include "transfer/TransferMessage.h"

#include <memory>

IMPLEMENT_SERIAL(DLogger, DBase, 0)
IMPLEMENT_SERIAL(DLoggerContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DLogger, kKindLogger);
REGISTER_OBJECT_FACTORY(DLoggerContainer, kKindLoggerContainer);
IMPLEMENT_FIELD_LEVEL_EXCEPT_COPY(DLogger, DBase)

namespace {

constexpr int kLoggersState = 32;
constexpr int kLoggerCommand = 50;

TOLogger* loggerEncoder() { return GetCurrentEncoderOf<TOLogger>(DLogger::KIND); }

// The trends' name check asks the current project's logger list.
const bool g_nameLookup = [] {
    // The project is fetched at each call, since this is registered before any project needs to
    // exist. Without a project or a logger list no name is found.
    DGrTrend::SetLoggerNameLookup([](const DBase* stored, const CString& name) {
        DProject* project = GetProject();
        DLoggerContainer* loggers = project ? project->GetLoggerContainer() : nullptr;
        return loggers && loggers->HasLoggerNamed(name, stored);
    });
    return true;
}();

} // namespace

int DLogger::IOField::IsValidAddressText(const DIOValue& candidate) const
{
    return AcceptedBy(loggerEncoder(), [&](TOLogger* e) { return e->CheckChannelIO(candidate); });
}

int DLogger::ControlIOField::IsValidAddressText(const DIOValue& candidate) const
{
    return AcceptedBy(loggerEncoder(), [&](TOLogger* e) { return e->CheckControlIO(candidate); });
}

int DLogger::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DLogger*>(object);
    // The channel addresses take indexes 0 to kChannels - 1, each with its arrayIndex; the named
    // fields follow, so index kChannels is m_Name. A new field belongs in the list below to be
    // copied.
    if (index >= 0 && index < kChannels) {
        ref.Reset();
        ref.field = &o->m_IO[index];
        ref.arrayIndex = index;
        return 1;
    }
    return PickField(ref, index - kChannels,
                     {&o->m_Name, &o->m_SampleCount, &o->m_SampleInt, &o->m_SampleNowIO, &o->m_EraseIO, &o->m_EnableIO,
                      &o->m_StoreAll, &o->m_SampleFullLimit, &o->m_SampleFullIO});
}

DLogger::DLogger()
{
    (void)g_nameLookup;
    if (TOLogger* e = loggerEncoder())
        e->SetDefaults(this);
}

// Delegates to the default constructor, so the encoder's defaults are in place before the fields
// are copied over them.
DLogger::DLogger(const DLogger& other) : DLogger()
{
    CopyFieldsWith(this, &other, &DLogger::EnumFields);
    // A copy enters its list with its own size.
    ComputeSize();
}

// The source must be a DLogger, because EnumFields casts without checking. The size is recomputed
// since the list download passes it to Flush.
void DLogger::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    CopyFieldsWith(this, source, &DLogger::EnumFields);
    ComputeSize();
}

int DLogger::IsSupportedByTerminal() const { return loggerEncoder() ? 1 : 0; }

int DLogger::Verify(void*)
{
    const DDataField* offending = nullptr;
    return VerifyNamingField(offending);
}

int DLogger::VerifyNamingField(const DDataField*& offending)
{
    // Cleared before anything else, so the caller reads null and not a stale field when there is
    // no encoder to check with.
    offending = nullptr;
    TOLogger* e = loggerEncoder();
    if (!e)
        return 0;
    return LogCheckResult(SetErrorCode(e->Verify(this, offending)));
}

int DLogger::Download(TransferMessage* message)
{
    TOLogger* e = loggerEncoder();
    // A single logger without an encoder counts as sent, whereas the list's Download refuses that
    // case before it gets here.
    return e ? e->Write(message, this) : 1;
}

int DLogger::Upload(TransferMessage* message)
{
    TOLogger* e = loggerEncoder();
    return e ? e->Read(message, this) : 1;
}

void DLogger::GetTypeName(CString& text) const
{
    GetTypeDisplayName(KIND, text);
    text += " " + m_Name.GetString();
}

int DLogger::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return formatter ? PrintFields(formatter) : 0;
}

// ===== list

int DLoggerContainer::Download(TransferMessage* message)
{
    if (!message || !loggerEncoder())
        return 0;
    // The state is set before the empty test, so it changes even when there are no loggers and no
    // message is begun.
    message->m_state = kLoggersState;
    if (GetCount() == 0)
        return 1;
    message->BeginMessage(kLoggerCommand);
    message->WriteStartMark();
    const int count = GetCount();
    int sent = 0;
    POSITION p = nullptr;
    for (DBase* logger = GetFirst(p); logger; logger = GetNext(p)) {
        // A logger whose record does not fit into a frame is a failure, not
        // a truncated record.
        if (!logger->Download(message))
            return 0;
        // With three loggers, sent reaches 3 only on the last, so Flush gets true, true, false.
        // The end mark has to be written before that last flush to travel in the same frame as the
        // final record.
        const bool last = ++sent == count;
        if (last && !message->WriteEndMark())
            return 0;
        if (!message->Flush(uint32_t(logger->GetSize()), !last))
            return 0;
    }
    return 1;
}

int DLoggerContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = kLoggersState;
    TOLogger* e = loggerEncoder();
    // Only frame 0 has the start mark that Download writes ahead of the first record, so later
    // frames are read from where they stand.
    if (!e || !(message->GetFrameNumber() != 0 || message->SkipToStartMark()))
        return 0;
    DLogger received;
    // One call takes in one logger. The received object is local, so the list gets its own copy,
    // and a failed read adds nothing.
    return e->Read(message, &received) && AddLoggerCopy(&received) ? 1 : 0;
}

int DLoggerContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    // An empty list succeeds without printing its heading.
    if (GetCount() == 0)
        return 1;
    CString heading;
    GetTypeDisplayName(KIND, heading);
    return formatter->PrintDoubleSeparator() && formatter->PrintHeading(heading) &&
                   DContainer::PrintContents(formatter, page, options)
               ? 1
               : 0;
}

int DLoggerContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // A null formatter answers 0 here, as it does for keeping the list on one page.
    return formatter && !formatter->IsCompact() ? 1 : 0;
}

int DLoggerContainer::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact() ? 1 : 0;
}

int DLoggerContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return options ? options->Loggers : 1;
}

DLogger* DLoggerContainer::AddLoggerCopy(const DLogger* logger)
{
    if (!logger)
        return nullptr;
    // The copy is released to the list only once AddTail accepts it; a refused copy is deleted and
    // null is returned. The pointer returned is owned by the list.
    auto copy = std::make_unique<DLogger>(*logger);
    if (!AddTail(copy.get()))
        return nullptr;
    return copy.release();
}

bool DLoggerContainer::HasLoggerNamed(const CString& name, const DBase* except) const
{
    POSITION p = nullptr;
    for (DBase* child = GetFirst(p); child; child = GetNext(p)) {
        auto* logger = dynamic_cast<DLogger*>(child);
        // The exception is matched by address, so a stored logger does not clash with its own
        // name, but another logger of the same name still does. A null exception leaves none out.
        if (logger && logger != except && logger->m_Name.GetString() == name)
            return true;
    }
    return false;
}
