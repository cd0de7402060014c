#pragma once
// A font of the terminal's character generator: a face name and a size text
// "<width>x<height>" of the character cell. Key "Font"; text form
// "Standard,8x8". Which sizes a terminal offers is the terminal's check.

#include "docmodel/DDataField.h"

class DFFixedFont : public DDataField {
public:
    DFFixedFont() = default;

    const char* GetKeyword() const override { return "Font"; }
    int IsKind(int kind) const override { return kind == FieldKind::FixedFont || DDataField::IsKind(kind); }

    // "<face>,<size text>".
    void ToString(CString& text) const override;
    // The text up to the first comma becomes the face name, the text after
    // it up to the next comma the size (SetSize); each part at most 99
    // characters. An empty part changes nothing from there on.
    void FromString(const char* text) override;
    int IsEqual(const DDataField& other) const override;
    void CopyFrom(const DDataField& other) override;
    // The current terminal's check for this font (valid without a terminal).
    int IsValid() const override;
    // The same check for a font of this size text.
    int IsValidText(const char* sizeText) const override;
    void Serialize(CArchive& ar) override;
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;

    // The size text; "%ux%u" scanned from it sets the cell width and height
    // (both stay when the text does not give both).
    virtual void SetSize(const char* text);
    virtual int GetSizeCount() const { return 8; }
    // Size n of the offered list: "5x5", "6x8", "8x8", "8x16", "12x16",
    // "16x8", "16x16", "32x32"; any other n the empty text.
    virtual CString GetSizeName(int n) const;
    const CString& GetSizeText() const { return m_size; }

    const CString& GetName() const { return m_face; }
    void SetName(const char* face) { m_face = face ? face : ""; }
    unsigned GetCellWidth() const { return m_width; }
    unsigned GetCellHeight() const { return m_height; }
    unsigned GetWidthClass() const { return m_width / 8; }

protected:
    // The face and size text the other's text gives when read, where both
    // its parts come back whole (answers false and changes nothing
    // otherwise). The size text is read for the cell size (SetSize) only
    // with readSize: a copy that takes the other's cell size leaves it.
    bool CopyWholeParts(const DFFixedFont& other, bool readSize);
    // The terminal's font check for this field; 0 when accepted.
    virtual int CheckWithTerminal() const;

    CString m_face = "Standard";
    CString m_size = "8x8";
    unsigned m_width = 8;
    unsigned m_height = 8;
};
