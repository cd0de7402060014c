/*
 * Asks for the orientation, direction and number of new rows or columns, and closes with OK only
 * once the number is within 0 and the maximum given to the constructor. Clicking an orientation
 * rewrites the labels at once, while the members are filled by the data exchange that OnOK starts.
 */
#include "ui/editors/CDiaCreateSeries.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "strings/editors.h"

IMPLEMENT_DYNAMIC(CDiaCreateSeries, CDialog)

CDiaCreateSeries::CDiaCreateSeries(int maxCount, CWnd* parent) : CDialog(IDD, parent), m_maxCount(maxCount)
{
    CCmdTarget::OnCommand(IDC_ROWS, [this] { showOrientation(0); });
    CCmdTarget::OnCommand(IDC_COLUMNS, [this] { showOrientation(1); });
}

BOOL CDiaCreateSeries::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The members are still -1 on first showing, so the base call selects no radio button; the
    // defaults are therefore set after it.
    showOrientation(0);
    CheckDlgButton(IDC_FORWARD, 1);
    CheckDlgButton(IDC_BACKWARD, 0);
    CenterWindow();
    if (CWnd* edit = GetDlgItem(IDC_COUNT))
        edit->SetFocus();
    // The focus is placed here.
    return FALSE;
}

void CDiaCreateSeries::showOrientation(int columns)
{
    CheckDlgButton(IDC_ROWS, columns ? 0 : 1);
    CheckDlgButton(IDC_COLUMNS, columns ? 1 : 0);
    SetDlgItemText(IDC_FORWARD, LoadResString(columns ? IDS_SERIES_RIGHT : IDS_SERIES_DOWN));
    SetDlgItemText(IDC_BACKWARD, LoadResString(columns ? IDS_SERIES_LEFT : IDS_SERIES_UP));
    SetDlgItemText(IDC_COUNT_LABEL, LoadResString(columns ? IDS_SERIES_COLUMNS_LABEL : IDS_SERIES_ROWS_LABEL));
}

void CDiaCreateSeries::OnOK()
{
    // A failed exchange returns FALSE and the dialog stays open for a correction.
    if (UpdateData(TRUE))
        CDialog::OnOK();
}

void CDiaCreateSeries::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_ROWS, m_orientation);
    DDX_Radio(dx, IDC_FORWARD, m_direction);
    DDX_Text(dx, IDC_COUNT, m_count);
    // 0 lines the pairs up without new objects; a negative count means
    // nothing, and beyond the display's size every further object would
    // only pile up at its edge.
    if (dx->m_bSaveAndValidate && (m_count < 0 || m_count > m_maxCount)) {
        CString text;
        text.Format(LoadResString(IDS_SERIES_COUNT_RANGE).c_str(), m_maxCount);
        AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
        dx->Fail();
    }
}
