/*
 * Runs three small language dialogs that differ in when a choice takes effect. The encoding is
 * only remembered in the file dialog for its caller to fetch, the choice between user and system
 * texts goes to the language tool at the click, and a new system language is added to the project
 * on OK.
 */
#include "ui/views/LanguageDialogs.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/WaitCursor.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupMultiLanguage.h"
#include "transfer/ui/CDiaTransfer.h"
#include "ui/framework/LanguageComboBox.h"

#include <cstdint>
#include <utility>

CFileDialogEncoding::CFileDialogEncoding(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                                         const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent)
{
    // The flag makes the common dialog load the named template, which adds the encoding list.
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = "IDD_FILE_DIALOG_ENCODING";
    OnNotify(IDC_ENCODING, CBN_SELCHANGE, [this] {
        const int index = m_encodingList.GetCurSel();
        if (index >= 0)
            m_encoding = int(m_encodingList.GetItemData(index));
    });
}

void CFileDialogEncoding::OnInitDone()
{
    // Without the list in the dialog, the encoding set beforehand stays in force.
    if (!GetDlgItem(IDC_ENCODING))
        return;
    m_encodingList.SubclassDlgItem(IDC_ENCODING, this);
    static const std::pair<const char*, int> kEncodings[] = {
        {"OEM", ENCODING_OEM}, {"ANSI", ENCODING_ANSI}, {"Unicode", ENCODING_UNICODE}};
    // An unknown value becomes ANSI, so that one of the three entries is sure to be preselected.
    if (m_encoding != ENCODING_OEM && m_encoding != ENCODING_UNICODE)
        m_encoding = ENCODING_ANSI;
    for (auto [name, encoding] : kEncodings) {
        const int position = m_encodingList.AddString(name);
        // The encoding is stored with its entry, so the selection handler does not depend on the
        // position in the list.
        m_encodingList.SetItemData(position, std::uintptr_t(encoding));
        if (encoding == m_encoding)
            m_encodingList.SetCurSel(position);
    }
}

CUserSystem::CUserSystem(CLangTool* tool, int userTexts, bool systemOffered, UINT captionId, CWnd* parent)
    : CDialog(IDD, parent), m_tool(tool), m_userTexts(userTexts ? 1 : 0), m_systemOffered(systemOffered),
      m_captionId(captionId)
{
    CCmdTarget::OnCommand(IDC_USER_TEXTS, [this] { choose(1); });
    CCmdTarget::OnCommand(IDC_SYSTEM_TEXTS, [this] { choose(0); });
}

BOOL CUserSystem::OnInitDialog()
{
    CDialog::OnInitDialog();
    // With no system texts to work on, the user texts are chosen without a click, and the tool is
    // told as well.
    if (!m_systemOffered) {
        GetDlgItem(IDC_SYSTEM_TEXTS)->EnableWindow(FALSE);
        choose(1);
    }
    CheckDlgButton(IDC_USER_TEXTS, m_userTexts ? 1 : 0);
    CheckDlgButton(IDC_SYSTEM_TEXTS, m_userTexts ? 0 : 1);
    SetWindowText((GetWindowText() + " " + LoadResString(m_captionId)).c_str());
    return TRUE;
}

void CUserSystem::choose(int userTexts)
{
    m_userTexts = userTexts;
    // The tool is called only on a real change. The constructor reduces the start value to 0 or 1
    // so that it is comparable here.
    if (m_tool && m_tool->IsUserTexts() != userTexts)
        m_tool->SetUserTexts(userTexts);
}

CNewSystemLanguage::CNewSystemLanguage(DProject* project, const DTextLibraryTable* language, CWnd* parent)
    : CDialog(IDD, parent), m_project(project), m_language(language)
{
    CCmdTarget::OnCommand(IDC_GET, [this] {
        // The receive form of the transfer dialog gets the built-in system
        // languages from the terminal.
        CDiaTransfer receive(0, GetMain(), this);
        receive.DoModal();
        // The list is refilled however the transfer ended.
        fill();
    });
}

BOOL CNewSystemLanguage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_sources.SubclassDlgItem(IDC_SOURCE, this);
    fill();
    return TRUE;
}

void CNewSystemLanguage::fill()
{
    if (CLangTool* tool = m_project ? m_project->GetLangTool() : nullptr) {
        LanguageComboBox combo(m_sources);
        tool->FillSystemLanguageCombo(combo, nullptr);
    }
    if (m_sources.GetCurSel() < 0 && m_sources.GetCount() > 0)
        m_sources.SetCurSel(0);
    // OK needs a source to copy, so an empty list disables it.
    GetDlgItem(IDOK)->EnableWindow(m_sources.GetCount() > 0);
}

void CNewSystemLanguage::OnOK()
{
    const int index = m_sources.GetCurSel();
    const auto* source =
        index >= 0 ? reinterpret_cast<const DTextLibraryTable*>(m_sources.GetItemData(index)) : nullptr;
    CString name;
    // The new system language is given the name of the user language it belongs to, found by that
    // language's slot.
    if (m_project)
        m_project->GetUserLanguageName(DSetupMultiLanguage::GetLanguageSlot(m_language), name);
    CWaitCursor wait;
    if (!m_project || m_project->AddSystemLanguage(source, name) < 0)
        return;
    CDialog::OnOK();
}
