/*
 * Connects the fields of the text display objects to the controls of their "General" pages, one
 * page class for each kind of object. The shared base prepares the bindings, hands the signal
 * controls to the sheet's CIOControls group if the page has a signal field, and then lets the page
 * fill its lists. The derived pages describe their fields row by row in GetGeneralBinding, which
 * returns 0 for a row they do not have, and move the same members to and from the controls in
 * DoDataExchange. Commands a page does not use up itself go on to the base, which forwards them to
 * the group.
 */
#include "ui/sheets/DiaTxGeneral.h"

#include "docmodel/CharacterChecks.h"
#include "platform/base/CodePage.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxDigital.h"
#include "screenobjects/DTxJump.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/FunctionKeyControls.h"
#include "ui/framework/OemText.h"
#include "ui/sheets/CDiaOffsetGainCalc.h"

#include "strings/sheets.h"

#include <cstdlib>
#include <string>

IMPLEMENT_DYNAMIC(DiaTxGeneralPage, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaTxAnaBarGraphGeneral, DiaTxGeneralPage)
IMPLEMENT_DYNAMIC(DiaTxAnaNumericGeneral, DiaTxGeneralPage)
IMPLEMENT_DYNAMIC(DiaTxDateTimeGeneral, DiaTxGeneralPage)
IMPLEMENT_DYNAMIC(DiaTxDigTextGeneral, DiaTxGeneralPage)
IMPLEMENT_DYNAMIC(DiaTxJumpGeneral, DiaTxGeneralPage)
IMPLEMENT_DYNAMIC(DiaTxMultipleChoiceAnaIOGeneral, DiaTxGeneralPage)
IMPLEMENT_DYNAMIC(DiaTxTextGeneral, DiaTxGeneralPage)
IMPLEMENT_DYNAMIC(DiaTxLibTextGeneral, DiaTxGeneralPage)

namespace {

// Labels shared by the pages' templates.
enum : int {
    kTxGeneralPositionsLabel = 151,
    kTxGeneralDecimalsLabel = 152,
    kTxGeneralMinimumLabel = 153,
    kTxGeneralMaximumLabel = 154,
    kTxGeneralOffsetLabel = 155,
    kTxGeneralGainLabel = 156,
    kTxGeneralTextOffLabel = 341,
    kTxGeneralTextOnLabel = 342,
    kTxGeneralJumpLabel = 343,
};

// The bar graph's direction: radio 0 is "Left" (1), radio 1 "Right" (2).
// Any other value is carried past the two radios (index value + 2) so that
// a page the user leaves alone keeps it.
int txGeneralDirectionToValue(unsigned index) { return index == 0 ? 1 : index == 1 ? 2 : int(index) - 2; }
// The inverse of the function above: a stored 5 becomes index 7 and returns as 5, a stored 0
// becomes 2 and returns as 0. The two must be changed together, or an untouched page would alter
// the value.
int txGeneralValueToDirection(unsigned value) { return value == 1 ? 0 : value == 2 ? 1 : int(value) + 2; }

bool txGeneralClicked(WPARAM wParam, int id)
{
    // The low word of wParam is the control id and the high word the notification code.
    return int(wParam & 0xFFFF) == id && UINT((wParam >> 16) & 0xFFFF) == BN_CLICKED;
}

CString txGeneralNumber(long long value) { return CString(std::to_string(value).c_str()); }

} // namespace

// ---- the shared part ----

DiaTxGeneralPage::DiaTxGeneralPage(UINT templateId, TypeBox typeBox)
    : CPropertyPageGeneral(templateId, IDS_GENERAL_PAGE), m_typeBox(typeBox)
{
}

// Null when the page has no sheet. The SignalField methods pass that null through dynamic_cast, so
// they return null as well.
DBase* DiaTxGeneralPage::Edited() const
{
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    return sheet ? sheet->GetEditedObject() : nullptr;
}

// Ties a binding to this page and to its control. The label is added as a dependent window; a
// labelId of 0 means there is none.
void DiaTxGeneralPage::Place(DiaCtrlBinding& binding, int controlId, int labelId)
{
    binding.SetPage(this);
    binding.SetControl(GetDlgItem(controlId));
    if (labelId)
        binding.AddDependentWindow(GetDlgItem(labelId));
}

// The order matters: the bindings come first and FillLists last, because the lists of the jump and
// message pages start from the bound members m_blockNo and m_library.
void DiaTxGeneralPage::InitControls()
{
    InitBindings(this);
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    CIOControls* group = sheet ? sheet->GetIOControls() : nullptr;
    DIOValue* field = SignalField();
    // Without a group or a signal field none of these controls is attached, and the group is not
    // initialised for this page.
    if (group && field) {
        m_address.SubclassDlgItem(IDC_ADDRESS, this);
        m_ioButton.SubclassDlgItem(IDC_IO, this);
        m_index.SubclassDlgItem(IDC_INDEX, this);
        // Always shows the type box, WithDriverDownload shows it only if there is a terminal that
        // supports the download, and any other setting hides it.
        bool typeBox = m_typeBox == TypeBox::Always;
        if (m_typeBox == TypeBox::WithDriverDownload) {
            Terminal* terminal = GetTerminal();
            typeBox = terminal && terminal->SupportsDriverDownload();
        }
        // Stays null when the box is not used, which tells the group that this page offers no data
        // type. A template without the box is accepted too.
        CComboBox* type = nullptr;
        if (typeBox) {
            m_type.SubclassDlgItem(IDC_DATATYPE, this);
            type = &m_type;
        } else if (CWnd* box = GetDlgItem(IDC_DATATYPE)) {
            box->ShowWindow(SW_HIDE);
        }
        group->Init(GetDlgItem(IDC_SIGNAL_LABEL), &m_address, &m_ioButton, &m_index, type, GetDlgItem(IDC_IO_NAME),
                    field);
    }
    FillLists();
}

BOOL DiaTxGeneralPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    // The group belongs to the sheet, not to the page, so it may be working with another page's
    // controls. Comparing the address edit makes sure that only the page the group is currently
    // set up for forwards its commands.
    if (CIOControls* group = sheet ? sheet->GetIOControls() : nullptr; group && group->GetAddressEdit() == &m_address)
        group->OnCommand(wParam, lParam);
    return CPropertyPageGeneral::OnCommand(wParam, lParam);
}

// ---- bar graph ----

DiaTxAnaBarGraphGeneral::DiaTxAnaBarGraphGeneral() : DiaTxGeneralPage(IDD, TypeBox::Always) {}

DIOValue* DiaTxAnaBarGraphGeneral::SignalField()
{
    // An object of another class gives null here, and InitControls then leaves the signal controls
    // alone.
    auto* bar = dynamic_cast<DTxAnaBar*>(Edited());
    return bar ? &bar->m_IO : nullptr;
}

int DiaTxAnaBarGraphGeneral::GetGeneralBinding(int row, DTxAnaBar& object, DiaCtrlBinding& b)
{
    // Runs before the row is examined, so the binding is initialised even when 0 is returned.
    b.Init();
    switch (row) {
    case 0:
        b.SetDoubleField(&object.m_Gain);
        b.SetMemberDouble(&m_gain);
        Place(b, IDC_GAIN, kTxGeneralGainLabel);
        return 1;
    case 1:
        b.SetDoubleField(&object.m_MaxValue);
        b.SetMemberDouble(&m_maximum);
        Place(b, IDC_MAXIMUM, kTxGeneralMaximumLabel);
        return 1;
    case 2:
        b.SetDoubleField(&object.m_MinValue);
        b.SetMemberDouble(&m_minimum);
        Place(b, IDC_MINIMUM, kTxGeneralMinimumLabel);
        return 1;
    case 3:
        b.SetDoubleField(&object.m_Offset);
        b.SetMemberDouble(&m_offset);
        Place(b, IDC_OFFSET, kTxGeneralOffsetLabel);
        return 1;
    case 4:
        b.SetUnsignedField(&object.m_Positions);
        b.SetMemberUShort(&m_positions);
        Place(b, IDC_POSITIONS, kTxGeneralPositionsLabel);
        return 1;
    case 5:
        b.SetEnumField(&object.m_Direction);
        // The member holds a radio index, not the stored direction; the two functions set below
        // convert between them.
        b.SetMemberShort(&m_direction);
        b.SetIndexToValue(txGeneralDirectionToValue);
        b.SetValueToIndex(txGeneralValueToDirection);
        Place(b, IDC_DIRECTION);
        // The radios are separate windows from the IDC_DIRECTION control, so each is added as a
        // dependent of the binding.
        b.AddDependentWindow(GetDlgItem(IDC_LEFT));
        b.AddDependentWindow(GetDlgItem(IDC_RIGHT));
        return 1;
    default:
        return 0;
    }
}

void DiaTxAnaBarGraphGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaTxGeneralPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_POSITIONS, m_positions);
    DDX_Text(dx, IDC_MINIMUM, m_minimum);
    DDX_Text(dx, IDC_MAXIMUM, m_maximum);
    DDX_Text(dx, IDC_OFFSET, m_offset);
    DDX_Text(dx, IDC_GAIN, m_gain);
    // A direction of neither radio stays what it was until one is chosen.
    int direction = m_direction;
    // Works on a local copy. With m_direction at 7 neither radio is checked; saving then yields
    // -1, the test below fails and the 7 is kept. Choosing a radio yields 0 or 1, which replaces
    // it.
    DDX_Radio(dx, IDC_LEFT, direction);
    if (dx->m_bSaveAndValidate && direction >= 0)
        m_direction = direction;
}

BOOL DiaTxAnaBarGraphGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (txGeneralClicked(wParam, IDC_CALC)) {
        // All four values are edits of this page, so the calculator gets the windows themselves.
        // The click is used up here and does not reach the signal group.
        CDiaOffsetGainCalc calc(GetDlgItem(IDC_MINIMUM), GetDlgItem(IDC_MAXIMUM), GetDlgItem(IDC_OFFSET),
                                GetDlgItem(IDC_GAIN), this);
        calc.DoModal();
        return TRUE;
    }
    return DiaTxGeneralPage::OnCommand(wParam, lParam);
}

// ---- analog numeric ----

DiaTxAnaNumericGeneral::DiaTxAnaNumericGeneral() : DiaTxGeneralPage(IDD, TypeBox::Always) {}

DIOValue* DiaTxAnaNumericGeneral::SignalField()
{
    auto* numeric = dynamic_cast<DTxAnaNumeric*>(Edited());
    return numeric ? &numeric->m_IO : nullptr;
}

// Rows 0 to 4 yield a binding. The range has no row here, as it does not belong to this page.
int DiaTxAnaNumericGeneral::GetGeneralBinding(int row, DTxAnaNumeric& object, DiaCtrlBinding& b)
{
    b.Init();
    switch (row) {
    case 0:
        b.SetUnsignedField(&object.m_Decimals);
        b.SetMemberUShort(&m_decimals);
        Place(b, IDC_DECIMALS, kTxGeneralDecimalsLabel);
        return 1;
    case 1:
        b.SetDoubleField(&object.m_Gain);
        b.SetMemberDouble(&m_gain);
        Place(b, IDC_GAIN, kTxGeneralGainLabel);
        return 1;
    case 2:
        b.SetDoubleField(&object.m_Offset);
        b.SetMemberDouble(&m_offset);
        Place(b, IDC_OFFSET, kTxGeneralOffsetLabel);
        return 1;
    case 3:
        b.SetUnsignedField(&object.m_Positions);
        b.SetMemberUShort(&m_positions);
        Place(b, IDC_POSITIONS, kTxGeneralPositionsLabel);
        return 1;
    case 4:
        b.SetFieldKind4(&object.m_ZeroFill);
        b.SetMemberShort(&m_zeroFill);
        Place(b, IDC_ZERO_FILL);
        return 1;
    default:
        return 0;
    }
}

void DiaTxAnaNumericGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaTxGeneralPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_POSITIONS, m_positions);
    DDX_Check(dx, IDC_ZERO_FILL, m_zeroFill);
    DDX_Text(dx, IDC_DECIMALS, m_decimals);
    DDX_Text(dx, IDC_OFFSET, m_offset);
    DDX_Text(dx, IDC_GAIN, m_gain);
}

BOOL DiaTxAnaNumericGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (txGeneralClicked(wParam, IDC_CALC)) {
        // The panel range is held by another page: its members are taken
        // from the copy, changed by the calculator and stored back.
        const CalcRange& range = GetCalcRange();
        // If no page holds the range, loading and storing are both skipped and the calculator
        // works with the range entries as they stand.
        if (range.page)
            range.page->LoadBindings(range.page);
        CDiaOffsetGainCalc calc(range.realLower, range.realUpper, GetDlgItem(IDC_OFFSET), GetDlgItem(IDC_GAIN), this);
        calc.DoModal();
        // Has to follow DoModal, so that the members changed by the calculator are what gets
        // stored.
        if (range.page)
            range.page->StoreBindings(range.page);
        return TRUE;
    }
    return DiaTxGeneralPage::OnCommand(wParam, lParam);
}

// ---- date and time ----

DiaTxDateTimeGeneral::DiaTxDateTimeGeneral() : DiaTxGeneralPage(IDD, TypeBox::Never) {}

int DiaTxDateTimeGeneral::GetGeneralBinding(int row, DTxDateTime& object, DiaCtrlBinding& b)
{
    b.Init();
    // The three arrays are parallel: row 1, for example, joins IDC_TIME, m_time and the object's
    // m_Time. A new entry needs the same place in each array and a higher limit in the row check.
    static const int ids[] = {IDC_DATE, IDC_TIME, IDC_WEEKDAY};
    int* members[] = {&m_date, &m_time, &m_weekday};
    DBoolean* fields[] = {&object.m_Date, &object.m_Time, &object.m_Weekday};
    // Must precede the array accesses below, which rely on a row from 0 to 2.
    if (row < 0 || row >= 3)
        return 0;
    b.SetFieldKind4(fields[row]);
    b.SetMemberShort(members[row]);
    Place(b, ids[row]);
    return 1;
}

void DiaTxDateTimeGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaTxGeneralPage::DoDataExchange(dx);
    DDX_Check(dx, IDC_WEEKDAY, m_weekday);
    DDX_Check(dx, IDC_DATE, m_date);
    DDX_Check(dx, IDC_TIME, m_time);
}

// Sends the notification once at the start as well, so that the sheet begins with the state of the
// check boxes and not only after the first click.
void DiaTxDateTimeGeneral::InitControls()
{
    DiaTxGeneralPage::InitControls();
    updateSheet();
}

void DiaTxDateTimeGeneral::updateSheet()
{
    // The check boxes are read into the members first, so that whatever reacts to the notification
    // finds the current m_date and m_time.
    UpdateData(TRUE);
    NotifyPageActivated();
}

BOOL DiaTxDateTimeGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL result = DiaTxGeneralPage::OnCommand(wParam, lParam);
    // The base has already handled the command at this point. The weekday box is left out:
    // clicking it does not notify the sheet.
    if (txGeneralClicked(wParam, IDC_DATE) || txGeneralClicked(wParam, IDC_TIME))
        updateSheet();
    return result;
}

// ---- digital text ----

DiaTxDigTextGeneral::DiaTxDigTextGeneral() : DiaTxGeneralPage(IDD, TypeBox::Never) {}

// Chooses between the wide and the narrow text members, in the binding as well as in
// DoDataExchange. Both must use the same answer, or the exchange would fill members the binding
// does not use. Without a project the narrow ones are taken.
bool DiaTxDigTextGeneral::unicode() const
{
    DProject* project = GetProject();
    return project && project->UseUnicodeTexts();
}

DIOValue* DiaTxDigTextGeneral::SignalField()
{
    auto* text = dynamic_cast<DTxDigText*>(Edited());
    return text ? &text->m_IO : nullptr;
}

int DiaTxDigTextGeneral::GetGeneralBinding(int row, DTxDigText& object, DiaCtrlBinding& b)
{
    b.Init();
    if (row < 0 || row > 1)
        return 0;
    // The casts give both branches the common base type, so that one reference can stand for
    // either field.
    DMultiLangString& field =
        row == 0 ? static_cast<DMultiLangString&>(object.m_TextOff) : static_cast<DMultiLangString&>(object.m_TextOn);
    b.SetMultiLangField(&field);
    if (unicode())
        b.SetMemberWideString(row == 0 ? &m_textOffW : &m_textOnW);
    else
        b.SetMemberString(row == 0 ? &m_textOff : &m_textOn);
    // The limit comes from the field itself, so the edit accepts no more than the field's own
    // maximum length.
    b.SetTextLimit(field.GetMaxLength());
    b.SetCharFilter(IsPrintable);
    Place(b, row == 0 ? IDC_TEXT_OFF : IDC_TEXT_ON, row == 0 ? kTxGeneralTextOffLabel : kTxGeneralTextOnLabel);
    return 1;
}

void DiaTxDigTextGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaTxGeneralPage::DoDataExchange(dx);
    // The edits must be attached before SetUnicodeMode is called on them, and the mode must be set
    // before DDX_UniText moves the wide text.
    DDX_Control(dx, IDC_TEXT_OFF, m_offEdit);
    DDX_Control(dx, IDC_TEXT_ON, m_onEdit);
    if (unicode()) {
        m_offEdit.SetUnicodeMode(1);
        m_onEdit.SetUnicodeMode(1);
        DDX_UniText(dx, IDC_TEXT_OFF, m_textOffW, m_offEdit);
        DDX_UniText(dx, IDC_TEXT_ON, m_textOnW, m_onEdit);
    } else {
        DDX_Text(dx, IDC_TEXT_OFF, m_textOff);
        DDX_Text(dx, IDC_TEXT_ON, m_textOn);
    }
}

// ---- jump ----

DiaTxJumpGeneral::DiaTxJumpGeneral() : DiaTxGeneralPage(IDD, TypeBox::Never) {}

int DiaTxJumpGeneral::GetGeneralBinding(int row, DTxJump& object, DiaCtrlBinding& b)
{
    b.Init();
    if (row != 0)
        return 0;
    b.SetUnsignedField(&object.m_BlockNo);
    // The field is a number but the member is text, which lets the combo's edit part be exchanged
    // as typed.
    b.SetMemberString(&m_blockNo);
    // The length depends on the object. With 0 or fewer digits no limit is set.
    if (const int digits = object.GetBlockNoDigits(); digits > 0)
        b.SetTextLimit(digits);
    b.SetCharFilter(IsDigitOrBlank);
    Place(b, IDC_BLOCK_NO, kTxGeneralJumpLabel);
    return 1;
}

void DiaTxJumpGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaTxGeneralPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_BLOCK_NO, m_blockNo);
}

void DiaTxJumpGeneral::FillLists()
{
    // The combos are attached here and not in DoDataExchange; they need their windows before they
    // can be filled.
    m_numbers.SubclassDlgItem(IDC_BLOCK_NO, this);
    m_names.SubclassDlgItem(IDC_BLOCK_NAME, this);
    FillBlockNumbersAndNames(m_numbers, m_names);
    // Set after the filling, as text and not as a list index, so that a number without an entry in
    // the list is still shown. The name is then looked up from the same text.
    m_numbers.SetWindowText(m_blockNo);
    SelectBlockNameOfNumber(m_names, m_blockNo);
    SetDlgItemText(IDC_CURRENT, txGeneralNumber(m_current));
}

BOOL DiaTxJumpGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    const auto control = reinterpret_cast<HWND>(lParam);
    // For a control notification lParam is the control's window handle, otherwise it is 0. An
    // unattached combo also has a null handle, so without the first test the two zeros would
    // match.
    if (control && control == m_names.GetSafeHwnd() && code == CBN_SELENDOK) {
        SetBlockNumberOfName(m_names, m_numbers);
    } else if (control && control == m_numbers.GetSafeHwnd()) {
        // A number chosen from the list or typed selects its block's name.
        const int selected = m_numbers.GetCurSel();
        // While a selection is being accepted the edit part may still show the old number, so the
        // list entry is read; without a selected entry the edit text has to do. When the user
        // types, the edit text is the current one.
        if (code == CBN_SELENDOK)
            SelectBlockNameOfNumber(m_names, selected < 0 ? m_numbers.GetWindowText() : m_numbers.GetLBText(selected));
        else if (code == CBN_EDITCHANGE)
            SelectBlockNameOfNumber(m_names, m_numbers.GetWindowText());
    }
    return DiaTxGeneralPage::OnCommand(wParam, lParam);
}

// ---- multiple choice ----

const int DiaTxMultipleChoiceAnaIOGeneral::kTextIds[kChoices] = {343, 344, 398, 400, 402, 404, 406, 408};
// The tables are parallel: choice 2 has text 398, label 345 and check box 397. The first two text
// and label ids lie outside the series of the rest, so the ids are looked up and not calculated
// from the choice.
const int DiaTxMultipleChoiceAnaIOGeneral::kLabelIds[kChoices] = {341, 342, 345, 346, 347, 348, 349, 350};
const int DiaTxMultipleChoiceAnaIOGeneral::kCheckIds[kChoices] = {395, 397, 399, 401, 403, 405, 407, 409};

DiaTxMultipleChoiceAnaIOGeneral::DiaTxMultipleChoiceAnaIOGeneral() : DiaTxGeneralPage(IDD, TypeBox::WithDriverDownload)
{
}

DIOValue* DiaTxMultipleChoiceAnaIOGeneral::SignalField()
{
    auto* choice = dynamic_cast<DTxMultipleChoice*>(Edited());
    // The signal is an array in this object; the page edits its first element.
    return choice ? &choice->m_IO[0] : nullptr;
}

int DiaTxMultipleChoiceAnaIOGeneral::GetGeneralBinding(int row, DTxMultipleChoice& object, DiaCtrlBinding& b)
{
    b.Init();
    // Two rows belong to each choice, the text on the even row and the check box on the odd one:
    // row 5 gives choice 2 and its check box 399.
    const int s = row / 2;
    // The row itself is tested too, because -1 / 2 is 0 in C++ and would pass as the first choice.
    if (row < 0 || s >= kChoices)
        return 0;
    if (row % 2 == 0) {
        b.SetMultiLangField(&object.m_Text[s]);
        b.SetMemberString(&m_texts[s]);
        b.SetTextLimit(object.m_Text[s].GetMaxLength());
        b.SetCharFilter(IsPrintable);
        Place(b, kTextIds[s], kLabelIds[s]);
    } else {
        b.SetFieldKind4(&object.m_Man[s]);
        b.SetMemberShort(&m_selectable[s]);
        Place(b, kCheckIds[s]);
    }
    return 1;
}

void DiaTxMultipleChoiceAnaIOGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaTxGeneralPage::DoDataExchange(dx);
    // Covers the same members as the rows of GetGeneralBinding, both controls of a choice in one
    // pass.
    for (int s = 0; s < kChoices; ++s) {
        DDX_Text(dx, kTextIds[s], m_texts[s]);
        DDX_Check(dx, kCheckIds[s], m_selectable[s]);
    }
}

// ---- text ----

DiaTxTextGeneral::DiaTxTextGeneral() : DiaTxGeneralPage(IDD, TypeBox::Never) {}

DIOValue* DiaTxTextGeneral::SignalField()
{
    auto* text = dynamic_cast<DTxText*>(Edited());
    return text ? &text->m_IO : nullptr;
}

int DiaTxTextGeneral::GetGeneralBinding(int row, DTxText& object, DiaCtrlBinding& b)
{
    b.Init();
    if (row != 0)
        return 0;
    b.SetUnsignedField(&object.m_Positions);
    // Carried as text here, whereas the bar graph and numeric pages hold their positions as a
    // number.
    b.SetMemberString(&m_positions);
    Place(b, IDC_POSITIONS, kTxGeneralPositionsLabel);
    return 1;
}

void DiaTxTextGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaTxGeneralPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_POSITIONS, m_positions);
}

// ---- message ----

DiaTxLibTextGeneral::DiaTxLibTextGeneral() : DiaTxGeneralPage(IDD, TypeBox::WithDriverDownload) {}

DIOValue* DiaTxLibTextGeneral::SignalField()
{
    auto* text = dynamic_cast<DTxLibText*>(Edited());
    return text ? &text->m_IO : nullptr;
}

int DiaTxLibTextGeneral::GetGeneralBinding(int row, DTxLibText& object, DiaCtrlBinding& b)
{
    b.Init();
    if (row == 0) {
        b.SetUnsignedField(&object.m_No);
        b.SetMemberString(&m_library);
        Place(b, IDC_LIBRARY, IDC_LIBRARY_LABEL);
    } else if (row == 1) {
        b.SetUnsignedField(&object.m_Positions);
        b.SetMemberShort(&m_positions);
        Place(b, IDC_POSITIONS, kTxGeneralPositionsLabel);
    } else {
        return 0;
    }
    // Reached by both valid rows: the library number and the positions each take at most three
    // characters, digits or blanks.
    b.SetTextLimit(3);
    b.SetCharFilter(IsDigitOrBlank);
    return 1;
}

void DiaTxLibTextGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaTxGeneralPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_LIBRARY, m_library);
    DDX_Text(dx, IDC_POSITIONS, m_positions);
}

void DiaTxLibTextGeneral::FillLists()
{
    m_numbers.SubclassDlgItem(IDC_LIBRARY, this);
    m_descriptions.SubclassDlgItem(IDC_DESCRIPTION, this);
    DProject* project = GetProject();
    DTextLibrary* library = project ? project->GetTextLibrary() : nullptr;
    // Determined once for the whole list. The lookups further down must treat the descriptions in
    // the same way to find them again.
    const bool convert = NeedsOemConversion(&m_descriptions);
    for (int i = 0; library && i < library->GetCount(); ++i) {
        DTextLibraryTable* table = library->GetTableAt(i);
        // Tables numbered from kFirstSystemTable upwards are not offered; the two lookups below
        // apply the same limit.
        if (!table || table->GetNumber() >= kFirstSystemTable)
            continue;
        m_numbers.AddString(txGeneralNumber(table->GetNumber()));
        // A table without a description adds its number only. The two lists can therefore differ
        // in length, so an index in one must not be used in the other; the methods below go
        // through the library instead.
        const CString& description = table->m_Descr.GetString();
        if (!description.IsEmpty())
            m_descriptions.AddString(convert ? OemToAnsi(description.view()) : description);
    }
    // Comes after the filling and shows the object's number even if no table in the list has it.
    m_numbers.SetWindowText(m_library);
    selectDescriptionOf(m_library);
}

// Selects the description that belongs to a number, or none if there is no such table.
void DiaTxLibTextGeneral::selectDescriptionOf(const CString& number)
{
    DProject* project = GetProject();
    DTextLibrary* library = project ? project->GetTextLibrary() : nullptr;
    DTextLibraryTable* table = nullptr;
    if (library && !number.IsEmpty()) {
        char* end = nullptr;
        const unsigned long no = std::strtoul(number.c_str(), &end, 10);
        // The whole text must be one number: " 12" is read as 12, while "1 2" stops at the inner
        // blank and finds nothing. The upper limit is checked before the value is narrowed to 32
        // bits.
        if (end && *end == 0 && no < kFirstSystemTable)
            if (const int index = library->IndexOfTable(uint32_t(no)); index >= 0)
                table = library->GetTableAt(index);
    }
    // The selection is cleared rather than left, so that the description of the previous number
    // does not stay beside the new one.
    if (!table || table->m_Descr.GetString().IsEmpty()) {
        m_descriptions.SetCurSel(-1);
        return;
    }
    const CString& description = table->m_Descr.GetString();
    // The list holds converted text if the combo needs it, so the text searched for must be
    // converted likewise or the exact search would miss it.
    m_descriptions.SetCurSel(m_descriptions.FindStringExact(
        -1, NeedsOemConversion(&m_descriptions) ? OemToAnsi(description.view()) : description));
}

void DiaTxLibTextGeneral::setNumberOfDescription()
{
    const int selected = m_descriptions.GetCurSel();
    DProject* project = GetProject();
    DTextLibrary* library = project ? project->GetTextLibrary() : nullptr;
    // With nothing selected, or without a library, the number stays as it is.
    if (selected < 0 || !library)
        return;
    const CString chosen = m_descriptions.GetLBText(selected);
    // Searches by the text shown, since the list index does not tell the table. If two tables
    // share a description, the first in the library supplies the number.
    for (int i = 0; i < library->GetCount(); ++i) {
        DTextLibraryTable* table = library->GetTableAt(i);
        if (table && table->GetNumber() < kFirstSystemTable &&
            ShowsOemText(chosen, &m_descriptions, table->m_Descr.GetString())) {
            m_numbers.SetWindowText(txGeneralNumber(table->GetNumber()));
            return;
        }
    }
}

BOOL DiaTxLibTextGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (id == IDC_DESCRIPTION && code == CBN_SELENDOK) {
        setNumberOfDescription();
    } else if (id == IDC_LIBRARY && code == CBN_SELENDOK) {
        // Takes the number from the list entry, because the edit part may not have followed the
        // selection yet; the edit text is used only if no entry is selected.
        const int selected = m_numbers.GetCurSel();
        selectDescriptionOf(selected < 0 ? m_numbers.GetWindowText() : m_numbers.GetLBText(selected));
    } else if (id == IDC_LIBRARY && code == CBN_EDITCHANGE) {
        selectDescriptionOf(m_numbers.GetWindowText());
    }
    // The base also gets the commands handled above, so the signal group sees them as well.
    return DiaTxGeneralPage::OnCommand(wParam, lParam);
}
