/*
 * Rewrites I/O addresses inside the project's objects, driven by two input dialogs that share one
 * walk. Each dialog reads its inputs, lets ioChangeCollect() fill an IORefRange with fields, and
 * passes that range by reference to CDiaConfirmIOChange::Run(). The walk moves with first() and
 * next(); skipUncomputable() has to follow each move, because it puts the current field's new
 * value into m_newValue, which show() and apply() read. apply() writes straight into the project's
 * fields, so a walk closed early keeps the changes made so far. After a run that changed fields,
 * the dialog marks the document modified and refreshes the views.
 */
#include "drivers/ui/CDiaIOChange.h"

#include "docmodel/DBase.h"
#include "docmodel/DocViews.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/PLCDriver.h"
#include "drivers/TSNPStation.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetServices.h"
#include "strings/drivers.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CDiaConfirmIOChange, CDialog)
IMPLEMENT_DYNAMIC(CDiaIOChange, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaTSNPStationChange, CDialog)

namespace {

// The hint that makes every view show its objects again.
constexpr int kIOChangeHintRefresh = 4;

// Driver calls answer in the low 16 bits, read as a signed number: zero and negative values are
// failures. 0xFFFF counts as -1 and fails, and 0x10000 fails too because its low half is 0.
bool ioChangeOk(int result) { return int16_t(result & 0xFFFF) > 0; }

// Null without an open project, so callers test the result before any address arithmetic.
PLCDriver* ioChangeDriver(const DIOValue& value)
{
    DProject* project = GetProject();
    return project ? project->GetDriver(value.GetDriverSlot(0)) : nullptr;
}

// The station a field's address names: the number before '>', -1 without
// a prefix.
int ioChangeStationOf(const DIOValue& field)
{
    // "3>X" gives 3. The -1 for an address without a prefix is the same number the station dialog
    // uses for "None", so the two can be compared directly.
    CString station;
    if (!SplitStationPrefix(field.GetAddress(), nullptr, &station))
        return -1;
    return std::atoi(station.c_str());
}

// Collects the I/O fields of the whole project or of the active view's
// selected objects into the range (its bounds stay); false with the
// message shown when there are none.
bool ioChangeCollect(IORefRange& range, bool selection)
{
    // Entries of an earlier run have to go first, or their fields would be walked again.
    range.RemoveAll();
    range.SetSpanRegisters(0);
    DProject* project = GetProject();
    const int collected =
        project ? (selection ? project->AddSelectionIOReferences(&range) : project->AddIOReferences(&range)) : 0;
    if (collected && range.GetEntryCount() > 0)
        return true;
    MessageBoxWithCaption(LoadResString(IDS_NO_REFERENCES_FOUND), LoadResString(IDS_IO_CHANGE_CAPTION), MB_OK);
    return false;
}

void ioChangeFocus(CWnd* control)
{
    // The address edit comes from a group and may be missing. Selecting the whole text lets the
    // user overtype the rejected address.
    if (!control)
        return;
    control->SetFocus();
    control->SendMessage(EM_SETSEL, 0, -1);
}

} // namespace

// ---- the confirm walk

CDiaConfirmIOChange::CDiaConfirmIOChange(IORefRange& range, const DIOValue& from, const DIOValue& end,
                                         const DIOValue& to, bool confirm, CWnd* parent)
    : CDialog(IDD, parent), m_range(range), m_stationMode(false), m_from(from), m_end(end), m_to(to), m_confirm(confirm)
{
}

// m_from, m_end and m_to stay empty in this mode; ComputeNewValue() returns before it would read
// them. The range is held by reference and must outlive the walk.
CDiaConfirmIOChange::CDiaConfirmIOChange(IORefRange& range, int fromStation, int toStation, bool confirm, CWnd* parent)
    : CDialog(IDD, parent), m_range(range), m_stationMode(true), m_fromStation(fromStation), m_toStation(toStation),
      m_confirm(confirm)
{
}

bool CDiaConfirmIOChange::Visits(const DIOValue& field) const
{
    // Address mode takes each field the range collected. In station mode a From station of -1
    // matches the fields without a prefix.
    return !m_stationMode || ioChangeStationOf(field) == m_fromStation;
}

// Leaves the field itself untouched; the result is written only by apply(). In address mode the
// field's own driver measures the distance from From, and the driver of To adds it to To, so the
// two may belong to different controllers.
bool CDiaConfirmIOChange::ComputeNewValue(const DIOValue& field, DIOValue& result) const
{
    if (m_stationMode) {
        CString address;
        SplitStationPrefix(field.GetAddress(), &address, nullptr);
        // Starting from a copy of the field keeps its name and slot; only the prefix differs. From
        // station 3 to 5, "3>X" becomes "5>X"; with a To station of -1 it becomes "X".
        result = field;
        result.SetAddress(m_toStation < 0 ? address : FormatString("%d>%s", m_toStation, address.c_str()));
        return true;
    }
    PLCDriver* driver = ioChangeDriver(field);
    PLCDriver* toDriver = ioChangeDriver(m_to);
    CString device;
    uint32_t datatype = 0;
    int16_t subIndex = 0;
    if (!driver || !toDriver || !ioChangeOk(driver->SplitIO(field.GetAddress(), device, datatype, subIndex)))
        return false;
    // The field's distance from From; an address the driver cannot reach
    // again by adding it lies one unit further.
    int32_t distance = 0;
    if (!ioChangeOk(driver->SubtractIO(field.GetAddress(), m_from.GetAddress(), distance)))
        return false;
    // Round trip to check the distance: if From plus 3 does not land on the field again, or cannot
    // be computed, 4 is used. The correction is a single step.
    CString back;
    int16_t order = 1;
    if (!ioChangeOk(driver->AddIO(m_from.GetAddress(), distance, back)) ||
        !ioChangeOk(driver->CmpIO(back, field.GetAddress(), order)) || order != 0)
        ++distance;

    CString moved;
    if (!ioChangeOk(toDriver->AddIO(m_to.GetAddress(), distance, moved)))
        return false;
    CString newDevice;
    uint32_t newType = 0;
    int16_t newIndex = 0;
    if (!ioChangeOk(toDriver->SplitIO(moved, newDevice, newType, newIndex)))
        return false;
    // The copy of To brings its name and slot along, and apply() writes both into the field.
    result = m_to;
    result.SetAddress(moved);
    // The field keeps its own data type and index register.
    CString built;
    // The moved address is rebuilt from its new device with the type and index split from the old
    // field; newType and newIndex are not used. If the driver cannot build that combination, the
    // plain moved address stays as the result.
    if (ioChangeOk(toDriver->BuildIO(newDevice, datatype, subIndex, built)))
        result.SetAddress(built);
    return true;
}

// Starts on the range's first object. If that object has no field, or its first field is not
// visited, next() carries on from there; an empty range answers false.
bool CDiaConfirmIOChange::first()
{
    m_object = m_range.GetFirst();
    m_field = m_object ? m_object->GetFirstField() : nullptr;
    if (!m_field)
        return m_object && next();
    return Visits(*m_field) || next();
}

// The range keeps the position among the objects and each object the position among its fields, so
// nothing else may iterate them during a walk. Objects without fields are passed over by the inner
// loop. At the end both m_object and m_field are null.
bool CDiaConfirmIOChange::next()
{
    while (m_object) {
        m_field = m_object->GetNextField();
        while (!m_field) {
            m_object = m_range.GetNext();
            if (!m_object)
                return false;
            m_field = m_object->GetFirstField();
        }
        if (Visits(*m_field))
            return true;
    }
    return false;
}

CString CDiaConfirmIOChange::describeObject() const
{
    DBase* object = m_object ? m_object->GetObject() : nullptr;
    return object ? OemToAnsi(object->GetTypeName().view()) : CString();
}

// On true, m_newValue belongs to m_field. On false, m_field is null and the walk is over. Fields
// passed over are noted with their old address and object type for the closing message.
bool CDiaConfirmIOChange::skipUncomputable()
{
    while (m_field) {
        if (ComputeNewValue(*m_field, m_newValue))
            return true;
        m_skipped.push_back(
            FormatString("%s\t%s", OemToAnsi(m_field->GetAddress().view()).c_str(), describeObject().c_str()));
        if (!next()) {
            m_field = nullptr;
            return false;
        }
    }
    return false;
}

// Relies on skipUncomputable() having just computed m_newValue for this field. The owning object
// is marked modified as well, since the field is changed behind its back through the range.
void CDiaConfirmIOChange::apply()
{
    if (!m_field)
        return;
    m_field->SetAddress(m_newValue.GetAddress());
    m_field->SetName(m_newValue.GetName());
    m_field->SetDriverSlot(m_newValue.GetDriverSlot(1));
    if (DBase* object = m_object ? m_object->GetObject() : nullptr)
        object->SetModified(1);
    ++m_changed;
}

// Called at the end of the walk, also when no field could be changed, so the user gets an answer
// in that case too. The list of skipped fields is added only if there are any.
void CDiaConfirmIOChange::finish()
{
    CString text = LoadResString(IDS_IO_CHANGE_DONE);
    if (!m_skipped.empty()) {
        text += "\n\n" + LoadResString(IDS_IO_CHANGE_SKIPPED);
        for (const CString& line : m_skipped)
            text += "\n" + line;
    }
    AfxMessageBox(text, MB_OK);
}

int CDiaConfirmIOChange::Run()
{
    m_changed = 0;
    m_skipped.clear();
    // The first computable field must be ready before the dialog opens, because OnInitDialog()
    // shows it at once. Without one, no question is asked and only the closing message appears.
    if (!first() || !skipUncomputable()) {
        finish();
        return m_changed;
    }
    if (m_confirm) {
        DoModal();
        return m_changed;
    }
    // The first field's value is already computed, so it is applied before moving on.
    do
        apply();
    while (next() && skipUncomputable());
    finish();
    return m_changed;
}

// Shows the address as "device@slot". If the driver is missing or cannot split the address, the
// raw address takes the device's place.
void CDiaConfirmIOChange::showValue(const DIOValue& value, int addressId, int indexId, int datatypeId, int nameId)
{
    PLCDriver* driver = ioChangeDriver(value);
    CString device;
    uint32_t datatype = 0;
    int16_t subIndex = 0;
    if (!driver || !ioChangeOk(driver->SplitIO(value.GetAddress(), device, datatype, subIndex)))
        device = value.GetAddress();
    SetDlgItemText(addressId, FormatString("%s@%d", OemToAnsi(device.view()).c_str(), value.GetDriverSlot(0)).c_str());
    // An index of 2 shows as "I2"; zero or less leaves the field blank.
    SetDlgItemText(indexId, subIndex > 0 ? FormatString("I%d", int(subIndex)).c_str() : "");
    CString typeName;
    if (datatype && driver) {
        CString prefix;
        int16_t number = 0;
        driver->GetDatatypeString(datatype, prefix, typeName, number);
    }
    SetDlgItemText(datatypeId, OemToAnsi(typeName.view()).c_str());
    SetDlgItemText(nameId, OemToAnsi(value.GetName().view()).c_str());
}

void CDiaConfirmIOChange::show()
{
    if (!m_field)
        return;
    showValue(*m_field, IDC_FROM_ADDRESS, IDC_FROM_INDEX, IDC_FROM_DATATYPE, IDC_FROM_NAME);
    showValue(m_newValue, IDC_TO_ADDRESS, IDC_TO_INDEX, IDC_TO_DATATYPE, IDC_TO_NAME);
    SetDlgItemText(IDC_OBJECT, describeObject().c_str());
}

BOOL CDiaConfirmIOChange::OnInitDialog()
{
    CDialog::OnInitDialog();
    show();
    return TRUE;
}

BOOL CDiaConfirmIOChange::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    // Both "Yes" answers apply the field on show, while "No" just moves past it without listing it
    // as skipped. With fields A, B and C, "Yes" on A and "Yes to all" on B changes B here and C in
    // the loop below.
    if (((wParam >> 16) & 0xFFFF) == BN_CLICKED && (id == IDC_YES || id == IDC_NO || id == IDC_YES_ALL)) {
        if (id == IDC_YES_ALL)
            m_confirm = false;
        if (id != IDC_NO)
            apply();
        bool more = next() && skipUncomputable();
        // "Yes to all" changes this and every remaining field.
        while (more && !m_confirm) {
            apply();
            more = next() && skipUncomputable();
        }
        if (more) {
            show();
        } else {
            // The closing message comes before EndDialog(), while this dialog is still open.
            finish();
            EndDialog(IDOK);
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// ---- the I/O change

CDiaIOChange::CDiaIOChange(CWnd* parent) : CDiaGeneral(IDD, parent) {}

// The edits and buttons are subclassed before the groups receive pointers to them. Each group also
// gets the address of its value member, so what the groups edit is what Validate() and run() read.
void CDiaIOChange::InitControls()
{
    m_fromEdit.SubclassDlgItem(IDC_FROM, this);
    m_endEdit.SubclassDlgItem(IDC_END, this);
    m_toEdit.SubclassDlgItem(IDC_TO, this);
    m_fromButton.SubclassDlgItem(IDC_FROM_BUTTON, this);
    m_endButton.SubclassDlgItem(IDC_END_BUTTON, this);
    m_toButton.SubclassDlgItem(IDC_TO_BUTTON, this);
    // Holds references, so the table works on the members themselves and not on copies.
    struct Group {
        CIOControls& group;
        int label;
        CIOEdit& edit;
        CIOButton& button;
        int name;
        DIOValue& value;
    };
    const Group groups[] = {
        {m_fromGroup, IDC_FROM_LABEL, m_fromEdit, m_fromButton, IDC_FROM_NAME, m_from},
        {m_endGroup, IDC_END_LABEL, m_endEdit, m_endButton, IDC_END_NAME, m_end},
        {m_toGroup, IDC_TO_LABEL, m_toEdit, m_toButton, IDC_TO_NAME, m_to},
    };
    for (const Group& g : groups) {
        // A name is what the user types, not one of the name list.
        g.group.SetNameLookup(0);
        g.group.Init(GetDlgItem(g.label), &g.edit, &g.button, nullptr, nullptr, GetDlgItem(g.name), &g.value);
    }
    CheckDlgButton(IDC_WHOLE_PROJECT, 1);
    CheckDlgButton(IDC_SINGLE, 1);
    setKind(0);
    CDiaGeneral::InitControls();
}

// Kind 0 is a single address and 1 a range. The End group is enabled only for a range, and the
// captions follow the kind.
void CDiaIOChange::setKind(int kind)
{
    m_kind = kind;
    m_endGroup.Enable(kind);
    SetDlgItemText(IDC_FROM_LABEL, LoadResString(kind ? IDS_START_IO_LABEL : IDS_FROM_IO_LABEL).c_str());
    SetDlgItemText(IDC_TO_LABEL, LoadResString(kind ? IDS_MOVE_TO_IO_LABEL : IDS_TO_IO_LABEL).c_str());
}

// Always answers false, which Validate() returns as 0, so a check can set the text, move the focus
// and leave in one statement.
bool CDiaIOChange::fail(UINT messageId, CIOControls& group)
{
    SetErrorText(LoadResString(messageId));
    ioChangeFocus(group.GetAddressEdit());
    return false;
}

// Checks run from single inputs to their combination: each address first, then data type and size,
// then the arithmetic, and last the range bounds. Later checks rely on the earlier ones having
// filled valid values.
int CDiaIOChange::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    // An empty value is rejected even when the group itself accepts it.
    auto rejected = [](CIOControls& group, const DIOValue& value) { return !group.Validate(0) || value.IsEmpty(); };
    if (rejected(m_fromGroup, m_from))
        return fail(IDS_FROM_IO_NOT_VALID, m_fromGroup);
    // A single address is treated as a range of length zero: End becomes a copy of From, so the
    // checks below need no separate case.
    if (m_kind == 0) {
        m_end.SetAddress(m_from.GetAddress());
        m_end.SetName(m_from.GetName());
        m_end.SetDriverSlot(m_from.GetDriverSlot(1));
        m_endGroup.SetDriverIndex(m_from.GetDriverSlot(1));
    } else if (rejected(m_endGroup, m_end)) {
        return fail(IDS_END_IO_NOT_VALID, m_endGroup);
    }
    if (rejected(m_toGroup, m_to))
        return fail(IDS_TO_IO_NOT_VALID, m_toGroup);
    if (m_end.GetDatatype() != m_from.GetDatatype())
        return fail(IDS_IO_DIFFERENT_TYPES, m_fromGroup);
    // From and To must both be analog or both digital. Their data types may differ, because a
    // moved field keeps its own.
    if (!(m_from.IsAnalog() && m_to.IsAnalog()) && !(m_from.IsDigital() && m_to.IsDigital()))
        return fail(IDS_IO_DIFFERENT_SIZE, m_fromGroup);
    PLCDriver* fromDriver = ioChangeDriver(m_from);
    PLCDriver* toDriver = ioChangeDriver(m_to);
    // Trial run for the end of the range, before any field is touched. If End lies 9 after From,
    // To plus 9 must be an address the target driver can form; otherwise the move is refused as a
    // whole.
    int32_t length = 0;
    CString last;
    if (!fromDriver || !toDriver ||
        !ioChangeOk(fromDriver->SubtractIO(m_end.GetAddress(), m_from.GetAddress(), length)) ||
        !ioChangeOk(toDriver->AddIO(m_to.GetAddress(), length, last)))
        return fail(IDS_IO_RANGE_NOT_CALCULATED, m_fromGroup);
    // An end before the start is refused by the range; the message is the
    // framework's own.
    if (!m_range.SetRange(m_from, m_end)) {
        ClearError();
        ioChangeFocus(m_fromGroup.GetAddressEdit());
        return 0;
    }
    return 1;
}

// Uses the bounds that Validate() set in m_range. m_changedRuns counts runs, not fields, and a run
// without changes neither marks the document nor refreshes the views.
void CDiaIOChange::run()
{
    if (!ioChangeCollect(m_range, IsDlgButtonChecked(IDC_SELECTED) != 0))
        return;
    CDiaConfirmIOChange walk(m_range, m_from, m_end, m_to, IsDlgButtonChecked(IDC_CONFIRM) != 0, this);
    if (walk.Run() > 0) {
        ++m_changedRuns;
        SetDocModified(1);
        UpdateActiveDocViews(kIOChangeHintRefresh);
    }
    // The dialog stays open after a run, so the references to the project's fields are dropped
    // here rather than kept until the next one.
    m_range.RemoveAll();
}

void CDiaIOChange::OnStart()
{
    if (!UpdateData(TRUE))
        return;
    if (!Validate()) {
        ShowPendingValidationError();
        return;
    }
    run();
}

// Enter starts a run instead of closing the dialog.
void CDiaIOChange::OnOK() { OnStart(); }

void CDiaIOChange::OnCancel()
{
    // Cleared before the base class handles the cancel: the inputs only steer a run and are not
    // settings to be kept.
    SetDirty(0);
    CDiaGeneral::OnCancel();
}

BOOL CDiaIOChange::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The groups see each command before the base class does.
    for (CIOControls* group : {&m_fromGroup, &m_endGroup, &m_toGroup})
        group->OnCommand(wParam, lParam);
    const BOOL handled = CDiaGeneral::OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    // The test relies on the option buttons having consecutive ids, 702 to 706. The dirty flag is
    // cleared after the base class has run, so that choosing an option does not count as an edit.
    if (((wParam >> 16) & 0xFFFF) == BN_CLICKED && id >= IDC_WHOLE_PROJECT && id <= IDC_CONFIRM) {
        if (id == IDC_SINGLE || id == IDC_RANGE)
            setKind(id == IDC_RANGE ? 1 : 0);
        SetDirty(0);
    }
    return handled;
}

// ---- the TSNP station change

CDiaTSNPStationChange::CDiaTSNPStationChange(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDiaTSNPStationChange::OnInitDialog()
{
    CDialog::OnInitDialog();
    DSetupNetServiceTSNPClient* client = nullptr;
    // If any link from the project to the client service is missing, client stays null and both
    // lists offer just "None".
    if (DProject* project = GetProject())
        if (DSetup* setup = project->GetSetup())
            if (auto* services = dynamic_cast<DSetupNetServices*>(setup->GetMember(DSetup::NETWORK_SERVICES)))
                client = dynamic_cast<DSetupNetServiceTSNPClient*>(services->FindService(kKindNetServiceTSNPClnt));
    for (int id : {IDC_FROM_STATION, IDC_TO_STATION}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        if (!combo)
            continue;
        combo->ResetContent();
        combo->AddString(LoadResString(IDS_STATION_NONE));
        DSetupNetServiceTSNPClient::TSNPServer* server = nullptr;
        int number = 0;
        for (bool more = client && client->GetFirstServer(server, number); more;
             more = client->GetNextServer(server, number))
            combo->AddString(FormatString("%d", number));
        combo->SetCurSel(0);
    }
    CheckDlgButton(IDC_WHOLE_PROJECT, 1);
    return TRUE;
}

// Reads the text, not the selected entry. "None" in any case gives -1; otherwise the whole text
// must be a number from 0 to 32767, so "12x", "-5" and an empty text are refused. On failure,
// number is left as it was.
bool CDiaTSNPStationChange::station(int comboId, int& number)
{
    CWnd* combo = GetDlgItem(comboId);
    CString text = combo ? combo->GetWindowText() : CString();
    text.Trim();
    if (text.CompareNoCase(LoadResString(IDS_STATION_NONE)) == 0) {
        number = -1;
        return true;
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (!text.IsEmpty() && end && *end == '\0' && value >= 0 && value <= 0x7FFF) {
        number = int(value);
        return true;
    }
    if (combo)
        combo->SetFocus();
    AfxMessageBox(LoadResString(IDS_INVALID_STATION), MB_ICONSTOP);
    return false;
}

void CDiaTSNPStationChange::OnStart()
{
    int from = -1, to = -1;
    // The From station is checked first, and a bad one ends the start with a single message.
    if (!station(IDC_FROM_STATION, from) || !station(IDC_TO_STATION, to))
        return;
    // A station change has no address bounds, so two empty values are set; Visits() picks the
    // fields by station during the walk.
    m_range.SetRange(DIOValue(), DIOValue());
    if (!ioChangeCollect(m_range, IsDlgButtonChecked(IDC_SELECTED) != 0))
        return;
    CDiaConfirmIOChange walk(m_range, from, to, IsDlgButtonChecked(IDC_CONFIRM) != 0, this);
    if (walk.Run() > 0) {
        ++m_changedRuns;
        SetDocModified(1);
        UpdateActiveDocViews(kIOChangeHintRefresh);
    }
    m_range.RemoveAll();
}

// As in the I/O change, Enter starts a run and the dialog stays open.
void CDiaTSNPStationChange::OnOK() { OnStart(); }

void CDiaTSNPStationChange::OnCancel() { CDialog::OnCancel(); }

// The answer depends on the runs made, not on how the dialog was closed: cancelling after a
// successful run still gives true.
bool RunIOChangeDialog(CWnd* parent)
{
    CDiaIOChange dialog(parent);
    dialog.DoModal();
    return dialog.GetChangedRuns() > 0;
}

bool RunTSNPStationChangeDialog(CWnd* parent)
{
    CDiaTSNPStationChange dialog(parent);
    dialog.DoModal();
    return dialog.GetChangedRuns() > 0;
}
