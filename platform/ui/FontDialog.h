#pragma once
// The font choice: a face of the screen's fonts, a style, a size in points
// and, with CF_EFFECTS, strikeout, underline and a text colour; on a
// template of its own (so that tests answer it like any dialog).

#include "platform/base/GdiTypes.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"

enum : UINT { IDD_FONT_PLATFORM = 0x7804 };
enum : int {
    IDC_FONT_FACE = 1136,
    IDC_FONT_STYLE = 1137,
    IDC_FONT_SIZE = 1138,
    IDC_FONT_STRIKEOUT = 1040,
    IDC_FONT_UNDERLINE = 1041,
    IDC_FONT_COLOR_LABEL = 1091,
    IDC_FONT_COLOR = 1139,
    IDC_FONT_EFFECTS = 1072,
};

// What the dialog offers.
enum : DWORD {
    CF_SCREENFONTS = 0x00000001,
    CF_INITTOLOGFONTSTRUCT = 0x00000040,
    CF_EFFECTS = 0x00000100,
    CF_TTONLY = 0x00040000,
    CF_SCRIPTSONLY = 0x00000400,
    CF_LIMITSIZE = 0x00002000,
};

class CFontDialog : public CDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    // Starts on the face, style, effects (and the size of the height) of
    // logFont when given. With CF_TTONLY only scalable faces are offered;
    // with CF_LIMITSIZE only the sizes m_nSizeMin to m_nSizeMax. Without
    // CF_EFFECTS the effects and the colour are hidden.
    explicit CFontDialog(const LOGFONT* logFont = nullptr, DWORD flags = CF_SCREENFONTS, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString GetFaceName() const { return m_face; }
    // The chosen size in tenths of a point.
    int GetSize() const { return m_size10; }
    // The chosen font: the height is the size in pixels of the screen.
    void GetCurrentFont(LOGFONT* font) const;
    BOOL IsBold() const { return m_weight >= FW_BOLD; }
    BOOL IsItalic() const { return m_italic; }
    BOOL IsUnderline() const { return m_underline; }
    BOOL IsStrikeOut() const { return m_strikeOut; }
    // The text colour (with CF_EFFECTS); the preset one until changed.
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color) { m_color = color; }

    DWORD m_flags;
    int m_nSizeMin = 8;
    int m_nSizeMax = 72;

private:
    CString m_face;
    LOGFONT m_logFont{};
    int m_size10 = 0;
    LONG m_weight = FW_NORMAL;
    BOOL m_italic = FALSE;
    BOOL m_underline = FALSE;
    BOOL m_strikeOut = FALSE;
    COLORREF m_color = 0;
};

// The colour choice: one of the basic colours or, opened in full, any
// red, green and blue.
enum : UINT { IDD_COLOR_PLATFORM = 0x7806 };
enum : int {
    IDC_COLOR_BASIC = 1141,
    IDC_COLOR_DEFINE = 719,
    IDC_COLOR_RED_LABEL = 726,
    IDC_COLOR_RED = 706,
    IDC_COLOR_GREEN_LABEL = 727,
    IDC_COLOR_GREEN = 707,
    IDC_COLOR_BLUE_LABEL = 728,
    IDC_COLOR_BLUE = 708,
};
enum : DWORD { CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_PREVENTFULLOPEN = 0x4 };

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    // CC_RGBINIT starts on the colour; CC_FULLOPEN shows the red, green and
    // blue edits at once; CC_PREVENTFULLOPEN keeps them closed.
    explicit CColorDialog(COLORREF color = 0, DWORD flags = 0, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    COLORREF GetColor() const { return m_color; }

    // The basic colours in their order, with their names.
    struct BasicColor {
        const char* name;
        COLORREF color;
    };
    static const BasicColor* GetBasicColors(int& count);

    DWORD m_flags;

private:
    void openFull(bool open);
    COLORREF m_color;
    bool m_full = false;
};
