/*
 * Edits a data logger through m_copy, so the logger itself changes only in Apply. Plain fields
 * travel from control to dialog member to copy through the binding table, while three signal
 * groups point straight at the copy's I/O values. Validate checks the bindings, then the groups,
 * stores everything into the copy and only then runs the checks that read the copy: the unique
 * name and the naming fields. Apply stores once more and copies the result into the logger.
 */
#include "ui/framework/CLogger.h"

#include "docmodel/ErrorRecord.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "screenobjects/DGrTrend.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/CharFilters.h"

IMPLEMENT_DYNAMIC(CLogger, CDiaGeneral)

namespace {

// The store mode's radio index and the StoreAll flag.
int loggerStoreModeToValue(unsigned index) { return index == 1 ? 1 : 0; }
// A stored value other than 0 or 1 becomes -1, which checks neither radio button.
int loggerStoreValueToMode(unsigned value) { return value == 0 ? 0 : value == 1 ? 1 : -1; }

struct LoggerGroupIds {
    int edit, button, name;
};
// The rows follow the order of the group enum and of the fields array in InitControls; all three
// are indexed together, so a change of order must be made in each.
constexpr LoggerGroupIds kLoggerGroupIds[] = {
    {CLogger::IDC_FULL_IO, CLogger::IDC_FULL_IO_BUTTON, CLogger::IDC_FULL_IO_NAME},
    {CLogger::IDC_ENABLE_IO, CLogger::IDC_ENABLE_IO_BUTTON, CLogger::IDC_ENABLE_IO_NAME},
    {CLogger::IDC_ERASE_IO, CLogger::IDC_ERASE_IO_BUTTON, CLogger::IDC_ERASE_IO_NAME},
};

} // namespace

CLogger::CLogger(DLogger* logger, CWnd* parent) : CDiaGeneral(IDD, parent), m_logger(logger)
{
    // Without a logger the copy keeps its default values, and Apply later stops before writing.
    if (m_logger)
        m_copy.CopyFrom(m_logger);
    m_copy.SetStoredAs(m_logger);
}

int CLogger::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CLogger, DLogger>;
    static constexpr Row rows[] = {
        Row{limitedField<&DLogger::m_Name>, member<&CLogger::m_name>, IDC_NAME}.filter(IsPrintable),
        Row{field<&DLogger::m_SampleFullLimit>, ushortMember<&CLogger::m_fullLimit>, IDC_FULL_LIMIT},
        Row{field<&DLogger::m_SampleInt>, member<&CLogger::m_interval>, IDC_INTERVAL},
        Row{field<&DLogger::m_SampleCount>, ushortMember<&CLogger::m_sampleCount>, IDC_SAMPLE_COUNT},
        Row{field<&DLogger::m_StoreAll>, longMember<&CLogger::m_storeMode>, IDC_STORE_GROUP}
            .maps(loggerStoreModeToValue, loggerStoreValueToMode)
            .items({IDC_STORE_CHANGED, IDC_STORE_ALL}),
    };
    // The rows are bound to the copy and not to the logger, which is what lets Cancel drop the
    // changes.
    return FillBinding(rows, index, *this, &m_copy, binding, this);
}

void CLogger::PreInitDialog()
{
    // The name edit shows terminal text: it is in place before the bindings
    // read the field through it.
    m_nameEdit.SubclassDlgItem(IDC_NAME, this);
    CDiaGeneral::PreInitDialog();
}

void CLogger::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_NAME, m_name);
    DDX_Text(dx, IDC_INTERVAL, m_interval);
    DDX_Text(dx, IDC_SAMPLE_COUNT, m_sampleCount);
    // Each range check directly follows the exchange of its own edit, because a failed check
    // returns the focus to the control exchanged last.
    DDV_MinMaxUInt(dx, m_sampleCount, 0, kMaxSamples);
    DDX_Text(dx, IDC_FULL_LIMIT, m_fullLimit);
    DDV_MinMaxUInt(dx, m_fullLimit, 0, kMaxSamples);
    DDX_Radio(dx, IDC_STORE_CHANGED, m_storeMode);
}

void CLogger::InitControls()
{
    CDiaGeneral::InitControls();
    DIOValue* fields[] = {&m_copy.m_SampleFullIO, &m_copy.m_EnableIO, &m_copy.m_EraseIO};
    // The loop ends before the sample-now group, so m_groups[3] is never initialised and its value
    // stays null. The edit and button arrays have one element fewer than the groups for the same
    // reason.
    for (int i = 0; i < kSampleNowGroup; ++i) {
        const LoggerGroupIds& ids = kLoggerGroupIds[i];
        m_ioEdits[i].SubclassDlgItem(ids.edit, this);
        m_ioButtons[i].SubclassDlgItem(ids.button, this);
        m_groups[i].Init(nullptr, &m_ioEdits[i], &m_ioButtons[i], nullptr, nullptr, GetDlgItem(ids.name), fields[i]);
    }
    if (CWnd* interval = GetDlgItem(IDC_INTERVAL)) {
        SubclassEditFilter(interval, IsTimeChar);
        interval->SendMessage(EM_LIMITTEXT, WPARAM(m_copy.m_SampleInt.GetMaxLength()));
    }
}

void CLogger::normalizeInterval()
{
    // The typed text goes through the copy's time field and comes back in normalised form.
    // UpdateData(FALSE) then rewrites the exchanged controls from the members, so these must
    // already hold what the user typed, or it would be lost; OnCommand therefore calls
    // UpdateData(TRUE) first.
    m_copy.m_SampleInt.FromString(m_interval.c_str());
    m_copy.m_SampleInt.Normalize();
    m_interval = m_copy.m_SampleInt.GetText();
    UpdateData(FALSE);
}

BOOL CLogger::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (CIOControls& group : m_groups)
        group.OnCommand(wParam, lParam);
    // The low word is the control, the high word the notification: the interval edit (1562,
    // 0x061A) losing the focus (0x0200) arrives as 0x0200061A. A non-zero lParam tells a control's
    // message from a menu or accelerator command.
    const UINT id = UINT(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (id == UINT(IDC_INTERVAL) && code == EN_KILLFOCUS && lParam != 0 && UpdateData(TRUE))
        normalizeInterval();
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CLogger::storeAll()
{
    StoreBindings();
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
}

CWnd* CLogger::controlOfField(const DDataField* field)
{
    // Bound fields are looked up first, then the values of the signal groups. A field found in
    // neither gives null, and the caller leaves the focus where it is.
    DiaCtrlBinding binding;
    if (field && FindBindingByField(field, binding))
        return binding.GetControl();
    for (CIOControls& group : m_groups)
        if (field && group.GetValue() == field)
            return group.GetAddressEdit();
    return nullptr;
}

int CLogger::Validate()
{
    DiaCtrlBinding failed;
    if (!ValidateBindings(failed)) {
        if (CWnd* control = failed.GetControl())
            control->SetFocus();
        return 0;
    }
    // What is typed in an address edit is taken as on leaving it: an
    // address the driver refuses keeps the dialog open with the driver's
    // reason instead of leaving the signal empty.
    for (CIOControls& group : m_groups)
        if (group.GetValue() && !group.ValidateWithFocus())
            return 0;
    // The name checks below read the copy, so it must hold the current input by now. A refusal
    // after this point leaves the copy changed but the logger untouched.
    storeAll();
    if (DGrTrend::IsTrendNameUsed(m_logger, &m_copy)) {
        SetErrorCode(kErrNameNotUnique);
        if (CWnd* name = GetDlgItem(IDC_NAME))
            name->SetFocus();
        return 0;
    }
    // VerifyNamingField names the field it refuses through this pointer, from which the control to
    // focus is found.
    const DDataField* offending = nullptr;
    if (m_copy.VerifyNamingField(offending)) {
        normalizeInterval();
        return 1;
    }
    if (CWnd* control = controlOfField(offending))
        control->SetFocus();
    return 0;
}

void CLogger::Apply()
{
    // The copy is brought up to date even without a logger; only the write-back depends on one.
    storeAll();
    if (!m_logger)
        return;
    // Copying the fields recomputes the logger's terminal size.
    m_logger->CopyFrom(&m_copy);
    m_logger->SetModified(1);
}
