/*
 * Implements the shared behaviour of wizard pages: title, picture, buttons and finishing. The
 * picture is drawn by code that is registered under a bitmap id, and OnPaint loads it by that id.
 * Validity guards both ways out: OnKillActive holds the user on an incomplete page, and
 * OnWizardFinish checks the sheet's CWizPage pages before it applies them.
 */
#include "ui/framework/CWizPage.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"
#include "strings/framework.h"

IMPLEMENT_DYNAMIC(CWizPage, CPropertyPage)

namespace {

constexpr int kWizPagePictureWidth = 96;
constexpr int kWizPagePictureHeight = 160;

// The wizard's picture: a globe of meridians and parallels over a blue
// ground.
void wizPagePaintPicture(CDC& dc, int width, int height)
{
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(0, 64, 128));
    // For the 96 by 160 picture the radius is 40 and the centre (48, 80), which leaves 8 pixels at
    // each side.
    const int r = width / 2 - 8;
    const int cx = width / 2;
    const int cy = height / 2;
    CBrush sea(RGB(64, 160, 224));
    CPen line(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush* oldBrush = dc.SelectObject(&sea);
    CPen* oldPen = dc.SelectObject(&line);
    dc.Ellipse(cx - r, cy - r, cx + r, cy + r);
    // The meridians are ellipses of full height; with radius 40 their half-widths are 13 and 26.
    for (int w : {r / 3, 2 * r / 3})
        dc.Ellipse(cx - w, cy - r, cx + w, cy + r);
    dc.MoveTo(cx, cy - r);
    dc.LineTo(cx, cy + r);
    for (int dy : {-r / 2, 0, r / 2}) {
        // Half a radius from the centre a circle's half-chord is about 0.87 of the radius, so 7/8
        // ends these lines close to the rim: 35 for radius 40.
        const int half = dy == 0 ? r : r * 7 / 8;
        dc.MoveTo(cx - half, cy + dy);
        dc.LineTo(cx + half, cy + dy);
    }
    // The old pen and brush go back before the local ones are destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// The variable exists only for its initialiser, which registers the picture.
[[maybe_unused]] const bool g_wizPagePictureRegistered = [] {
    RegisterBitmapResource(CWizPage::IDB_PICTURE, kWizPagePictureWidth, kWizPagePictureHeight, wizPagePaintPicture);
    return true;
}();

} // namespace

CWizPage::CWizPage(UINT templateId, CPropertySheet* sheet, const char* title)
    : CPropertyPage(templateId), m_wizard(sheet), m_title(title ? title : ""), m_hasTitle(title != nullptr)
{
}

BOOL CWizPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The template's caption must be read before the next step writes the prefixed title over it.
    if (!m_hasTitle)
        m_title = GetWindowText();
    SetWindowText(GetPageTitle());
    return TRUE;
}

CString CWizPage::GetPageTitle() const
{
    return LoadResString(IDS_MULTI_LANGUAGE_SETUP) + (m_hasTitle ? m_title : GetCaption());
}

void CWizPage::OnPaint()
{
    // Made before the early return, because it is what marks the window as painted; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CWnd* frame = GetDlgItem(IDC_PICTURE);
    if (!frame)
        return;
    CRect rect;
    frame->GetWindowRect(rect);
    ScreenToClient(rect);
    CBitmap picture;
    BITMAP info{};
    if (picture.LoadBitmap(IDB_PICTURE) && picture.GetBitmap(&info))
        dc.DrawImage(rect.left, rect.top, picture, 0, 0, info.bmWidth, info.bmHeight);
}

BOOL CWizPage::OnSetActive()
{
    if (CPropertySheet* sheet = GetWizard()) {
        const int index = sheet->GetPageIndex(this);
        // In a sheet of three pages the first gets Next, the second both buttons and the last only
        // Back.
        DWORD buttons = 0;
        if (index > 0)
            buttons |= PSWIZB_BACK;
        if (index < sheet->GetPageCount() - 1)
            buttons |= PSWIZB_NEXT;
        sheet->SetWizardButtons(buttons);
    }
    return CPropertyPage::OnSetActive();
}

BOOL CWizPage::OnKillActive()
{
    if (!IsPageValid())
        return FALSE;
    return CPropertyPage::OnKillActive();
}

BOOL CWizPage::OnWizardFinish()
{
    CPropertySheet* sheet = GetWizard();
    if (!sheet)
        return CPropertyPage::OnWizardFinish();
    // All checks run before the first Apply, so a refusal leaves no page's settings half taken
    // over. The first incomplete page is brought to the front.
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CWizPage*>(sheet->GetPage(i)); page && !page->IsPageValid()) {
            sheet->SetActivePage(i);
            return FALSE;
        }
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CWizPage*>(sheet->GetPage(i)))
            page->Apply();
    return CPropertyPage::OnWizardFinish();
}
