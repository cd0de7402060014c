/*
 * Edits the text, font, colours and alignment of one text strip on a private copy. The constructor
 * fills the copy and the dialog's members from the stored strip, InitControls makes the edit look
 * like the strip, and the font, colour and alignment handlers update that preview. Nothing reaches
 * the container until Apply writes the members into the copy, stores it and refreshes the views.
 */
#include "ui/dialogs/CDiaTextStrip.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FontDialog.h"
#include "project/DKkey.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextStrip.h"
#include "project/DTextStripContainer.h"
#include "project/Globals.h"
#include "render/TerminalPainter.h"
#include "terminals/Terminal.h"
#include "ui/shell/ViewManager.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CDiaTextStrip, CDiaGeneral)

namespace {

// Millimetres to the inch, for the strip's size on the display.
constexpr double kTextStripMmPerInch = 25.4;

// Radio index <-> field value: horizontal left, centred, right; vertical
// top, centre, bottom. Another stored value shows as the first radio.
constexpr int kTextStripAdjust[] = {DFTextAdjust::Left, DFTextAdjust::Center, DFTextAdjust::Right};
constexpr int kTextStripVertAdjust[] = {DTextStrip::Top, DTextStrip::Middle, DTextStrip::Bottom};

// A value outside the table gives 0, so Apply later writes the first entry in its place unless the
// user picks another radio.
template <size_t N>
int textStripIndexOf(const int (&values)[N], int value)
{
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value)
            return int(i);
    return 0;
}

// The edit shows lines apart by "\n"; the strip keeps them as a multi-line
// edit gives them, "\r\n".
CString textStripEditText(const CString& stored)
{
    CString text = stored;
    text.Replace("\r\n", "\n");
    return text;
}

CString textStripStoredText(const CString& edited)
{
    // Existing "\r\n" pairs are reduced first, otherwise they would turn into "\r\r\n".
    // "A\r\nB\nC" becomes "A\nB\nC" and then "A\r\nB\r\nC".
    CString text = textStripEditText(edited);
    text.Replace("\n", "\r\n");
    return text;
}

int textStripPixelsPerInch(CWnd* window, int index)
{
    CClientDC dc(window);
    const int pixels = dc.GetDeviceCaps(index);
    // 96 stands in when the device reports no resolution, so the sizes worked out from it never
    // become 0 for that reason.
    return pixels > 0 ? pixels : 96;
}

} // namespace

CDiaTextStrip::CDiaTextStrip(int stripNo, DKkey* panel, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_stripNo(stripNo), m_panel(panel), m_strip(std::make_unique<DTextStrip>(stripNo))
{
    if (DTextStripContainer* strips = container())
        if (DTextStrip* stored = strips->FindStrip(stripNo))
            m_strip->CopyFrom(stored);
    // Set in either case, so a strip not stored yet also carries its number.
    m_strip->m_No.SetValue(stripNo);
    m_strip->m_TextLOGFONT.GetLogFont(m_logFont, &m_pointSize);
    m_textColor = m_strip->m_ColorText.GetColor();
    m_bgColor = m_strip->m_ColorBg.GetColor();
    m_horizontal = textStripIndexOf(kTextStripAdjust, m_strip->m_Adjust.GetValue());
    m_vertical = textStripIndexOf(kTextStripVertAdjust, m_strip->m_VertAdjust.GetValue());
    m_text = textStripEditText(m_strip->m_Text.GetString());
}

CDiaTextStrip::~CDiaTextStrip() = default;

// A panel's own strips go before the project's. The result is null when no project is open; the
// dialog then starts from a default strip and Apply stores nothing.
DTextStripContainer* CDiaTextStrip::container() const
{
    if (m_panel)
        return m_panel->GetTextStrips();
    DProject* project = GetProject();
    return project ? project->GetTextStripContainer() : nullptr;
}

bool CDiaTextStrip::StripEditSize(double left, double top, double right, double bottom, int pixelsX, int pixelsY,
                                  int& width, int& height)
{
    // A left or top of 0 counts as no usable place, as does an empty or reversed rectangle, and
    // width and height stay untouched. At 96 pixels to the inch, 10 to 60 mm gives 50 * 96 / 25.4,
    // rounded to 189 pixels.
    if (left == 0 || top == 0 || right <= left || bottom <= top)
        return false;
    width = int(std::lround((right - left) * pixelsX / kTextStripMmPerInch));
    height = int(std::lround((bottom - top) * pixelsY / kTextStripMmPerInch));
    return true;
}

void CDiaTextStrip::DoDataExchange(CDataExchange* dx)
{
    CDiaGeneral::DoDataExchange(dx);
    DDX_Text(dx, IDC_TEXT, m_text);
    DDX_Radio(dx, IDC_LEFT, m_horizontal);
    DDX_Radio(dx, IDC_TOP, m_vertical);
}

void CDiaTextStrip::InitControls()
{
    // Comes first, since the alignment, the font and the resolution below all go through m_edit.
    m_edit.SubclassDlgItem(IDC_TEXT, this);
    m_brush.CreateSolidBrush(m_bgColor);
    m_edit.SetAlignment(m_horizontal);
    applyFont();

    Terminal* terminal = GetTerminal();
    TerminalPainter* painter = m_panel ? m_panel->GetPainter() : terminal ? terminal->GetPainter() : nullptr;
    // Without a painter, or a strip of this number in it, the edit keeps the size from the dialog
    // template.
    if (TermObject* strip = painter ? painter->FindStrip(m_stripNo) : nullptr) {
        const PanelRect& r = strip->m_labelRect;
        int width = 0, height = 0;
        if (StripEditSize(r.left, r.top, r.right, r.bottom, textStripPixelsPerInch(&m_edit, LOGPIXELSX),
                          textStripPixelsPerInch(&m_edit, LOGPIXELSY), width, height))
            m_edit.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
    CDiaGeneral::InitControls();
}

void CDiaTextStrip::applyFont()
{
    // A negative lfHeight asks for the character height without the internal leading. 10 points at
    // 96 pixels to the inch are 960 / 72, rounded to 13, so -13.
    m_logFont.lfHeight = -LONG(std::lround(textStripPixelsPerInch(&m_edit, LOGPIXELSY) * m_pointSize / 72.0));
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_logFont);
    m_edit.SetFont(&m_font);
}

void CDiaTextStrip::onAlignment(int index)
{
    m_edit.SetAlignment(index);
    applyFont();
}

void CDiaTextStrip::onFont()
{
    CFontDialog dialog(&m_logFont, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, this);
    dialog.SetColor(m_textColor);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&m_logFont);
    m_textColor = dialog.GetColor();
    // GetSize counts in tenths of a point: 120 becomes 12. applyFont then works out lfHeight anew
    // from this size.
    m_pointSize = dialog.GetSize() / 10;
    applyFont();
    m_edit.Invalidate();
}

void CDiaTextStrip::onBackground()
{
    CColorDialog dialog(m_bgColor, CC_RGBINIT | CC_PREVENTFULLOPEN, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_bgColor = dialog.GetColor();
    m_brush.CreateSolidBrush(m_bgColor);
    // The new colour reaches the edit through OnCtlColor, which is asked only when the edit is
    // painted again.
    Invalidate();
    m_edit.Invalidate();
}

CBrush* CDiaTextStrip::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    if (kind != CTLCOLOR_EDIT || !control || control->GetSafeHwnd() != m_edit.GetSafeHwnd())
        return nullptr;
    dc->SetTextColor(m_textColor);
    dc->SetBkColor(m_bgColor);
    // The brush fills the area around the letters. It is a member because the caller uses it after
    // this method has returned.
    return &m_brush;
}

BOOL CDiaTextStrip::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED) {
        // The three alignment ids must stay consecutive, as their distance from IDC_LEFT is the
        // index. The vertical radios change nothing in the preview and are read through
        // DoDataExchange alone.
        if (id >= IDC_LEFT && id <= IDC_RIGHT)
            onAlignment(id - IDC_LEFT);
        else if (id == IDC_FONT)
            onFont();
        else if (id == IDC_BACKGROUND)
            onBackground();
    }
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDiaTextStrip::Apply()
{
    CDiaGeneral::Apply();
    m_strip->m_TextLOGFONT.SetLogFont(m_logFont, m_pointSize);
    m_strip->m_ColorText.SetColor(m_textColor);
    m_strip->m_ColorBg.SetColor(m_bgColor);
    m_strip->m_Text.SetText(textStripStoredText(m_text));
    // With no radio checked DDX_Radio gives -1; such an index falls back to 0, which means left
    // here and top below.
    m_strip->m_Adjust.SetValue(kTextStripAdjust[m_horizontal >= 0 && m_horizontal < 3 ? m_horizontal : 0]);
    m_strip->m_VertAdjust.SetValue(kTextStripVertAdjust[m_vertical >= 0 && m_vertical < 3 ? m_vertical : 0]);
    if (DTextStripContainer* strips = container())
        strips->SetStrip(m_stripNo, *m_strip);
    // Comes after SetStrip, so that views drawing from the container find the new strip.
    UpdateActiveDocViews(nullptr, HINT_TEXT_STRIP, nullptr);
}
