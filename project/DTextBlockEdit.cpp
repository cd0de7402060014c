// The editing of a text block cell by cell: finding the object at a cell,
// typing, inserting, placing and deleting objects and ranges, copying a
// range into a block of its own and pasting such a block, and padding an
// unwrapped block so that a cell can be used.

#include "project/DTextBlock.h"

#include "docmodel/ErrorRecord.h"
#include "encoders/TOTextBlock.h"
#include "project/ShellServices.h"
#include "screenobjects/DTxStatic.h"

#include <memory>
#include <string>
#include <utility>

namespace {

struct Cell {
    unsigned row = 0, col = 0;
};

bool operator<(Cell a, Cell b) { return a.row < b.row || (a.row == b.row && a.col < b.col); }

Cell startOf(const DTxObject* o) { return {o->GetRow(), o->GetCol()}; }
Cell endFor(const DTxObject* o, unsigned width) { return {o->GetEndRowFor(width), o->GetEndColFor(width)}; }

unsigned textBlockEditClampCell(int64_t value)
{
    return value < 0 ? 0u : value > int64_t(UINT32_MAX) ? UINT32_MAX : unsigned(value);
}

Cell fromLinear(int64_t at, unsigned width)
{
    const unsigned cell = textBlockEditClampCell(at);
    return {cell / width, cell % width};
}

int64_t linearOf(Cell c, unsigned width) { return int64_t(c.row) * width + c.col; }

// Visits the characters of a string laid out from its first cell at the
// width: (index, first cell, end cell). In an unwrapped block a line break
// reaches to the start of the next row. The visit answers false to stop.
template <class Visit>
void walkChars(const DTxStaticString* s, unsigned width, Visit visit)
{
    const CString& text = s->GetText();
    const char lineBreak = s->GetLineBreakChar();
    Cell at = startOf(s);
    if (width > 0)
        at = fromLinear(linearOf(at, width), width);
    for (int i = 0; i < text.GetLength(); ++i) {
        Cell end{at.row, at.col + 1};
        if (width == 0 && text[i] == lineBreak)
            end = {at.row + 1, 0};
        else if (width > 0 && end.col >= width)
            end = {at.row + 1, 0};
        if (!visit(i, at, end))
            return;
        at = end;
    }
}

// The characters of a string whose cells meet [from, to): [first, last).
std::pair<int, int> charsInRange(const DTxStaticString* s, unsigned width, Cell from, Cell to)
{
    int first = -1, last = -1;
    walkChars(s, width, [&](int i, Cell cell, Cell end) {
        if (first < 0 && from < end)
            first = i;
        if (!(cell < to)) {
            last = i;
            return false;
        }
        return true;
    });
    const int n = s->GetText().GetLength();
    if (first < 0)
        first = n;
    if (last < 0)
        last = n;
    return {first, std::max(first, last)};
}

// The index at which text typed at the cell goes into a string holding it:
// the cell's own character, or, for a cell beyond the text of its row, the
// line break that ends the row.
int indexAtCell(const DTxStaticString* s, unsigned width, Cell cell)
{
    int index = 0;
    if (s->LocateCell(width, cell.row, cell.col, index))
        return index;
    // A cell behind the current language's text on its last row, in the
    // room of a longer language: that many blanks come first.
    const int length = s->GetText().GetLength();
    Cell end;
    if (width == 0 && s->IndexToCellFor(0, length, end.row, end.col) && cell.row == end.row && end.col < cell.col)
        return length + int(cell.col - end.col);
    return charsInRange(s, width, cell, cell).first;
}

// Whether static text placed at a cell of a string goes into it: at any
// of its cells but its first; at its first only when the current language
// holds none of its text while another language holds some, for the cell is
// then the end of the current language's text (as after that text was taken
// whole to be typed anew). Elsewhere the text stands before the string.
bool takesTextAt(const DTxStaticString* s, unsigned row, unsigned col)
{
    if (!s || s->IsBefore(row, col))
        return false;
    return !s->IsAt(row, col) || (s->GetText().IsEmpty() && DTextBlock::IsHeldByAnyLanguage(s));
}

bool textBlockEditIsLineBreakChar(const DTxObject* o) { return o && o->IsStaticChar() && o->IsLineBreak(); }

} // namespace

// ----- children and search hints

DTxObject* DTextBlock::TextAt(POSITION position) const { return dynamic_cast<DTxObject*>(GetAt(position)); }

DBase* DTextBlock::RemoveAt(POSITION position)
{
    if (position)
        ClearObjectRef(GetAt(position));
    return DBlock::RemoveAt(position);
}

DBase* DTextBlock::RemoveHead()
{
    if (!m_list.IsEmpty())
        ClearObjectRef(GetAt(m_list.GetHeadPosition()));
    return DBlock::RemoveHead();
}

POSITION DTextBlock::PlaceBefore(POSITION before, DBase* object)
{
    POSITION at = before ? m_list.InsertBefore(before, object) : m_list.AddTail(object);
    object->SetParent(this);
    AddSize(object->GetSize());
    return at;
}

POSITION DTextBlock::FindPositionFrom(unsigned row, unsigned col)
{
    // A hint whose object starts at or before the cell is a valid start:
    // every object before it ends before the cell. The later one is closer.
    POSITION start = m_list.GetHeadPosition();
    const DTxObject* best = nullptr;
    for (POSITION hint : {m_hintA, m_hintB}) {
        const DTxObject* o = TextAt(hint);
        if (!o || o->IsBefore(row, col))
            continue;
        if (!best || startOf(best) < startOf(o)) {
            best = o;
            start = hint;
        }
    }
    for (POSITION p = start; p; m_list.GetNext(p)) {
        const DTxObject* o = TextAt(p);
        if (o && !o->IsAfter(row, col)) {
            m_hintA = p;
            return p;
        }
    }
    return nullptr;
}

DTxObject* DTextBlock::FindFrom(unsigned row, unsigned col) { return TextAt(FindPositionFrom(row, col)); }

DTxObject* DTextBlock::ObjectAt(unsigned row, unsigned col)
{
    DTxObject* o = FindFrom(row, col);
    return o && !o->IsBefore(row, col) ? o : nullptr;
}

void DTextBlock::SetSearchHintA(unsigned row, unsigned col)
{
    POSITION p = FindPositionFrom(row, col);
    if (p)
        m_list.GetPrev(p);
    else
        p = m_list.GetTailPosition();
    m_hintA = p;
}

void DTextBlock::SetSearchHintB(unsigned row, unsigned col)
{
    const POSITION a = m_hintA;
    SetSearchHintA(row, col);
    m_hintB = m_hintA;
    m_hintA = a;
}

// ----- cells

bool DTextBlock::IsValidCell(int row, int col) const
{
    const unsigned width = GetBlockWidth();
    return row >= 0 && col >= 0 && (width == 0 || unsigned(col) < width);
}

bool DTextBlock::CanInsertAt(unsigned row, unsigned col, bool staticText)
{
    DTxObject* o = ObjectAt(row, col);
    if (!o || (o->IsStaticText() && (staticText || !IsMultiLanguage())))
        return true;
    return o->IsAt(row, col);
}

bool DTextBlock::IsFreeOrStaticAt(unsigned row, unsigned col, bool staticFlag)
{
    DTxObject* o = ObjectAt(row, col);
    return !o || (o->IsStaticText() && (staticFlag || !IsMultiLanguage()));
}

void DTextBlock::EndCellOf(const DTxObject* object, unsigned& row, unsigned& col) const
{
    const Cell end = endFor(object, GetBlockWidth());
    row = end.row;
    col = end.col;
}

bool DTextBlock::PrepareCellWith(unsigned row, unsigned col, bool apply, int& blanks, int& lineBreaks)
{
    blanks = lineBreaks = 0;
    if (GetBlockWidth() > 0)
        return true;
    // Rows past the model's last row are never made.
    if (TOTextBlock* e = GetTextEncoder(); e && e->GetTextLimit() >= 0 && row > unsigned(e->GetTextLimit()))
        return false;
    const bool multiLanguage = IsMultiLanguage();
    if (DTxObject* o = ObjectAt(row, col); o && !o->IsAt(row, col)) {
        if (o->IsStaticChar()) {
            if (o->GetRow() != row)
                return false;
            if (apply && !multiLanguage) {
                o->SetCol(col);
                MarkLayoutChanged();
            }
        } else if (auto* s = dynamic_cast<DTxStaticString*>(o)) {
            const unsigned first = row == s->GetRow() ? s->GetCol() : 0;
            const unsigned end = first + (multiLanguage ? s->GetLength() : unsigned(s->GetRowLength(row)));
            if (end < col) {
                blanks = int(col - end);
                if (apply) {
                    s->InsertRepeated(indexAtCell(s, 0, {row, end}), ' ', blanks);
                    MarkLayoutChanged();
                }
            }
        }
        return true;
    }
    if (multiLanguage || FindPositionFrom(row, col))
        return true;
    const DTxObject* last = TextAt(m_list.GetTailPosition());
    const Cell end = last ? endFor(last, 0) : Cell{};
    if (row <= end.row)
        return true;
    lineBreaks = int(row - end.row);
    if (apply) {
        for (unsigned r = end.row; r < row; ++r)
            AddTail(new DTxStaticChar('\x0D', r, r == end.row ? end.col : 0));
        MarkLayoutChanged();
    }
    return true;
}

bool DTextBlock::PrepareCell(unsigned row, unsigned col)
{
    int blanks = 0, lineBreaks = 0;
    return PrepareCellWith(row, col, true, blanks, lineBreaks);
}

int DTextBlock::SizeToPrepare(unsigned row, unsigned col)
{
    int blanks = 0, lineBreaks = 0;
    if (!PrepareCellWith(row, col, false, blanks, lineBreaks))
        return 0;
    // Kept for the program's life; their sizes follow the current model.
    static DTxStaticChar blank(' '), lineBreak('\x0D');
    blank.ComputeSize();
    lineBreak.ComputeSize();
    return blanks * blank.GetSize() + lineBreaks * lineBreak.GetSize();
}

// ----- insertion

bool DTextBlock::InsertAt(unsigned row, unsigned col, DTxObject* object)
{
    const unsigned width = GetBlockWidth();
    object->SetRow(row);
    object->SetCol(col);
    POSITION p = FindPositionFrom(row, col);
    auto* s = dynamic_cast<DTxStaticString*>(TextAt(p));
    if (object->IsStaticText()) {
        if (takesTextAt(s, row, col)) {
            const int index = indexAtCell(s, width, {row, col});
            if (auto* added = dynamic_cast<DTxStaticString*>(object))
                s->InsertText(index, added->GetText(), added->GetText().GetLength());
            else
                s->InsertChar(index, static_cast<DTxStaticChar*>(object)->GetChar());
            delete object;
        } else if (object->IsStaticChar() && static_cast<DTxStaticChar*>(object)->GetChar() == ' ') {
            delete object;
            return true;
        } else {
            PlaceBefore(p, object);
        }
        return NormalizeAt(row, col, 1);
    }
    // A dynamic object at a string's first cell stands before it.
    if (!s || s->IsBefore(row, col) || s->IsAt(row, col)) {
        PlaceBefore(p, object);
        return true;
    }
    // The string opens around the object: its rest follows the object.
    const Cell end = endFor(object, width);
    DTxStaticString* tail = s->SplitAt(indexAtCell(s, width, {row, col}));
    POSITION after = p;
    m_list.GetNext(after);
    PlaceBefore(after, object);
    if (!tail)
        return true;
    tail->SetRow(end.row);
    tail->SetCol(end.col);
    PlaceBefore(after, tail);
    // Both parts lose the blanks at their new ends.
    return NormalizeAt(s->GetRow(), s->GetCol(), 0) && NormalizeAt(end.row, end.col, 0);
}

bool DTextBlock::InsertObjectAt(unsigned& row, unsigned& col, DTxObject* object)
{
    if (!object || !CanInsertAt(row, col, object->IsStaticText() != 0) || !PrepareCell(row, col))
        return false;
    const unsigned width = GetBlockWidth();
    object->SetRow(row);
    object->SetCol(col);
    const Cell end = endFor(object, width);
    // Text typed into a string of a project of several languages: the
    // string takes the room of its longest language, and what follows it
    // moves on only by what that room grows.
    auto* s =
        object->IsStaticText() && IsMultiLanguage() ? dynamic_cast<DTxStaticString*>(ObjectAt(row, col)) : nullptr;
    bool placed = false;
    if (takesTextAt(s, row, col)) {
        const Cell start = startOf(s), stringEnd = endFor(s, width);
        const unsigned before = s->GetLength();
        placed = InsertAt(row, col, object);
        const DTxStaticString* grown = dynamic_cast<DTxStaticString*>(ObjectAt(start.row, start.col));
        if (placed && grown && grown->GetLength() > before)
            ShiftCells(stringEnd.row, stringEnd.col, 0, int(grown->GetLength() - before));
    } else {
        ShiftCells(row, col, int(end.row) - int(row), int(end.col) - int(col));
        placed = InsertAt(row, col, object);
    }
    MarkLayoutChanged();
    if (!placed)
        return false;
    row = end.row;
    col = end.col;
    return true;
}

bool DTextBlock::InsertObject(DTxObject* object)
{
    if (!object)
        return false;
    unsigned row = object->GetRow(), col = object->GetCol();
    return InsertObjectAt(row, col, object);
}

bool DTextBlock::InsertStaticString(unsigned& row, unsigned& col, const char* text)
{
    auto string = std::make_unique<DTxStaticString>();
    string->SetText(text ? text : "");
    if (!InsertObjectAt(row, col, string.get()))
        return false;
    string.release();
    return true;
}

bool DTextBlock::InsertStaticChar(unsigned& row, unsigned& col, char c)
{
    auto character = std::make_unique<DTxStaticChar>(c, row, col);
    if (!InsertObjectAt(row, col, character.get()))
        return false;
    character.release();
    return true;
}

bool DTextBlock::PlaceObject(unsigned& row, unsigned& col, DTxObject* object)
{
    if (!object || !IsFreeOrStaticAt(row, col, object->IsStaticText() != 0) || !PrepareCell(row, col))
        return false;
    object->SetRow(row);
    object->SetCol(col);
    const Cell end = endFor(object, GetBlockWidth());
    const bool placed = InsertAt(row, col, object);
    MarkLayoutChanged();
    if (!placed)
        return false;
    row = end.row;
    col = end.col;
    return true;
}

// ----- typing

void DTextBlock::NextCell(unsigned row, unsigned col, char c, unsigned& nextRow, unsigned& nextCol) const
{
    const unsigned width = GetBlockWidth();
    if ((width > 0 && col + 1 >= width) || (width == 0 && c == '\x0D')) {
        nextRow = row + 1;
        nextCol = 0;
    } else {
        nextRow = row;
        nextCol = col + 1;
    }
}

bool DTextBlock::TypeChar(unsigned& row, unsigned& col, char c)
{
    const unsigned width = GetBlockWidth();
    const bool unwrapped = width == 0;
    DTxObject* o = ObjectAt(row, col);
    if (o && !o->IsStaticText())
        return false;
    // A line break whose row ends before the cell comes to the cell first.
    if (unwrapped && o && o->IsStaticChar() && !o->IsAt(row, col)) {
        if (!PrepareCell(row, col))
            return false;
        o = ObjectAt(row, col);
    }
    // A line break typed at (row, col) takes the rest of the row to the
    // start of the next one; another character typed over a line break
    // brings the next row up behind it.
    auto splitRow = [&]() { ShiftCells(row, col + 1, 1, -int(col) - 1); };
    auto joinRows = [&]() { ShiftCells(row + 1, 0, -1, int(col) + 1); };
    bool ok = true;
    if (!o) {
        POSITION next = FindPositionFrom(row, col);
        if (!next) {
            unsigned r = row, k = col;
            ok = InsertStaticChar(r, k, c);
        } else if (c != ' ') {
            if (unwrapped && c == '\x0D')
                splitRow();
            PlaceBefore(FindPositionFrom(row, col), new DTxStaticChar(c, row, col));
            ok = NormalizeAt(row, col, 1);
        }
    } else if (auto* ch = dynamic_cast<DTxStaticChar*>(o)) {
        const char old = ch->GetChar();
        if (old != c) {
            ch->SetChar(c);
            if (unwrapped && c == '\x0D')
                splitRow();
            else if (unwrapped && old == '\x0D')
                joinRows();
            if (c == ' ' && !IsHeldByAnyLanguage(ch))
                DeleteObject(ch);
            else
                ok = NormalizeAt(row, col, 1);
        }
    } else {
        auto* s = static_cast<DTxStaticString*>(o);
        int index = 0;
        if (!s->LocateCell(width, row, col, index) || index >= s->GetText().GetLength()) {
            unsigned r = row, k = col;
            ok = InsertStaticChar(r, k, c);
        } else if (const char old = s->GetCharAt(index); old != c) {
            s->SetCharAt(index, c);
            if (unwrapped && c == '\x0D')
                splitRow();
            else if (unwrapped && old == '\x0D')
                joinRows();
            if (c == ' ')
                ok = NormalizeAt(row, col, 1);
        }
    }
    MarkLayoutChanged();
    if (!ok)
        return false;
    NextCell(row, col, c, row, col);
    return true;
}

bool DTextBlock::TypeOverInString(unsigned& row, unsigned& col, unsigned endRow, unsigned endCol, char c)
{
    if (c == '\x0D' || !IsMultiLanguage())
        return false;
    const unsigned width = GetBlockWidth();
    auto* s = dynamic_cast<DTxStaticString*>(ObjectAt(row, col));
    if (!s || s->IsBefore(row, col))
        return false;
    const Cell start{row, col}, end{endRow, endCol}, stringEnd = endFor(s, width);
    if (stringEnd < end || !(start < end))
        return false;
    const auto [first, stop] = charsInRange(s, width, start, end);
    const unsigned before = s->GetLength();
    std::string text(s->GetText().c_str());
    text.replace(size_t(first), size_t(stop - first), 1, c);
    s->SetText(text.c_str());
    if (s->GetLength() > before)
        ShiftCells(stringEnd.row, stringEnd.col, 0, int(s->GetLength() - before));
    MarkLayoutChanged();
    SetModified(1);
    s->IndexToCellFor(width, first + 1, row, col);
    return true;
}

// ----- deletion

void DTextBlock::AnnounceToViews(int hint, DBase* object) { GetShellServices().AnnounceToReferenceViews(hint, object); }

bool DTextBlock::DeleteAtPosition(POSITION position)
{
    DBase* object = GetAt(position);
    if (!object)
        return false;
    SetModified(1);
    ClearObjectRef(object);
    return DeleteAt(position) != 0;
}

bool DTextBlock::DeleteObject(DBase* object)
{
    POSITION p = Find(object);
    return p && DeleteAtPosition(p);
}

bool DTextBlock::DeleteRange(unsigned& startRow, unsigned& startCol, unsigned& endRow, unsigned& endCol)
{
    const unsigned width = GetBlockWidth();
    const DTxObject* last = TextAt(m_list.GetTailPosition());
    if (!last || last->IsAfter(startRow, startCol))
        return false;
    if (const DTxObject* o = ObjectAt(startRow, startCol); o && !o->IsStaticText()) {
        startRow = o->GetRow();
        startCol = o->GetCol();
    }
    Cell start{startRow, startCol}, end{endRow, endCol};
    if (end < start)
        end = start;
    // Characters deleted inside one string of a project of several
    // languages: the string keeps the room of its longest language, and
    // what follows it comes back only by what that room shrinks.
    auto* within = IsMultiLanguage() ? dynamic_cast<DTxStaticString*>(ObjectAt(start.row, start.col)) : nullptr;
    if (within && endFor(within, width) < end)
        within = nullptr;
    const Cell withinEnd = within ? endFor(within, width) : Cell{};
    const unsigned withinRoom = within ? within->GetLength() : 0;
    bool wholeSeen = false;
    Cell firstWhole;
    int lineBreaks = 0;
    for (POSITION p = FindPositionFrom(start.row, start.col); p;) {
        DTxObject* o = TextAt(p);
        POSITION next = p;
        m_list.GetNext(next);
        if (o && !(startOf(o) < end))
            break;
        if (auto* s = dynamic_cast<DTxStaticString*>(o)) {
            const bool beganInside = start < startOf(s);
            const auto [first, stop] = charsInRange(s, width, start, end);
            if (width == 0)
                for (int i = first; i < stop; ++i)
                    lineBreaks += s->GetCharAt(i) == s->GetLineBreakChar() ? 1 : 0;
            // A string taken whole goes as it is: its library entry keeps
            // its texts for whatever else refers to it (a copy on the
            // clipboard, a string sharing the entry). Taken whole is its
            // room, the cells of its longest language: a range that takes
            // one language's text only leaves the string to the others.
            if (first == 0 && stop >= s->GetText().GetLength() && !(end < endFor(s, width))) {
                if (s == within)
                    within = nullptr;
                DeleteAtPosition(p);
                p = next;
                continue;
            }
            s->DeleteChars(first, stop - first);
            if (s->GetText().IsEmpty() && !IsHeldByAnyLanguage(s)) {
                if (s == within)
                    within = nullptr;
                DeleteAtPosition(p);
            } else if (beganInside) {
                s->SetRow(start.row);
                s->SetCol(start.col);
            }
        } else if (o) {
            if (!wholeSeen) {
                wholeSeen = true;
                firstWhole = startOf(o);
            }
            const Cell objectEnd = endFor(o, width);
            if (end < objectEnd)
                end = objectEnd;
            lineBreaks += textBlockEditIsLineBreakChar(o) ? 1 : 0;
            if (!o->IsStaticText() && !o->IsEndOfBlock()) {
                // The views are told while the object still exists.
                AnnounceToViews(ShellServices::kHintObjectDeleting, o);
            }
            DeleteAtPosition(p);
        }
        p = next;
    }
    if (width == 0 && !IsMultiLanguage()) {
        if (wholeSeen && firstWhole.row != start.row)
            start = {firstWhole.row, 0};
        // Rows joined by a deleted line break: what followed the break
        // comes up to the start.
        const DTxObject* after = FindFrom(end.row, end.col);
        if (lineBreaks > 0 && after && after->GetRow() != end.row && start < startOf(after))
            end = startOf(after);
    }
    if (within && lineBreaks == 0) {
        if (const unsigned room = within->GetLength(); room < withinRoom)
            ShiftCells(withinEnd.row, withinEnd.col, 0, -int(withinRoom - room));
    } else {
        ShiftCells(end.row, end.col, int(start.row) - int(end.row), int(start.col) - int(end.col));
    }
    const bool ok = NormalizeAt(start.row, start.col, 1);
    MarkLayoutChanged();
    startRow = start.row;
    startCol = start.col;
    endRow = end.row;
    endCol = end.col;
    return ok;
}

bool DTextBlock::DeleteChar(unsigned& row, unsigned& col)
{
    const unsigned width = GetBlockWidth();
    DTxObject* o = ObjectAt(row, col);
    if (o && !o->IsStaticText()) {
        row = o->GetRow();
        col = o->GetCol();
    }
    Cell end{row, col + 1};
    if (width > 0) {
        end = fromLinear(linearOf({row, col}, width) + 1, width);
    } else if (o && o->IsStaticChar()) {
        end = endFor(o, 0);
    } else if (auto* s = dynamic_cast<DTxStaticString*>(o)) {
        int index = 0;
        if (s->LocateCell(0, row, col, index) && index < s->GetText().GetLength())
            s->IndexToCellFor(0, index + 1, end.row, end.col);
    }
    unsigned endRow = end.row, endCol = end.col;
    return DeleteRange(row, col, endRow, endCol);
}

// ----- copy and paste

DTextBlock* DTextBlock::CopyRange(unsigned startRow, unsigned startCol, unsigned endRow, unsigned endCol)
{
    const unsigned width = GetBlockWidth();
    Cell start{startRow, startCol}, end{endRow, endCol};
    const DTxObject* last = TextAt(m_list.GetTailPosition());
    if (!last) {
        start = end = Cell{};
    } else {
        if (const Cell lastEnd = endFor(last, width); lastEnd < end)
            end = lastEnd;
        if (width == 0) {
            for (Cell* c : {&start, &end})
                if (c->col > GetRowEndCol(c->row))
                    *c = {c->row + 1, 0};
        }
    }
    if (end < start)
        end = start;

    auto copy = std::make_unique<DTextBlock>();
    copy->SetModified(1);
    copy->CopyHeaderFrom(this);
    copy->m_BlockWidth.SetValue(int(width));

    if (const DTxObject* o = ObjectAt(start.row, start.col); o && !o->IsStaticText())
        start = startOf(o);
    for (POSITION p = last ? FindPositionFrom(start.row, start.col) : nullptr; p; m_list.GetNext(p)) {
        const DTxObject* o = TextAt(p);
        if (!o || o->IsEndOfBlock())
            continue;
        if (!(startOf(o) < end))
            break;
        std::unique_ptr<DBase> made(o->CreateSameType());
        auto* c = dynamic_cast<DTxObject*>(made.get());
        if (!c)
            return nullptr;
        c->CopyFrom(o);
        if (auto* s = dynamic_cast<DTxStaticString*>(c)) {
            const auto [first, stop] = charsInRange(static_cast<const DTxStaticString*>(o), width, start, end);
            const CString whole = static_cast<const DTxStaticString*>(o)->GetText();
            if (stop <= first)
                continue;
            // A string taken whole is copied with its texts in every
            // language; a part of one becomes a text of its own, the part
            // in every language.
            if (first > 0 || stop < whole.GetLength()) {
                s->m_Text.SetLibIndex(0);
                s->SetText(whole.Mid(first, stop - first));
            }
            if (startOf(o) < start) {
                s->SetRow(start.row);
                s->SetCol(start.col);
            }
        } else if (!c->IsStaticText()) {
            if (const Cell objectEnd = endFor(o, width); end < objectEnd)
                end = objectEnd;
        }
        if (!copy->AddTail(made.release()))
            return nullptr;
    }
    if (!copy->AddTail(new DTxEndOfBlock(end.row, end.col)))
        return nullptr;
    copy->ShiftCells(start.row, start.col, -int(start.row), -int(start.col));
    if (!copy->AdjustAllText(1))
        return nullptr;
    return copy.release();
}

bool DTextBlock::PasteBlock(unsigned& row, unsigned& col, DTextBlock* source)
{
    if (!source || source == this)
        return false;
    const unsigned width = GetBlockWidth();
    source->SetBlockWidth(width);
    POSITION markerAt = source->m_list.GetTailPosition();
    const DTxObject* marker = source->TextAt(markerAt);
    if (!marker || !marker->IsEndOfBlock() || source->m_list.GetCount() < 2 || !CanInsertAt(row, col, false) ||
        !PrepareCell(row, col))
        return false;
    const Cell caret{row, col}, extent = startOf(marker);

    POSITION p = FindPositionFrom(row, col);
    if (auto* s = dynamic_cast<DTxStaticString*>(TextAt(p)); s && !s->IsBefore(row, col) && !s->IsAt(row, col)) {
        if (DTxStaticString* tail = s->SplitAt(indexAtCell(s, width, caret))) {
            POSITION after = p;
            m_list.GetNext(after);
            PlaceBefore(after, tail);
        }
    }
    POSITION before = FindPositionFrom(row, col);
    const int colShift = width == 0 && extent.row > 0 ? int(extent.col) - int(col) : int(extent.col);
    ShiftCells(row, col, int(extent.row), colShift);

    for (POSITION q = source->m_list.GetHeadPosition(); q && q != markerAt; source->m_list.GetNext(q)) {
        const DTxObject* o = source->TextAt(q);
        if (!o)
            continue;
        std::unique_ptr<DBase> made(o->CreateSameType());
        auto* c = dynamic_cast<DTxObject*>(made.get());
        if (!c)
            return false;
        c->CopyFrom(o);
        if (width > 0) {
            const Cell at = fromLinear(linearOf(startOf(o), width) + linearOf(caret, width), width);
            c->SetRow(at.row);
            c->SetCol(at.col);
        } else {
            c->SetRow(o->GetRow() + row);
            if (o->GetRow() == 0)
                c->SetCol(o->GetCol() + col);
        }
        PlaceBefore(before, made.release());
        AnnounceToViews(ShellServices::kHintBlockObjectsChanged, c);
    }
    const int ok = AdjustAllText(1);
    MarkLayoutChanged();
    if (width > 0) {
        const Cell end = fromLinear(linearOf(extent, width) + linearOf(caret, width), width);
        row = end.row;
        col = end.col;
    } else if (extent.row > 0) {
        row += extent.row;
        col = extent.col;
    } else {
        col += extent.col;
    }
    return ok != 0;
}

// ----- caret and drawing

void DTextBlock::AdvanceCell(unsigned& row, unsigned& col, int count) const
{
    const unsigned width = GetBlockWidth();
    for (; count > 0; --count) {
        ++col;
        if (width > 0 && col >= width) {
            ++row;
            col = 0;
        }
    }
    for (; count < 0; ++count) {
        if (col > 0) {
            --col;
        } else if (row > 0) {
            --row;
            col = width > 0 ? width - 1 : GetRowEndCol(row);
        } else {
            break;
        }
    }
}

void DTextBlock::RedrawRange(CViewText* view, unsigned row1, unsigned col1, unsigned row2, unsigned col2)
{
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p))
        if (DTxObject* o = TextAt(p); o && o->IntersectsRange(row1, col1, row2, col2))
            o->Draw(view, 0);
}
