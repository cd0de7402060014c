/*
 * Holds the fixed text of a block, as strings and single characters, and maps between character
 * indexes and cells. Two layouts run through the string's methods: with a line width above 0 a
 * cell follows by division and line breaks have no effect on it, with width 0 the text is walked
 * and each line break starts a new row at column 0. Edits work on a copy of the text and store it
 * through SetText(), which recomputes the size and passes the change on to an enclosing text
 * block. Both kinds have a binary form and a keyed text form, in which an at sign marks a library
 * reference.
 */
#include "screenobjects/DTxStatic.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TObject.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "project/Globals.h"
#include "strings/content.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_SERIAL(DTxStaticString, DTxStaticText, 0)
IMPLEMENT_SERIAL(DTxStaticChar, DTxStaticText, 0)
IMPLEMENT_SERIAL(DTxEndOfBlock, DTxObject, 0)
REGISTER_OBJECT_FACTORY(DTxStaticString, kKindTxStaticString);
REGISTER_OBJECT_FACTORY(DTxStaticChar, kKindTxStaticChar);
REGISTER_OBJECT_FACTORY(DTxEndOfBlock, kKindTxEndOfBlock);

namespace {

// One switch for every static string. While it is off, ComputeSize() leaves m_size as it was, and
// switching it on again recomputes nothing by itself.
bool g_sizeComputation = true;

// The quoted, escaped piece of a "Text" line.
std::string quotedPiece(const char* text, int n) { return "\"" + DMultiLangString::EscapeText(text, n).str() + "\""; }

// The byte that ends a record on the current model (0 without a model): a
// static text holding it could not travel.
uint8_t currentRecordEnd()
{
    // The 0 excludes nothing further in validChar(), since characters below 0x20 other than the
    // carriage return are refused there anyway.
    Terminal* t = ::GetTerminal();
    return t ? RecordEndCharOf(t) : 0;
}

bool validChar(char c, uint8_t recordEnd)
{
    // The carriage return is let through before the comparison with the record end. The casts
    // matter where char is signed: a character from 0x80 up would otherwise be negative and fail
    // the test against 0x20.
    return c == '\x0D' || (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) != recordEnd);
}

int reportInvalidChar(DBase* object, char c, unsigned row, unsigned col)
{
    // The code is set first, because the message is built on what GetErrorText() answers
    // afterwards. Character 0x07 at row 0, column 4 adds "=0x07 at [1,5]".
    SetErrorCode(kErrInvalidCharacter);
    SetErrorText(
        GetErrorText() + " " + LoadResString(IDS_CODE) +
        CFormat("=0x%02X at [%d,%d]", unsigned(static_cast<unsigned char>(c)), int(row) + 1, int(col) + 1).c_str());
    return object->LogCheckResult(0);
}

} // namespace

// ===== static string

DTxStaticString::DTxStaticString(const char* text, unsigned row, unsigned col) : DTxStaticText(row, col)
{
    m_Text.FromString(text);
    ComputeSize();
}

void DTxStaticString::EnableSizeComputation(bool on) { g_sizeComputation = on; }

void DTxStaticString::ComputeSize()
{
    if (!g_sizeComputation)
        return;
    const int old = m_size;
    int size = 0;
    // Encoder 70 answers for the string as a whole; only without it is the size of encoder 69
    // multiplied by the length, so 3 for each character and 10 characters make 30. Without a
    // terminal just the dynamics count.
    if (Terminal* t = GetTerminal()) {
        if (TObject* e = t->GetEncoder(70))
            size = e->GetSize(nullptr);
        else if (TObject* c = t->GetEncoder(69))
            size = c->GetSize(nullptr) * int(GetLength());
    }
    if (m_dynamics) {
        m_dynamics->ComputeSize();
        size += m_dynamics->GetSize();
    }
    m_size = size;
    // The parent block gets the difference, not the new size, which keeps its total in step: going
    // from 30 to 24 adds -6. A change of m_size that bypasses this line would leave the block's
    // total wrong.
    if (size != old && GetParent() && GetParent()->GetTypeId() == kKindTextBlock)
        GetParent()->AddSize(size - old);
}

// ----- copy, compare, files

void DTxStaticString::Serialize(CArchive& ar)
{
    DTxObject::Serialize(ar);
    m_Text.Serialize(ar);
    // The size is not read from the archive but follows from the text, so it can be computed only
    // after m_Text is loaded.
    if (ar.IsLoading())
        ComputeSize();
}

void DTxStaticString::CopyFrom(const DBase* source)
{
    DTxObject::CopyFrom(source);
    // A source of another type hands over the base part only, and the text here stays.
    if (auto* s = dynamic_cast<const DTxStaticString*>(source))
        m_Text.AssignFrom(s->m_Text);
    ComputeSize();
}

int DTxStaticString::IsEqual(const DBase* other)
{
    int result = DTxObject::IsEqual(other);
    auto* s = dynamic_cast<const DTxStaticString*>(other);
    // The texts themselves are compared, so a string that refers to a library entry equals one
    // that holds the same characters as its own.
    if (s && (result || IsVerifyDiffReportOn()))
        result = result && CString(m_Text.GetText()) == s->m_Text.GetText();
    return ReportVerifyFailure(result && s);
}

int DTxStaticString::WriteFields(TextArchive& ar)
{
    if (!DTxObject::WriteFields(ar))
        return 0;
    // The file form: the own text, or "@n" for a library entry. An own
    // text that would read back as a reference ("@12", "@0") starts with
    // an escaped at sign, which marks it as plain text.
    const CString text = m_Text.GetFileText();
    const int n = text.GetLength();
    const bool plain = m_Text.IsOwnFileText() && DMultiLangString::ReadsAsReference(text, std::min(48, n));
    // A text of 100 characters gives three lines of 48, 48 and 4, and an empty one gives none.
    // Each piece is cut before it is escaped, so no escape sequence is split between two lines.
    for (int at = 0; at < n; at += 48) {
        std::string piece = quotedPiece(text.c_str() + at, std::min(48, n - at));
        // Position 1 lies just behind the opening quote, so "@12" is written as "\@12". Only the
        // first piece needs the mark, because ReadField() looks for a reference only while the
        // text is empty.
        if (at == 0 && plain)
            piece.insert(1, "\\");
        if (!ar.WriteValue("Text", piece.c_str()))
            return 0;
    }
    return 1;
}

int DTxStaticString::ReadField(TextArchive& ar)
{
    if (!ar.IsKey("Text"))
        return DTxObject::ReadField(ar);
    // The value in place, valid while this line is read.
    const std::string_view value = ar.GetValueView();
    CString piece;
    if (DMultiLangString::UnescapeText(value.data(), int(std::min<size_t>(value.size(), 99)), true, piece)) {
        // An escaped at sign first: a plain text, never a reference.
        if (m_Text.GetText().IsEmpty() && value.substr(0, 3) == "\"\\@")
            m_Text.SetPlainText(piece);
        else if (m_Text.GetText().IsEmpty())
            m_Text.ParseIndexText(piece);
        else
            InsertText(int(GetLength()), piece, piece.GetLength());
    }
    ComputeSize();
    return 1;
}

int DTxStaticString::Verify(void*)
{
    const CString text = m_Text.GetText();
    const uint8_t recordEnd = currentRecordEnd();
    // The first character that is not allowed ends the check, and its index is turned into a cell
    // so that the message points at the character rather than at the start of the string.
    for (int i = 0; i < text.GetLength(); ++i) {
        if (validChar(text[i], recordEnd))
            continue;
        unsigned row = 0, col = 0;
        IndexToCell(i, row, col);
        return reportInvalidChar(this, text[i], row, col);
    }
    SetErrorCode(0);
    return LogCheckResult(1);
}

// ----- characters

char DTxStaticString::GetCharAt(int index) const
{
    const CString& text = m_Text.GetText();
    return index >= 0 && index < text.GetLength() ? text[index] : 0;
}

int DTxStaticString::SetText(const char* text)
{
    m_Text.FromString(text);
    ComputeSize();
    return 1;
}

CString DTxStaticString::AssignText(const char* text)
{
    SetText(text);
    return m_Text.GetText();
}

void DTxStaticString::SetCharAt(int index, char c)
{
    if (index < 0)
        return;
    std::string text(m_Text.GetText().c_str());
    if (size_t(index) < text.size())
        text[size_t(index)] = c;
    else {
        // Spaces fill the gap when the index lies behind the end: 'x' at index 4 of "ab" gives "ab
        // x".
        text.append(size_t(index) - text.size(), ' ');
        text += c;
    }
    SetText(text.c_str());
}

void DTxStaticString::InsertRepeated(int index, char c, int count)
{
    if (count <= 0)
        return;
    const std::string chars(size_t(count), c);
    InsertText(index, chars.c_str(), count);
}

void DTxStaticString::InsertText(int index, const char* insert, int count)
{
    if (index < 0 || !insert || count <= 0)
        return;
    std::string text(m_Text.GetText().c_str());
    // The count is limited to the length of the inserted text, which therefore must end with a NUL
    // even when a count is given.
    const std::string piece(insert, std::min(size_t(count), std::char_traits<char>::length(insert)));
    if (size_t(index) <= text.size())
        text.insert(size_t(index), piece);
    else {
        text.append(size_t(index) - text.size(), ' ');
        text += piece;
    }
    SetText(text.c_str());
}

int DTxStaticString::DeleteChars(int index, int count)
{
    std::string text(m_Text.GetText().c_str());
    if (index < 0 || size_t(index) >= text.size() || count <= 0)
        return 0;
    // A count that reaches past the end is cut off by erase(): deleting 10 characters at index 4
    // of "abcdef" leaves "abcd".
    text.erase(size_t(index), size_t(count));
    SetText(text.c_str());
    return 1;
}

DTxStaticString* DTxStaticString::SplitAt(int index)
{
    if (index < 0 || index >= GetCurrentTextLength())
        return nullptr;
    auto* tail = dynamic_cast<DTxStaticString*>(CreateSameType());
    if (!tail)
        return nullptr;
    unsigned row = 0, col = 0;
    // The cell is taken while this string still has its whole text, since the index has to lie
    // within its length. With width 80 and a start at row 2, column 78, index 5 gives 243 and so
    // row 3, column 3.
    IndexToCell(index, row, col);
    tail->SetRow(row);
    tail->SetCol(col);
    const CString text = m_Text.GetText();
    tail->SetText(text.Mid(index));
    // This part leaves a library entry it had: the entry keeps the whole
    // text for whoever else refers to it.
    m_Text.SetText(text.Left(index), 0);
    ComputeSize();
    // The new part has no parent yet and belongs to the caller, who has to place it in the block.
    return tail;
}

// ----- layout

int DTxStaticString::LineStart(unsigned lineIndex) const
{
    const CString& text = m_Text.GetText();
    const char lineBreak = GetLineBreakChar();
    int start = 0;
    for (unsigned line = 0; line < lineIndex; ++line) {
        const int at = text.Find(lineBreak, start);
        if (at < 0)
            return -1;
        start = at + 1;
    }
    return start;
}

unsigned DTxStaticString::GetEndRowFor(unsigned w) const
{
    const unsigned n = GetLength();
    if (w > 0)
        return (GetRow() * w + GetCol() + n) / w;
    const CString& text = m_Text.GetText();
    const char lineBreak = GetLineBreakChar();
    unsigned breaks = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == lineBreak)
            ++breaks;
    return GetRow() + breaks;
}

unsigned DTxStaticString::GetEndColFor(unsigned w) const
{
    const unsigned n = GetLength();
    if (w > 0)
        return (GetCol() + n + GetRow() * w) % w;
    const int last = m_Text.GetText().ReverseFind(GetLineBreakChar());
    // After a break the start column no longer matters: "AB", break, "CDE" has length 6 and its
    // last break at 2, so the end column is 6 - 2 - 1 = 3.
    return last < 0 ? GetCol() + n : n - unsigned(last) - 1;
}

bool DTxStaticString::IndexToCellFor(unsigned w, int index, unsigned& row, unsigned& col) const
{
    // An index equal to the length is accepted and gives the cell just past the string.
    if (index < 0 || unsigned(index) > GetLength())
        return false;
    if (w > 0) {
        const unsigned p = GetRow() * w + GetCol() + unsigned(index);
        row = p / w;
        col = p % w;
        return true;
    }
    const CString& text = m_Text.GetText();
    const char lineBreak = GetLineBreakChar();
    row = GetRow();
    col = GetCol();
    for (int i = 0; i < index; ++i) {
        if (i >= text.GetLength()) { // room of a longer language
            col += unsigned(index - i);
            break;
        }
        if (text[i] == lineBreak) {
            ++row;
            col = 0;
        } else {
            ++col;
        }
    }
    return true;
}

bool DTxStaticString::LocateCell(unsigned w, unsigned row, unsigned col, int& index) const
{
    // Needed before the subtraction below, because row - GetRow() is unsigned and would wrap
    // around for a row above the start.
    if (IsBefore(row, col))
        return false;
    if (w > 0) {
        // The inverse of IndexToCellFor(): from row 2, column 78 with width 80, cell (3,3) gives
        // 80 + 3 - 78 = 5.
        const long i = long(row - GetRow()) * long(w) + long(col) - long(GetCol());
        if (i < 0 || i > long(GetLength()))
            return false;
        index = int(i);
        return true;
    }
    const CString& text = m_Text.GetText();
    const char lineBreak = GetLineBreakChar();
    unsigned r = GetRow(), c = GetCol();
    int count = 0;
    while (count < text.GetLength() && (r < row || (r == row && c < col))) {
        if (text[count] == lineBreak) {
            ++r;
            c = 0;
        } else {
            ++c;
        }
        ++count;
    }
    // The walk overshoots when the cell lies to the right of its line's end, and stops short when
    // it lies behind the text. In both cases there is no character for it and index keeps its old
    // value.
    if (r != row || c != col)
        return false;
    index = count;
    return true;
}

bool DTxStaticString::GetRowText(unsigned row, CString& out) const
{
    if (row < GetRow())
        return false;
    const CString& text = m_Text.GetText();
    if (row == GetRow()) {
        out = text;
        return true;
    }
    const unsigned w = GetLineWidth();
    int start;
    if (w > 0) {
        // The first row holds only w - GetCol() characters: with width 80 and start column 78 the
        // next row begins at index 2. The result runs on to the end of the text, not to the end of
        // the row.
        start = int((row - GetRow()) * w - GetCol());
        if (start > text.GetLength())
            return false;
    } else {
        start = LineStart(row - GetRow());
        if (start < 0)
            return false;
    }
    out = text.Mid(start);
    return true;
}

int DTxStaticString::GetRowLength(unsigned row) const
{
    CString rest;
    if (!GetRowText(row, rest))
        return 0;
    const int at = rest.Find(GetLineBreakChar());
    return at < 0 ? rest.GetLength() : at;
}

void DTxStaticString::GetRowCells(char* buffer, unsigned row, unsigned firstCol, unsigned lastCol) const
{
    if (!buffer)
        return;
    const CString& text = m_Text.GetText();
    const unsigned w = GetLineWidth();
    const char lineBreak = GetLineBreakChar();
    unsigned r = GetRow(), c = GetCol();
    for (int i = 0; i < text.GetLength(); ++i) {
        // The wrap is done before a character is placed, not after the previous one, so a text
        // that fills its row exactly opens no further row.
        if (w > 0 && c >= w) {
            ++r;
            c = 0;
        }
        if (r > row)
            break;
        // A line break is stored like any other character, since the test for it comes only
        // afterwards.
        if (r == row && c >= firstCol && c <= lastCol)
            buffer[c - firstCol] = text[i];
        if (w == 0 && text[i] == lineBreak) {
            if (r == row)
                break;
            ++r;
            c = 0;
        } else {
            ++c;
        }
    }
}

int DTxStaticString::GetDisplayText(char* buffer, int size) const
{
    if (!buffer || size <= 0)
        return 0;
    const CString& text = m_Text.GetText();
    const int n = std::min(text.GetLength(), size - 1);
    std::copy_n(text.c_str(), n, buffer);
    return n;
}

void DTxStaticString::SplitIntoLines(CObList& list) const
{
    // The first line starts as this text, with its library entry.
    auto* first = new DTxStaticString;
    first->DTxObject::CopyFrom(this);
    first->m_Text.AssignFromField(m_Text, 1);
    first->SetParent(GetParent());
    list.AddTail(first);
    const char lineBreak = GetLineBreakChar();
    for (POSITION p = list.GetHeadPosition(); p;) {
        POSITION here = p;
        auto* line = static_cast<DTxStaticString*>(list.GetNext(p));
        const CString text = line->m_Text.GetText();
        const int k = text.Find(lineBreak);
        if (k < 0)
            continue;
        if (k + 1 < text.GetLength()) {
            auto* next = new DTxStaticString(text.Mid(k + 1), line->GetRow() + 1, 0);
            next->SetParent(GetParent());
            list.AddTail(next);
            // GetNext() has already moved past the end when the last line is handled, so without
            // this the appended remainder would never be split itself.
            if (!p)
                p = list.GetTailPosition();
        }
        // An empty line leaves no object, but its row still counts: "A", two breaks and "B" give
        // "A" in the first row and "B" two rows below.
        if (k == 0) {
            list.RemoveAt(here);
            delete line;
        } else {
            // Without keeping a library entry, which holds the whole text.
            line->m_Text.SetText(text.Left(k), 0);
            line->ComputeSize();
        }
    }
    // The lines leave without a parent and belong to the caller. Both loops run over the whole
    // list, so it should be empty on entry.
    for (POSITION p = list.GetHeadPosition(); p;)
        static_cast<DTxStaticString*>(list.GetNext(p))->SetParent(nullptr);
}

// ===== static character

void DTxStaticChar::SetChar(char c)
{
    m_Text.SetChar(c);
    ComputeSize();
}

void DTxStaticChar::Serialize(CArchive& ar)
{
    DTxObject::Serialize(ar);
    m_Text.Serialize(ar);
    if (ar.IsLoading())
        ComputeSize();
}

void DTxStaticChar::CopyFrom(const DBase* source)
{
    DTxObject::CopyFrom(source);
    if (auto* s = dynamic_cast<const DTxStaticChar*>(source))
        m_Text.AssignFrom(s->m_Text);
    ComputeSize();
}

int DTxStaticChar::IsEqual(const DBase* other)
{
    int result = DTxObject::IsEqual(other);
    auto* s = dynamic_cast<const DTxStaticChar*>(other);
    if (s && (result || IsVerifyDiffReportOn()))
        result = result && m_Text.EqualsText(CString(s->m_Text.GetText()));
    return ReportVerifyFailure(result && s);
}

int DTxStaticChar::WriteFields(TextArchive& ar)
{
    if (!DTxObject::WriteFields(ar))
        return 0;
    // An at sign stands for the whole file form (a library reference).
    const CString text = m_Text.GetFileText();
    CString value;
    if (!text.IsEmpty())
        value = text[0] == '@' ? text : DMultiLangString::EscapeText(text, 1);
    return ar.WriteValue("Char", value);
}

int DTxStaticChar::ReadField(TextArchive& ar)
{
    if (!ar.IsKey("Char"))
        return DTxObject::ReadField(ar);
    const CString all = ar.GetValueText();
    // At most 9 characters of the value count. An empty value, or one that cannot be unescaped,
    // leaves the character as it was, yet the key counts as handled.
    const std::string v(all.c_str(), std::min<size_t>(size_t(all.GetLength()), 9));
    CString c;
    if (!v.empty() && v[0] == '@')
        m_Text.ParseIndexText(v.c_str());
    else if (DMultiLangString::UnescapeText(v.c_str(), int(v.size()), false, c) && !c.IsEmpty())
        SetChar(c[0]);
    ComputeSize();
    return 1;
}

int DTxStaticChar::Verify(void*)
{
    const char c = GetChar();
    if (!validChar(c, currentRecordEnd()))
        return reportInvalidChar(this, c, GetRow(), GetCol());
    SetErrorCode(0);
    return LogCheckResult(1);
}

unsigned DTxStaticChar::GetEndRowFor(unsigned w) const
{
    // A character in the last column ends in the next row: column 79 with width 80 gives (79 + 1)
    // / 80 = 1 and end column 0. A line break moves the end only when there is no width.
    if (w > 0)
        return GetRow() + (GetCol() + 1) / w;
    return IsLineBreak() ? GetRow() + 1 : GetRow();
}

unsigned DTxStaticChar::GetEndColFor(unsigned w) const
{
    if (w > 0)
        return (GetCol() + 1) % w;
    return IsLineBreak() ? 0 : GetCol() + 1;
}

void DTxStaticChar::GetRowCells(char* buffer, unsigned row, unsigned firstCol, unsigned lastCol) const
{
    if (buffer && row == GetRow() && GetCol() >= firstCol && GetCol() <= lastCol)
        buffer[GetCol() - firstCol] = GetChar();
}

int DTxStaticChar::GetDisplayText(char* buffer, int) const
{
    if (!buffer)
        return 0;
    // The size is not looked at, so the buffer must have room for two characters.
    buffer[0] = GetChar();
    buffer[1] = 0;
    return 1;
}
