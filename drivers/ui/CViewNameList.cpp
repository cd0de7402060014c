/*
 * Shows the I/O names of one controller in a list with edit fields below it, and adds, changes,
 * deletes, sorts and copies them. m_controller picks the driver slot, from which naming, container
 * and driver are looked up on each call. Fill rebuilds the rows, ShowSelected loads the fields
 * from the selected row, and UpdateButtons enables what fits. An edit passes takeEdits, the
 * duplicate checks and, for an entry with an MXChange name, SendTag, before insertEntry puts it
 * into container and list. Outside driver naming mode a row's item data points at its entry, so
 * row and entry have to go together.
 */
#include "drivers/ui/CViewNameList.h"

#include "docmodel/ErrorRecord.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/IORebind.h"
#include "drivers/NameFileCommands.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WaitCursor.h"
#include "project/DProject.h"
#include "strings/blocklist.h"
#include "strings/drivers.h"
#include "ui/framework/OemText.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/setup/DriverPortType.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNCREATE(CViewNameList, CFormViewGeneral)

namespace {

constexpr UINT kNameListVkDelete = 0x2E;

// A driver call succeeded: its 16-bit answer is positive.
bool nameListOk(int result) { return int16_t(result & 0xFFFF) > 0; }

// The entries hold OEM text and the controls show ANSI, so text is converted on its way to the
// screen and before it is compared with the list's cells.
CString nameListAnsi(const CString& oem) { return OemToAnsi(oem.view()); }

// A control that has no window yet counts as empty.
CString nameListText(CWnd& wnd) { return wnd.IsWindow() ? wnd.GetWindowText() : CString(); }

} // namespace

CViewNameList::CViewNameList() : CFormViewGeneral(IDD)
{
    // The driver's settings button keeps its own caption; only its colour
    // follows the slot.
    m_propertiesButton.SetTextId(0);
    OnCommand(IDC_ADD, [this] { OnAdd(); });
    OnCommand(IDC_UPDATE, [this] { OnUpdateEntry(); });
    // The handler looks at the button's state itself, so a command that does not come from a click
    // on the button does nothing either while the button is disabled.
    OnCommand(IDC_DELETE, [this] {
        if (GetDlgItem(IDC_DELETE)->IsWindowEnabled())
            OnDelete();
    });
    OnCommand(IDC_CONNECT, [this] { OnConnectFile(); });
    OnCommand(IDC_EXPORT, [this] { OnExport(); });
    OnCommand(IDC_IMPORT, [this] {
        if (GetDlgItem(IDC_IMPORT)->IsWindowEnabled())
            OnImport();
    });
    OnCommand(IDC_REBIND, [this] { OfferRebind(); });
    OnCommand(IDC_UNDEFINED, [this] {
        if (GetDlgItem(IDC_UNDEFINED)->IsWindowEnabled())
            OnUndefined();
    });
    OnCommand(IDC_TAG_EDITOR, [this] { OnTagEditor(); });
    OnCommand(IDC_PROPERTIES, [this] { OnProperties(); });
    OnCommand(IDC_CONTROLLER1, [this] { ChooseController(0); });
    OnCommand(IDC_CONTROLLER2, [this] { ChooseController(1); });
    OnCommand(IDC_INTERNAL, [this] { ChooseController(2); });
}

CString CViewNameList::GetViewTitle() const { return LoadResString(IDS_NAME_LIST); }

// m_controller is the index of the choice, 0 to 2, and not a slot. Naming, driver and edited
// address all take their slot from here, so they stay on the same controller.
int CViewNameList::GetSlot() const { return IONameRows::SlotOfChoice(m_controller); }

// Null without a project, and looked up anew on each call, so no pointer is kept across a change
// of project or controller.
IONamingDrvInt* CViewNameList::naming()
{
    DProject* project = GetCurrentProject();
    return project ? project->GetIONaming(GetSlot()) : nullptr;
}

DIONamingContainer* CViewNameList::nameList() { return GetNameListOf(naming()); }

PLCDriver* CViewNameList::driver()
{
    DProject* project = GetCurrentProject();
    return project ? project->GetDriver(GetSlot()) : nullptr;
}

bool CViewNameList::IsDriverNamingMode()
{
    IONamingDrvInt* n = naming();
    return n && ::IsDriverNamingMode(*n);
}

// True when the naming of this slot has a link. Fill then gives the address group its data type
// combo and filters the rows by what the driver accepts.
bool CViewNameList::HasMXChangeColumns()
{
    IONamingDrvInt* n = naming();
    return n && n->HasLink();
}

// Null for a row outside the list, so -1 may be passed for no selection. In driver naming mode it
// is null as well, because the item data is not read as an entry there.
DIONaming* CViewNameList::entryOfRow(int row)
{
    if (row < 0 || row >= m_list.GetItemCount() || IsDriverNamingMode())
        return nullptr;
    return reinterpret_cast<DIONaming*>(m_list.GetItemData(row));
}

void CViewNameList::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_NAMES, m_list);
    DDX_Control(dx, IDC_NAME, m_nameEdit);
    DDX_Control(dx, IDC_ADDRESS, m_addressEdit);
    DDX_Control(dx, IDC_COMMENT, m_commentEdit);
    DDX_Control(dx, IDC_DATATYPE, m_datatypeCombo);
    DDX_Control(dx, IDC_MXNAME, m_mxNameEdit);
    DDX_Control(dx, IDC_PROPERTIES, m_propertiesButton);
}

void CViewNameList::InitControls()
{
    m_commentEdit.LimitText(255);
    // The names and the comment are kept in the terminal's page: a letter
    // the pages lack is refused as it is typed or pasted.
    for (CEdit* edit : {&m_nameEdit, &m_commentEdit, &m_mxNameEdit})
        SetEightBitText(edit, true, true);
    // The choices are checked before Fill, because the check may put m_controller back to 0 and
    // Fill lists the slot that results.
    setControllerCaptions();
    CheckControllerChoices();
    Fill();
}

void CViewNameList::OnInitialUpdate()
{
    CFormViewGeneral::OnInitialUpdate();
    // The window is made before its project is read from the file: each
    // later initial update shows the names the project has now.
    CheckControllerChoices();
    Fill();
}

void CViewNameList::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    // The four shares are, in order, moving right, widening, moving down and growing taller. The
    // list takes all of the extra width and height.
    resize->AddControlById(IDC_NAMES, 0.0, 1.0, 0.0, 1.0);
    // The entry's fields stand under the list: each row of label and field
    // moves down as the list grows; the name, address and comment stretch.
    for (int id : {IDC_NAME, IDC_ADDRESS, IDC_COMMENT})
        resize->AddControlById(id, 0.0, 1.0, 1.0, 0.0);
    for (int id : {IDC_NAME_LABEL, IDC_ADDRESS_LABEL, IDC_DATATYPE_LABEL, IDC_DATATYPE, IDC_COMMENT_LABEL,
                   IDC_MXNAME_LABEL, IDC_MXNAME, IDC_TAG_EDITOR})
        resize->AddControlById(id, 0.0, 0.0, 1.0, 0.0);
    // The buttons keep their size and only follow the right edge.
    for (int id : {IDC_PROPERTIES, IDC_ADD, IDC_UPDATE, IDC_DELETE, IDC_EXPORT, IDC_IMPORT, IDC_CONNECT, IDC_REBIND,
                   IDC_UNDEFINED, IDC_EXIT})
        resize->AddControlById(id, 1.0, 0.0, 0.0, 0.0);
}

void CViewNameList::setControllerCaptions()
{
    DProject* project = GetCurrentProject();
    if (!project || !m_list.IsWindow())
        return;
    const int ids[] = {IDC_CONTROLLER1, IDC_CONTROLLER2};
    // Buttons 0 and 1 stand for drivers 1 and 2, so the description is asked for with i + 1 and
    // the captions begin with "1:" and "2:".
    for (int i = 0; i < 2; ++i) {
        CString terminalName, description;
        project->GetDriverDescription(terminalName, description, i + 1);
        if (CWnd* button = GetDlgItem(ids[i]))
            button->SetWindowText(FormatString("%d:", i + 1) + description);
    }
}

// ---- the controller choice

void CViewNameList::CheckControllerChoices()
{
    DProject* project = GetCurrentProject();
    if (!project || !m_list.IsWindow())
        return;
    IONameRows::OfferedControllers(project, m_controller2Available, m_internalAvailable);
    // A choice whose driver went falls back to controller 1.
    if ((m_controller == 1 && !m_controller2Available) || (m_controller == 2 && !m_internalAvailable) ||
        m_controller < 0 || m_controller > 2)
        m_controller = 0;
    GetDlgItem(IDC_CONTROLLER2)->EnableWindow(m_controller2Available);
    const int ids[] = {IDC_CONTROLLER1, IDC_CONTROLLER2, IDC_INTERNAL};
    for (int i = 0; i < 3; ++i)
        static_cast<CButton*>(GetDlgItem(ids[i]))->SetCheck(i == m_controller ? 1 : 0);
    // The value, the address group and the settings button each hold a slot of their own. All
    // three are moved together, or an address would be read against the controller chosen before.
    m_value.SetDriverSlot(GetSlot());
    m_io.SetDriverIndex(GetSlot());
    m_nameEdit.SetFocus();
    m_propertiesButton.SetDriverIndex(GetSlot());
}

void CViewNameList::ChooseController(int index)
{
    // The index is taken unchecked: CheckControllerChoices puts a choice that is out of range or
    // not available back to 0 before Fill uses it.
    m_controller = index;
    CheckControllerChoices();
    Fill();
    UpdateButtons();
}

// ---- the rows

void CViewNameList::writeRow(int row, const DIONaming& entry, bool insert)
{
    IONameRows::WriteRow(m_list, row, entry, m_columns, driver(), insert);
}

void CViewNameList::Fill()
{
    if (!m_list.IsWindow())
        return;
    // While this is set, UpdateButtons returns at once and a selection change leaves the default
    // button alone, so half-built rows do not drive the controls.
    m_filling = true;
    const bool mx = HasMXChangeColumns();
    int widths[kColumns] = {};
    IONameRows::ResetColumns(m_list, mx, m_columns, widths);

    m_value.SetDriverSlot(GetSlot());
    // The group is attached anew on each fill, because the data type combo belongs to it only when
    // the slot has a link.
    m_io.Attach(nullptr, &m_addressEdit, nullptr, nullptr, mx ? &m_datatypeCombo : nullptr, nullptr, &m_value);
    m_nameEdit.SetWindowText("");
    m_addressEdit.SetWindowText("");
    m_commentEdit.SetWindowText("");

    m_list.SetRedraw(FALSE);
    PLCDriver* d = driver();
    IONameRows::Filter filter;
    // Only what the server can take stands in a linked list.
    if (mx)
        filter.keep = [d](const CString& address, bool fromDriver) {
            // Names that come from the driver pass unchecked. For the others there must be a
            // driver, and it must accept the address.
            return fromDriver || (d && nameListOk(d->ValidateIO(address)));
        };
    int widestAddress = 0, widestComment = 0;
    IONameRows::Fill(m_list, naming(), d, m_sortKey, m_columns, filter, widestAddress, widestComment);

    m_filling = false;
    // m_filling is off again, so a selection change raised here can make Update the default
    // button. Add is therefore set as the default only after this.
    m_list.SelectSingle(0);
    ShowSelected();
    SetDirty(false);
    UpdateButtons();
    // Enter adds what the user types into a fresh list; choosing a row
    // makes it change that row instead.
    SendMessage(DM_SETDEFID, WPARAM(IDC_ADD));

    // The widths depend on the widest address and comment met during the fill, so they are applied
    // after it. Redrawing is still off, which leaves one repaint at the end.
    IONameRows::ApplyWidths(m_list, m_columns, widths, widestAddress, widestComment);
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

void CViewNameList::clearEdits()
{
    for (CWnd* edit : {static_cast<CWnd*>(&m_nameEdit), static_cast<CWnd*>(&m_addressEdit),
                       static_cast<CWnd*>(&m_commentEdit), static_cast<CWnd*>(&m_mxNameEdit)})
        edit->SetWindowText("");
}

void CViewNameList::ShowSelected()
{
    if (!m_list.IsWindow())
        return;
    // One selected row loads its entry into the fields and several rows clear them. With no
    // selection, or a row without an entry, the fields keep their text.
    const int selected = m_list.GetSelectedCount();
    if (selected == 1) {
        if (DIONaming* entry = entryOfRow(m_list.GetFirstSelected())) {
            m_value.SetDriverSlot(GetSlot());
            m_io.SetControlTexts(entry->GetAddressText(), 0, entry->GetDatatype(), CString());
            m_nameEdit.SetWindowText(nameListAnsi(entry->GetNameText()));
            m_commentEdit.SetWindowText(nameListAnsi(entry->GetCommentText()));
            m_mxNameEdit.SetWindowText(nameListAnsi(entry->GetMXChangeName()));
        }
    } else if (selected > 1) {
        clearEdits();
    }
    // Filling the fields from an entry is not an edit by the user, so the dirty state is dropped
    // afterwards.
    SetDirty(false);
    UpdateButtons();
}

void CViewNameList::UpdateButtons()
{
    if (m_filling || !m_list.IsWindow())
        return;
    auto enable = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on ? TRUE : FALSE);
    };
    auto show = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    show(IDC_INTERNAL, false);
    const bool mx = HasMXChangeColumns();
    for (int id : {IDC_DATATYPE_LABEL, IDC_DATATYPE, IDC_MXNAME_LABEL, IDC_MXNAME, IDC_TAG_EDITOR})
        enable(id, mx);
    // Two separate tests: the link of the slot decides whether these controls are enabled, and the
    // naming services decide whether the name field, its label and the tag editor are shown at
    // all. The data type controls are only enabled or disabled.
    const bool offered = GetIONamingServices().SupportsMXChange() != 0;
    for (int id : {IDC_MXNAME_LABEL, IDC_MXNAME, IDC_TAG_EDITOR})
        show(id, offered);

    PLCDriver* d = driver();
    // Only the low 16 bits of the driver's answers count: 0x10000 means no, 0x10001 means yes.
    enable(IDC_CONNECT, d && ((d->SupportsMelsecIONaming() & 0xFFFF) != 0 || (d->SupportsKewIONaming() & 0xFFFF) != 0));
    // Rows have no editable entries in this mode, so whatever would change the list is off, while
    // export and rebinding stay on without looking at the container's count.
    if (IsDriverNamingMode()) {
        for (int id : {IDC_UPDATE, IDC_ADD, IDC_DELETE, IDC_IMPORT, IDC_UNDEFINED})
            enable(id, false);
        for (int id : {IDC_EXPORT, IDC_REBIND})
            enable(id, true);
        return;
    }
    DIONamingContainer* list = nameList();
    const bool entries = list && list->GetCount() > 0;
    for (int id : {IDC_IMPORT, IDC_UNDEFINED})
        enable(id, true);
    for (int id : {IDC_EXPORT, IDC_REBIND})
        enable(id, entries);
    // Adding needs both an address and a name; updating also needs exactly one selected row. With
    // both fields filled and two rows selected, Add and Delete are enabled and Update is not.
    const bool edited = !nameListText(m_addressEdit).IsEmpty() && !nameListText(m_nameEdit).IsEmpty();
    const int selected = m_list.GetSelectedCount();
    enable(IDC_ADD, edited);
    enable(IDC_UPDATE, edited && selected == 1);
    enable(IDC_DELETE, selected > 0);
}

void CViewNameList::OnColumnClick(int column)
{
    // The key is kept in m_sortKey, so insertPosition later puts new entries where this order
    // wants them.
    m_sortKey = IONameRows::SortKeyOfColumn(m_columns, column);
    Fill();
}

// ---- editing

void CViewNameList::message(const char* text) { MessageBoxWithCaption(text, LoadResString(IDS_NAME_LIST), MB_OK); }

// Without a reason from the server only the general sentence is shown, with no blank lines after
// it.
void CViewNameList::refused(const CString& why)
{
    message(LoadResString(IDS_MXCHANGE_NAME_REFUSED) + (why.IsEmpty() ? CString() : "\n\n" + why));
}

bool CViewNameList::takeEdits(EditedEntry& edited)
{
    // The edits show the entry of the selected row: each letter the user
    // left keeps its byte of that entry.
    const int selected = m_list.GetSelectedCount() == 1 ? m_list.GetFirstSelected() : -1;
    const DIONaming* shown = entryOfRow(selected);
    auto oem = [](CEdit& edit, const CString& original) {
        return OemTextFromControl(nameListText(edit), &edit, original);
    };
    // Trailing blanks are cut from the name before the duplicate check, so "Pump " is looked up as
    // "Pump". The comment and the MXChange name are taken as they are.
    edited.name = oem(m_nameEdit, shown ? shown->GetNameText() : CString()).TrimRight();
    edited.comment = oem(m_commentEdit, shown ? shown->GetCommentText() : CString());
    edited.mxName = oem(m_mxNameEdit, shown ? shown->GetMXChangeName() : CString());
    // The slot is set and the address parsed again before the texts are taken, so that they are
    // read for the controller chosen now.
    m_value.SetDriverSlot(GetSlot());
    m_io.ReParse();
    CString ignored;
    m_io.GetControlTexts(edited.address, edited.indexRegister, edited.datatype, ignored);
    PLCDriver* d = driver();
    // Only an analog address keeps the data type from the combo; for the others it is set to 1,
    // whatever the combo shows.
    if (d && !edited.address.IsEmpty() && (d->IsAnalog(edited.address) & 0xFFFF) == 0)
        edited.datatype = 1;
    if (edited.address.IsEmpty() || edited.name.IsEmpty()) {
        message(LoadResString(IDS_IO_NAME_MUST_EXIST));
        return false;
    }
    // The answer is read as a signed 16-bit number: 1 is accepted, while 0 and 0xFFFF, which is
    // -1, are refused. Without a driver no address is accepted.
    if (!d || !nameListOk(d->ValidateIO(edited.address))) {
        message(LoadResString(IDS_INVALID_IO_ADDRESS));
        return false;
    }
    return true;
}

// The search goes over the cells as shown, so the name has to be ANSI. The row being changed is
// passed as except, or it would collide with itself; -1 leaves out none.
bool CViewNameList::nameTaken(const CString& ansiName, int except) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (row != except && m_list.GetItemText(row, m_columns[COL_NAME]) == ansiName)
            return true;
    return false;
}

bool CViewNameList::mxNameTaken(const CString& ansiMxName, int except) const
{
    // Entries may share an empty MXChange name, so it never counts as taken. A negative column
    // number means the list has no such column to search.
    if (ansiMxName.IsEmpty() || m_columns[COL_MXNAME] < 0)
        return false;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (row != except && m_list.GetItemText(row, m_columns[COL_MXNAME]) == ansiMxName)
            return true;
    return false;
}

// Returns the container index of the first entry that sorts after the new one, or the count if
// there is none. Equal entries are passed over: with names A, C, C, a new B goes to 1 and a new C
// to 3. The index refers to the container and not to the rows.
int CViewNameList::insertPosition(const DIONaming& entry)
{
    DIONamingContainer* list = nameList();
    const int count = list ? list->GetCount() : 0;
    PLCDriver* d = driver();
    for (int i = 0; i < count; ++i) {
        const DIONaming* other = list->GetAtIndex(i);
        if (!other)
            continue;
        bool greater = false;
        switch (m_sortKey) {
        case SORT_NAME:
            greater = other->GetNameText().CompareNoCase(entry.GetNameText()) > 0;
            break;
        case SORT_ADDRESS: {
            int16_t result = 0;
            // The return value tells whether the comparison worked and result tells the order.
            // Without a driver, or when the comparison fails, the scan goes on to the next entry.
            greater = d && d->CmpIO(other->GetAddressText(), entry.GetAddressText(), result) && result > 0;
            break;
        }
        case SORT_COMMENT:
            greater = other->GetCommentText().CompareNoCase(entry.GetCommentText()) > 0;
            break;
        // With no sort key handled above, the new entry goes to the end.
        default:
            return count;
        }
        if (greater)
            return i;
    }
    return count;
}

// Builds the entry, puts it into the container at its sorted place and then shows it as a row.
// Returns the row, or -1 when there is no container or it did not take the entry. Duplicates are
// not checked here; the callers do that first.
int CViewNameList::insertEntry(const EditedEntry& edited)
{
    DIONamingContainer* list = nameList();
    if (!list)
        return -1;
    DIONaming entry(GetSlot());
    entry.SetAddressText(edited.address);
    entry.SetNameText(edited.name);
    entry.SetCommentText(edited.comment);
    entry.SetMXChangeName(edited.mxName);
    entry.SetDatatype(edited.datatype);
    const int index = insertPosition(entry);
    // An index equal to the count means appending, which has its own call.
    DIONaming* added = index < list->GetCount() ? list->InsertEntry(index, entry) : list->AddEntry(entry);
    if (!added)
        return -1;
    SetDocModified(1);
    // The rows follow the list's order, less what the list leaves out.
    int row = std::min(index, m_list.GetItemCount());
    // The filter may hide entries, so a container index is not a row. The new row goes before the
    // first row whose entry comes later in the container. With A, a hidden B, the new D and E in
    // the container, D has index 2 but becomes row 1, between A and E.
    for (int r = 0; r < m_list.GetItemCount(); ++r) {
        POSITION position = nullptr;
        const auto* shown = reinterpret_cast<DIONaming*>(m_list.GetItemData(r));
        if (shown && list->IndexOf(shown, position) > list->IndexOf(added, position)) {
            row = r;
            break;
        }
        row = r + 1;
    }
    writeRow(row, *added, true);
    return row;
}

void CViewNameList::OnAdd()
{
    if (IsDriverNamingMode())
        return;
    EditedEntry edited;
    if (!takeEdits(edited))
        return;
    const CString ansiName = nameListAnsi(edited.name);
    const CString ansiMxName = nameListAnsi(edited.mxName);
    // No row is left out of the search, since an added name has to differ from all rows shown.
    if (nameTaken(ansiName, -1)) {
        message(LoadResString(IDS_IO_NAME_NOT_UNIQUE));
        return;
    }
    if (mxNameTaken(ansiMxName, -1)) {
        message(LoadResString(IDS_MXCHANGE_NAME_NOT_UNIQUE));
        return;
    }
    // A name the server does not take stays out of the list (and so out
    // of the project file); the edits keep it for the user to mend.
    IONamingDrvInt* n = naming();
    CString refusal;
    if (n && !edited.mxName.IsEmpty() &&
        !n->SendTag(1, 0, ansiName, ansiMxName, "", nameListAnsi(edited.address), nameListText(m_commentEdit),
                    int(edited.datatype), &refusal)) {
        refused(refusal);
        return;
    }
    const int row = insertEntry(edited);
    // On -1 nothing was added, and the selection and the fields stay as they are.
    if (row >= 0) {
        m_list.SelectSingle(row);
        m_list.EnsureVisible(row, FALSE);
        ShowSelected();
    }
    UpdateButtons();
    SetDirty(false);
    // Selecting the new row can make Update the default button. Add is set again, so that Enter
    // adds the next name.
    SendMessage(DM_SETDEFID, WPARAM(IDC_ADD));
}

void CViewNameList::OnUpdateEntry()
{
    const int row = m_list.GetSingleSelection();
    DIONaming* old = entryOfRow(row);
    DIONamingContainer* list = nameList();
    if (!old || !list)
        return;
    EditedEntry edited;
    if (!takeEdits(edited))
        return;
    const CString ansiName = nameListAnsi(edited.name);
    const CString ansiMxName = nameListAnsi(edited.mxName);
    // The old texts are copied now, because the entry is deleted further down and may be gone even
    // sooner, once the server has been asked. oldName is also the key that finds it again.
    const CString oldName = old->GetNameText();
    const CString oldMxName = old->GetMXChangeName();
    const CString oldAddress = old->GetAddressText();
    const CString oldComment = old->GetCommentText();
    const int oldTagId = int(old->GetTagID());
    // An unchanged name passes without a search. If both names are taken, the message is the one
    // about the I/O name.
    const bool nameOk = edited.name == oldName || !nameTaken(ansiName, row);
    const bool mxNameOk = edited.mxName == oldMxName || !mxNameTaken(ansiMxName, row);
    if (!nameOk || !mxNameOk) {
        message(LoadResString(nameOk ? IDS_MXCHANGE_NAME_NOT_UNIQUE : IDS_IO_NAME_NOT_UNIQUE));
        return;
    }

    // The server hears of the change first: one it does not take leaves
    // the entry as it was.
    if (IONamingDrvInt* n = naming()) {
        const CString address = nameListAnsi(edited.address);
        CString refusal;
        // The old and new MXChange names decide the request: one taken away sends 2 with the old
        // texts, one kept or changed sends 3, and a first one sends 1 with tag 0. When both are
        // empty nothing is sent, and sent stays 1 so that the change goes ahead.
        int sent = 1;
        if (edited.mxName.IsEmpty() && !oldMxName.IsEmpty())
            sent = n->SendTag(2, oldTagId, nameListAnsi(oldName), nameListAnsi(oldMxName), nameListAnsi(oldMxName),
                              address, nameListAnsi(oldComment), int(edited.datatype), &refusal);
        else if (!edited.mxName.IsEmpty() && !oldMxName.IsEmpty())
            sent = n->SendTag(3, oldTagId, ansiName, ansiMxName, nameListAnsi(oldMxName), address,
                              nameListText(m_commentEdit), int(edited.datatype), &refusal);
        else if (!edited.mxName.IsEmpty())
            sent = n->SendTag(1, 0, ansiName, ansiMxName, "", address, nameListText(m_commentEdit),
                              int(edited.datatype), &refusal);
        if (!sent) {
            refused(refusal);
            return;
        }
    }
    // The server's project choice may have let the list change meanwhile:
    // the entry and its row are found again.
    old = list->FindByName(oldName);
    // The row is removed before its entry, because its item data points at that entry.
    for (int r = 0; old && r < m_list.GetItemCount(); ++r)
        if (entryOfRow(r) == old) {
            m_list.DeleteItem(r);
            break;
        }
    POSITION position = nullptr;
    // If the list no longer holds the old name there is nothing to delete, and the edited entry is
    // simply added.
    if (old)
        list->DeleteEntry(list->IndexOf(old, position));
    SetDocModified(1);
    // A change is a deletion followed by an insertion, so an entry whose name or address changed
    // moves to its new place in the sort order.
    const int newRow = insertEntry(edited);

    // The objects that use the name may follow it to its new address, or
    // keep their address and take the name it has now.
    if (edited.name == oldName && edited.address != oldAddress)
        OfferRebind();
    if (newRow >= 0) {
        m_list.SelectSingle(newRow);
        m_list.EnsureVisible(newRow, FALSE);
    }
    ShowSelected();
    SetDirty(false);
    SendMessage(DM_SETDEFID, WPARAM(IDC_UPDATE));
}

void CViewNameList::OnDelete()
{
    // No is the default button, so pressing Enter alone deletes nothing.
    if (MessageBoxWithCaption(LoadResString(IDS_DELETE_NAMES_QUESTION), LoadResString(IDS_DELETE_CAPTION),
                              MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    int lastDeleted = -1;
    DIONamingContainer* list = nameList();
    if (!IsDriverNamingMode() && list) {
        IONamingDrvInt* n = naming();
        std::vector<int> rows;
        for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        // The selected rows were collected first and are deleted from the bottom up, which keeps
        // the remaining indices right. With rows 2 and 5 selected, 5 goes first and 2 is still row
        // 2. lastDeleted ends as the topmost deleted row.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            DIONaming* entry = entryOfRow(*it);
            if (!entry)
                continue;
            // The request reads its texts from the entry, so it has to come before DeleteEntry.
            // The answer does not hold up the deletion, unlike in OnUpdateEntry.
            if (n && !entry->GetMXChangeName().IsEmpty())
                n->SendTag(2, int(entry->GetTagID()), nameListAnsi(entry->GetNameText()),
                           nameListAnsi(entry->GetMXChangeName()), nameListAnsi(entry->GetMXChangeName()),
                           nameListAnsi(entry->GetAddressText()), nameListAnsi(entry->GetCommentText()), 0);
            m_deletedNames.push_back(entry->GetNameText());
            POSITION position = nullptr;
            list->DeleteEntry(list->IndexOf(entry, position));
            SetDocModified(1);
            m_list.DeleteItem(*it);
            lastDeleted = *it;
        }
    }
    // The row that moved up into the freed place is selected next. If the end of the list was
    // deleted, or nothing was, the fields are cleared instead.
    if (lastDeleted >= 0 && lastDeleted < m_list.GetItemCount()) {
        m_list.SelectSingle(lastDeleted);
        ShowSelected();
    } else {
        clearEdits();
    }
    clearDeletedNames();
    UpdateButtons();
    SetDirty(false);
    SendMessage(DM_SETDEFID, WPARAM(IDC_UPDATE));
}

void CViewNameList::clearDeletedNames()
{
    if (m_deletedNames.empty())
        return;
    CWaitCursor wait;
    // The names are handed over in one call after the loop and then dropped, so that the next
    // deletion starts with an empty collection.
    ClearDeletedIONames(GetCurrentProject(), m_deletedNames, nameList(), GetSlot());
    m_deletedNames.clear();
}

void CViewNameList::OnConnectFile()
{
    if (IONamingDrvInt* n = naming())
        n->ShowImportDialog();
}

void CViewNameList::OnTagEditor()
{
    // The editor gets the text now in the field, even when it has not been taken into an entry
    // yet.
    if (IONamingDrvInt* n = naming())
        n->ShowTagEditor(nameListText(m_mxNameEdit));
}

void CViewNameList::OnProperties() { SelectDriverPortType(GetSlot()); }

// ---- the clipboard

void CViewNameList::OnCopy()
{
    std::vector<uint8_t> bytes;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        // Each selected row becomes one line of name, address and comment, separated by tabs and
        // ended by CR LF. The text is taken from the cells and so is ANSI already.
        const CString line = m_list.GetItemText(row, m_columns[COL_NAME]) + "\t" +
                             m_list.GetItemText(row, m_columns[COL_IO]) + "\t" +
                             m_list.GetItemText(row, m_columns[COL_COMMENT]) + "\r\n";
        bytes.insert(bytes.end(), line.c_str(), line.c_str() + line.GetLength());
    }
    // CF_TEXT ends with a zero byte, which is why it is added even when no row is selected.
    bytes.push_back(0);
    if (!ClearClipboard())
        return;
    SetClipboardBytes(CF_TEXT, bytes);
}

void CViewNameList::OnEditCopy()
{
    // The list copies its rows only while it has the focus; otherwise the base class handles the
    // command. The handles are compared too, in case another CWnd object stands for the same
    // window.
    if (GetFocusWindow() == &m_list || (GetFocusWindow() && GetFocusWindow()->GetSafeHwnd() == m_list.GetSafeHwnd()))
        OnCopy();
    else
        CFormViewGeneral::OnEditCopy();
}

void CViewNameList::OnUpdateEditCopy(CCmdUI& ui)
{
    CWnd* focus = GetFocusWindow();
    // The same focus test as in OnEditCopy, so the command is enabled according to what it would
    // copy.
    if (focus && focus->GetSafeHwnd() == m_list.GetSafeHwnd())
        ui.Enable(m_list.GetSelectedCount() > 0);
    else
        CFormViewGeneral::OnUpdateEditCopy(ui);
}

// ---- notifications

BOOL CViewNameList::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_io.OnCommand(wParam, lParam);
    const BOOL handled = CFormViewGeneral::OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    // The high word carries the notification and the low word the control's id. Only the name and
    // the address matter here, since UpdateButtons tests just these two fields for text.
    if (((wParam >> 16) & 0xFFFF) == EN_CHANGE && (id == IDC_NAME || id == IDC_ADDRESS))
        UpdateButtons();
    return handled;
}

BOOL CViewNameList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != IDC_NAMES)
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    *result = 0;
    switch (header->code) {
    case LVN_KEYDOWN:
        // The Delete key obeys the same condition as the Delete button.
        if (reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey == kNameListVkDelete &&
            GetDlgItem(IDC_DELETE)->IsWindowEnabled())
            OnDelete();
        return TRUE;
    case LVN_COLUMNCLICK:
        OnColumnClick(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
        return TRUE;
    case OELN_SELCHANGED:
        // A selection change that arrives while ShowSelected is running is ignored, so the fields
        // are not loaded again from within their own update.
        if (!m_inSelectionChange) {
            m_inSelectionChange = true;
            ShowSelected();
            if (!m_filling)
                SendMessage(DM_SETDEFID, WPARAM(IDC_UPDATE));
            m_inSelectionChange = false;
        }
        return TRUE;
    // Asked before the selection moves, while the fields still hold the user's edits. The result
    // is 1 when ConfirmDiscard says no.
    case OELN_SELCHANGING:
        *result = ConfirmDiscard() ? 0 : 1;
        return TRUE;
    default:
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    }
}

void CViewNameList::OnUpdate(CView*, LPARAM hint, CObject*)
{
    // Changed names need only new rows. A changed setup can also alter the driver descriptions and
    // the controllers on offer, so captions and choices are renewed before Fill uses the slot.
    // Other hints leave the view alone.
    switch (hint) {
    case HINT_IO_NAMES_CHANGED:
        Fill();
        break;
    case HINT_SETUP_CHANGED:
        setControllerCaptions();
        CheckControllerChoices();
        Fill();
        break;
    case HINT_DRIVER_STRINGS:
        CheckControllerChoices();
        Fill();
        break;
    default:
        break;
    }
}
