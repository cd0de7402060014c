/*
 * Builds a property sheet in two forms: a wizard that adds user languages to the project, and a
 * plain sheet with only the register and information pages. The pages reach each other through the
 * sheet. Leaving the number page with Next creates one page per new language, and those pages take
 * their defaults from the language chosen to copy from. Each page keeps its choices in members, so
 * the summary can be built from them, and the project is changed only when a page's Apply runs.
 */
#include "ui/views/MultiLangSheet.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WaitCursor.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/ShellServices.h"
#include "strings/docmodel.h"
#include "strings/languages.h"
#include "strings/messagelibrary.h"
#include "strings/project.h"
#include "strings/setupsettings.h"
#include "strings/tableviews.h"
#include "transfer/ui/CDiaTransfer.h"
#include "ui/framework/LanguageComboBox.h"

#include <cstdint>
#include <vector>

namespace {

// The built-in system languages as the language menu offers them.
class MultiLangBuiltInList : public LanguageMenu {
public:
    // Collects only commands from CMD_SYSTEM_LANGUAGE up to, but not including,
    // CMD_SHOWN_SYSTEM_LANGUAGE; other menu entries are dropped.
    void AppendItem(unsigned command, const CString& text, bool, bool) override
    {
        if (command >= CLangTool::CMD_SYSTEM_LANGUAGE && command < CLangTool::CMD_SHOWN_SYSTEM_LANGUAGE)
            items.push_back({command, text});
    }
    void AppendSeparator() override {}
    // Submenus are built into a dummy that discards its items, so only top-level entries are
    // collected.
    LanguageMenu* AppendPopup(const CString&, bool) override { return &m_ignored; }

    struct Item {
        unsigned command;
        CString text;
    };
    std::vector<Item> items;

private:
    class Ignored : public LanguageMenu {
        void AppendItem(unsigned, const CString&, bool, bool) override {}
        void AppendSeparator() override {}
        // Returning itself lets the dummy swallow submenus of any depth.
        LanguageMenu* AppendPopup(const CString&, bool) override { return this; }
    } m_ignored;
};

CLangTool* multiLangTool(const MultiLangSheet* sheet)
{
    // Null when the sheet or its project is missing, so callers test just one pointer.
    return sheet && sheet->GetProject() ? sheet->GetProject()->GetLangTool() : nullptr;
}

// The edit control's soft line break.
constexpr const char* kMultiLangSoftBreak = "\r\r\n";

} // namespace

// ===== copy from

CNewLangCopyFrom::CNewLangCopyFrom(MultiLangSheet* sheet) : CWizPage(IDD, sheet), m_owner(sheet)
{
    // Choosing another source makes the defaults of the language pages already in the sheet out of
    // date, so they are loaded again.
    OnNotify(IDC_COPY_FROM, CBN_SELCHANGE, [this] { m_owner->ReloadLanguageDefaults(); });
    OnNotify(IDC_COPY_FROM, CBN_SELENDOK, [this] { m_owner->ReloadLanguageDefaults(); });
}

BOOL CNewLangCopyFrom::OnInitDialog()
{
    CWizPage::OnInitDialog();
    m_combo.SubclassDlgItem(IDC_COPY_FROM, this);
    if (CLangTool* tool = multiLangTool(m_owner)) {
        LanguageComboBox combo(m_combo);
        tool->FillUserLanguageCombo(combo);
    }
    return TRUE;
}

DTextLibraryTable* CNewLangCopyFrom::GetSelectedTable() const
{
    // Null means either that the page has not been shown yet or that nothing is selected.
    // LoadDefaults treats both as having no language to copy from.
    if (!m_combo.IsWindow())
        return nullptr;
    const int index = m_combo.GetCurSel();
    return index >= 0 ? reinterpret_cast<DTextLibraryTable*>(m_combo.GetItemData(index)) : nullptr;
}

// ===== number of languages

CLangNumLanguages::CLangNumLanguages(MultiLangSheet* sheet) : CWizPage(IDD, sheet), m_owner(sheet) {}

int CLangNumLanguages::GetMaximum() const
{
    DProject* project = m_owner->GetProject();
    // The languages the project already has use up part of the limit; if it has 2, two fewer than
    // kMaxLanguages can be added.
    return MultiLangSheet::kMaxLanguages - (project ? project->GetLanguageCount() : 0);
}

BOOL CLangNumLanguages::OnInitDialog()
{
    CWizPage::OnInitDialog();
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN)))
        spin->SetRange32(1, GetMaximum());
    return TRUE;
}

void CLangNumLanguages::DoDataExchange(CDataExchange* dx)
{
    CWizPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_COUNT, m_count);
    // The range check must directly follow the exchange of the same control, because a failure
    // puts the focus on the control exchanged last.
    DDV_MinMaxInt(dx, m_count, 1, GetMaximum());
}

// A page without a window has nothing typed to check and counts as valid.
int CLangNumLanguages::IsPageValid() { return !IsWindow() || UpdateData(TRUE) ? 1 : 0; }

LRESULT CLangNumLanguages::OnWizardNext()
{
    // Returning -1 keeps the wizard on this page.
    if (!UpdateData(TRUE))
        return -1;
    // The language pages must be in the sheet before the wizard moves on, because the next page is
    // the first of them.
    m_owner->SetLanguageCount(m_count);
    return 0;
}

// ===== one new language

CNewLanguage::CNewLanguage(MultiLangSheet* sheet, const CString& name)
    : CWizPage(IDD, sheet), m_owner(sheet), m_name(name)
{
    CCmdTarget::OnCommand(IDC_BUILT_IN, [this] {
        // The controls are read before the switch because updateControls rebuilds the system
        // language list, which would lose a selection not yet saved.
        takeControls();
        m_builtIn = 1;
        updateControls();
    });
    CCmdTarget::OnCommand(IDC_USER_DEFINED, [this] {
        takeControls();
        m_builtIn = 0;
        updateControls();
    });
    CCmdTarget::OnCommand(IDC_GET, [this] {
        takeControls();
        CDiaTransfer receive(0, GetMain(), this);
        receive.DoModal();
        updateControls();
    });
}

void CNewLanguage::LoadDefaults()
{
    // The defaults are loaded once, so that returning to the page does not overwrite what the user
    // chose. ReloadLanguageDefaults lifts this through ForgetDefaults.
    if (m_defaultsLoaded)
        return;
    m_defaultsLoaded = true;
    DProject* project = m_owner->GetProject();
    CLangTool* tool = multiLangTool(m_owner);
    if (!project || !tool)
        return;
    // The copy page exists only when the project already had languages as the wizard was built.
    // Without it, the project's current user language is the source.
    if (CNewLangCopyFrom* copyFrom = m_owner->GetCopyFromPage()) {
        m_copyFrom = copyFrom->GetSelectedTable();
    } else {
        CString name;
        m_copyFrom = project->GetCurrentUserLanguageName(name);
    }
    m_characterSet = tool->GetCharacterSetDisplayText(m_copyFrom);
    int builtIn = 1;
    m_systemCommand = tool->GetSystemLanguageCommand(m_copyFrom, builtIn);
    if (!m_copyFrom) {
        // No language yet: the country settings' system language.
        MultiLangBuiltInList list;
        int unicode = 0;
        tool->BuildSystemLanguageMenu(nullptr, list, unicode);
        // The first entry is the fallback; an entry whose text equals m_systemLanguage takes
        // precedence.
        m_systemCommand = list.items.empty() ? 0 : list.items.front().command;
        for (const auto& item : list.items)
            if (item.text == m_systemLanguage)
                m_systemCommand = item.command;
    }
    // Zero in both means that nothing has been taken from the controls yet. Apply relies on this
    // to tell a page left at its defaults from one the user has seen.
    m_characterSetCommand = 0;
    m_systemChoice = 0;
    if (IsWindow())
        updateControls();
}

BOOL CNewLanguage::OnInitDialog()
{
    CWizPage::OnInitDialog();
    m_characterSets.SubclassDlgItem(IDC_CHARACTER_SET, this);
    m_systemLanguages.SubclassDlgItem(IDC_SYSTEM_LANGUAGE, this);
    SetDlgItemText(IDC_NAME, m_name);
    // The name is kept in the OEM code page.
    SetEightBitText(GetDlgItem(IDC_NAME), true, true);
    return TRUE;
}

BOOL CNewLanguage::OnSetActive()
{
    // Loading comes first, because both lists are filled from the defaults. It does nothing when
    // they are already there.
    LoadDefaults();
    updateControls();
    if (CLangTool* tool = multiLangTool(m_owner)) {
        LanguageComboBox combo(m_characterSets);
        tool->FillCharacterSetCombo(combo, m_characterSet);
    }
    // The buttons are set after the base class has run, so that this page has the last word on
    // them.
    const BOOL result = CWizPage::OnSetActive();
    // An empty system-language list leaves only a disabled Finish.
    if (CPropertySheet* sheet = GetWizard())
        sheet->SetWizardButtons(m_systemLanguages.GetCount() == 0 ? PSWIZB_DISABLEDFINISH
                                                                  : PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    return result;
}

void CNewLanguage::fillSystemLanguages()
{
    CLangTool* tool = multiLangTool(m_owner);
    // The list's item data has two meanings: a menu command for built-in languages and a table
    // pointer for user defined ones. Code that reads it has to look at m_builtIn first.
    m_systemLanguages.ResetContent();
    if (!tool)
        return;
    if (m_builtIn) {
        MultiLangBuiltInList list;
        int unicode = 0;
        tool->BuildSystemLanguageMenu(m_copyFrom, list, unicode);
        int selected = list.items.empty() ? -1 : 0;
        for (const auto& item : list.items) {
            const int position = m_systemLanguages.AddString(item.text);
            m_systemLanguages.SetItemData(position, item.command);
            // A choice made by the user goes before the default command. If neither is in the list
            // the first entry stays selected, and -1 leaves an empty list without a selection.
            if (item.command == (m_systemChoice ? m_systemChoice : m_systemCommand))
                selected = position;
        }
        m_systemLanguages.SetCurSel(selected);
    } else {
        LanguageComboBox combo(m_systemLanguages);
        const DTextLibraryTable* chosen = m_systemChoice ? reinterpret_cast<const DTextLibraryTable*>(m_systemChoice)
                                                         : tool->GetUserDefinedSystemTable(m_copyFrom);
        tool->FillSystemLanguageCombo(combo, chosen);
        // When the wanted table is not in the list, the first one is selected.
        if (m_systemLanguages.GetCurSel() < 0 && m_systemLanguages.GetCount() > 0)
            m_systemLanguages.SetCurSel(0);
    }
}

void CNewLanguage::updateControls()
{
    if (!IsWindow())
        return;
    fillSystemLanguages();
    for (int id : {IDC_HINT, IDC_COPY_LABEL, IDC_GET})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(!m_builtIn);
    CheckDlgButton(IDC_BUILT_IN, m_builtIn ? 1 : 0);
    CheckDlgButton(IDC_USER_DEFINED, m_builtIn ? 0 : 1);
    // The sheet's buttons are shared by its pages, and ReloadLanguageDefaults can bring pages here
    // that are not in front. Only the active page may change them.
    if (CPropertySheet* sheet = GetWizard(); sheet && sheet->GetActivePage() == this)
        sheet->SetWizardButtons(m_systemLanguages.GetCount() == 0 ? PSWIZB_DISABLEDFINISH
                                                                  : PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
}

void CNewLanguage::takeControls()
{
    // Without a window the members keep their values, so a page that was never shown retains its
    // defaults.
    if (!IsWindow())
        return;
    m_name = GetDlgItemText(IDC_NAME);
    // Without a selection the earlier character set is kept, whereas the system language below is
    // cleared.
    if (const int index = m_characterSets.GetCurSel(); index >= 0) {
        m_characterSet = m_characterSets.GetLBText(index);
        m_characterSetCommand = m_characterSets.GetItemData(index);
    }
    const int index = m_systemLanguages.GetCurSel();
    m_systemLanguage = index >= 0 ? m_systemLanguages.GetLBText(index) : CString();
    m_systemChoice = index >= 0 ? m_systemLanguages.GetItemData(index) : 0;
}

BOOL CNewLanguage::OnKillActive()
{
    // The choices are saved whenever the page is left, because the summary reads the members and
    // not the controls.
    takeControls();
    return CWizPage::OnKillActive();
}

int CNewLanguage::IsPageValid()
{
    takeControls();
    DProject* project = m_owner->GetProject();
    if (!project)
        return 0;
    CString name = m_name;
    // Only -1 is reported here as a name already in use; other negative results also refuse the
    // name, but without a message from this method.
    const int check = project->CheckUserLanguageName(name);
    // A refused name is selected in its field, so that the name typed next
    // replaces it.
    const auto refuse = [this] {
        if (IsWindow()) {
            GetDlgItem(IDC_NAME)->SetFocus();
            GetDlgItem(IDC_NAME)->SendMessage(EM_SETSEL, 0, -1);
        }
        return 0;
    };
    if (check == -1)
        AfxMessageBox(LoadResString(IDS_NAME_ALREADY_USED).c_str(), MB_OK | MB_ICONEXCLAMATION);
    if (check < 0)
        return refuse();
    // Two new languages of one wizard may not share a name either.
    for (int i = 0; i < m_owner->GetLanguagePageCount(); ++i) {
        // The loop stops at this page, so names are compared with earlier pages only. If pages 0
        // and 2 have the same name, page 2 is the one refused.
        CNewLanguage* other = m_owner->GetLanguagePage(i);
        if (other == this)
            break;
        CString otherName = other->GetName();
        // Blanks around the other name and differences in case do not count, so " german " clashes
        // with "German".
        otherName.Trim();
        if (otherName.CompareNoCase(name) == 0) {
            AfxMessageBox(LoadResString(IDS_NAME_ALREADY_USED).c_str(), MB_OK | MB_ICONEXCLAMATION);
            return refuse();
        }
    }
    return 1;
}

void CNewLanguage::Apply()
{
    CWaitCursor wait;
    DProject* project = m_owner->GetProject();
    CLangTool* tool = multiLangTool(m_owner);
    if (!project || !tool)
        return;
    // A page that was never opened has no defaults yet; on other pages this returns at once.
    LoadDefaults();
    const int slot = project->AddUserLanguage(m_copyFrom, m_name);
    if (slot < 0)
        return;
    CString name;
    // The table of the new language is read back by its slot. The name obtained with it is also
    // given to a copied system language below.
    DTextLibraryTable* table = project->GetUserLanguageName(slot, name);
    if (!table)
        return;
    // Both values are zeroed by LoadDefaults and filled by takeControls, so a nonzero one shows
    // that choices were read from the controls.
    const bool shown = m_characterSetCommand != 0 || m_systemChoice != 0;
    if (!shown) {
        // For an untouched page, the character set text and the system command found by
        // LoadDefaults are applied to the new table.
        tool->SetCharacterSetByText(m_characterSet, table);
        if (m_systemCommand == CLangTool::CMD_USER_DEFINED) {
            // A user defined system language is copied, not shared. The new language is switched
            // to it only if the copy was added.
            if (DTextLibraryTable* system = tool->GetUserDefinedSystemTable(m_copyFrom);
                system && project->AddSystemLanguage(system, name) >= 0)
                tool->OnUserDefinedSystemLanguage(table);
        } else if (m_systemCommand) {
            tool->OnLanguageCommand(m_systemCommand, table);
        }
        return;
    }
    // From here on the choices made in the controls count. A character set command of 0 leaves the
    // new table's character set alone.
    if (m_characterSetCommand)
        tool->OnCharacterSetCommand(unsigned(m_characterSetCommand), table);
    if (m_builtIn) {
        // For a built-in language the stored item data is a menu command; in the other branch it
        // is the pointer of the table to copy.
        if (m_systemChoice)
            tool->OnLanguageCommand(unsigned(m_systemChoice), table);
    } else if (auto* system = reinterpret_cast<DTextLibraryTable*>(m_systemChoice);
               system && project->AddSystemLanguage(system, name) >= 0) {
        tool->OnUserDefinedSystemLanguage(table);
    }
}

// ===== language control register

CLangChoiceRegPage::CLangChoiceRegPage(MultiLangSheet* sheet) : CWizPage(IDD, sheet), m_owner(sheet)
{
    // The page edits its own copy of the register, so the project's setup stays unchanged until
    // Apply.
    if (DProject* project = sheet->GetProject())
        if (DSetupMultiLanguage* setup = project->GetMultiLanguageSetup())
            m_register.CopyFrom(setup->m_IO);
}

BOOL CLangChoiceRegPage::OnInitDialog()
{
    CWizPage::OnInitDialog();
    // The three controls are attached before Init, which hands them to the group together with the
    // register copy they edit.
    m_address.SubclassDlgItem(IDC_ADDRESS, this);
    m_button.SubclassDlgItem(IDC_IO, this);
    m_ioName.SubclassDlgItem(IDC_IO_NAME, this);
    m_group.Init(nullptr, &m_address, &m_button, nullptr, nullptr, &m_ioName, &m_register);
    return TRUE;
}

BOOL CLangChoiceRegPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The group is offered the command first, and the base class receives it in either case.
    m_group.OnCommand(wParam, lParam);
    return CWizPage::OnCommand(wParam, lParam);
}

bool CLangChoiceRegPage::takeRegister()
{
    // The controls can be checked only while the page has a window. The second check works on the
    // register itself and so covers a page that was never opened.
    if (IsWindow() && !m_group.ValidateWithFocus()) {
        ShowLastError();
        return false;
    }
    if (!m_register.IsValid()) {
        ShowLastError();
        return false;
    }
    return true;
}

int CLangChoiceRegPage::IsPageValid() { return takeRegister() ? 1 : 0; }

BOOL CLangChoiceRegPage::OnApply()
{
    // FALSE refuses the apply, so an invalid register is not written to the project.
    if (!takeRegister())
        return FALSE;
    Apply();
    return TRUE;
}

void CLangChoiceRegPage::Apply()
{
    if (DProject* project = m_owner->GetProject())
        if (DSetupMultiLanguage* setup = project->GetMultiLanguageSetup(); setup && !setup->m_IO.IsEqual(m_register)) {
            // Reached only when the register differs, so applying an unchanged page does not mark
            // the document as modified.
            setup->m_IO.CopyFrom(m_register);
            SetDocModified(1);
        }
}

// ===== information

CLangInformationPage::CLangInformationPage(MultiLangSheet* sheet) : CWizPage(IDD, sheet), m_owner(sheet) {}

BOOL CLangInformationPage::OnInitDialog()
{
    CWizPage::OnInitDialog();
    // The summary describes languages about to be added, which only the wizard has; the plain
    // sheet hides it.
    if (!m_owner->IsWizard())
        for (int id : {IDC_SUMMARY, IDC_SUMMARY_GROUP, IDC_FINISH_HINT})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
    return TRUE;
}

// The text starts with the number of new languages, the title and the register address, as in "2
// title address". A block of name, character set and system language follows for each page, with
// an empty line after it. The values come from the pages' members.
CString CLangInformationPage::BuildSummary() const
{
    CString address;
    if (CLangChoiceRegPage* page = m_owner->GetRegisterPage())
        page->GetRegister().GetText(address);
    CString text;
    text.Format("%d ", m_owner->GetLanguagePageCount());
    text += LoadResString(IDS_APPLICATION_LANGUAGES_TITLE) + " " + address + kMultiLangSoftBreak + kMultiLangSoftBreak;
    for (int i = 0; i < m_owner->GetLanguagePageCount(); ++i) {
        const CNewLanguage* page = m_owner->GetLanguagePage(i);
        text += page->GetName() + kMultiLangSoftBreak;
        text += LoadResString(IDS_CHARACTER_SET) + ": " + page->GetCharacterSetText() + kMultiLangSoftBreak;
        text += LoadResString(IDS_SYSTEM_LANGUAGE) + ": ";
        // A user defined system language is marked as copied, and the text after the mark names
        // its source.
        if (!page->IsBuiltIn())
            text += LoadResString(IDS_USER_DEFINED) + " " + LoadResString(IDS_COPIED_FROM) + " ";
        text += page->GetSystemLanguageText() + kMultiLangSoftBreak + kMultiLangSoftBreak;
    }
    return text;
}

BOOL CLangInformationPage::OnSetActive()
{
    // The summary is built anew each time the page comes to the front, since the user may have
    // gone back and changed names or the number of languages.
    if (m_owner->IsWizard())
        SetDlgItemText(IDC_SUMMARY, BuildSummary());
    return CWizPage::OnSetActive();
}

// ===== the sheet

MultiLangSheet::MultiLangSheet(DProject* project, bool wizard, CWnd* parent)
    : CPropertySheet(wizard ? "" : LoadResString(IDS_MULTI_LANGUAGE).c_str(), parent), m_project(project),
      m_wizardForm(wizard)
{
    if (wizard) {
        SetWizardMode();
        // In a project without languages there is nothing to copy from, so the wizard starts with
        // the number page.
        if (project && project->GetLanguageCount() > 0) {
            m_copyFrom = std::make_unique<CNewLangCopyFrom>(this);
            AddPage(m_copyFrom.get());
        }
        m_number = std::make_unique<CLangNumLanguages>(this);
        AddPage(m_number.get());
    }
    // The register page asks the sheet for its project while it is being constructed, so m_project
    // has to be set by then.
    m_register = std::make_unique<CLangChoiceRegPage>(this);
    m_information = std::make_unique<CLangInformationPage>(this);
    AddPage(m_register.get());
    AddPage(m_information.get());
}

MultiLangSheet::~MultiLangSheet()
{
    // The window goes first, while the page objects it uses still exist; the members are destroyed
    // only after this body.
    if (IsWindow())
        DestroyWindow();
    // Done however the sheet was closed, including by Cancel.
    GetShellServices().ResetLanguageCombo();
}

CNewLanguage* MultiLangSheet::GetLanguagePage(int index) const
{
    // The limit is the number of pages in the sheet, not of pages ever made: SetLanguageCount
    // keeps the objects of pages it has taken out.
    return index >= 0 && index < m_languagePages ? m_languages[index].get() : nullptr;
}

void MultiLangSheet::SetLanguageCount(int count)
{
    if (count < 0)
        count = 0;
    if (count > kMaxLanguages)
        count = kMaxLanguages;
    // The last two pages are taken out and added again at the end, so that the language pages stay
    // in front of them.
    RemovePage(m_register.get());
    RemovePage(m_information.get());
    // New names continue the project's numbering: with 2 languages present and a count of 3, the
    // pages are numbered 3, 4 and 5.
    const int first = m_project ? m_project->GetLanguageCount() + 1 : 1;
    while (m_languagePages < count) {
        std::unique_ptr<CNewLanguage>& page = m_languages[m_languagePages];
        // A page made earlier is used again with what the user entered; only a missing one is
        // created with a numbered name.
        if (!page) {
            CString name;
            name.Format(LoadResString(IDS_LANGUAGE_NUMBERED).c_str(), first + m_languagePages);
            page = std::make_unique<CNewLanguage>(this, name);
        }
        AddPage(page.get());
        ++m_languagePages;
    }
    // Surplus pages leave the sheet from the end, but their objects stay. Going from 3 to 1
    // removes index 2 and then 1.
    while (m_languagePages > count)
        RemovePage(m_languages[--m_languagePages].get());
    AddPage(m_register.get());
    AddPage(m_information.get());
}

void MultiLangSheet::ReloadLanguageDefaults()
{
    for (int i = 0; i < m_languagePages; ++i) {
        // LoadDefaults returns at once when defaults are already loaded, so they have to be
        // forgotten first.
        m_languages[i]->ForgetDefaults();
        m_languages[i]->LoadDefaults();
    }
}

bool RunNewLanguageWizard(DProject* project, CWnd* parent)
{
    MultiLangSheet sheet(project, true, parent);
    // True only when the wizard was closed with Finish.
    return sheet.DoModal() == ID_WIZFINISH;
}
