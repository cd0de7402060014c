#include "ui/framework/CColorSelectButton.h"

#include "platform/base/ProcessState.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WinApp.h"
#include "ui/framework/CDiaColor.h"

IMPLEMENT_DYNAMIC(CColorSelectButton, CButton)
IMPLEMENT_DYNAMIC(CColorSelectButtonModeLess, CColorSelectButton)
IMPLEMENT_DYNAMIC(CColorSchemeSelectButton, CColorSelectButton)

namespace {

// The program's chooser is the colour dialog.
CColorSelectButton::Chooser& chooser()
{
    static CColorSelectButton::Chooser c = &CDiaColor::Choose;
    return c;
}

REGISTER_STATE_RESET("ui.framework.ColorChooser", [] { chooser() = &CDiaColor::Choose; });

} // namespace

CColorSelectButton::CColorSelectButton() : m_color(0xFFFF) {}

void CColorSelectButton::SetChooser(Chooser c) { chooser() = c ? std::move(c) : Chooser(&CDiaColor::Choose); }

BOOL CColorSelectButton::OnChildNotify(UINT code)
{
    // A click runs the button's own action; the parent does not see it.
    if (code != BN_CLICKED)
        return FALSE;
    ChooseColor();
    return TRUE;
}

void CColorSelectButton::SetColor(const DFColor& color)
{
    if (color.GetValue() == m_color.GetValue())
        return;
    m_color.SetValue(color.GetValue());
    Invalidate();
}

bool CColorSelectButton::RunChooser(bool& dirty)
{
    dirty = false;
    if (!chooser())
        return false;
    DFColor chosen(int(m_color.GetValue()));
    if (!chooser()(chosen, GetParent(), dirty))
        return false;
    SetColor(chosen);
    return true;
}

void CColorSelectButton::SendCommand()
{
    if (m_commandId)
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, m_commandId, 0);
}

void CColorSelectButton::ChooseColor()
{
    bool dirty = false;
    if (RunChooser(dirty))
        SendCommand();
}

void CColorSelectButtonModeLess::ChooseColor() { SendCommand(); }

void DDX_ColorSelect(CDataExchange* dx, int id, DFColor& color)
{
    auto* button = dx && dx->m_pDlgWnd ? dynamic_cast<CColorSelectButton*>(dx->m_pDlgWnd->GetDlgItem(id)) : nullptr;
    if (!button)
        return;
    if (dx->m_bSaveAndValidate)
        color.SetValue(button->GetColor().GetValue());
    else
        button->SetColor(color);
}

void CColorSchemeSelectButton::ChooseColor()
{
    CColorSelectButton::ChooseColor();
    if (auto* preview = dynamic_cast<IColorSchemePreview*>(m_dialog))
        preview->RefreshPreview();
}
