/*
 * Holds a text that is either the value's own (8-bit or 16-bit) or a reference by number to a
 * library entry, and switches between the two at run time as the document context says. GetText
 * and GetWText are const but look the entry up, refresh the mutable own texts and answer
 * references that a later call may change. The setters decide whether an entry is changed, added
 * or left. The project file holds a reference as "@n"; the binary form adds own texts and
 * identities, so that a reader can tell whether the index still means the same entry.
 */
#include "docmodel/DMultiLangString.h"

#include "docmodel/DocumentContext.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

// GetWText has the same words as a 16-bit literal of its own; change both together.
const char kDeleted[] = "Text deleted";

// A missing context counts as "not in library mode", so code behind a true answer may use the
// context without a null check.
int libraryMode(DocumentContext* c) { return c && c->IsTextLibraryMode(); }

// "@" followed by decimal digits alone, within 32 bits.
bool isReference(const char* text, uint32_t& index)
{
    if (!text || text[0] != '@' || !text[1])
        return false;
    uint64_t n = 0;
    for (const char* p = text + 1; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        n = n * 10 + uint64_t(*p - '0');
        // Tested after each digit, so n stays below 2^32 before the next multiplication and the
        // 64-bit sum cannot overflow. "@4294967295" passes, "@4294967296" does not. On failure
        // index is left as it was.
        if (n > 0xFFFFFFFFull)
            return false;
    }
    index = uint32_t(n);
    return true;
}

} // namespace

// ----- the value

DMultiLangValue& DMultiLangValue::operator=(const DMultiLangValue& other)
{
    if (&other == this)
        return *this;
    m_unicodeLookup = other.m_unicodeLookup;
    m_libIndex = other.m_libIndex;
    m_text = other.m_text;
    // An extra part of our own stays (emptied): the getters answer
    // references into it.
    if (other.m_extra)
        extra() = *other.m_extra;
    else if (m_extra)
        *m_extra = Extra();
    return *this;
}

// Without an extra part the answer is a shared empty text. A reference taken then does not follow
// a 16-bit text that is set later.
const CStringW& DMultiLangValue::GetOwnWideText() const
{
    static const CStringW none;
    return m_extra ? m_extra->wideText : none;
}

DMultiLangValue::Extra& DMultiLangValue::extra()
{
    if (!m_extra)
        m_extra = std::make_unique<Extra>();
    return *m_extra;
}

// Taken by value, so a caller may pass this value's own 16-bit text: the copy exists before the
// member changes. An empty text clears the string but keeps an extra part that is already there,
// since references into it may be held.
void DMultiLangValue::setWide(CStringW text)
{
    if (text.IsEmpty()) {
        if (m_extra)
            m_extra->wideText.Empty();
        return;
    }
    extra().wideText = std::move(text);
}

// The first identity is 1. That keeps identities apart from the 0 that Serialize writes when there
// is no context.
uint32_t NewRunIdentity()
{
    static uint32_t last = 0;
    if (++last == 0) // after four thousand million: start again, skipping 0
        ++last;
    return last;
}

// ----- the library look-up

int DMultiLangString::LookUp(DocumentContext* context) const
{
    int unicode = 0;
    CStringW wide = m_value.GetOwnWideText();
    if (!context->GetUserText(m_value.m_libIndex, m_value.m_text, wide, unicode))
        return 0;
    m_value.setWide(std::move(wide));
    m_value.m_unicodeLookup = unicode;
    return 1;
}

// ----- the current text

const CString& DMultiLangString::GetText() const
{
    DocumentContext* c = GetDocumentContext();
    if (!c)
        return m_value.m_text;
    // In a project of Unicode texts this getter answers "@5" for entry 5, not its wording;
    // GetWText gives the wording. The index text is built in the cache, so the own text is not
    // overwritten by it.
    if (c->IsIndexDisplayMode() || c->UseUnicodeTexts()) {
        CString& cache = m_value.extra().cache;
        cache = GetIndexText();
        return cache;
    }
    if (c->IsTextLibraryMode() && m_value.m_libIndex != 0) {
        if (!LookUp(c)) {
            // The placeholder goes into the cache and not into m_text, where it could later be
            // copied or stored as if it were the value's text.
            CString& cache = m_value.extra().cache;
            cache = kDeleted;
            return cache;
        }
        // An entry of a Unicode table brings no 8-bit text of its own.
        if (m_value.m_unicodeLookup)
            m_value.m_text = WideToOemText(m_value.GetOwnWideText().view());
    }
    return m_value.m_text;
}

const CStringW& DMultiLangString::GetWText() const
{
    DocumentContext* c = GetDocumentContext();
    if (libraryMode(c) && m_value.m_libIndex != 0) {
        if (!LookUp(c)) {
            static const CStringW deleted(u"Text deleted");
            return deleted;
        }
        // The mirror of GetText: an entry of an 8-bit table has its 16-bit text made from the
        // m_text that LookUp has just refreshed. The flag describes the latest look-up, so it is
        // only meaningful after LookUp succeeded.
        if (!m_value.m_unicodeLookup)
            m_value.setWide(OemToWide(m_value.m_text.view()));
    }
    return m_value.GetOwnWideText();
}

CString DMultiLangString::GetOemText() const { return AnsiToOem(GetText().view()); }

CString DMultiLangString::GetAnsiText() const { return OemToAnsi(GetText().view()); }

CString DMultiLangString::GetIndexText() const
{
    if (!libraryMode(GetDocumentContext()))
        return m_value.m_text;
    if (m_value.m_libIndex == 0)
        return CString();
    // Unsigned formatting covers the whole range that isReference accepts, so each index written
    // here can be read back.
    return CString(CFormat("@%u", unsigned(m_value.m_libIndex)).c_str());
}

bool DMultiLangString::IsOwnFileText() const { return m_value.m_libIndex == 0 || !libraryMode(GetDocumentContext()); }

CString DMultiLangString::GetFileText() const
{
    // The one case where the file form differs from GetIndexText, which would answer the empty
    // text here.
    if (m_value.m_libIndex == 0 && libraryMode(GetDocumentContext()))
        return m_value.m_text;
    return GetIndexText();
}

int DMultiLangString::GetTextLength() const
{
    DocumentContext* c = GetDocumentContext();
    // While indexes are shown the visible text is the reference itself, so entry 12 needs room for
    // "@12", three characters, and not for its longest language.
    if (libraryMode(c) && m_value.m_libIndex != 0 && !c->IsIndexDisplayMode())
        return c->GetMaxUserTextLength(m_value.m_libIndex);
    return GetText().GetLength();
}

// ----- setting the text

void DMultiLangString::ParseIndexText(const char* text)
{
    // The caller's pointer is read again below, after m_text has been replaced, so it must not
    // point into m_text. SetText passes a copy of its own for this reason.
    m_value.m_text = text ? text : "";
    uint32_t index = 0;
    if (m_value.m_text.IsEmpty()) {
        m_value.m_libIndex = 0;
    } else if (isReference(text, index)) {
        // For "@12" the own text stays "@12" until a look-up replaces it, and the context is told
        // of the reference. "@0" leaves neither an entry nor a text.
        m_value.m_libIndex = index;
        if (index == 0)
            m_value.m_text.Empty();
        else if (DocumentContext* c = GetDocumentContext())
            c->NoteTextReference(index);
    }
}

void DMultiLangString::SetDefaultText(const CString& given)
{
    // The argument may be this value's own text, as in SetText, so it is copied before anything
    // changes.
    const CString text(given);
    DocumentContext* c = GetDocumentContext();
    if (!libraryMode(c)) {
        m_value.m_text = text;
        return;
    }
    if (c->UseUnicodeTexts()) {
        const CStringW wide = OemToWide(text.view());
        m_value.m_libIndex = c->AddUserTextW(wide, 1);
        m_value.setWide(wide);
    } else {
        m_value.m_libIndex = c->AddUserText(text, 1);
    }
    m_value.m_text = text;
}

void DMultiLangString::SetPlainText(const CString& text)
{
    m_value.m_text = text;
    m_value.m_libIndex = 0;
}

bool DMultiLangString::ReadsAsReference(const char* text, int length)
{
    uint32_t index = 0;
    // The copy cuts the text at length, because isReference reads up to the terminating zero. Of
    // "@12,x" with length 3 it sees "@12" and answers true.
    return text && length > 0 && isReference(std::string(text, size_t(length)).c_str(), index);
}

void DMultiLangString::ClearText()
{
    m_value.m_libIndex = 0;
    m_value.m_text.Empty();
    m_value.setWide(CStringW());
}

void DMultiLangString::SetText(const CString& given, int keep)
{
    const CString text(given); // the argument may be this value's own text
    DocumentContext* c = GetDocumentContext();
    if (!libraryMode(c)) {
        m_value.m_text = text;
        return;
    }
    if (c->IsIndexDisplayMode()) {
        // A typed index selects that entry; anything else becomes a new
        // entry. The own text stays as it is.
        uint32_t index = 0;
        if (text.IsEmpty() || (text.GetLength() > 1 && isReference(text, index))) {
            // ParseIndexText puts the typed "@12" into m_text, so the own text is set aside and
            // put back.
            const CString own = m_value.m_text;
            ParseIndexText(text);
            m_value.m_text = own;
            // Only asks whether the entry exists. The locals take the answer, so that the own
            // texts are not refreshed. If the entry is missing, the typed text itself becomes a
            // new entry below.
            CString probe;
            CStringW wideProbe;
            int unicode = 0;
            if (c->GetUserText(m_value.m_libIndex, probe, wideProbe, unicode))
                return;
        }
        m_value.m_libIndex = c->AddUserText(text, 0);
        return;
    }
    int replaced = 0;
    // With keep, entry 7 takes the new text and the index stays 7, whether or not the library
    // accepted it. Without keep the index drops to 0 first, so entry 7 is not touched and the next
    // step may add a new one.
    if (keep && m_value.m_libIndex != 0)
        replaced = c->SetUserText(m_value.m_libIndex, text);
    else if (!keep)
        m_value.m_libIndex = 0;
    // Compares with the old own text, so it must run before m_text is set. "Start" on a value
    // without an entry adds one; an empty text adds one only if the own text was not empty, so
    // clearing an empty value leaves no stray entry.
    if (!replaced && m_value.m_libIndex == 0 && (!text.IsEmpty() || text != m_value.m_text))
        m_value.m_libIndex = c->AddUserText(text, 0);
    m_value.m_text = text;
}

void DMultiLangString::SetWText(const CStringW& given, int keep)
{
    const CStringW text(given);
    DocumentContext* c = GetDocumentContext();
    if (libraryMode(c)) {
        int replaced = 0;
        if (keep && m_value.m_libIndex != 0)
            replaced = c->SetUserTextW(m_value.m_libIndex, text);
        else if (!keep)
            m_value.m_libIndex = 0;
        if (!replaced && m_value.m_libIndex == 0 && (!text.IsEmpty() || text != m_value.GetOwnWideText()))
            m_value.m_libIndex = c->AddUserTextW(text, keep);
    }
    // Set last, because the test above compares with the old 16-bit text. The 8-bit own text is
    // not changed here.
    m_value.setWide(text);
}

// A zero character means the empty text.
void DMultiLangString::SetChar(char c, int keep) { SetText(c ? CString(c) : CString(), keep); }

// ----- copies

void DMultiLangString::AssignFrom(const DMultiLangString& other)
{
    if (&other == this)
        return;
    DocumentContext* c = GetDocumentContext();
    // Without a context mode 0 applies, so the other cases can use c freely. Mode 0 shares the
    // other's entry, mode 1 takes over only its current text, mode 2 shares or duplicates as
    // ShouldReuseIndex says, and any other mode duplicates.
    switch (c ? c->GetLangCopyMode() : 0) {
    case 0:
        AssignFromField(other, 1);
        break;
    case 1:
        if (c->UseUnicodeTexts())
            SetWText(other.GetWText(), 0);
        else
            SetText(other.GetText(), 0);
        break;
    case 2:
        AssignFromField(other, c->ShouldReuseIndex());
        break;
    default:
        AssignFromField(other, 0);
        break;
    }
}

void DMultiLangString::AssignFromField(const DMultiLangString& other, int keep)
{
    if (&other == this)
        return;
    DocumentContext* c = GetDocumentContext();
    if (!libraryMode(c)) {
        m_value.m_text = other.m_value.m_text;
        m_value.setWide(other.m_value.GetOwnWideText());
        m_value.m_libIndex = other.m_value.m_libIndex;
        return;
    }
    // With keep both fields refer to the same entry, and a later change of that entry shows in
    // both. Without it this value gets the number of the duplicate.
    m_value.m_libIndex = keep ? other.m_value.m_libIndex : c->DuplicateUserText(other.m_value.m_libIndex);
    if (m_value.m_libIndex == 0) {
        // No entry: the text is the other's own one (none while indexes
        // are shown), never what this value held before.
        if (c->IsIndexDisplayMode()) {
            m_value.m_text.Empty();
            m_value.setWide(CStringW());
        } else {
            m_value.m_text = other.m_value.m_text;
            m_value.setWide(other.m_value.GetOwnWideText());
        }
    }
    // Called for the side effect, the answer is dropped: the look-up brings the own text in line
    // with the entry just taken. While indexes are shown GetText does no look-up.
    if (c->UseUnicodeTexts())
        GetWText();
    else
        GetText();
}

void DMultiLangString::AssignFromText(const DDataField& field, int keep)
{
    DocumentContext* c = GetDocumentContext();
    auto* multi = dynamic_cast<const DMultiLangString*>(&field);
    if (!libraryMode(c)) {
        CString text;
        field.ToString(text);
        m_value.m_text = text;
        m_value.m_libIndex = 0;
        return;
    }
    // ToString goes through GetText, which answers "@n" in a project of Unicode texts. The wording
    // has to come from GetWText, or the reference would be stored as a text.
    if (multi && c->UseUnicodeTexts()) {
        SetWText(multi->GetWText(), keep);
        return;
    }
    CString text;
    field.ToString(text);
    SetText(text, keep);
}

void DMultiLangString::CopyFrom(const DDataField& other)
{
    if (auto* multi = dynamic_cast<const DMultiLangString*>(&other))
        AssignFrom(*multi);
    else
        AssignFromText(other, 0);
}

int DMultiLangString::IsEqual(const DDataField& other) const
{
    auto* multi = dynamic_cast<const DMultiLangString*>(&other);
    if (!multi)
        return 0;
    // Compares what GetText answers at the moment. When that is the index text, two entries with
    // the same wording differ, as "@5" is not "@7".
    const CString mine = GetText();
    return mine == multi->GetText() ? 1 : 0;
}

// ----- checks

int DMultiLangString::IsValidText(const char* text) const
{
    const int max = GetMaxLength();
    // With a limit of 8, a text of 8 bytes passes and one of 9 fails. A null text is valid.
    if (max != 0 && text && std::strlen(text) > size_t(max)) {
        SetErrorCode(kErrStringTooLong);
        return 0;
    }
    return 1;
}

int DMultiLangString::IsValid() const
{
    const CString text = GetText();
    return IsValidText(text);
}

// ----- conversions

void DMultiLangString::MakeUpper() { ChangeCase(true); }

void DMultiLangString::MakeLower() { ChangeCase(false); }

// Stores with keep, so a referenced entry itself changes, for each field that refers to it. When
// GetText answers "@12" there is no letter to change and nothing is set.
void DMultiLangString::ChangeCase(bool upper)
{
    const CString before = GetText();
    // A text already in that case is left alone, and so is its library
    // entry (a read of an upper-case name changes nothing).
    const CString after = upper ? OemTextToUpper(before.view()) : OemTextToLower(before.view());
    if (after != before)
        SetText(after, 1);
}

CString OemTextToUpper(std::string_view oemText) { return AnsiToOem(AnsiUpper(OemToAnsi(oemText).view()).view()); }

CString OemTextToLower(std::string_view oemText) { return AnsiToOem(AnsiLower(OemToAnsi(oemText).view()).view()); }

void DMultiLangString::ConvertOemToAnsi() { SetText(OemToAnsi(GetText().view()), 1); }

void DMultiLangString::ConvertAnsiToOem() { SetText(AnsiToOem(GetText().view()), 1); }

// ----- the project file

CString DMultiLangString::EscapeText(const char* text, int length)
{
    std::string out;
    for (int i = 0; text && i < length; ++i) {
        const char c = text[i];
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return CString(std::move(out));
}

bool DMultiLangString::UnescapeText(const char* value, int length, bool quoted, CString& text)
{
    // When false comes back, text is left as it was. A missing closing quote is accepted: the text
    // then runs to length.
    int i = 0;
    if (quoted) {
        if (!value || length < 1 || value[0] != '"')
            return false;
        i = 1;
    }
    std::string out;
    for (; value && i < length; ++i) {
        const char c = value[i];
        if (quoted && c == '"')
            break;
        if (c != '\\') {
            out += c;
            continue;
        }
        // Taking the character after the backslash here keeps an escaped quote from reaching the
        // test for the closing one: the quoted value "a\"b" gives a"b.
        if (++i >= length)
            break; // a backslash at the end is dropped
        const char n = value[i];
        out += n == 'r' ? '\r' : n == 'n' ? '\n' : n;
    }
    text = CString(std::move(out));
    return true;
}

namespace {

// An own text that would read back as a library reference ("@12", "@0"),
// or that is one behind at least one backslash: the file form puts one
// more backslash in front, and reading takes it away again.
bool needsAtEscape(const char* text)
{
    uint32_t index = 0;
    // Without this step an own text \@12 would be written unchanged and come back as @12, one
    // backslash short.
    while (*text == '\\')
        ++text;
    return isReference(text, index);
}

} // namespace

int DMultiLangString::WriteText(TextArchive& ar, int arrayIndex) const
{
    const CString text = GetFileText();
    // An own text that looks like a reference but is none (a typed "@12")
    // is marked plain; a reference read from a file is written back as it
    // stood.
    if (m_value.m_libIndex == 0 && needsAtEscape(text.c_str())) {
        const CString marked = CString("\\") + text;
        return ar.WriteString(GetKeyword(), marked, arrayIndex);
    }
    return ar.WriteString(GetKeyword(), text, arrayIndex);
}

int DMultiLangString::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    // The value in place: the text takes its own copy.
    if (const char* value = ar.GetValueChars()) {
        // Only a marked reference loses its backslash: \@12 becomes the plain text @12, while \abc
        // is taken whole. A line without a value leaves the field unchanged and still counts as
        // read.
        if (value[0] == '\\' && needsAtEscape(value))
            SetPlainText(CString(ar.GetValueView().substr(1)));
        else
            ParseIndexText(value);
    }
    return 1;
}

// ----- the binary form

void DMultiLangString::Serialize(CArchive& ar)
{
    DocumentContext* c = GetDocumentContext();
    const DWORD unicodeNow = c && c->UseUnicodeTexts() ? 1 : 0;
    if (ar.IsStoring()) {
        GetText(); // refreshes the own text from the library
        // The order and widths of these items are the format; the reading half below must take
        // them in the same order.
        ar << m_value.m_text;
        ar << DWORD(c ? c->GetProjectIdentity() : 0) << DWORD(c ? c->GetFirstLanguageTableIdentity() : 0);
        ar << DWORD(libraryMode(c) ? 1 : 0) << DWORD(m_value.m_libIndex) << unicodeNow;
        if (libraryMode(c) && m_value.m_libIndex != 0)
            c->NoteTextWritten(m_value.m_libIndex);
        const CStringW& wide = m_value.GetOwnWideText();
        ar << DWORD(wide.GetLength());
        for (char16_t unit : wide.str())
            ar << WORD(unit);
        return;
    }
    // All items go into locals first, so an archive exception halfway leaves the value as it was.
    CString text;
    DWORD project, table, library, index, unicode, count;
    ar >> text >> project >> table >> library >> index >> unicode >> count;
    // Unit by unit: a damaged count ends at the end of the data (an archive
    // exception) instead of allocating what it claims.
    std::u16string units;
    for (DWORD i = 0; i < count; ++i) {
        WORD w;
        ar >> w;
        units.push_back(char16_t(w));
    }
    m_value.m_text = text;
    m_value.setWide(CStringW(std::move(units)));
    // The texts the payload carries for the entry, in every language, when
    // it comes from this project.
    if (library && c && index != 0 && libraryMode(c)) {
        if (const uint32_t taken = c->TakePastedText(index, project, table)) {
            m_value.m_libIndex = taken;
            return;
        }
    }
    // The payload was written in the other text form. Its text is converted to the form used here,
    // and the index is not used, even within the same project; the text is stored anew at the end.
    if ((unicode != 0) != (unicodeNow != 0)) {
        if (unicode)
            m_value.m_text = WideToOemText(m_value.GetOwnWideText().view());
        else
            m_value.setWide(OemToWide(m_value.m_text.view()));
    } else if (library && c && project == c->GetProjectIdentity() && table == c->GetFirstLanguageTableIdentity() &&
               libraryMode(c)) {
        // The same project in the same run: the reference holds, or, when
        // indexes are not reused, the copy gets an entry of its own with
        // the texts of every language.
        m_value.m_libIndex = index;
        // Index 0, an entry that is gone and a duplicate that could not be made (0) all fall
        // through, and the carried text is used instead.
        if (index != 0 && LookUp(c)) {
            if (!c->ShouldReuseIndex())
                m_value.m_libIndex = c->DuplicateUserText(index);
            if (m_value.m_libIndex != 0)
                return;
        }
    }
    // The index read above has no meaning here, so the text starts without an entry. In library
    // mode the setters, called without keep, can add one for it.
    m_value.m_libIndex = 0;
    if (unicodeNow)
        SetWText(CStringW(m_value.GetOwnWideText()), 0);
    else
        SetText(CString(m_value.m_text), 0);
}
