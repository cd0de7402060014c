#pragma once
// The base of every object of a text block or an alarm text: it starts at
// one character cell and takes a run of cells in reading order. It answers
// how many cells it takes, where it ends, whether a cell lies before, in or
// after it, and which characters it puts into a row of text.

#include "docmodel/KeywordField.h"
#include "screenobjects/DBlockObject.h"

#include <algorithm>
#include <functional>

class CViewText;
class KeywordTable;
class TextBlockEditor;
class TextLineStream;

class DTxObject : public DBlockObject {
    DECLARE_DYNAMIC(DTxObject)
    DECLARE_FIELD_LEVEL(DTxObject, DBlockObject)
public:
    using TxRowField = KeywordField<DUnsigned, "Row">;
    using TxColField = KeywordField<DUnsigned, "Col">;

    DTxObject() = default;
    DTxObject(unsigned row, unsigned col);

    // "Block 12: Static string, [3,5]".
    void GetTypeName(CString& text) const override { text = GetDescription(); }

    virtual int IsLineBreak() const { return 0; }
    virtual int IsEndOfBlock() const { return 0; }
    virtual unsigned GetLength() const { return 1; }
    virtual unsigned GetEndRow() const { return GetEndRowFor(GetLineWidth()); }
    virtual unsigned GetEndCol() const { return GetEndColFor(GetLineWidth()); }
    virtual unsigned GetEndRowFor(unsigned width) const;
    virtual unsigned GetEndColFor(unsigned width) const;
    virtual void Draw(CViewText*, int) {}
    virtual void DrawInRange(CViewText*, unsigned, unsigned, unsigned, unsigned, int) {}
    // Stores the object's characters of one row; element 0 stands for
    // firstCol.
    virtual void GetRowCells(char*, unsigned, unsigned, unsigned) const {}
    // The object as plain characters (NUL-terminated; the buffer holds
    // size + 1); answers the number of characters.
    virtual int GetDisplayText(char* buffer, int size) const;
    virtual int IsStaticText() const { return 0; }
    virtual int IsStaticChar() const { return 0; }
    virtual int IsStaticString() const { return 0; }

    unsigned GetRow() const { return unsigned(m_Row.GetValue()); }
    unsigned GetCol() const { return unsigned(m_Col.GetValue()); }
    void SetRow(unsigned row) { m_Row.SetValue(int(row)); }
    void SetCol(unsigned col) { m_Col.SetValue(int(col)); }
    TextBlockEditor* GetEditor() const { return m_editor; }
    void SetEditor(TextBlockEditor* editor) { m_editor = editor; }

    // Layout rules of the parent: the text block's "Blockwidth", 0 in an
    // alarm text (one line), 1 under another parent, 0 without one.
    unsigned GetLineWidth() const;
    bool IsUnwrapped() const;
    char GetLineBreakChar() const;

    bool IsBefore(unsigned row, unsigned col) const;
    bool IsAfter(unsigned row, unsigned col) const;
    bool Contains(unsigned row, unsigned col) const { return !IsBefore(row, col) && !IsAfter(row, col); }
    bool IsAt(unsigned row, unsigned col) const { return row == GetRow() && col == GetCol(); }
    bool IntersectsRange(unsigned row1, unsigned col1, unsigned row2, unsigned col2) const;
    bool IntersectsBox(unsigned top, unsigned left, unsigned bottom, unsigned right) const;

    CString GetDescription() const;

    DTxObject& operator=(const DTxObject& other);

    int PrintHeading(CPrintFormatter* formatter, const char* label);
    int PrintHeadingById(CPrintFormatter* formatter, unsigned labelId);
    // A list-form line: the label in capitals, the cell and three columns;
    // a 16-bit column b holds texts of the current language.
    int PrintTableRow(CPrintFormatter* formatter, const char* label, const char* a, const char* b, const char* c);
    int PrintTableRowById(CPrintFormatter* formatter, unsigned labelId, const char* a, const char* b, const char* c);
    int PrintTableRowById(CPrintFormatter* formatter, unsigned labelId, const char* a, const CStringW& b,
                          const char* c);
    // The start of a list-form line, up to column b.
    CString TableRowHead(const char* label, const char* a) const;
    static int PrintChoiceRow(CPrintFormatter* formatter, const char* a, const char* b, const char* c, const char* d);

    TxRowField m_Row;
    TxColField m_Col;

private:
    TextBlockEditor* m_editor = nullptr;
};

// Fixed text typed into the block.
class DTxStaticText : public DTxObject {
    DECLARE_DYNAMIC(DTxStaticText)
public:
    DTxStaticText() = default;
    DTxStaticText(unsigned row, unsigned col) : DTxObject(row, col) {}
    int IsStaticText() const override { return 1; }
};

// Objects that show a value at run time: "#" then "-" in the editor.
class DTxDynamic : public DTxObject {
    DECLARE_DYNAMIC(DTxDynamic)
public:
    DTxDynamic() = default;
    DTxDynamic(unsigned row, unsigned col) : DTxObject(row, col) {}

    void GetRowCells(char* buffer, unsigned row, unsigned firstCol, unsigned lastCol) const override;
    int GetDisplayText(char* buffer, int size) const override;

protected:
    // The reading of an object's section of the earlier format: after the
    // section header, each key line up to the next section goes to take
    // with its id in the table (-1 for an unknown key); blank lines are
    // passed over, any other line ends the section. The stream's state
    // after the last line read.
    static bool ReadImportKeys(TextLineStream& in, KeywordTable& keys, const std::function<void(int id)>& take);

    // No display has more character cells than this; a damaged length read
    // from a file or a terminal is walked no further.
    static constexpr unsigned kMaxWalkedCells = 65535;

    // Visits the placeholder cells: (row, col, character).
    template <class Visit>
    void WalkCells(Visit visit) const
    {
        const unsigned width = GetLineWidth();
        const bool wraps = !IsUnwrapped();
        unsigned row = GetRow(), col = GetCol();
        const unsigned n = std::min(GetLength(), kMaxWalkedCells);
        for (unsigned i = 0; i < n; ++i) {
            if (i > 0 && wraps && width > 0 && col >= width) {
                col = 0;
                ++row;
            }
            visit(row, col, i == 0 ? '#' : '-');
            ++col;
        }
    }
};
