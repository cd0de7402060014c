#pragma once
// A terminal font that may be resizable and styled: a fixed font plus an
// effect code (3 x 3D effect + shadow), italic and underline. On terminals
// with resizable fonts the size text may be "Resizable", and the cell width
// and height are then free values.
//
// Key line: "<face>,<w>x<h>", on terminals with resizable fonts followed by
// ",<resizable 0/1>,<effect>,<italic>,<underline>".

#include "docmodel/DFFixedFont.h"

class DFFont : public DFFixedFont {
public:
    DFFont() = default;

    int IsKind(int kind) const override { return kind == FieldKind::Font || DFFixedFont::IsKind(kind); }

    // Compares face name and size text only.
    int IsEqual(const DDataField& other) const override;
    // The text, then width, height, effect code, italic and underline.
    void CopyFrom(const DDataField& other) override;
    // The terminal's check for styled fonts, on this font or one of this
    // size text.
    int IsValidText(const char* sizeText) const override;
    void Serialize(CArchive& ar) override;
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;

    // 8, plus "Resizable" on terminals that have resizable fonts.
    int GetSizeCount() const override;
    // As the fixed font, and 8 gives "Resizable".
    CString GetSizeName(int n) const override;
    CString GetCurrentSizeText() const { return m_size; }

    // The terminal has resizable fonts and the size text is "Resizable".
    int IsResizable() const;
    // Stores a free cell size, only when the font is resizable; answers 1.
    int SetResizableSize(unsigned width, unsigned height);

    int IsItalic() const { return m_italic; }
    void SetItalic(int on) { m_italic = on ? 1 : 0; }
    int IsUnderline() const { return m_underline; }
    void SetUnderline(int on) { m_underline = on ? 1 : 0; }
    int GetEffectCode() const { return m_effect; }
    // 0 none, 1 raised, 2 sunken.
    int Get3DEffect() const { return m_effect / 3; }
    // 1 raised, 2 sunken, anything else none; the shadow is kept.
    void Set3DEffect(int effect);
    // 0 none, 3 up, 4 down.
    int GetShadow() const;
    // 3 up, 4 down, anything else none; the 3D effect is kept.
    void SetShadow(int shadow);
    // Italic in bit 7, underline in bit 6, the effect code in bits 0-5: the
    // style byte the terminal receives.
    int GetStyleByte() const;
    void SetStyleByte(int style);
    // Cell height / 8 below 32, 2 from 32 on.
    int GetHeightClass() const;

    // The size text of resizable fonts.
    static CString ResizableText();

protected:
    int CheckWithTerminal() const override;

    int m_effect = 0;
    int m_italic = 0;
    int m_underline = 0;
};
