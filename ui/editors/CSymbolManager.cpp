/*
 * Shows the project's symbols in a list with a preview and a form for name, transparent colour and
 * colour depth. The form edits m_work, a copy of the selected symbol; Update writes it back into
 * the stored one, while a new selection replaces it. The list rows carry plain pointers to the
 * container's symbols, so a row has to go when its symbol does. PreInitialUpdate must run before
 * InitControls, which needs the work copy and the container. Changes are announced to the other
 * views by hints, and OnUpdate handles the hints that arrive here.
 */
#include "ui/editors/CSymbolManager.h"

#include "docmodel/ErrorRecord.h"
#include "encoders/TOSymbol.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Gdi.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbolContainer.h"
#include "render/DibUtilities.h"
#include "strings/framework.h"
#include "strings/lists.h"
#include "strings/symbols.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/editors/SymbolPictureImport.h"
#include "ui/framework/CharFilters.h"
#include "ui/framework/CSymbolNameDlg.h"
#include "ui/framework/OemText.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ViewManager.h"

#include "docmodel/CharacterChecks.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSymbolManagerPreview, CStatic)
IMPLEMENT_DYNCREATE(CSymbolManager, CFormViewGeneral)

namespace {

// Pixels of the transparent colour show in this colour.
constexpr int kSymbolManagerMaskShown = 15;
constexpr WORD kSymbolManagerDeleteKey = 0x2E;

// 0 without a terminal or display; OnCreateSymbol then fills a new symbol with colour 0.
int symbolManagerDisplayColors()
{
    Terminal* terminal = GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? display->GetColorCount() : 0;
}

void symbolManagerCheck(CWnd* view, int id, bool on)
{
    if (CWnd* button = view->GetDlgItem(id))
        button->SendMessage(BM_SETCHECK, on ? 1 : 0);
}

// A missing control reads as not checked.
bool symbolManagerChecked(CWnd* view, int id)
{
    CWnd* button = view->GetDlgItem(id);
    return button && button->SendMessage(BM_GETCHECK) != 0;
}

} // namespace

// ===== the preview

int CSymbolManagerPreview::ReductionFactor(int width, int height, int areaWidth, int areaHeight)
{
    // Leaves a border of one pixel on each side; the lower limit of 1 keeps the loop below finite
    // even for a tiny area.
    const int innerWidth = std::max(1, areaWidth - 2);
    const int innerHeight = std::max(1, areaHeight - 2);
    int factor = 1;
    // The smallest whole divisor that makes both sides fit. A 100 x 60 picture in a 52 x 52 area
    // has 50 x 50 inside: factor 1 leaves 100, factor 2 gives 50 x 30 and ends the loop. A picture
    // that fits keeps factor 1, so it is never enlarged.
    while (width / factor > innerWidth || height / factor > innerHeight)
        ++factor;
    return factor;
}

void CSymbolManagerPreview::PreSubclassWindow() { EnableOwnPaint(); }

void CSymbolManagerPreview::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, RGB(255, 255, 255));
    // Without a usable bitmap the control stays plain white.
    if (!m_symbol || !m_symbol->HasBitmap() || !m_symbol->GetBitmap().IsWellFormed())
        return;
    // A copy, because the loop below overwrites pixels and the symbol must keep its own.
    Dib picture = m_symbol->GetBitmap().Copy();
    const int width = picture.GetWidth();
    // A bitmap stored top-down has a negative height.
    const int height = std::abs(picture.GetHeight());
    const int mask = m_symbol->GetMaskColor();
    // The recolouring works byte by byte, which matches pixels only at 8 bits each; a negative
    // mask colour means there is none.
    if (mask >= 0 && picture.GetBitCount() == 8) {
        uint8_t* bits = picture.GetBits();
        const uint64_t bytes = picture.GetPixelBytes();
        for (uint64_t i = 0; bits && i < bytes; ++i)
            if (bits[i] == mask)
                bits[i] = kSymbolManagerMaskShown;
    }
    const int factor = ReductionFactor(width, height, client.Width(), client.Height());
    std::unique_ptr<DibPalette> palette = CreateDibPalette(picture);
    // The target starts at 1 and is inclusive, so its right and bottom edges equal the reduced
    // size. The lower limit of 1 keeps very flat pictures visible: 200 x 1 at factor 4 would
    // otherwise have height 0.
    PaintDib(&dc, CRect(1, 1, std::max(1, width / factor), std::max(1, height / factor)), picture,
             CRect(0, 0, width - 1, height - 1), palette.get(), SRCCOPY);
}

// ===== the view

CSymbolManager::CSymbolManager() : CFormViewGeneral(IDD)
{
    OnCommand(IDC_DELETE, [this] { OnDelete(); });
    OnCommand(IDC_EXPORT, [this] { OnExport(); });
    OnCommand(IDC_IMPORT, [this] { OnImport(); });
    OnCommand(IDC_UPDATE, [this] { OnUpdateSymbol(); });
    OnCommand(IDC_TRANSPARENT_ENABLE, [this] { OnEnableTransparent(); });
    OnCommand(IDC_CREATE, [this] { OnCreateSymbol(); });
    OnCommand(IDC_EDIT, [this] { OnEdit(); });
    OnCommand(IDC_DUPLICATE, [this] { OnDuplicate(); });
    OnCommand(IDC_16_COLORS, [this] { On16Colors(); });
    OnCommand(IDC_256_COLORS, [this] { On256Colors(); });
    // The colour button sends this command; PreInitialUpdate gives it the id.
    OnCommand(ID_TRANSPARENT_COLOR_CHANGED, [this] { OnTransparentColor(); });
    // The class name is needed because this class's own OnNotify hides the registering one.
    CCmdTarget::OnNotify(IDC_NAME, EN_CHANGE, [this] { OnNameChanged(); });
}

CSymbolManager::~CSymbolManager() = default;

CString CSymbolManager::GetViewTitle() const { return LoadResString(IDS_SYMBOL_MANAGER_TITLE); }

// Falls back to the current project while no container has been remembered. The cast is there
// because GetCurrentProject is not const.
DSymbolContainer* CSymbolManager::library() const
{
    if (m_symbols)
        return m_symbols;
    DProject* project = const_cast<CSymbolManager*>(this)->GetCurrentProject();
    return project ? project->GetSymbolContainer() : nullptr;
}

// The work copy's long name field tells whether the terminal has long names. The answer is false
// until PreInitialUpdate has made that copy.
bool CSymbolManager::longNames() const { return m_work && m_work->m_LongName.IsSupportedByTerminal() != 0; }

CString CSymbolManager::nameOf(const DSymbol& symbol) const
{
    return longNames() ? symbol.m_LongName.GetString() : symbol.m_Name.GetString();
}

// Must choose the same field as nameOf, or the name shown and the name stored would differ.
void CSymbolManager::setNameOf(DSymbol& symbol, const CString& name) const
{
    if (longNames())
        symbol.m_LongName.AssignText(name.c_str());
    else
        symbol.m_Name.AssignText(name.c_str());
}

void CSymbolManager::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_SYMBOLS, m_list);
    DDX_Control(dx, IDC_PREVIEW, m_preview);
    DDX_Control(dx, IDC_TRANSPARENT_COLOR, m_colorButton);
    DDX_Control(dx, IDC_NAME, m_nameEdit);
}

void CSymbolManager::PreInitialUpdate()
{
    DProject* project = GetCurrentProject();
    m_symbols = project ? project->GetSymbolContainer() : nullptr;
    // An empty symbol, so that longNames and the controls have something to ask before a row is
    // selected.
    m_work = std::make_unique<DSymbol>();
    SetTrackChanges(false);
    m_colorButton.SetCommandId(ID_TRANSPARENT_COLOR_CHANGED);
    m_exportExtension = LoadResString(IDS_SYMBOL_EXPORT_EXTENSION);
    m_exportFilter = LoadResString(IDS_SYMBOL_EXPORT_FILTER);
}

void CSymbolManager::InitControls()
{
    m_list.InsertColumn(0, LoadResString(IDS_SYMBOL_COLUMN_NAME), LVCFMT_LEFT, 180);
    m_list.InsertColumn(1, "X", LVCFMT_LEFT, 50);
    m_list.InsertColumn(2, "Y", LVCFMT_LEFT, 50);
    m_list.InsertColumn(3, LoadResString(IDS_DDX_SIZE), LVCFMT_LEFT, 75);
    m_nameEdit.LimitText(longNames() ? m_work->m_LongName.GetMaxLength() : m_work->m_Name.GetMaxLength());
    TOSymbol* encoder = DSymbol::GetSymbolEncoder();
    // Long names keep their case; the upper-case filter applies to short names on a terminal that
    // demands it.
    const bool upperCase = encoder && encoder->UpperCaseNames() && !longNames();
    SubclassEditFilter(&m_nameEdit, upperCase ? IsOemUpperNameChar : IsOemNameChar);
    m_preview.SetSymbol(m_work.get());
    FillList();
    int row = m_list.GetItemCount() > 0 ? 0 : -1;
    // Another view may have asked for a certain symbol to be shown. If it has no row, the first
    // row is selected, or none in an empty list.
    if (DBase* wanted = TakeViewObjectToShow(VIEW_SYMBOL_MANAGER))
        if (const int found = rowOf(dynamic_cast<DSymbol*>(wanted)); found >= 0)
            row = found;
    selectRow(row);
}

void CSymbolManager::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    for (int id : {int(IDC_EXPORT), int(IDC_IMPORT), int(IDC_UPDATE), int(IDC_DELETE), int(IDC_CREATE), int(IDC_EDIT),
                   int(IDC_DUPLICATE), int(IDC_EXIT)})
        resize->AddControlById(id, 1.0, 0.0, 0.0, 0.0);
    // The preview beside the list keeps its size and its place by the
    // buttons: stretched, it would lie over the list, which widens too.
    resize->AddControlById(IDC_PREVIEW, 1.0, 0.0, 0.0, 0.0);
    resize->AddControlById(IDC_SYMBOLS, 0.0, 1.0, 0.0, 1.0);
}

// ---- the rows

void CSymbolManager::writeRow(int row, DSymbol* symbol)
{
    m_list.SetItemText(row, 0, OemToAnsi(symbol->GetDisplayName().view()));
    m_list.SetItemText(row, 1, FormatString("%u", unsigned(symbol->m_XSize.GetValue())));
    m_list.SetItemText(row, 2, FormatString("%u", unsigned(symbol->m_YSize.GetValue())));
    m_list.SetItemText(row, 3, FormatString("%lu", static_cast<unsigned long>(symbol->GetSize())));
    // The row refers to its symbol by this pointer, which GetSelectedSymbol and rowOf read back;
    // the container remains the owner.
    m_list.SetItemData(row, reinterpret_cast<std::uintptr_t>(symbol));
}

void CSymbolManager::FillList()
{
    // Redrawing is off while the rows are rebuilt, and the Invalidate at the end paints them in
    // one go.
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    // The loop ends at the first null, which GetAtIndex answers past the last symbol.
    if (DSymbolContainer* symbols = library())
        for (int i = 0; DSymbol* symbol = symbols->GetAtIndex(i); ++i) {
            const int row = m_list.InsertItem(m_list.GetItemCount(), "");
            if (row >= 0)
                writeRow(row, symbol);
        }
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

int CSymbolManager::rowOf(const DSymbol* symbol)
{
    // Compares addresses and never looks into the symbol, so a pointer from before a refill can be
    // searched for. Null gives -1.
    for (int row = 0; symbol && row < m_list.GetItemCount(); ++row)
        if (reinterpret_cast<DSymbol*>(m_list.GetItemData(row)) == symbol)
            return row;
    return -1;
}

void CSymbolManager::selectRow(int row)
{
    // Any row out of range, -1 included, clears the selection. The form is reloaded in both cases,
    // which drops edits not yet written back.
    if (row >= 0 && row < m_list.GetItemCount()) {
        m_list.SelectSingle(row);
        m_list.EnsureVisible(row, FALSE);
    } else {
        m_list.SelectSingle(-1);
    }
    ShowSelection();
}

DSymbol* CSymbolManager::GetSelectedSymbol()
{
    const int row = m_list.GetSingleSelection();
    return row < 0 ? nullptr : reinterpret_cast<DSymbol*>(m_list.GetItemData(row));
}

// ---- the form

void CSymbolManager::ShowSelection()
{
    // With no row or several rows selected the form shows an empty symbol.
    DSymbol* selected = m_list.GetSelectedCount() == 1 ? GetSelectedSymbol() : nullptr;
    m_work = std::make_unique<DSymbol>();
    if (selected)
        m_work->CopyFrom(selected);
    // The preview holds a plain pointer to the work copy, so it has to be told whenever that copy
    // is replaced.
    m_preview.SetSymbol(m_work.get());
    LoadForm();
}

void CSymbolManager::LoadForm()
{
    // While this is set, OnNameChanged ignores the text that showName puts into the field.
    m_loading = true;
    const int colors = m_work->m_NbrOfColors.GetValue();
    symbolManagerCheck(this, IDC_16_COLORS, colors == DSymbol::COLORS_16 ? 1 : 0);
    symbolManagerCheck(this, IDC_256_COLORS, colors == DSymbol::COLORS_256 ? 1 : 0);
    DrawPreview();
    const int mask = int(m_work->m_MaskColor.GetValue());
    symbolManagerCheck(this, IDC_TRANSPARENT_ENABLE, mask != DSymbol::kNoMaskColor ? 1 : 0);
    m_colorButton.SetColor(m_work->m_MaskColor);
    showName(nameOf(*m_work));
    m_loading = false;
    // Comes before EnableControls, which reads the dirty flag to choose between Update and Edit.
    SetDirty(false);
    EnableControls();
}

void CSymbolManager::showName(const CString& name)
{
    // Remembered so that OnNameChanged can compare the edited text with what was put into the
    // field.
    m_nameShown = name;
    m_nameEdit.SetWindowText(OemTextForControl(name, &m_nameEdit));
}

void CSymbolManager::EnableControls()
{
    // Needs exactly one selected row, since the buttons below act on a single symbol.
    const bool selected = GetSelectedSymbol() != nullptr && m_list.GetSelectedCount() == 1;
    const bool mask = m_work->m_MaskColor.IsSupportedByTerminal() != 0;
    const bool depth = m_work->m_NbrOfColors.IsSupportedByTerminal() != 0;
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IDC_TRANSPARENT_GROUP, mask);
    enable(IDC_TRANSPARENT_ENABLE, mask);
    // Reads the check box itself, so handlers must set that before they call EnableControls.
    enable(IDC_TRANSPARENT_COLOR, mask && symbolManagerChecked(this, IDC_TRANSPARENT_ENABLE));
    enable(IDC_COLORS_GROUP, depth);
    enable(IDC_16_COLORS, depth);
    enable(IDC_256_COLORS, depth);
    // Update and Edit exclude each other: changes in the form have to be written back or dropped
    // before the symbol can be opened in its editor.
    enable(IDC_UPDATE, selected && IsDirty());
    enable(IDC_EDIT, selected && !IsDirty());
    enable(IDC_EXPORT, selected);
    enable(IDC_DELETE, selected);
    enable(IDC_DUPLICATE, selected);
}

void CSymbolManager::DrawPreview() { m_preview.Invalidate(); }

// ---- the form's edits

void CSymbolManager::OnNameChanged()
{
    // Reacts to typing alone: a change made while the field lacks the focus, or while the form
    // loads, must not mark the form dirty.
    CWnd* focus = GetFocusWindow();
    if (m_loading || !focus || focus->GetSafeHwnd() != m_nameEdit.GetSafeHwnd())
        return;
    // The letters the user left of the name shown keep their bytes.
    setNameOf(*m_work, OemTextFromControl(m_nameEdit.GetWindowText(), &m_nameEdit, m_nameShown));
    SetDirty(true);
    EnableControls();
}

void CSymbolManager::OnEnableTransparent()
{
    // Switching transparency on starts with colour 15; switching it off stores the value that
    // stands for no mask. The colour button follows so that both show the same.
    m_work->m_MaskColor.SetValue(symbolManagerChecked(this, IDC_TRANSPARENT_ENABLE) ? 15 : DSymbol::kNoMaskColor);
    m_colorButton.SetColor(m_work->m_MaskColor);
    SetDirty(true);
    DrawPreview();
    EnableControls();
}

void CSymbolManager::OnTransparentColor()
{
    m_work->m_MaskColor.SetValue(m_colorButton.GetColor().GetValue());
    SetDirty(true);
    DrawPreview();
    EnableControls();
}

void CSymbolManager::On16Colors()
{
    if (m_work->m_NbrOfColors.GetValue() != DSymbol::COLORS_16) {
        const int mask = int(m_work->m_MaskColor.GetValue());
        if (mask != DSymbol::kNoMaskColor && mask > 16) {
            m_work->m_MaskColor.SetValue(DSymbol::kNoMaskColor);
            symbolManagerCheck(this, IDC_TRANSPARENT_ENABLE, 0);
            m_colorButton.SetColor(m_work->m_MaskColor);
        }
        m_work->ChangeColorCount(DSymbol::COLORS_16);
    }
    SetDirty(true);
    DrawPreview();
    EnableControls();
}

void CSymbolManager::On256Colors()
{
    // The mask colour can stay, as an index valid among 16 colours is also valid among 256.
    if (m_work->m_NbrOfColors.GetValue() != DSymbol::COLORS_256)
        m_work->ChangeColorCount(DSymbol::COLORS_256);
    SetDirty(true);
    DrawPreview();
    EnableControls();
}

// ---- the buttons

void CSymbolManager::OnUpdateSymbol()
{
    SetDirty(false);
    const int row = m_list.GetSingleSelection();
    if (row < 0)
        return;
    DSymbol* stored = GetSelectedSymbol();
    DSymbolContainer* symbols = library();
    if (!stored || !symbols) {
        MessageBoxWithCaption(LoadResString(IDS_SYMBOL_NO_PREVIOUS), LoadResString(IDS_SYMBOL_WARNING), MB_OK);
        return;
    }
    const CString oldName = nameOf(*stored);
    const CString newName = nameOf(*m_work);
    TOSymbol* encoder = DSymbol::GetSymbolEncoder();
    // Terminals with upper-case names take no backslash. The old name goes back into the work copy
    // and the field, and the text is selected for a new try.
    if (encoder && encoder->UpperCaseNames() && newName.Find('\\') >= 0) {
        MessageBoxWithCaption(LoadResString(IDS_SYMBOL_NAME_BACKSLASH), LoadResString(IDS_SYMBOL_NAME_CAPTION),
                              MB_OK | MB_ICONEXCLAMATION);
        setNameOf(*m_work, oldName);
        m_loading = true;
        showName(oldName);
        m_loading = false;
        m_nameEdit.SetSel(0, -1);
        m_nameEdit.SetFocus();
        EnableControls();
        return;
    }
    bool changed = false;
    // The search runs only for a changed name; otherwise the symbol would find itself and count as
    // taken. The terminal's built-in symbols block a name too.
    if (newName != oldName) {
        Terminal* terminal = GetTerminal();
        TBuiltInSymbol builtIn;
        const bool taken = (longNames() ? symbols->FindSymbolByLongName(newName.c_str()) != nullptr : false) ||
                           symbols->FindSymbol(newName.c_str()) != nullptr ||
                           (terminal && terminal->FindBuiltInSymbol(newName.c_str(), builtIn));
        if (taken) {
            MessageBoxWithCaption(LoadResString(IDS_SYMBOL_OVERWRITE), LoadResString(IDS_SYMBOL_WARNING), MB_OK);
            // Reloads the form from the stored symbol, so the other edits are dropped together
            // with the refused name.
            ShowSelection();
            return;
        }
        // Sent while the stored symbol still has its old name, so a view can still find what
        // refers to it.
        UpdateActiveDocViews(nullptr, HINT_SYMBOL_RENAMING, stored);
        setNameOf(*stored, newName);
        setNameOf(*m_work, newName);
        changed = true;
    }
    if (m_work->IsDifferent(stored)) {
        // Copies into the existing object rather than replacing it, so the pointers in the list
        // rows stay valid.
        stored->CopyFrom(m_work.get());
        UpdateActiveDocViews(this, HINT_SYMBOL_BITMAP_REPLACED, stored);
        changed = true;
    }
    if (changed)
        SetDocModified(1);
    writeRow(row, stored);
    // Selecting the row again makes a fresh work copy from the stored symbol and sets the buttons
    // to match.
    selectRow(row);
}

bool CSymbolManager::askName(CString& name)
{
    CSymbolNameDlg dialog(LoadResString(IDS_SYMBOL_NAME_CAPTION).c_str(),
                          (LoadResString(IDS_SYMBOL_NAME_LABEL) + ":").c_str(), name.c_str(), this);
    if (dialog.DoModal() != IDOK)
        return false;
    // On Cancel the caller's name stays untouched.
    name = dialog.GetName();
    return true;
}

void CSymbolManager::openEditor(DSymbol* symbol, bool modified)
{
    // The symbol and its modified flag are left for the editor first, then the view is opened. New
    // and duplicated symbols pass true, a plain Edit false.
    SetPendingSymbol(symbol, modified ? TRUE : FALSE);
    OpenSymbolView(symbol);
}

void CSymbolManager::OnCreateSymbol()
{
    DSymbolContainer* symbols = library();
    if (!symbols)
        return;
    m_work = std::make_unique<DSymbol>();
    m_preview.SetSymbol(m_work.get());
    CString name;
    if (!askName(name)) {
        // The work copy was already replaced by an empty one, so a cancelled dialog has to bring
        // the selected symbol back.
        ShowSelection();
        return;
    }
    m_work->CreateBlankBitmap(100, 100);
    // Blank is white where the display has colours, else colour 0.
    const int blank = symbolManagerDisplayColors() > 2 ? 15 : 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            m_work->SetPixel(x, y, blank);
    // The short name is made unique, while the long name, where there is one, is stored as typed.
    m_work->m_Name.AssignText(m_work->MakeUniqueName(name.c_str()).c_str());
    if (longNames())
        m_work->m_LongName.AssignText(name.c_str());
    // The row and the editor must use the pointer answered here: selectRow below replaces the work
    // copy that was passed in.
    DSymbol* added = symbols->AddSymbol(m_work.get());
    if (!added) {
        ShowSelection();
        return;
    }
    const int row = m_list.InsertItem(m_list.GetItemCount(), "");
    writeRow(row, added);
    selectRow(row);
    SetDirty(false);
    SetDocModified(1);
    openEditor(added, true);
}

void CSymbolManager::OnDuplicate()
{
    DSymbol* selected = GetSelectedSymbol();
    DSymbolContainer* symbols = library();
    if (!selected || !symbols)
        return;
    CString name;
    if (!askName(name))
        return;
    DSymbol copy;
    // Copies the stored symbol, so edits in the form that were not written back are not part of
    // the duplicate.
    copy.CopyFrom(selected);
    copy.m_Name.AssignText(copy.MakeUniqueName(name.c_str()).c_str());
    if (longNames())
        copy.m_LongName.AssignText(name.c_str());
    DSymbol* added = symbols->AddSymbol(&copy);
    if (!added)
        return;
    const int row = m_list.InsertItem(m_list.GetItemCount(), "");
    writeRow(row, added);
    selectRow(row);
    SetDocModified(1);
    openEditor(added, true);
}

void CSymbolManager::OnEdit()
{
    DSymbol* selected = GetSelectedSymbol();
    // A symbol without width or height is not opened.
    if (selected && selected->m_XSize.GetValue() != 0 && selected->m_YSize.GetValue() != 0)
        openEditor(selected, false);
}

void CSymbolManager::OnDelete()
{
    DSymbol* selected = GetSelectedSymbol();
    DSymbolContainer* symbols = library();
    const int row = m_list.GetSingleSelection();
    if (!selected || !symbols)
        return;
    // No is the default button, so a stray Enter deletes nothing.
    if (MessageBoxWithCaption(LoadResString(IDS_SYMBOL_DELETE_QUESTION), LoadResString(IDS_SYMBOL_DELETE_CAPTION),
                              MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    // The other views hear of it while the symbol still exists; after DeleteSymbol the pointer in
    // the hint would be dead.
    UpdateActiveDocViews(this, HINT_SYMBOL_REPLACING, selected);
    symbols->DeleteSymbol(selected);
    m_list.DeleteItem(row);
    SetDirty(false);
    SetDocModified(1);
    // The next symbol moves up into the freed row. Of five rows, deleting row 2 selects row 2
    // again, deleting row 4 selects row 3; deleting the only row gives -1, which clears the form.
    selectRow(row < m_list.GetItemCount() ? row : row - 1);
}

void CSymbolManager::OnExport()
{
    DSymbol* selected = GetSelectedSymbol();
    if (!selected)
        return;
    // The export writes the stored symbol, not the form, so the user is asked when the two differ.
    if (m_work->IsDifferent(selected) &&
        MessageBoxWithCaption(LoadResString(IDS_SYMBOL_NOT_UPDATED), LoadResString(IDS_SYMBOL_EXPORT_CAPTION),
                              MB_YESNO) != IDYES)
        return;
    const CString file = OemToAnsi(selected->GetDisplayName().view()) + ".bmp";
    CFileDialog save(FALSE, "bmp", file.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                     m_exportFilter.c_str(), this);
    if (save.DoModal() != IDOK)
        return;
    selected->ExportBitmap(save.GetPathName().c_str());
}

void CSymbolManager::OnImport()
{
    CSymbolPictureImport import(this);
    import.ImportFiles();
    // The import may have added several symbols, so the whole list is rebuilt and the first row
    // selected.
    FillList();
    selectRow(m_list.GetItemCount() > 0 ? 0 : -1);
}

int CSymbolManager::ImportFile(const char* path, int conversion)
{
    CSymbolPictureImport import(this);
    const int result = import.ImportFile(path, conversion);
    SetDirty(false);
    return result;
}

// ---- the list and the other views

BOOL CSymbolManager::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Notifications from other controls go to the base class.
    if (!header || int(wParam) != IDC_SYMBOLS)
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    switch (header->code) {
    // Asked before the selection moves: an answer of 1 refuses the change, so the user can keep
    // edits that are not yet written back.
    case OELN_SELCHANGING:
        *result = ConfirmDiscard() ? 0 : 1;
        return TRUE;
    case OELN_SELCHANGED:
        ShowSelection();
        *result = 0;
        return TRUE;
    case NM_DBLCLK:
        // Loads the form from the clicked row before the editor opens, which also clears the dirty
        // flag.
        ShowSelection();
        if (GetSelectedSymbol())
            OnEdit();
        *result = 0;
        return TRUE;
    case LVN_KEYDOWN:
        if (reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey == kSymbolManagerDeleteKey)
            OnDelete();
        *result = 0;
        return TRUE;
    default:
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    }
}

void CSymbolManager::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    (void)sender;
    // A hint can arrive before the list window exists.
    if (!m_list.IsWindow())
        return;
    auto* symbol = dynamic_cast<DSymbol*>(hintObject);
    switch (hint) {
    case HINT_SYMBOL_ADDED:
    case HINT_SYMBOL_BITMAP_REPLACED: {
        if (!symbol)
            break;
        // A symbol already listed has its row rewritten, so a repeated hint adds no second row.
        int row = rowOf(symbol);
        if (row < 0)
            row = m_list.InsertItem(m_list.GetItemCount(), "");
        writeRow(row, symbol);
        if (row == m_list.GetSingleSelection())
            ShowSelection();
        break;
    }
    // The symbol is about to go, so its row and the pointer in it are removed now. If it was
    // selected, the selection moves as in OnDelete, and the form gets a new work copy.
    case HINT_SYMBOL_REPLACING: {
        const int row = rowOf(symbol);
        if (row < 0)
            break;
        const bool wasSelected = row == m_list.GetSingleSelection();
        m_list.DeleteItem(row);
        if (wasSelected)
            selectRow(row < m_list.GetItemCount() ? row : row - 1);
        break;
    }
    case HINT_SYMBOLS_ADDED:
    case HINT_PROJECT_SETTINGS: {
        // Kept only as an address to look for after the refill; if the symbol is no longer listed,
        // the first row is taken. The container is fetched again because the project may hold a
        // different one now.
        DSymbol* selected = GetSelectedSymbol();
        DProject* project = GetCurrentProject();
        m_symbols = project ? project->GetSymbolContainer() : nullptr;
        FillList();
        const int row = rowOf(selected);
        selectRow(row >= 0 ? row : (m_list.GetItemCount() > 0 ? 0 : -1));
        break;
    }
    case HINT_SHOW_OBJECT:
        if (const int row = rowOf(symbol); row >= 0)
            selectRow(row);
        break;
    case HINT_DISPLAY_FONTS:
        // The name field shows text in the terminal's font, so it has to follow a change of the
        // display fonts.
        m_nameEdit.ApplyTerminalFont();
        break;
    default:
        break;
    }
}
