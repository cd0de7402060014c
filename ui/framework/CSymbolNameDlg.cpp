/*
 * Runs a dialog that asks for a symbol name and closes with OK only for a name that CheckName
 * accepts. DoDataExchange carries m_name between the member and the edit, converting between OEM
 * text and what the control shows. OnInitDialog limits length and characters while the user types;
 * OnOK first pulls the text into m_name and then checks it, so the name checked is the one GetName
 * returns.
 */
#include "ui/framework/CSymbolNameDlg.h"

#include "docmodel/CharacterChecks.h"
#include "encoders/TOSymbol.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "strings/framework.h"
#include "terminals/Terminal.h"
#include "ui/framework/CharFilters.h"

IMPLEMENT_DYNAMIC(CSymbolNameDlg, CDialog)

CSymbolNameDlg::CSymbolNameDlg(const char* caption, const char* prompt, const char* name, CWnd* parent)
    : CDialog(IDD, parent), m_caption(caption ? caption : ""), m_prompt(prompt ? prompt : ""), m_name(name ? name : "")
{
}

void CSymbolNameDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_NAME, m_edit);
    DDX_Text(dx, IDC_PROMPT, m_prompt);
    // The edit shows window text unless it holds terminal text itself; the
    // member keeps the OEM text either way.
    if (dx->m_bSaveAndValidate) {
        // The name shown is the one held: the letters the user left of it
        // keep their bytes.
        m_name = OemTextFromControl(m_edit.GetWindowText(), &m_edit, m_name);
    } else {
        CString text = OemTextForControl(m_name, &m_edit);
        DDX_Text(dx, IDC_NAME, text);
    }
}

BOOL CSymbolNameDlg::OnInitDialog()
{
    SetWindowText(m_caption);
    CDialog::OnInitDialog();
    // A temporary symbol answers the terminal's limits.
    DSymbol probe;
    const bool longNames = probe.m_LongName.IsSupportedByTerminal();
    m_edit.LimitText(probe.GetMaxNameLength());
    TOSymbol* encoder = DSymbol::GetSymbolEncoder();
    // Upper-casing needs both an encoder that asks for it and short names; without an encoder the
    // letters stay as typed.
    const bool upperCase = encoder && encoder->UpperCaseNames() && !longNames;
    SubclassEditFilter(&m_edit, upperCase ? IsOemUpperNameChar : IsOemNameChar);
    return TRUE;
}

UINT CSymbolNameDlg::CheckName(const CString& name)
{
    if (name.IsEmpty())
        return IDS_SYMBOL_NAME_EMPTY;
    DSymbolContainer* library = GetSymbolContainer();
    Terminal* terminal = GetTerminal();
    // With no library or no terminal there is nothing to compare with, so any non-empty name
    // passes.
    if (!library || !terminal)
        return 0;
    TBuiltInSymbol builtIn;
    if (terminal->FindBuiltInSymbol(name, builtIn))
        return IDS_SYMBOL_NAME_PREDEFINED;
    DSymbol probe;
    // The lookup must use the kind of name this terminal shows, long or short.
    const bool longNames = probe.m_LongName.IsSupportedByTerminal();
    if (longNames ? library->FindSymbolByLongName(name) : library->FindSymbol(name))
        return IDS_SYMBOL_NAME_EXISTS;
    return 0;
}

void CSymbolNameDlg::SelectName()
{
    m_edit.SetFocus();
    m_edit.SetSel(0, -1);
}

void CSymbolNameDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // m_name already holds the new text here, even when it is then refused.
    if (UINT refusal = CheckName(m_name)) {
        MessageBoxWithCaption(LoadResString(refusal), LoadResString(IDS_SYMBOL_NAME_CAPTION),
                              MB_OK | MB_ICONEXCLAMATION);
        SelectName();
        return;
    }
    CDialog::OnOK();
}
