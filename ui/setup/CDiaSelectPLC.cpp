/*
 * Fills three dependent list boxes from the installed driver files and turns the picked lines into
 * a driver selection, and splits combo box names into a terminal list and a version list. In the
 * driver dialog each list is rebuilt from the choice above it: FillBrands calls FillProtocols,
 * which calls FillModels, and a click enters the chain at its own level. Drivers are loaded only
 * while a list is filled; between fills the dialog keeps just paths, names and indexes, which the
 * list items point to. The stored selection is preselected while m_firstPass is set, and OnOK
 * replaces it. The terminal dialog needs SetChoices before it opens, because its lists are built
 * from the entries copied there.
 */
#include "ui/setup/CDiaSelectPLC.h"

#include "docmodel/EditionTexts.h"
#include "drivers/DriverManager.h"
#include "drivers/PLCDriver.h"
#include "platform/ui/Controls.h"
#include "terminals/Terminal.h"
#include "ui/shell/CZPWinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDiaSelectPLC, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDialogSelectTerminal, CDialog)

namespace {

// The edition feature that filters the driver list.
constexpr int kSelectPLCFilteredDriverList = 26;

const char* const kSelectPLCNone = "<None>";

// The application's setting wins where an application object exists; otherwise the value kept in
// the driver edition settings counts.
bool SelectPLCShowAll()
{
    if (CZPWinApp* app = GetApp())
        return app->GetShowAllDrivers() != 0;
    return GetDriverEditionSettings().showAllDrivers;
}

// Toggles "General"/"ShowAllDrivers" and lets the driver list filter see it.
void SelectPLCToggleShowAll()
{
    // The settings are read, changed in one field and written back whole, so their other fields
    // survive.
    DriverEditionSettings settings = GetDriverEditionSettings();
    if (CZPWinApp* app = GetApp()) {
        app->ToggleShowAllDrivers();
        // Read back after the toggle rather than inverted here, so that both places hold the same
        // value even if they differed before.
        settings.showAllDrivers = app->GetShowAllDrivers() != 0;
    } else {
        settings.showAllDrivers = !settings.showAllDrivers;
    }
    SetDriverEditionSettings(settings);
}

} // namespace

// Any controller number other than 2 is treated as 1, for the stored selection as well as for the
// later checks. Without a terminal no driver paths are collected, so the lists offer no driver.
CDiaSelectPLC::CDiaSelectPLC(Terminal* terminal, const DriverSelection& selection1, const DriverSelection& selection2,
                             int controller, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_terminal(terminal), m_controller(controller == 2 ? 2 : 1),
      m_selection(controller == 2 ? selection2 : selection1)
{
    if (m_terminal) {
        m_resources = BuildResourceCodes(*m_terminal);
        ScanDrivers(m_paths, m_terminal->GetModelId());
    }
    m_showAll = SelectPLCShowAll() ? 1 : 0;
    OnNotify(IDC_BRAND, LBN_SELCHANGE, [this] { FillProtocols(); });
    OnNotify(IDC_PROTOCOL, LBN_SELCHANGE, [this] { FillModels(); });
    OnNotify(IDC_MODEL, LBN_SELCHANGE, [this] {
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->EnableWindow(List(IDC_MODEL)->GetCurSel() >= 0);
    });
    // A double click goes through the same checks as the OK button, so it closes the dialog only
    // when there is something to accept.
    OnNotify(IDC_MODEL, LBN_DBLCLK, [this] { OnOK(); });
    CWnd::OnCommand(IDC_SHOW_ALL, [this] { OnShowAll(); });
}

CDiaSelectPLC::~CDiaSelectPLC() = default;

// Builds the list that IsUsable hands to each driver. With port kinds 2, 3 and 12 available the
// result is 1, 2, 11.
std::vector<uint16_t> CDiaSelectPLC::BuildResourceCodes(Terminal& terminal)
{
    // Port kind and its code, in the order the codes are listed.
    static const int kCodes[][2] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 10}, {11, 9}};
    std::vector<uint16_t> codes;
    for (const auto& c : kCodes)
        if (terminal.IsPortKindAvailable(c[0]))
            codes.push_back(uint16_t(c[1]));
    // One test for all three kinds, so that a terminal with several of them still lists code 11 a
    // single time.
    if (terminal.IsPortKindAvailable(13) || terminal.IsPortKindAvailable(12) || terminal.IsPortKindAvailable(14))
        codes.push_back(11);
    return codes;
}

CListBox* CDiaSelectPLC::List(UINT id) { return static_cast<CListBox*>(GetDlgItem(int(id))); }

// Runs the checks from the terminal's side first, then asks the driver. A missing terminal makes
// every model unusable.
bool CDiaSelectPLC::IsUsable(PLCDriver& driver, const CString& title, const CString& protocol, const CString& model)
{
    if (!m_terminal || !m_terminal->AcceptsStoredDriver(DriverSelection(title, protocol, model)))
        return false;
    // Must come before the resource question, which is then asked with this model selected. Only
    // the low 16 bits of a driver's answer count, here and in the other calls: 0x10000 would be a
    // refusal.
    if ((driver.SelectPLCModel(protocol, model) & 0xFFFF) == 0)
        return false;
    if ((driver.CanRunWithResources(uint16_t(m_resources.size()), m_resources.data()) & 0xFFFF) == 0)
        return false;
    if (m_controller == 2 && (driver.SupportsTerminal("DRIVER 2") & 0xFFFF) != 1)
        return false;
    if (m_terminal->SupportsDriverDownload()) {
        uint16_t min1 = 0, max1 = 0, min2 = 0, max2 = 0;
        m_terminal->GetDriverInterfaceVersions(min1, max1, min2, max2);
        uint16_t dmin1 = 0, dmax1 = 0, dmin2 = 0, dmax2 = 0;
        driver.GetInterfaceVersions(dmin1, dmax1, dmin2, dmax2);
        // Two version ranges overlap when each starts no later than the other ends, and both pairs
        // must overlap. A terminal range of 2 to 4 meets a driver range of 4 to 6 (2 <= 6 and 4 <=
        // 4), but not 5 to 6, since 5 <= 4 fails.
        if (!(min1 <= dmax1 && dmin1 <= max1 && dmin2 <= max2 && min2 <= dmax2))
            return false;
    }
    return true;
}

// Stops at the first model that passes, so it answers whether the protocol is worth listing
// without trying the rest. A driver that reports no models gives false.
bool CDiaSelectPLC::HasUsableModel(PLCDriver& driver, const CString& title, uint16_t protocol,
                                   const CString& protocolName)
{
    const int count = driver.GetNoOfPLCModels(protocol);
    for (int m = 0; m < count; ++m) {
        CString display, name;
        if ((driver.GetPLCModel(protocol, uint16_t(m), display, name) & 0xFFFF) &&
            IsUsable(driver, title, protocolName, name))
            return true;
    }
    return false;
}

bool CDiaSelectPLC::HasUsableProtocol(PLCDriver& driver, const CString& title)
{
    const int count = driver.GetNoOfProtocols();
    for (int p = 0; p < count; ++p) {
        CString display, name;
        if ((driver.GetProtocol(uint16_t(p), display, name) & 0xFFFF) &&
            HasUsableModel(driver, title, uint16_t(p), name))
            return true;
    }
    return false;
}

void CDiaSelectPLC::InitControls()
{
    CDiaGeneral::InitControls();
    // The controller's digit is appended to the caption already in the window, so this may run
    // only once per window.
    SetWindowText(GetWindowText() + (m_controller == 2 ? "2" : "1"));
    if (CWnd* showAll = GetDlgItem(IDC_SHOW_ALL)) {
        showAll->EnableWindow(IsEditionFeature(kSelectPLCFilteredDriverList) ? TRUE : FALSE);
        CheckDlgButton(IDC_SHOW_ALL, UINT(m_showAll));
    }
    FillBrands();
}

void CDiaSelectPLC::FillBrands()
{
    // The lists are emptied before the vectors below, because their items hold raw pointers into
    // them.
    for (UINT id : {IDC_BRAND, IDC_PROTOCOL, IDC_MODEL})
        List(id)->ResetContent();
    m_models.clear();
    m_protocols.clear();
    m_brands.clear();
    // Set again on every fill, so toggling "show all" returns to the stored selection and not to
    // the line last clicked.
    m_firstPass = true;

    CString currentBrand;
    for (const CString& path : m_paths) {
        PLCDriver driver(path);
        if (!driver.IsValid() || !driver.IsListed())
            continue;
        const CString title = driver.GetFileTitle();
        // Keeps out brands that would open onto an empty protocol list; FillProtocols applies the
        // same model check.
        if (!HasUsableProtocol(driver, title))
            continue;
        CString brand;
        driver.GetBrandName(brand);
        auto found = std::find_if(m_brands.begin(), m_brands.end(),
                                  [&](const std::unique_ptr<Brand>& b) { return b->name == brand; });
        // Drivers with the same brand name share one entry and add their paths to it. Each Brand
        // is allocated on its own, so its address stays valid for the item data while the vector
        // grows.
        if (found == m_brands.end()) {
            m_brands.push_back(std::make_unique<Brand>(Brand{brand, {}}));
            found = m_brands.end() - 1;
        }
        (*found)->paths.push_back(path);
        if (title.CompareNoCase(m_selection.GetDriver()) == 0)
            currentBrand = brand;
    }
    CListBox* brands = List(IDC_BRAND);
    for (const auto& b : m_brands) {
        const int index = brands->AddString(b->name);
        brands->SetItemData(index, reinterpret_cast<std::uintptr_t>(b.get()));
    }
    // The "<None>" entry has no paths, so choosing it leaves the protocol and model lists empty,
    // which is the state OnOK looks for.
    if (m_controller == 2) {
        m_brands.push_back(std::make_unique<Brand>(Brand{kSelectPLCNone, {}}));
        const int index = brands->AddString(kSelectPLCNone);
        brands->SetItemData(index, reinterpret_cast<std::uintptr_t>(m_brands.back().get()));
    }
    int selected = -1;
    // The index is searched for only after all brands are in, since a sorted list may still move
    // lines while it is being filled.
    for (int i = 0; !currentBrand.IsEmpty() && i < brands->GetCount(); ++i) {
        CString text;
        brands->GetText(i, text);
        if (text == currentBrand && text != kSelectPLCNone)
            selected = i;
    }
    // With no stored driver, or one that is not offered, the first line is taken and the lower
    // lists do not look for the stored names.
    if (selected < 0) {
        selected = 0;
        m_firstPass = false;
    }
    brands->SetCurSel(selected);
    FillProtocols();
    // From here on, clicks in the lists start at the first line of the list below.
    m_firstPass = false;
}

// Returns with both lower lists empty when no brand is selected. A brand can cover several
// drivers, and the protocols of all of them go into one list.
void CDiaSelectPLC::FillProtocols()
{
    CListBox* protocols = List(IDC_PROTOCOL);
    protocols->ResetContent();
    List(IDC_MODEL)->ResetContent();
    m_models.clear();
    m_protocols.clear();
    CListBox* brands = List(IDC_BRAND);
    const int brandIndex = brands->GetCurSel();
    if (brandIndex < 0)
        return;
    const auto* brand = reinterpret_cast<const Brand*>(brands->GetItemData(brandIndex));
    int selected = -1;
    for (const CString& path : brand->paths) {
        PLCDriver driver(path);
        if (!driver.IsValid())
            continue;
        const CString title = driver.GetFileTitle();
        const int count = driver.GetNoOfProtocols();
        for (int p = 0; p < count; ++p) {
            CString display, name;
            if (!(driver.GetProtocol(uint16_t(p), display, name) & 0xFFFF) ||
                !HasUsableModel(driver, title, uint16_t(p), name))
                continue;
            // Keeps the driver's own protocol number p, which differs from the list position once
            // protocols are skipped or sorted.
            m_protocols.push_back(std::make_unique<Protocol>(Protocol{path, title, name, uint16_t(p)}));
            const int index = protocols->AddString(display);
            protocols->SetItemData(index, reinterpret_cast<std::uintptr_t>(m_protocols.back().get()));
            // The stored protocol counts only under its own driver, as two drivers of a brand may
            // use the same protocol name. If it stands at 2 and a new text lands at 1 or 2, it
            // moves to 3; a text landing at 3 leaves it alone. The initial -1 never moves, as an
            // index is at least 0.
            if (m_firstPass && title.CompareNoCase(m_selection.GetDriver()) == 0 && name == m_selection.GetProtocol())
                selected = index;
            else if (selected >= index)
                ++selected; // a later text sorted in before the remembered one
        }
    }
    protocols->SetCurSel(selected >= 0 ? selected : 0);
    FillModels();
}

void CDiaSelectPLC::FillModels()
{
    CListBox* models = List(IDC_MODEL);
    models->ResetContent();
    m_models.clear();
    CListBox* protocols = List(IDC_PROTOCOL);
    const int protocolIndex = protocols->GetCurSel();
    if (protocolIndex < 0)
        return;
    // Taken as a copy, which each Model then stores, so a model entry carries all that OnOK needs
    // without going back to the protocol list.
    const Protocol protocol = *reinterpret_cast<const Protocol*>(protocols->GetItemData(protocolIndex));
    PLCDriver driver(protocol.path);
    if (!driver.IsValid())
        return;
    // All three stored names must match for a preselection: driver and protocol here, the model in
    // the loop.
    const bool current = m_firstPass && protocol.title.CompareNoCase(m_selection.GetDriver()) == 0 &&
                         protocol.name == m_selection.GetProtocol();
    int selected = -1;
    const int count = driver.GetNoOfPLCModels(protocol.index);
    for (int m = 0; m < count; ++m) {
        CString display, name;
        if (!(driver.GetPLCModel(protocol.index, uint16_t(m), display, name) & 0xFFFF) ||
            !IsUsable(driver, protocol.title, protocol.name, name))
            continue;
        m_models.push_back(std::make_unique<Model>(Model{protocol, name, display, uint16_t(m)}));
        const int index = models->AddString(display);
        models->SetItemData(index, reinterpret_cast<std::uintptr_t>(m_models.back().get()));
        if (current && name == m_selection.GetModel())
            selected = index;
        else if (selected >= index)
            ++selected;
    }
    models->SetCurSel(selected >= 0 ? selected : 0);
}

void CDiaSelectPLC::OnShowAll()
{
    UpdateData(TRUE);
    SelectPLCToggleShowAll();
    m_showAll = SelectPLCShowAll() ? 1 : 0;
    CheckDlgButton(IDC_SHOW_ALL, UINT(m_showAll));
    // The setting affects which drivers are listed, so everything is rebuilt from the brands down;
    // the paths found in the constructor are used again.
    FillBrands();
}

void CDiaSelectPLC::OnOK()
{
    CListBox* brands = List(IDC_BRAND);
    CListBox* protocols = List(IDC_PROTOCOL);
    CListBox* models = List(IDC_MODEL);
    const int brand = brands->GetCurSel();
    const int model = models->GetCurSel();
    if (brand >= 0 && protocols->GetCurSel() >= 0 && model >= 0) {
        const auto* chosen = reinterpret_cast<const Model*>(models->GetItemData(model));
        // Stores the driver's file title and internal names, not the displayed texts, because
        // these are what the fill methods compare with when the dialog opens again.
        m_selection = DriverSelection(chosen->protocol.title, chosen->protocol.name, chosen->name);
        m_description = chosen->display;
    } else if (m_controller == 2 && brand == 0) {
        // "<None>" sorts first: no driver for the second controller.
        m_selection = DriverSelection();
        m_description.Empty();
    } else {
        // Nothing complete is chosen: the dialog stays open and the earlier selection is kept.
        return;
    }
    CDiaGeneral::OnOK();
}

// ---- CDialogSelectTerminal

CDialogSelectTerminal::CDialogSelectTerminal(CWnd* parent) : CDialog(IDD, parent)
{
    OnNotify(IDC_TERMINAL, LBN_SELCHANGE, [this] { FillVersions(); });
}

// Copies the texts, so the combo box is not needed afterwards. A null combo box gives no choices
// and a null name an empty text.
void CDialogSelectTerminal::SetChoices(CComboBox* combo, const char* current)
{
    m_entries.clear();
    for (int i = 0; combo && i < combo->GetCount(); ++i)
        m_entries.push_back(combo->GetLBText(i));
    m_text = current ? current : "";
}

// The blank stays with the version so that joining both parts gives back the exact entry. An entry
// without a blank, such as "K700", is all terminal with an empty version.
void CDialogSelectTerminal::Split(const CString& entry, CString& terminal, CString& version)
{
    const int blank = entry.ReverseFind(' ');
    terminal = blank < 0 ? entry : entry.Left(blank);
    version = blank < 0 ? CString() : entry.Mid(blank);
}

BOOL CDialogSelectTerminal::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* terminals = static_cast<CListBox*>(GetDlgItem(IDC_TERMINAL));
    CString currentTerminal, currentVersion;
    Split(m_text, currentTerminal, currentVersion);
    std::vector<CString> seen;
    for (const CString& entry : m_entries) {
        CString terminal, version;
        Split(entry, terminal, version);
        // Several versions of a terminal give one line: "VOX K700 400" and "VOX K700 410" both add
        // "VOX K700" once.
        if (std::find(seen.begin(), seen.end(), terminal) != seen.end())
            continue;
        seen.push_back(terminal);
        const int index = terminals->AddString(terminal);
        if (terminal == currentTerminal)
            terminals->SetCurSel(index);
    }
    FillVersions();
    return TRUE;
}

// Lists the versions of the selected terminal by splitting every entry again. With no terminal
// selected the list stays empty.
void CDialogSelectTerminal::FillVersions()
{
    auto* terminals = static_cast<CListBox*>(GetDlgItem(IDC_TERMINAL));
    auto* versions = static_cast<CListBox*>(GetDlgItem(IDC_VERSION));
    versions->ResetContent();
    const int selected = terminals->GetCurSel();
    if (selected < 0)
        return;
    CString chosen;
    terminals->GetText(selected, chosen);
    CString currentTerminal, currentVersion;
    Split(m_text, currentTerminal, currentVersion);
    for (const CString& entry : m_entries) {
        CString terminal, version;
        Split(entry, terminal, version);
        if (terminal == chosen)
            versions->AddString(version);
    }
    // The shown name's version where this terminal has it, else the first.
    int index = 0;
    // Runs over the finished list instead of the entries, so the index found is the final position
    // even if the list sorts.
    for (int i = 0; i < versions->GetCount(); ++i) {
        CString version;
        versions->GetText(i, version);
        if (chosen == currentTerminal && version == currentVersion)
            index = i;
    }
    versions->SetCurSel(versions->GetCount() ? index : -1);
}

void CDialogSelectTerminal::OnOK()
{
    auto* terminals = static_cast<CListBox*>(GetDlgItem(IDC_TERMINAL));
    auto* versions = static_cast<CListBox*>(GetDlgItem(IDC_VERSION));
    const int terminal = terminals->GetCurSel();
    const int version = versions->GetCurSel();
    // Without a choice in both lists the name stays as it was, yet the dialog still closes with
    // OK.
    if (terminal >= 0 && version >= 0) {
        CString name, suffix;
        terminals->GetText(terminal, name);
        versions->GetText(version, suffix);
        m_text = name + suffix;
    }
    CDialog::OnOK();
}
