/*
 * Stores time channels, each an I/O signal, a text and a fixed number of weekly intervals, and the
 * list that owns them. An interval bundles two weekdays and two times and passes its work on to
 * these four parts, while EnumFields presents the intervals to the generic field code as array
 * elements. Defaults, checks and the choice of supported fields come from the current terminal's
 * encoder, which may be absent. Times are brought to a four-digit form on entry, and channels can
 * also be read from an older sectioned text format. The list adds copies, so callers keep their
 * own objects.
 */
#include "project/DTimeChannel.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "docmodel/TextLineStream.h"
#include "encoders/TOTimeChannel.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Archive.h"
#include "platform/base/CodePage.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

IMPLEMENT_SERIAL(DTimeChannel, DBase, 0)
IMPLEMENT_SERIAL(DTimeChContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DTimeChannel, kKindTimeChannel);
REGISTER_OBJECT_FACTORY(DTimeChContainer, kKindTimeChContainer);
// CopyFrom is written out below because it also has to compute the size again.
IMPLEMENT_FIELD_LEVEL_EXCEPT_COPY(DTimeChannel, DBase)

namespace {

TOTimeChannel* timeChannelEncoder() { return GetCurrentEncoderOf<TOTimeChannel>(DTimeChannel::KIND); }

// A field the model's encoder leaves out; without an encoder the field
// stays, so that a channel read on a model without one is kept whole.
int timeChannelApplies(const DDataField* field)
{
    TOTimeChannel* e = timeChannelEncoder();
    return !e || e->IsFieldApplicable(field) ? 1 : 0;
}

EnumEntry g_days[] = {
    {TimeChDayField::None, "", "", 0, 0},
    {TimeChDayField::Monday, "Monday", "MO", 0, 0},
    {TimeChDayField::Tuesday, "Tuesday", "TU", 0, 0},
    {TimeChDayField::Wednesday, "Wednesday", "WE", 0, 0},
    {TimeChDayField::Thursday, "Thursday", "TH", 0, 0},
    {TimeChDayField::Friday, "Friday", "FR", 0, 0},
    {TimeChDayField::Saturday, "Saturday", "SA", 0, 0},
    {TimeChDayField::Sunday, "Sunday", "SU", 0, 0},
};

// Accepts an optional sign followed by at least one digit: "+5" passes, while "-" alone and the
// empty text do not.
bool isDecimal(const char* text)
{
    const char* p = text;
    if (*p == '-' || *p == '+')
        ++p;
    if (!*p)
        return false;
    for (; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

} // namespace

// ===== weekday and time fields

const EnumArray& TimeChDayField::GetEnumArray() const
{
    static const EnumArray a(g_days, int(sizeof g_days / sizeof g_days[0]));
    return PrepareEnumArray(a);
}

void TimeChDayField::FromString(const char* text)
{
    // Null leaves the present day unchanged.
    if (!text)
        return;
    // A number is taken as the day's value itself, so "3" stores 3; other text is left to the
    // enumeration's own conversion.
    if (isDecimal(text))
        SetValue(std::atoi(text));
    else
        DEnumerated::FromString(text);
}

int TimeChDayField::IsSupportedByTerminal() const { return timeChannelApplies(this); }

// Brings a time to the form HHMM by reading up to two digits for the hours and two for the
// minutes. "7" becomes "0700", "7 5" becomes "0705" and "0730" stays as it is. "930" is read as 93
// and 0 and becomes "9300", which IsValidText then refuses. Text that does not start with a number
// comes back unchanged.
CString TimeChTimeField::Normalize(const char* text)
{
    if (!text || !*text)
        return CString(text ? text : "");
    int hours = 0, minutes = 0;
    const int read = std::sscanf(text, "%2d%2d", &hours, &minutes);
    if (read < 1)
        return CString(text);
    if (read < 2)
        minutes = 0;
    return FormatString("%02d%02d", hours, minutes);
}

void TimeChTimeField::SetTime(const char* text) { SetText(Normalize(text)); }

int TimeChTimeField::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!DString::ReadText(ar, arrayIndex))
        return 0;
    // The base class has stored the text as read; storing it again through SetTime gives archived
    // times the same four-digit form as others.
    SetTime(CString(GetString()));
    return 1;
}

int TimeChTimeField::IsValidText(const char* text) const
{
    // An empty time means that none is set, and is valid.
    if (!text || !*text)
        return 1;
    bool valid = true;
    // Characters are checked before the conversion because sscanf stops quietly at a stray one:
    // "12x" would become "1200" and pass.
    for (const char* p = text; *p && valid; ++p)
        valid = std::isdigit(static_cast<unsigned char>(*p)) || *p == ' ';
    if (valid) {
        const CString normal = Normalize(text);
        int hours = -1, minutes = -1;
        // 2400 is accepted as the end of a day, but 2401 is not, since hour 24 allows only minute
        // 0.
        valid = std::sscanf(normal, "%2d%2d", &hours, &minutes) == 2 &&
                ((hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59) || (hours == 24 && minutes == 0));
    }
    if (!valid)
        SetErrorCode(kErrEntryNotValid);
    return valid ? 1 : 0;
}

// ===== interval

int DTimeChannel::IntervalField::IsEqual(const DDataField& other) const
{
    // Compared through the text form instead of part by part; a field of another type fails the
    // cast and is unequal.
    auto* o = dynamic_cast<const IntervalField*>(&other);
    return o && GetText() == o->GetText() ? 1 : 0;
}

void DTimeChannel::IntervalField::CopyFrom(const DDataField& other)
{
    auto* o = dynamic_cast<const IntervalField*>(&other);
    if (!o || o == this)
        return;
    m_StartDay.CopyFrom(o->m_StartDay);
    m_EndDay.CopyFrom(o->m_EndDay);
    m_StartTime.CopyFrom(o->m_StartTime);
    m_EndTime.CopyFrom(o->m_EndTime);
}

void DTimeChannel::IntervalField::ToString(CString& text) const
{
    // The order is start day, end day, start time, end time. FromString and IsValidText take the
    // parts in this same order, so the three must change together.
    text = FormatString("%s,%s,%s,%s", m_StartDay.GetText().c_str(), m_EndDay.GetText().c_str(),
                        m_StartTime.GetString().c_str(), m_EndTime.GetString().c_str());
}

namespace {

// The four comma-separated parts of an interval's text form, each cut to
// 11 characters.
void splitInterval(const char* text, CString parts[4])
{
    const CString all(text ? text : "");
    int start = 0;
    for (int i = 0; i < 4; ++i) {
        int comma = all.Find(',', start);
        const int end = comma < 0 ? all.GetLength() : comma;
        parts[i] = start <= all.GetLength() ? all.Mid(start, end - start).Left(11) : CString();
        // After the last part, start is put one past the length, so the remaining parts come out
        // empty. For "1,5,0800", of length 8, the third part finds no comma, start becomes 9 and
        // the fourth part is empty. Anything after a fourth comma is ignored.
        start = comma < 0 ? all.GetLength() + 1 : comma + 1;
    }
}

} // namespace

void DTimeChannel::IntervalField::FromString(const char* text)
{
    CString parts[4];
    splitInterval(text, parts);
    m_StartDay.FromString(parts[0]);
    m_EndDay.FromString(parts[1]);
    m_StartTime.FromString(parts[2]);
    m_EndTime.FromString(parts[3]);
}

void DTimeChannel::IntervalField::Serialize(CArchive& ar)
{
    // The archive carries no names here, so this order is the stored layout; changing it would
    // make existing archives read wrongly.
    m_StartDay.Serialize(ar);
    m_EndDay.Serialize(ar);
    m_StartTime.Serialize(ar);
    m_EndTime.Serialize(ar);
}

int DTimeChannel::IntervalField::IsValidText(const char* text) const
{
    CString parts[4];
    splitInterval(text, parts);
    // Checking stops at the first part that is refused, so later parts are not looked at.
    return m_StartDay.IsValidText(parts[0]) && m_EndDay.IsValidText(parts[1]) && m_StartTime.IsValidText(parts[2]) &&
                   m_EndTime.IsValidText(parts[3])
               ? 1
               : 0;
}

int DTimeChannel::IntervalField::IsValid() const
{
    // Only the two times are checked here; the days are left out.
    return m_StartTime.IsValidText(m_StartTime.GetString()) && m_EndTime.IsValidText(m_EndTime.GetString()) ? 1 : 0;
}

int DTimeChannel::IntervalField::WriteText(TextArchive& ar, int arrayIndex) const
{
    // A day the terminal does not support is skipped without counting as a failure. The times are
    // written without asking.
    if (m_StartDay.IsSupportedByTerminal() && !m_StartDay.WriteText(ar, arrayIndex))
        return 0;
    if (m_EndDay.IsSupportedByTerminal() && !m_EndDay.WriteText(ar, arrayIndex))
        return 0;
    return m_StartTime.WriteText(ar, arrayIndex) && m_EndTime.WriteText(ar, arrayIndex) ? 1 : 0;
}

int DTimeChannel::IntervalField::ReadText(TextArchive& ar, int arrayIndex)
{
    // Each part is offered the current entry in turn and the first that takes it ends the search,
    // so one call reads at most one of the four; 0 means that none took it.
    return m_StartDay.ReadText(ar, arrayIndex) || m_EndDay.ReadText(ar, arrayIndex) ||
                   m_StartTime.ReadText(ar, arrayIndex) || m_EndTime.ReadText(ar, arrayIndex)
               ? 1
               : 0;
}

void DTimeChannel::IntervalField::ListReadKeys(std::vector<std::string>& keys) const
{
    m_StartDay.ListReadKeys(keys);
    m_EndDay.ListReadKeys(keys);
    m_StartTime.ListReadKeys(keys);
    m_EndTime.ListReadKeys(keys);
}

void DTimeChannel::IntervalField::Clear()
{
    m_StartDay.SetValue(TimeChDayField::None);
    m_EndDay.SetValue(TimeChDayField::None);
    m_StartTime.SetText("");
    m_EndTime.SetText("");
}

int DTimeChannel::IntervalField::IsEmpty() const
{
    // One part that is set, even just a day without a time, makes the interval count as used.
    return m_StartDay.GetValue() == 0 && m_EndDay.GetValue() == 0 && m_StartTime.GetString().IsEmpty() &&
                   m_EndTime.GetString().IsEmpty()
               ? 1
               : 0;
}

// ===== channel

int DTimeChannel::IOField::IsSupportedByTerminal() const { return timeChannelApplies(this); }

int DTimeChannel::IOField::IsValidAddressText(const DIOValue& candidate) const
{
    return AcceptedBy(timeChannelEncoder(), [&](TOTimeChannel* e) { return e->CheckIO(candidate); });
}

int DTimeChannel::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DTimeChannel*>(object);
    // Index 0 is the signal, 1 the text, and the intervals follow from 2 on: index 2 gives
    // m_Interval[0] with array index 0. Adding a field before the intervals means shifting the
    // offset 2 in each place here.
    if (index >= 2 && index < 2 + kIntervals) {
        ref.Reset();
        ref.field = &o->m_Interval[index - 2];
        ref.arrayIndex = index - 2;
        return 1;
    }
    return PickField(ref, index, {&o->m_IO, &o->m_Text});
}

DTimeChannel::DTimeChannel()
{
    // Without an encoder the fields keep the values their own constructors gave them.
    if (TOTimeChannel* e = timeChannelEncoder())
        e->SetDefaults(this);
}

DTimeChannel::DTimeChannel(const DTimeChannel& other) : DTimeChannel() { CopyFrom(&other); }

void DTimeChannel::Reset()
{
    DBase::Reset();
    if (TOTimeChannel* e = timeChannelEncoder())
        e->SetDefaults(this);
}

void DTimeChannel::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    DBase::CopyFieldsWith(this, source, &DTimeChannel::EnumFields);
    // The copied text and intervals may need a different amount of memory, so the size is computed
    // afresh.
    ComputeSize();
}

int DTimeChannel::IsSupportedByTerminal() const { return timeChannelEncoder() ? 1 : 0; }

int DTimeChannel::Verify(void*)
{
    TOTimeChannel* e = timeChannelEncoder();
    if (!e)
        return LogCheckResult(0);
    // The encoder's check requires this output, but only its error code is used here.
    const DDataField* offending = nullptr;
    if (!LogCheckResult(SetErrorCode(e->Verify(this, offending))))
        return 0;
    // The signal is looked at only after the encoder has accepted the channel, so one run logs the
    // first problem rather than both.
    return VerifyIOSet(m_IO);
}

void DTimeChannel::GetTypeName(CString& text) const
{
    CString type;
    GetTypeDisplayName(KIND, type);
    text = FormatString("%s %s", type.c_str(), m_Text.GetText().c_str());
}

void DTimeChannel::GetTypeNameW(CStringW& text) const
{
    CString type;
    GetTypeDisplayName(KIND, type);
    // Only the type name is converted from the ANSI code page. The channel's text is taken in its
    // wide form, so characters that have no ANSI form are kept.
    text = MultiByteToWide(GetAnsiCodePage(), (type + " ").view()) + m_Text.GetWText();
}

int DTimeChannel::RemoveUnsupported(int remove)
{
    return ResetUnsupportedFields(remove, this, &DTimeChannel::EnumFields);
}

int DTimeChannel::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // Channels are numbered from 1 by their place in the list; a channel without a list prints as
    // 0.
    int number = 0;
    if (auto* list = dynamic_cast<DContainer*>(GetParent())) {
        POSITION ignored = nullptr;
        number = list->IndexOf(this, ignored) + 1;
    }
    int result;
    if (formatter->IsCompact()) {
        // The number, the text right-aligned in 30 characters, the signal.
        const CStringW text = CPrintFormatter::PrintedText(m_Text);
        // A text of 12 characters gets 18 spaces in front. One longer than 30 gets none and is
        // printed whole, as the lower bound of 0 keeps the count from going negative.
        const CStringW line = CPrintFormatter::PrintedAnsi(FormatString("%4d ", number)) +
                              CStringW(u' ', std::max(0, 30 - text.GetLength())) + text +
                              CPrintFormatter::PrintedAnsi("\t" + FormatIOPrintText(formatter, m_IO, "", 0) + "\t");
        result = formatter->PrintTextLine(line, 0, true);
    } else {
        result = formatter->PrintTextField(FormatString("Text %d", number), m_Text) &&
                 PrintIOField(formatter, "Signal", m_IO, "");
    }
    if (!result)
        return 0;
    // The print-out shows the first interval, with its day names cut to three characters.
    const IntervalField& first = m_Interval[0];
    const CString value = first.m_StartDay.GetText().Left(3) + " - " + first.m_EndDay.GetText().Left(3) + "\t" +
                          first.m_StartTime.GetString() + " - " + first.m_EndTime.GetString();
    // An empty interval still yields the fixed characters: 3 for " - ", 1 for the tab and 3 for
    // the second " - ", 7 in all. A length below 8 therefore means that nothing is set, and
    // leaving out the line is a success.
    if (value.GetLength() < 8)
        return 1;
    return formatter->PrintField(FormatString("Interval %d", 0), value);
}

int DTimeChannel::ReadLegacy(TextLineStream& in)
{
    // Blank lines may come before the section header; any other line, or the end of the input,
    // fails. When the stream already stands on a header nothing is read, which lets one call
    // follow another.
    while (!in.IsSection()) {
        if (!in.ReadEntry())
            return 0;
        if (!in.IsSection() && !in.IsBlank())
            return 0;
    }
    if (in.GetSection().CompareNoCase("TimeChannel") != 0)
        return 0;
    // Turns a numbered key into an array index: "StartDay1" gives 0, and a key with another stem
    // or a number above kIntervals gives -1.
    auto numbered = [&in](const char* stem) {
        for (int i = 1; i <= kIntervals; ++i)
            if (in.IsKey(FormatString("%s%d", stem, i)))
                return i - 1;
        return -1;
    };
    CString ignored;
    while (in.ReadEntry()) {
        // The next section's header stays the current entry, so the following call can start from
        // it.
        if (in.IsSection())
            break;
        // Lines without a key are passed over, and so are unknown keys, which match no branch
        // below.
        if (!in.HasKey())
            continue;
        const CString& value = in.GetValue();
        int i;
        if (in.IsKey("IO"))
            m_IO.AssignText(ignored, value);
        else if (in.IsKey("Text"))
            m_Text.SetText(value, 1);
        else if ((i = numbered("StartDay")) >= 0)
            m_Interval[i].m_StartDay.SetValue(std::atoi(value) + 1);
        else if ((i = numbered("StopDay")) >= 0)
            m_Interval[i].m_EndDay.SetValue(std::atoi(value) + 1);
        else if ((i = numbered("StartTime")) >= 0)
            m_Interval[i].m_StartTime.SetTime(value);
        else if ((i = numbered("StopTime")) >= 0)
            m_Interval[i].m_EndTime.SetTime(value);
    }
    return 1;
}

// ===== list

int DTimeChContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = 9;
    // The data is received into a temporary channel first, so a failed transfer adds nothing to
    // the list.
    DTimeChannel scratch;
    return scratch.Upload(message) && AddCopy(&scratch) ? 1 : 0;
}

int DTimeChContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    // A container that is no longer a live object prints nothing, and this counts as success so
    // that the rest of the print-out goes on.
    if (!IsValidObject() || GetMagic() != MAGIC_ALIVE)
        return 1;
    static const int kTabs[] = {9, 14, 26, 43, 8, 1, 1, 1, 1, 5, 1, 1, 3, 5, 5, 5, 5};
    CColumnSpec columns(kTabs, int(sizeof kTabs / sizeof kTabs[0]));
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    // The chain stops at the first step that fails but does not leave the function, so the earlier
    // columns are put back in either case.
    const int result = formatter->PrintDoubleSeparator() && formatter->PrintHeading("TIMECHANNELS") &&
                       formatter->PrintSeparator() && DContainer::PrintContents(formatter, page, options);
    // The column set above is a local object; the formatter must not be left using it after the
    // return.
    formatter->SetColumns(previous);
    return result;
}

int DTimeChContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // In compact form each channel takes a single line, so the list may follow on the same page.
    return formatter && !formatter->IsCompact() ? 1 : 0;
}

int DTimeChContainer::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact() ? 1 : 0;
}

int DTimeChContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    // Without options the list is printed.
    return options ? options->PrintTimeChannels : 1;
}

DTimeChannel* DTimeChContainer::GetAt(int index) const
{
    POSITION p = nullptr;
    return dynamic_cast<DTimeChannel*>(GetAtIndex(index, p));
}

DTimeChannel* DTimeChContainer::AddCopy(const DTimeChannel* channel)
{
    if (!channel)
        return nullptr;
    // The copy belongs to this function until the list has accepted it; after release the list
    // owns it, and the returned pointer is only for access.
    auto copy = std::make_unique<DTimeChannel>(*channel);
    if (!AddTail(copy.get()))
        return nullptr;
    return copy.release();
}

void DTimeChContainer::SetAt(int index, const DTimeChannel* channel)
{
    // The stored channel is overwritten in place, so pointers to it stay valid. An index without a
    // channel, or a null source, changes nothing.
    if (DTimeChannel* target = GetAt(index); target && channel)
        target->CopyFrom(channel);
}

DTimeChannel* DTimeChContainer::InsertCopyAt(int index, const DTimeChannel* channel)
{
    if (!channel)
        return nullptr;
    POSITION p = nullptr;
    // An index with no entry appends instead of failing: in a list of three channels, index 3 puts
    // the copy at the end.
    if (!GetAtIndex(index, p) || !p)
        return AddCopy(channel);
    auto copy = std::make_unique<DTimeChannel>(*channel);
    if (!InsertBefore(p, copy.get()))
        return nullptr;
    return copy.release();
}

int DTimeChContainer::DeleteChannelAt(int index)
{
    POSITION p = nullptr;
    // Returns 0 for an index with no channel, leaving the list as it was.
    if (!GetAtIndex(index, p) || !p)
        return 0;
    return DeleteAt(p);
}
