/*
 * Runs two modal dialogs, one for the alarm settings and one for the printer settings, each
 * working on a private copy of the project's settings object. The alarm dialog moves values
 * between copy, members and controls by hand, while the printer dialog describes its plain fields
 * in a binding table; in both, I/O addresses travel through separate groups of controls bound to
 * the copy. InitControls must attach those groups before Validate or Apply can use them. Validate
 * tests the entries and puts the focus on the first bad one, Apply completes the copy and then
 * copies it over the live object, and UpdateViews announces that object to the views.
 */
#include "ui/setup/CDiaSetupAlarm.h"

#include "docmodel/DFFont.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOSetupAlarm.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/Globals.h"
#include "strings/ports.h"
#include "strings/services.h"
#include "strings/setupsettings.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/ComboFill.h"
#include "ui/shell/ViewManager.h"

IMPLEMENT_DYNAMIC(CDiaSetupAlarm, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSetupPrinter, CDiaGeneral)

namespace {

// A radio index (-1: none) as an enumeration value: index n is value n+1,
// no selection 0.
int SetupAlarmRadioValue(int index) { return index < 0 ? 0 : index + 1; }

// A value as a radio index: no selection for 0 and for values past the
// group's buttons.
int SetupAlarmRadioIndex(int value, int buttons) { return value >= 1 && value <= buttons ? value - 1 : -1; }

// Whether the field takes the value: a candidate of the field's class goes
// to the encoder's check. A setting the model lacks is not judged.
template <class Field>
bool SetupAlarmAllows(const Field& field, int value)
{
    if (!field.IsSupportedByTerminal())
        return true;
    // The test runs on a fresh field, so a refused value never reaches the dialog's copy.
    Field candidate;
    candidate.SetValue(value);
    return candidate.IsValid() != 0;
}

// The range test of a size field: its own limits, then the encoder's
// check, each with its error.
template <class Field>
bool SetupAlarmInRange(const Field& candidate, unsigned value)
{
    // The upper limit is compared unsigned, so a value too large for an int fails here before the
    // cast in the second test could turn it negative. With limits of 1 to 500, 501 fails the first
    // test and 0 the second.
    if (value > unsigned(candidate.GetMax()) || int(value) < candidate.GetMin()) {
        SetErrorCode(kErrValueOutOfRange);
        return false;
    }
    return candidate.IsValid() != 0;
}

// An id without a control is passed over, so a failed check still ends normally, only without
// moving the focus.
void SetupAlarmFocus(CWnd* dialog, int id)
{
    if (CWnd* control = dialog->GetDlgItem(id))
        control->SetFocus();
}

} // namespace

// ---- Alarm Settings

CDiaSetupAlarm::CDiaSetupAlarm(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    // The lookup may give null, and then the copy keeps its default state; RunAlarmSettingsDialog
    // returns before it gets that far.
    if (DSetupAlarm* live = GetSetupAlarm())
        m_copy.CopyFrom(live);
}

DIOValue& CDiaSetupAlarm::Field(int group)
{
    // The order must match the Group enumeration, because the index picks the entry: kListClear is
    // 2 and gives m_IOListClear. The index is not checked, so callers keep it from 0 to kGroups -
    // 1. The result refers into m_copy, which is why controls bound to it leave the live settings
    // alone.
    DIOValue* fields[kGroups] = {&m_copy.m_IOActive, &m_copy.m_IOUnAck, &m_copy.m_IOListClear,
                                 &m_copy.m_IOEnableAlarms};
    return *fields[group];
}

BOOL CDiaSetupAlarm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Every group sees the command, whether or not an earlier one has taken it.
    for (CIOControls& group : m_groups)
        group.OnCommand(wParam, lParam);
    // The low word of wParam is the control id and the high word the notification. The list clear
    // edit has id 1500 + 2 * 10 + 1 = 1521, and each change of its text runs the reset rule again.
    if ((wParam & 0xFFFF) == Ids(kListClear).edit && ((wParam >> 16) & 0xFFFF) == EN_CHANGE)
        ApplyResetRule();
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDiaSetupAlarm::DoDataExchange(CDataExchange* dx)
{
    // Radio members hold the index of the button counted from the first one named here, with -1
    // for none. The I/O addresses are absent because the groups transfer them through their own
    // UpdateData.
    DDX_Radio(dx, IDC_SYMBOL_NO, m_symbol);
    DDX_Radio(dx, IDC_EMAIL_ALWAYS, m_sendEmail);
    DDX_Radio(dx, IDC_BACKLIGHT_ON, m_backlight);
    DDX_Text(dx, IDC_LIST_SIZE, m_listSize);
    DDX_Check(dx, IDC_RESET, m_reset);
    DDX_CBString(dx, IDC_FONT, m_defaultFont);
    DDX_ColorSelect(dx, IDC_CURSOR_COLOR, m_cursorColor);
}

void CDiaSetupAlarm::PreInitDialog()
{
    m_cursorButton.SubclassDlgItem(IDC_CURSOR_COLOR, this);
    CDiaGeneral::PreInitDialog();
    // A setting the model lacks leaves its member at the initial value: -1 for radio groups, 0 for
    // the list size. A stored symbol value of 2 becomes index 1, while 5 lies past the four
    // buttons and becomes -1.
    if (m_copy.m_Symbol.IsSupportedByTerminal())
        m_symbol = SetupAlarmRadioIndex(m_copy.m_Symbol.GetValue(), 4);
    if (m_copy.m_Backlight.IsSupportedByTerminal())
        m_backlight = SetupAlarmRadioIndex(m_copy.m_Backlight.GetValue(), 3);
    if (m_copy.m_SendEmail.IsSupportedByTerminal())
        m_sendEmail = SetupAlarmRadioIndex(m_copy.m_SendEmail.GetValue(), 4);
    if (m_copy.m_ListLength.IsSupportedByTerminal())
        m_listSize = unsigned(m_copy.m_ListLength.GetValue());
    // Loaded without asking for support; ApplyResetRule decides later whether the box can be used.
    m_reset = m_copy.m_ListClearReset.GetValue() ? 1 : 0;
    if (m_copy.m_AlarmCursorColor.IsSupportedByTerminal())
        m_cursorColor.CopyFrom(m_copy.m_AlarmCursorColor);
    if (m_copy.m_DefaultFont.IsSupportedByTerminal())
        m_defaultFont = m_copy.m_DefaultFont.GetText();
}

void CDiaSetupAlarm::EnableIds(std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

void CDiaSetupAlarm::InitControls()
{
    CDiaGeneral::InitControls();
    const bool email = m_copy.m_SendEmail.IsSupportedByTerminal() != 0;
    // The buttons are listed along with their frame because a disabled group box does not disable
    // the radio buttons drawn inside it.
    EnableIds({IDC_EMAIL_GROUP, IDC_EMAIL_ALWAYS, IDC_EMAIL_ALWAYS + 1, IDC_EMAIL_ALWAYS + 2, IDC_EMAIL_ALWAYS + 3},
              email);
    const bool font = m_copy.m_DefaultFont.IsSupportedByTerminal() != 0;
    EnableIds({IDC_FONT_LABEL, IDC_FONT}, font);
    if (font) {
        // The sizes of the terminal font that the alarm list takes as its
        // default, up to the first empty name or the resizable entry.
        auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_FONT));
        // Entries already in the list are dropped first, so filling it cannot produce duplicates.
        combo->ResetContent();
        DFFont sizes;
        const CString resizable = LoadResString(IDS_RESIZABLE);
        // There is no count to stop at; the loop relies on an end mark among the names.
        for (int n = 0;; ++n) {
            const CString name = sizes.GetSizeName(n);
            // The resizable entry is recognised by the resource text as well as by the font
            // class's own text, so neither wording is offered as a size.
            if (name.IsEmpty() || name == resizable || name == DFFont::ResizableText())
                break;
            // The second test is the one Validate applies to the chosen font, so sizes it would
            // refuse are not offered.
            if (sizes.IsValidText(name.c_str()) && m_copy.CheckDefaultFont(name.c_str()))
                combo->AddString(name.c_str());
        }
        // The search starts at the top and needs the whole name. A stored font that was filtered
        // out above gives -1; then nothing is selected and its name is written as the combo's
        // text, so the user still sees the current setting.
        const int index = combo->FindStringExact(-1, m_defaultFont.c_str());
        combo->SetCurSel(index);
        if (index < 0)
            combo->SetWindowText(m_defaultFont.c_str());
    }
    if (!m_copy.m_Symbol.IsSupportedByTerminal())
        EnableIds({IDC_SYMBOL_GROUP}, false);
    if (!m_copy.m_Backlight.IsSupportedByTerminal())
        EnableIds({IDC_BACKLIGHT_GROUP, IDC_BACKLIGHT_ON, IDC_BACKLIGHT_ON + 1, IDC_BACKLIGHT_ON + 2}, false);
    if (!m_copy.m_ListLength.IsSupportedByTerminal())
        EnableIds({IDC_LIST_SIZE, IDC_LIST_SIZE_LABEL}, false);
    // Ids lie ten apart: group 1 has its label at 1510, edit at 1511, button at 1512 and name at
    // 1513. Each group receives pointers to the dialog's own controls and to a field of m_copy, so
    // these must live as long as the group.
    for (int g = 0; g < kGroups; ++g) {
        const SetupAlarmGroupIds ids = Ids(g);
        m_edits[g].SubclassDlgItem(ids.edit, this);
        m_buttons[g].SubclassDlgItem(ids.button, this);
        m_groups[g].Init(GetDlgItem(int(ids.label)), &m_edits[g], &m_buttons[g], nullptr, nullptr,
                         GetDlgItem(int(ids.name)), &Field(g));
    }
    // Has to follow the group setup, because the rule reads the text of the list clear edit.
    ApplyResetRule();
    // Five characters let the user type at most 99999; the real limits are tested in Validate.
    if (CWnd* edit = GetDlgItem(IDC_LIST_SIZE))
        edit->SendMessage(EM_LIMITTEXT, 5);
    // A missing encoder and one of another type both give null here, and the label then counts in
    // alarms.
    auto* encoder = dynamic_cast<TOSetupAlarm*>(m_copy.GetSetupEncoder());
    const bool kilobytes = encoder && encoder->IsListSizeInKilobytes();
    SetDlgItemText(IDC_LIST_SIZE_LABEL,
                   LoadResString(kilobytes ? IDS_LIST_SIZE_KILOBYTES : IDS_LIST_SIZE_ALARMS).c_str());
    EnableIds({IDC_CURSOR_COLOR}, m_copy.m_AlarmCursorColor.IsSupportedByTerminal() != 0);
}

// Ties the reset box to the list clear address. With an address present, the model's support
// decides whether the box is enabled. With an empty edit the box is disabled and also unchecked,
// so the next data exchange reads 0 into m_reset and Apply stores false.
void CDiaSetupAlarm::ApplyResetRule()
{
    auto* reset = static_cast<CButton*>(GetDlgItem(IDC_RESET));
    if (!reset)
        return;
    if (!GetDlgItemText(Ids(kListClear).edit).IsEmpty()) {
        reset->EnableWindow(m_copy.m_ListClearReset.IsSupportedByTerminal() ? TRUE : FALSE);
        return;
    }
    reset->EnableWindow(FALSE);
    reset->SetCheck(0);
}

int CDiaSetupAlarm::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    // The groups write their edits into m_copy before their fields are tested below. If a later
    // test fails, only the copy has changed.
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    // No selection is tested as value 0, and the third button, index 2, as value 3. Whether 0 is
    // acceptable is left to the encoder's check.
    if (!SetupAlarmAllows(m_copy.m_Symbol, SetupAlarmRadioValue(m_symbol))) {
        SetupAlarmFocus(this, IDC_SYMBOL_GROUP);
        return 0;
    }
    if (!SetupAlarmAllows(m_copy.m_Backlight, SetupAlarmRadioValue(m_backlight))) {
        SetupAlarmFocus(this, IDC_BACKLIGHT_GROUP);
        return 0;
    }
    if (m_copy.m_SendEmail.IsSupportedByTerminal() &&
        !SetupAlarmAllows(m_copy.m_SendEmail, SetupAlarmRadioValue(m_sendEmail))) {
        SetupAlarmFocus(this, IDC_EMAIL_GROUP);
        return 0;
    }
    if (m_copy.m_ListLength.IsSupportedByTerminal()) {
        // The candidate takes the size as an int, so the unsigned original is handed over beside
        // it for the range test.
        DSetupAlarm::ListLengthField candidate;
        candidate.SetValue(int(m_listSize));
        if (!SetupAlarmInRange(candidate, m_listSize)) {
            SetupAlarmFocus(this, IDC_LIST_SIZE);
            return 0;
        }
    }
    if (m_copy.m_DefaultFont.IsSupportedByTerminal() && !m_copy.CheckDefaultFont(m_defaultFont.c_str())) {
        SetupAlarmFocus(this, IDC_FONT);
        return 0;
    }
    // The order of this list decides which bad address is reported first. Groups the model lacks
    // are skipped, so an address left in one of them cannot block OK.
    for (int g : {kActive, kUnAck, kListClear, kEnableAlarms})
        if (Field(g).IsSupportedByTerminal() && !m_groups[g].ValidateWithFocus())
            return 0;
    return 1;
}

// Finishes the copy first and replaces the live settings in one step at the end, so the project
// never holds a half-stored state.
void CDiaSetupAlarm::Apply()
{
    CDiaGeneral::Apply();
    // These three are written without a support test; an index of -1 is stored as 0.
    m_copy.m_Symbol.SetValue(SetupAlarmRadioValue(m_symbol));
    m_copy.m_Backlight.SetValue(SetupAlarmRadioValue(m_backlight));
    m_copy.m_SendEmail.SetValue(SetupAlarmRadioValue(m_sendEmail));
    // The list length, and likewise the cursor color and font below, are stored only if supported.
    // Otherwise their members were never loaded, and storing them would overwrite the copied
    // setting with an initial value.
    if (m_copy.m_ListLength.IsSupportedByTerminal())
        m_copy.m_ListLength.SetValue(int(m_listSize));
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    m_copy.m_ListClearReset.SetValue(m_reset != 0);
    if (m_copy.m_AlarmCursorColor.IsSupportedByTerminal())
        m_copy.m_AlarmCursorColor.SetValue(m_cursorColor.GetValue());
    if (m_copy.m_DefaultFont.IsSupportedByTerminal())
        m_copy.m_DefaultFont.FromString(m_defaultFont.c_str());
    // The live object is looked up afresh instead of being remembered from the constructor, and
    // nothing is written if it is gone.
    if (DSetupAlarm* live = GetSetupAlarm())
        live->CopyFrom(&m_copy);
}

void CDiaSetupAlarm::UpdateViews()
{
    // The views are given the live object and not the copy, so this shows the new settings only
    // after Apply.
    if (DSetupAlarm* live = GetSetupAlarm())
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, live);
}

// ---- Printer Settings

CDiaSetupPrinter::CDiaSetupPrinter(CWnd* parent) : CDiaGeneral(IDD, parent), m_live(GetSetupPrinter())
{
    // The pointer is kept for the dialog's lifetime, so the live object must outlast it. If it is
    // null, the copy keeps its defaults, and Apply and UpdateViews have no target.
    if (m_live)
        m_copy.CopyFrom(m_live);
    // A finished and a cancelled choice rerun the rule too, so the enabled controls match whatever
    // type the list ends up showing.
    for (UINT code : {UINT(CBN_SELCHANGE), UINT(CBN_SELENDOK), UINT(CBN_SELENDCANCEL)})
        OnNotify(IDC_PRINTER_TYPE, code, [this] { ApplyPrinterTypeRule(); });
}

namespace {

// Used for both the handshake and the screen dump. Index 0 gives value 1, and an index of -1,
// which arrives as the largest unsigned number, turns back into -1 and gives 0.
int SetupPrinterHandshakeValue(unsigned index) { return int(index) + 1; }
// The reverse step: value 2 gives index 1, and 0 gives -1, no selection.
int SetupPrinterHandshakeIndex(unsigned value) { return int(value) - 1; }
// The newline buttons: "None", "CR/LF", "CR", "LF".
int SetupPrinterNewLineValue(unsigned index)
{
    // The table follows the order of the buttons, so moving a button in the dialog means moving
    // its entry. An index of -1 arrives as a huge unsigned number and fails the range test below,
    // giving -1.
    static const int values[] = {DSetupPrinter::NoNewLine, DSetupPrinter::CRLF, DSetupPrinter::CR, DSetupPrinter::LF};
    return index < 4 ? values[index] : -1;
}
int SetupPrinterNewLineIndex(unsigned value)
{
    // Searching through the forward function keeps both directions in step. A stored value outside
    // the table gives -1, which a radio group shows as no selection.
    for (unsigned i = 0; i < 4; ++i)
        if (SetupPrinterNewLineValue(i) == int(value))
            return int(i);
    return -1;
}

} // namespace

// Looks up one row by index and fills the binding with a field of m_copy and the member that
// mirrors it. The printer disable signal has no row; m_group carries it, which is why StoreAll and
// Validate treat it separately.
int CDiaSetupPrinter::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CDiaSetupPrinter, DSetupPrinter>;
    using Self = CDiaSetupPrinter;
    // A row joins a settings field, a dialog member and a control id. Rows for radio groups add a
    // pair of functions between button index and stored value and list their buttons; the other
    // rows name the label that belongs to the control.
    static constexpr Row rows[] = {
        Row{field<&DSetupPrinter::m_Handshake>, longMember<&Self::m_handshake>, IDC_HANDSHAKE_GROUP}
            .maps(SetupPrinterHandshakeValue, SetupPrinterHandshakeIndex)
            .items({IDC_XONXOFF, IDC_RTSCTS}),
        Row{field<&DSetupPrinter::m_NewLine>, longMember<&Self::m_newLine>, IDC_NEWLINE_GROUP}
            .maps(SetupPrinterNewLineValue, SetupPrinterNewLineIndex)
            .items({IDC_NEWLINE_NONE, IDC_NEWLINE_CRLF, IDC_NEWLINE_CR, IDC_NEWLINE_LF}),
        Row{field<&DSetupPrinter::m_PageLength>, ulongMember<&Self::m_pageLength>, IDC_PAGE_LENGTH}.windows(
            {IDC_PAGE_LENGTH_LABEL}),
        Row{field<&DSetupPrinter::m_GrSize>, member<&Self::m_grSize>, IDC_GR_SIZE}.windows({IDC_GR_SIZE_LABEL}),
        Row{field<&DSetupPrinter::m_GrOrientation>, member<&Self::m_grOrientation>, IDC_GR_ORIENTATION}.windows(
            {IDC_GR_ORIENTATION_LABEL}),
        Row{field<&DSetupPrinter::m_TextOrientation>, member<&Self::m_textOrientation>, IDC_TEXT_ORIENTATION}.windows(
            {IDC_TEXT_ORIENTATION_LABEL}),
        Row{field<&DSetupPrinter::m_PrinterType>, member<&Self::m_printerType>, IDC_PRINTER_TYPE}.windows(
            {IDC_PRINTER_TYPE_LABEL}),
        Row{field<&DSetupPrinter::m_PaperType>, member<&Self::m_paperType>, IDC_PAPER_TYPE}.windows(
            {IDC_PAPER_TYPE_LABEL}),
        Row{field<&DSetupPrinter::m_ScreenDump>, longMember<&Self::m_screenDump>, IDC_SCREEN_DUMP_GROUP}
            .maps(SetupPrinterHandshakeValue, SetupPrinterHandshakeIndex)
            .items({IDC_DUMP_NORMAL, IDC_DUMP_INVERTED}),
    };
    return FillBinding(rows, index, *this, &m_copy, binding, this);
}

BOOL CDiaSetupPrinter::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDiaSetupPrinter::DoDataExchange(CDataExchange* dx)
{
    // Each member exchanged here also has a row in GetBinding. This function covers the way
    // between control and member, the row the way between member and m_copy, so a new setting
    // needs both.
    DDX_Radio(dx, IDC_XONXOFF, m_handshake);
    DDX_Radio(dx, IDC_NEWLINE_NONE, m_newLine);
    DDX_Text(dx, IDC_PAGE_LENGTH, m_pageLength);
    DDX_CBString(dx, IDC_GR_SIZE, m_grSize);
    DDX_CBString(dx, IDC_GR_ORIENTATION, m_grOrientation);
    DDX_CBString(dx, IDC_TEXT_ORIENTATION, m_textOrientation);
    DDX_CBString(dx, IDC_PRINTER_TYPE, m_printerType);
    DDX_CBString(dx, IDC_PAPER_TYPE, m_paperType);
    DDX_Radio(dx, IDC_DUMP_NORMAL, m_screenDump);
}

void CDiaSetupPrinter::InitControls()
{
    m_edit.SubclassDlgItem(IDC_DISABLE, this);
    m_button.SubclassDlgItem(IDC_DISABLE_BUTTON, this);
    m_group.Init(GetDlgItem(IDC_DISABLE_LABEL), &m_edit, &m_button, nullptr, nullptr, GetDlgItem(IDC_DISABLE_NAME),
                 &m_copy.m_IOPrinterDisable);
    CDiaGeneral::InitControls();
    const struct {
        int id;
        DEnumerated* field;
    } combos[] = {{IDC_GR_SIZE, &m_copy.m_GrSize},
                  {IDC_GR_ORIENTATION, &m_copy.m_GrOrientation},
                  {IDC_TEXT_ORIENTATION, &m_copy.m_TextOrientation},
                  {IDC_PRINTER_TYPE, &m_copy.m_PrinterType},
                  {IDC_PAPER_TYPE, &m_copy.m_PaperType}};
    // Combos the model lacks are not filled. The others are emptied first, so their entries cannot
    // appear twice.
    for (const auto& c : combos)
        if (c.field->IsSupportedByTerminal()) {
            auto* box = static_cast<CComboBox*>(GetDlgItem(c.id));
            box->ResetContent();
            FillAndSelectEnumCombo(box, *c.field);
        }
    // Has to come after the filling, because the rule reads the selected printer type.
    ApplyPrinterTypeRule();
}

// Lets the standard printer choose a graphics size and the other types a text orientation, never
// both at once. The type is recognised by its displayed text and not by its position, so the list
// entry and the resource text must be worded alike.
void CDiaSetupPrinter::ApplyPrinterTypeRule()
{
    auto* type = static_cast<CComboBox*>(GetDlgItem(IDC_PRINTER_TYPE));
    const int index = type ? type->GetCurSel() : -1;
    const CString shown = index >= 0 ? type->GetLBText(index) : CString();
    const bool standard = shown == LoadResString(IDS_PRINTER_STANDARD_TEXT);
    auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(on ? TRUE : FALSE);
    };
    // The support test keeps the rule from enabling a control whose setting the model lacks.
    if (m_copy.m_GrSize.IsSupportedByTerminal())
        enable({IDC_GR_SIZE_LABEL, IDC_GR_SIZE}, standard);
    if (m_copy.m_TextOrientation.IsSupportedByTerminal())
        enable({IDC_TEXT_ORIENTATION_LABEL, IDC_TEXT_ORIENTATION}, !standard);
}

// Brings m_copy up to date from both sources, the bound members and the I/O group. Leaving out
// either one would let the encoder check or the live object see old values.
void CDiaSetupPrinter::StoreAll()
{
    StoreBindings();
    m_group.UpdateData(1);
}

int CDiaSetupPrinter::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    if (m_copy.m_IOPrinterDisable.IsSupportedByTerminal() && !m_group.ValidateWithFocus())
        return 0;
    // The encoder judges the settings as a whole, so the copy must hold all entries before it is
    // asked. A refusal leaves the live object unchanged.
    StoreAll();
    DDataField* offending = nullptr;
    TOSetupObject* encoder = m_copy.GetSetupEncoder();
    // A result of 0 from SetErrorCode means the encoder refused. The field it names is traced back
    // through the binding table to its control for the focus; without a named field or a matching
    // row, the focus stays where it is. With no encoder the entries pass.
    if (encoder && SetErrorCode(encoder->Verify(&m_copy, offending)) == 0) {
        DiaCtrlBinding binding;
        if (offending && FindBindingByField(offending, binding) && binding.GetControl())
            binding.GetControl()->SetFocus();
        return 0;
    }
    return 1;
}

void CDiaSetupPrinter::Apply()
{
    CDiaGeneral::Apply();
    // Stores again, so that Apply does not depend on what an earlier Validate left in the copy.
    StoreAll();
    if (m_live) {
        m_live->CopyFrom(&m_copy);
        m_live->SetModified(1);
    }
}

void CDiaSetupPrinter::UpdateViews()
{
    if (m_live)
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, m_live);
}

// ---- launchers

bool RunAlarmSettingsDialog()
{
    // Nothing to edit gives the same false as Cancel, so a caller cannot tell the two apart.
    if (!GetSetupAlarm())
        return false;
    CDiaSetupAlarm dialog;
    if (dialog.DoModal() != IDOK)
        return false;
    // Waits until the dialog has closed with OK, when the live settings already hold the new
    // values.
    if (DProject* project = GetProject())
        project->ComputeSize();
    return true;
}

bool RunPrinterSettingsDialog()
{
    if (!GetSetupPrinter())
        return false;
    CDiaSetupPrinter dialog;
    return dialog.DoModal() == IDOK;
}
