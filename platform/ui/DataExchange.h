#pragma once
// Dialog data exchange: a window's DoDataExchange moves its member
// variables into its controls and back, one DDX_ call per control, and
// UpdateData runs it. Taking a control's text that does not read as the
// member's type tells the user, puts the focus on the control and stops
// the exchange (UpdateData answers false).

#include "platform/ui/Window.h"

class CDataExchange {
public:
    CDataExchange(CWnd* window, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(window) {}

    // The control of the id (the exchange fails when there is none);
    // remembered as the one to get the focus when the exchange fails.
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);
    // Gives the focus to the last prepared control and ends the exchange.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, CStringW& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, unsigned& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
// A check box: 0, 1 or 2 (indeterminate).
void DDX_Check(CDataExchange* dx, int id, int& value);
// A group of radio buttons from the one of the id, in template order, up to
// the next control that is not a radio button or begins a group: the index
// of the checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// A combo box's selected index (-1: none).
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// A combo box's text: saving reads the edit field (or the selected item);
// loading selects the first item that begins with the text, and a combo
// box with an edit field shows the text itself.
void DDX_CBString(CDataExchange* dx, int id, CString& value);
// After a DDX_Text of a number: refuses a value outside min..max, telling
// the user and putting the focus on the control.
void DDV_MinMaxUInt(CDataExchange* dx, unsigned value, unsigned min, unsigned max);
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
// After a DDX_Text of a text: refuses one longer than count characters,
// telling the user and putting the focus on the control.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count);
// Attaches a window object to the control of the id (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
