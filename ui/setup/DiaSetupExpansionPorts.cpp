/*
 * Edits the terminal's expansion slots and the settings of the cards in them. The slot dialog
 * works on a copy of the project's expansion settings, and the dialogs of the PROFIBUS, key and
 * memory cards in turn copy a card out of that copy. OK in such a card dialog thus writes only to
 * the slot dialog's copy; the project changes when the slot dialog itself is applied. Control
 * texts go through the dialog members (DoDataExchange) to the copy's fields (the binding tables),
 * while I/O addresses go through CIOControls groups. Validation works on the copy, so the controls
 * are stored before a card is checked.
 */
#include "ui/setup/DiaSetupExpansionPorts.h"

#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOSetupCards.h"
#include "encoders/TOSetupObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/ComboFill.h"
#include "ui/setup/CDiaSetupPort.h"
#include "ui/shell/ViewManager.h"

IMPLEMENT_DYNAMIC(DiaSetupExpansionPorts, CDiaGeneral)
IMPLEMENT_DYNAMIC(DiaSetupCardPBDP, CDiaGeneral)
IMPLEMENT_DYNAMIC(DiaSetupCardXP128E, CDiaGeneral)
IMPLEMENT_DYNAMIC(DiaSetupCardXP64E, CDiaGeneral)
IMPLEMENT_DYNAMIC(DiaSetupCardMemory, CDiaGeneral)

namespace {

// IDs without a control in the dialog are passed over.
void ExpansionPortsEnable(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

void ExpansionPortsFocus(CWnd* dialog, int id)
{
    if (CWnd* control = dialog->GetDlgItem(id))
        control->SetFocus();
}

// The card's own check, through its encoder: 0 with the error set and the
// focus on the control bound to the offending field (or left as it is).
int ExpansionPortsVerifyCard(CDiaGeneral* dialog, DSetupObject& card)
{
    // Without an encoder the card's own Verify decides alone, and no field is reported.
    TOSetupObject* encoder = card.GetSetupEncoder();
    if (!encoder)
        return card.Verify(nullptr);
    DDataField* offending = nullptr;
    if (SetErrorCode(encoder->Verify(&card, offending)))
        return 1;
    DiaCtrlBinding binding;
    // The focus moves only if the encoder named a field, the field has a binding and the binding
    // has a control.
    if (offending && dialog->FindBindingByField(offending, binding) && binding.GetControl())
        binding.GetControl()->SetFocus();
    return 0;
}

// A card's brand text, a blank, then the template caption.
void ExpansionPortsBrandCaption(CWnd* dialog, int brand)
{
    // Puts the brand in front of whatever the caption is at the time, so it may run only once per
    // window; a second call would add the brand again.
    dialog->SetWindowText((GetBrandString(brand) + " " + dialog->GetWindowText()).c_str());
}

// 0 without an encoder. The callers treat that like a terminal with a single slot.
int ExpansionPortsSlotCount()
{
    TOSetupExpansionPorts* encoder = GetExpansionPortsEncoder();
    return encoder ? encoder->GetCardSlotCount() : 0;
}

// Tests a range, so it relies on the card types with settings lying next to each other from PBDP
// to Memory. A type added between them needs a case in OnSettings too.
bool ExpansionPortsHasSettings(int type) { return type >= DFCardType::PBDP && type <= DFCardType::Memory; }

// Convert between the radio buttons' index, which starts at 0, and the stored value, which starts
// at 1: index 1 becomes value 2 and back. No selection, index -1, corresponds to value 0.
int ExpansionPortsIndexToValue(unsigned index) { return int(index) + 1; }
int ExpansionPortsValueToIndex(unsigned value) { return int(value) - 1; }

} // namespace

// ---- Expansion Slots

DiaSetupExpansionPorts::DiaSetupExpansionPorts(int slot, CWnd* parent) : CDiaGeneral(IDD, parent), m_slot(slot)
{
    // Without expansion settings in the project the copy keeps its defaults. A slot of 0 leaves
    // both slots open to editing; 1 or 2 restricts the dialog to that slot.
    if (DSetupExpansionPorts* live = GetSetupExpansionPorts())
        m_copy.CopyFrom(live);
    OnNotify(IDC_SLOT1, CBN_SELCHANGE, [this] { UpdateSettingsButtons(); });
    OnNotify(IDC_SLOT2, CBN_SELCHANGE, [this] { UpdateSettingsButtons(); });
    CWnd::OnCommand(IDC_SLOT1_SETTINGS, [this] { OnSettings(1); });
    CWnd::OnCommand(IDC_SLOT2_SETTINGS, [this] { OnSettings(2); });
}

// Each row links a card type in the copy with the member that holds the list's text and with the
// list itself; the label goes along with its list.
int DiaSetupExpansionPorts::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<DiaSetupExpansionPorts, DSetupExpansionPorts>;
    using Self = DiaSetupExpansionPorts;
    static constexpr Row rows[] = {
        Row{field<&DSetupExpansionPorts::m_Card1Type>, member<&Self::m_card1>, IDC_SLOT1}.windows({IDC_SLOT1_LABEL}),
        Row{field<&DSetupExpansionPorts::m_Card2Type>, member<&Self::m_card2>, IDC_SLOT2}.windows({IDC_SLOT2_LABEL}),
    };
    return FillBinding(rows, index, *this, &m_copy, binding, this);
}

void DiaSetupExpansionPorts::DoDataExchange(CDataExchange* dx)
{
    DDX_CBString(dx, IDC_SLOT1, m_card1);
    DDX_CBString(dx, IDC_SLOT2, m_card2);
}

void DiaSetupExpansionPorts::InitControls()
{
    CDiaGeneral::InitControls();
    FillAndSelectEnumCombo(static_cast<CComboBox*>(GetDlgItem(IDC_SLOT1)), m_copy.m_Card1Type);
    FillAndSelectEnumCombo(static_cast<CComboBox*>(GetDlgItem(IDC_SLOT2)), m_copy.m_Card2Type);
    // The types at opening are kept, because Apply overwrites the project's settings and
    // UpdateViews still has to know which cards were there before.
    m_openedTypes[0] = m_copy.m_Card1Type.GetValue();
    m_openedTypes[1] = m_copy.m_Card2Type.GetValue();
    if (m_slot == 2) {
        ExpansionPortsEnable(this, {IDC_SLOT1, IDC_SLOT1_LABEL, IDC_SLOT1_SETTINGS}, false);
        ExpansionPortsFocus(this, IDC_SLOT2);
    } else if (m_slot == 1 || ExpansionPortsSlotCount() <= 1) {
        // On a terminal with one slot a dialog opened for both slots becomes one for slot 1.
        // IsSlotEnabled and Validate follow m_slot, so slot 2 is left out there too.
        m_slot = 1;
        ExpansionPortsEnable(this, {IDC_SLOT2, IDC_SLOT2_LABEL, IDC_SLOT2_SETTINGS}, false);
        ExpansionPortsFocus(this, IDC_SLOT1);
    }
    // Runs after m_slot is settled and the lists are filled, since it depends on both.
    UpdateSettingsButtons();
}

bool DiaSetupExpansionPorts::IsSlotEnabled(int slot) const { return m_slot == 0 || m_slot == slot; }

// Two steps in a fixed order: UpdateData moves the controls into the members, then StoreBindings
// moves the members into the copy. The other way round the copy would get the previous selection.
void DiaSetupExpansionPorts::StoreControls()
{
    UpdateData(TRUE);
    StoreBindings();
}

// Stores first, so that the button follows the card type just selected. A slot that is not open to
// editing is skipped, or its button, disabled by InitControls, could be enabled again.
void DiaSetupExpansionPorts::UpdateSettingsButtons()
{
    StoreControls();
    for (int slot : {1, 2})
        if (IsSlotEnabled(slot))
            ExpansionPortsEnable(this, {int(slot == 1 ? IDC_SLOT1_SETTINGS : IDC_SLOT2_SETTINGS)},
                                 ExpansionPortsHasSettings(m_copy.GetCardType(slot)));
}

// Stores the lists first, so the dialog that opens fits the card type shown now. Types without
// settings open nothing.
void DiaSetupExpansionPorts::OnSettings(int slot)
{
    StoreControls();
    switch (m_copy.GetCardType(slot)) {
    case DFCardType::PBDP: {
        // PROFIBUS cards have separate settings per slot, slot 2 using m_PBDP[1]. The key and
        // memory cards below have one settings object, whichever slot they are in.
        DiaSetupCardPBDP dialog(&m_copy.m_PBDP[slot - 1], this);
        dialog.DoModal();
        break;
    }
    case DFCardType::XPC50E: {
        // The serial card's lines are the project's network port itself.
        CDiaSetupPort dialog(CDiaSetupPort::kNetwork, CDiaSetupPort::kCardType3, this);
        dialog.DoModal();
        break;
    }
    case DFCardType::XPC128E: {
        DiaSetupCardXP128E dialog(&m_copy.m_XP128E, this);
        dialog.DoModal();
        break;
    }
    case DFCardType::XPC64E: {
        DiaSetupCardXP64E dialog(&m_copy.m_XP64E, this);
        dialog.DoModal();
        break;
    }
    case DFCardType::Memory: {
        DiaSetupCardMemory dialog(&m_copy.m_Memory, this);
        dialog.DoModal();
        break;
    }
    default:
        break;
    }
}

int DiaSetupExpansionPorts::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    StoreControls();
    TOSetupExpansionPorts* encoder = GetExpansionPortsEncoder();
    if (!encoder)
        return 1;
    // The lists are named variables so that their elements outlive the loop over the reference.
    // With m_slot 0 and two slots the loop checks 1 and then 2; with m_slot 2 it checks only 2.
    std::initializer_list<int> both = {1, 2}, first = {1}, second = {2};
    const auto& slots = m_slot == 1 ? first : m_slot == 2 ? second : ExpansionPortsSlotCount() >= 2 ? both : first;
    for (int slot : slots) {
        DDataField* offending = nullptr;
        if (!SetErrorCode(encoder->ValidateCard(&m_copy, offending, slot))) {
            DiaCtrlBinding binding;
            // The focus goes to the offending field's control only if that is enabled, since a
            // disabled window cannot take input; otherwise it goes to the list of the slot being
            // checked.
            if (offending && FindBindingByField(offending, binding) && binding.GetControl() &&
                binding.GetControl()->IsWindowEnabled())
                binding.GetControl()->SetFocus();
            else
                ExpansionPortsFocus(this, slot == 1 ? IDC_SLOT1 : IDC_SLOT2);
            return 0;
        }
        // After the encoder has accepted the card in its slot, the card's own settings are
        // checked, if it has any.
        if (DSetupObject* card = m_copy.GetCardSetting(slot))
            if (!card->Verify(nullptr)) {
                ExpansionPortsFocus(this, slot == 1 ? IDC_SLOT1 : IDC_SLOT2);
                return 0;
            }
    }
    return 1;
}

// The project's settings must be replaced before AssignPort runs, so that the port functions are
// placed according to the new cards. Without live settings neither step happens.
void DiaSetupExpansionPorts::Apply()
{
    CDiaGeneral::Apply();
    StoreControls();
    DSetupExpansionPorts* live = GetSetupExpansionPorts();
    if (!live)
        return;
    live->CopyFrom(&m_copy);
    // Functions that sat on the ports of a removed card move elsewhere.
    DProject* project = GetProject();
    DSetup* setup = project ? project->GetSetup() : nullptr;
    if (auto* selection = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr)
        selection->AssignPort(nullptr, 0);
}

// Must follow Apply, because "has" reads the project's settings while "had" reads the types at
// opening. Changing a 128-key card to a 64-key card sends the deleting hint for the first and the
// changed hint for the second. A key card that stays, or only changes slots, gets both, with the
// deleting hint first.
void DiaSetupExpansionPorts::UpdateViews()
{
    DSetupExpansionPorts* live = GetSetupExpansionPorts();
    if (!live)
        return;
    auto had = [this](int type) { return m_openedTypes[0] == type || m_openedTypes[1] == type; };
    auto has = [live](int type) { return live->GetCardType(1) == type || live->GetCardType(2) == type; };
    if (had(DFCardType::XPC128E))
        UpdateActiveDocViews(nullptr, HINT_OBJECT_DELETING, &live->m_XP128E);
    if (had(DFCardType::XPC64E))
        UpdateActiveDocViews(nullptr, HINT_OBJECT_DELETING, &live->m_XP64E);
    if (has(DFCardType::XPC128E))
        UpdateActiveDocViews(nullptr, HINT_BLOCK_OBJECTS_CHANGED, &live->m_XP128E);
    if (has(DFCardType::XPC64E))
        UpdateActiveDocViews(nullptr, HINT_BLOCK_OBJECTS_CHANGED, &live->m_XP64E);
}

// ---- PROFIBUS-DP card

DiaSetupCardPBDP::DiaSetupCardPBDP(DSetupCardPBDP* card, CWnd* parent) : CDiaGeneral(IDD, parent), m_card(card)
{
    // A null card is allowed: the dialog then edits a default card, and Apply writes nothing back.
    if (m_card)
        m_copy.CopyFrom(m_card);
}

int DiaSetupCardPBDP::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<DiaSetupCardPBDP, DSetupCardPBDP>;
    static constexpr Row rows[] = {
        Row{field<&DSetupCardPBDP::m_IOAreaSize>, ulongMember<&DiaSetupCardPBDP::m_areaSize>, IDC_AREA_SIZE}.windows(
            {IDC_AREA_SIZE_LABEL}),
    };
    return FillBinding(rows, index, *this, &m_copy, binding, this);
}

void DiaSetupCardPBDP::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_AREA_SIZE, m_areaSize); }

void DiaSetupCardPBDP::InitControls()
{
    CDiaGeneral::InitControls();
    // Needs the window with its template caption, so it cannot be done in the constructor.
    ExpansionPortsBrandCaption(this, 5);
}

// The base class checks first; the members then go into the copy, because the encoder examines the
// copy and not the controls.
int DiaSetupCardPBDP::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    StoreBindings();
    return ExpansionPortsVerifyCard(this, m_copy);
}

void DiaSetupCardPBDP::Apply()
{
    CDiaGeneral::Apply();
    if (m_card)
        m_card->CopyFrom(&m_copy);
}

// ---- 128-key card

DiaSetupCardXP128E::DiaSetupCardXP128E(DSetupCardXP128E* card, CWnd* parent) : CDiaGeneral(IDD, parent), m_card(card)
{
    if (m_card)
        m_copy.CopyFrom(m_card);
}

// Without a terminal the name is empty and matches neither model, so the choice stays with the
// user.
bool DiaSetupCardXP128E::KeysAlwaysOnTerminal() const
{
    Terminal* terminal = GetTerminal();
    const CString model = terminal ? terminal->GetModelName() : CString();
    return model == "K910" || model == "K710";
}

int DiaSetupCardXP128E::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<DiaSetupCardXP128E, DSetupCardXP128E>;
    static constexpr Row rows[] = {
        Row{field<&DSetupCardXP128E::m_NumberOfKeys>, ulongMember<&DiaSetupCardXP128E::m_keys>, IDC_KEYS}.windows(
            {IDC_KEYS_LABEL}),
        {field<&DSetupCardXP128E::m_AllKeysOnExp>, longMember<&DiaSetupCardXP128E::m_allKeys>, IDC_ALL_KEYS},
    };
    return FillBinding(rows, index, *this, &m_copy, binding, this);
}

// The start address group sees the command first, and the base class still gets it afterwards.
BOOL DiaSetupCardXP128E::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void DiaSetupCardXP128E::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_KEYS, m_keys);
    DDX_Check(dx, IDC_ALL_KEYS, m_allKeys);
}

void DiaSetupCardXP128E::InitControls()
{
    CDiaGeneral::InitControls();
    // The edit and the button are attached to their windows before Init receives them. The group
    // works directly on the copy's m_StartIO.
    m_edit.SubclassDlgItem(IDC_START, this);
    m_button.SubclassDlgItem(IDC_START_BUTTON, this);
    m_group.Init(GetDlgItem(IDC_START_LABEL), &m_edit, &m_button, nullptr, nullptr, GetDlgItem(IDC_NAME),
                 &m_copy.m_StartIO);
    // Clears both the member and the box: the member is what a later StoreBindings writes, the box
    // is what the user sees and what the next data exchange reads.
    if (KeysAlwaysOnTerminal()) {
        m_allKeys = 0;
        CheckDlgButton(IDC_ALL_KEYS, 0);
        ExpansionPortsEnable(this, {IDC_ALL_KEYS}, false);
    }
}

// The start address is checked before it is stored in the copy, and the encoder check comes last
// because it needs the number of keys and the start address both stored.
int DiaSetupCardXP128E::Validate()
{
    if (!CDiaGeneral::Validate() || !m_group.ValidateWithFocus())
        return 0;
    StoreBindings();
    m_group.UpdateData(1);
    return ExpansionPortsVerifyCard(this, m_copy);
}

void DiaSetupCardXP128E::Apply()
{
    CDiaGeneral::Apply();
    // Has to happen before the copy is written to the card, as does clearing m_AllKeysOnExp for
    // the models that require it.
    m_group.UpdateData(1);
    // These models keep their own keys on the terminal.
    if (KeysAlwaysOnTerminal())
        m_copy.m_AllKeysOnExp.SetValue(false);
    if (m_card) {
        // The target is the card the caller passed in, which for the slot dialog is the one in its
        // own copy.
        m_card->CopyFrom(&m_copy);
        m_card->SetModified(1);
    }
}

// ---- 64-key card

DiaSetupCardXP64E::DiaSetupCardXP64E(DSetupCardXP64E* card, CWnd* parent) : CDiaGeneral(IDD, parent), m_card(card)
{
    if (m_card)
        m_copy.CopyFrom(m_card);
}

// Both address groups get the command before the base class does.
BOOL DiaSetupCardXP64E::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (CIOControls& group : m_groups)
        group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void DiaSetupCardXP64E::InitControls()
{
    CDiaGeneral::InitControls();
    // Ties the controls of the two start addresses to their fields in the copy, the keys at index
    // 0 and the LEDs at index 1. The groups keep working on these fields, so storing them needs no
    // member variables in between.
    const struct {
        UINT label, edit, button, name;
        DIOValue* value;
    } groups[2] = {{IDC_KEYS_LABEL, IDC_KEYS_START, IDC_KEYS_BUTTON, IDC_KEYS_NAME, &m_copy.m_StartIO},
                   {IDC_LEDS_LABEL, IDC_LEDS_START, IDC_LEDS_BUTTON, IDC_LEDS_NAME, &m_copy.m_StartIOLed}};
    for (int g = 0; g < 2; ++g) {
        m_edits[g].SubclassDlgItem(groups[g].edit, this);
        m_buttons[g].SubclassDlgItem(groups[g].button, this);
        m_groups[g].Init(GetDlgItem(int(groups[g].label)), &m_edits[g], &m_buttons[g], nullptr, nullptr,
                         GetDlgItem(int(groups[g].name)), groups[g].value);
    }
}

int DiaSetupCardXP64E::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    // Both addresses are checked before either is stored, so a bad LED address does not leave a
    // new key address in the copy next to the old LED address.
    for (CIOControls& group : m_groups)
        if (!group.ValidateWithFocus())
            return 0;
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    return ExpansionPortsVerifyCard(this, m_copy);
}

void DiaSetupCardXP64E::Apply()
{
    CDiaGeneral::Apply();
    // Brings the addresses in the copy up to date before the copy is written to the card.
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    if (m_card) {
        m_card->CopyFrom(&m_copy);
        m_card->SetModified(1);
    }
}

// ---- memory card

DiaSetupCardMemory::DiaSetupCardMemory(DSetupCardMemory* card, CWnd* parent) : CDiaGeneral(IDD, parent), m_card(card)
{
    if (m_card)
        m_copy.CopyFrom(m_card);
}

int DiaSetupCardMemory::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<DiaSetupCardMemory, DSetupCardMemory>;
    using Self = DiaSetupCardMemory;
    // The use is stored from 1 while the radio buttons count from 0, hence the two mapping
    // functions: IDC_BACKUP as the second button has index 1 and stores 2. The manufacturer and
    // the size pass as list texts.
    static constexpr Row rows[] = {
        Row{field<&DSetupCardMemory::m_Use>, longMember<&Self::m_use>, IDC_MEMORY_EXPANSION}
            .maps(ExpansionPortsIndexToValue, ExpansionPortsValueToIndex)
            .items({IDC_BACKUP}),
        Row{field<&DSetupCardMemory::m_Manufacturer>, member<&Self::m_manufacturer>, IDC_MANUFACTURER}.windows(
            {IDC_MANUFACTURER_LABEL}),
        Row{field<&DSetupCardMemory::m_Size>, member<&Self::m_size>, IDC_SIZE}.windows({IDC_SIZE_LABEL}),
    };
    return FillBinding(rows, index, *this, &m_copy, binding, this);
}

void DiaSetupCardMemory::DoDataExchange(CDataExchange* dx)
{
    // DDX_Radio is given the first button of the group and counts the others from it; -1 means
    // that none is selected.
    DDX_Radio(dx, IDC_MEMORY_EXPANSION, m_use);
    DDX_CBString(dx, IDC_MANUFACTURER, m_manufacturer);
    DDX_CBString(dx, IDC_SIZE, m_size);
}

void DiaSetupCardMemory::InitControls()
{
    CDiaGeneral::InitControls();
    // The lists are filled from the copy's fields, which supply both the entries and the
    // selection.
    FillAndSelectEnumCombo(static_cast<CComboBox*>(GetDlgItem(IDC_MANUFACTURER)), m_copy.m_Manufacturer);
    FillAndSelectEnumCombo(static_cast<CComboBox*>(GetDlgItem(IDC_SIZE)), m_copy.m_Size);
    ExpansionPortsBrandCaption(this, 6);
}

int DiaSetupCardMemory::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    // Puts the radio choice and the two list texts into the copy that the check below examines.
    StoreBindings();
    return ExpansionPortsVerifyCard(this, m_copy);
}

void DiaSetupCardMemory::Apply()
{
    CDiaGeneral::Apply();
    // As in the other card dialogs, a dialog opened without a card discards its edits here.
    if (m_card) {
        m_card->CopyFrom(&m_copy);
        m_card->SetModified(1);
    }
}

// ---- launcher

bool RunExpansionSlotsDialog(int slot)
{
    // Without expansion settings to edit, the dialog is not opened. The caller gets the same false
    // as after a cancel.
    if (!GetSetupExpansionPorts())
        return false;
    DiaSetupExpansionPorts dialog(slot);
    return dialog.DoModal() == IDOK;
}
