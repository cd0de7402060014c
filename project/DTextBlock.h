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

class DTxObject;
class DTxStaticString;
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
    // Deletes every object that starts before the end of the one before it;
    // true when any was deleted (the user is told where).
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

    // Moves every object from the one at or after (row, col) on by rows and
    // columns (wrapped: by rows x W + cols cells; unwrapped: down by rows,
    // and the objects that land on the cell's new row right by cols).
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

    // Whether the project uses multiple languages (static text then stays
    // on its rows).
    static bool IsMultiLanguage();

    BlockWidthField m_BlockWidth;
    ScreenSizeField m_ScreenSize;

    static int EnumFields(DBase* object, int index, FieldRef& ref);

protected:
    TOBlock* GetHeaderEncoder() const override;

private:
    struct Normalizer;
    struct Anchor;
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
