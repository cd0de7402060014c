/*
 * Lets the user pick or type an I/O address and name from a sortable table of the project's and
 * the driver's names, and hands the choice back to the calling control group. The browser works on
 * its own copies, m_own and m_value, and OnOK writes to the caller only when the address is valid.
 * Typing in a field searches the table, and selecting a row fills the fields; m_inSelectionChange
 * keeps these two from setting each other off. The sort key and column widths are shared by
 * successive browsers, while the window position is kept in the profile.
 */
#include "drivers/ui/CDiaIOBrowser.h"

#include "docmodel/DocViews.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/NameFileCommands.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/drivers.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/setup/DriverPortType.h"

#include <cctype>
#include <cstdio>

IMPLEMENT_DYNAMIC(CDiaIOBrowser, CDialog)

namespace {

constexpr const char* kIOBrowserSection = "Position";
constexpr const char* kIOBrowserEntry = "IOBrowser";

// Shared by every browser for the run of the program: the sort key and
// the widths of the five columns (0: not known yet).
int g_ioBrowserSortKey = IONameRows::SORT_NAME;
int g_ioBrowserWidths[IONameRows::kColumns] = {};
REGISTER_STATE_RESET("drivers.IOBrowser", [] {
    g_ioBrowserSortKey = IONameRows::SORT_NAME;
    for (int& width : g_ioBrowserWidths)
        width = 0;
});

// Ignores case. The casts matter because toupper is undefined for a negative char, which letters
// above 127 can be. An empty text would match every cell, so Search rules it out first.
bool ioBrowserBeginsWith(const CString& cell, const CString& text)
{
    if (cell.GetLength() < text.GetLength())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::toupper(static_cast<unsigned char>(cell[i])) != std::toupper(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

CString ioBrowserUpper(CString text)
{
    text.MakeUpper();
    return text;
}

} // namespace

// m_value is a copy, so nothing typed here reaches the caller's value before OnOK. m_controller is
// a choice from 0 to 2, not a driver slot; GetSlot converts it.
CDiaIOBrowser::CDiaIOBrowser(CIOControls& caller, CWnd* parent) : CDialog(IDD, parent), m_caller(caller), m_own(caller)
{
    if (const DIOValue* value = caller.GetValue())
        m_value = *value;
    m_controller = IONameRows::ChoiceOfSlot(caller.GetDriverIndex());
}

CDiaIOBrowser::~CDiaIOBrowser() = default;

int CDiaIOBrowser::GetSlot() const { return IONameRows::SlotOfChoice(m_controller); }

int CDiaIOBrowser::GetSharedSortKey() { return g_ioBrowserSortKey; }

BOOL CDiaIOBrowser::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_addressEdit.SubclassDlgItem(IDC_ADDRESS, this);
    m_indexCombo.SubclassDlgItem(IDC_INDEX, this);
    m_typeCombo.SubclassDlgItem(IDC_DATATYPE, this);
    m_propertiesButton.SubclassDlgItem(IDC_PROPERTIES, this);
    m_propertiesButton.SetTextId(0);

    // Must run before the table is filled, as it may fall back to another controller and so to
    // another slot.
    checkControllerChoices();
    if (CWnd* internal = GetDlgItem(IDC_INTERNAL))
        internal->ShowWindow(SW_HIDE);

    // The caller's texts into the browser's own group.
    CString address, name;
    int16_t indexRegister = 0;
    uint32_t datatype = 0;
    m_caller.GetControlTexts(address, indexRegister, datatype, name);
    // The browser's own group always finds the names of the list.
    m_own.SetNameLookup(1);
    // From here on the group reads and writes the dialog's fields and parses into m_value. The
    // caller's texts can only be set after this.
    m_own.Attach(nullptr, &m_addressEdit, nullptr, &m_indexCombo, &m_typeCombo, GetDlgItem(IDC_NAME), &m_value);
    m_own.SetDriverIndex(GetSlot());
    m_own.SetControlTexts(address, indexRegister, datatype, name);

    Fill();
    m_own.UpdateData(1);
    // The caller's text is in the OEM code page and the table's cells in ANSI, so it is converted
    // for the comparison. It is looked for as an address first and as a name only if that fails.
    const CString typed = OemToAnsi(address.view());
    if (Search(typed, m_columns[IONameRows::COL_IO]) >= 0 || Search(typed, m_columns[IONameRows::COL_NAME]) >= 0)
        ShowSelected();

    setControllerCaptions();

    CRect client;
    GetClientRect(client);
    // Created before the stored position is applied, so that OnSize can move the controls along
    // with that change of size.
    m_resize = std::make_unique<UIRubberBandDlgMgr>(this, client);
    for (int id :
         {int(IDOK), int(IDCANCEL), int(IDC_NAME), int(IDC_ADDRESS), int(IDC_INDEX), int(IDC_DATATYPE),
          int(IDC_NAME_LABEL), int(IDC_ADDRESS_LABEL), int(IDC_CONTROLLER1), int(IDC_CONTROLLER2), int(IDC_PROPERTIES)})
        m_resize->AddControlById(id, 0, 0, 1, 0);
    m_resize->AddControlById(IDC_LIST, 0, 1, 0, 1);

    long top = 0, left = 0, bottom = 0, right = 0;
    const CString placement = GetProfileString(kIOBrowserSection, kIOBrowserEntry, "");
    // The order is top, left, bottom, right: "100,50,500,650" puts the window at left 50 and top
    // 100, 600 wide and 400 high. Unless all four numbers are read, the dialog keeps its default
    // place.
    if (std::sscanf(placement.c_str(), "%ld,%ld,%ld,%ld", &top, &left, &bottom, &right) == 4)
        MoveWindow(int(left), int(top), int(right - left), int(bottom - top));

    if (CWnd* nameEdit = GetDlgItem(IDC_NAME))
        nameEdit->SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move the
    // focus to its own default control.
    return FALSE;
}

// ---- the controller choice

void CDiaIOBrowser::checkControllerChoices()
{
    IONameRows::OfferedControllers(GetProject(), m_controller2Available, m_internalAvailable);
    // A controller the project does not offer falls back to the first one, which is taken as
    // always present.
    if ((m_controller == 1 && !m_controller2Available) || (m_controller == 2 && !m_internalAvailable) ||
        m_controller < 0 || m_controller > 2)
        m_controller = 0;
    if (CWnd* second = GetDlgItem(IDC_CONTROLLER2))
        second->EnableWindow(m_controller2Available);
    const int ids[] = {IDC_CONTROLLER1, IDC_CONTROLLER2, IDC_INTERNAL};
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(ids[i], i == m_controller ? 1 : 0);
    // The value, the field group and the properties button must all name the same slot, or an
    // address would be parsed for one driver and shown for another.
    m_value.SetDriverSlot(GetSlot());
    m_own.SetDriverIndex(GetSlot());
    m_propertiesButton.SetDriverIndex(GetSlot());
    if (CWnd* nameEdit = GetDlgItem(IDC_NAME))
        nameEdit->SetFocus();
}

void CDiaIOBrowser::setControllerCaptions()
{
    DProject* project = GetProject();
    if (!project)
        return;
    const int ids[] = {IDC_CONTROLLER1, IDC_CONTROLLER2};
    for (int i = 0; i < 2; ++i) {
        CString terminalName, description;
        // Choices count from 0 but the project counts its controllers from 1, so choice 0 gets the
        // caption "1:" and its description.
        project->GetDriverDescription(terminalName, description, i + 1);
        SetDlgItemText(ids[i], FormatString("%d:", i + 1) + description);
    }
}

void CDiaIOBrowser::ChooseController(int index)
{
    m_controller = index;
    checkControllerChoices();
    // Names and addresses belong to a slot, so the table is built anew for the one just chosen.
    Fill();
}

// ---- the table

void CDiaIOBrowser::Fill()
{
    DProject* project = GetProject();
    const int slot = GetSlot();
    IONamingDrvInt* naming = project ? project->GetIONaming(slot) : nullptr;
    PLCDriver* driver = project ? project->GetDriver(slot) : nullptr;
    const bool serverColumns = naming && naming->HasLink();

    int unused[IONameRows::kColumns] = {};
    // Drawing stays off until rows and widths are both in place, which avoids flicker while the
    // table is rebuilt.
    m_list.SetRedraw(FALSE);
    // Until the dialog is laid out the list is as wide as the dialog.
    CRect client;
    GetClientRect(client);
    IONameRows::ResetColumns(m_list, serverColumns, m_columns, unused, client.Width() - 20);
    // Every row of the project's list stands; of the driver's names only
    // those the value takes as an address.
    IONameRows::Filter filter;
    filter.keep = [this](const CString& address, bool fromDriver) {
        return !fromDriver || m_value.IsValidText(address);
    };
    int widestAddress = 0, widestComment = 0;
    IONameRows::Fill(m_list, naming, driver, g_ioBrowserSortKey, m_columns, filter, widestAddress, widestComment);
    IONameRows::ApplyWidths(m_list, m_columns, g_ioBrowserWidths, widestAddress, widestComment);
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

void CDiaIOBrowser::OnColumnClick(int column)
{
    // The clicked position is translated through m_columns, because which columns are shown
    // depends on the server link. The key is shared, so the next browser opens with the same
    // order.
    g_ioBrowserSortKey = IONameRows::SortKeyOfColumn(m_columns, column);
    Fill();
}

int CDiaIOBrowser::Search(const CString& text, int column)
{
    const int rows = m_list.GetItemCount();
    int found = -1;
    // Three passes, each only if the one before found nothing: an equal cell, then one beginning
    // with the text, then one containing it. With rows "XD1", "D10" and "D1", the text "D1"
    // selects the last row; without that row it would select "D10". Only the first pass minds
    // case. A column that is not shown has a negative index and finds nothing.
    if (!text.IsEmpty() && column >= 0) {
        for (int row = 0; row < rows && found < 0; ++row)
            if (m_list.GetItemText(row, column) == text)
                found = row;
        for (int row = 0; row < rows && found < 0; ++row)
            if (ioBrowserBeginsWith(m_list.GetItemText(row, column), text))
                found = row;
        const CString upper = ioBrowserUpper(text);
        for (int row = 0; row < rows && found < 0; ++row)
            if (ioBrowserUpper(m_list.GetItemText(row, column)).Find(upper.c_str()) >= 0)
                found = row;
    }
    // A text no row holds selects none, so that the typed text stands.
    m_list.SelectSingle(found);
    if (found >= 0)
        m_list.EnsureVisible(found, FALSE);
    return found;
}

void CDiaIOBrowser::searchEdit(int id)
{
    // Only an address goes through the field group before the search; a name is looked up as
    // typed.
    if (id == IDC_ADDRESS) {
        m_own.UpdateData(1);
        Search(GetDlgItemText(IDC_ADDRESS), m_columns[IONameRows::COL_IO]);
    } else {
        Search(GetDlgItemText(IDC_NAME), m_columns[IONameRows::COL_NAME]);
    }
}

void CDiaIOBrowser::ShowSelected()
{
    const int selected = m_list.GetSelectedCount();
    // With no row selected the fields keep what was typed. Several selected rows have no common
    // text, so the fields are emptied.
    if (selected == 1) {
        const int row = m_list.GetFirstSelected();
        // A row of the project's list carries its entry, whose texts are
        // taken as they are; one of the driver's naming shows its texts.
        const auto* entry = reinterpret_cast<const DIONaming*>(m_list.GetItemData(row));
        // Rows without an entry only have their ANSI cells, which are converted back to the OEM
        // code page the field group works with.
        const CString address =
            entry ? entry->GetAddressText() : AnsiToOem(m_list.GetItemText(row, m_columns[IONameRows::COL_IO]).view());
        const CString name =
            entry ? entry->GetNameText() : AnsiToOem(m_list.GetItemText(row, m_columns[IONameRows::COL_NAME]).view());
        m_own.SetControlTexts(address, 0, 0, name);
        // Cleared after the texts are set, because a change notification from the name field sets
        // it in OnCommand. Otherwise a name shown from the table would count as typed.
        m_nameTyped = false;
        m_own.ReParse();
    } else if (selected > 1) {
        m_own.SetControlTexts(CString(), 0, 0, CString());
    }
}

// ---- the user

bool CDiaIOBrowser::takeTypedName()
{
    // True lets OnOK go on, which includes the cases where there is nothing to add. False means
    // the user has seen a message and the browser stays open.
    CString address, name;
    int16_t indexRegister = 0;
    uint32_t datatype = 0;
    m_own.GetControlTexts(address, indexRegister, datatype, name);
    // Blanks at the end are no part of a name: "Pump " is the same as "Pump".
    name.TrimRight();
    // Only a name the user typed here is new: one the browser showed
    // follows the address, as everywhere.
    if (!m_nameTyped)
        return true;
    DProject* project = GetProject();
    const int slot = GetSlot();
    IONamingDrvInt* naming = project ? project->GetIONaming(slot) : nullptr;
    PLCDriver* driver = project ? project->GetDriver(slot) : nullptr;
    CString part;
    uint32_t splitType = 0;
    int16_t splitIndex = 0;
    // Without a name or a valid address there is nothing to add; an
    // address the driver refuses leaves the caller as it was.
    if (name.IsEmpty() || address.IsEmpty() || !naming || !driver ||
        !DriverSucceeded(driver->SplitIO(address, part, splitType, splitIndex)))
        return true;
    // Puts the focus on the name field with its whole text selected, so that the next key replaces
    // it.
    auto refuse = [this](const CString& text) {
        MessageBoxWithCaption(text, LoadResString(IDS_NAME_LIST), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(IDC_NAME)) {
            edit->SetFocus();
            edit->SendMessage(EM_SETSEL, 0, -1);
        }
        return false;
    };
    CString known;
    // With "Pump" already standing for D100, typing it for D100 passes and adds nothing, while
    // typing it for D200 is refused.
    if (naming->NameToIO(name, known))
        return known.CompareNoCase(part) == 0 ? true : refuse(LoadResString(IDS_IO_NAME_NOT_UNIQUE));
    DIONamingContainer* list = naming->GetNameList();
    // Names can only be added to the project's own list, not where the driver keeps them.
    if (IsDriverNamingMode(*naming) || !list)
        return refuse(LoadResString(IDS_IO_NAMES_KEPT_BY_DRIVER));
    // Catches a name that differs from an existing one only in case, which the lookup above may
    // not have found.
    if (const DIONaming* same = list->FindByNameNoCase(name))
        return same->GetAddressText().CompareNoCase(part) == 0 ? true : refuse(LoadResString(IDS_IO_NAME_NOT_UNIQUE));
    // An address keeps one name, so a second one is refused with a message that shows both the
    // address and its present name.
    CString current;
    if (list->IOToName(part, current) && !current.IsEmpty())
        return refuse(FormatString(LoadResString(IDS_IO_ADDRESS_HAS_NAME).c_str(), OemToAnsi(part.view()).c_str(),
                                   OemToAnsi(current.view()).c_str()));
    // The entry gets the address part as the driver split it, not the text as typed.
    if (!list->AddNameEntry(part, name, ""))
        return refuse(LoadResString(IDS_IO_NAME_NOT_UNIQUE));
    SetDocModified(1);
    UpdateActiveDocViews(kHintIONamesChanged);
    return true;
}

void CDiaIOBrowser::OnOK()
{
    // The name fields of the program follow the name list: a name typed
    // here joins the list, or the browser says why it cannot.
    if (!takeTypedName())
        return;
    const bool parsed = m_own.ReParse() != 0;
    CString address, name;
    int16_t indexRegister = 0;
    uint32_t datatype = 0;
    m_own.GetControlTexts(address, indexRegister, datatype, name);
    // An address the driver refuses leaves the caller as it was.
    if (parsed && m_value.IsValid()) {
        // The slot goes to the caller before the texts, since those are written in the syntax of
        // that slot's driver.
        if (DIOValue* callerValue = m_caller.GetValue())
            callerValue->SetDriverSlot(GetSlot());
        m_caller.SetDriverIndex(GetSlot());
        m_caller.SetControlTexts(address, indexRegister, datatype, name);
        m_wroteBack = true;
    }
    // Closes with IDOK even when nothing was written back; m_wroteBack tells the two cases apart.
    EndDialog(IDOK);
}

BOOL CDiaIOBrowser::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The group sees each command first, so it has handled a change in its fields before the
    // browser searches or reads them.
    m_own.OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    switch (id) {
    case IDC_CONTROLLER1:
    case IDC_CONTROLLER2:
        if (code == BN_CLICKED) {
            ChooseController(id == IDC_CONTROLLER1 ? 0 : 1);
            return TRUE;
        }
        break;
    case IDC_PROPERTIES:
        if (code == BN_CLICKED) {
            SelectDriverPortType(GetSlot());
            return TRUE;
        }
        break;
    case IDC_ADDRESS:
    case IDC_NAME:
        // Set even while a selection is filling the fields; ShowSelected clears it again
        // afterwards.
        if (code == EN_CHANGE && id == IDC_NAME)
            m_nameTyped = true;
        // Without the guard, the texts written by ShowSelected would start a search, which would
        // change the selection in the middle of its own handling.
        if (code == EN_CHANGE && !m_inSelectionChange)
            searchEdit(id);
        else if (code == EN_KILLFOCUS)
            ShowSelected();
        break;
    default:
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDiaIOBrowser::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != IDC_LIST)
        return CDialog::OnNotify(wParam, lParam, result);
    *result = 0;
    switch (header->code) {
    case LVN_COLUMNCLICK:
        OnColumnClick(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
        return TRUE;
    case NM_DBLCLK:
        OnOK();
        return TRUE;
    case OELN_SELCHANGED:
        // Selecting rows from code can report a change as well, so a nested notification is
        // swallowed.
        if (!m_inSelectionChange) {
            m_inSelectionChange = true;
            ShowSelected();
            m_inSelectionChange = false;
        }
        return TRUE;
    case OELN_SELCHANGING:
        return TRUE;
    default:
        return CDialog::OnNotify(wParam, lParam, result);
    }
}

void CDiaIOBrowser::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // Sizes can arrive before OnInitDialog has created the manager.
    if (m_resize)
        m_resize->OnSize(type, cx, cy);
}

void CDiaIOBrowser::OnDestroy()
{
    // Read while the list window still exists. A column that is not shown stores 0, which means
    // its width is not known.
    for (int i = 0; i < IONameRows::kColumns; ++i)
        g_ioBrowserWidths[i] = m_columns[i] >= 0 && m_list.GetSafeHwnd() ? m_list.GetColumnWidth(m_columns[i]) : 0;
    CRect rect;
    GetWindowRect(rect);
    WriteProfileString(
        kIOBrowserSection, kIOBrowserEntry,
        FormatString("%ld,%ld,%ld,%ld", long(rect.top), long(rect.left), long(rect.bottom), long(rect.right)).c_str());
    CDialog::OnDestroy();
}

bool RunIOBrowser(CIOControls& group, CWnd* parent)
{
    CDiaIOBrowser browser(group, parent);
    // Both tests are needed: OK on an address that is not valid also ends with IDOK but leaves the
    // group unchanged.
    return browser.DoModal() == IDOK && browser.WroteBack();
}
