/*
 * Asks for a short name and closes with OK only when CheckName accepts it. DoDataExchange moves
 * the text between the edit and m_name; OnOK fetches it, checks it, and on a refusal shows the
 * reason and selects the text again. SetName and SetTexts have to come before the dialog opens,
 * because OnInitDialog puts their texts into the controls.
 */
#include "ui/framework/CDiaNewFilename.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "strings/framework.h"
#include "strings/languages.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDiaNewFilename, CDialog)

namespace {

constexpr int kNewFilenameMaxLength = 8;

bool newFilenameCharAllowed(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // The Swedish letters of the window code page: Ä Å Ö ä å ö.
    static const unsigned char kOthers[] = {'!', '#', '-', '_', 196, 197, 214, 228, 229, 246};
    return std::memchr(kOthers, c, sizeof kOthers) != nullptr;
}

} // namespace

CDiaNewFilename::CDiaNewFilename(CWnd* parent)
    : CDialog(IDD, parent), m_caption(LoadResString(IDS_NEW_NAME)), m_label(m_caption)
{
}

void CDiaNewFilename::SetTexts(const char* caption, const char* label)
{
    m_caption = caption;
    m_label = label;
}

// The first failed test decides the message: a name of nine characters with a space in it is
// reported as too long, not as holding invalid characters.
UINT CDiaNewFilename::CheckName(const CString& name)
{
    if (name.IsEmpty())
        return IDS_NAME_CANNOT_BE_EMPTY;
    if (name.GetLength() > kNewFilenameMaxLength)
        return IDS_NEW_NAME_TOO_LONG;
    for (int i = 0; i < name.GetLength(); ++i)
        if (!newFilenameCharAllowed(static_cast<unsigned char>(name[i])))
            return IDS_NEW_NAME_INVALID_CHARACTERS;
    return 0;
}

void CDiaNewFilename::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_NAME, m_edit);
    DDX_Text(dx, IDC_NAME, m_name);
}

BOOL CDiaNewFilename::OnInitDialog()
{
    // OnOK overwrites m_name even with a name it then refuses, so OnCancel needs this copy to
    // restore the original.
    m_initialName = m_name;
    CDialog::OnInitDialog();
    CenterWindow();
    SetDlgItemText(IDC_LABEL, m_label);
    SetWindowText(m_caption);
    SelectName();
    return FALSE; // the focus is set
}

void CDiaNewFilename::SelectName()
{
    m_edit.SetFocus();
    m_edit.SetSel(0, -1);
}

void CDiaNewFilename::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (UINT refusal = CheckName(m_name)) {
        m_errorText = LoadResString(refusal);
        m_errorCaption = GetWindowText();
        MessageBoxWithCaption(m_errorText, m_errorCaption, MB_OK);
        SelectName();
        return;
    }
    CDialog::OnOK();
}

void CDiaNewFilename::OnCancel()
{
    m_name = m_initialName;
    CDialog::OnCancel();
}
