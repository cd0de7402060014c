#pragma once
// A screen of a character-cell terminal: a block whose objects are text
// objects placed in cells (row, column) in reading order. A block of width
// W > 0 wraps its rows at W cells; a block of width 0 is unwrapped and its
// rows end only at line breaks. The block keeps its static text normalised
// (no blanks at the ends of strings, near texts merged, far ones apart), its
// objects free of overlaps, re-flows them when its width changes, checks its
// rows and objects against the terminal and compares itself with the block
// read back from the terminal character by character.

#include "docmodel/DFScreenSize.h"
#include "docmodel/ObjectKinds.h"
#include "project/DBlock.h"

#include <cstdint>
#include <vector>

class CViewText;
class DTxObject;
class DTxStaticString;
class TextLineStream;
class TOTextBlock;

class DTextBlock : public DBlock {
    DECLARE_SERIAL(DTextBlock)
public:
    // The width of a row in cells; 0 = unwrapped.
    struct BlockWidthField : DUnsigned {
        const char* GetKeyword() const override { return "Blockwidth"; }
        int IsSupportedByTerminal() const override;
        int IsValid() const override;
    };
    struct ScreenSizeField : DFScreenSize {
        int IsSupportedByTerminal() const override;
        int IsValid() const override;
    };

    // Static strings are at most this long; texts closer than the gap are
    // merged, a longer run of blanks splits a string.
    static constexpr int kLongestString = 255;
    static constexpr int kMergeGap = 8;

    DTextBlock();
    explicit DTextBlock(unsigned no);

    // ----- document object operations
    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int GetSize() const override;
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindTextBlock; }
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DTextBlock; }
    int RemoveUnsupported(int remove) override;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override;
    void CopyHeaderFrom(const DBlock* source) override;
    int IsTextBlock() const override { return 1; }

    // ----- layout
    unsigned GetBlockWidth() const { return unsigned(m_BlockWidth.GetValue()); }
    // The end row of the last object (0 when empty).
    unsigned GetLastRow() const;
    // The column after the last used cell of a row (line breaks not
    // counted).
    unsigned GetRowEndCol(unsigned row) const;
    // The characters of a row between two columns (at most size - 1 of them,
    // blanks where no object is, placeholders of dynamic objects), without
    // trailing blanks; false when the row lies after the end of the last
    // object.
    bool GetRowText(unsigned row, unsigned firstCol, unsigned lastCol, char* buffer, int size) const;

    // Re-flows the objects to another width (see the .cpp for the four
    // cases); the caret, when given, moves with the text.
    void SetBlockWidth(unsigned width);
    void SetBlockWidthWithCaret(unsigned width, unsigned& caretRow, unsigned& caretCol);

    // Normalises all static text: flag 0 breaks every string into static
    // characters, flag 1 tidies strings (blanks at the ends, merging,
    // splitting). Removes overlaps first. False when an object could not be
    // made, after the message "AdjustAllText".
    int AdjustAllText(int flag);
    // Deletes every object that starts before the end of the one before it
    // (the user is told where); in a multi-language project the rest of a
    // row that a text grew over is shifted clear of it first. True when the
    // block changed.
    int RemoveOverlaps();
    // Every object recomputes its length; the rest of the row of an object
    // whose length changed is shifted by the difference. True when any
    // length changed.
    int RecalcObjectLengths();
    // Every static string becomes one string per line; line-break static
    // characters are deleted.
    void SplitStringsAtLineBreaks();
    // Sorts the objects by (row, column); objects of one cell keep their
    // order.
    void SortByPosition();
    // Objects that are neither static text nor the end-of-block marker.
    int CountDynamicObjects();
    bool HasTooManyRows() const;
    // HasTooManyRows, telling the user when there are too many.
    bool CheckRows() const;
    // The character codes the editor accepts as text.
    static bool IsTypeableChar(int c);

    // Moves every object from the first one that starts at or after
    // (row, col) on by rows and columns (wrapped: by rows x W + cols cells;
    // unwrapped: down by rows, and the objects that land on the cell's new
    // row right by cols). An object that holds the cell without starting
    // there stays: a string changes its own text around the cell.
    void ShiftCells(unsigned row, unsigned col, int rows, int cols);
    // A line-break static character at the end of every row that is
    // followed by an object on a later row; objects behind a line break on
    // its own row go to the next row. For an unwrapped block.
    void InsertLineBreaks();
    // Deletes every line-break static character.
    void RemoveLineBreakChars();
    // Removes the line breaks of a static string; answers how many.
    int StripLineBreaks(DTxStaticString* string);

    // The search hints: positions of recently found objects. Every change of
    // the layout and every removal clears them (all, or those naming the
    // object).
    void ClearObjectRef(const DBase* object = nullptr);
    // Hint A or B becomes the object before the one at or after the cell.
    void SetSearchHintA(unsigned row, unsigned col);
    void SetSearchHintB(unsigned row, unsigned col);

    // Removals keep the search hints valid.
    DBase* RemoveAt(POSITION position) override;
    DBase* RemoveHead() override;

    // ----- editing, cell by cell. Every operation keeps the objects in
    // reading order without overlaps and the static text normalised, and
    // marks the block and the document modified. An object handed to an
    // insertion belongs to the block once the insertion succeeds (static
    // text may be merged into a string and deleted); after a failure it is
    // still the caller's.

    // The first object, in list order, whose end lies after the cell: the
    // object at the cell or the next one; null when none.
    DTxObject* FindFrom(unsigned row, unsigned col);
    // FindFrom, only when that object holds the cell.
    DTxObject* ObjectAt(unsigned row, unsigned col);
    // Row and column not negative and, in a wrapped block, the column
    // within the width.
    bool IsValidCell(int row, int col) const;
    // Something may be inserted at the cell: it is free, or static text
    // takes the insertion (static text inserted, or a single-language
    // project), or the cell is an object's first cell.
    bool CanInsertAt(unsigned row, unsigned col, bool staticText);
    bool IsFreeOrStaticAt(unsigned row, unsigned col, bool staticFlag);
    // Pads an unwrapped block so that the cell exists: a line break at the
    // end of the cell's row moves to the cell, a string's row gets blanks up
    // to it, rows below the end of the text get line breaks. False when a
    // static character on another row holds the cell. Always true in a
    // wrapped block.
    bool PrepareCell(unsigned row, unsigned col);
    // The terminal memory PrepareCell would add.
    int SizeToPrepare(unsigned row, unsigned col);
    // Inserts the object at the cell, moving the following text on by the
    // object's extent; the caret goes to the object's end.
    bool InsertObjectAt(unsigned& row, unsigned& col, DTxObject* object);
    bool InsertObject(DTxObject* object);
    bool InsertStaticString(unsigned& row, unsigned& col, const char* text);
    bool InsertStaticChar(unsigned& row, unsigned& col, char c);
    // Places the object at a free or static cell without moving the text
    // after it; the caret goes to the object's end.
    bool PlaceObject(unsigned& row, unsigned& col, DTxObject* object);
    // Overwrites the cell with a typed character; the caret goes to the next
    // cell. A dynamic object at the cell refuses it and the caret stays.
    bool TypeChar(unsigned& row, unsigned& col, char c);
    // In a project of several languages, a character typed over a range
    // (up to the end, exclusive) that lies within one static string
    // replaces the range's characters of the current language: the string
    // keeps its entry, and the other languages their texts, as with any
    // edit inside a string. The objects behind the string move on by what
    // it grows. The caret comes back behind the character. False, and
    // nothing changed, for a line break, a project of one language or a
    // range that is not within one string.
    bool TypeOverInString(unsigned& row, unsigned& col, unsigned endRow, unsigned endCol, char c);
    // Deletes the cells from the start up to the end (exclusive) and closes
    // the gap; a range that starts in a dynamic object takes the whole
    // object. The start and end come back as used.
    bool DeleteRange(unsigned& startRow, unsigned& startCol, unsigned& endRow, unsigned& endCol);
    // Deletes the cell at the caret, or the whole dynamic object there.
    bool DeleteChar(unsigned& row, unsigned& col);
    // A new block holding copies of the range, moved to start at (0, 0)
    // and closed by an end-of-block marker at its extent; null on failure.
    // The caller owns it.
    DTextBlock* CopyRange(unsigned startRow, unsigned startCol, unsigned endRow, unsigned endCol);
    // Inserts copies of the source block's objects at the caret (the
    // source takes this block's width); the caret goes to their end.
    bool PasteBlock(unsigned& row, unsigned& col, DTextBlock* source);
    // Normalises the static text around the cell: from the object at the
    // cell (or the next one), or from the object before it when flag is set
    // and both are static text. Nothing when that object is no static text.
    bool NormalizeAt(unsigned row, unsigned col, int flag);
    bool DeleteAtPosition(POSITION position);
    bool DeleteObject(DBase* object);
    // Moves a cell forward (count > 0) or backward (count < 0) count
    // times; backward stops at (0, 0).
    void AdvanceCell(unsigned& row, unsigned& col, int count) const;
    // The cell after a typed character.
    void NextCell(unsigned row, unsigned col, char c, unsigned& nextRow, unsigned& nextCol) const;
    // Every object that meets the range draws itself into the view.
    void RedrawRange(CViewText* view, unsigned row1, unsigned col1, unsigned row2, unsigned col2);

    // ----- the text blocks of the older project format
    // Reads one block from the stream, which stands on its section header:
    // the header keys, the block's own function keys, the object sections
    // and the text rows, from which the objects are then laid out. Nothing
    // is read (and the answer is true) when the header is no "TextBlock".
    // Answers the stream's state after the last entry read. What the block
    // cannot take (a damaged value, an unknown or misplaced line, a text
    // row that names no object, an object no row places, text beyond the
    // last cell) is described in notes when given.
    bool ImportOldFormat(TextLineStream& in, std::vector<CString>* notes = nullptr);

    // Whether the project uses multiple languages (static text then stays
    // on its rows).
    static bool IsMultiLanguage();
    // Whether a static text of a project of several languages holds more
    // than blanks in any of them. Such a text stays, also where the current
    // language holds nothing: the layout, a deletion and a typed blank take
    // it away only when no language holds text, or a deletion its whole
    // room.
    static bool IsHeldByAnyLanguage(const DTxObject* object);

    BlockWidthField m_BlockWidth;
    ScreenSizeField m_ScreenSize;

    static int EnumFields(DBase* object, int index, FieldRef& ref);

protected:
    TOBlock* GetHeaderEncoder() const override;

private:
    struct Normalizer;
    struct Anchor;
    struct Importer;
    struct KeptEntries;
    DTxObject* TextAt(POSITION position) const;
    POSITION FindPositionFrom(unsigned row, unsigned col);
    // Adds a child before a position (at the end for none); answers its
    // position.
    POSITION PlaceBefore(POSITION before, DBase* object);
    // The placement every insertion ends with (no shifting).
    bool InsertAt(unsigned row, unsigned col, DTxObject* object);
    // The end cell of an object at its own cell for this block's width.
    void EndCellOf(const DTxObject* object, unsigned& row, unsigned& col) const;
    // What PrepareCell adds: blanks and line breaks; apply does it.
    bool PrepareCellWith(unsigned row, unsigned col, bool apply, int& blanks, int& lineBreaks);
    // Tells the open cross-reference and list views about an object.
    static void AnnounceToViews(int hint, DBase* object);
    // Moves the objects from a list position on (see ShiftCells); cellRow
    // is the row whose objects also move by cols in an unwrapped block.
    void ShiftFrom(POSITION position, unsigned cellRow, int rows, int cols);
    void Reflow(unsigned width, unsigned* caretRow, unsigned* caretCol);
    void Unwrap(unsigned oldWidth);
    // Answers the strings that lost all their text to stripped line breaks.
    std::vector<POSITION> Wrap(unsigned width);
    // The text-block encoder of the current terminal; null without one.
    static TOTextBlock* GetTextEncoder();
    // Breaks the static text into single characters at their cells.
    int BreakIntoCharacters();
    void MarkLayoutChanged();
    int CompareContents(DTextBlock* other, bool report);
    // Linear distance from the end of a to the start of b; false when b does
    // not follow a on the same line of text.
    bool GapBetween(const DTxObject* a, const DTxObject* b, int64_t& gap) const;

    POSITION m_hintA = nullptr;
    POSITION m_hintB = nullptr;
};
