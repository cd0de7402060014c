#pragma once
// "Color Scheme": choose one of a model's colour schemes, look at and change
// its colours, save it under a name, delete a stored scheme, and paint
// every object of the project with the scheme's colours. Besides the
// stored schemes there is "[Current default]", the colours new objects get
// on the current terminal, which can be neither changed nor deleted.

#include "docmodel/DFColor.h"
#include "platform/base/CString.h"
#include "project/DColorScheme.h"
#include "ui/framework/CColorFieldListBox.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CDiaGeneral.h"

class DBase;
class Terminal;

class CDiaColorScheme : public CDiaGeneral, public IColorSchemePreview {
    DECLARE_DYNAMIC(CDiaColorScheme)
public:
    enum : UINT { IDD = 375 };
    enum : int {
        IDC_SCHEME = 865,
        IDC_SHOW = 870,
        IDC_FIELDS = 713,
        IDC_EDIT = 869,
        IDC_SAVE_AS = 871,
        IDC_DELETE = 223,
        IDC_APPLY = 224,
        IDC_APPLY_TO_ALL = 706,
    };

    explicit CDiaColorScheme(CWnd* parent = nullptr);

    // The model whose schemes are listed (not necessarily the current
    // terminal).
    void SetModel(Terminal* model) { m_model = model; }
    void SetSchemeName(const char* name) { m_schemeName = name ? name : ""; }
    const CString& GetSchemeName() const { return m_schemeName; }
    // "Apply" stays disabled (no colour display, or another model).
    void DisableApply() { m_applyDisabled = true; }

    // The colours being edited.
    const DColorScheme& GetWorkingScheme() const { return m_scheme; }
    const DFColor& GetEditColor() const { return m_editColor; }
    const CString& GetFolder() const { return m_folder; }

    // After each pick of the Edit button: its colour goes into the
    // selected rows.
    void OnColorPicked();
    void RefreshPreview() override { OnColorPicked(); }

    // The selected rows take the Edit colour (unless it stands for several
    // colours); marks the dialog when a colour changes.
    void StoreEditColor();
    // The Edit colour from the selected rows: 0xffff when they differ.
    void UpdateEditColor();
    // Gives the object's colour fields the working scheme's colours.
    void ApplyToObject(DBase* object);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void OnOK() override;

private:
    int LoadScheme();
    void OnShowChanged();
    void OnSaveAs();
    void OnDelete();
    void OnApplyToAll();
    void OnSchemeChanged();
    void OnSchemeDropDown();
    // Empties the field list and lists the offered entries of the mask.
    void FillFields(int mask);
    CString PathOf(const CString& name) const;
    bool IsCurrentDefault(const CString& name) const;
    void EnableDelete(bool on);

    CComboBox m_schemeCombo;
    CComboBox m_showCombo;
    CColorFieldListBox m_fields;
    CColorSchemeSelectButton m_edit;

    CString m_schemeName;
    CString m_showText;
    int m_applyToAll = 0;
    CString m_folder;
    bool m_folderUsable = false;
    DColorScheme m_scheme;
    DFColor m_editColor;
    Terminal* m_model = nullptr;
    bool m_applyDisabled = false;
};
