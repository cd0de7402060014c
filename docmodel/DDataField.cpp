/*
 * Converts typed field values to and from display text and project file lines, and checks,
 * compares and copies them. To write, a field passes its keyword, value and array index to the
 * archive; to read, each ReadText first asks IsMyLine whether the current line belongs to it and
 * leaves the field alone if not. FromString reports no failure: depending on the type it clamps,
 * wraps, falls back to a default or keeps the old value, so IsValidText has to be asked
 * beforehand. Enumerations hold just a number and look up its keyword and display text in a table
 * whose texts LoadTexts refreshes.
 */
#include "docmodel/DDataField.h"
#include "docmodel/CachedCast.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/RuntimeNumbers.h"
#include "docmodel/TextArchive.h"
#include "platform/base/CLocale.h"
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"

#include <algorithm>
#include <cstring>
#include <ctime>

// When ToldOwnLine returns true, its answer in told is final and no key is compared. Otherwise the
// current key is tried before the old one, both with the same array index.
int DDataField::IsMyLine(TextArchive& ar, int arrayIndex) const
{
    int told = 0;
    if (ar.ToldOwnLine(this, arrayIndex, told))
        return told;
    if (ar.IsKey(GetKeyword(), arrayIndex))
        return 1;
    const char* old = GetOldKeyword();
    return old && ar.IsKey(old, arrayIndex) ? 1 : 0;
}

// Has to name the same keys that IsMyLine accepts, or the reader would not offer the field its own
// line. Null keys are skipped because a std::string cannot be built from a null pointer.
void DDataField::ListReadKeys(std::vector<std::string>& keys) const
{
    if (const char* key = GetKeyword())
        keys.emplace_back(key);
    if (const char* old = GetOldKeyword())
        keys.emplace_back(old);
}

// ----- one value

template <class Self, class Value, int Kind>
int DValueField<Self, Value, Kind>::IsEqual(const DDataField& other) const
{
    auto* o = CachedCast<const Self>(&other);
    return o && o->m_value == m_value ? 1 : 0;
}

template <class Self, class Value, int Kind>
void DValueField<Self, Value, Kind>::CopyFrom(const DDataField& other)
{
    if (auto* o = CachedCast<const Self>(&other))
        m_value = o->m_value;
}

// The template's member functions are defined in this source file and the header declares these
// instantiations extern, so a new DValueField type needs its own line here or the program will not
// link.
template class DValueField<DUnsigned, int, FieldKind::Unsigned>;
template class DValueField<DUnsignedLong, uint32_t, FieldKind::UnsignedLong>;
template class DValueField<DInteger, int, FieldKind::Integer>;
template class DValueField<DDouble, double, FieldKind::Double>;
template class DValueField<DBoolean, unsigned char, FieldKind::Boolean>;
template class DValueField<DString, CString, FieldKind::String>;
template class DValueField<DWString, CStringW, FieldKind::WString>;

// ----- DUnsigned

void DUnsigned::ToString(CString& text) const { text = CFormat("%u", unsigned(m_value)).c_str(); }

// Clamps to the part of the field's limits that lies within 0..65535. With limits 10 and 100, "5"
// stores 10 and "70000" stores 100.
void DUnsigned::FromString(const char* text)
{
    int64_t v = RtAtol(text);
    // The limits are compared as unsigned, as in IsInRange. A negative minimum such as -1 becomes
    // 4294967295, which puts lo above hi; std::clamp must not be called with such a pair, so the
    // full 16-bit range is used instead.
    int64_t lo = std::max<int64_t>(0, unsigned(GetMin()));
    int64_t hi = std::min<int64_t>(65535, unsigned(GetMax()));
    if (lo > hi) {
        lo = 0;
        hi = 65535;
    }
    m_value = int(std::clamp(v, lo, hi));
}

// Only the 16-bit range is enforced here, not GetMin and GetMax, so the stored value can still
// fail IsValid.
void DUnsigned::SetValue(int value) { m_value = std::clamp(value, 0, 65535); }

int DUnsigned::IsValidText(const char* text) const
{
    // A result of 0 is ambiguous: it may be a real zero or a text without a number. Only then does
    // the second scan decide, so "0" goes on to the range check while "abc" is refused.
    int32_t v = RtAtol(text);
    if (v != 0)
        return IsInRange(v);
    unsigned scanned;
    if (!text || CSScanF(text, "%u", &scanned) != 1)
        return 0;
    return IsInRange(int(scanned));
}

int DUnsigned::WriteText(TextArchive& ar, int arrayIndex) const
{
    return ar.WriteUInt(GetKeyword(), unsigned(m_value), arrayIndex);
}

int DUnsigned::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    unsigned v;
    // The answer says that the line was this field's, not that its number was good: if the read
    // fails, the old value stays and the line still counts as taken. The other number fields do
    // the same.
    if (ar.ReadUInt16(v))
        m_value = int(v);
    return 1;
}

// ----- DUnsignedLong

void DUnsignedLong::ToString(CString& text) const
{
    text = CFormat("%lu", static_cast<unsigned long>(m_value)).c_str();
}

void DUnsignedLong::FromString(const char* text)
{
    // The whole unsigned range is taken; a negative text wraps as the C
    // runtime's conversion does.
    m_value = uint32_t(RtAtolWide(text));
}

int DUnsignedLong::IsValidText(const char* text) const
{
    int64_t v = RtAtolWide(text);
    // Checks the wrapped 32-bit value, which is what FromString would store: "-1" is judged as
    // 4294967295 and passes under the default limits.
    if (v != 0)
        return IsInRange(static_cast<unsigned long>(uint32_t(v)));
    uint32_t scanned;
    if (!RtScanULong(text, scanned))
        return 0;
    return IsInRange(scanned);
}

int DUnsignedLong::WriteText(TextArchive& ar, int arrayIndex) const
{
    return ar.WriteULong(GetKeyword(), m_value, arrayIndex);
}

int DUnsignedLong::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    unsigned long v;
    if (ar.ReadULong(v))
        m_value = uint32_t(v);
    return 1;
}

// ----- DInteger

void DInteger::ToString(CString& text) const { text = CFormat("%d", m_value).c_str(); }

// Unlike DUnsigned, nothing is clamped: a number outside the limits is stored as it is, and only
// IsValidText and IsValid test it.
void DInteger::FromString(const char* text) { m_value = RtAtoi(text); }

int DInteger::IsValidText(const char* text) const { return IsInRange(RtAtoi(text)); }

int DInteger::WriteText(TextArchive& ar, int arrayIndex) const
{
    return ar.WriteInt(GetKeyword(), m_value, arrayIndex);
}

int DInteger::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    int v;
    if (ar.ReadInt(v))
        m_value = v;
    return 1;
}

// ----- DDouble

void DDouble::ToString(CString& text) const { text = CFormat("%G", m_value).c_str(); }

void DDouble::FromString(const char* text)
{
    double v = 0.0;
    // A text that cannot be scanned sets 0.0 and does not keep the old value, whereas ReadText
    // keeps it when the read fails.
    m_value = RtScanDouble(text, v) ? v : 0.0;
}

int DDouble::IsValidText(const char* text) const
{
    double v;
    // The order matters: v has no value until the scan succeeds.
    return RtScanDouble(text, v) && IsInRange(v) ? 1 : 0;
}

int DDouble::WriteText(TextArchive& ar, int arrayIndex) const
{
    return ar.WriteDouble(GetKeyword(), m_value, arrayIndex);
}

int DDouble::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    double v;
    if (ar.ReadDouble(v))
        m_value = v;
    return 1;
}

// ----- DBoolean

void DBoolean::ToString(CString& text) const { text = m_value ? GetTrueText() : GetFalseText(); }

namespace {

// The two texts are the same but for the case of ASCII letters.
bool dataFieldSameNoCase(const char* a, const char* b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    a = a ? a : "";
    b = b ? b : "";
    // The end of b needs no test of its own: its terminator differs from any character left in a,
    // which stops the loop. The final comparison is then true only if both texts ended together.
    for (; *a && lower(*a) == lower(*b); ++a, ++b) {
    }
    return *a == *b;
}

} // namespace

// Besides the field's own true text, "On", "1" and "true" are accepted in any case. Everything
// else, null included, means false; GetFalseText is never consulted, so a misspelt word also gives
// false.
void DBoolean::FromString(const char* text)
{
    m_value = dataFieldSameNoCase(text, GetTrueText()) || dataFieldSameNoCase(text, "On") ||
                      dataFieldSameNoCase(text, "1") || dataFieldSameNoCase(text, "true")
                  ? 1
                  : 0;
}

int DBoolean::WriteText(TextArchive& ar, int arrayIndex) const
{
    return ar.WriteString(GetKeyword(), m_value ? GetTrueText() : GetFalseText(), arrayIndex);
}

int DBoolean::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    // Reading goes through FromString, so a field that overrides GetTrueText still understands
    // files that hold "true", "On" or "1".
    if (const char* value = ar.GetValueChars())
        FromString(value);
    return 1;
}

// ----- DString

CString DString::GetOemText() const { return AnsiToOem(m_value.view()); }

CString DString::GetAnsiText() const { return OemToAnsi(m_value.view()); }

int DString::IsShortEnough(const char* text) const
{
    int max = GetMaxLength();
    // The limit counts bytes and is inclusive: with a maximum of 8, eight bytes pass and nine
    // fail. A null text passes.
    if (max != 0 && text && std::strlen(text) > size_t(max)) {
        SetErrorCode(kErrStringTooLong);
        return 0;
    }
    return 1;
}

int DString::IsValidText(const char* text) const
{
    // Length is checked first, so a text that is both too long and broken into lines reports
    // kErrStringTooLong.
    if (!IsShortEnough(text))
        return 0;
    if (text && std::strpbrk(text, "\r\n")) {
        SetErrorCode(kErrInvalidCharacter);
        return 0;
    }
    return 1;
}

int DString::WriteText(TextArchive& ar, int arrayIndex) const
{
    return ar.WriteString(GetKeyword(), m_value, arrayIndex);
}

int DString::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    ar.ReadString(m_value);
    return 1;
}

void DString::MakeUpperOem()
{
    CString t = OemToAnsi(m_value.view());
    t.MakeUpper();
    m_value = AnsiToOem(t.view());
}

void DString::MakeLowerOem()
{
    CString t = OemToAnsi(m_value.view());
    t.MakeLower();
    m_value = AnsiToOem(t.view());
}

// Rewrites the text in the form its datatype code calls for, clamping where the code has a
// narrower range: code 2 turns "40000" into "32767", code 8 turns "-5" into "0", and code 4096
// turns "1FFFF" into "FFFF". Codes without a case are written as a plain signed integer without a
// clamp. A null or empty text empties the field and does not become "0".
void DString::SetDatatypeValue(const char* text, unsigned datatype)
{
    if (!text || !*text) {
        m_value.Empty();
        return;
    }
    std::string out;
    switch (datatype) {
    case 2:
    case 4:
        out = CFormat("%d", std::clamp(RtAtoi(text), -32768, 32767));
        break;
    case 8:
    case 1024:
        out = CFormat("%u", unsigned(std::clamp(RtAtoi(text), 0, 65535)));
        break;
    case 64:
    case 2048:
        // The whole unsigned 32-bit range; a minus sign wraps.
        out = CFormat("%u", unsigned(uint32_t(RtAtolWide(text))));
        break;
    case 128:
    case 0x4000:
        out = CFormat("%5f", RtAtof(text));
        break;
    case 256:
        out = CFormat("%5g", RtAtof(text));
        break;
    case 4096: {
        // Starts at 0 because the result of the scan is not checked; a scan that stores nothing
        // then yields "0".
        uint32_t v = 0;
        RtScanHex(text, v);
        out = CFormat("%X", std::min<uint32_t>(v, 0xFFFF));
        break;
    }
    case 8192: {
        uint32_t v = 0;
        RtScanHex(text, v);
        out = CFormat("%X", v);
        break;
    }
    default:
        out = CFormat("%d", RtAtoi(text));
        break;
    }
    // The width in "%5g" pads short numbers on the left: 1.5 comes out as two spaces and "1.5",
    // and the spaces are removed here.
    size_t first = out.find_first_not_of(' ');
    m_value = first == std::string::npos ? "" : out.c_str() + first;
}

// ----- DWString

int DWString::IsValidWideText(const CStringW& text) const
{
    // This limit reaches the field through IsValid. IsValidText is not overridden for wide
    // strings, so the base class accepts any 8-bit text.
    int max = GetMaxLength();
    if (max != 0 && text.GetLength() > max) {
        SetErrorCode(kErrStringTooLong);
        return 0;
    }
    return 1;
}

void DWString::ToString(CString& text) const { text = WideToMultiByte(GetAnsiCodePage(), m_value.view()); }

void DWString::FromString(const char* text) { m_value = MultiByteToWide(GetAnsiCodePage(), text ? text : ""); }

int DWString::WriteText(TextArchive& ar, int arrayIndex) const
{
    return ar.WriteWideString(GetKeyword(), m_value, arrayIndex);
}

int DWString::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    ar.ReadWideString(m_value);
    return 1;
}

// ----- enumerations

void EnumArray::LoadTexts() const
{
    // Every look-up of the table asks for this (a load reads thousands of
    // values): the texts are loaded again only when the string table or
    // the code page has changed. A text that has not changed keeps its
    // storage: an item text handed out before (GetItemText) outlives a
    // reload.
    const unsigned version = GetStringTableVersion();
    const int page = GetAnsiCodePage();
    if (m_textsVersion == version && m_textsPage == page)
        return;
    m_textsVersion = version;
    m_textsPage = page;
    // Entries with text id 0 keep the display text given to their constructor.
    for (int i = 0; i < m_count; ++i)
        if (m_first[i].textId != 0)
            if (const CString text = LoadResString(unsigned(m_first[i].textId)); m_first[i].displayText != text)
                m_first[i].displayText = text;
}

// Returns the very table it was given, so the table must outlive every use of the reference.
const EnumArray& PrepareEnumArray(const EnumArray& array)
{
    array.LoadTexts();
    return array;
}

int DEnumerated::FindValue(int value) const
{
    const EnumArray& a = GetEnumArray();
    // A field may offer just the first entries of a longer table. With GetCount 3 and five
    // entries, a value found only in the fourth gives -1. The other look-ups apply the same bound.
    int n = std::min(GetCount(), a.GetCount());
    for (int i = 0; i < n; ++i)
        if (a.GetItem(i).value == value)
            return i;
    return -1;
}

CString DEnumerated::GetKeywordOfValue() const
{
    int i = FindValue(GetValue());
    if (i < 0 || !GetEnumArray().GetItem(i).keyword)
        return CString();
    return CString(GetEnumArray().GetItem(i).keyword);
}

CString DEnumerated::GetOemText() const { return AnsiToOem(GetText().view()); }

// The comparison is case-sensitive, unlike that of display texts, and entries without a keyword
// are skipped. If nothing matches, the value stays as it was. IsAllowed is not asked, so a file
// can set the excluded value.
int DEnumerated::SetFromKeyword(const char* text)
{
    if (!text)
        return 0;
    const EnumArray& a = GetEnumArray();
    int n = std::min(GetCount(), a.GetCount());
    for (int i = 0; i < n; ++i) {
        const char* kw = a.GetItem(i).keyword;
        if (kw && std::strcmp(kw, text) == 0) {
            SetValue(a.GetItem(i).value);
            return 1;
        }
    }
    return 0;
}

int DEnumerated::IsEqual(const DDataField& other) const
{
    // The cast is to the common base, not the concrete type, so two different enumerations holding
    // the same number are equal. CopyFrom likewise takes the bare number, even if this field's
    // table has no entry for it.
    auto* o = CachedCast<const DEnumerated>(&other);
    return o && o->GetValue() == GetValue() ? 1 : 0;
}

void DEnumerated::CopyFrom(const DDataField& other)
{
    if (auto* o = CachedCast<const DEnumerated>(&other))
        SetValue(o->GetValue());
}

void DEnumerated::ToString(CString& text) const
{
    int i = FindValue(GetValue());
    text = i < 0 ? CString() : GetEnumArray().GetItem(i).displayText;
}

// Matches display texts, not keywords, and the first match wins. An unknown text leaves the value
// unchanged, where a number field would store something.
void DEnumerated::FromString(const char* text)
{
    if (!text)
        return;
    const EnumArray& a = GetEnumArray();
    int n = std::min(GetCount(), a.GetCount());
    for (int i = 0; i < n; ++i)
        if (a.GetItem(i).displayText.CompareNoCase(text) == 0) {
            SetValue(a.GetItem(i).value);
            return;
        }
}

int DEnumerated::IsValidText(const char* text) const
{
    if (!text)
        return 0;
    const EnumArray& a = GetEnumArray();
    int n = std::min(GetCount(), a.GetCount());
    for (int i = 0; i < n; ++i)
        if (a.GetItem(i).displayText.CompareNoCase(text) == 0)
            return IsAllowed(a.GetItem(i).value);
    return 0;
}

int DEnumerated::WriteText(TextArchive& ar, int arrayIndex) const
{
    int i = FindValue(GetValue());
    if (i < 0)
        return 1; // no entry has the value: no line, and no failure
    const char* kw = GetEnumArray().GetItem(i).keyword;
    return ar.WriteString(GetKeyword(), kw ? kw : "", arrayIndex);
}

int DEnumerated::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    char value[80];
    // A matching key is not enough here: if the value cannot be read or its keyword is unknown,
    // the answer is 0 and the field keeps its value.
    if (!ar.ReadChars(value, sizeof value))
        return 0;
    return SetFromKeyword(value);
}

// The pointer leads into the table's own display text, so the caller must not free it, and it must
// be fetched again once a language or code page change has altered that text.
const char* DEnumerated::GetItemText(int index) const
{
    const EnumArray& a = GetEnumArray();
    if (index < 0 || index >= GetCount() || index >= a.GetCount())
        return nullptr;
    return a.GetItem(index).displayText;
}

int DEnumerated::IsItemSelected(int index) const
{
    const EnumArray& a = GetEnumArray();
    if (index < 0 || index >= GetCount() || index >= a.GetCount())
        return 0;
    // Compares values, not positions, so entries sharing one value are all reported as selected.
    return a.GetItem(index).value == GetValue() ? 1 : 0;
}

// An answer of 0 can mean a bad index or an entry whose extra is 0.
int DEnumerated::GetItemExtra(int index) const
{
    const EnumArray& a = GetEnumArray();
    if (index < 0 || index >= GetCount() || index >= a.GetCount())
        return 0;
    return a.GetItem(index).extra;
}

// ----- DFMultiString

CString DFMultiString::Escape(const CString& text)
{
    std::string out;
    out.reserve(size_t(text.GetLength()));
    for (char c : text.str()) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return CString(out);
}

CString DFMultiString::Unescape(const char* text)
{
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p != '\\') {
            out += *p;
            continue;
        }
        char n = p[1];
        if (n == 0)
            break; // a backslash at the end is dropped
        ++p;
        // Any character other than n and r stands for itself, which is also how a doubled
        // backslash becomes a single one.
        out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    return CString(out);
}

int DFMultiString::WriteText(TextArchive& ar, int arrayIndex) const
{
    return ar.WriteString(GetKeyword(), Escape(m_value), arrayIndex);
}

int DFMultiString::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    CString v;
    // Reads into a local first, so a failed read leaves the old text in place.
    if (ar.ReadString(v))
        m_value = Unescape(v);
    return 1;
}

int DFMultiString::GetLineCount() const
{
    // Counts separators plus one: an empty text has one line, and "a" followed by a line feed has
    // two, the second empty.
    return int(std::count(m_value.str().begin(), m_value.str().end(), '\n')) + 1;
}

// Lines count from 0. A line past the end gives an empty text, just as an empty line does, so
// GetLineCount is needed to tell them apart.
CString DFMultiString::GetLine(int n) const
{
    const std::string& s = m_value.str();
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        size_t lf = s.find('\n', pos);
        if (lf == std::string::npos)
            return CString();
        pos = lf + 1;
    }
    // Stopping at a carriage return as well keeps it out of the result when lines end in CR LF.
    size_t end = s.find_first_of("\r\n", pos);
    return CString(s.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
}

// ----- DFTimeStamp

const CString& DFTimeStamp::Today()
{
    // Every new object stamps two fields: the date is formatted once a day.
    thread_local std::time_t formattedDay = 0;
    // Each thread has its own cache, so no lock is needed. The returned reference stays valid
    // while the thread lives, but its text changes when Today is called on a later day.
    thread_local CString formatted;
    const std::time_t now = GetClock().Now();
    // Rounds down, since integer division rounds toward zero: one second before the epoch gives
    // day -1, not 0, and 90000 gives day 1.
    const std::time_t day = now / 86400 - (now % 86400 < 0 ? 1 : 0);
    // The empty test covers a thread's first call, because the initial 0 in formattedDay is itself
    // a real day number.
    if (formatted.IsEmpty() || day != formattedDay) {
        std::tm tm{};
        gmtime_r(&now, &tm);
        formatted = CString(CFormat("%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
        formattedDay = day;
    }
    return formatted;
}

void DFTimeStamp::Touch() { m_value = Today(); }
