/*
 * Edits a private copy of the project's clock setup and hands it back when the dialog is applied.
 * The binding table ties fields of the copy to dialog members, and DoDataExchange moves those
 * members to and from the controls. InitControls prepares the register groups and combo boxes, and
 * UpdateEnabling then works out what is usable, again after each click on a clock radio or a copy
 * check box. The preset buttons load the daylight-saving rule from the user's profile with
 * built-in texts as fallback. Apply collects the controls into the copy before the copy goes to
 * the project, then refreshes object lengths.
 */
#include "ui/setup/CDiaSetupClock.h"

#include "docmodel/CharacterChecks.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/CharFilters.h"
#include "ui/framework/ComboFill.h"
#include "ui/shell/ViewManager.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CDiaSetupClock, CDiaGeneral)

namespace {

// The driver function that reads the controller's clock.
constexpr uint16_t kSetupClockReadClock = 4;
// View hints: object lengths changed; the clock setup changed.
constexpr int kSetupClockHintLengths = 4;
constexpr int kSetupClockHintClock = 19;

// The radios show the terminal first; the field counts the controller's
// clock 0 and the terminal's 1 (controller 2's is 2 either way). The same
// swap turns a value into its radio.
int setupClockRadioToValue(unsigned index) { return index == 0 ? 1 : index == 1 ? 0 : int(index); }

// One value of a preset: its name in the settings and the built-in texts
// of the two presets.
struct SetupClockPresetValue {
    // The same name is the key in both preset sections; the two texts are what is used or written
    // where the profile has no value.
    const char* name;
    const char* europe;
    const char* us;
};
// LoadPreset picks these rows by position: 0 to 2 and 5 to 7 are the combo box values, 3, 4, 8 and
// 9 the hours and adjustments. Changing the order means changing its index tables too. The first
// name is also the key that WriteDefaultPresets looks for.
const SetupClockPresetValue kSetupClockPresets[] = {
    {"StartWday", "Sunday", "Sunday"}, {"StartOrderWDay", "Last", "First"}, {"StartMonth", "March", "April"},
    {"StartHour", "2", "2"},           {"StartAdjust", "+1", "+1"},         {"EndWDay", "Sunday", "Sunday"},
    {"EndOrderWDay", "Last", "Last"},  {"EndMonth", "October", "October"},  {"EndHour", "3", "2"},
    {"EndAdjust", "-1", "-1"},
};

// Gives null both without a project and, through GetDriver, for a slot that has no driver, so
// callers test one pointer. The dialog uses slots 1 and 2.
PLCDriver* setupClockDriver(int slot)
{
    DProject* project = GetProject();
    return project ? project->GetDriver(slot) : nullptr;
}

bool setupClockReadsClock(PLCDriver* driver) { return driver && driver->IsFunctionSupported(kSetupClockReadClock); }

// "+" before an adjustment that begins with a whole number above 0.
CString setupClockSigned(const CString& text)
{
    int value = 0;
    // "1" becomes "+1", while "-1", "0" and a text with no leading number come back unchanged.
    if (std::sscanf(text.c_str(), "%d", &value) == 1 && value > 0)
        return CString("+") + text;
    return text;
}

} // namespace

CDiaSetupClock::CDiaSetupClock(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    // Without a project clock setup the copy keeps its default values, and Apply then has nothing
    // to write to.
    if (DSetupClock* clock = GetSetupClock())
        m_copy.CopyFrom(clock);
}

void CDiaSetupClock::DoDataExchange(CDataExchange* dx)
{
    CDiaGeneral::DoDataExchange(dx);
    DDX_CBString(dx, IDC_DATE_FORMAT, m_dateFormat);
    DDX_CBString(dx, IDC_TIME_FORMAT, m_timeFormat);
    DDX_Check(dx, IDC_DUMP1, m_dump1);
    DDX_Text(dx, IDC_INTERVAL1, m_interval1);
    // The radios show the terminal's clock first, the field counts it 1.
    int radio = setupClockRadioToValue(unsigned(m_clock));
    // The swap is its own inverse, so one function serves both directions. With m_clock at 1, the
    // terminal, radio 0 is checked; checking radio 1, controller 1, stores 0. A value of 2 passes
    // through unchanged.
    DDX_Radio(dx, IDC_CLOCK_TERMINAL, radio);
    // A negative radio means that none is checked; m_clock then keeps its earlier value instead of
    // taking a meaningless one.
    if (dx->m_bSaveAndValidate && radio >= 0)
        m_clock = setupClockRadioToValue(unsigned(radio));
    DDX_CBString(dx, IDC_START_WDAY, m_startWDay);
    DDX_CBString(dx, IDC_START_ORDER, m_startOrder);
    DDX_CBString(dx, IDC_START_MONTH, m_startMonth);
    DDX_CBString(dx, IDC_END_WDAY, m_endWDay);
    DDX_CBString(dx, IDC_END_ORDER, m_endOrder);
    DDX_CBString(dx, IDC_END_MONTH, m_endMonth);
    DDX_Text(dx, IDC_START_HOUR, m_startHour);
    DDX_Text(dx, IDC_START_ADJUST, m_startAdjust);
    DDX_Text(dx, IDC_END_HOUR, m_endHour);
    DDX_Text(dx, IDC_END_ADJUST, m_endAdjust);
    DDX_Check(dx, IDC_DUMP2, m_dump2);
    DDX_Text(dx, IDC_INTERVAL2, m_interval2);
}

int CDiaSetupClock::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CDiaSetupClock, DSetupClock>;
    using Self = CDiaSetupClock;
    using Clock = DSetupClock;
    // The rows hold pointers to members rather than addresses of objects, so one static table
    // serves all instances. The dialog and the copy are supplied in the FillBinding call. Besides
    // its own control, a row can name labels and neighbouring windows that belong with the field.
    static constexpr Row rows[] = {
        Row{limitedField<&Clock::m_DateFormat>, member<&Self::m_dateFormat>, IDC_DATE_FORMAT}
            .windows({IDC_DATE_LABEL})
            .filter(IsDateFormatChar),
        Row{limitedField<&Clock::m_TimeFormat>, member<&Self::m_timeFormat>, IDC_TIME_FORMAT}
            .windows({IDC_TIME_LABEL})
            .filter(IsTimeFormatChar),
        {field<&Clock::m_DumpToDevice>, longMember<&Self::m_dump1>, IDC_DUMP1},
        Row{field<&Clock::m_Interval>, ulongMember<&Self::m_interval1>, IDC_INTERVAL1}
            .windows({IDC_INTERVAL1_LABEL})
            .limit(5),
        Row{field<&Clock::m_UseTermClock>, longMember<&Self::m_clock>, IDC_CLOCK_TERMINAL}.windows(
            {IDC_CLOCK_GROUP, IDC_CLOCK_CONTROLLER1}),
        // The combo boxes of the rule, the texts of hours and adjustments.
        Row{field<&Clock::m_StartWDay>, member<&Self::m_startWDay>, IDC_START_WDAY}.windows(
            {IDC_WDAY_LABEL, IDC_START_LABEL, IDC_END_LABEL, IDC_DST_GROUP}),
        Row{field<&Clock::m_StartOrderWDay>, member<&Self::m_startOrder>, IDC_START_ORDER}.windows({IDC_ORDER_LABEL}),
        Row{field<&Clock::m_StartMonth>, member<&Self::m_startMonth>, IDC_START_MONTH}.windows(
            {IDC_PRESET_GROUP, IDC_PRESET_EUROPE, IDC_PRESET_US}),
        Row{field<&Clock::m_EndWDay>, member<&Self::m_endWDay>, IDC_END_WDAY}.windows({IDC_MONTH_LABEL}),
        {field<&Clock::m_EndOrderWDay>, member<&Self::m_endOrder>, IDC_END_ORDER},
        Row{field<&Clock::m_EndMonth>, member<&Self::m_endMonth>, IDC_END_MONTH}.windows({IDC_END_LABEL}),
        Row{field<&Clock::m_StartHour>, member<&Self::m_startHour>, IDC_START_HOUR}.windows({IDC_HOUR_LABEL}),
        Row{field<&Clock::m_StartAdjust>, member<&Self::m_startAdjust>, IDC_START_ADJUST}.windows({IDC_ADJUST_LABEL}),
        {field<&Clock::m_EndHour>, member<&Self::m_endHour>, IDC_END_HOUR},
        {field<&Clock::m_EndAdjust>, member<&Self::m_endAdjust>, IDC_END_ADJUST},
        {field<&Clock::m_DumpToDevice2>, longMember<&Self::m_dump2>, IDC_DUMP2},
        Row{field<&Clock::m_Interval2>, ulongMember<&Self::m_interval2>, IDC_INTERVAL2}
            .windows({IDC_INTERVAL2_LABEL})
            .limit(5),
    };
    // The data object is m_copy, so storing a binding changes the dialog's copy and leaves the
    // project's setup alone until Apply.
    return FillBinding(rows, index, *this, &m_copy, binding, this);
}

void CDiaSetupClock::InitControls()
{
    static const int kRegisterIds[2][4] = {
        {IDC_REGISTER1_LABEL, IDC_REGISTER1, IDC_REGISTER1_IO, IDC_REGISTER1_NAME},
        {IDC_REGISTER2_LABEL, IDC_REGISTER2, IDC_REGISTER2_IO, IDC_REGISTER2_NAME},
    };
    DIOValue* registers[2] = {&m_copy.m_IODump, &m_copy.m_IODump2};
    // Decided once here. Without a second controller m_registers[1] is not initialised, so the
    // later code tests this flag before touching it.
    m_secondController = setupClockDriver(2) != nullptr;
    for (int i = 0; i < (m_secondController ? 2 : 1); ++i) {
        m_registerEdits[i].SubclassDlgItem(kRegisterIds[i][1], this);
        m_registerButtons[i].SubclassDlgItem(kRegisterIds[i][2], this);
        // The group works directly on a register value inside m_copy, which lives as long as the
        // dialog.
        m_registers[i].Init(GetDlgItem(kRegisterIds[i][0]), &m_registerEdits[i], &m_registerButtons[i], nullptr,
                            nullptr, GetDlgItem(kRegisterIds[i][3]), registers[i]);
    }
    // A new register of controller 2 is written in its notation.
    if (m_secondController && m_copy.m_IODump2.GetAddress().IsEmpty())
        m_registers[1].SetDriverIndex(2);
    // Has to come after the register groups are set up, because it enables them and reads
    // m_secondController.
    UpdateEnabling();

    // The cast is unchecked and the pointer is used at once, so the dialog template must contain
    // both format combo boxes.
    auto* date = static_cast<CComboBox*>(GetDlgItem(IDC_DATE_FORMAT));
    for (const char* format : {"YY-MM-DD", "YYMMDD", "DD.MM.YY", "DD/MM/YY", "MM/DD/YY"})
        date->AddString(format);
    auto* time = static_cast<CComboBox*>(GetDlgItem(IDC_TIME_FORMAT));
    for (const char* format : {"HH:MM:SS", "HH:MM"})
        time->AddString(format);
    // The format letters typed become capitals.
    SubclassEditProc(date, IsDateFormatChar, true);
    SubclassEditProc(time, IsTimeFormatChar, true);
    const struct {
        int id;
        const DDataField* field;
    } rule[] = {{IDC_START_WDAY, &m_copy.m_StartWDay},   {IDC_START_ORDER, &m_copy.m_StartOrderWDay},
                {IDC_START_MONTH, &m_copy.m_StartMonth}, {IDC_END_WDAY, &m_copy.m_EndWDay},
                {IDC_END_ORDER, &m_copy.m_EndOrderWDay}, {IDC_END_MONTH, &m_copy.m_EndMonth}};
    // Fills each list from its enumerated field and selects the field's present value, so the
    // choices come from the data model and not from this dialog.
    for (const auto& r : rule)
        FillAndSelectEnumCombo(static_cast<CComboBox*>(GetDlgItem(r.id)), *r.field);
    // Written as text after the lists are filled, so a stored format that is not among the
    // suggestions above is still shown.
    SetDlgItemText(IDC_DATE_FORMAT, m_dateFormat.c_str());
    SetDlgItemText(IDC_TIME_FORMAT, m_timeFormat.c_str());
    // The plus sign is added in the control alone; the member and the copy are not touched here.
    for (int id : {IDC_START_ADJUST, IDC_END_ADJUST})
        SetDlgItemText(id, setupClockSigned(GetDlgItemText(id)).c_str());
}

bool CDiaSetupClock::supports(const DDataField& field) const { return field.IsSupportedByTerminal() != 0; }

// An id without a control is skipped, so callers need not check that the template has it.
void CDiaSetupClock::enable(int id, bool on)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

// Returns the position of the radio, not the field's value: for the terminal this is 0 while
// m_clock holds 1. With no radio checked the answer is also 0.
int CDiaSetupClock::clockRadio() const
{
    if (IsDlgButtonChecked(IDC_CLOCK_CONTROLLER1))
        return 1;
    if (IsDlgButtonChecked(IDC_CLOCK_CONTROLLER2))
        return 2;
    return 0;
}

// Reads the live state of the radios and check boxes rather than the members, which may not have
// been exchanged yet. The conditions build on one another: clock source, then check box, then
// interval and register.
void CDiaSetupClock::UpdateEnabling()
{
    InitBindings();
    PLCDriver* second = setupClockDriver(2);
    enable(IDC_CLOCK_TERMINAL, supports(m_copy.m_UseTermClock));
    enable(IDC_CLOCK_CONTROLLER1, setupClockReadsClock(setupClockDriver(1)));
    enable(IDC_CLOCK_CONTROLLER2, setupClockReadsClock(second));

    const bool terminal = clockRadio() == 0;
    // The copies to the controllers need the terminal's own clock as source. Unchecking the boxes
    // as well as disabling them keeps a hidden tick from being stored.
    if (!terminal) {
        CheckDlgButton(IDC_DUMP1, 0);
        CheckDlgButton(IDC_DUMP2, 0);
    }
    const bool box1 = supports(m_copy.m_DumpToDevice) && terminal;
    // The second copy also needs a driver for controller 2.
    const bool box2 = supports(m_copy.m_DumpToDevice2) && terminal && second;
    enable(IDC_DUMP1, box1);
    enable(IDC_DUMP2, box2);

    // The tick counts only while the box itself is usable. Interval and register then each need
    // support for their own field, so one can be enabled without the other.
    const bool dump1 = box1 && IsDlgButtonChecked(IDC_DUMP1);
    enable(IDC_INTERVAL1_LABEL, dump1 && supports(m_copy.m_Interval));
    enable(IDC_INTERVAL1, dump1 && supports(m_copy.m_Interval));
    m_registers[0].Enable(dump1 && supports(m_copy.m_IODump) ? 1 : 0);

    const bool dump2 = box2 && IsDlgButtonChecked(IDC_DUMP2);
    // The loop covers the register controls as well, because without controller 2 no register
    // group manages them and they would otherwise stay enabled. With controller 2 present, the
    // Enable call after it sets the register group by the support for its own field.
    for (int id :
         {IDC_INTERVAL2_LABEL, IDC_INTERVAL2, IDC_REGISTER2_LABEL, IDC_REGISTER2, IDC_REGISTER2_IO, IDC_REGISTER2_NAME})
        enable(id, dump2 && supports(m_copy.m_Interval2));
    if (m_secondController)
        m_registers[1].Enable(dump2 && supports(m_copy.m_IODump2) ? 1 : 0);
}

// Changes the copy, the members and the controls, but not the project. The enumerated values go
// through their fields, while hours and adjustments are passed on as plain text.
void CDiaSetupClock::LoadPreset(const char* section)
{
    // Compares the text, not the pointer. A section other than the European one falls back on the
    // U.S. values.
    const bool europe = CString(section) == kEuropeSection;
    CString values[std::size(kSetupClockPresets)];
    for (size_t i = 0; i < std::size(kSetupClockPresets); ++i) {
        const SetupClockPresetValue& v = kSetupClockPresets[i];
        // Each value falls back separately, so a section with some keys missing still gives a
        // complete rule.
        values[i] = GetProfileString(section, v.name, europe ? v.europe : v.us);
    }
    const struct {
        DEnumerated* field;
        CString* member;
        int combo;
        // Index into the preset table; the numbers skip 3 and 4, which are texts handled further
        // down.
        size_t value;
    } rule[] = {{&m_copy.m_StartWDay, &m_startWDay, IDC_START_WDAY, 0},
                {&m_copy.m_StartOrderWDay, &m_startOrder, IDC_START_ORDER, 1},
                {&m_copy.m_StartMonth, &m_startMonth, IDC_START_MONTH, 2},
                {&m_copy.m_EndWDay, &m_endWDay, IDC_END_WDAY, 5},
                {&m_copy.m_EndOrderWDay, &m_endOrder, IDC_END_ORDER, 6},
                {&m_copy.m_EndMonth, &m_endMonth, IDC_END_MONTH, 7}};
    for (const auto& r : rule) {
        // The field is set first, and both the combo box and the member are then derived from it.
        // The three therefore agree, and the member holds the field's own wording rather than the
        // profile's.
        r.field->SetFromKeyword(values[r.value].c_str());
        auto* combo = static_cast<CComboBox*>(GetDlgItem(r.combo));
        SelectComboByFieldText(combo, *r.field);
        r.field->ToString(*r.member);
    }
    const struct {
        CString* member;
        int edit;
        size_t value;
    } texts[] = {{&m_startHour, IDC_START_HOUR, 3},
                 {&m_startAdjust, IDC_START_ADJUST, 4},
                 {&m_endHour, IDC_END_HOUR, 8},
                 {&m_endAdjust, IDC_END_ADJUST, 9}};
    // Fills member and control but not m_copy. From the built-in European preset the start gets
    // hour "2" and adjustment "+1", the end hour "3" and adjustment "-1".
    for (const auto& t : texts) {
        *t.member = values[t.value];
        SetDlgItemText(t.edit, t.member->c_str());
    }
}

void CDiaSetupClock::WriteDefaultPresets()
{
    // One key stands for both sections: if it has a value, nothing is written and values the user
    // changed survive. Single keys missing beside it are not restored, but LoadPreset has its own
    // fallback for them.
    if (!GetProfileString(kEuropeSection, "StartWday", "").IsEmpty())
        return;
    // Comparing pointers is enough here because the loop takes the section from these same two
    // constants.
    for (const char* section : {kEuropeSection, kUsSection})
        for (const SetupClockPresetValue& v : kSetupClockPresets)
            WriteProfileString(section, v.name, section == kEuropeSection ? v.europe : v.us);
}

BOOL CDiaSetupClock::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The register groups see each command before the dialog does, whichever control it comes
    // from.
    m_registers[0].OnCommand(wParam, lParam);
    if (m_secondController)
        m_registers[1].OnCommand(wParam, lParam);
    // The low word of wParam is the control's id, the high word the notification code.
    const int id = int(wParam & 0xFFFF);
    if (UINT((wParam >> 16) & 0xFFFF) == BN_CLICKED)
        switch (id) {
        case IDC_CLOCK_TERMINAL:
        case IDC_CLOCK_CONTROLLER1:
        case IDC_CLOCK_CONTROLLER2:
            // The radios are set by hand so that exactly one is checked when UpdateEnabling asks
            // clockRadio.
            for (int radio : {IDC_CLOCK_TERMINAL, IDC_CLOCK_CONTROLLER1, IDC_CLOCK_CONTROLLER2})
                CheckDlgButton(radio, radio == id ? 1 : 0);
            UpdateEnabling();
            break;
        case IDC_DUMP1:
        case IDC_DUMP2:
            UpdateEnabling();
            break;
        case IDC_PRESET_EUROPE:
            LoadPreset(kEuropeSection);
            break;
        case IDC_PRESET_US:
            LoadPreset(kUsSection);
            break;
        default:
            break;
        }
    // Handled clicks are passed on too, so the base class still sees every command.
    return CDiaGeneral::OnCommand(wParam, lParam);
}

int CDiaSetupClock::Validate()
{
    // The base class checks come first; if they fail, the register is not checked and the focus is
    // not moved a second time.
    if (!CDiaGeneral::Validate())
        return 0;
    // Controller 2's register is taken as it stands.
    return m_registers[0].ValidateWithFocus();
}

// The order matters: base class and register groups store first, then the copy goes to the
// project, and last the project recalculates from the new setup.
void CDiaSetupClock::Apply()
{
    CDiaGeneral::Apply();
    // The register groups were given values inside m_copy, so they must store before CopyFrom or
    // the project would get the old registers.
    m_registers[0].UpdateData(1);
    if (m_secondController)
        m_registers[1].UpdateData(1);
    if (DSetupClock* clock = GetSetupClock())
        clock->CopyFrom(&m_copy);
    // The new setup can alter the length of objects. Only when a length did change are the size
    // computed and the views told.
    if (DProject* project = GetProject(); project && project->RecalcObjectLengths()) {
        project->ComputeSize();
        UpdateActiveDocViews(nullptr, kSetupClockHintLengths, nullptr);
    }
    // Reached when the dialog is applied, so cancelling leaves the profile without presets.
    WriteDefaultPresets();
}

// Passes the project's own clock setup as the hint object, not the dialog's copy, which goes away
// with the dialog.
void CDiaSetupClock::UpdateViews() { UpdateActiveDocViews(nullptr, kSetupClockHintClock, GetSetupClock()); }

bool RunDateTimeFormatDialog()
{
    CDiaSetupClock dialog;
    return dialog.DoModal() == IDOK;
}
