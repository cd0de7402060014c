#pragma once
// An external key panel as its picture: the dialog is the size of the
// panel's picture, shows a tip for the key, LED or text strip under the
// mouse (while the program's tool tips are on), and a double click edits
// what lies under the mouse.

#include "platform/ui/Dialog.h"
#include "ui/framework/CBubble.h"

class DKkey;
class TerminalPainter;

class CDiaKkey : public CDialog {
    DECLARE_DYNAMIC(CDiaKkey)
public:
    enum : UINT { IDD = 650 };

    // The panel is not owned.
    CDiaKkey(DKkey* panel, CWnd* parent = nullptr);
    ~CDiaKkey() override;

    CBubble& GetBubble() { return m_bubble; }
    // The tip shown now; empty while none is.
    const CString& GetTipText() const { return m_tipText; }

    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL DestroyWindow() override;

private:
    TerminalPainter* Painter() const;
    void OnMouseMove(CPoint point);
    bool TipsWanted() const;

    DKkey* m_panel = nullptr;
    CBubble m_bubble;
    CString m_tipText;
    int m_tipShown = 0;
};
