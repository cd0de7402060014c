/*
 * Runs three setup dialogs. The system signals and index register dialogs copy the live settings
 * in their constructors, tie each register field of that copy to a group of controls, and write
 * the copy over the live settings in Apply, so a cancelled dialog changes nothing. The country
 * dialog instead keeps a pointer to the live settings and writes its two texts there in Apply. In
 * all three, a field the current terminal does not support has its controls disabled and is passed
 * over when storing and checking.
 */
#include "ui/setup/CDiaSetupSystemSignals.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DSetupCountry.h"
#include "project/Globals.h"
#include "strings/languages.h"
#include "strings/setupsettings.h"
#include "terminals/Terminal.h"
#include "ui/framework/ComboFill.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/ViewManager.h"

IMPLEMENT_DYNAMIC(CDiaSetupSystemSignals, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSetupIndex, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSetupCountry, CDiaGeneral)

namespace {

// Data-type combos belong to the terminals that load controller drivers.
bool SystemSignalsTypeCombos()
{
    Terminal* terminal = GetTerminal();
    return terminal && terminal->SupportsDriverDownload();
}

// Attaches a group to its controls and enables it by the field's support.
void SystemSignalsInitGroup(CWnd* dialog, const SetupSignalGroupIds& ids, CIOEdit& edit, CIOButton& button,
                            CIOControls& group, DIOValue* value)
{
    edit.SubclassDlgItem(ids.edit, dialog);
    button.SubclassDlgItem(ids.button, dialog);
    // Without driver download the group gets a null type combo, and the control stays in the state
    // the dialog template gives it.
    auto* type = SystemSignalsTypeCombos() ? static_cast<CComboBox*>(dialog->GetDlgItem(int(ids.type))) : nullptr;
    if (type)
        type->ShowWindow(SW_SHOW);
    // The group keeps this pointer to a field inside the dialog's m_copy, and SystemSignalsStore
    // later writes through it, so m_copy must live as long as the groups do.
    group.Init(dialog->GetDlgItem(int(ids.label)), &edit, &button, nullptr, type, dialog->GetDlgItem(int(ids.name)),
               value);
    group.Enable(value && value->IsSupportedByTerminal() ? 1 : 0);
}

// A group of a field the terminal lacks keeps the field as it was.
void SystemSignalsStore(CIOControls& group)
{
    // A group without a value is skipped as well, so this can be called on every group without a
    // check by the caller.
    if (group.GetValue() && group.GetValue()->IsSupportedByTerminal())
        group.UpdateData(1);
}

} // namespace

// ---- System Signals

CDiaSetupSystemSignals::CDiaSetupSystemSignals(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    if (DSetupSystemSignals* live = GetSetupSystemSignals())
        m_copy.CopyFrom(live);
}

// Maps a Group number to its field in the copy. The array must keep the order of the Group enum,
// because the same number also picks the control ids and the entry in m_groups; a swapped pair
// would store one signal's address in another's field. The number is not range checked, so it must
// be 0 to kGroups - 1.
DIOValue& CDiaSetupSystemSignals::Field(int group)
{
    DIOValue* fields[kGroups] = {&m_copy.m_IODisplay,     &m_copy.m_IONewDisplay,    &m_copy.m_IOBeep,
                                 &m_copy.m_IOBacklight,   &m_copy.m_IOReverse,       &m_copy.m_IOCursorCtrl,
                                 &m_copy.m_IOCursorMove,  &m_copy.m_IOPrinterStatus, &m_copy.m_IOLibraryIndex,
                                 &m_copy.m_IODimBackLight};
    return *fields[group];
}

BOOL CDiaSetupSystemSignals::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Every group sees the command and picks out its own controls; the base class still gets it
    // afterwards, whatever the groups did.
    for (CIOControls& group : m_groups)
        group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDiaSetupSystemSignals::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_COMMANDS, m_commands); }

void CDiaSetupSystemSignals::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    // For an unsupported field m_commands stays empty. StoreAll tests the same condition, so that
    // empty text does not overwrite what the field holds.
    if (m_copy.m_Commands.IsSupportedByTerminal())
        m_commands = m_copy.m_Commands.GetString();
}

void CDiaSetupSystemSignals::InitControls()
{
    CDiaGeneral::InitControls();
    const bool commands = m_copy.m_Commands.IsSupportedByTerminal() != 0;
    for (int id : {IDC_COMMANDS, IDC_COMMANDS_LABEL})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(commands ? TRUE : FALSE);
    // Ids are spaced ten apart from 1100: group 2 (the buzzer) has label 1120, edit 1121, button
    // 1122, name 1123 and type 1124. The last group ends at 1194, just below the command controls
    // at 1200, so an eleventh group would collide with them.
    for (int g = 0; g < kGroups; ++g)
        SystemSignalsInitGroup(this, Ids(g), m_edits[g], m_buttons[g], m_groups[g], &Field(g));
    // Limits typing to what the field can hold.
    if (CWnd* edit = GetDlgItem(IDC_COMMANDS))
        edit->SendMessage(EM_LIMITTEXT, WPARAM(m_copy.m_Commands.GetMaxLength()));
}

void CDiaSetupSystemSignals::StoreAll()
{
    if (m_copy.m_Commands.IsSupportedByTerminal())
        m_copy.m_Commands.Set(m_commands);
    for (CIOControls& group : m_groups)
        SystemSignalsStore(group);
}

// Returns 1 when everything may be applied, else 0 with the focus on the offending control. The
// entries are stored first because the command text is checked through the field in m_copy, not
// through m_commands; the live settings are still untouched at this point.
int CDiaSetupSystemSignals::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    StoreAll();
    if (m_copy.m_Commands.IsSupportedByTerminal() && !m_copy.m_Commands.IsValid()) {
        if (CWnd* edit = GetDlgItem(IDC_COMMANDS))
            edit->SetFocus();
        return 0;
    }
    // The reverse signal of the restricted models is not checked.
    Terminal* terminal = GetTerminal();
    const bool reverse = terminal && terminal->HasNoRestriction();
    // This order decides which of several bad entries is reported first. It differs from the
    // template order: the new display comes before the current one, and the library index before
    // the printer status.
    for (int g : {kNewDisplay, kCurrentDisplay, kBuzzer, kBacklight, kReverse, kCursorCtrl, kCursorMove, kLibraryIndex,
                  kPrinterStatus, kDimBacklight}) {
        if (g == kReverse && !reverse)
            continue;
        if (Field(g).IsSupportedByTerminal() && !m_groups[g].ValidateWithFocus())
            return 0;
    }
    return 1;
}

void CDiaSetupSystemSignals::Apply()
{
    CDiaGeneral::Apply();
    StoreAll();
    if (DSetupSystemSignals* live = GetSetupSystemSignals())
        live->CopyFrom(&m_copy);
}

void CDiaSetupSystemSignals::UpdateViews()
{
    // The views are handed the live settings, not the dialog's copy, which goes away with the
    // dialog.
    if (DSetupSystemSignals* live = GetSetupSystemSignals())
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, live);
}

// ---- Index Registers

CDiaSetupIndex::CDiaSetupIndex(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    if (DSetupIndex* live = GetSetupIndex())
        m_copy.CopyFrom(live);
}

BOOL CDiaSetupIndex::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (CIOControls& group : m_groups)
        group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDiaSetupIndex::InitControls()
{
    CDiaGeneral::InitControls();
    // Ids run from 1300 in steps of ten, so register 7 has its edit at 1371.
    for (int n = 0; n < DSetupIndex::kRegisters; ++n)
        SystemSignalsInitGroup(this, Ids(n), m_edits[n], m_buttons[n], m_groups[n], &m_copy.m_IO[n]);
}

void CDiaSetupIndex::StoreAll()
{
    for (CIOControls& group : m_groups)
        SystemSignalsStore(group);
}

int CDiaSetupIndex::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    StoreAll();
    // Stops at the first bad register, so at most one is reported per attempt.
    for (int n = 0; n < DSetupIndex::kRegisters; ++n)
        if (m_copy.m_IO[n].IsSupportedByTerminal() && !m_groups[n].ValidateWithFocus())
            return 0;
    return 1;
}

void CDiaSetupIndex::Apply()
{
    CDiaGeneral::Apply();
    StoreAll();
    if (DSetupIndex* live = GetSetupIndex())
        live->CopyFrom(&m_copy);
}

void CDiaSetupIndex::UpdateViews()
{
    if (DSetupIndex* live = GetSetupIndex())
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, live);
}

// ---- Country Settings

CDiaSetupCountry::CDiaSetupCountry(CWnd* parent) : CDiaGeneral(IDD, parent), m_country(GetSetupCountry())
{
    OnNotify(IDC_CHARSET, CBN_SELCHANGE, [this] { OnCharacterSet(); });
}

void CDiaSetupCountry::DoDataExchange(CDataExchange* dx)
{
    DDX_CBString(dx, IDC_LANGUAGE, m_language);
    DDX_CBString(dx, IDC_CHARSET, m_characterSet);
}

// Takes the current texts from the settings and fills the combos with the choices of each field.
// An unsupported field leaves its text empty and its combo unfilled, which does no harm because
// Validate and Apply skip that field too.
void CDiaSetupCountry::InitControls()
{
    CDiaGeneral::InitControls();
    if (CZPWinApp::IsRwwinEdition())
        SetDlgItemText(IDC_CHARSET_LABEL, "Extended Characters:");
    if (!m_country)
        return;
    struct Row {
        DDataField* field;
        UINT combo, label;
        CString* text;
    };
    for (Row row : {Row{&m_country->m_Language, IDC_LANGUAGE, IDC_LANGUAGE_LABEL, &m_language},
                    Row{&m_country->m_CharacterSet, IDC_CHARSET, IDC_CHARSET_LABEL, &m_characterSet}}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(int(row.combo)));
        if (row.field->IsSupportedByTerminal()) {
            *row.text = row.field->GetText();
            // Emptied first so that entries already in the combo do not appear beside the filled
            // ones.
            combo->ResetContent();
            FillAndSelectComboText(combo, *row.field, *row.text);
        } else {
            combo->EnableWindow(FALSE);
            if (CWnd* label = GetDlgItem(int(row.label)))
                label->EnableWindow(FALSE);
        }
    }
}

// Fetches the new selection into m_characterSet and tells the user about the special hardware when
// it is Hebrew. This only informs; the choice stands.
void CDiaSetupCountry::OnCharacterSet()
{
    UpdateData(TRUE);
    if (m_characterSet == LoadResString(IDS_CHARSET_HEBREW))
        AfxMessageBox(LoadResString(IDS_SPECIAL_HARDWARE).c_str(), MB_OK);
}

int CDiaSetupCountry::Validate()
{
    // Without country settings there is nothing to write to, so the dialog is never accepted.
    if (!CDiaGeneral::Validate() || !m_country)
        return 0;
    if (m_country->m_Language.IsSupportedByTerminal() && !m_country->m_Language.IsValidText(m_language)) {
        GetDlgItem(IDC_LANGUAGE)->SetFocus();
        return 0;
    }
    if (m_country->m_CharacterSet.IsSupportedByTerminal() && !m_country->m_CharacterSet.IsValidText(m_characterSet)) {
        GetDlgItem(IDC_CHARSET)->SetFocus();
        return 0;
    }
    return 1;
}

void CDiaSetupCountry::Apply()
{
    CDiaGeneral::Apply();
    if (!m_country)
        return;
    if (m_country->m_Language.IsSupportedByTerminal())
        m_country->m_Language.FromString(m_language);
    if (m_country->m_CharacterSet.IsSupportedByTerminal())
        m_country->m_CharacterSet.FromString(m_characterSet);
    // Sent from here because this class, unlike the other two, does not override UpdateViews.
    UpdateActiveDocViews(nullptr, HINT_DISPLAY_FONTS, nullptr);
}

// ---- launchers

namespace {

// Takes the settings pointer as a bool and tests it before the dialog is constructed, so a missing
// settings object returns false without opening a window, just as a cancelled dialog does.
template <class Dialog>
bool SystemSignalsRun(bool present)
{
    if (!present)
        return false;
    Dialog dialog;
    return dialog.DoModal() == IDOK;
}

} // namespace

bool RunSystemSignalsDialog() { return SystemSignalsRun<CDiaSetupSystemSignals>(GetSetupSystemSignals()); }
bool RunIndexRegistersDialog() { return SystemSignalsRun<CDiaSetupIndex>(GetSetupIndex()); }
bool RunCountrySettingsDialog() { return SystemSignalsRun<CDiaSetupCountry>(GetSetupCountry()); }
