#pragma once
// Keeps the controls of a resizable dialog or form view in place: each
// control is registered once with the share of the window's growth it
// follows (moving right, getting wider, moving down, getting taller), and
// every size change lays it out afresh from its rectangle at registration.
// Windows only grow this way: a client area smaller than the designed one
// puts every control back where it was designed.

#include "platform/base/CRect.h"
#include "platform/base/Object.h"
#include "platform/ui/Window.h"

#include <memory>
#include <vector>

class UIRubberBandCtrl : public CObject {
public:
    UIRubberBandCtrl(HWND control, const CRect& initial, double moveX, double growX, double moveY, double growY);

    // The rectangle for a client area grown by dx, dy (growth below 0
    // counts as none).
    CRect Layout(int dx, int dy) const;
    HWND GetControl() const { return m_control; }
    const CRect& GetInitialRect() const { return m_initial; }

private:
    CRect m_initial;
    HWND m_control;
    double m_moveX;
    double m_growX;
    double m_moveY;
    double m_growY;
};

class UIRubberBandDlgMgr : public CObject {
public:
    // initialClient: the window's client rectangle as designed.
    UIRubberBandDlgMgr(CWnd* window, const CRect& initialClient);
    ~UIRubberBandDlgMgr() override;

    // Registers a control where it stands now (a combo box by its
    // rectangle with the list opened). False for a window that is gone.
    BOOL AddControl(HWND control, double moveX, double growX, double moveY, double growY);
    BOOL AddControl(CWnd* control, double moveX, double growX, double moveY, double growY);
    BOOL AddControlById(int id, double moveX, double growX, double moveY, double growY);

    // The window's WM_SIZE; cx, cy the new client size. Answers how many
    // controls were moved (those already in place are left alone).
    int OnSize(UINT type, int cx, int cy);
    const CRect& GetOriginalRect() const { return m_initialClient; }
    int GetControlCount() const { return int(m_controls.size()); }

private:
    // The control's rectangle in the managed window's client coordinates.
    bool currentRect(CWnd* control, CRect& rect) const;

    CWnd* m_window;
    CRect m_initialClient;
    std::vector<std::unique_ptr<UIRubberBandCtrl>> m_controls;
};
