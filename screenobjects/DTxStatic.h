#pragma once
// The fixed text of text blocks and alarm texts: the static string (a run
// of typed characters, which may hold line breaks), the static character
// and the end-of-block marker. The text block and the alarm text edit their
// text through the operations here.

#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Collections.h"
#include "screenobjects/DTxObject.h"

class DTxStaticString : public DTxStaticText {
    DECLARE_SERIAL(DTxStaticString)
public:
    struct TextField : DFMultiLangText {};

    DTxStaticString() = default;
    DTxStaticString(const char* text, unsigned row, unsigned col);

    // ----- document object operations
    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int IsSupportedByTerminal() const override { return 1; }
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindTxStaticString; }
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DTxStaticString; }
    void ComputeSize() override;

    // ----- text objects
    // The room the text takes: in text-library mode its longest language.
    unsigned GetLength() const override { return unsigned(m_Text.GetTextLength()); }
    unsigned GetEndRowFor(unsigned width) const override;
    unsigned GetEndColFor(unsigned width) const override;
    void GetRowCells(char* buffer, unsigned row, unsigned firstCol, unsigned lastCol) const override;
    int GetDisplayText(char* buffer, int size) const override;
    int IsStaticString() const override { return 1; }
    // The length of the current text (the library text, or "Text deleted"
    // when the entry is gone).
    virtual int GetCurrentTextLength() const { return m_Text.GetText().GetLength(); }

    // ----- characters
    char GetCharAt(int index) const;
    void GetText(CString& out) const { out = m_Text.GetText(); }
    const CString& GetText() const { return m_Text.GetText(); }
    int SetText(const char* text);
    CString AssignText(const char* text);
    void SetCharAt(int index, char c);
    void InsertChar(int index, char c) { InsertRepeated(index, c, 1); }
    void InsertRepeated(int index, char c, int count);
    void InsertText(int index, const char* text, int count);
    int DeleteChars(int index, int count);
    // The characters from index on as a new string at that index's cell;
    // null when the index is at or past the end. The caller owns it.
    DTxStaticString* SplitAt(int index);

    // ----- cells
    bool IndexToCell(int index, unsigned& row, unsigned& col) const
    {
        return IndexToCellFor(GetLineWidth(), index, row, col);
    }
    bool IndexToCellFor(unsigned width, int index, unsigned& row, unsigned& col) const;
    bool CellToIndex(unsigned row, unsigned col, int& index) const
    {
        return LocateCell(GetLineWidth(), row, col, index);
    }
    bool LocateCell(unsigned width, unsigned row, unsigned col, int& index) const;
    bool GetRowText(unsigned row, CString& text) const;
    int GetRowLength(unsigned row) const;
    // This string's copy, then one new string per further line, each
    // without its line break; the caller owns the objects in the list.
    void SplitIntoLines(CObList& list) const;

    static void EnableSizeComputation(bool on);

    TextField m_Text;

private:
    // Where each line of the line layout starts: offsets of the characters
    // after each line break.
    int LineStart(unsigned lineIndex) const;
};

class DTxStaticChar : public DTxStaticText {
    DECLARE_SERIAL(DTxStaticChar)
public:
    // Written under the key "Char" by the class itself.
    struct TextField : DFMultiLangText {};

    DTxStaticChar() { ComputeSize(); }
    explicit DTxStaticChar(char c) { SetChar(c); }
    DTxStaticChar(unsigned row, unsigned col) : DTxStaticText(row, col) { ComputeSize(); }
    DTxStaticChar(char c, unsigned row, unsigned col) : DTxStaticText(row, col) { SetChar(c); }

    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindTxStaticChar; }
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DTxStaticChar; }

    int IsLineBreak() const override { return GetChar() == '\x0D'; }
    unsigned GetEndRowFor(unsigned width) const override;
    unsigned GetEndColFor(unsigned width) const override;
    void GetRowCells(char* buffer, unsigned row, unsigned firstCol, unsigned lastCol) const override;
    int GetDisplayText(char* buffer, int size) const override;
    int IsStaticChar() const override { return 1; }

    void SetChar(char c);
    char GetChar() const
    {
        const CString& text = m_Text.GetText();
        return text.IsEmpty() ? 0 : text[0];
    }

    TextField m_Text;
};

class DTxEndOfBlock : public DTxObject {
    DECLARE_SERIAL(DTxEndOfBlock)
public:
    DTxEndOfBlock() = default;
    DTxEndOfBlock(unsigned row, unsigned col) : DTxObject(row, col) {}

    int IsSupportedByTerminal() const override { return 1; }
    int GetTypeId() const override { return kKindTxEndOfBlock; }
    DBase* CreateSameType() const override { return new DTxEndOfBlock; }
    int IsEndOfBlock() const override { return 1; }
};
