/*
 * Edits an object's font field through a size list, style checks and effect radios. An object with
 * a full font field gets all of them; otherwise a fixed font field offers its size alone, and with
 * neither the controls are disabled. m_font and m_fixedFont record which case holds, and m_font is
 * asked first. InitControls loads the values and BeforeStore writes them back, while
 * UpdateControls must run after each change of the size mode, because that mode decides what is
 * enabled.
 */
#include "ui/sheets/DiaFont.h"

#include "docmodel/DDataField.h"
#include "docmodel/DFFont.h"
#include "docmodel/DocTerminal.h"
#include "platform/ui/DataExchange.h"
#include "ui/sheets/PageFields.h"

IMPLEMENT_DYNAMIC(DiaFont, CPropertyPageGeneral)

namespace {

// The effect codes of the 3-D radios and of the shadow radios, in
// radio order.
constexpr int kDiaFont3DCodes[3] = {0, 1, 2};
// Indexed by radio position, so the third shadow radio stands for code 4.
constexpr int kDiaFontShadowCodes[3] = {0, 3, 4};
constexpr const char* kDiaFontDefaultSize = "8x8";

} // namespace

DiaFont::DiaFont(UINT captionId) : CPropertyPageGeneral(IDD, captionId) {}

void DiaFont::DoDataExchange(CDataExchange* dx)
{
    CPropertyPageGeneral::DoDataExchange(dx);
    DDX_Control(dx, IDC_SIZE, m_sizeCombo);
    DDX_CBString(dx, IDC_SIZE, m_sizeText);
    DDX_Control(dx, IDC_FIXED, m_fixed);
    DDX_Control(dx, IDC_RESIZABLE, m_resizable);
    DDX_Control(dx, IDC_ITALIC, m_italic);
    DDX_Control(dx, IDC_UNDERLINE, m_underline);
    // The six radios need consecutive ids from IDC_3D_NONE: indexes 0 to 2 are the 3-D group, 3 to
    // 5 the shadow group.
    for (int i = 0; i < 6; ++i)
        DDX_Control(dx, IDC_3D_NONE + i, m_effects[i]);
}

void DiaFont::FillSizeCombo(const DFFixedFont& font)
{
    const CString resizable = DFFont::ResizableText();
    // The names end at the first empty one or at the resizable text, which is a mode with its own
    // radio and not a size to pick.
    for (int n = 0;; ++n) {
        const CString name = font.GetSizeName(n);
        if (name.IsEmpty() || name == resizable)
            break;
        // A name the font does not accept is left out without ending the loop, so a combo index
        // need not equal n.
        if (font.IsValidText(name.c_str()))
            m_sizeCombo.AddString(name);
    }
}

void DiaFont::InitControls()
{
    InitBindings(this);
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    DBase* edited = sheet ? sheet->GetEditedObject() : nullptr;
    m_font = static_cast<DFFont*>(FindSupportedFieldOfKind(edited, FieldKind::Font));
    if (m_font) {
        m_sizeCombo.ResetContent();
        FillSizeCombo(*m_font);
        const int resizable = m_font->IsResizable();
        // A resizable font loads no fixed size; OnSizeModeClick supplies a default if the text is
        // still empty when the user switches to fixed.
        if (!resizable)
            m_sizeText = m_font->GetSizeText();
        m_fixed.SetCheck(resizable ? 0 : 1);
        m_resizable.SetCheck(resizable ? 1 : 0);
        m_italic.SetCheck(m_font->IsItalic());
        m_underline.SetCheck(m_font->IsUnderline());
        for (int i = 0; i < 3; ++i) {
            m_effects[i].SetCheck(m_font->Get3DEffect() == kDiaFont3DCodes[i] ? 1 : 0);
            // A shadow code of 3 matches at i = 1 and so checks m_effects[4].
            m_effects[3 + i].SetCheck(m_font->GetShadow() == kDiaFontShadowCodes[i] ? 1 : 0);
        }
    } else {
        m_fixedFont = static_cast<DFFixedFont*>(FindSupportedFieldOfKind(edited, FieldKind::FixedFont));
        if (m_fixedFont) {
            m_sizeCombo.ResetContent();
            FillSizeCombo(*m_fixedFont);
            m_sizeText = m_fixedFont->GetSizeText();
            m_fixed.SetCheck(1);
        }
    }
    // The size text goes to the combo box only after the list is filled, and UpdateControls comes
    // last because it reads the radios set above.
    UpdateData(FALSE);
    UpdateControls();
}

void DiaFont::UpdateControls()
{
    DocTerminal* terminal = GetCurrentDocTerminal();
    const bool resizable = m_resizable.GetCheck() == 1;
    const bool font = m_font != nullptr;
    const bool any = font || m_fixedFont;
    m_fixed.EnableWindow(any);
    m_resizable.EnableWindow(font && terminal && terminal->SupportsResizableFonts());
    m_sizeCombo.EnableWindow(!resizable && any);
    m_italic.EnableWindow(resizable && font);
    m_underline.EnableWindow(resizable && font);
    // Effects need a colour index above 1, so a terminal with only colours 0 and 1 leaves them
    // disabled.
    const bool effects = font && resizable && terminal && terminal->GetMaxColorIndex() > 1;
    for (CButton& radio : m_effects)
        radio.EnableWindow(effects);
}

void DiaFont::OnSizeModeClick()
{
    // Fetches the combo's current text first, since the test for an empty size works on
    // m_sizeText.
    UpdateData(TRUE);
    if (m_resizable.GetCheck() != 1 && m_sizeText.IsEmpty()) {
        m_sizeText = kDiaFontDefaultSize;
        const int index = m_sizeCombo.FindStringExact(-1, kDiaFontDefaultSize);
        if (index >= 0)
            m_sizeCombo.SetCurSel(index);
    }
    UpdateControls();
}

BOOL DiaFont::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    if (UINT((wParam >> 16) & 0xFFFF) == BN_CLICKED && (id == IDC_FIXED || id == IDC_RESIZABLE))
        OnSizeModeClick();
    return CPropertyPageGeneral::OnCommand(wParam, lParam);
}

void DiaFont::BeforeStore()
{
    if (!m_font) {
        if (m_fixedFont)
            m_fixedFont->SetSize(m_sizeText.c_str());
        return;
    }
    // The resizable mode is stored as a size text of its own, in place of a fixed size.
    m_font->SetSize(m_resizable.GetCheck() == 1 ? DFFont::ResizableText().c_str() : m_sizeText.c_str());
    m_font->SetItalic(m_italic.GetCheck() == 1);
    m_font->SetUnderline(m_underline.GetCheck() == 1);
    for (int i = 0; i < 3; ++i) {
        // Disabled radios are read as well, so the effects are stored for a fixed size too. If no
        // radio of a group is checked, the font keeps the code it had.
        if (m_effects[i].GetCheck() == 1)
            m_font->Set3DEffect(kDiaFont3DCodes[i]);
        if (m_effects[3 + i].GetCheck() == 1)
            m_font->SetShadow(kDiaFontShadowCodes[i]);
    }
}
