/*
 * Lists the given objects by description and keeps the one picked for GetChosen. Each line carries
 * its object's pointer as item data, so the choice does not depend on the order of the lines.
 */
#include "ui/editors/CDiaSelectObject.h"

#include "platform/base/CodePage.h"
#include "screenobjects/DGrObject.h"

IMPLEMENT_DYNAMIC(CDiaSelectObject, CDialog)

CDiaSelectObject::CDiaSelectObject(std::vector<DGrObject*> objects, CWnd* parent)
    : CDialog(IDD, parent), m_objects(std::move(objects))
{
    OnNotify(IDC_OBJECTS, LBN_SELCHANGE, [this] { enableOk(); });
    OnNotify(IDC_OBJECTS, LBN_DBLCLK, [this] { OnOK(); });
}

BOOL CDiaSelectObject::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    m_list.SubclassDlgItem(IDC_OBJECTS, this);
    for (DGrObject* object : m_objects) {
        const int line = m_list.AddString(OemToAnsi(object->GetDescription().c_str()));
        m_list.SetItemData(line, reinterpret_cast<std::uintptr_t>(object));
    }
    // Selects the first line in advance; with an empty list nothing is selected and enableOk
    // disables OK.
    m_list.SetCurSel(0);
    enableOk();
    return TRUE;
}

void CDiaSelectObject::enableOk()
{
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(m_list.GetCurSel() >= 0);
}

void CDiaSelectObject::OnOK()
{
    const int line = m_list.GetCurSel();
    // A double click calls this directly, past the state of the OK button, so the selection is
    // checked again.
    if (line < 0)
        return;
    m_chosen = reinterpret_cast<DGrObject*>(m_list.GetItemData(line));
    CDialog::OnOK();
}
