/*
 * Paints the start-up picture, shows it in a modeless dialog and closes it when its time is up. A
 * painter registered under IDB_SPLASH at static initialisation supplies the bitmap, OnInitDialog
 * loads it and PaintImage draws the texts into it once, so OnPaint only has to copy it to the
 * screen. A timer then checks the age of the window. The bitmap is a member and outlives the
 * window, so SaveImage can still write it to a file afterwards.
 */
#include "ui/shell/CSplashWnd.h"

#include "docmodel/EditionTexts.h"
#include "platform/base/Clock.h"
#include "render/DibUtilities.h"
#include "ui/shell/CZPWinApp.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

enum : UINT { IDD_SPLASH = 382, IDB_SPLASH = 386 };

constexpr int kSplashWidth = 480;
constexpr int kSplashHeight = 300;

// The splash picture: a dark blue panel with a lighter band and the
// product name.
void paintSplashPicture(CDC& dc, int width, int height)
{
    // Later fills cover earlier ones. At a height of 300, the dark band takes rows 210 to 299 and
    // the orange strip the four rows above it, 206 to 209.
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(0xE8, 0xEE, 0xF6));
    dc.FillSolidRect(CRect(0, height - 90, width, height), RGB(0x1F, 0x3A, 0x5F));
    dc.FillSolidRect(CRect(0, height - 94, width, height - 90), RGB(0xF2, 0xA9, 0x00));
    LOGFONT lf;
    lf.lfHeight = -44;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0xFF, 0xFF, 0xFF));
    dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    dc.TextOut(20, height - 24, "Panelforge");
    dc.SelectObject(old);
}

[[maybe_unused]] const bool g_splashRegistered = [] {
    RegisterBitmapResource(IDB_SPLASH, kSplashWidth, kSplashHeight, paintSplashPicture);
    return true;
}();

// The colours a picture uses most, most used first, at most count of them.
std::vector<RGBQUAD> splashMostUsedColors(const CBitmap& bitmap, int count)
{
    BITMAP info{};
    std::vector<RGBQUAD> colors;
    if (!bitmap.GetBitmap(&info))
        return colors;
    std::map<COLORREF, long> uses;
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            ++uses[bitmap.GetPixel(x, y)];
    // Counts are negated so that an ascending sort puts the largest first: 500 and 20 become -500
    // and -20. Equal counts are ordered by colour value, which keeps the result repeatable.
    std::vector<std::pair<long, COLORREF>> ranked;
    for (const auto& [color, n] : uses)
        ranked.emplace_back(-n, color);
    std::sort(ranked.begin(), ranked.end());
    for (size_t i = 0; i < ranked.size() && int(i) < count; ++i) {
        RGBQUAD q;
        // A COLORREF holds red in its low byte, then green, then blue: 0x0000A9F2 splits into red
        // F2, green A9 and blue 00.
        q.rgbRed = BYTE(ranked[i].second & 0xFF);
        q.rgbGreen = BYTE((ranked[i].second >> 8) & 0xFF);
        q.rgbBlue = BYTE((ranked[i].second >> 16) & 0xFF);
        colors.push_back(q);
    }
    return colors;
}

void setFace(LOGFONT& lf, const char* face)
{
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
}

} // namespace

CSplashWnd::CSplashWnd(UINT displayTimeMs) : CDialog(IDD_SPLASH), m_displayTime(displayTimeMs) {}

BOOL CSplashWnd::Create(CWnd* parent) { return CDialog::Create(IDD_SPLASH, parent); }

BOOL CSplashWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Starts from a fresh picture, so new texts are not drawn over those of an earlier window. If
    // the load fails, the sizes stay zero and the painting methods return early.
    m_bitmap.DeleteObject();
    m_bitmapInfo = BITMAP();
    if (m_bitmap.LoadBitmap(IDB_SPLASH))
        m_bitmap.GetBitmap(&m_bitmapInfo);
    MoveWindow(0, 0, m_bitmapInfo.bmWidth, m_bitmapInfo.bmHeight);
    CenterWindow();
    // The subtitle and its font must be ready before PaintImage, which leaves out an empty
    // subtitle.
    m_subtitle = CZPWinApp::IsLiteEdition() ? "Lite" : "";
    LOGFONT lf;
    lf.lfHeight = 50;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    setFace(lf, "Arial");
    m_subtitleFont.CreateFontIndirect(&lf);
    PaintImage();
    m_creationTick = GetTickCount();
    SetTimer(0, 1000);
    return TRUE;
}

void CSplashWnd::PaintImage()
{
    if (!m_bitmap.IsValid())
        return;
    CZPWinApp* app = GetApp();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&m_bitmap);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BOTTOM);
    COLORREF color = RGB(0x99, 0x00, 0x00);
    if (CZPWinApp::IsTalvenProgEdition() || CZPWinApp::IsPanelMasonEdition())
        color = RGB(0xFF, 0xFF, 0xFF);
    dc.SetTextColor(color);
    LOGFONT lf;
    lf.lfWeight = FW_BOLD;
    setFace(lf, "Trebuchet MS");
    lf.lfHeight = 18;
    CFont company;
    company.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&company);
    if (IsEditionFeature(28) && app)
        dc.TextOut(20, 40, app->GetCompanyName());
    lf.lfHeight = 16;
    CFont version;
    version.CreateFontIndirect(&lf);
    dc.SelectObject(&version);
    if (IsEditionFeature(27) && app)
        dc.TextOut(20, CZPWinApp::IsLxProgrammerEdition() ? 80 : 95, app->GetFileVersion());
    if (!m_subtitle.IsEmpty()) {
        dc.SetTextColor(RGB(0x99, 0x00, 0x00));
        dc.SelectObject(&m_subtitleFont);
        dc.TextOut(250, 250, m_subtitle);
    }
    // The fonts declared after dc are destroyed before it, so the original font goes back first.
    dc.SelectObject(old);
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!m_bitmap.IsValid())
        return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    dc.BitBlt(0, 0, m_bitmapInfo.bmWidth, m_bitmapInfo.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CSplashWnd::OnTimer(UINT)
{
    // Checked about once a second and only strictly past the limit: with 3000 ms, a tick at
    // exactly 3000 waits for the next one, near 4000.
    if (GetTickCount() - m_creationTick > m_displayTime) {
        DestroyWindow();
        if (CZPWinApp* app = GetApp())
            app->SetStartupTipPending();
    }
}

void CSplashWnd::OnDestroy()
{
    KillTimer(0);
    CDialog::OnDestroy();
}

// Deletes nothing: the end of the window leaves the object and its painted bitmap to the owner.
void CSplashWnd::PostNcDestroy() {}

BOOL CSplashWnd::SaveImage()
{
    // Sixteen colours: the picture's most used ones, each pixel the nearest
    // of them.
    std::vector<RGBQUAD> colors = splashMostUsedColors(m_bitmap, 16);
    if (colors.empty())
        return FALSE;
    // A 4-bit bitmap has a palette of 16 entries, so a picture with fewer colours is filled up
    // with its last one: 5 colours get 11 more copies of the fifth.
    colors.resize(16, colors.back());
    Dib image = GetDIBits(m_bitmap, 4, colors.data(), int(colors.size()));
    if (!image)
        return FALSE;
    const int result = SaveDibFile(image, "SETUP.BMP");
    DestroyDib(image);
    return result == 0;
}
