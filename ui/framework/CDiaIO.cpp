#include "ui/framework/CDiaIO.h"

#include "platform/ui/Controls.h"

IMPLEMENT_DYNAMIC(CDiaIO, CDiaGeneral)

CDiaIO::CDiaIO(DIOValue* field, CWnd* parent) : CDiaGeneral(IDD, parent), m_field(field)
{
    if (m_field)
        m_copy = *m_field;
}

void CDiaIO::InitControls()
{
    m_edit.SubclassDlgItem(IDC_ADDRESS, this);
    m_button.SubclassDlgItem(IDC_IO_BUTTON, this);
    m_group.Init(nullptr, &m_edit, &m_button, nullptr, static_cast<CComboBox*>(GetDlgItem(IDC_DATATYPE)),
                 GetDlgItem(IDC_IO_NAME), &m_copy);
    CDiaGeneral::InitControls();
}

BOOL CDiaIO::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

int CDiaIO::Validate()
{
    // The typed address is taken as on leaving the edit; one the driver
    // refuses keeps the dialog open with the driver's reason.
    if (!m_group.ValidateWithFocus())
        return 0;
    m_group.UpdateData(1);
    if (!m_field)
        return 0;
    return m_field->IsValidAddressText(m_copy) ? 1 : 0;
}

void CDiaIO::Apply()
{
    m_group.UpdateData(1);
    if (m_field)
        *m_field = m_copy;
}
