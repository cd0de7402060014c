/*
 * Runs a find window over the active table view: it gathers the search text and options into one
 * request, hands that to the view, and supplies the comparison for testing texts against it.
 * Activating the window runs BeginFind, which picks the target and lets it adjust the request;
 * OnNext then looks the target up again and asks for the next match. The search text is held in
 * three forms, ANSI in m_text and OEM and 16-bit in m_request, which have to be refreshed
 * together.
 */
#include "ui/views/CSearchView.h"

#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "ui/framework/OemText.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CFormViewGeneral.h"

#include <string>

IMPLEMENT_DYNAMIC(CSearchView, CDialog)

namespace {

// Letters and digits of the scripts the terminals' code pages carry.
bool searchIsWordChar(char16_t c)
{
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return true;
    // 0xD7 and 0xF7, the multiplication and division signs, sit among the Latin letters but count
    // as word breaks. So does the underscore, which none of the ranges covers: OUT is a whole word
    // in OUT_1.
    if (c >= 0xC0 && c <= 0x24F)
        return c != 0xD7 && c != 0xF7;
    return (c >= 0x386 && c <= 0x3FF) || (c >= 0x400 && c <= 0x4FF);
}

// Maps one character to exactly one, so a text keeps its length when folded. Characters outside
// the handled ranges come back unchanged.
char16_t searchUpper(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return char16_t(c - 0x20);
    // This capital lies outside Latin-1; subtracting 0x20 would give 0xDF, a different letter.
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A: capital and small letters in pairs.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? char16_t(c - 1) : c;
    // Here the capitals have the odd codes, the reverse of the runs above: 0x17A becomes 0x179,
    // and 0x179 stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : char16_t(c - 1);
    // The final sigma 0x3C2 is left out because 0x3A2, 0x20 below it, is not a letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return char16_t(c - 0x20);
    if (c >= 0x430 && c <= 0x44F)
        return char16_t(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)
        return char16_t(c - 0x50);
    return c;
}

std::u16string searchUpperText(std::u16string text)
{
    for (char16_t& c : text)
        c = searchUpper(c);
    return text;
}

std::u16string searchWide(const CStringW& text) { return std::u16string(text.c_str(), size_t(text.GetLength())); }

} // namespace

CSearchView::CSearchView() : CDialog(IDD) { m_request.dialog = this; }

bool CSearchView::Matches(const SearchRequest& request, const std::u16string& in)
{
    std::u16string what = searchWide(request.wideText);
    if (what.empty())
        return false;
    std::u16string text = in;
    if (!request.matchCase) {
        text = searchUpperText(text);
        what = searchUpperText(what);
    }
    // With wholeWord a rejected occurrence does not end the search. OUT in "OUTER OUT" fails at 0,
    // where E follows, and passes at 6, between the space and the end of the text.
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + what.size())) {
        if (!request.wholeWord)
            return true;
        const size_t end = at + what.size();
        const bool before = at == 0 || !searchIsWordChar(text[at - 1]);
        const bool after = end == text.size() || !searchIsWordChar(text[end]);
        if (before && after)
            return true;
    }
    return false;
}

bool CSearchView::MatchText(const char* text) const
{
    // The terminal's texts and the request's are both in its code page.
    SearchRequest request = m_request;
    // Works on a copy whose 16-bit text is made anew from the OEM form, so both sides of the
    // comparison go through the same code page conversion. A null text is compared as an empty one
    // and matches nothing.
    request.wideText = MultiByteToWide(GetOemCodePage(), m_request.text.view());
    return Matches(request, searchWide(MultiByteToWide(GetOemCodePage(), text ? text : "")));
}

bool CSearchView::MatchText(const CStringW& text) const { return Matches(m_request, searchWide(text)); }

BOOL CSearchView::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edit.SubclassDlgItem(IDC_TEXT, this);
    m_edit.SetUnicodeMode(0);
    m_request.direction = 1;
    showMembers();
    return TRUE;
}

CFormViewGeneral* CSearchView::findTarget(int kind) const
{
    // The cast gives null both for a missing view and for one of another class, so callers have a
    // single failure to handle.
    auto* view = dynamic_cast<CFormViewGeneral*>(FindView(kind, 0));
    return view && view->CanFind() ? view : nullptr;
}

// Refreshes all three forms of the text from whichever one the edit holds. The direction is not
// read here: OnCommand keeps it current as the buttons are clicked.
void CSearchView::takeControls()
{
    if (m_edit.GetUnicodeMode()) {
        // The 16-bit text as typed, and its form in the terminal's code page.
        m_request.unicode = 1;
        m_request.wideText = m_edit.GetWideText();
        m_text = WideToMultiByte(GetAnsiCodePage(), searchWide(m_request.wideText));
        m_request.text = AnsiToOem(m_text.view());
    } else {
        // An OEM edit on the terminal font holds the terminal's text itself.
        const CString typed = GetDlgItemText(IDC_TEXT);
        const bool convert = NeedsOemConversion(&m_edit);
        m_request.unicode = 0;
        m_text = convert ? typed : OemToAnsi(typed.view());
        m_request.text = convert ? AnsiToOem(typed.view()) : typed;
        m_request.wideText = MultiByteToWide(GetAnsiCodePage(), m_text.view());
    }
    m_request.wholeWord = IsDlgButtonChecked(IDC_WHOLE_WORD) == BST_CHECKED;
    m_request.matchCase = IsDlgButtonChecked(IDC_MATCH_CASE) == BST_CHECKED;
    m_request.currentLanguageOnly = IsDlgButtonChecked(IDC_CURRENT_LANGUAGE) == BST_CHECKED;
}

void CSearchView::showMembers()
{
    if (m_edit.GetUnicodeMode())
        m_edit.SetWideText(m_request.wideText);
    else
        SetDlgItemText(IDC_TEXT, NeedsOemConversion(&m_edit) ? m_text : AnsiToOem(m_text.view()));
    CheckDlgButton(IDC_WHOLE_WORD, m_request.wholeWord ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MATCH_CASE, m_request.matchCase ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CURRENT_LANGUAGE, m_request.currentLanguageOnly ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_UP, m_request.direction < 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DOWN, m_request.direction < 0 ? BST_UNCHECKED : BST_CHECKED);
}

void CSearchView::enableControls(bool on)
{
    // Clearing the flags first makes the calls below disable the options too. When switching on,
    // the flags stay as they are and decide option by option.
    if (!on) {
        m_request.enableWholeWord = m_request.enableCurrentLanguage = m_request.enableMatchCase = 0;
        m_request.enableUp = m_request.enableDown = 0;
    }
    auto enable = [this](int id, bool flag) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(flag ? TRUE : FALSE);
    };
    enable(IDC_WHOLE_WORD, m_request.enableWholeWord);
    enable(IDC_CURRENT_LANGUAGE, m_request.enableCurrentLanguage);
    enable(IDC_MATCH_CASE, m_request.enableMatchCase);
    enable(IDC_UP, m_request.enableUp);
    enable(IDC_DOWN, m_request.enableDown);
    m_edit.EnableWindow(on ? TRUE : FALSE);
    enable(IDOK, on);
}

// Without an active project window the earlier target and controls are left untouched. A window
// whose view cannot be searched, or refuses the request, disables the controls instead.
void CSearchView::BeginFind()
{
    auto* frame = dynamic_cast<CZPMdiChildWnd*>(GetActiveChildFrame());
    if (!frame)
        return;
    m_kind = frame->GetViewKind();
    m_target = findTarget(m_kind);
    if (!m_target) {
        enableControls(false);
        return;
    }
    // What is in the controls has to be taken before the edit may change its mode and showMembers
    // writes over it.
    takeControls();
    if (!m_target->BeginFind(m_request)) {
        enableControls(false);
        return;
    }
    // The text is typed in 16-bit form where the view searches 16-bit
    // texts.
    m_edit.SetUnicodeMode(m_request.unicode);
    // The form that matches the edit's mode is the source here, and the other two are derived from
    // it.
    if (m_request.unicode) {
        m_text = WideToMultiByte(GetAnsiCodePage(), searchWide(m_request.wideText));
        m_request.text = AnsiToOem(m_text.view());
    } else {
        m_text = OemToAnsi(m_request.text.view());
        m_request.wideText = MultiByteToWide(GetAnsiCodePage(), m_text.view());
    }
    showMembers();
    enableControls(true);
    m_edit.SetFocus();
    m_edit.SetSel(0, -1);
}

void CSearchView::OnNext()
{
    // The view may have been closed since BeginFind, so the pointer is looked up again by kind
    // rather than reused.
    m_target = findTarget(m_kind);
    if (!m_target) {
        enableControls(false);
        return;
    }
    takeControls();
    // An empty text beeps without asking the view.
    if (m_request.text.IsEmpty() || !m_target->FindNext(m_request))
        MessageBeep(MB_ICONASTERISK);
}

void CSearchView::OnOK() { OnNext(); }

void CSearchView::OnCancel() { ShowWindow(SW_HIDE); }

BOOL CSearchView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    // The low word is the control id and the high word the notification: a click on IDC_UP (1540)
    // sets -1, one on IDC_DOWN (1541) sets 1.
    if (code == BN_CLICKED && (id == IDC_UP || id == IDC_DOWN))
        m_request.direction = id == IDC_UP ? -1 : 1;
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CSearchView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    // The high word of wParam tells whether the window is minimized, so only the low word is
    // compared. Each activation picks the target anew, which lets the window follow a change of
    // the active view.
    if (message == WM_ACTIVATE && (wParam & 0xFFFF) != WA_INACTIVE && IsWindow())
        BeginFind();
    return result;
}
