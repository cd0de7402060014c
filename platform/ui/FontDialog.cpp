/*
 * Lets the user pick a font or a colour through template dialogs whose controls are filled from
 * members and read back into them. Both dialogs follow one cycle: the constructor sets the
 * members, OnInitDialog loads the controls, OnOK stores the choice before the base class handles
 * the OK, and the getters answer from the members. Flags, size limits and a preset colour must
 * therefore be set before the dialog runs. Font sizes are held in tenths of a point and converted
 * to and from pixels at the primary screen's resolution. Both dialogs share one colour table and
 * one routine that fills a combo from it.
 */
#include "platform/ui/FontDialog.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CFontDialog, CDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

namespace {

// Without a primary screen 96 dpi is assumed. The constructor and GetCurrentFont must both use
// this value, or a height would not come back as it went in.
double fontDialogScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// The styles in the order of the style box: weight and slant.
struct FontDialogStyle {
    const char* name;
    LONG weight;
    BOOL italic;
};
// The order is fixed by arithmetic in OnInitDialog: 2 for bold plus 1 for italic gives the index.
// OnOK uses the selected position as an index into this table.
constexpr FontDialogStyle kFontDialogStyles[] = {{"Regular", FW_NORMAL, FALSE},
                                                 {"Italic", FW_NORMAL, TRUE},
                                                 {"Bold", FW_BOLD, FALSE},
                                                 {"Bold Italic", FW_BOLD, TRUE}};

constexpr CColorDialog::BasicColor kColorDialogBasics[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// The basic colour's index, -1 for another colour.
int colorDialogBasicIndex(COLORREF color)
{
    for (int i = 0; i < int(std::size(kColorDialogBasics)); ++i)
        if (kColorDialogBasics[i].color == color)
            return i;
    return -1;
}

// Fills a combo with the basic colours and selects the colour's entry; a
// colour that is none of them gets an entry "Custom" of its own.
void fillColorCombo(CComboBox* combo, COLORREF color)
{
    combo->ResetContent();
    // The colour is attached at the index AddString returns and is later read from there, so the
    // names serve only for display.
    for (const auto& basic : kColorDialogBasics)
        combo->SetItemData(combo->AddString(basic.name), basic.color);
    // The table index is used directly as the combo position, so the entries must stay in table
    // order.
    int at = colorDialogBasicIndex(color);
    if (at < 0) {
        at = combo->AddString("Custom");
        combo->SetItemData(at, color);
    }
    combo->SetCurSel(at);
}

CString colorDialogNumber(int value) { return CString(std::to_string(value).c_str()); }

} // namespace

// Without a LOGFONT the members keep their defaults. A height of -16 at 96 dpi gives 16 * 720 / 96
// = 120, that is 12 points; a height of 0 leaves the size at 0, which OnInitDialog raises to the
// smallest size offered.
CFontDialog::CFontDialog(const LOGFONT* logFont, DWORD flags, CWnd* parent)
    : CDialog(IDD_FONT_PLATFORM, parent), m_flags(flags)
{
    if (!logFont)
        return;
    m_logFont = *logFont;
    m_face = logFont->lfFaceName;
    // Only two weights are kept: 600 becomes FW_NORMAL and 900 becomes FW_BOLD.
    m_weight = logFont->lfWeight >= FW_BOLD ? FW_BOLD : FW_NORMAL;
    m_italic = logFont->lfItalic != 0;
    m_underline = logFont->lfUnderline != 0;
    m_strikeOut = logFont->lfStrikeOut != 0;
    // A negative height is the character height in pixels of the screen.
    if (logFont->lfHeight != 0)
        m_size10 = int(std::lround(std::abs(logFont->lfHeight) * 720.0 / fontDialogScreenDpi()));
}

BOOL CFontDialog::OnInitDialog()
{
    const bool limited = (m_flags & CF_LIMITSIZE) != 0;
    const int low = limited ? m_nSizeMin : 8;
    // The upper limit is never below the lower one, as std::clamp further down requires. Limits of
    // 10 and 6 offer the single size 10.
    const int high = limited ? std::max(m_nSizeMin, m_nSizeMax) : 72;
    if (auto* faces = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE))) {
        faces->ResetContent();
        for (const QString& family : QFontDatabase::families()) {
            if ((m_flags & CF_TTONLY) && !QFontDatabase::isScalable(family))
                continue;
            faces->AddString(family.toUtf8().constData());
        }
        // A face that is empty or not in the list falls back to the first entry.
        const int at = m_face.IsEmpty() ? -1 : faces->FindStringExact(-1, m_face);
        faces->SetCurSel(std::max(0, at));
    }
    if (auto* styles = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_STYLE))) {
        styles->ResetContent();
        for (const auto& style : kFontDialogStyles)
            styles->AddString(style.name);
        styles->SetCurSel((m_weight >= FW_BOLD ? 2 : 0) + (m_italic ? 1 : 0));
    }
    if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE))) {
        sizes->ResetContent();
        for (int size = low; size <= high; ++size)
            sizes->AddString(colorDialogNumber(size));
        // Tenths are rounded to whole points and kept within the list: 94 gives 9, 95 gives 10,
        // and 0 gives 8 with the default limits.
        const int points = std::clamp((m_size10 + 5) / 10, low, high);
        const int at = sizes->FindStringExact(-1, colorDialogNumber(points));
        sizes->SetCurSel(std::max(0, at));
    }
    const bool effects = (m_flags & CF_EFFECTS) != 0;
    for (int id : {IDC_FONT_EFFECTS, IDC_FONT_STRIKEOUT, IDC_FONT_UNDERLINE, IDC_FONT_COLOR_LABEL, IDC_FONT_COLOR})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(effects ? SW_SHOW : SW_HIDE);
    CheckDlgButton(IDC_FONT_STRIKEOUT, m_strikeOut ? 1 : 0);
    CheckDlgButton(IDC_FONT_UNDERLINE, m_underline ? 1 : 0);
    if (auto* colors = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_COLOR)))
        fillColorCombo(colors, m_color);
    return CDialog::OnInitDialog();
}

// A control the template lacks leaves its member unchanged. A list without a selection empties the
// face, but keeps the former style, size and colour.
void CFontDialog::OnOK()
{
    if (auto* faces = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE))) {
        const int at = faces->GetCurSel();
        m_face = at >= 0 ? faces->GetLBText(at) : CString();
    }
    if (auto* styles = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_STYLE))) {
        const int at = styles->GetCurSel();
        if (at >= 0 && at < int(std::size(kFontDialogStyles))) {
            m_weight = kFontDialogStyles[at].weight;
            m_italic = kFontDialogStyles[at].italic;
        }
    }
    if (auto* sizes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE))) {
        const int at = sizes->GetCurSel();
        if (at >= 0)
            m_size10 = std::atoi(sizes->GetLBText(at).c_str()) * 10;
    }
    // With the effects hidden, the values given beforehand stay as they were.
    if (m_flags & CF_EFFECTS) {
        m_strikeOut = IsDlgButtonChecked(IDC_FONT_STRIKEOUT) == 1;
        m_underline = IsDlgButtonChecked(IDC_FONT_UNDERLINE) == 1;
        if (auto* colors = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FONT_COLOR)))
            if (const int at = colors->GetCurSel(); at >= 0)
                m_color = COLORREF(colors->GetItemData(at));
    }
    CDialog::OnOK();
}

// Starts from the LOGFONT passed to the constructor, so fields the dialog does not offer carry
// over unchanged.
void CFontDialog::GetCurrentFont(LOGFONT* font) const
{
    if (!font)
        return;
    *font = m_logFont;
    // Clearing the field and copying one byte less than it holds keeps the name NUL-terminated; a
    // longer name is cut.
    std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
    std::strncpy(font->lfFaceName, m_face.c_str(), sizeof font->lfFaceName - 1);
    // Reverses the constructor's conversion: 120 at 96 dpi gives -16, negative because it is a
    // character height.
    font->lfHeight = -LONG(std::lround(m_size10 * fontDialogScreenDpi() / 720.0));
    font->lfWeight = m_weight;
    font->lfItalic = m_italic ? 1 : 0;
    font->lfUnderline = m_underline ? 1 : 0;
    font->lfStrikeOut = m_strikeOut ? 1 : 0;
}

// ---- CColorDialog ----

CColorDialog::CColorDialog(COLORREF color, DWORD flags, CWnd* parent)
    : CDialog(IDD_COLOR_PLATFORM, parent), m_flags(flags), m_color((flags & CC_RGBINIT) ? color : 0)
{
}

// The table is static: the caller must not free it, and count is its length.
const CColorDialog::BasicColor* CColorDialog::GetBasicColors(int& count)
{
    count = int(std::size(kColorDialogBasics));
    return kColorDialogBasics;
}

BOOL CColorDialog::OnInitDialog()
{
    if (auto* basics = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COLOR_BASIC)))
        fillColorCombo(basics, m_color);
    SetDlgItemText(IDC_COLOR_RED, colorDialogNumber(GetRValue(m_color)));
    SetDlgItemText(IDC_COLOR_GREEN, colorDialogNumber(GetGValue(m_color)));
    SetDlgItemText(IDC_COLOR_BLUE, colorDialogNumber(GetBValue(m_color)));
    if (CWnd* define = GetDlgItem(IDC_COLOR_DEFINE))
        define->EnableWindow(!(m_flags & CC_PREVENTFULLOPEN));
    // CC_PREVENTFULLOPEN wins when both flags are set.
    openFull((m_flags & CC_FULLOPEN) && !(m_flags & CC_PREVENTFULLOPEN));
    return CDialog::OnInitDialog();
}

// Besides showing the edits, this sets m_full, which decides whether OnOK reads the edits or the
// list.
void CColorDialog::openFull(bool open)
{
    m_full = open;
    for (int id : {IDC_COLOR_RED_LABEL, IDC_COLOR_RED, IDC_COLOR_GREEN_LABEL, IDC_COLOR_GREEN, IDC_COLOR_BLUE_LABEL,
                   IDC_COLOR_BLUE})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(open ? SW_SHOW : SW_HIDE);
}

BOOL CColorDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    // The flag is tested here too, since a command can be sent without the disabled button being
    // clicked.
    if (id == IDC_COLOR_DEFINE && code == BN_CLICKED && !(m_flags & CC_PREVENTFULLOPEN))
        openFull(true);
    else if (id == IDC_COLOR_BASIC && code == CBN_SELCHANGE)
        if (auto* basics = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COLOR_BASIC)))
            if (const int at = basics->GetCurSel(); at >= 0) {
                const auto color = COLORREF(basics->GetItemData(at));
                // The edits follow the list even while hidden, so opening them later shows the
                // colour selected last.
                SetDlgItemText(IDC_COLOR_RED, colorDialogNumber(GetRValue(color)));
                SetDlgItemText(IDC_COLOR_GREEN, colorDialogNumber(GetGValue(color)));
                SetDlgItemText(IDC_COLOR_BLUE, colorDialogNumber(GetBValue(color)));
            }
    return CDialog::OnCommand(wParam, lParam);
}

void CColorDialog::OnOK()
{
    // Once open, the edits decide, whatever the list shows. Text such as "300" gives 255, "-5"
    // gives 0 and "abc" gives 0.
    if (m_full) {
        // Each part is read as a number and kept within 0 to 255.
        auto part = [this](int id) { return BYTE(std::clamp(std::atoi(GetDlgItemText(id).c_str()), 0, 255)); };
        m_color = RGB(part(IDC_COLOR_RED), part(IDC_COLOR_GREEN), part(IDC_COLOR_BLUE));
    } else if (auto* basics = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COLOR_BASIC))) {
        // A preset colour outside the table survives an untouched OK, because its "Custom" entry
        // carries it as item data.
        if (const int at = basics->GetCurSel(); at >= 0)
            m_color = COLORREF(basics->GetItemData(at));
    }
    CDialog::OnOK();
}
