#pragma once
// A drop-down list of every printable character of the terminal's
// character set (codes 32 to 255), drawn in the terminal font of the
// active text-block editor.

#include "platform/ui/Controls.h"

class CDC;

// What the combo box needs of a terminal text font at the editor's zoom.
class CTerminalCharFont {
public:
    virtual ~CTerminalCharFont() = default;
    virtual int GetCharWidth() const = 0;
    virtual int GetCharHeight() const = 0;
    // Extra pixels between rows.
    virtual int GetRowSpacing() const = 0;
    virtual int GetZoom() const = 0;
    // Draws terminal characters at (x, y) in the DC's colours, each pixel
    // of the font scale x scale pixels large.
    virtual void DrawString(CDC& dc, int x, int y, const char* text, int scale) const = 0;
};

// A view that edits terminal text answers its current font through this.
class ITerminalFontView {
public:
    virtual ~ITerminalFontView() = default;
    virtual const CTerminalCharFont* GetCurrentTextFont() const = 0;
};

class COemCharComboBox : public CComboBox {
    DECLARE_DYNAMIC(COemCharComboBox)
public:
    // A visible drop-down list with a tab stop and a vertical scroll bar,
    // owner-drawn items of variable height that keep their strings, one
    // per character code 32 to 255.
    BOOL Create(const CRect& rect, CWnd* parent, UINT id);

    void MeasureItem(MEASUREITEMSTRUCT* item) override;
    void DrawItem(DRAWITEMSTRUCT* item) override;

    // The font of the text-block editor (view kind 6) of the main frame's
    // active child; null when there is none.
    static const CTerminalCharFont* GetEditorFont();
};
