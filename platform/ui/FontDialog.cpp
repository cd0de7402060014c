#include "platform/ui/FontDialog.h"

#include "platform/ui/Controls.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

CFontDialog::CFontDialog(const LOGFONT* logFont, DWORD flags, CWnd* parent)
    : CDialog(IDD_FONT_PLATFORM, parent), m_flags(flags)
{
    if (!logFont)
        return;
    m_face = logFont->lfFaceName;
    if (logFont->lfHeight != 0) {
        // A negative height is the character height in pixels of the screen.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        m_size = int(std::lround(std::abs(logFont->lfHeight) * 72.0 / dpi));
    }
}

BOOL CFontDialog::OnInitDialog()
{
    const bool limited = (m_flags & CF_LIMITSIZE) != 0;
    const int low = limited ? m_nSizeMin : 8;
    const int high = limited ? std::max(m_nSizeMin, m_nSizeMax) : 72;
    if (auto* faces = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE))) {
        faces->ResetContent();
        for (const QString& family : QFontDatabase::families()) {
            if ((m_flags & CF_TTONLY) && !QFontDatabase::isScalable(family))
                continue;
            faces->AddString(family.toUtf8().constData());
        }
        const int at = m_face.IsEmpty() ? -1 : faces->FindStringExact(-1, m_face);
        faces->SetCurSel(std::max(0, at));
    }
    if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE))) {
        sizes->ResetContent();
        for (int size = low; size <= high; ++size)
            sizes->AddString(CString(std::to_string(size).c_str()));
        const int at = sizes->FindStringExact(-1, CString(std::to_string(std::clamp(m_size, low, high)).c_str()));
        sizes->SetCurSel(std::max(0, at));
    }
    return CDialog::OnInitDialog();
}

void CFontDialog::OnOK()
{
    if (auto* faces = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE))) {
        const int at = faces->GetCurSel();
        m_face = at >= 0 ? faces->GetLBText(at) : CString();
    }
    if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE))) {
        const int at = sizes->GetCurSel();
        m_size = at >= 0 ? std::atoi(sizes->GetLBText(at).c_str()) : m_size;
    }
    CDialog::OnOK();
}
