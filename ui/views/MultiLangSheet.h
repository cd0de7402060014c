#pragma once
// The multi-language sheet. As a wizard it makes one or more new
// application languages: copied from which language, how many, each one's
// name, character set and system language, the controller register that
// chooses the language, and a summary before Finish. As settings ("Multi
// language") it shows the register and the information pages only.

#include "platform/ui/Controls.h"
#include "platform/ui/PropertySheet.h"
#include "project/DSetupMultiLanguage.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CWizPage.h"

#include <memory>

class DProject;
class DTextLibraryTable;
class MultiLangSheet;

// "New Language": the existing language the new ones are copied from.
class CNewLangCopyFrom : public CWizPage {
public:
    enum : UINT { IDD = 664 };
    enum : int { IDC_COPY_FROM = 1551 };
    explicit CNewLangCopyFrom(MultiLangSheet* sheet);
    // The chosen language's table (null before the page was shown).
    DTextLibraryTable* GetSelectedTable() const;
    BOOL OnInitDialog() override;

private:
    MultiLangSheet* m_owner;
    CComboBox m_combo;
};

// "Number of languages": 1 to ten less the project's languages.
class CLangNumLanguages : public CWizPage {
public:
    enum : UINT { IDD = 663 };
    enum : int { IDC_COUNT = 1543, IDC_SPIN = 1000 };
    explicit CLangNumLanguages(MultiLangSheet* sheet);
    int GetCount() const { return m_count; }
    int GetMaximum() const;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    int IsPageValid() override;
    LRESULT OnWizardNext() override;

private:
    MultiLangSheet* m_owner;
    int m_count = 1;
};

// "New Language": one new language's name, character set and system
// language.
class CNewLanguage : public CWizPage {
public:
    enum : UINT { IDD = 576 };
    enum : int {
        IDC_NAME = 1425,
        IDC_CHARACTER_SET = 1060,
        IDC_BUILT_IN = 1545,
        IDC_USER_DEFINED = 1420,
        IDC_COPY_LABEL = 1547,
        IDC_SYSTEM_LANGUAGE = 1004,
        IDC_GET = 758,
        IDC_HINT = 1550,
    };
    CNewLanguage(MultiLangSheet* sheet, const CString& name);

    const CString& GetName() const { return m_name; }
    const CString& GetCharacterSetText() const { return m_characterSet; }
    const CString& GetSystemLanguageText() const { return m_systemLanguage; }
    int IsBuiltIn() const { return m_builtIn; }
    // The proposals come again from the language copied from.
    void ForgetDefaults() { m_defaultsLoaded = false; }
    void LoadDefaults();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    int IsPageValid() override;
    void Apply() override;

private:
    void updateControls();
    void fillSystemLanguages();
    void takeControls();

    MultiLangSheet* m_owner;
    CString m_name;
    CString m_characterSet;
    CString m_systemLanguage;
    int m_builtIn = 1;
    bool m_defaultsLoaded = false;
    DTextLibraryTable* m_copyFrom = nullptr;
    unsigned m_systemCommand = 0;
    // What the combos held when the page was left.
    uintptr_t m_characterSetCommand = 0;
    uintptr_t m_systemChoice = 0;
    CComboBox m_characterSets;
    CComboBox m_systemLanguages;
};

// "Choose index register": the register whose value chooses the language.
class CLangChoiceRegPage : public CWizPage {
public:
    enum : UINT { IDD = 658 };
    enum : int { IDC_ADDRESS = 338, IDC_IO = 339, IDC_IO_NAME = 1034 };
    explicit CLangChoiceRegPage(MultiLangSheet* sheet);
    // The register as edited.
    DIOValue& GetRegister() { return m_register; }
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    int IsPageValid() override;
    void Apply() override;

private:
    bool takeRegister();

    MultiLangSheet* m_owner;
    DSetupMultiLanguage::IOField m_register;
    CIOControls m_group;
    CIOEdit m_address;
    CButton m_button;
    CEdit m_ioName;
};

// "Information": the summary of what Finish will make.
class CLangInformationPage : public CWizPage {
public:
    enum : UINT { IDD = 659 };
    enum : int { IDC_SUMMARY = 1001, IDC_SUMMARY_GROUP = 1548, IDC_FINISH_HINT = 1549 };
    explicit CLangInformationPage(MultiLangSheet* sheet);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // The summary the wizard shows.
    CString BuildSummary() const;

private:
    MultiLangSheet* m_owner;
};

class MultiLangSheet : public CPropertySheet {
public:
    static constexpr int kMaxLanguages = 10;

    MultiLangSheet(DProject* project, bool wizard, CWnd* parent = nullptr);
    ~MultiLangSheet() override;

    DProject* GetProject() const { return m_project; }
    bool IsWizard() const { return m_wizardForm; }
    int GetLanguagePageCount() const { return m_languagePages; }
    CNewLanguage* GetLanguagePage(int index) const;
    CNewLangCopyFrom* GetCopyFromPage() const { return m_copyFrom.get(); }
    CLangChoiceRegPage* GetRegisterPage() const { return m_register.get(); }
    // The register and information pages go to the end again after the
    // language pages, made or taken out until there are count.
    void SetLanguageCount(int count);
    // Every language page forgets its proposals and loads them again.
    void ReloadLanguageDefaults();

private:
    DProject* m_project;
    bool m_wizardForm;
    int m_languagePages = 0;
    std::unique_ptr<CNewLanguage> m_languages[kMaxLanguages];
    std::unique_ptr<CNewLangCopyFrom> m_copyFrom;
    std::unique_ptr<CLangNumLanguages> m_number;
    std::unique_ptr<CLangChoiceRegPage> m_register;
    std::unique_ptr<CLangInformationPage> m_information;
};

// The wizard (started at its first page); true when it ended with Finish.
bool RunNewLanguageWizard(DProject* project, CWnd* parent);
