/*
 * Works out a linear scaling from two pairs of range ends and hands it back to the caller's
 * windows or variables. InitControls fills the edits from the caller and derives the controller
 * range by inverting the current scaling. After that, typing in one of the four range edits
 * reaches Recalculate through OnCommand, and Apply copies the texts back. The edits themselves
 * hold the working state, so each step reads its numbers from their text again.
 */
#include "ui/sheets/CDiaOffsetGainCalc.h"

#include "platform/base/CLocale.h"

#include <climits>

IMPLEMENT_DYNAMIC(CDiaOffsetGainCalc, CDiaGeneral)

namespace {

// A number as the calculator reads it, in single precision: the whole
// text a number (blanks around it allowed); false for anything else.
bool offsetGainCalcRead(const CString& text, double& value)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    char* end = nullptr;
    const double read = CStrToD(t.c_str(), &end);
    // The whole text must be used up: "12abc" stops at the a and is refused, with value left
    // untouched.
    if (end == t.c_str() || *end != 0)
        return false;
    value = double(float(read));
    return true;
}

// %g keeps six significant digits: 1234567 shows as 1.23457e+06.
CString offsetGainCalcShow(double value) { return CString(CFormat("%g", value).c_str()); }

} // namespace

// The two shorter constructors delegate here with null windows, so that showPanelEnd and
// writePanelEnd fall through to the reals or integers.
CDiaOffsetGainCalc::CDiaOffsetGainCalc(CWnd* lowerWindow, CWnd* upperWindow, CWnd* offsetWindow, CWnd* gainWindow,
                                       CWnd* parent, double* realLower, double* realUpper, int* intLower, int* intUpper)
    : CDiaGeneral(IDD, parent), m_lower{lowerWindow, realLower, intLower}, m_upper{upperWindow, realUpper, intUpper},
      m_offsetWindow(offsetWindow), m_gainWindow(gainWindow)
{
}

CDiaOffsetGainCalc::CDiaOffsetGainCalc(double* lower, double* upper, CWnd* offsetWindow, CWnd* gainWindow, CWnd* parent)
    : CDiaOffsetGainCalc(nullptr, nullptr, offsetWindow, gainWindow, parent, lower, upper)
{
}

CDiaOffsetGainCalc::CDiaOffsetGainCalc(int* lower, int* upper, CWnd* offsetWindow, CWnd* gainWindow, CWnd* parent)
    : CDiaOffsetGainCalc(nullptr, nullptr, offsetWindow, gainWindow, parent, nullptr, nullptr, lower, upper)
{
}

// The first source given wins, in the order window, real, integer; writePanelEnd uses the same
// order, so a value returns to where it came from.
void CDiaOffsetGainCalc::showPanelEnd(const PanelEnd& end, int id)
{
    if (end.window)
        SetDlgItemText(id, end.window->GetWindowText());
    else if (end.real)
        SetDlgItemText(id, offsetGainCalcShow(*end.real));
    else if (end.integer)
        SetDlgItemText(id, offsetGainCalcShow(*end.integer));
}

void CDiaOffsetGainCalc::InitControls()
{
    CDiaGeneral::InitControls();
    showPanelEnd(m_lower, IDC_PANEL_LOWER);
    showPanelEnd(m_upper, IDC_PANEL_UPPER);
    if (m_offsetWindow)
        SetDlgItemText(IDC_OFFSET, m_offsetWindow->GetWindowText());
    if (m_gainWindow)
        SetDlgItemText(IDC_GAIN, m_gainWindow->GetWindowText());
    // The controller range the caller's scaling maps onto the panel
    // range; without a gain to divide by (0, or no number) it stays empty.
    double offset = 0, gain = 0;
    if (offsetGainCalcRead(GetDlgItemText(IDC_OFFSET), offset) && offsetGainCalcRead(GetDlgItemText(IDC_GAIN), gain) &&
        gain != 0) {
        const struct {
            int panel;
            int controller;
        } ends[] = {{IDC_PANEL_LOWER, IDC_CONTROLLER_LOWER}, {IDC_PANEL_UPPER, IDC_CONTROLLER_UPPER}};
        // With offset 10 and gain 2, a panel range of 10 to 110 gives (10 - 10) / 2 = 0 and (110 -
        // 10) / 2 = 50. Each end is handled alone, so a panel text that is no number leaves only
        // its own partner empty.
        for (const auto& e : ends) {
            double panel = 0;
            if (offsetGainCalcRead(GetDlgItemText(e.panel), panel))
                SetDlgItemText(e.controller, offsetGainCalcShow((panel - offset) / gain));
        }
    }
    // Set last, so that change notifications caused by filling the edits do not recalculate.
    m_initialised = true;
}

void CDiaOffsetGainCalc::Recalculate()
{
    double p1 = 0, p2 = 0, c1 = 0, c2 = 0;
    if (!offsetGainCalcRead(GetDlgItemText(IDC_PANEL_LOWER), p1) ||
        !offsetGainCalcRead(GetDlgItemText(IDC_PANEL_UPPER), p2) ||
        !offsetGainCalcRead(GetDlgItemText(IDC_CONTROLLER_LOWER), c1) ||
        !offsetGainCalcRead(GetDlgItemText(IDC_CONTROLLER_UPPER), c2))
        return;
    // A zero controller span would divide by zero, and a zero panel span would give a gain of 0,
    // which InitControls cannot invert.
    if (p2 - p1 == 0 || c2 - c1 == 0)
        return;
    // Panel 10 to 110 over controller 0 to 50 gives a gain of 100 / 50 = 2 and an offset of 110 -
    // 50 * 2 = 10.
    const double gain = (p2 - p1) / (c2 - c1);
    SetDlgItemText(IDC_GAIN, offsetGainCalcShow(gain));
    SetDlgItemText(IDC_OFFSET, offsetGainCalcShow(p2 - c2 * gain));
}

BOOL CDiaOffsetGainCalc::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The range test below relies on the four input ids being consecutive, 1001 to 1004. Offset
    // and gain lie outside it, so typing there does not overwrite them.
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    // Only what the user types into the edit that has the focus: the
    // program's own updates do not recalculate.
    if (m_initialised && code == EN_CHANGE && id >= IDC_CONTROLLER_LOWER && id <= IDC_PANEL_UPPER) {
        CWnd* focus = GetFocusWindow();
        if (focus && focus == GetDlgItem(id))
            Recalculate();
    }
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDiaOffsetGainCalc::writePanelEnd(const PanelEnd& end, int id)
{
    const CString text = GetDlgItemText(id);
    if (end.window) {
        // A window gets the text as typed, without a check that it is a number.
        end.window->SetWindowText(text);
        return;
    }
    // A text that is no number leaves the caller's value as it was.
    double value = 0;
    // For an integer the range is checked before the cast, because converting an out-of-range
    // double is undefined; a fraction is cut off, so 12.7 is stored as 12.
    if (end.real && offsetGainCalcRead(text, value))
        *end.real = value;
    else if (end.integer && !end.real && offsetGainCalcRead(text, value) && value >= INT_MIN && value <= INT_MAX)
        *end.integer = int(value);
}

void CDiaOffsetGainCalc::Apply()
{
    CDiaGeneral::Apply();
    // Offset and gain are copied as they stand in the edits, whether calculated or typed by hand.
    if (m_offsetWindow)
        m_offsetWindow->SetWindowText(GetDlgItemText(IDC_OFFSET));
    if (m_gainWindow)
        m_gainWindow->SetWindowText(GetDlgItemText(IDC_GAIN));
    writePanelEnd(m_lower, IDC_PANEL_LOWER);
    writePanelEnd(m_upper, IDC_PANEL_UPPER);
}
