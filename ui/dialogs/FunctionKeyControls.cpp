/*
 * Moves function keys between a host window's controls, a key list and the project's key
 * container. Attach comes first, as the other methods work through the host and list it sets.
 * LoadControls shows a key, StoreControls builds one from the checked radio and its fields, and
 * UpdateControls disables and blanks what the current function does not use. StoreRowKey and
 * ClearRowKey carry a change into the container, the open views and the list row. A scratch key
 * holds the I/O address on its way in and out and tells what the terminal supports.
 */
#include "ui/dialogs/FunctionKeyControls.h"

#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKeyContainer.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "strings/keys.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/OemText.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The actions that have radios of their own; combo 700 offers the others.
constexpr int kKeyControlsOwnActions[] = {KeyAction::IO,        KeyAction::Increment, KeyAction::Decrement,
                                          KeyAction::BlockJump, KeyAction::Momentary, KeyAction::Set,
                                          KeyAction::Macro};

bool keyControlsOwnRadio(int action)
{
    return std::find(std::begin(kKeyControlsOwnActions), std::end(kKeyControlsOwnActions), action) !=
           std::end(kKeyControlsOwnActions);
}

CString keyControlsNumber(long long value) { return CString(std::to_string(value).c_str()); }

// The enum itself supplies the text, so UpdateControls can compare it with the text chosen in the
// event combo.
CString keyControlsEventText(int type)
{
    DKey key;
    key.m_IOEventType.SetValue(type);
    return key.m_IOEventType.GetText();
}

// Returns an empty string when nothing is selected; StoreControls takes that as no choice made.
CString keyControlsComboText(const CComboBox& combo)
{
    const int selected = combo.GetCurSel();
    return selected < 0 ? CString() : combo.GetLBText(selected);
}

DBlockContainer* keyControlsBlocks()
{
    DProject* project = GetProject();
    return project ? project->GetBlockContainer() : nullptr;
}

DMacrosContainer* keyControlsMacros()
{
    DProject* project = GetProject();
    return project ? project->GetMacrosContainer() : nullptr;
}

// Gates the extra I/O notices of StoreRowKey and ClearRowKey, which go out only while one of these
// two views is open.
bool keyControlsIOViewsOpen() { return FindView(VIEW_IO_XREF, 0) || FindView(VIEW_TEST_RESULTS, 0); }

} // namespace

bool FunctionKeyControls::IsFunctionRadio(int id)
{
    return std::find(std::begin(kFunctionRadios), std::end(kFunctionRadios), id) != std::end(kFunctionRadios);
}

// Asks the scratch key once which actions are allowed. UpdateControls works from these flags and
// does not ask again.
FunctionKeyControls::FunctionKeyControls()
{
    const auto& type = m_scratch.m_Type;
    m_ioAllowed = type.IsAllowed(KeyAction::IO) != 0;
    m_incAllowed = type.IsAllowed(KeyAction::Increment) != 0;
    m_decAllowed = type.IsAllowed(KeyAction::Decrement) != 0;
    m_jumpAllowed = type.IsAllowed(KeyAction::BlockJump) != 0;
    m_momentaryAllowed = type.IsAllowed(KeyAction::Momentary) != 0;
    m_setAllowed = type.IsAllowed(KeyAction::Set) != 0;
    m_macroAllowed = type.IsAllowed(KeyAction::Macro) != 0;
    const EnumArray& actions = KeyAction::GetArray();
    for (int i = 0; i < actions.GetCount(); ++i) {
        const int value = actions.GetItem(i).value;
        // One allowed action without a radio of its own is enough to make the radio for the other
        // actions usable.
        if (!keyControlsOwnRadio(value) && type.IsAllowed(value))
            m_otherAllowed = true;
    }
}

// ---- the host's controls

bool FunctionKeyControls::checked(int id) const
{
    // The cast gives null for a missing control as well as for one that is not a button; both
    // count as unchecked.
    auto* button = dynamic_cast<CButton*>(m_host->GetDlgItem(id));
    return button && button->GetCheck() == 1;
}

void FunctionKeyControls::check(int id, bool on)
{
    if (auto* button = dynamic_cast<CButton*>(m_host->GetDlgItem(id)))
        button->SetCheck(on ? 1 : 0);
}

void FunctionKeyControls::setText(int id, const CString& text)
{
    if (CWnd* control = m_host->GetDlgItem(id))
        control->SetWindowText(text);
}

CString FunctionKeyControls::text(int id) const
{
    CWnd* control = m_host->GetDlgItem(id);
    return control ? control->GetWindowText() : CString();
}

void FunctionKeyControls::enable(int id, bool on)
{
    if (CWnd* control = m_host->GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

// Sets every function radio, so at most one stays checked. LoadControls passes 0 to clear them
// all.
void FunctionKeyControls::checkOnly(int radio)
{
    for (int id : kFunctionRadios)
        check(id, id == radio);
}

// The key number comes from the item data that AddRows stored and not from the row's position: if
// the list begins with F9, row 0 gives 9. A negative row, meaning no selection, gives 0.
int FunctionKeyControls::NumberOfRow(int row) const { return row < 0 ? 0 : int(m_list->GetItemData(row)); }

// ---- set-up

void FunctionKeyControls::Attach(CWnd* host, COEListCtrl* list)
{
    m_host = host;
    m_list = list;
    m_addressEdit.SubclassDlgItem(IDC_ADDRESS, host);
    m_ioButton.SubclassDlgItem(IDC_IO, host);
    m_indexCombo.SubclassDlgItem(IDC_INDEX, host);
    m_typeCombo.SubclassDlgItem(IDC_DATATYPE, host);
    m_eventCombo.SubclassDlgItem(IDC_EVENT, host);
    m_blockNoCombo.SubclassDlgItem(IDC_BLOCK_NO, host);
    m_blockNameCombo.SubclassDlgItem(IDC_BLOCK_NAME, host);
    m_otherCombo.SubclassDlgItem(IDC_OTHER, host);
    m_macroCombo.SubclassDlgItem(IDC_MACRO, host);
    m_levelCombo.SubclassDlgItem(IDC_LEVEL, host);
    m_userCombo.SubclassDlgItem(IDC_USER, host);
    // The group edits the address inside m_scratch. LoadControls must therefore copy a key's
    // address there before showing it, and StoreControls must copy it back out.
    m_group.Attach(nullptr, &m_addressEdit, &m_ioButton, &m_indexCombo, &m_typeCombo, host->GetDlgItem(IDC_IO_NAME),
                   &m_scratch.m_IO);
}

void FunctionKeyControls::InsertColumns(int listWidth)
{
    // The width less 20 is split into five shares, two of them for the function column. A list 420
    // wide gives a share of 80 and columns of 80, 160, 80 and 80; a share is never below 20.
    const int w = std::max(20, (listWidth - 20) / 5);
    m_list->InsertColumn(0, LoadResString(IDS_FKEY_COLUMN_KEY).c_str(), LVCFMT_LEFT, w);
    m_list->InsertColumn(1, LoadResString(IDS_FKEY_COLUMN_FUNCTION).c_str(), LVCFMT_LEFT, 2 * w);
    m_list->InsertColumn(2, LoadResString(IDS_FKEY_COLUMN_VALUE).c_str(), LVCFMT_LEFT, w);
    m_list->InsertColumn(3, LoadResString(IDS_FKEY_COLUMN_NAME).c_str(), LVCFMT_LEFT, w);
}

// Appends after the rows already there, so several ranges of keys can be added one after another.
void FunctionKeyControls::AddRows(const DKeyContainer* keys, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        const int no = first + i;
        const int row = m_list->InsertItem(m_list->GetItemCount(), FormatString("F%d", no).c_str());
        m_list->SetItemData(row, std::uintptr_t(no));
        // Without a container the row shows a fresh key that has only its number.
        DKey key(no);
        if (keys)
            keys->GetKeyCopy(no, key);
        FillRow(row, key);
    }
}

void FunctionKeyControls::FillCombos(const DKey& key)
{
    // The security combos are filled only if the terminal supports levels; UpdateControls keeps
    // them disabled otherwise.
    if (key.m_SecurityLevel.IsSupportedByTerminal()) {
        DProject* project = GetProject();
        FillSecurityLevelCombos(project ? project->GetPassword() : nullptr, &m_levelCombo, &m_userCombo);
    }
    const EnumArray& actions = KeyAction::GetArray();
    for (int i = 0; i < actions.GetCount(); ++i) {
        const int value = actions.GetItem(i).value;
        if (!keyControlsOwnRadio(value) && key.m_Type.IsAllowed(value)) {
            // A probe key of that type supplies the entry's text, because StoreControls turns the
            // chosen text back into a type with FromString.
            DKey probe;
            probe.m_Type.SetValue(value);
            m_otherCombo.AddString(probe.m_Type.GetText());
        }
    }
    m_eventCombo.ResetContent();
    FillAndSelectEnumCombo(&m_eventCombo, key.m_IOEventType);
    FillBlockNumbersAndNames(m_blockNoCombo, m_blockNameCombo);
    FillMacroCombo(key);
}

void FunctionKeyControls::FillMacroCombo(const DKey& key)
{
    m_macroCombo.ResetContent();
    DMacrosContainer* macros = keyControlsMacros();
    if (!macros)
        return;
    macros->SortByName();
    POSITION p;
    for (DBase* m = macros->GetFirst(p); m; m = macros->GetNext(p))
        if (auto* macro = dynamic_cast<DMacroEventContainer*>(m))
            m_macroCombo.AddString(macro->GetName());
    // A name that is not in the list gives -1, which leaves the combo without a selection.
    m_macroCombo.SetCurSel(m_macroCombo.FindStringExact(-1, macros->GetNameByNo(int(key.m_Value.GetValue()))));
}

// Rewrites all three text columns, empty ones included, so that nothing of the row's former key
// remains. An empty key gets no function text.
void FunctionKeyControls::FillRow(int row, const DKey& key)
{
    const int type = key.m_Type.GetValue();
    CString function, value, name;
    if (!key.IsEmpty()) {
        function = key.m_Type.GetText();
        if (type == KeyAction::IO && key.m_IOEventType.IsSupportedByTerminal()) {
            // Builds the action text, a space and the event text; events that take a value add a
            // colon and that value.
            function += " " + key.m_IOEventType.GetText();
            if (KeyType::TakesEventValue(key.m_IOEventType.GetValue()))
                function += ": " + key.m_EventValue.GetText();
        }
    }
    if (type == KeyAction::BlockJump) {
        // The number is shown even if no such block exists; the name column then holds the text
        // for a missing block.
        value = keyControlsNumber(key.m_BlockNo.GetValue());
        DBlockContainer* blocks = keyControlsBlocks();
        DBlock* block = blocks ? blocks->FindBlock(unsigned(key.m_BlockNo.GetValue())) : nullptr;
        name = block ? OemToAnsi(block->m_Name.GetText().view()) : LoadResString(IDS_FKEY_MISSING_BLOCK);
    } else if (KeyAction::TakesValue(type) && key.m_Value.IsSupportedByTerminal()) {
        value = FormatString("%u", unsigned(key.m_Value.GetValue()));
    } else if (type == KeyAction::IO && !key.m_IO.IsEmpty()) {
        // An I/O key without an address does not get here and leaves the value and name columns
        // blank.
        value = OemToAnsi(key.m_IO.FormatWithController(0).view());
        name = OemToAnsi(key.m_IO.GetName().view());
    } else if (type == KeyAction::Macro) {
        DMacrosContainer* macros = keyControlsMacros();
        name = macros ? macros->GetNameByNo(int(key.m_Value.GetValue())) : CString();
    }
    m_list->SetItemText(row, 1, function.c_str());
    m_list->SetItemText(row, 2, value.c_str());
    m_list->SetItemText(row, 3, name.c_str());
}

// ---- a key in the controls

void FunctionKeyControls::LoadControls(const DKey& key)
{
    if (!m_host)
        return;
    // Clears the radios only. Fields of the other functions keep their contents here; disabling
    // and blanking them is left to UpdateControls.
    checkOnly(0);
    const int type = key.m_Type.GetValue();
    if (type == KeyAction::IO) {
        check(IDC_IO_RADIO, true);
        // The address must be in the scratch key before UpdateData(0), which shows it from there.
        m_scratch.m_IO = key.m_IO;
        m_group.UpdateData(0);
        m_eventCombo.SetCurSel(m_eventCombo.FindStringExact(-1, key.m_IOEventType.GetText()));
        setText(IDC_VALUE,
                KeyType::TakesEventValue(key.m_IOEventType.GetValue()) ? key.m_EventValue.GetText() : CString());
    } else if (type == KeyAction::Increment || type == KeyAction::Decrement || type == KeyAction::Set) {
        const int radio = type == KeyAction::Increment   ? IDC_INC_RADIO
                          : type == KeyAction::Decrement ? IDC_DEC_RADIO
                                                         : IDC_SET_RADIO;
        const int edit = type == KeyAction::Increment   ? IDC_INC_VALUE
                         : type == KeyAction::Decrement ? IDC_DEC_VALUE
                                                        : IDC_SET_VALUE;
        check(radio, true);
        setText(edit, keyControlsNumber(key.m_Value.GetValue()));
    } else if (type == KeyAction::Momentary) {
        check(IDC_MOMENTARY_RADIO, true);
    } else if (type == KeyAction::BlockJump) {
        check(IDC_JUMP_RADIO, true);
        const CString number = keyControlsNumber(key.m_BlockNo.GetValue());
        // Set as text and not by list selection, so a number without a block still appears. The
        // name combo then ends up with nothing selected.
        m_blockNoCombo.SetWindowText(number);
        SelectNameOfNumber(number);
    } else if (type == KeyAction::Macro) {
        check(IDC_MACRO_RADIO, true);
        DMacrosContainer* macros = keyControlsMacros();
        m_macroCombo.SetCurSel(
            macros ? m_macroCombo.FindStringExact(-1, macros->GetNameByNo(int(key.m_Value.GetValue()))) : -1);
    } else {
        // Takes every type that has no radio of its own.
        check(IDC_OTHER_RADIO, true);
        m_otherCombo.SetCurSel(m_otherCombo.FindStringExact(-1, key.m_Type.GetText()));
    }
    // One index serves both combos, so this relies on levels and users standing in the same order
    // in them. OnComboCommand relies on it too.
    const int level = m_levelCombo.FindStringExact(-1, key.m_SecurityLevel.GetText());
    m_levelCombo.SetCurSel(level);
    m_userCombo.SetCurSel(level);
}

// Builds the key from nothing but the controls. The checked radio decides which fields are read,
// so it must be set before the call.
void FunctionKeyControls::StoreControls(DKey& key)
{
    if (!m_host)
        return;
    const int selected = m_list->GetSingleSelection();
    // Resetting first keeps fields of an earlier function from surviving. The number is then set
    // again from the selected row; without a selection it stays as Reset leaves it.
    key.Reset();
    if (selected >= 0)
        key.SetNo(NumberOfRow(selected));
    if (checked(IDC_IO_RADIO)) {
        key.m_Type.SetValue(KeyAction::IO);
        // Moves the control contents into the scratch address, so it has to run before the copy on
        // the next line.
        m_group.UpdateData(1);
        key.m_IO = m_scratch.m_IO;
        key.m_IOEventType.FromString(keyControlsComboText(m_eventCombo).c_str());
        const int event = key.m_IOEventType.GetValue();
        // The event decides how the value text is read. Grouped is tested first and takes 64; the
        // other events with a value use the datatype of the address, which must already be in the
        // key; the rest use 0.
        const unsigned datatype = event == KeyType::Grouped         ? 64u
                                  : KeyType::TakesEventValue(event) ? unsigned(key.m_IO.GetDatatype())
                                                                    : 0u;
        key.m_EventValue.SetDatatypeValue(text(IDC_VALUE).c_str(), datatype);
    } else if (checked(IDC_INC_RADIO) || checked(IDC_DEC_RADIO) || checked(IDC_SET_RADIO)) {
        // With neither increment nor decrement checked, the condition above leaves only set.
        const bool inc = checked(IDC_INC_RADIO), dec = checked(IDC_DEC_RADIO);
        key.m_Type.SetValue(inc ? KeyAction::Increment : dec ? KeyAction::Decrement : KeyAction::Set);
        key.m_Value.FromString(text(inc ? IDC_INC_VALUE : dec ? IDC_DEC_VALUE : IDC_SET_VALUE).c_str());
    } else if (checked(IDC_MOMENTARY_RADIO)) {
        key.m_Type.SetValue(KeyAction::Momentary);
    } else if (checked(IDC_JUMP_RADIO)) {
        key.m_Type.SetValue(KeyAction::BlockJump);
        // atoi stops at the first character that is not a digit and gives 0 if there is none:
        // "12a" is stored as 12, an empty field as 0.
        key.m_BlockNo.SetValue(std::atoi(m_blockNoCombo.GetWindowText().c_str()));
    } else if (checked(IDC_MACRO_RADIO)) {
        key.m_Type.SetValue(KeyAction::Macro);
        DMacrosContainer* macros = keyControlsMacros();
        // The combo shows names but the key keeps the macro's number. An unknown name gives -1 and
        // leaves the value as Reset set it.
        const int no = macros ? macros->GetNoByName(keyControlsComboText(m_macroCombo).c_str()) : -1;
        if (no >= 0)
            key.m_Value.SetValue(no);
    } else {
        // Also reached when no radio is checked. Without a selection the first entry is used, and
        // with an empty combo the type stays as Reset left it.
        CString type = keyControlsComboText(m_otherCombo);
        if (type.IsEmpty() && m_otherCombo.GetCount() > 0)
            type = m_otherCombo.GetLBText(0);
        if (!type.IsEmpty())
            key.m_Type.FromString(type.c_str());
    }
    // No selection keeps the security level that Reset gave the key.
    const CString level = keyControlsComboText(m_levelCombo);
    if (!level.IsEmpty())
        key.m_SecurityLevel.FromString(level.c_str());
}

// Sets the enabled state from the checked radio, the allowed actions and single, which says
// whether exactly one row is selected. It also blanks fields that are not in use, so whatever
// should be kept must be read by StoreControls beforehand.
void FunctionKeyControls::UpdateControls(bool single)
{
    if (!m_host)
        return;
    // I/O with its event and value.
    enable(IDC_IO_RADIO, single && m_ioAllowed);
    const bool io = single && m_ioAllowed && checked(IDC_IO_RADIO);
    m_group.Enable(io);
    if (!io)
        m_group.SetControlTexts("", 0, 0, "");
    const CString event = keyControlsComboText(m_eventCombo);
    const bool grouped = event == keyControlsEventText(KeyType::Grouped);
    const bool analog = event == keyControlsEventText(KeyType::SetAnalog) ||
                        event == keyControlsEventText(KeyType::IncAnalog) ||
                        event == keyControlsEventText(KeyType::DecAnalog);
    // One field serves two purposes: its label asks for a group number with the grouped event, for
    // a value with the three analog events, and is blank otherwise.
    setText(IDC_VALUE_LABEL, grouped  ? LoadResString(IDS_FKEY_GROUP_NO)
                             : analog ? LoadResString(IDS_FKEY_COLUMN_VALUE)
                                      : CString());
    const bool eventOn = io && m_scratch.m_IOEventType.IsSupportedByTerminal();
    enable(IDC_VALUE, eventOn && (grouped || analog));
    enable(IDC_VALUE_LABEL, eventOn && (grouped || analog));
    enable(IDC_EVENT, eventOn);
    enable(IDC_EVENT_LABEL, eventOn);
    // Puts the combo back to the momentary event, so a later switch to I/O starts from that one.
    if (!eventOn)
        m_eventCombo.SetCurSel(m_eventCombo.FindStringExact(-1, keyControlsEventText(KeyType::Momentary)));

    // The three value actions and the momentary one.
    const bool valueSupported = m_scratch.m_Value.IsSupportedByTerminal() != 0;
    // A label id of 0 means the row has no label; set is the one without.
    struct ValueRadio {
        int radio, edit, spin, label;
        bool allowed;
    };
    for (const ValueRadio& r : {ValueRadio{IDC_INC_RADIO, IDC_INC_VALUE, IDC_INC_SPIN, IDC_INC_LABEL, m_incAllowed},
                                ValueRadio{IDC_DEC_RADIO, IDC_DEC_VALUE, IDC_DEC_SPIN, IDC_DEC_LABEL, m_decAllowed},
                                ValueRadio{IDC_SET_RADIO, IDC_SET_VALUE, IDC_SET_SPIN, 0, m_setAllowed}}) {
        enable(r.radio, single && r.allowed);
        if (r.label)
            enable(r.label, single && r.allowed);
        // The radio needs only an allowed action, but its edit and spin also need a terminal that
        // supports values. An action can thus be selectable while its number stays disabled and
        // blank.
        const bool on = single && checked(r.radio) && valueSupported;
        enable(r.edit, on);
        enable(r.spin, on);
        if (!on)
            setText(r.edit, "");
    }
    enable(IDC_MOMENTARY_RADIO, single && m_momentaryAllowed);

    enable(IDC_JUMP_RADIO, single && m_jumpAllowed);
    const bool jump = single && m_jumpAllowed && checked(IDC_JUMP_RADIO);
    m_blockNoCombo.EnableWindow(jump);
    m_blockNameCombo.EnableWindow(jump);
    // Selecting -1 also clears the text a user typed into the number combo.
    if (!jump) {
        m_blockNoCombo.SetCurSel(-1);
        m_blockNameCombo.SetCurSel(-1);
    }
    enable(IDC_OTHER_RADIO, single && m_otherAllowed);
    const bool other = single && m_otherAllowed && checked(IDC_OTHER_RADIO);
    m_otherCombo.EnableWindow(other);
    if (!other)
        m_otherCombo.SetCurSel(-1);

    enable(IDC_MACRO_RADIO, single && m_macroAllowed);
    const bool macro = checked(IDC_MACRO_RADIO);
    m_macroCombo.EnableWindow(macro);
    enable(IDC_EDIT_MACROS, macro);
    if (!single || !macro)
        m_macroCombo.SetCurSel(-1);

    // Security does not depend on the chosen function, only on a single selection and the
    // terminal.
    const bool security = single && m_scratch.m_SecurityLevel.IsSupportedByTerminal();
    enable(IDC_SECURITY_LABEL, security);
    m_levelCombo.EnableWindow(security);
    m_userCombo.EnableWindow(security);
    if (!security) {
        m_levelCombo.SetCurSel(-1);
        m_userCombo.SetCurSel(-1);
    }
    enable(IDC_UPDATE, single);
    enable(IDC_CLEAR, single);
}

// Puts the focus on the field that belongs to the key's function. Momentary and macro keys end at
// IDC_OTHER, and so do increment, decrement and set when the terminal supports no value.
void FunctionKeyControls::FocusOfType(const DKey& key)
{
    if (!m_host)
        return;
    const int type = key.m_Type.GetValue();
    const bool value = key.m_Value.IsSupportedByTerminal() != 0;
    int id = IDC_OTHER;
    if (type == KeyAction::IO)
        id = IDC_ADDRESS;
    else if (value && type == KeyAction::Increment)
        id = IDC_INC_VALUE;
    else if (value && type == KeyAction::Decrement)
        id = IDC_DEC_VALUE;
    else if (value && type == KeyAction::Set)
        id = IDC_SET_VALUE;
    else if (type == KeyAction::BlockJump)
        id = IDC_BLOCK_NO;
    if (CWnd* control = m_host->GetDlgItem(id))
        control->SetFocus();
}

void FunctionKeyControls::SelectNameOfNumber(const CString& number)
{
    SelectBlockNameOfNumber(m_blockNameCombo, number);
}

void FunctionKeyControls::setNumberOfName() { SetBlockNumberOfName(m_blockNameCombo, m_blockNoCombo); }

// Every block adds a number, but only a named one adds a name, so rows of the two combos do not
// match by index. With blocks 1, 2 and 3 and no name on 2, there are three numbers and two names.
// That is why the lookups below go through the block itself.
void FillBlockNumbersAndNames(CComboBox& numberCombo, CVOXComboBox& nameCombo)
{
    DBlockContainer* blocks = keyControlsBlocks();
    if (!blocks)
        return;
    // SelectBlockNameOfNumber must make the same conversion choice, or its exact search would not
    // find the names added here.
    const bool convert = NeedsOemConversion(&nameCombo);
    POSITION p;
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
        auto* block = dynamic_cast<DBlock*>(b);
        if (!block)
            continue;
        numberCombo.AddString(keyControlsNumber(block->GetNo()));
        const CString& name = block->m_Name.GetString();
        if (!name.IsEmpty())
            nameCombo.AddString(convert ? OemToAnsi(name.view()) : name);
    }
}

void SelectBlockNameOfNumber(CVOXComboBox& nameCombo, const CString& number)
{
    DBlockContainer* blocks = keyControlsBlocks();
    DBlock* block = nullptr;
    // An empty text is ruled out here because strtoul would turn it into 0 with nothing left over
    // and so look up block 0.
    if (blocks && !number.IsEmpty()) {
        char* end = nullptr;
        const unsigned long no = std::strtoul(number.c_str(), &end, 10);
        // The whole text has to be a number: "12" is looked up, while "12a" leaves the name combo
        // without a selection.
        if (end && *end == 0)
            block = blocks->FindBlock(unsigned(no));
    }
    // An unnamed block is treated like a missing one, as it has no entry in the name combo.
    if (!block || block->m_Name.GetString().IsEmpty()) {
        nameCombo.SetCurSel(-1);
        return;
    }
    const CString& name = block->m_Name.GetString();
    nameCombo.SetCurSel(nameCombo.FindStringExact(-1, NeedsOemConversion(&nameCombo) ? OemToAnsi(name.view()) : name));
}

// Finds the number by comparing the chosen text with each block's name. If two blocks share a
// name, the first in container order wins; without a selection or a match the number stays as it
// is.
void SetBlockNumberOfName(const CVOXComboBox& nameCombo, CWnd& numberCombo)
{
    const int selected = nameCombo.GetCurSel();
    DBlockContainer* blocks = keyControlsBlocks();
    if (selected < 0 || !blocks)
        return;
    const CString chosen = nameCombo.GetLBText(selected);
    POSITION p;
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p))
        if (auto* block = dynamic_cast<DBlock*>(b);
            block && ShowsOemText(chosen, &nameCombo, block->m_Name.GetString())) {
            numberCombo.SetWindowText(keyControlsNumber(block->GetNo()));
            return;
        }
}

// Switches the function: checks the radio, builds the key from the controls, updates the enabled
// states, then fills the new function's fields from that key.
void FunctionKeyControls::OnFunctionRadio(int radio, DKey& key)
{
    if (!m_host)
        return;
    const bool single = m_list->GetSingleSelection() >= 0;
    checkOnly(radio);
    // Must come before UpdateControls, which may blank fields that StoreControls reads.
    StoreControls(key);
    UpdateControls(single);
    if (radio == IDC_IO_RADIO) {
        setText(IDC_VALUE, key.m_EventValue.GetText());
        m_group.UpdateData(0);
        m_eventCombo.SetCurSel(m_eventCombo.FindStringExact(-1, key.m_IOEventType.GetText()));
        // If the key's event is not in the list, the first entry is taken so that the combo is not
        // left empty.
        if (m_eventCombo.GetCurSel() < 0 && m_eventCombo.GetCount() > 0)
            m_eventCombo.SetCurSel(0);
        // Needed a second time because the event may have just been selected, and the value
        // field's label and state depend on it.
        UpdateControls(single);
    } else if (radio == IDC_JUMP_RADIO) {
        const CString number = keyControlsNumber(key.m_BlockNo.GetValue());
        m_blockNoCombo.SetWindowText(number);
        SelectNameOfNumber(number);
    } else if (radio == IDC_OTHER_RADIO) {
        m_otherCombo.SetCurSel(m_otherCombo.FindStringExact(-1, key.m_Type.GetText()));
        if (m_otherCombo.GetCurSel() < 0 && m_otherCombo.GetCount() > 0)
            m_otherCombo.SetCurSel(0);
    } else if (radio == IDC_INC_RADIO || radio == IDC_DEC_RADIO || radio == IDC_SET_RADIO) {
        const int edit = radio == IDC_INC_RADIO   ? IDC_INC_VALUE
                         : radio == IDC_DEC_RADIO ? IDC_DEC_VALUE
                                                  : IDC_SET_VALUE;
        // The edit is enabled only if a row is selected and the terminal supports values;
        // otherwise the number stays blank.
        if (m_host->GetDlgItem(edit)->IsWindowEnabled())
            setText(edit, keyControlsNumber(key.m_Value.GetValue()));
    } else if (radio == IDC_MACRO_RADIO) {
        if (m_macroCombo.GetCurSel() < 0 && m_macroCombo.GetCount() > 0)
            m_macroCombo.SetCurSel(0);
    }
}

// Keeps paired combos in step and returns true if the notification was one of those handled here.
// Only a change of event rebuilds the key.
bool FunctionKeyControls::OnComboCommand(int id, unsigned code, DKey& key)
{
    if (!m_host)
        return false;
    if (id == IDC_BLOCK_NAME && code == CBN_SELENDOK) {
        setNumberOfName();
    } else if (id == IDC_BLOCK_NO && code == CBN_SELENDOK) {
        // While the list choice is being confirmed the edit part may still show the old text, so
        // the number is read from the selected row.
        const int selected = m_blockNoCombo.GetCurSel();
        SelectNameOfNumber(selected < 0 ? m_blockNoCombo.GetWindowText() : m_blockNoCombo.GetLBText(selected));
    } else if (id == IDC_BLOCK_NO && code == CBN_EDITCHANGE) {
        // Follows the typing: the name appears once the digits match a named block and is
        // deselected in between.
        SelectNameOfNumber(m_blockNoCombo.GetWindowText());
    } else if (id == IDC_EVENT && code == CBN_SELCHANGE) {
        // The key is stored first, then the controls are updated, because the event decides
        // whether the value field is usable.
        StoreControls(key);
        UpdateControls(m_list->GetSingleSelection() >= 0);
    } else if (id == IDC_LEVEL && code == CBN_SELCHANGE) {
        // Selecting from code sends no CBN_SELCHANGE, so this and the next branch do not set each
        // other off.
        m_userCombo.SetCurSel(m_levelCombo.GetCurSel());
    } else if (id == IDC_USER && code == CBN_SELCHANGE) {
        m_levelCombo.SetCurSel(m_userCombo.GetCurSel());
    } else {
        return false;
    }
    return true;
}

// ---- the project's keys

void FunctionKeyControls::StoreRowKey(DKeyContainer* keys, int row, CView* sender)
{
    const int no = NumberOfRow(row);
    DKey built(no);
    StoreControls(built);
    DKey* previous = keys ? keys->FindKey(no) : nullptr;
    // The copy is taken before SetKey, because the old key may be gone afterwards and a removal
    // notice still has to pass it on.
    std::unique_ptr<DKey> removed = previous ? std::make_unique<DKey>(*previous) : nullptr;
    if (keys)
        keys->SetKey(no, built);
    // Looked up again, since SetKey may leave no key under this number. Everything below depends
    // on what is really in the container.
    DKey* stored = keys ? keys->FindKey(no) : nullptr;
    if (stored && stored->m_Type.GetValue() == KeyAction::IO && keyControlsIOViewsOpen())
        UpdateActiveDocViews(sender, HINT_SETUP_APPLIED, stored);
    // A key before and after sends the third hint, a new key the first. If only the old key
    // existed, the second hint goes out with its copy; if neither did, no notice is sent.
    if (stored)
        UpdateActiveDocViews(sender, removed ? HINT_DIAGRAM_CHANGED_3 : HINT_DIAGRAM_CHANGED_1, stored);
    else if (removed)
        UpdateActiveDocViews(sender, HINT_DIAGRAM_CHANGED_2, removed.get());
    // Shows the stored key where there is one; without a container the row still shows what was
    // built.
    FillRow(row, stored ? *stored : built);
}

void FunctionKeyControls::ClearRowKey(DKeyContainer* keys, int row, DKey& key, CView* sender)
{
    const int no = NumberOfRow(row);
    if (DKey* stored = keys ? keys->FindKey(no) : nullptr) {
        // Sent before the removal, while the pointer still refers to the stored key.
        if (stored->m_Type.GetValue() == KeyAction::IO && keyControlsIOViewsOpen())
            UpdateActiveDocViews(sender, HINT_OBJECT_DELETING, stored);
        // The views are told after the removal, when the stored key can no longer be used, so they
        // get this copy.
        DKey copy(*stored);
        keys->RemoveByNumber(no);
        UpdateActiveDocViews(sender, HINT_DIAGRAM_CHANGED_2, &copy);
    }
    // Runs even if nothing was stored: the caller's key and the row both end up empty, with the
    // row's number kept in the key.
    key.Reset();
    key.SetNo(no);
    FillRow(row, key);
}
