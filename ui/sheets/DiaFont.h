#pragma once
// The "Font" page of the object sheets: the size of the object's terminal
// font (a fixed size from the terminal's list, or resizable), its style
// and, on terminals with more than two colours, its 3-D effect and
// shadow. The page edits the font field of the sheet's copy directly:
// it has no bindings of its own.

#include "platform/ui/Controls.h"
#include "ui/framework/CPropertySheetGeneral.h"

class DFFixedFont;
class DFFont;

class DiaFont : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaFont)
public:
    enum : UINT { IDD = 586 };
    enum : int {
        IDC_SIZE = 422,
        IDC_RESIZABLE = 1457,
        IDC_FIXED = 1459,
        IDC_ITALIC = 1429,
        IDC_UNDERLINE = 1430,
        // 3-D effect none, raised, sunken; shadow none, up, down.
        IDC_3D_NONE = 1460,
        IDC_3D_RAISED = 1461,
        IDC_3D_SUNKEN = 1462,
        IDC_SHADOW_NONE = 1463,
        IDC_SHADOW_UP = 1464,
        IDC_SHADOW_DOWN = 1465,
    };

    explicit DiaFont(UINT captionId);

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    // The controls into the font field; a radio group with none checked
    // leaves its part of the field.
    void BeforeStore() override;
    // The page stores through BeforeStore alone.
    void StoreBindings(const CWnd*) override {}
    void LoadBindings(const CWnd*) override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // "&Fixed" or "&Resizable" clicked: a fixed font without a size gets
    // "8x8".
    void OnSizeModeClick();
    void UpdateControls();
    // The size names the field accepts, up to "Resizable".
    void FillSizeCombo(const DFFixedFont& font);

    const CString& GetSizeText() const { return m_sizeText; }
    // The size combo and its text, for a sheet that binds the font.
    CString& SizeText() { return m_sizeText; }
    CComboBox& GetSizeCombo() { return m_sizeCombo; }

private:
    CComboBox m_sizeCombo;
    CString m_sizeText;
    CButton m_fixed;
    CButton m_resizable;
    CButton m_italic;
    CButton m_underline;
    CButton m_effects[6];
    DFFont* m_font = nullptr;
    DFFixedFont* m_fixedFont = nullptr;
};
