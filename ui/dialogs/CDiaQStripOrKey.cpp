/*
 * Asks which of up to three things to edit and closes with the answer. The opener's three flags
 * decide in OnInitDialog which buttons are enabled and which is the default, and OnCommand tests
 * the same flags again before choose stores the result and ends the dialog.
 */
#include "ui/dialogs/CDiaQStripOrKey.h"

#include "platform/base/ResourceStrings.h"
#include "strings/keys.h"

IMPLEMENT_DYNAMIC(CDiaQStripOrKey, CDialog)

CDiaQStripOrKey::CDiaQStripOrKey(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDiaQStripOrKey::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    CenterWindow();
    if (!m_textStripPossible)
        SetWindowText(LoadResString(IDS_FKEY_STRIP_OR_KEY_TITLE));
    auto enable = [this](int id, bool on) {
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(on);
    };
    enable(IDC_GLOBAL_KEY, m_keyChoicePossible);
    enable(IDC_LOCAL_KEY, m_localKeyPossible);
    enable(IDC_TEXT_STRIP, m_textStripPossible);
    // The local key goes before the global key, and that before the text strip: with only the last
    // two possible, Enter picks the global key. With none possible the id is 0 and no default is
    // set.
    const int defaultId = m_localKeyPossible    ? IDC_LOCAL_KEY
                          : m_keyChoicePossible ? IDC_GLOBAL_KEY
                          : m_textStripPossible ? IDC_TEXT_STRIP
                                                : 0;
    if (defaultId) {
        SetDefID(UINT(defaultId));
        if (CWnd* button = GetDlgItem(defaultId))
            button->SetFocus();
    }
    return result;
}

void CDiaQStripOrKey::choose(Result result)
{
    // Stored only here, so a dialog closed in another way still answers kNone.
    m_result = result;
    EndDialog(IDOK);
}

BOOL CDiaQStripOrKey::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED) {
        if (id == IDC_TEXT_STRIP && m_textStripPossible)
            return choose(kTextStrip), TRUE;
        if (id == IDC_LOCAL_KEY && m_localKeyPossible)
            return choose(kLocalKey), TRUE;
        if (id == IDC_GLOBAL_KEY && m_keyChoicePossible)
            return choose(kGlobalKey), TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
