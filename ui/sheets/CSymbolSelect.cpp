/*
 * Lets the user choose a symbol from the project's library or from the terminal's built-in ones
 * and previews it. FillList rebuilds the rows for m_source and keeps the names in OEM in
 * m_rowNames, while the list shows them in ANSI. A selection passes through nameOfRow into
 * m_selectedName, and DrawPreview hands the name to the preview frame, which looks the picture up
 * when it paints. The radios and m_source must agree before FillList is called, as it reads the
 * radios back.
 */
#include "ui/sheets/CSymbolSelect.h"

#include "platform/base/CodePage.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Gdi.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "render/BuiltinSymbol.h"
#include "render/DibUtilities.h"
#include "strings/lists.h"
#include "strings/symbols.h"
#include "terminals/Terminal.h"
#include "ui/editors/SymbolPictureImport.h"

IMPLEMENT_DYNAMIC(CSymbolSelect, CDiaGeneral)
IMPLEMENT_DYNAMIC(CSymbolPreviewFrame, CStatic)

namespace {

constexpr const char* kSymbolSelectSection = "General";
constexpr const char* kSymbolSelectShowBuiltIn = "Show built in symbols";
// The colour transparent pixels show in a preview.
constexpr uint8_t kSymbolPreviewBackground = 15;

bool symbolSelectUsesLongNames()
{
    // A fresh symbol is enough to ask, so the answer does not depend on the library holding one.
    DSymbol probe;
    return probe.m_LongName.IsSupportedByTerminal() != 0;
}

} // namespace

// ===== the preview

Dib SymbolPreviewPicture(const char* oemName, int frameWidth, int frameHeight, int& factor)
{
    factor = 1;
    const Dib* bitmap = nullptr;
    int mask = -1;
    int width = 0;
    int height = 0;
    BuiltinSymbol* builtIn = nullptr;
    if (Terminal* terminal = GetTerminal()) {
        TBuiltInSymbol entry;
        // A built-in picture is taken just when the current terminal offers that name.
        if (terminal->FindBuiltInSymbol(oemName, entry))
            builtIn = FindBuiltinSymbol(oemName);
    }
    if (builtIn && builtIn->Load()) {
        bitmap = &builtIn->GetBitmap();
        mask = builtIn->GetMaskColor();
        width = builtIn->GetWidth();
        height = builtIn->GetHeight();
    }
    DSymbolContainer* library = GetSymbolContainer();
    // Looked up second, so a library symbol replaces a built-in one of the same name.
    if (DSymbol* symbol = library ? library->FindSymbol(oemName) : nullptr) {
        bitmap = &symbol->GetBitmap();
        mask = symbol->GetMaskColor();
        width = int(symbol->m_XSize.GetValue());
        height = int(symbol->m_YSize.GetValue());
    }
    // bitmap may point into the built-in symbol, so the copy has to be made before Release. It
    // also keeps the recolouring below off the library's own pixels.
    Dib copy = bitmap && bitmap->IsWellFormed() ? bitmap->Copy() : Dib();
    if (builtIn)
        builtIn->Release();
    if (copy.IsNull() || width <= 0 || height <= 0)
        return Dib();
    // The smallest whole factor that fits the symbol inside the frame.
    const int innerWidth = std::max(1, frameWidth - 2);
    // At least 1, or the loop below might not end: a frame of 0 would give -2, and no quotient
    // falls to that. In a frame of 34 by 34 the inner side is 32, so a symbol of 100 by 40 goes
    // through widths 100, 50 and 33 to 25 and gets factor 4.
    const int innerHeight = std::max(1, frameHeight - 2);
    while (width / factor > innerWidth || height / factor > innerHeight)
        ++factor;
    // With 8 bits a pixel is one byte, a palette index, so the mask colour can be replaced byte by
    // byte. A negative mask means that nothing is transparent.
    if (mask >= 0 && copy.GetBitCount() == 8) {
        uint8_t* bits = copy.GetBits();
        const uint64_t bytes = copy.GetPixelBytes();
        for (uint64_t i = 0; bits && i < bytes; ++i)
            if (bits[i] == mask)
                bits[i] = kSymbolPreviewBackground;
    }
    return copy;
}

void CSymbolPreviewFrame::PreSubclassWindow() { EnableOwnPaint(); }

void CSymbolPreviewFrame::SetSymbol(const char* oemName)
{
    // Just the name is kept, as the picture is looked up at each paint; null leaves an empty name.
    m_name = oemName ? oemName : "";
    Invalidate();
}

void CSymbolPreviewFrame::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    dc.FillSolidRect(CRect(1, 1, client.Width() - 1, client.Height() - 1), RGB(255, 255, 255));
    int factor = 1;
    const Dib picture = SymbolPreviewPicture(m_name.c_str(), client.Width(), client.Height(), factor);
    if (picture.IsNull())
        return;
    const int width = picture.GetWidth();
    // A DIB stored top-down has a negative height.
    const int height = std::abs(picture.GetHeight());
    std::unique_ptr<DibPalette> palette = CreateDibPalette(picture);
    PaintDib(&dc, CRect(1, 1, std::max(1, width / factor), std::max(1, height / factor)), picture,
             CRect(0, 0, width - 1, height - 1), palette.get(), SRCCOPY);
}

void DrawSymbolPreview(const char* name, CWnd* preview)
{
    // The name comes in ANSI and the frame takes OEM. A window of another class is left alone.
    if (auto* frame = dynamic_cast<CSymbolPreviewFrame*>(preview))
        frame->SetSymbol(AnsiToOem(name ? name : "").c_str());
}

void PreviewSymbolOfWindowText(CWnd* window, CWnd* preview, CString& text)
{
    if (!window)
        return;
    text = window->GetWindowText();
    DrawSymbolPreview(text.c_str(), preview);
}

void PreviewSymbolOfComboSelection(CComboBox* combo, CWnd* preview, CString& text)
{
    if (!combo)
        return;
    const int selected = combo->GetCurSel();
    // Without a selection the text and the preview keep what they had.
    if (selected < 0)
        return;
    text = combo->GetLBText(selected);
    DrawSymbolPreview(text.c_str(), preview);
}

void PreviewSymbolOfComboText(CComboBox* combo, CWnd* preview, CString& text)
{
    if (!combo)
        return;
    // While the list is open its selected row counts, not the window text; with none selected, row
    // 0 stands in.
    if (combo->GetDroppedState()) {
        const int selected = combo->GetCurSel();
        text = combo->GetLBText(selected < 0 ? 0 : selected);
    } else {
        text = combo->GetWindowText();
    }
    DrawSymbolPreview(text.c_str(), preview);
}

// ===== the dialog

CSymbolSelect::CSymbolSelect(const char* name, CWnd* parent) : CDiaGeneral(IDD, parent), m_initialName(name ? name : "")
{
    CCmdTarget::OnCommand(IDC_USER_CREATED, [this] { OnSourceChanged(); });
    CCmdTarget::OnCommand(IDC_BUILT_IN, [this] { OnSourceChanged(); });
    CCmdTarget::OnCommand(IDC_IMPORT, [this] { OnImport(); });
}

void CSymbolSelect::DoDataExchange(CDataExchange* dx)
{
    CDiaGeneral::DoDataExchange(dx);
    DDX_Radio(dx, IDC_USER_CREATED, m_source);
}

BOOL CSymbolSelect::OnInitDialog()
{
    CDiaGeneral::OnInitDialog();
    m_list.SubclassDlgItem(IDC_SYMBOLS, this);
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    DSymbolContainer* library = GetSymbolContainer();
    Terminal* terminal = GetTerminal();
    if (!m_initialName.IsEmpty()) {
        TBuiltInSymbol entry;
        m_source =
            terminal && terminal->FindBuiltInSymbol(m_initialName.c_str(), entry) ? SOURCE_BUILT_IN : SOURCE_USER;
        // The radios must show m_source before FillList, whose UpdateData(TRUE) would otherwise
        // read the old choice back into it.
        UpdateData(FALSE);
        FillList();
        // FillList leaves the last name added in m_selectedName, so the initial name goes in
        // afterwards.
        m_selectedName = m_initialName;
        SelectRowOf(m_initialName);
    } else {
        m_source = GetProfileInt(kSymbolSelectSection, kSymbolSelectShowBuiltIn, 0) ? SOURCE_BUILT_IN : SOURCE_USER;
        // An empty library overrides the remembered choice, since its list would have nothing to
        // select.
        if (!library || !library->GetAtIndex(0))
            m_source = SOURCE_BUILT_IN;
        UpdateData(FALSE);
        FillList();
        SelectFirstRow();
    }
    UpdateSelection();
    CRect client;
    GetClientRect(client);
    m_resize = std::make_unique<UIRubberBandDlgMgr>(this, client);
    m_resize->AddControlById(IDC_IMPORT, 1, 0, 0, 0);
    m_resize->AddControlById(IDOK, 1, 0, 0, 0);
    m_resize->AddControlById(IDCANCEL, 1, 0, 0, 0);
    m_resize->AddControlById(IDC_PREVIEW, 1, 0, 0, 0);
    m_resize->AddControlById(IDC_SYMBOLS, 0, 1, 0, 1);
    SelectRowOf(m_selectedName);
    return TRUE;
}

void CSymbolSelect::SetupColumns()
{
    // The two sources differ in their columns, so the old ones go first; FillList writes columns 1
    // to 3 just for library symbols.
    while (m_list.GetColumnCount() > 0)
        m_list.DeleteColumn(0);
    m_list.InsertColumn(0, LoadResString(IDS_SYMBOL_COLUMN_NAME).c_str(), LVCFMT_LEFT, 180);
    if (m_source == SOURCE_USER) {
        m_list.InsertColumn(1, "X", LVCFMT_LEFT, 50);
        m_list.InsertColumn(2, "Y", LVCFMT_LEFT, 50);
        m_list.InsertColumn(3, LoadResString(IDS_DDX_SIZE).c_str(), LVCFMT_LEFT, 75);
    }
}

void CSymbolSelect::FillList()
{
    m_list.SetRedraw(FALSE);
    SetupColumns();
    m_list.DeleteAllItems();
    m_rowNames.clear();
    m_selectedName.Empty();
    UpdateData(TRUE);
    // The list keeps its rows in ascending order of the name; each row's
    // item data is the place of its name as the project holds it.
    auto addRow = [this](const CString& oemName) {
        const CString shown = OemToAnsi(oemName.c_str());
        int row = 0;
        const int rows = m_list.GetItemCount();
        // Equal names land after those already there: adding B to A, b, C passes A and b and stops
        // at C, which gives row 2.
        while (row < rows && m_list.GetItemText(row, 0).CompareNoCase(shown.c_str()) <= 0)
            ++row;
        m_list.InsertItem(row, shown.c_str());
        // The size before push_back is the place the name is about to take. It stays right when
        // later insertions move the row.
        m_list.SetItemData(row, m_rowNames.size());
        m_rowNames.push_back(oemName);
        m_selectedName = oemName;
        return row;
    };
    if (m_source == SOURCE_BUILT_IN) {
        if (Terminal* terminal = GetTerminal()) {
            TBuiltInSymbol entry;
            for (int index = 0; terminal->GetBuiltInSymbol(index, entry); ++index)
                addRow(entry.name);
        }
    } else if (DSymbolContainer* library = GetSymbolContainer()) {
        for (int index = 0; DSymbol* symbol = library->GetAtIndex(index); ++index) {
            const int row = addRow(symbol->GetDisplayName());
            // Uses the row addRow answered, as the sorting may have put the symbol anywhere in the
            // list.
            m_list.SetItemText(row, 1, FormatString("%u", unsigned(symbol->m_XSize.GetValue())).c_str());
            m_list.SetItemText(row, 2, FormatString("%u", unsigned(symbol->m_YSize.GetValue())).c_str());
            m_list.SetItemText(row, 3, FormatString("%lu", static_cast<unsigned long>(symbol->GetSize())).c_str());
        }
    }
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
    DrawPreview();
}

CString CSymbolSelect::nameOfRow(int row) const
{
    // A row outside the list, such as -1, gets an index past the names and so an empty name.
    const std::uintptr_t at = row >= 0 && row < m_list.GetItemCount() ? m_list.GetItemData(row) : m_rowNames.size();
    return at < m_rowNames.size() ? m_rowNames[at] : CString();
}

int CSymbolSelect::SelectRowOf(const CString& name)
{
    // Compares the names as the project holds them, not the shown text. Without a match the
    // selection and the preview stay as they are.
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (nameOfRow(row) == name) {
            m_list.SelectSingle(row);
            m_list.EnsureVisible(row, FALSE);
            DrawPreview();
            return row;
        }
    return -1;
}

void CSymbolSelect::SelectFirstRow()
{
    m_selectedName.Empty();
    if (m_list.GetItemCount() > 0) {
        m_list.SelectSingle(0);
        m_selectedName = nameOfRow(0);
    }
}

void CSymbolSelect::UpdateSelection()
{
    const int row = m_list.GetSingleSelection();
    m_selectedName = nameOfRow(row);
    DrawPreview();
}

void CSymbolSelect::DrawPreview()
{
    if (!m_preview.GetSafeHwnd())
        return;
    // A copy is translated, so m_selectedName keeps the name its row has in m_rowNames.
    CString name = m_selectedName;
    // A user symbol shown by its long name is drawn by its name.
    if (m_source == SOURCE_USER && symbolSelectUsesLongNames())
        if (DSymbolContainer* library = GetSymbolContainer())
            if (DSymbol* symbol = library->FindSymbolByLongName(name.c_str()))
                name = symbol->m_Name.GetString();
    m_preview.SetSymbol(name.c_str());
}

void CSymbolSelect::OnSourceChanged()
{
    UpdateData(TRUE);
    // Remembered for the next opening without an initial name, where a nonzero value means the
    // built-in symbols.
    WriteProfileInt(kSymbolSelectSection, kSymbolSelectShowBuiltIn, m_source);
    FillList();
    SelectFirstRow();
    DrawPreview();
}

void CSymbolSelect::OnImport()
{
    CSymbolPictureImport import(this);
    import.ImportFiles();
    // The list turns to the library whatever it showed before, and is refilled even when the
    // import brought nothing. The remembered choice in the profile is not changed.
    m_source = SOURCE_USER;
    UpdateData(FALSE);
    FillList();
    SelectFirstRow();
    UpdateSelection();
}

BOOL CSymbolSelect::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != IDC_SYMBOLS)
        return CDiaGeneral::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case OELN_SELCHANGED:
        UpdateSelection();
        *result = 0;
        return TRUE;
    case NM_DBLCLK:
        // The selection is read before the dialog closes, so that m_selectedName matches the
        // selected row; with no row selected, a double click leaves the dialog open.
        UpdateSelection();
        if (m_list.GetSingleSelection() >= 0)
            EndDialog(IDOK);
        *result = 0;
        return TRUE;
    default:
        return CDiaGeneral::OnNotify(wParam, lParam, result);
    }
}

void CSymbolSelect::OnSize(UINT type, int cx, int cy)
{
    CDiaGeneral::OnSize(type, cx, cy);
    // Sizes can arrive before OnInitDialog has created m_resize.
    if (m_resize)
        m_resize->OnSize(type, cx, cy);
}
