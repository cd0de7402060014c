/*
 * Places text objects on a character grid and works out which cells they take. An object stores
 * its start cell; its end follows from its length and the line width that the parent dictates, and
 * names the cell just past the last one. The before, after and intersection tests build on these
 * two positions. Dynamic objects show themselves as placeholders through WalkCells(), which wraps
 * by the same width. The print helpers turn the position and some labels into lines for the
 * formatter; rows and columns count from 0 and are shown from 1.
 */
#include "screenobjects/DTxObject.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/KeywordTable.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextLineStream.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "project/DBlock.h"
#include "strings/content.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(DTxObject, DBlockObject)
IMPLEMENT_DYNAMIC(DTxStaticText, DTxObject)
IMPLEMENT_DYNAMIC(DTxDynamic, DTxObject)
IMPLEMENT_FIELD_LEVEL(DTxObject, DBlockObject)

int DTxObject::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DTxObject*>(object);
    return PickField(ref, index, {&o->m_Row, &o->m_Col});
}

DTxObject::DTxObject(unsigned row, unsigned col)
{
    SetRow(row);
    SetCol(col);
}

DTxObject& DTxObject::operator=(const DTxObject& other)
{
    // The qualified call keeps a derived CopyFrom() from running during an assignment. The editor
    // pointer is not in the list of EnumFields() and is copied by hand; both objects then refer to
    // the same editor.
    DBase::CopyFrom(&other);
    CopyFieldsWith(this, &other, &DTxObject::EnumFields);
    m_editor = other.m_editor;
    return *this;
}

// ----- layout rules of the parent

unsigned DTxObject::GetLineWidth() const
{
    DBase* parent = GetParent();
    if (!parent)
        return 0;
    switch (parent->GetTypeId()) {
    case kKindTextBlock:
        // A text block without this field is treated like one of width 0: its text does not wrap
        // at a column.
        if (DDataField* width = parent->FindField("Blockwidth"))
            return unsigned(static_cast<DUnsigned*>(width)->GetValue());
        return 0;
    case kKindAlarm:
        return 0;
    default:
        return 1;
    }
}

bool DTxObject::IsUnwrapped() const
{
    DBase* parent = GetParent();
    return parent && parent->GetTypeId() == kKindTextBlock && GetLineWidth() == 0;
}

char DTxObject::GetLineBreakChar() const
{
    DBase* parent = GetParent();
    return parent && parent->GetTypeId() == kKindAlarm ? '\x0A' : '\x0D';
}

// ----- end position and cell tests

unsigned DTxObject::GetEndRowFor(unsigned width) const
{
    // Row 2, column 78, length 5 and width 80 give 83 / 80 = 1, so end row 3, and GetEndColFor()
    // gives 83 % 80 = 3. Length 2 would fill the row exactly and end at row 3, column 0.
    return width == 0 ? GetRow() : GetRow() + (GetCol() + GetLength()) / width;
}

unsigned DTxObject::GetEndColFor(unsigned width) const
{
    return width == 0 ? GetCol() + GetLength() : (GetCol() + GetLength()) % width;
}

bool DTxObject::IsBefore(unsigned row, unsigned col) const
{
    return row < GetRow() || (row == GetRow() && col < GetCol());
}

bool DTxObject::IsAfter(unsigned row, unsigned col) const
{
    const unsigned endRow = GetEndRow();
    return endRow < row || (row == endRow && col >= GetEndCol());
}

bool DTxObject::IntersectsRange(unsigned row1, unsigned col1, unsigned row2, unsigned col2) const
{
    const unsigned r1 = std::min(row1, row2), r2 = std::max(row1, row2);
    const unsigned c1 = std::min(col1, col2), c2 = std::max(col1, col2);
    return !IsAfter(r1, c1) && !IsBefore(r2, c2);
}

bool DTxObject::IntersectsBox(unsigned top, unsigned left, unsigned bottom, unsigned right) const
{
    const unsigned endRow = GetEndRow(), endCol = GetEndCol();
    // These two tests drop objects that end before the box's first cell or start after its last.
    // Of the rest, a two-row object can still miss, when it starts right of the box and ends at or
    // before its left edge.
    if (endRow < top || (endRow == top && endCol <= left))
        return false;
    if (GetRow() > bottom || (GetRow() == bottom && GetCol() > right))
        return false;
    if (endRow == GetRow())
        return !(GetCol() > right || endCol <= left);
    if (endRow == GetRow() + 1)
        return !(GetCol() > right && endCol <= left);
    return true;
}

// ----- texts

int DTxObject::GetDisplayText(char* buffer, int size) const
{
    if (buffer && size >= 0)
        buffer[0] = 0;
    return 0;
}

CString DTxObject::GetDescription() const
{
    CString text;
    if (DBase* parent = GetParent()) {
        if (parent->GetTypeId() == kKindTextBlock) {
            auto* block = dynamic_cast<DBlock*>(parent);
            text = LoadResString(IDS_BLOCK) + CFormat(" %d: ", block ? int(block->GetNo()) : -1).c_str();
        } else if (parent->GetTypeId() == kKindAlarm) {
            GetTypeDisplayName(6, text);
            text += ": ";
        }
    }
    CString name;
    GetTypeDisplayName(GetTypeId(), name);
    text += name;
    text += CFormat(", [%d,%d]", int(GetRow()) + 1, int(GetCol()) + 1).c_str();
    return text;
}

void DTxDynamic::GetRowCells(char* buffer, unsigned row, unsigned firstCol, unsigned lastCol) const
{
    if (!buffer)
        return;
    // Cells that the object does not take stay as they are, so several objects can fill one buffer
    // in turn. The buffer needs lastCol - firstCol + 1 characters; with firstCol 10, column 12
    // lands in buffer[2].
    WalkCells([&](unsigned r, unsigned c, char ch) {
        if (r == row && c >= firstCol && c <= lastCol)
            buffer[c - firstCol] = ch;
    });
}

int DTxDynamic::GetDisplayText(char* buffer, int size) const
{
    if (!buffer || size < 0)
        return 0;
    const int k = std::min(int(GetLength()), size);
    for (int i = 0; i < k; ++i)
        buffer[i] = i == 0 ? '#' : '-';
    buffer[k] = 0;
    return k;
}

bool DTxDynamic::ReadImportKeys(TextLineStream& in, KeywordTable& keys, const std::function<void(int id)>& take)
{
    bool more;
    // A line that ends the loop by the break stays the stream's current entry and the result is
    // true, so the caller can go on from it.
    while ((more = in.ReadEntry())) {
        if (in.HasKey())
            take(keys.Find(in.GetKey()));
        else if (!in.IsBlank())
            break;
    }
    return more;
}

// ----- print routines

int DTxObject::PrintHeading(CPrintFormatter* formatter, const char* label)
{
    CString text(CFormat("%s  [%u,%u]", label ? label : "", GetRow() + 1, GetCol() + 1).c_str());
    text.MakeUpper();
    // Both print calls run before their results are joined, so a failed separator does not
    // suppress the heading text.
    const int separator = formatter->PrintSeparator(0);
    const int bold = formatter->PrintBoldField(text, "");
    return separator && bold ? 1 : 0;
}

int DTxObject::PrintHeadingById(CPrintFormatter* formatter, unsigned labelId)
{
    return PrintHeading(formatter, LoadResString(labelId));
}

CString DTxObject::TableRowHead(const char* label, const char* a) const
{
    CString upper(label ? label : "");
    upper.MakeUpper();
    return CString(CFormat("%s\t[%3u,%3u]\t%s\t", upper.c_str(), GetRow() + 1, GetCol() + 1, a ? a : "").c_str());
}

int DTxObject::PrintTableRow(CPrintFormatter* formatter, const char* label, const char* a, const char* b, const char* c)
{
    return formatter->PrintLine(TableRowHead(label, a) + (b ? b : "") + "\t" + (c ? c : ""), 2);
}

int DTxObject::PrintTableRowById(CPrintFormatter* formatter, unsigned labelId, const char* a, const char* b,
                                 const char* c)
{
    return PrintTableRow(formatter, LoadResString(labelId), a, b, c);
}

int DTxObject::PrintTableRowById(CPrintFormatter* formatter, unsigned labelId, const char* a, const CStringW& b,
                                 const char* c)
{
    // The head and column c are converted to 16-bit text around b, which is passed on as it is;
    // the tabs fall as in PrintTableRow().
    return formatter->PrintTextLine(CPrintFormatter::PrintedAnsi(TableRowHead(LoadResString(labelId), a)) + b +
                                        CPrintFormatter::PrintedAnsi(CString("\t") + (c ? c : "")),
                                    2);
}

int DTxObject::PrintChoiceRow(CPrintFormatter* formatter, const char* a, const char* b, const char* c, const char* d)
{
    return formatter->PrintLine(CFormat("   %s\t%s\t%s\t%s", a ? a : "", b ? b : "", c ? c : "", d ? d : "").c_str(),
                                2);
}
