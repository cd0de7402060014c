#pragma once
// Buttons that choose a terminal colour. The button keeps its own copy of
// the colour and shows it as a swatch at its right end, in the terminal's
// palette; releasing the mouse or the space bar on it opens "Color
// Selection", and a change marks the dialog, page or view it sits on
// modified and sends the button's command to the main window. Resting the
// mouse on it shows the palette index in a bubble.

#include "docmodel/DFColor.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CBubble.h"

// One terminal colour painted as the terminal's palette shows it, in a
// black frame. Its clicks go on to its parent.
class CColorField : public CWnd {
    DECLARE_DYNAMIC(CColorField)
public:
    // The colour shown (not owned; null shows nothing but the frame).
    void SetColor(const DFColor* color);
    const DFColor* GetColor() const { return m_color; }

    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    void PassToParent(UINT message, UINT flags, CPoint point);

    const DFColor* m_color = nullptr;
};

class CColorSelectButton : public CButton {
    DECLARE_DYNAMIC(CColorSelectButton)
public:
    enum : int { IDC_SWATCH = 23 };
    // The timer that notices the mouse leaving while the bubble shows.
    enum : UINT { HOVER_TIMER = 1, HOVER_TIMER_PERIOD = 100 };

    CColorSelectButton();
    ~CColorSelectButton() override;

    // Takes a copy of the colour.
    void SetColor(const DFColor& color);
    const DFColor& GetColor() const { return m_color; }
    // The command sent to the main window after a change (0: none).
    void SetCommandId(UINT id) { m_commandId = id; }
    UINT GetCommandId() const { return m_commandId; }
    void SetMarkDirty(int markDirty) { m_markDirty = markDirty; }
    int GetMarkDirty() const { return m_markDirty; }

    // The click action: "Color Selection" on the button's colour.
    virtual void ChooseColor();

    // The swatch (a window once the button was first painted).
    CColorField& GetSwatch() { return m_field; }
    CBubble& GetBubble() { return m_bubble; }
    // The bubble's text; empty while none is asked for.
    const CString& GetBubbleText() const { return m_bubbleText; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate() override;
    void PreSubclassWindow() override;
    void OnPaint() override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnTimer(UINT id) override;
    BOOL OnChildNotify(UINT code) override;
    BOOL DestroyWindow() override;

protected:
    // Opens the dialog and takes a chosen colour; true on OK, with
    // whether the dialog ended dirty.
    bool RunColorDialog(bool& dirty);
    void SendCommand();
    // Shows the swatch while the button is enabled and has a colour.
    void RefreshSwatch();

    bool m_pressed = false;
    // Set by a release that ran the click action, until the click that
    // follows it.
    bool m_released = false;

private:
    void Prepare();
    void ShowSwatchAsState();
    void CreateSwatch();
    void OnMouseMove(UINT flags, CPoint point);

    CColorField m_field;
    CBubble m_bubble;
    DFColor m_color;
    bool m_swatchCreated = false;
    int m_markDirty = 1;
    UINT m_commandId = 0;
    bool m_hover = false;
    bool m_timer = false;
    CPoint m_lastCursor{-1, -1};
    CString m_bubbleText;
};

// Moves a colour between a colour button of the dialog and a field: into
// the button when loading, the button's colour index into the field when
// saving.
class CDataExchange;
void DDX_ColorSelect(CDataExchange* dx, int id, DFColor& color);

// The palette's colour button: its clicks go on as a plain button's (its
// command reaches the main window), and the main frame opens the dialog
// itself with ChooseColorFor.
class CColorSelectButtonModeLess : public CColorSelectButton {
    DECLARE_DYNAMIC(CColorSelectButtonModeLess)
public:
    // "Color Selection" on the button's colour; true when a colour was
    // taken. A dirty dialog marks a dialog parent modified (with the
    // mark-dirty flag set).
    bool ChooseColorFor();

    void ChooseColor() override {}
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    BOOL OnChildNotify(UINT code) override;
};

// A dialog that shows a preview of a colour scheme.
class IColorSchemePreview {
public:
    virtual ~IColorSchemePreview() = default;
    virtual void RefreshPreview() = 0;
};

// The colour button of the colour scheme dialog: after a choice the
// dialog's preview is refreshed.
class CColorSchemeSelectButton : public CColorSelectButton {
    DECLARE_DYNAMIC(CColorSchemeSelectButton)
public:
    void SetSchemeDialog(CWnd* dialog) { m_dialog = dialog; }
    CWnd* GetSchemeDialog() const { return m_dialog; }
    void Pick() { ChooseColor(); }
    void ChooseColor() override;

private:
    CWnd* m_dialog = nullptr;
};
