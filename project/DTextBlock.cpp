/*
 * Keeps the static text and the dynamic objects of a text block in one list ordered by row and
 * column, and rearranges them when the text is tidied or the width changes. With a block width
 * above 0 the objects lie in one flow of cells that wraps at the width; with 0 each row is a line
 * of its own, ended by line break characters. Tidying drops overlaps and then joins, trims and
 * splits static text. Some width changes first break the text into characters through the same
 * code, with the shared settings narrowed. Checking, comparing and printing walk the same list.
 */
#include "project/DTextBlock.h"

#include "docmodel/CachedCast.h"
#include "docmodel/CommonServices.h"
#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOTextBlock.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "screenobjects/DTxStatic.h"
#include "strings/content.h"
#include "strings/docmodel.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

IMPLEMENT_SERIAL(DTextBlock, DBlock, 0)
REGISTER_OBJECT_FACTORY(DTextBlock, kKindTextBlock);

namespace {

// The normalisation settings of the class. The re-flow narrows them for a
// moment to break the text into single characters.
struct Settings {
    // The greatest length a static string is left with; TidyString splits a longer one.
    int longest = DTextBlock::kLongestString;
    // The widest gap over which two texts are joined, and also the longest run of blanks kept
    // within one string. Using one value for both keeps joining and splitting from undoing each
    // other.
    int gap = DTextBlock::kMergeGap;
    // Off while the text is broken into pieces: GetSize then leaves out the size of the children.
    bool sizeWithChildren = true;
};
Settings g_settings;

void resetSettings() { g_settings = Settings(); }
REGISTER_STATE_RESET("project.DTextBlock", resetSettings);

// Narrows the settings for its lifetime. The whole structure is saved and put back by the
// destructor, so an early return cannot leave the narrow values behind, and nested scopes unwind
// in order. Copying is forbidden because a second copy would restore the values a second time.
class SettingsScope {
public:
    SettingsScope(int longest, int gap) : m_saved(g_settings)
    {
        g_settings.longest = longest;
        g_settings.gap = gap;
        g_settings.sizeWithChildren = false;
    }
    ~SettingsScope() { g_settings = m_saved; }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

private:
    Settings m_saved;
};

// Answers null for a null position, so callers may step past either end of the list and test only
// the object.
DTxObject* textObject(const CObList& list, POSITION p)
{
    return p ? CachedCast<DTxObject>(static_cast<CObject*>(list.GetAt(p))) : nullptr;
}

// The number of a cell in the wrapped flow: row 2, column 5 at width 40 is cell 85. It is computed
// in 64 bits so that a large row times the width does not overflow.
int64_t linear(unsigned row, unsigned col, unsigned width) { return int64_t(row) * width + col; }

// Objects moved up or left past the first cell stop at 0 instead of wrapping round to a huge
// unsigned value.
unsigned textBlockClampCell(int64_t value) { return value < 0 ? 0u : unsigned(value); }

// The next multiple of the width that is not below the value: at width 40, 41 gives 80 and 40
// stays 40. The width must not be 0.
int64_t roundUp(int64_t value, unsigned width) { return (value + width - 1) / width * width; }

// True for a line break that is an object of its own; a string with line breaks in its text does
// not count.
bool textBlockIsLineBreakChar(const DTxObject* o) { return o && o->IsStaticChar() && o->IsLineBreak(); }

// The cells of a row that an object uses, [first, end) by columns; false
// when the object uses none there. Line breaks and the end-of-block marker
// use no cell of a row.
bool rowCells(const DTxObject* o, unsigned row, unsigned width, unsigned& first, unsigned& end)
{
    if (o->IsEndOfBlock() || textBlockIsLineBreakChar(o))
        return false;
    const unsigned length = o->GetLength();
    if (length == 0)
        return false;
    if (width > 0) {
        // Wrapped, the object is one stretch of the flow, cut to the row. At width 40, an object
        // of length 10 at row 0, column 35 covers cells 35 to 44 and so uses columns [0, 5) of row
        // 1.
        const int64_t start = linear(o->GetRow(), o->GetCol(), width);
        const int64_t stop = start + length;
        const int64_t rowStart = int64_t(row) * width, rowStop = rowStart + width;
        if (stop <= rowStart || start >= rowStop)
            return false;
        first = unsigned(std::max(start, rowStart) - rowStart);
        end = unsigned(std::min(stop, rowStop) - rowStart);
        return true;
    }
    // Unwrapped, an object that is not a string lies on the one row where it starts.
    if (!o->IsStaticString()) {
        if (row != o->GetRow())
            return false;
        first = o->GetCol();
        end = o->GetCol() + length;
        return true;
    }
    auto* s = static_cast<const DTxStaticString*>(o);
    if (row < s->GetRow())
        return false;
    const CString& text = s->GetText();
    const char lineBreak = s->GetLineBreakChar();
    // An unwrapped string reaches further rows through the line breaks in its text, so they are
    // counted up to the row asked for. A string that has fewer does not reach that row.
    unsigned line = s->GetRow();
    int at = 0;
    while (line < row) {
        const int k = text.Find(lineBreak, at);
        if (k < 0)
            return false;
        at = k + 1;
        ++line;
    }
    int stop = text.Find(lineBreak, at);
    if (stop < 0)
        stop = text.GetLength();
    // An empty line between two line breaks uses no cell.
    if (stop == at)
        return false;
    // Only the first line starts at the string's column, later ones at 0. For AB, a line break and
    // CDE at row 3, column 10, row 3 gives [10, 12) and row 4 gives [0, 3).
    first = row == s->GetRow() ? s->GetCol() : 0;
    end = first + unsigned(stop - at);
    return true;
}

} // namespace

// ----- fields

int DTextBlock::BlockWidthField::IsSupportedByTerminal() const
{
    TOTextBlock* e = GetTextEncoder();
    return e && e->SupportsBlockWidth() ? 1 : 0;
}

int DTextBlock::BlockWidthField::IsValid() const
{
    if (!DUnsigned::IsValid())
        return 0;
    TOTextBlock* e = GetTextEncoder();
    if (!e)
        return 1;
    // Two codes count as valid, 0 and kErrAccepted. Without an encoder there is no model limit to
    // ask for, and the field's own check decides.
    const int code = e->ValidateBlockWidth(*this);
    return code == 0 || code == kErrAccepted ? 1 : 0;
}

int DTextBlock::ScreenSizeField::IsSupportedByTerminal() const
{
    TOTextBlock* e = GetTextEncoder();
    return e && e->SupportsScreenSize() ? 1 : 0;
}

int DTextBlock::ScreenSizeField::IsValid() const
{
    if (!DFScreenSize::IsValid())
        return 0;
    TOTextBlock* e = GetTextEncoder();
    if (!e)
        return 1;
    const int code = e->ValidateScreenSize(*this);
    return code == 0 || code == kErrAccepted ? 1 : 0;
}

int DTextBlock::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* b = static_cast<DTextBlock*>(object);
    // The project file, the binary form and IsEqual all go through this list, so a field left out
    // here is missing from all three.
    return PickField(ref, index, {&b->m_BlockWidth, &b->m_ScreenSize});
}

FieldEnumerator DTextBlock::GetFieldEnumerator(short level) const
{
    // Level 0 is this class, and each higher level is passed to the base class as one less. A
    // negative level has no enumerator.
    return level == 0 ? &DTextBlock::EnumFields : level > 0 ? DBlock::GetFieldEnumerator(short(level - 1)) : nullptr;
}

int DTextBlock::WriteFields(TextArchive& ar)
{
    return DBlock::WriteFields(ar) && WriteFieldsWith(ar, this, &DTextBlock::EnumFields);
}

int DTextBlock::ReadField(TextArchive& ar)
{
    return ReadFieldWith(ar, this, &DTextBlock::EnumFields) || DBlock::ReadField(ar);
}

// ----- life

DTextBlock::DTextBlock() : DBlock(NoDefaults{}) { ApplyDefaults(GetCurrentTextBlockEncoder()); }

DTextBlock::DTextBlock(unsigned no) : DBlock(NoDefaults{})
{
    // The defaults are applied here and not in the base constructor, because virtual calls made
    // there would not reach this class. The number comes last, so it stands whatever the defaults
    // set.
    ApplyDefaults(GetCurrentTextBlockEncoder());
    SetNo(no);
}

TOTextBlock* DTextBlock::GetTextEncoder() { return CachedCast<TOTextBlock>(GetCurrentTextBlockEncoder()); }

TOBlock* DTextBlock::GetHeaderEncoder() const { return GetCurrentTextBlockEncoder(); }

int DTextBlock::IsSupportedByTerminal() const { return GetCurrentTextBlockEncoder() ? 1 : 0; }

int DTextBlock::AcceptsType(int kind) const
{
    // The range test depends on the order of the kind constants: a text object kind numbered
    // outside the range has to be named separately, as the library text is.
    return (kind >= kKindTxAnaNumeric && kind <= kKindTxText) || kind == kKindTxLibText ? 1 : 0;
}

int DTextBlock::GetSize() const
{
    // Added in 64 bits before the clamp, so the sum of two large sizes cannot overflow first.
    return ClampObjectSize(int64_t(m_size) + (g_settings.sizeWithChildren ? m_childrenSize : 0));
}

bool DTextBlock::IsMultiLanguage()
{
    DProject* project = GetProject();
    return project && project->IsMultiLanguageEnabled();
}

void DTextBlock::ClearObjectRef(const DBase* object)
{
    // Without an object both hints are dropped; with one, only a hint that points to it. The hint
    // is looked up in the list, so this must be called before the object is removed, while its
    // position is still valid.
    auto names = [&](POSITION p) { return !object || (p && m_list.GetAt(p) == object); };
    if (names(m_hintA))
        m_hintA = nullptr;
    if (names(m_hintB))
        m_hintB = nullptr;
}

void DTextBlock::MarkLayoutChanged()
{
    // The hints are positions found for the old layout and could lead a later search to the wrong
    // place once objects have moved.
    ClearObjectRef();
    SetModified(1);
    SetDocModified(1);
}

// ----- copies

void DTextBlock::CopyFrom(const DBase* source)
{
    auto* other = CachedCast<const DTextBlock>(source);
    // Nothing is done for a null source, one of another type, or the block itself.
    if (!other || other == this)
        return;
    ClearObjectRef();
    DBlock::CopyFrom(source);
    m_BlockWidth.CopyFrom(other->m_BlockWidth);
    m_ScreenSize.CopyFrom(other->m_ScreenSize);
    const int old = GetSize();
    ComputeSize();
    // The parent's total is moved by the difference only: a block that goes from 300 to 340 adds
    // 40.
    if (DBase* parent = GetParent())
        parent->AddSize(GetSize() - old);
}

void DTextBlock::CopyHeaderFrom(const DBlock* source)
{
    DBlock::CopyHeaderFrom(source);
    // The block width is not taken over here: set without a re-flow, it would leave the objects at
    // cells reckoned with the old width.
    if (auto* other = CachedCast<const DTextBlock>(source))
        m_ScreenSize.CopyFrom(other->m_ScreenSize);
}

// ----- the project file and the binary form

int DTextBlock::ReadText(TextArchive& ar)
{
    if (!DBlock::ReadText(ar)) {
        // An object that failed to read ends the block; what is left of it
        // is passed over so that the file goes on after it.
        while (!ar.IsEof() && !(ar.IsSection() && ar.GetSectionDepth() <= ar.GetLevel()))
            ar.NextLine();
    }
    // The order matters: the tidying compares an object with its neighbour only, so objects out of
    // order would look like overlaps and be deleted.
    SortByPosition();
    AdjustAllText(1);
    // The block counts as read even when one of its objects failed; what was read up to there is
    // kept.
    return 1;
}

void DTextBlock::Serialize(CArchive& ar)
{
    ClearObjectRef();
    DBlock::Serialize(ar);
    SerializeFieldsWith(ar, this, &DTextBlock::EnumFields);
    // Overlaps go before the size is computed, so that the size is that of the objects that
    // remain.
    RemoveOverlaps();
    if (ar.IsLoading())
        ComputeSize();
}

// ----- layout queries

unsigned DTextBlock::GetLastRow() const
{
    // Relies on the list order: the tail is taken for the end of the text. An empty block answers
    // 0, just as a block of one row does.
    const DTxObject* last = textObject(m_list, m_list.GetTailPosition());
    return last ? last->GetEndRow() : 0;
}

unsigned DTextBlock::GetRowEndCol(unsigned row) const
{
    const unsigned width = GetBlockWidth();
    unsigned end = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        const DTxObject* o = textObject(m_list, p);
        m_list.GetNext(p);
        if (!o)
            continue;
        // The list is in row order, so nothing behind this object can touch the row. Objects that
        // start above it must still be looked at, because they may reach down into it.
        if (o->GetRow() > row)
            break;
        unsigned first = 0, stop = 0;
        if (rowCells(o, row, width, first, stop))
            end = std::max(end, stop);
    }
    return end;
}

bool DTextBlock::GetRowText(unsigned row, unsigned firstCol, unsigned lastCol, char* buffer, int size) const
{
    if (!buffer || size <= 0)
        return false;
    buffer[0] = 0;
    // A row past the end of the text answers false, and PrintContents counts on that to end its
    // loop.
    if (m_list.IsEmpty() || row > GetLastRow() || lastCol < firstCol)
        return false;
    // Both columns are included: 0 to 99 makes 100 cells. They start as blanks, and each object
    // writes its part over them.
    std::string cells(size_t(lastCol - firstCol + 1), ' ');
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        const DTxObject* o = textObject(m_list, p);
        m_list.GetNext(p);
        if (!o)
            continue;
        if (o->GetRow() > row)
            break;
        if (o->GetEndRow() < row)
            continue;
        o->GetRowCells(cells.data(), row, firstCol, lastCol);
    }
    // Line breaks and zero bytes become blanks; a zero byte would otherwise end the text early for
    // a reader of the buffer.
    for (char& c : cells)
        if (c == '\x0D' || c == 0)
            c = ' ';
    size_t n = cells.find_last_not_of(' ');
    n = n == std::string::npos ? 0 : n + 1;
    // One byte is kept for the closing zero, so a row longer than the buffer is cut. A blank row
    // gives an empty text and still answers true.
    n = std::min(n, size_t(size - 1));
    std::copy_n(cells.data(), n, buffer);
    buffer[n] = 0;
    return true;
}

bool DTextBlock::IsTypeableChar(int c) { return c == 1 || c == 4 || (c >= 8 && c <= 20) || (c >= 22 && c <= 255); }

int DTextBlock::CountDynamicObjects()
{
    std::vector<DBase*> objects;
    CollectChildren(objects);
    int count = 0;
    for (DBase* child : objects) {
        auto* o = CachedCast<DTxObject>(child);
        // Static text and the end-of-block marker are left out; Verify holds the rest against the
        // block's object limit.
        if (o && !o->IsStaticText() && !o->IsEndOfBlock())
            ++count;
    }
    return count;
}

bool DTextBlock::HasTooManyRows() const
{
    TOTextBlock* e = GetTextEncoder();
    const DTxObject* last = textObject(m_list, m_list.GetTailPosition());
    if (!e || !last)
        return false;
    // The row limit of the verification: the text may end on the row after
    // it, at its first column.
    const int maxRow = e->GetMaxRow();
    if (maxRow <= 0)
        return false;
    const unsigned limit = unsigned(maxRow);
    const unsigned endRow = last->GetEndRow();
    // With a row limit of 25, a text that ends at row 26, column 0 still fits, and one that ends
    // at row 26, column 1 does not.
    return endRow > limit + 1 || (endRow == limit + 1 && last->GetEndCol() != 0);
}

// True means that the text is too long and that the user has been told; a caller must not take it
// for success.
bool DTextBlock::CheckRows() const
{
    if (!HasTooManyRows())
        return false;
    AfxMessageBox(LoadResString(IDS_TOO_MANY_ROWS) + "\n" + LoadResString(IDS_DELETE_SOME_ROWS),
                  MB_OK | MB_ICONEXCLAMATION);
    return true;
}

// ----- moving objects

void DTextBlock::ShiftCells(unsigned row, unsigned col, int rows, int cols)
{
    // Looks for the first object that starts at or behind the cell. One that starts before it
    // stays where it is, even when it reaches across the cell.
    POSITION p = m_list.GetHeadPosition();
    for (; p; m_list.GetNext(p)) {
        const DTxObject* o = textObject(m_list, p);
        if (o && (o->GetRow() > row || (o->GetRow() == row && o->GetCol() >= col)))
            break;
    }
    // With nothing to move, the block is not marked as modified.
    if (!p)
        return;
    MarkLayoutChanged();
    ShiftFrom(p, row, rows, cols);
}

// Moves the object at p and what follows it in the list. Hints and the modified mark are left to
// the caller.
void DTextBlock::ShiftFrom(POSITION p, unsigned cellRow, int rows, int cols)
{
    const unsigned width = GetBlockWidth();
    if (width > 0) {
        for (; p; m_list.GetNext(p)) {
            DTxObject* o = textObject(m_list, p);
            if (!o)
                continue;
            // Wrapped, the move is one number of cells for everything behind p. At width 40, an
            // object at row 1, column 38 moved by 3 columns goes from cell 78 to 81, which is row
            // 2, column 1.
            const int64_t moved = linear(o->GetRow(), o->GetCol(), width) + int64_t(rows) * width + cols;
            const unsigned at = textBlockClampCell(moved);
            o->SetRow(at / width);
            o->SetCol(at % width);
        }
        return;
    }
    // The row on which the column shift applies, as it is numbered after the row shift; the loop
    // compares against rows already moved.
    const unsigned targetRow = textBlockClampCell(int64_t(cellRow) + rows);
    int remaining = cols;
    // Unwrapped, rows move to the end of the list, but columns only along the cell's own row. The
    // first object on another row clears the column shift, and without a row shift that ends the
    // loop.
    for (; p && (rows != 0 || remaining != 0); m_list.GetNext(p)) {
        DTxObject* o = textObject(m_list, p);
        if (!o)
            continue;
        o->SetRow(textBlockClampCell(int64_t(o->GetRow()) + rows));
        if (remaining != 0) {
            if (o->GetRow() == targetRow)
                o->SetCol(textBlockClampCell(int64_t(o->GetCol()) + remaining));
            else
                remaining = 0;
        }
    }
}

int DTextBlock::RecalcObjectLengths()
{
    int changed = 0;
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        DTxObject* o = textObject(m_list, p);
        if (!o)
            continue;
        // The length is read before and after the update and compared as signed numbers, because a
        // text may also shrink: from 12 to 9 gives -3 and draws the followers to the left.
        const int before = int(o->GetLength());
        o->UpdateSize();
        const int delta = int(o->GetLength()) - before;
        if (delta == 0)
            continue;
        changed = 1;
        // The rest of the row moves with the object's end; the object
        // itself stays where it starts.
        POSITION next = p;
        m_list.GetNext(next);
        // ShiftFrom decides how far the move reaches: to the end of the row in an unwrapped block,
        // to the end of the list in a wrapped one.
        ShiftFrom(next, o->GetRow(), 0, delta);
    }
    if (changed)
        MarkLayoutChanged();
    return changed;
}

// ----- splitting and joining lines

void DTextBlock::SplitStringsAtLineBreaks()
{
    bool changed = false;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        POSITION here = p;
        DTxObject* o = textObject(m_list, p);
        // Moves on before anything is inserted or deleted, since the object at the current
        // position may be gone afterwards.
        m_list.GetNext(p);
        if (textBlockIsLineBreakChar(o)) {
            ClearObjectRef(o);
            DeleteAt(here);
            changed = true;
            continue;
        }
        auto* s = CachedCast<DTxStaticString>(o);
        if (!s || s->GetText().Find(s->GetLineBreakChar()) < 0)
            continue;
        CObList lines;
        s->SplitIntoLines(lines);
        // Each line leaves the temporary list and passes to the block. Inserting in front of the
        // old string keeps the lines in order; the string itself is deleted last because its
        // position marks the place.
        while (!lines.IsEmpty()) {
            auto* line = static_cast<DBase*>(lines.RemoveHead());
            InsertBefore(here, line);
        }
        ClearObjectRef(s);
        DeleteAt(here);
        changed = true;
    }
    if (changed)
        MarkLayoutChanged();
}

// Answers how many characters were taken out, which Wrap needs to pull the following text up. A
// string without line breaks is not written to at all.
int DTextBlock::StripLineBreaks(DTxStaticString* string)
{
    if (!string)
        return 0;
    const char lineBreak = string->GetLineBreakChar();
    std::string text(string->GetText().c_str());
    const auto count = std::count(text.begin(), text.end(), lineBreak);
    if (count == 0)
        return 0;
    text.erase(std::remove(text.begin(), text.end(), lineBreak), text.end());
    string->SetText(text.c_str());
    return int(count);
}

// Removes line breaks that are objects of their own and moves nothing else. This suits a wrapped
// block, where the cells already put each line on its row.
void DTextBlock::RemoveLineBreakChars()
{
    bool changed = false;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        POSITION here = p;
        DTxObject* o = textObject(m_list, p);
        m_list.GetNext(p);
        if (textBlockIsLineBreakChar(o)) {
            ClearObjectRef(o);
            DeleteAt(here);
            changed = true;
        }
    }
    if (changed)
        MarkLayoutChanged();
}

void DTextBlock::InsertLineBreaks()
{
    bool changed = false;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        DTxObject* o = textObject(m_list, p);
        POSITION q = p;
        m_list.GetNext(q);
        DTxObject* n = textObject(m_list, q);
        if (!o || !n) {
            p = q;
            continue;
        }
        // The argument 0 asks for the end as in an unwrapped block, which is the layout the line
        // breaks are made for.
        const unsigned endRow = o->GetEndRowFor(0), endCol = o->GetEndColFor(0);
        if (o->IsLineBreak() && n->GetRow() == o->GetRow()) {
            // What stands behind a line break on its row goes to the start
            // of the next row, and the rows below move down with it.
            for (POSITION s = q; s; m_list.GetNext(s)) {
                DTxObject* t = textObject(m_list, s);
                if (!t)
                    continue;
                const bool sameRow = t->GetRow() == o->GetRow();
                t->SetRow(t->GetRow() + 1);
                // The column is counted from the cell behind the line break: with the break at
                // column 5, an object at column 8 moves to column 2.
                if (sameRow)
                    t->SetCol(textBlockClampCell(int64_t(t->GetCol()) - o->GetCol() - 1));
            }
            changed = true;
        }
        // One line break for each row to cross: an object that ends at row 2, column 7 with the
        // next one on row 4 gets breaks at (2, 7) and (3, 0). The second one stands for the empty
        // row.
        for (unsigned row = endRow; row < n->GetRow(); ++row) {
            auto* lineBreak = new DTxStaticChar('\x0D', row, row == endRow ? endCol : 0);
            InsertBefore(q, lineBreak);
            changed = true;
        }
        // The new breaks lie in front of q, so going on there does not visit them again.
        p = q;
    }
    if (changed)
        MarkLayoutChanged();
}

// ----- normalising the static text

namespace {

// The text inside a static string or character, or null for other objects. The pointer leads into
// the object and ends with it.
DMultiLangString* staticTextOf(DBase* object)
{
    if (auto* s = dynamic_cast<DTxStaticString*>(object))
        return &s->m_Text;
    if (auto* c = dynamic_cast<DTxStaticChar*>(object))
        return &c->m_Text;
    return nullptr;
}

const DMultiLangString* staticTextOf(const DBase* object)
{
    if (auto* s = dynamic_cast<const DTxStaticString*>(object))
        return &s->m_Text;
    if (auto* c = dynamic_cast<const DTxStaticChar*>(object))
        return &c->m_Text;
    return nullptr;
}

// The project whose static texts hold each language's own text: one in
// text-library mode with several languages (asked once per pass).
DProject* projectOfOwnLanguages()
{
    // Null means that the texts need no care for other languages; the helpers below then answer
    // false without looking at the object.
    DProject* project = GetProject();
    return project && project->IsTextLibraryMode() && project->GetLanguageCount() > 1 ? project : nullptr;
}

// Whether a static text refers to a library entry that holds each
// language's own text: any entry but one typed in this run in the current
// language and not translated since (whose languages all hold what was
// typed). The layout works on the current language's text; joining such a
// text to another there, trimming or splitting it would take the other
// languages' texts away or move them.
bool holdsOwnLanguages(DProject* project, const DBase* object)
{
    const DMultiLangString* text = project ? staticTextOf(object) : nullptr;
    return text && text->GetLibIndex() != 0 && !project->IsFreshText(text->GetLibIndex());
}

// DTextBlock::IsHeldByAnyLanguage for the project of several languages
// (null: one language, and no text is held by another).
bool heldByAnyLanguage(DProject* project, const DBase* object)
{
    const DMultiLangString* text = project ? staticTextOf(object) : nullptr;
    return text && text->GetLibIndex() != 0 && project->AnyLanguageHoldsText(text->GetLibIndex());
}

} // namespace

bool DTextBlock::IsHeldByAnyLanguage(const DTxObject* object)
{
    return heldByAnyLanguage(projectOfOwnLanguages(), object);
}

// Counts the blank cells from the end of a to the start of b. Wrapped, this works across rows: at
// width 40, an end at row 0, column 38 and a start at row 1, column 2 leave 4. Unwrapped, texts on
// different rows have no gap. An overlap gives a negative gap and false.
bool DTextBlock::GapBetween(const DTxObject* a, const DTxObject* b, int64_t& gap) const
{
    const unsigned width = GetBlockWidth();
    if (width > 0) {
        gap = linear(b->GetRow(), b->GetCol(), width) - linear(a->GetEndRow(), a->GetEndCol(), width);
    } else {
        if (b->GetRow() != a->GetEndRow())
            return false;
        gap = int64_t(b->GetCol()) - a->GetEndCol();
    }
    return gap >= 0;
}

// One pass over the static text of a block, run by run, from a list
// position to the end.
struct DTextBlock::Normalizer {
    DTextBlock& block;
    // 0 breaks strings into characters; any other value tidies them.
    int flag;
    bool multiLanguage = IsMultiLanguage();
    DProject* ownLanguages = projectOfOwnLanguages();
    bool changed = false;
    // Set when a string could not be split; it stops the pass, and what was done up to there
    // stays.
    bool failed = false;

    DTxObject* at(POSITION p) const { return textObject(block.m_list, p); }
    POSITION next(POSITION p) const
    {
        block.m_list.GetNext(p);
        return p;
    }
    // Inserts into the list directly, so it must set the parent and add the size itself. The block
    // owns the object afterwards.
    POSITION insertBefore(POSITION p, DBase* object)
    {
        POSITION q = block.m_list.InsertBefore(p, object);
        object->SetParent(&block);
        block.AddSize(object->GetSize());
        return q;
    }
    POSITION insertAfter(POSITION p, DBase* object)
    {
        POSITION q = block.m_list.InsertAfter(p, object);
        object->SetParent(&block);
        block.AddSize(object->GetSize());
        return q;
    }
    // Deletes the object at p; answers the position after it.
    POSITION erase(POSITION p)
    {
        // The following position is taken while p is still valid, and the hints are cleared while
        // the object can still be found through them.
        POSITION after = next(p);
        block.ClearObjectRef(block.GetAt(p));
        block.DeleteAt(p);
        changed = true;
        return after;
    }

    bool Run(POSITION p)
    {
        while (p && !failed)
            p = Step(p);
        return !failed;
    }

    // Handles one object and answers where to go on. That can be an object that has just grown, so
    // it is looked at again and may take in the next text too.
    POSITION Step(POSITION p)
    {
        DTxObject* o = at(p);
        if (!o || !o->IsStaticText())
            return next(p);
        if (flag == 0)
            return o->IsStaticString() ? Explode(p) : next(p);
        return o->IsStaticString() ? TidyString(p) : TidyChar(p);
    }

    // Whether two static texts are close enough to become one.
    bool Mergeable(const DTxObject* a, const DTxObject* b, int64_t& gap) const
    {
        // No following object, a dynamic one, or an overlap rules out joining.
        if (!b || !b->IsStaticText() || !block.GapBetween(a, b, gap))
            return false;
        if (multiLanguage && a->GetRow() != b->GetRow())
            return false;
        // Two texts become one in the current language: in a project of
        // several languages only while neither holds texts of its own in
        // the others (each stays a text of its own otherwise).
        if (holdsOwnLanguages(ownLanguages, b) || (a->IsStaticChar() && holdsOwnLanguages(ownLanguages, a)))
            return false;
        // The length test leaves room for at least one more character below the limit. With the
        // settings of BreakIntoCharacters, length 1 and gap 0, no text with a character in it
        // passes, so nothing is joined while the text is being broken up.
        return gap <= g_settings.gap && gap + a->GetLength() < unsigned(g_settings.longest);
    }

    // Flag 0: one static character per character, each at its cell.
    POSITION Explode(POSITION p)
    {
        auto* s = static_cast<DTxStaticString*>(at(p));
        // A text of several languages stays whole: its characters are
        // those of the current language only.
        if (holdsOwnLanguages(ownLanguages, s))
            return next(p);
        const CString text = s->GetText();
        for (int i = 0; i < text.GetLength(); ++i) {
            // A blank needs no object: the cell stays empty, and the positions of the characters
            // around it keep the distance.
            if (text[i] == ' ')
                continue;
            unsigned row = 0, col = 0;
            s->IndexToCell(i, row, col);
            insertBefore(p, new DTxStaticChar(text[i], row, col));
        }
        return erase(p);
    }

    POSITION TidyString(POSITION p)
    {
        auto* s = static_cast<DTxStaticString*>(at(p));
        // Each round trims the string, splits it or joins it to the next text, and starts over
        // after a split or a join. It ends when neither applies. Splits need a run above the gap
        // and joins a distance within it, so one does not bring back the other.
        for (;;) {
            std::string text(s->GetText().c_str());
            const size_t lead = text.find_first_not_of(' ');
            // A string of blanks shows nothing and is dropped, unless another language has text in
            // its entry.
            if (lead == std::string::npos)
                return heldByAnyLanguage(ownLanguages, s) ? next(p) : erase(p);
            // The blanks before and within a text of several languages
            // keep its place and its runs in every language.
            const bool ownTexts = holdsOwnLanguages(ownLanguages, s);
            if (lead > 0 && !ownTexts) {
                unsigned row = 0, col = 0;
                // The cell of the first visible character is asked for before the blanks go,
                // because the index refers to the text that still has them. The start then moves
                // there, and the character stays in place on the screen.
                s->IndexToCell(int(lead), row, col);
                s->DeleteChars(0, int(lead));
                s->SetRow(row);
                s->SetCol(col);
                text.erase(0, lead);
                changed = true;
            }
            const size_t last = text.find_last_not_of(' ');
            if (last + 1 < text.size()) {
                s->DeleteChars(int(last + 1), int(text.size() - last - 1));
                text.resize(last + 1);
                changed = true;
            }
            // A run of blanks longer than the gap splits the string.
            size_t run = 0, runLength = 0;
            for (size_t i = 0; i < text.size() && !runLength;) {
                if (text[i] != ' ') {
                    ++i;
                    continue;
                }
                // The trailing blanks are gone, so a character that is no blank follows every run
                // and the search finds an end.
                const size_t end = text.find_first_not_of(' ', i);
                if (end - i > size_t(g_settings.gap)) {
                    run = i;
                    runLength = end - i;
                }
                i = end;
            }
            if (runLength && !ownTexts) {
                // The tail is split off behind the blanks before they are deleted, so it keeps its
                // cell. With a gap of 3, AB, five blanks and CD split at index 7; the front part
                // then loses indexes 2 to 6 and becomes AB.
                DTxStaticString* tail = s->SplitAt(int(run + runLength));
                if (!tail) {
                    failed = true;
                    return nullptr;
                }
                s->DeleteChars(int(run), int(runLength));
                insertAfter(p, tail);
                changed = true;
                continue;
            }
            POSITION q = next(p);
            DTxObject* n = at(q);
            int64_t gap = 0;
            if (Mergeable(s, n, gap)) {
                // Behind the room the string takes (in a project of several
                // languages, that of its longest language).
                const size_t room = std::max(size_t(s->GetLength()), text.size());
                // Fills up to where the next text starts on the screen. A string of 4 characters
                // that takes 6 cells, with a gap of 2, gets 4 blanks, so the added text begins 8
                // cells from the start as before.
                std::string added(size_t(gap) + room - text.size(), ' ');
                if (n->IsStaticString())
                    added += static_cast<DTxStaticString*>(n)->GetText().c_str();
                else
                    added += static_cast<DTxStaticChar*>(n)->GetChar();
                s->InsertText(int(text.size()), added.c_str(), int(added.size()));
                // The next object is deleted only after its text has been copied.
                erase(q);
                continue;
            }
            break;
        }
        // One piece is cut off here, and the rest becomes the next object to be tidied: at a limit
        // of 100, 250 characters without blanks end as 100, 100 and 50.
        if (int(s->GetLength()) > g_settings.longest) {
            DTxStaticString* tail = s->SplitAt(g_settings.longest);
            if (!tail) {
                failed = true;
                return nullptr;
            }
            insertAfter(p, tail);
            changed = true;
        }
        // A single character is kept as the simpler object. With several languages it stays a
        // string.
        if (s->GetLength() == 1 && !multiLanguage) {
            insertBefore(p, new DTxStaticChar(s->GetCharAt(0), s->GetRow(), s->GetCol()));
            return erase(p);
        }
        return next(p);
    }

    POSITION TidyChar(POSITION p)
    {
        auto* c = static_cast<DTxStaticChar*>(at(p));
        if (c->GetChar() == ' ')
            return heldByAnyLanguage(ownLanguages, c) ? next(p) : erase(p);
        POSITION q = next(p);
        DTxObject* n = at(q);
        int64_t gap = 0;
        // The character stays as it is, and the pass goes on with its neighbour.
        if (!Mergeable(c, n, gap))
            return q;
        std::string text(1, c->GetChar());
        text.append(size_t(gap), ' ');
        if (n->IsStaticChar()) {
            text += static_cast<DTxStaticChar*>(n)->GetChar();
            // Two characters become one new string. Its position is the answer, so TidyString
            // looks at it next and can join more to it.
            POSITION merged = insertBefore(p, new DTxStaticString(text.c_str(), c->GetRow(), c->GetCol()));
            erase(p);
            erase(q);
            return merged;
        }
        auto* s = static_cast<DTxStaticString*>(n);
        // The character goes in front of the string, and the start moves back to its cell. With
        // the character at column 4 and the string at column 7, three characters are inserted (it
        // and two blanks), so the old text stays in its columns.
        s->InsertText(0, text.c_str(), int(text.size()));
        s->SetRow(c->GetRow());
        s->SetCol(c->GetCol());
        erase(p);
        return q;
    }
};

int DTextBlock::AdjustAllText(int flag)
{
    // The block leaves its parent's total while its objects come and go,
    // and comes back with the size it ends with, whatever happens. While
    // the size bookkeeping is off (a project load) the whole project is
    // sized once at the end: the block is not sized here.
    struct Detached {
        DTextBlock* block;
        DBase* parent;
        explicit Detached(DTextBlock* b) : block(b), parent(b->GetParent())
        {
            // The size leaves the parent's total before anything changes, while it is still the
            // figure that the parent has counted.
            if (parent)
                parent->AddSize(-block->GetSize());
            block->SetParent(nullptr);
            DTxStaticString::EnableSizeComputation(false);
        }
        // The size is computed while the block has no parent, and then goes into the parent's
        // total once and whole. The order must not change.
        ~Detached()
        {
            DTxStaticString::EnableSizeComputation(true);
            if (IsSizeAccounting())
                block->ComputeSize();
            block->SetParent(parent);
            if (parent)
                parent->AddSize(block->GetSize());
        }
    };
    bool changed = false;
    bool ok = true;
    {
        // The braces put the block back under its parent before it is marked as modified and
        // before the message box opens.
        Detached detached(this);
        // Overlaps go first, since GapBetween refuses them and the tidying would leave them in
        // place.
        changed = RemoveOverlaps() != 0;
        Normalizer normalizer{*this, flag};
        ok = normalizer.Run(m_list.GetHeadPosition());
        changed = changed || normalizer.changed;
    }
    if (changed)
        MarkLayoutChanged();
    if (!ok) {
        AfxMessageBox("AdjustAllText", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

bool DTextBlock::NormalizeAt(unsigned row, unsigned col, int flag)
{
    POSITION p = FindPositionFrom(row, col);
    const DTxObject* o = textObject(m_list, p);
    // No static text at the cell is no failure: there is nothing to tidy.
    if (!o || !o->IsStaticText())
        return true;
    // The flag only moves the start back by one object, so that the text in front can take in the
    // text at the cell. The tidying mode below does not depend on it.
    if (flag) {
        POSITION q = p;
        m_list.GetPrev(q);
        if (const DTxObject* before = textObject(m_list, q); before && before->IsStaticText())
            p = q;
    }
    // The run of static text around the cell (at it or next after it): it
    // ends at the first dynamic object behind the cell.
    Normalizer normalizer{*this, 1};
    while (p && !normalizer.failed) {
        // The test comes before the step, so the dynamic object that ends the run is not touched
        // and the text behind it is left alone.
        const DTxObject* at = textObject(m_list, p);
        if (at && !at->IsStaticText() && at->IsBefore(row, col))
            break;
        p = normalizer.Step(p);
    }
    if (normalizer.changed)
        MarkLayoutChanged();
    return !normalizer.failed;
}

// Breaking the static text into characters and joining it again gives
// every piece on the way a library entry of its own (in text-library
// mode). Taken before the break, this puts back afterwards what the texts
// had: a text that comes out as it went in takes its entry back, and with
// it its other languages, or stays an own text; the entries made for
// pieces that no text holds at the end are deleted again.
struct DTextBlock::KeptEntries {
    DTextBlock& block;
    DProject* project = nullptr;
    std::vector<int> keys; // the library's entries before
    // Each static text's entry (0: an own text) and own text, in list order.
    std::vector<std::pair<uint32_t, CString>> texts;

    explicit KeptEntries(DTextBlock& b) : block(b)
    {
        // Where these conditions fail the project stays null, and Restore then does nothing.
        DProject* p = GetProject();
        if (!p || !p->IsTextLibraryMode() || p->IsIndexDisplayMode() || p->UseUnicodeTexts() ||
            !p->GetFirstLanguageTable())
            return;
        project = p;
        // The list has to be sorted, because IsNew searches it by halves.
        keys = p->GetFirstLanguageTable()->GetKeys();
        for (POSITION at = block.m_list.GetHeadPosition(); at; block.m_list.GetNext(at)) {
            if (DMultiLangString* text = staticTextOf(textObject(block.m_list, at)))
                texts.emplace_back(text->GetLibIndex(), text->GetLibIndex() ? CString() : text->GetText());
        }
    }

    // 0 stands for an own text without an entry and is not counted as new.
    bool IsNew(uint32_t index) const { return index != 0 && !std::binary_search(keys.begin(), keys.end(), int(index)); }

    bool EntryText(uint32_t index, CString& text) const
    {
        CStringW wide;
        int unicode = 0;
        return project->GetUserText(index, text, wide, unicode, -1) != 0;
    }

    void Restore()
    {
        if (!project || !project->GetFirstLanguageTable())
            return;
        // What each text held before, by the text it shows now (an entry
        // the layout changed in place shows its new text).
        std::map<std::string, std::deque<std::pair<uint32_t, CString>>> was;
        // The entries are queued by the text they show, in list order, so equal texts get theirs
        // back in turn: two texts OK with entries 5 and 9 take 5 first and 9 second. An entry that
        // can no longer be read is left out.
        for (const auto& [index, own] : texts) {
            CString shown = own;
            if (!index || EntryText(index, shown))
                was[std::string(shown.c_str(), size_t(shown.GetLength()))].emplace_back(index, own);
        }
        std::set<uint32_t> held;
        for (POSITION at = block.m_list.GetHeadPosition(); at; block.m_list.GetNext(at)) {
            DTxObject* object = textObject(block.m_list, at);
            DMultiLangString* text = staticTextOf(object);
            if (!text)
                continue;
            const CString shown = text->GetText();
            auto found = was.find(std::string(shown.c_str(), size_t(shown.GetLength())));
            if (found != was.end() && !found->second.empty()) {
                const auto [index, own] = found->second.front();
                // Taken from the queue even when this text kept its entry, so that later equal
                // texts do not receive one that is already in use.
                found->second.pop_front();
                // Only an entry made since the break is replaced; a text that still has an earlier
                // one keeps it. A remembered index 0 makes it an own text again.
                if (IsNew(text->GetLibIndex())) {
                    if (index)
                        text->SetLibIndex(index);
                    else
                        text->SetPlainText(own);
                    object->ComputeSize(); // another language may be longer
                }
            }
            // Noted after the exchange, so that the entries deleted below are those that no text
            // of the block ends up with.
            held.insert(text->GetLibIndex());
        }
        for (int key : project->GetFirstLanguageTable()->GetKeys())
            if (IsNew(uint32_t(key)) && !held.count(uint32_t(key)))
                project->DeleteUserText(uint32_t(key), 0);
    }
};

int DTextBlock::BreakIntoCharacters()
{
    // With length 1 and gap 0 the normal tidying cuts off one character at a time: ABC becomes A
    // and BC, then A, B and C. The scope ends on return, so the next AdjustAllText joins the
    // pieces with the usual settings.
    SettingsScope scope(1, 0);
    return AdjustAllText(1);
}

int DTextBlock::RemoveOverlaps()
{
    const bool multiLanguage = IsMultiLanguage();
    int count = 0;
    bool shifted = false;
    unsigned firstRow = 0, firstCol = 0;
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        DTxObject* o = textObject(m_list, p);
        POSITION q = p;
        m_list.GetNext(q);
        DTxObject* n = textObject(m_list, q);
        if (!o || !n) {
            p = q;
            continue;
        }
        const unsigned endRow = o->GetEndRow(), endCol = o->GetEndCol();
        // With several languages a text can be longer than the room it was given. The rest is then
        // pushed clear instead of being deleted: with an end at column 12 and the next object at
        // column 9, it moves by 3.
        if (multiLanguage && n->GetRow() == endRow && n->GetCol() < endCol) {
            ShiftFrom(q, n->GetRow(), 0, int(endCol - n->GetCol()));
            shifted = true;
        }
        // The position is read again because the shift may just have cleared the overlap. What
        // still lies under the end of o is deleted.
        if (n->GetRow() < endRow || (n->GetRow() == endRow && n->GetCol() < endCol)) {
            if (count++ == 0) {
                firstRow = n->GetRow();
                firstCol = n->GetCol();
            }
            ClearObjectRef(n);
            DeleteAt(q);
            // p stays, because the object now behind o may be covered as well.
            continue;
        }
        p = q;
    }
    // A row shifted clear of a longer text changed the block as well.
    if (shifted || count)
        MarkLayoutChanged();
    // A shift alone is done without a message and still answers 1; the user is told only about
    // deleted objects.
    if (!count)
        return shifted ? 1 : 0;
    const CString caption(CFormat(LoadResString(IDS_INCONSISTENT_BLOCK), int(GetNo())).c_str());
    // Rows and columns count from 0 inside the block and from 1 in the message.
    const CString text(
        CFormat(LoadResString(IDS_OVERLAPS_DELETED), count, int(firstRow) + 1, int(firstCol) + 1).c_str());
    MessageBoxWithCaption(text, caption, MB_OK | MB_ICONEXCLAMATION);
    return 1;
}

void DTextBlock::SortByPosition()
{
    std::vector<DBase*> items;
    items.reserve(size_t(m_list.GetCount()));
    for (POSITION p = m_list.GetHeadPosition(); p;)
        items.push_back(static_cast<DBase*>(m_list.GetNext(p)));
    // An element that is no text object has no cell and sorts to the front.
    auto key = [](const DBase* b) {
        auto* o = CachedCast<const DTxObject>(b);
        return o ? std::make_pair(o->GetRow(), o->GetCol()) : std::make_pair(0u, 0u);
    };
    auto before = [&](const DBase* a, const DBase* b) { return key(a) < key(b); };
    // A list already in order is left alone, which keeps its positions and the hints valid.
    if (std::is_sorted(items.begin(), items.end(), before))
        return;
    // Objects at the same cell keep their order, so which of them RemoveOverlaps meets first does
    // not depend on the sorting.
    std::stable_sort(items.begin(), items.end(), before);
    // This empties the list without deleting the objects, which are then added again. Every
    // position is new afterwards, so the current position and the hints must go.
    m_list.RemoveAll();
    for (DBase* item : items)
        m_list.AddTail(item);
    m_current = nullptr;
    ClearObjectRef();
}

// ----- width changes

// Where a caret stands relative to the objects, taken before a re-flow and
// applied after it.
struct DTextBlock::Anchor {
    // AfterAll means that no object lies at or behind the caret; the two Before kinds mean that
    // the object found lies behind it. InString keeps the character, and Inside is a caret within
    // an object where no character can be kept.
    enum Kind { AfterAll, BeforeOnOtherRow, BeforeOnSameRow, InString, Inside };
    Kind kind = AfterAll;
    DTxObject* object = nullptr;
    int distance = 0;     // cells from the caret to the object
    int index = 0;        // character index in a string
    int breaksBefore = 0; // line breaks of the string before that index
    // The length before the re-flow. A shorter string afterwards shows that Wrap has taken its
    // line breaks out.
    unsigned lengthBefore = 0;
};

void DTextBlock::SetBlockWidth(unsigned width) { Reflow(width, nullptr, nullptr); }

void DTextBlock::SetBlockWidthWithCaret(unsigned width, unsigned& caretRow, unsigned& caretCol)
{
    Reflow(width, &caretRow, &caretCol);
}

void DTextBlock::Reflow(unsigned width, unsigned* caretRow, unsigned* caretCol)
{
    const unsigned old = GetBlockWidth();
    // Returning here keeps a block with an unchanged width from being marked as modified.
    if (width == old)
        return;
    MarkLayoutChanged();
    const bool caret = caretRow && caretCol;

    // From one width to another the row structure is converted directly. The change to or from 0
    // goes through Unwrap and Wrap further down, where line breaks come into play.
    if (old > 0 && width > 0) {
        if (width < old) {
            // Narrower: every object keeps its place in the flow of cells.
            for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
                if (DTxObject* o = textObject(m_list, p)) {
                    // From width 40 to 20, row 1, column 5 is cell 45 and becomes row 2, column 5.
                    const int64_t at = linear(o->GetRow(), o->GetCol(), old);
                    o->SetRow(unsigned(at / width));
                    o->SetCol(unsigned(at % width));
                }
            }
            if (caret) {
                const int64_t at = linear(*caretRow, *caretCol, old);
                *caretRow = unsigned(at / width);
                *caretCol = unsigned(at % width);
            }
        } else {
            // Wider: every character keeps its row and column.
            KeptEntries entries(*this);
            // A string that wraps at the old width would run on along the wider row if it stayed
            // whole. From width 20 to 40, the last two of 4 characters starting at column 18 stay
            // at row 1, columns 0 and 1, because each is an object of its own. The entries must be
            // noted before this. The caret keeps its row and column too.
            BreakIntoCharacters();
            m_BlockWidth.SetValue(int(width));
            ClearObjectRef();
            AdjustAllText(1);
            entries.Restore();
        }
        m_BlockWidth.SetValue(int(width));
        ClearObjectRef();
        return;
    }

    Anchor anchor;
    if (caret) {
        for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
            DTxObject* o = textObject(m_list, p);
            // Skips the objects that the caret is already past; the first one left is the one it
            // stands in or before.
            if (!o || o->IsAfter(*caretRow, *caretCol))
                continue;
            anchor.object = o;
            if (o->IsBefore(*caretRow, *caretCol)) {
                anchor.kind = *caretRow != o->GetRow() ? Anchor::BeforeOnOtherRow : Anchor::BeforeOnSameRow;
                anchor.distance = int(o->GetCol()) - int(*caretCol);
            } else if (auto* s = CachedCast<DTxStaticString>(o);
                       s && s->CellToIndex(*caretRow, *caretCol, anchor.index)) {
                // Line breaks in front of the caret are counted because Wrap may remove them, and
                // the index must then go back by as many.
                anchor.kind = Anchor::InString;
                const CString& text = s->GetText();
                for (int i = 0; i < anchor.index; ++i)
                    if (text[i] == s->GetLineBreakChar())
                        ++anchor.breaksBefore;
                anchor.lengthBefore = s->GetLength();
            } else {
                anchor.kind = Anchor::Inside;
            }
            break;
        }
    }

    // Strings that Wrap leaves empty are deleted only after the caret has been placed, since the
    // anchor may point to one of them.
    std::vector<POSITION> emptied;
    if (width == 0)
        Unwrap(old);
    else
        emptied = Wrap(width);
    // Set after the objects have been moved and before the caret is placed, so that the ends and
    // cells asked for below belong to the new layout.
    m_BlockWidth.SetValue(int(width));

    if (caret) {
        // Null only for AfterAll, the one case that does not use it.
        DTxObject* o = anchor.object;
        switch (anchor.kind) {
        case Anchor::AfterAll:
            if (const DTxObject* last = textObject(m_list, m_list.GetTailPosition())) {
                *caretRow = last->GetEndRow();
                *caretCol = last->GetEndCol();
            } else {
                *caretRow = *caretCol = 0;
            }
            break;
        case Anchor::BeforeOnOtherRow:
        case Anchor::Inside:
            *caretRow = o->GetRow();
            *caretCol = o->GetCol();
            break;
        case Anchor::BeforeOnSameRow:
            if (width > 0) {
                // The caret keeps its distance in front of the object. At width 40, an object at
                // row 1, column 2 is cell 42; a distance of 5 puts the caret at cell 37, which is
                // row 0, column 37.
                const unsigned at = textBlockClampCell(linear(o->GetRow(), o->GetCol(), width) - anchor.distance);
                *caretRow = at / width;
                *caretCol = at % width;
            } else {
                *caretRow = o->GetRow();
                *caretCol = textBlockClampCell(int64_t(o->GetCol()) - anchor.distance);
            }
            break;
        case Anchor::InString: {
            auto* s = static_cast<DTxStaticString*>(o);
            int index = anchor.index;
            // A caret at index 6 with one line break before it belongs at index 5 once the break
            // is gone.
            if (s->GetLength() < anchor.lengthBefore)
                index -= anchor.breaksBefore;
            // Where the index has no cell any more, the caret goes to the start of the string.
            if (!s->IndexToCell(std::max(index, 0), *caretRow, *caretCol)) {
                *caretRow = s->GetRow();
                *caretCol = s->GetCol();
            }
            break;
        }
        }
    }
    // The positions collected by Wrap are still valid, since nothing has been deleted from the
    // list in the meantime.
    for (POSITION p : emptied) {
        ClearObjectRef(GetAt(p));
        DeleteAt(p);
    }
    ClearObjectRef();
}

// Wrapped to unwrapped: the objects follow each other on one line until a
// line break starts the next.
void DTextBlock::Unwrap(unsigned old)
{
    // row is the line being filled, and base is the cell of the old flow where its column 0 lies.
    // At an old width of 20, an object at row 2, column 3 is cell 43; with base 0 it goes to row
    // 0, column 43.
    unsigned row = 0;
    int64_t base = 0;
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        DTxObject* o = textObject(m_list, p);
        if (!o)
            continue;
        const int64_t at = linear(o->GetRow(), o->GetCol(), old);
        o->SetRow(row);
        o->SetCol(textBlockClampCell(at - base));
        if (textBlockIsLineBreakChar(o)) {
            ++row;
            // The next line starts in the cell behind the line break.
            base = at + 1;
        } else if (o->IsStaticString()) {
            const unsigned endRow = o->GetEndRowFor(0);
            if (endRow != row) {
                row = endRow;
                // A string with line breaks ends on a later line, so base is chosen to make its
                // end fall on its end column. A string at cell 10 with length 8 and end column 3
                // gives base 15, and an object at cell 18 lands at column 3, right behind it.
                base = at + o->GetLength() - o->GetEndColFor(0);
            }
        }
    }
}

// Unwrapped to wrapped: every line starts a new row of the given width
// (also a row that the text reaches without a line break); the line breaks
// inside strings are dropped and their lines follow each other.
std::vector<POSITION> DTextBlock::Wrap(unsigned width)
{
    std::vector<POSITION> emptied;
    // row counts the old lines, base is the new cell where the current line's column 0 lies, and
    // lastEnd is the cell behind the text placed so far.
    unsigned row = 0;
    int64_t base = 0, lastEnd = 0;
    auto newLine = [&]() {
        // The next line starts at the first row boundary behind the text; base + 1 gives an empty
        // line a row too. At width 40, base 0 and lastEnd 45 lead to 80, and an empty line after
        // that leads to 120.
        base = roundUp(std::max(lastEnd, base + 1), width);
        ++row;
    };
    for (POSITION p = m_list.GetHeadPosition(); p; m_list.GetNext(p)) {
        DTxObject* o = textObject(m_list, p);
        if (!o)
            continue;
        // The object still has its old row here, so lines are opened until that row is reached.
        while (o->GetRow() > row)
            newLine();
        // Read before the object is moved, because its end moves with it.
        const unsigned endRow = o->GetEndRowFor(0), endCol = o->GetEndColFor(0);
        const int64_t at = int64_t(o->GetCol()) + base;
        o->SetRow(unsigned(at / width));
        o->SetCol(unsigned(at % width));
        const int64_t length = o->GetLength();
        if (textBlockIsLineBreakChar(o)) {
            // The line break itself takes a cell, so one in the last column does not spill over
            // and one behind it opens a further row.
            lastEnd = std::max(lastEnd, at + 1);
            newLine();
            continue;
        }
        auto* s = CachedCast<DTxStaticString>(o);
        if (s && endRow != row) {
            row = endRow;
            // Sets the start of the line so that what follows on the string's last line stays
            // right behind it. For AB, a line break and CDE at cell 0, with length 6 and end
            // column 3, base is 3, and 2 once the break is stripped; an object at column 3 then
            // goes to cell 5, just behind ABCDE.
            base = at - endCol + length;
            const int stripped = StripLineBreaks(s);
            base -= stripped;
            lastEnd = std::max(lastEnd, at + length - stripped);
            // Only a string left without text: one whose library entry
            // another language lacks counts no length, but keeps its text.
            if (s->GetLength() == 0 && s->GetText().IsEmpty())
                emptied.push_back(p);
            continue;
        }
        lastEnd = std::max(lastEnd, at + length);
    }
    return emptied;
}

// ----- terminal change

int DTextBlock::RemoveUnsupported(int remove)
{
    int result = DBlock::RemoveUnsupported(remove);
    // Without remove the block is left as it is, and the base class's answer stands.
    if (!remove)
        return result;
    TOTextBlock* e = GetTextEncoder();
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    if (!e || !display)
        return result;
    const bool screenSize = m_ScreenSize.IsSupportedByTerminal() != 0;
    auto resetScreenSize = [&]() {
        if (screenSize)
            m_ScreenSize.SetFromRowsColumns(display->GetRows(), display->GetColumns());
    };
    const unsigned width = GetBlockWidth();
    if (width != 0) {
        if (m_BlockWidth.IsSupportedByTerminal()) {
            unsigned target = unsigned(display->GetColumns());
            // A block as wide as the display's alternate screen keeps its width and takes that
            // screen's size; any other one is brought to the normal number of columns.
            if (screenSize && display->HasAltScreenSize() && width == unsigned(display->GetAltScreenColumns())) {
                m_ScreenSize.SetFromRowsColumns(display->GetAltScreenRows(), display->GetAltScreenColumns());
                target = width;
            } else {
                resetScreenSize();
            }
            // SetBlockWidth would ignore an equal width, but the result must not report a change
            // then.
            if (target != width) {
                SetBlockWidth(target);
                result = 1;
            }
        } else {
            // The model has unwrapped blocks only: the rows become lines.
            resetScreenSize();
            // The order counts: the entries are noted, the text is broken up while the old width
            // still gives each character its row and column, and the width is set to 0. The line
            // breaks then go in between the rows, and the text is joined again.
            KeptEntries entries(*this);
            BreakIntoCharacters();
            m_BlockWidth.SetValue(0);
            InsertLineBreaks();
            AdjustAllText(1);
            entries.Restore();
            MarkLayoutChanged();
            result = 1;
        }
    } else {
        if (screenSize && !m_ScreenSize.IsValid())
            resetScreenSize();
        // Here the width is 0. A model that does not accept it gets a wrapped block of its
        // display's width.
        const int code = e->ValidateBlockWidth(m_BlockWidth);
        if (code != 0 && code != kErrAccepted) {
            SetBlockWidth(unsigned(display->GetColumns()));
            // The wrapping has put each line on a row of its own, so the line break objects have
            // no more work to do.
            RemoveLineBreakChars();
            result = 1;
        }
    }

    ClearStatusOptionsNotTaken();
    return result;
}

// ----- checks

int DTextBlock::Verify(void* context)
{
    TOTextBlock* e = GetTextEncoder();
    if (!e) {
        SetErrorCode(kErrAccepted);
        // The base check still runs, so that its findings are logged, but a block that the model
        // has no encoder for does not pass.
        DBlock::Verify(context);
        return 0;
    }
    DDataField* offending = nullptr;
    int result = LogCheckResult(SetErrorCode(e->VerifyTextBlock(this, offending)));
    if (IsVerifying()) {
        const DTxObject* last = textObject(m_list, m_list.GetTailPosition());
        int code = 0;
        // The codes are tried in turn, size, rows, then columns, and the first one found is the
        // one reported.
        if (GetSize() > e->GetMaxBlockSize())
            code = kErrBlockTooLarge;
        const int maxRow = e->GetMaxRow();
        if (!code && maxRow > 0 && last) {
            // The same rule as in HasTooManyRows: an end at column 0 of the row behind the last
            // one is accepted.
            const unsigned endRow = last->GetEndRow(), limit = unsigned(maxRow) + 1;
            if (endRow > limit || (endRow == limit && last->GetEndCol() != 0))
                code = kErrTooManyRows;
        }
        // Only an unwrapped block needs a check of its row length; in a wrapped one the width
        // bounds the rows.
        const int maxLength = GetBlockWidth() == 0 ? e->GetMaxEolRowLength(this) : 0;
        if (!code && maxLength > 0 && last) {
            std::vector<unsigned> ends(size_t(last->GetEndRow()) + 1, 0);
            for (POSITION p = m_list.GetHeadPosition(); p;) {
                const DTxObject* o = textObject(m_list, p);
                m_list.GetNext(p);
                if (!o)
                    continue;
                // An object in front of the last one may end on a lower row than it, so the row is
                // kept within the table.
                const unsigned endRow = std::min(o->GetEndRow(), unsigned(ends.size() - 1));
                for (unsigned row = o->GetRow(); row <= endRow; ++row) {
                    unsigned first = 0, end = 0;
                    if (rowCells(o, row, 0, first, end))
                        ends[row] = std::max(ends[row], end);
                }
            }
            // An entry is the column behind the last used cell and so equals the row's length:
            // with a maximum of 80, a row that fills columns 0 to 79 gives 80 and passes.
            if (std::any_of(ends.begin(), ends.end(), [&](unsigned end) { return end > unsigned(maxLength); }))
                code = kErrTooManyColumns;
        }
        if (code) {
            SetErrorCode(code);
            LogCheckResult(0);
            result = 0;
        }
        const int limit = GetMaxObjects();
        // A limit of 0 or less means that the objects are not counted.
        if (limit > 0) {
            const int count = CountDynamicObjects();
            if (count > limit) {
                SetErrorText(CFormat("Too many objects used in block  (%d objects) Max is %d.", count, limit).c_str());
                LogCheckResult(0);
                result = 0;
            }
        }
    }
    // Called even after a failure, so that the findings of the base class are logged as well; both
    // results must be good.
    const int block = DBlock::Verify(context);
    return result && block ? 1 : 0;
}

// ----- comparison

namespace {

// One unit of the comparison of two blocks' contents: a character that is
// not a blank, at its cell, or a dynamic object.
struct ContentItem {
    char c = 0;
    unsigned row = 0, col = 0;
    DTxObject* object = nullptr;
};

std::vector<ContentItem> contentsOf(const CObList& list)
{
    std::vector<ContentItem> items;
    for (POSITION p = list.GetHeadPosition(); p;) {
        DTxObject* o = textObject(list, p);
        list.GetNext(p);
        if (!o || o->IsEndOfBlock())
            continue;
        // Strings are taken apart into characters, so two blocks that show the same text compare
        // as equal even when it is cut into objects differently. Blanks are left out for the same
        // reason.
        if (auto* s = CachedCast<DTxStaticString>(o)) {
            const CString& text = s->GetText();
            for (int i = 0; i < text.GetLength(); ++i) {
                if (text[i] == ' ')
                    continue;
                ContentItem item;
                item.c = text[i];
                s->IndexToCell(i, item.row, item.col);
                items.push_back(item);
            }
        } else if (auto* c = CachedCast<DTxStaticChar>(o)) {
            if (c->GetChar() != ' ')
                items.push_back({c->GetChar(), c->GetRow(), c->GetCol(), nullptr});
        } else {
            items.push_back({0, o->GetRow(), o->GetCol(), o});
        }
    }
    return items;
}

bool sameContent(const ContentItem& a, const ContentItem& b)
{
    // Two objects compare by their own contents, and a character never matches an object.
    if (a.object || b.object)
        return a.object && b.object && a.object->IsEqual(b.object);
    if (a.c != b.c || a.row != b.row)
        return false;
    // The column of a line break is ignored: it depends on blanks at the end of the row, which do
    // not count.
    return a.c == '\x0D' || a.col == b.col;
}

} // namespace

int DTextBlock::CompareContents(DTextBlock* other, bool report)
{
    const std::vector<ContentItem> mine = contentsOf(m_list), theirs = contentsOf(other->m_list);
    // The longer list sets the count, so a surplus item at the end of either block is a
    // difference.
    const size_t n = std::max(mine.size(), theirs.size());
    for (size_t i = 0; i < n; ++i) {
        if (i < mine.size() && i < theirs.size() && sameContent(mine[i], theirs[i]))
            continue;
        if (report) {
            const ContentItem& at = i < mine.size() ? mine[i] : theirs[i];
            AddVerifyPoint(LoadResString(IDS_TEXTBLOCK) +
                               CFormat(" %d: %d, %d", int(GetNo()), int(at.row) + 1, int(at.col) + 1).c_str(),
                           DBase::GetTypeName(), this);
        }
        // Stops at the first difference. Items are paired by index, so one missing character would
        // make the items behind it look different too.
        return 0;
    }
    return 1;
}

int DTextBlock::IsEqual(const DBase* other)
{
    auto* block = CachedCast<const DTextBlock>(other);
    if (!block || !IsSameType(other))
        return ReportVerifyFailure(0);
    const int report = IsVerifyDiffReport();
    int result = IsHeaderEqualSilently(block);
    if (result) {
        // The report is switched off during the field comparison and put back afterwards, so that
        // a different header gives the one entry made below and not one more per field.
        SetVerifyDiffReport(0);
        result = CompareFieldsWith(this, block, &DTextBlock::EnumFields);
        SetVerifyDiffReport(report);
    }
    if (!result) {
        if (report)
            AddVerifyPoint(LoadResString(IDS_HEADER_DIFFERS) + CFormat(" %d", int(GetNo())).c_str(),
                           DBase::GetTypeName(), this);
        return ReportVerifyFailure(0);
    }
    if (!CompareContents(const_cast<DTextBlock*>(block), report != 0)) {
        if (report)
            AddVerifyPoint(LoadResString(IDS_CONTENTS_DIFFER) + CFormat(" %d", int(GetNo())).c_str(),
                           DBase::GetTypeName(), this);
        return ReportVerifyFailure(0);
    }
    return ReportVerifyFailure(1);
}

// ----- documentation

int DTextBlock::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DTextBlock::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DTextBlock::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    CPageData scratch;
    // The first child page is for the header and the second for the objects. Without page data,
    // both use the scratch page, which is thrown away.
    CPageData* headerPage = page ? page->GetChild(0) : &scratch;
    if (!DBlock::PrintContents(formatter, headerPage, options))
        return 0;
    if (!formatter->PrintSeparator() || !formatter->PrintSeparator())
        return 0;
    // The rows as plain lines; the rule character shows where the cells of
    // the row begin.
    char text[101];
    // Prints columns 0 to 99, which with the closing zero fill the 101 bytes. The loop ends at the
    // first row past the text; an empty block prints no row.
    for (unsigned row = 0; GetRowText(row, 0, 99, text, int(sizeof text)); ++row)
        if (!formatter->PrintLine((CFormat("\t%3u%c", row + 1, '|') + text).c_str()))
            return 0;
    if (!formatter->PrintSeparator())
        return 0;
    const bool compact = formatter->IsCompact() && !m_list.IsEmpty();
    CColumnSpec* previous = nullptr;
    const int widths[] = {17, 8, 10, 15, 6, 9, 12, 1, 1, 1, 5};
    CColumnSpec columns(widths, int(sizeof widths / sizeof widths[0]));
    if (compact) {
        previous = formatter->SetColumnsInChars(&columns);
        if (!formatter->PrintBoldField("TYPE\tCOORD\tSIGNAL\tNAME\tPARAMETERS", "") || !formatter->PrintSeparator()) {
            // The columns are a local object given to the formatter, so the former ones go back on
            // the failing path as well.
            formatter->SetColumns(previous);
            return 0;
        }
    }
    CPageData* objectsPage = page ? page->GetChild(1) : &scratch;
    // The result is kept until the columns have been restored.
    const int result = DContainer::PrintContents(formatter, objectsPage, options);
    if (compact)
        formatter->SetColumns(previous);
    return result;
}
