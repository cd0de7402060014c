/*
 * Implements a lamp number bound to the address that lights it, and the number-ordered list
 * holding such LEDs. Defaults, range checks and the transfer format come from the current LED
 * encoder; a single LED treats a missing encoder as no objection. EnumFields lists the two fields
 * once, and copying, comparing, serializing and text input and output walk that list. A download
 * counts through the lamp numbers and sends a default LED where none is stored, while an upload
 * reads into a scratch LED and stores those with an address. FindLED stops at the first higher
 * number, so insertion must keep the order.
 */
#include "project/DLED.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextLineStream.h"
#include "encoders/TOKkey.h"
#include "encoders/TOLED.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "project/DKey.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <memory>

IMPLEMENT_SERIAL(DLED, DBase, 0)
IMPLEMENT_SERIAL(DLEDContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DLED, kKindLED);
REGISTER_OBJECT_FACTORY(DLEDContainer, kKindLEDContainer);

namespace {

constexpr int kCommandLD = 19;
constexpr int kStateLEDs = 12;

int ledApplies(const DDataField* field)
{
    // Without an encoder nothing can rule a field out, so it counts as applicable.
    TOLED* e = DLED::GetLEDEncoder();
    return !e || e->IsFieldApplicable(field) ? 1 : 0;
}

} // namespace

// ===== an LED

TOLED* DLED::GetLEDEncoder() { return GetCurrentLEDEncoder(); }

int DLED::NoField::IsSupportedByTerminal() const { return ledApplies(this); }
int DLED::NoField::IsInRange(int value) const
{
    // The general number check comes first; the encoder is asked only about numbers that pass it.
    return DFNo::IsInRange(value) && AcceptedBy(GetLEDEncoder(), [&](TOLED* e) { return e->ValidateNo(value); });
}
int DLED::IOField::IsSupportedByTerminal() const { return ledApplies(this); }
int DLED::IOField::IsValidAddressText(const DIOValue& candidate) const
{
    return AcceptedBy(GetLEDEncoder(), [&](TOLED* e) { return e->ValidateAddress(candidate); });
}

DLED::DLED() { ApplyDefaults(); }

DLED::DLED(int no)
{
    // Defaults go in first, so a number set by the encoder cannot replace the requested one.
    ApplyDefaults();
    SetNo(no);
}

// The base part starts out default-constructed; CopyFrom then copies base and own fields and
// recomputes the size.
DLED::DLED(const DLED& other) : DBase()
{
    ApplyDefaults();
    CopyFrom(&other);
}

void DLED::ApplyDefaults()
{
    if (TOLED* e = GetLEDEncoder())
        e->InitDefaults(this);
}

void DLED::Reset()
{
    DBase::Reset();
    // Number and address are cleared by hand because ApplyDefaults does nothing without an
    // encoder, and the old values would then survive.
    m_No.SetValue(0);
    CString ignored;
    m_IO.AssignText(ignored, "");
    ApplyDefaults();
}

int DLED::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* l = static_cast<DLED*>(object);
    return PickField(ref, index, {&l->m_No, &l->m_IO});
}

// Level 0 means this class's own fields; higher levels go to the base, lowered by one, so level 1
// here is DBase's level 0. A negative level gives null.
FieldEnumerator DLED::GetFieldEnumerator(short level) const
{
    return level == 0 ? &DLED::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

void DLED::Serialize(CArchive& ar)
{
    DBase::Serialize(ar);
    SerializeFieldsWith(ar, this, &DLED::EnumFields);
}

// A null source or the object itself leaves the LED unchanged. The source must be a DLED, since
// EnumFields casts without checking.
void DLED::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    CopyFieldsWith(this, source, &DLED::EnumFields);
    ComputeSize();
}

int DLED::IsEqual(const DBase* other)
{
    int result = IsSameType(other);
    if (result || (IsVerifyDiffReport() && IsSameType(other)))
        result = CompareFieldsWith(this, other, &DLED::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DLED::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &DLED::EnumFields);
}

// Own fields get the entry first; DBase sees it only when neither of them takes it.
int DLED::ReadField(TextArchive& ar) { return ReadFieldWith(ar, this, &DLED::EnumFields) || DBase::ReadField(ar); }

int DLED::IsSupportedByTerminal() const { return GetLEDEncoder() ? 1 : 0; }

int DLED::Verify(void*)
{
    // No encoder means no check, which is logged as result 0 like a passed one.
    TOLED* e = GetLEDEncoder();
    DDataField* offending = nullptr;
    return LogCheckResult(e ? SetErrorCode(e->Validate(this, offending)) : 0);
}

int DLED::Download(TransferMessage* message)
{
    // This clears the id in the LED itself, so a download modifies the object even when there is
    // no encoder to write it.
    m_ObjectId.SetValue(0);
    TOLED* e = GetLEDEncoder();
    return !e || e->Write(message, this) ? 1 : 0;
}

int DLED::Upload(TransferMessage* message)
{
    TOLED* e = GetLEDEncoder();
    return !e || e->Read(message, this) ? 1 : 0;
}

int DLED::RemoveUnsupported(int remove) { return ResetUnsupportedFields(remove, this, &DLED::EnumFields); }

void DLED::GetTypeName(CString& text) const
{
    CString name;
    GetTypeDisplayName(GetTypeId(), name);
    text = name + CFormat(" L%d", GetNo()).c_str();
}

int DLED::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // An unused LED prints no line and still succeeds; this comes before the formatter test, so it
    // holds for a null formatter too.
    if (IsEmpty())
        return 1;
    if (!formatter)
        return 0;
    return formatter->PrintLine(CString(CFormat("\t\tL%i\t", GetNo()).c_str()) +
                                OemToAnsi(FormatIOPrintText(formatter, m_IO, "", 0).view()).c_str());
}

// Skips blank entries, then needs the current entry to be the LED section; otherwise, or at the
// end of the input, it answers 0. Reading stops at the next section header, which stays the
// current entry for the caller. Other keys are passed over, and a number that does not parse
// leaves m_No as it was.
int DLED::ReadLegacy(TextLineStream& in)
{
    while (in.IsBlank())
        if (!in.ReadEntry())
            return 0;
    if (!in.IsSection() || in.GetSection().CompareNoCase("LED") != 0)
        return 0;
    while (in.ReadEntry() && !in.IsSection()) {
        if (in.IsKey("No")) {
            int number = 0;
            if (ParseLegacyNumber(in.GetValue(), number))
                m_No.SetValue(number);
        } else if (in.IsKey("IO")) {
            CString ignored;
            m_IO.AssignText(ignored, in.GetValue());
        }
    }
    return 1;
}

// ===== the LED list

DLED* DLEDContainer::FindLED(int no) const
{
    // Relies on ascending numbers: with LEDs 2, 5 and 9 stored, a search for 4 stops at 5 and
    // answers null.
    POSITION p;
    for (DBase* l = GetFirst(p); l; l = GetNext(p)) {
        auto* led = static_cast<DLED*>(l);
        if (led->GetNo() >= no)
            return led->GetNo() == no ? led : nullptr;
    }
    return nullptr;
}

int DLEDContainer::RemoveByNumber(int no)
{
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        // The position is saved because GetNext moves p on before the number is compared.
        POSITION here = p;
        if (static_cast<DLED*>(m_list.GetNext(p))->GetNo() == no)
            return DeleteAt(here);
    }
    return 0;
}

// Answers the stored LED or inserts a default one at its place. With 2, 5 and 9 stored, 7 stops at
// 9 and goes in before it; 12 runs off the end, leaving p null, and is appended.
DLED* DLEDContainer::FindOrCreate(int no)
{
    POSITION p = m_list.GetHeadPosition();
    while (p) {
        auto* led = static_cast<DLED*>(GetAt(p));
        if (led->GetNo() == no)
            return led;
        if (led->GetNo() > no)
            break;
        m_list.GetNext(p);
    }
    // The list takes ownership only when the insertion succeeds; if it is refused, the new LED is
    // deleted on return.
    auto led = std::make_unique<DLED>(no);
    if (!(p ? InsertBefore(p, led.get()) : AddTail(led.get())))
        return nullptr;
    return led.release();
}

// A number that is not stored yields a default LED carrying that number; the list itself is not
// changed.
void DLEDContainer::GetLEDCopy(int no, DLED& led) const
{
    if (DLED* stored = FindLED(no)) {
        led.CopyFrom(stored);
        return;
    }
    DLED fresh(no);
    led.CopyFrom(&fresh);
}

int DLEDContainer::SetLED(int no, const DLED& led)
{
    DLED* stored = FindLED(no);
    // Storing an empty LED where none exists is already done, so nothing is created just to be
    // removed again.
    if (!stored && led.IsEmpty())
        return 1;
    if (!stored && !(stored = FindOrCreate(no)))
        return 0;
    if (led.IsEmpty())
        return RemoveByNumber(no);
    stored->CopyFrom(&led);
    // The copy brought the source's number along. Storing an LED numbered 3 under 5 would
    // otherwise leave a 3 in the place of 5 and break the order.
    stored->SetNo(no);
    return 1;
}

int DLEDContainer::IsPanelList() const { return GetParent() && GetParent()->GetTypeId() == kKindKkey ? 1 : 0; }

int DLEDContainer::IsEqual(const DBase* other)
{
    return ReportVerifyFailure(CompareWith(dynamic_cast<const DContainer*>(other)));
}

int DLEDContainer::DownloadNumber(TransferMessage* message, int no)
{
    if (DLED* led = FindLED(no))
        return led->Download(message);
    // The temporary LED is sent but not added to the list, so a download does not fill up the
    // project.
    DLED fresh(no);
    return fresh.Download(message);
}

int DLEDContainer::Download(TransferMessage* message)
{
    Terminal* t = GetTerminal();
    TLed* leds = t ? t->GetLeds() : nullptr;
    // A terminal without LEDs has nothing to send, which is a success even without a message.
    if (!leds)
        return 1;
    if (!message)
        return 0;
    message->m_state = kStateLEDs;
    message->BeginMessage(kCommandLD);
    for (int no = 1; no <= leds->GetCount(); ++no)
        if (!DownloadNumber(message, no))
            return 0;
    return message->Flush(0, false) ? 1 : 0;
}

// Begins no message of its own: the records go into the one the caller has open. Unlike Download,
// it fails when there is no encoder.
int DLEDContainer::DownloadPanelLEDs(TransferMessage* message)
{
    TOKkey* panel = GetCurrentKkeyEncoder();
    if (!panel || !message)
        return 0;
    for (int no = 1; no <= panel->GetLEDCount(); ++no)
        if (!DownloadNumber(message, no))
            return 0;
    return message->Flush(0, true) ? 1 : 0;
}

int DLEDContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = kStateLEDs;
    TOLED* e = DLED::GetLEDEncoder();
    if (!e)
        return 1;
    DLED scratch;
    // The bound keeps a reader that never runs dry from looping.
    for (int n = 0; n < 0x10000 && e->Read(message, &scratch); ++n) {
        // A record without an address is skipped, not stored, so an LED already held under that
        // number stays.
        if (!scratch.IsEmpty()) {
            // Creating the entry first lets a refused insertion be told apart and reported through
            // the transfer state.
            if (!FindOrCreate(scratch.GetNo())) {
                message->m_state = TS_MEMORY_FAILED;
                return 0;
            }
            SetLED(scratch.GetNo(), scratch);
        }
        if (message->GetReadRemaining() <= 0)
            break;
    }
    return 1;
}

// With remove at 0 this only asks, answering 1 at the first thing unsupported; otherwise it goes
// through the whole list and answers whether anything changed.
int DLEDContainer::RemoveUnsupported(int remove)
{
    int result = DContainer::RemoveUnsupported(remove);
    if (result && !remove)
        return 1;
    Terminal* t = GetTerminal();
    // Asks the terminal's encoder directly instead of the current one. Without a terminal or such
    // an encoder, own is null and every LED in the list counts as unsupported.
    auto* own = dynamic_cast<TOLED*>(t ? t->GetEncoder(TOLED::kKind) : nullptr);
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        POSITION here = p;
        auto* led = static_cast<DLED*>(m_list.GetNext(p));
        if (own && !IsCheckError(own->ValidateNo(led->GetNo()))) {
            if (led->RemoveUnsupported(remove)) {
                result = 1;
                if (!remove)
                    return 1;
            }
            continue;
        }
        if (!remove)
            return 1;
        DeleteAt(here);
        result = 1;
    }
    return result;
}

int DLEDContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (GetMagic() == MAGIC_DESTROYED)
        return 1;
    if (!formatter)
        return 0;
    static const int kTabs[] = {6, 3, 12, 20, 20};
    CColumnSpec columns(kTabs, int(sizeof kTabs / sizeof kTabs[0]));
    // The columns are a local object, so the previous ones must be restored before returning. The
    // print steps are therefore chained into result instead of returning early on failure.
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    const char* heading = "LED'S";
    // Inside a key panel's printout the list gets only a bold line; on its own it gets a separator
    // and a full heading.
    int result = IsPanelList() ? formatter->PrintBoldField(heading, "")
                               : formatter->PrintDoubleSeparator() && formatter->PrintHeading(heading);
    result = result && formatter->PrintSeparator() &&
             formatter->PrintBold(CString("\t\t") + "LED" + "\t" + "SIGNAL" + "\t\t" + "NAME") &&
             formatter->PrintSeparator() && DContainer::PrintContents(formatter, page, options);
    formatter->SetColumns(previous);
    return result;
}

int DLEDContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

// Printed again from the top of a new page when it broke across one.
int DLEDContainer::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DLEDContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return !options || options->PrintLeds ? 1 : 0;
}
