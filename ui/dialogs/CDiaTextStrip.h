#pragma once
// "Text strip": one printed label of the front panel (beside its function
// keys and LEDs) or of an external key panel. The text is edited in an edit
// that has the strip's size on the panel, its font, its colours and its
// alignment, so that it shows the strip as it will be printed. OK stores
// the strip in the panel's or the project's strip list (an empty strip is
// removed) and tells the views.

#include "platform/ui/Gdi.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CTextStripEdit.h"

#include <memory>

class DKkey;
class DTextStrip;
class DTextStripContainer;

class CDiaTextStrip : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaTextStrip)
public:
    enum : UINT { IDD = 377 };
    enum : int {
        IDC_TEXT_GROUP = 868,
        IDC_TEXT = 296,
        IDC_HORZ_GROUP = 867,
        IDC_LEFT = 702,
        IDC_CENTERED = 703,
        IDC_RIGHT = 704,
        IDC_VERT_GROUP = 869,
        IDC_TOP = 705,
        IDC_MIDDLE = 706,
        IDC_BOTTOM = 707,
        IDC_FONT = 781,
        IDC_BACKGROUND = 570,
    };

    // The strip of that number of the key panel, or of the project's front
    // panel without one.
    CDiaTextStrip(int stripNo, DKkey* panel, CWnd* parent = nullptr);
    ~CDiaTextStrip() override;

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    void Apply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;

    // The edited strip (after OK: as stored).
    const DTextStrip& GetStrip() const { return *m_strip; }
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetBackgroundColor() const { return m_bgColor; }
    int GetPointSize() const { return m_pointSize; }
    CTextStripEdit& GetEdit() { return m_edit; }

    // The edit's size for a strip's rectangle on the printed sheet
    // (millimetres) at the display's pixels per inch; false when the
    // rectangle is not known (a zero left or top edge, or no extent).
    static bool StripEditSize(double left, double top, double right, double bottom, int pixelsX, int pixelsY,
                              int& width, int& height);

private:
    DTextStripContainer* container() const;
    // The font of the LOGFONT and point size, in the edit.
    void applyFont();
    void onAlignment(int index);
    void onFont();
    void onBackground();

    int m_stripNo;
    DKkey* m_panel;
    std::unique_ptr<DTextStrip> m_strip;
    // 0 left, 1 centred, 2 right; 0 top, 1 centre, 2 bottom.
    int m_horizontal = 0;
    int m_vertical = 0;
    CString m_text;
    LOGFONT m_logFont{};
    int m_pointSize = 0;
    COLORREF m_textColor = 0;
    COLORREF m_bgColor = 0;
    CFont m_font;
    CBrush m_brush;
    CTextStripEdit m_edit;
};
