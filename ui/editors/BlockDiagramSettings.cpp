/*
 * Runs a three-page property sheet that edits copies of a block diagram's display and editing
 * options. Load copies the diagram's values into the page members, the pages show and change them,
 * and Store writes them back, so Load has to come before the sheet is shown and Store after it
 * closes. Check boxes and radio buttons travel through DoDataExchange, while fonts and colours are
 * written to the members as soon as their chooser dialog is confirmed. Some controls are greyed
 * out, depending on the raised-look box or on the project's terminal.
 */
#include "ui/editors/BlockDiagramSettings.h"

#include "docmodel/ObjectKinds.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Icons.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/editors.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/editors/BlockDiagram.h"

IMPLEMENT_DYNAMIC(CPtyPgBlockDiagramReference, CZPPropertyPage)
IMPLEMENT_DYNAMIC(CPtyPgBlockDiagramBlock, CZPPropertyPage)
IMPLEMENT_DYNAMIC(CPtyPgBlockDiagramEdit, CZPPropertyPage)
IMPLEMENT_DYNAMIC(CDiaBlockDiagramSettings, CPropertySheet)

namespace {

// Control ids of one colour row, kept together so that enabling, clicking and painting can all
// loop over the same table.
struct BlockDiagramSettingsRow {
    int label;
    int swatch;
    int choose;
};

// The index in this table is the row number handed to Color() and m_brushes, so the order graph,
// text, system, pseudo has to match the pointer array in Color().
constexpr BlockDiagramSettingsRow kBlockDiagramSettingsRows[CPtyPgBlockDiagramBlock::kColorRows] = {
    {CPtyPgBlockDiagramBlock::IDC_GRAPH_LABEL, CPtyPgBlockDiagramBlock::IDC_GRAPH_SWATCH,
     CPtyPgBlockDiagramBlock::IDC_GRAPH_CHOOSE},
    {CPtyPgBlockDiagramBlock::IDC_TEXT_LABEL, CPtyPgBlockDiagramBlock::IDC_TEXT_SWATCH,
     CPtyPgBlockDiagramBlock::IDC_TEXT_CHOOSE},
    {CPtyPgBlockDiagramBlock::IDC_SYSTEM_LABEL, CPtyPgBlockDiagramBlock::IDC_SYSTEM_SWATCH,
     CPtyPgBlockDiagramBlock::IDC_SYSTEM_CHOOSE},
    {CPtyPgBlockDiagramBlock::IDC_PSEUDO_LABEL, CPtyPgBlockDiagramBlock::IDC_PSEUDO_SWATCH,
     CPtyPgBlockDiagramBlock::IDC_PSEUDO_CHOOSE},
};

// The pictures of the two line styles.
void blockDiagramSettingsLine(CDC& dc, int width, int height, bool bends)
{
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 0, 255));
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    // With a 32 by 32 picture the line starts at (3, 6) and heads for (28, 25). With bends it goes
    // by way of (16, 6) and (16, 25); without them it is one slanted stroke.
    dc.MoveTo(3, 6);
    if (bends) {
        dc.LineTo(width / 2, 6);
        dc.LineTo(width / 2, height - 7);
    }
    dc.LineTo(width - 4, height - 7);
    // The pen is a local that is destroyed on return, so it must be out of the device context
    // before that.
    dc.SelectObject(old);
}

void blockDiagramSettingsBends(CDC& dc, int width, int height) { blockDiagramSettingsLine(dc, width, height, true); }

void blockDiagramSettingsStraight(CDC& dc, int width, int height)
{
    blockDiagramSettingsLine(dc, width, height, false);
}

} // namespace

// ----- Reference

BOOL CPtyPgBlockDiagramReference::OnInitDialog()
{
    CZPPropertyPage::OnInitDialog();
    // The static initialiser registers the two drawing functions once per process, however often
    // the page is opened, and it has to run before LoadIconResource asks for these ids below.
    static const bool registered = [] {
        RegisterIconResource(IDI_BENDS, 32, &blockDiagramSettingsBends);
        RegisterIconResource(IDI_STRAIGHT, 32, &blockDiagramSettingsStraight);
        return true;
    }();
    (void)registered;
    const std::pair<int, UINT> icons[] = {{IDC_BENDS_ICON, IDI_BENDS}, {IDC_STRAIGHT_ICON, IDI_STRAIGHT}};
    for (auto [id, icon] : icons)
        if (auto* picture = dynamic_cast<CStatic*>(GetDlgItem(id)))
            picture->SetIcon(LoadIconResource(icon));
    return TRUE;
}

void CPtyPgBlockDiagramReference::DoDataExchange(CDataExchange* dx)
{
    // The radio value is the position within the group starting at IDC_BENDS, which is why the
    // member is 0 or 1 and not a control id.
    DDX_Radio(dx, IDC_BENDS, m_style);
    DDX_Check(dx, IDC_3D, m_Ref3DLook);
    DDX_Check(dx, IDC_TO_LOWER, m_RefDrawToLower);
    DDX_Check(dx, IDC_TO_SAME, m_RefDrawToSame);
    DDX_Check(dx, IDC_TO_HIGHER, m_RefDrawToHigher);
}

// ----- Block

COLORREF& CPtyPgBlockDiagramBlock::Color(int row)
{
    COLORREF* colors[kColorRows] = {&m_ColorBlockGraph, &m_ColorBlockText, &m_ColorBlockSystem, &m_ColorBlockPseudo};
    return *colors[row];
}

BOOL CPtyPgBlockDiagramBlock::OnInitDialog()
{
    CZPPropertyPage::OnInitDialog();
    for (int row = 0; row < kColorRows; ++row)
        m_brushes[row].CreateSolidBrush(Color(row));
    m_white.CreateSolidBrush(RGB(255, 255, 255));
    makeSample(true);
    makeSample(false);
    // Has to follow the base call, which puts m_Block3DLook into the check box that this rule
    // reads.
    Apply3DRule();
    return TRUE;
}

void CPtyPgBlockDiagramBlock::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_DRAW_NAME, m_BlockDrawName);
    DDX_Check(dx, IDC_DRAW_NO, m_BlockDrawNo);
    DDX_Check(dx, IDC_DRAW_IO, m_BlockDrawIO);
    DDX_Check(dx, IDC_3D, m_Block3DLook);
}

// Rebuilds the font of one sample text from its LOGFONT, at start-up and again after each
// confirmed choice. The CFont is a member because a control uses the font it is given without
// owning it, so the font must outlive this call.
void CPtyPgBlockDiagramBlock::makeSample(bool name)
{
    CFont& font = name ? m_nameSample : m_numberSample;
    // The same CFont object is used again for every choice, so the previous font is released
    // before a new one is created.
    font.DeleteObject();
    font.CreateFontIndirect(name ? &m_nameFont : &m_numberFont);
    if (CWnd* sample = GetDlgItem(name ? IDC_NAME_SAMPLE : IDC_NO_SAMPLE)) {
        sample->SetWindowText(LoadResString(IDS_FONT_SAMPLE));
        sample->SetFont(&font);
    }
}

void CPtyPgBlockDiagramBlock::Apply3DRule()
{
    // Reads the box itself, not m_Block3DLook, because the member only catches up at the next data
    // exchange and would be stale right after a click.
    const BOOL flat = IsDlgButtonChecked(IDC_3D) ? FALSE : TRUE;
    for (const BlockDiagramSettingsRow& row : kBlockDiagramSettingsRows)
        for (int id : {row.label, row.swatch, row.choose})
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(flat);
}

void CPtyPgBlockDiagramBlock::chooseFont(bool name)
{
    LOGFONT& logFont = name ? m_nameFont : m_numberFont;
    COLORREF& color = name ? m_ColorBlockTextName : m_ColorBlockTextNo;
    // CF_EFFECTS adds the colour selection to the font dialog, so one dialog supplies both the
    // LOGFONT and the text colour.
    CFontDialog dialog(&logFont, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, this);
    dialog.SetColor(color);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&logFont);
    color = dialog.GetColor();
    makeSample(name);
}

void CPtyPgBlockDiagramBlock::chooseColor(int row)
{
    CColorDialog dialog(Color(row), CC_RGBINIT | CC_PREVENTFULLOPEN, this);
    if (dialog.DoModal() != IDOK)
        return;
    Color(row) = dialog.GetColor();
    m_brushes[row].CreateSolidBrush(Color(row));
    Invalidate();
    if (CWnd* swatch = GetDlgItem(kBlockDiagramSettingsRows[row].swatch))
        swatch->Invalidate();
}

BOOL CPtyPgBlockDiagramBlock::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam is the control id and the high word the notification code. For
    // example, 0x00000318 gives id 792 with code 0, BN_CLICKED, which is the choose button of row
    // 0.
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED) {
        if (id == IDC_3D) {
            Apply3DRule();
            return TRUE;
        }
        if (id == IDC_NAME_FONT || id == IDC_NO_FONT) {
            chooseFont(id == IDC_NAME_FONT);
            return TRUE;
        }
        for (int row = 0; row < kColorRows; ++row)
            if (id == kBlockDiagramSettingsRows[row].choose) {
                chooseColor(row);
                return TRUE;
            }
    }
    // Clicks on the remaining check boxes, and other notification codes, are left to the base
    // class.
    return CZPPropertyPage::OnCommand(wParam, lParam);
}

// Supplies the background brushes that make the swatches show their colours. The brushes returned
// here are members, since Windows paints with them after this call has returned.
CBrush* CPtyPgBlockDiagramBlock::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    // Without a control the id becomes 0, which matches no swatch or sample, and the base class
    // decides.
    const int id = control ? control->GetDlgCtrlID() : 0;
    for (int row = 0; row < kColorRows; ++row)
        if (id == kBlockDiagramSettingsRows[row].swatch)
            return &m_brushes[row];
    if (id == IDC_NAME_SAMPLE || id == IDC_NO_SAMPLE) {
        dc->SetTextColor(id == IDC_NAME_SAMPLE ? m_ColorBlockTextName : m_ColorBlockTextNo);
        return &m_white;
    }
    return CZPPropertyPage::OnCtlColor(dc, control, kind);
}

// ----- Edit

bool CPtyPgBlockDiagramEdit::KeyFieldsOffered(DProject* project)
{
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    if (!terminal || !terminal->GetFunctionKeys())
        return false;
    TDisplay* display = terminal->GetDisplay();
    const bool graphicWithoutTouch = display && display->GetType() == 2 && !terminal->GetEncoder(kKindGrTouchKey);
    return graphicWithoutTouch || terminal->GetEncoder(kKindKeyField) != nullptr;
}

BOOL CPtyPgBlockDiagramEdit::OnInitDialog()
{
    // Needed before the base call, because the answer decides which values the first data exchange
    // puts into the boxes.
    m_keyFields = KeyFieldsOffered(GetProject());
    if (!m_keyFields) {
        // Shown without a tick whatever the settings say; kept as they are.
        const int insert = m_EditInsertKeyField;
        const int remove = m_EditDelKeyField;
        m_EditInsertKeyField = 0;
        m_EditDelKeyField = 0;
        CZPPropertyPage::OnInitDialog();
        m_EditInsertKeyField = insert;
        m_EditDelKeyField = remove;
    } else {
        CZPPropertyPage::OnInitDialog();
    }
    for (int id : {IDC_INSERT_KEY_FIELD, IDC_DEL_KEY_FIELD})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_keyFields ? TRUE : FALSE);
    return TRUE;
}

void CPtyPgBlockDiagramEdit::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_DEL_REF, m_EditDelRef);
    DDX_Check(dx, IDC_OPEN_NEW, m_OpenNewBlock);
    // Loading always fills the two boxes, but saving reads them only where they are offered. If
    // m_EditInsertKeyField is 1 and the option is not offered, the box appears blank and disabled,
    // saving skips it, and Store still passes on the 1.
    if (m_keyFields || !dx->m_bSaveAndValidate) {
        DDX_Check(dx, IDC_INSERT_KEY_FIELD, m_EditInsertKeyField);
        DDX_Check(dx, IDC_DEL_KEY_FIELD, m_EditDelKeyField);
    }
}

// ----- the sheet

CDiaBlockDiagramSettings::CDiaBlockDiagramSettings(CWnd* parent) : CPropertySheet(IDS_CAPTION, parent)
{
    // The sheet is given pointers to its own members, so the pages live exactly as long as the
    // sheet. The order of the calls is the order of the tabs.
    AddPage(&m_block);
    AddPage(&m_reference);
    AddPage(&m_edit);
}

BOOL CDiaBlockDiagramSettings::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->ShowWindow(SW_HIDE);
    return TRUE;
}

// Fills every page, including those the user may never open, so that Store can later write all
// values back without asking which pages were shown.
void CDiaBlockDiagramSettings::Load(const BlockDiagram& d)
{
    m_block.m_Block3DLook = d.m_Block3DLook;
    m_block.m_BlockDrawName = d.m_BlockDrawName;
    m_block.m_BlockDrawNo = d.m_BlockDrawNo;
    m_block.m_BlockDrawIO = d.m_BlockDrawIO;
    m_block.m_nameFont = d.m_nameLogFont;
    m_block.m_numberFont = d.m_numberLogFont;
    m_block.m_ColorBlockTextName = d.m_ColorBlockTextName;
    m_block.m_ColorBlockTextNo = d.m_ColorBlockTextNo;
    m_block.m_ColorBlockGraph = d.m_ColorBlockGraph;
    m_block.m_ColorBlockText = d.m_ColorBlockText;
    m_block.m_ColorBlockSystem = d.m_ColorBlockSystem;
    m_block.m_ColorBlockPseudo = d.m_ColorBlockPseudo;
    m_reference.m_Ref3DLook = d.m_Ref3DLook;
    m_reference.m_RefDrawToHigher = d.m_RefDrawToHigher;
    m_reference.m_RefDrawToLower = d.m_RefDrawToLower;
    m_reference.m_RefDrawToSame = d.m_RefDrawToSame;
    m_reference.m_style = d.m_RefDrawStraight ? 1 : 0;
    m_edit.m_EditDelKeyField = d.m_EditDelKeyField;
    m_edit.m_EditDelRef = d.m_EditDelRef;
    m_edit.m_EditInsertKeyField = d.m_EditInsertKeyField;
    m_edit.m_OpenNewBlock = d.m_OpenNewBlock;
}

void CDiaBlockDiagramSettings::Store(BlockDiagram& d) const
{
    d.m_Block3DLook = m_block.m_Block3DLook != 0;
    d.m_BlockDrawName = m_block.m_BlockDrawName != 0;
    d.m_BlockDrawNo = m_block.m_BlockDrawNo != 0;
    d.m_BlockDrawIO = m_block.m_BlockDrawIO != 0;
    d.m_nameLogFont = m_block.m_nameFont;
    d.m_numberLogFont = m_block.m_numberFont;
    d.m_ColorBlockTextName = m_block.m_ColorBlockTextName;
    d.m_ColorBlockTextNo = m_block.m_ColorBlockTextNo;
    d.m_ColorBlockGraph = m_block.m_ColorBlockGraph;
    d.m_ColorBlockText = m_block.m_ColorBlockText;
    d.m_ColorBlockSystem = m_block.m_ColorBlockSystem;
    d.m_ColorBlockPseudo = m_block.m_ColorBlockPseudo;
    d.m_Ref3DLook = m_reference.m_Ref3DLook != 0;
    d.m_RefDrawToHigher = m_reference.m_RefDrawToHigher != 0;
    d.m_RefDrawToLower = m_reference.m_RefDrawToLower != 0;
    d.m_RefDrawToSame = m_reference.m_RefDrawToSame != 0;
    // Reverses the mapping in Load: 1 means straight, and any other value, including the initial
    // -1, is stored as lines with bends.
    d.m_RefDrawStraight = m_reference.m_style == 1;
    d.m_EditDelKeyField = m_edit.m_EditDelKeyField != 0;
    d.m_EditDelRef = m_edit.m_EditDelRef != 0;
    d.m_EditInsertKeyField = m_edit.m_EditInsertKeyField != 0;
    d.m_OpenNewBlock = m_edit.m_OpenNewBlock != 0;
}
