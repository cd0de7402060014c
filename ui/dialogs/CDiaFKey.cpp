#include "ui/dialogs/CDiaFKey.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKeyContainer.h"
#include "project/DKkey.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "render/TerminalPainter.h"
#include "screenobjects/DKeyField.h"
#include "strings/blocklist.h"
#include "strings/keys.h"
#include "strings/shell.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaMacro.h"
#include "ui/dialogs/CDiaTextStrip.h"
#include "ui/dialogs/DiaKeyField.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/OemText.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CDiaFKey, CDiaGeneral)

const int CDiaFKey::kFunctionRadios[8] = {IDC_IO_RADIO,        IDC_SET_RADIO,  IDC_INC_RADIO,   IDC_DEC_RADIO,
                                          IDC_MOMENTARY_RADIO, IDC_JUMP_RADIO, IDC_OTHER_RADIO, IDC_MACRO_RADIO};

namespace {

constexpr const char* kFKeySection = "Position";
constexpr const char* kFKeyPlacement = "LocalFunctionKey";
constexpr const char* kFKeyColumns = "LocalFunctionKey_ListCtrl";
// The views that list I/O references.
constexpr int kFKeyViewIOCrossReference = 14;
constexpr int kFKeyViewTestResult = 8;

int g_fkeyPreselection = 0;

// The actions that have radios of their own; combo 700 offers the others.
constexpr int kFKeyOwnActions[] = {KeyAction::IO,        KeyAction::Increment, KeyAction::Decrement,
                                   KeyAction::BlockJump, KeyAction::Momentary, KeyAction::Set,
                                   KeyAction::Macro};

bool fkeyHasOwnRadio(int action)
{
    return std::find(std::begin(kFKeyOwnActions), std::end(kFKeyOwnActions), action) != std::end(kFKeyOwnActions);
}

CString fkeyNumber(long long value) { return CString(std::to_string(value).c_str()); }

CString fkeyEventText(int type)
{
    DKey key;
    key.m_IOEventType.SetValue(type);
    return key.m_IOEventType.GetText();
}

DBlockContainer* fkeyBlocks()
{
    DProject* project = GetProject();
    return project ? project->GetBlockContainer() : nullptr;
}

DMacrosContainer* fkeyMacros()
{
    DProject* project = GetProject();
    return project ? project->GetMacrosContainer() : nullptr;
}

bool fkeyIOViewsOpen() { return FindView(kFKeyViewIOCrossReference, 0) || FindView(kFKeyViewTestResult, 0); }

TKey* fkeyKeyFieldKeys()
{
    Terminal* terminal = GetTerminal();
    TKey* keys = terminal ? terminal->GetKeys() : nullptr;
    return keys && keys->HasKeys() ? keys : nullptr;
}

} // namespace

void CDiaFKey::SetPreselection(int row) { g_fkeyPreselection = row; }

int CDiaFKey::GetPreselection() { return g_fkeyPreselection; }

CDiaFKey::CDiaFKey(DBlock* block, DKkey* panel, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_block(block), m_panel(panel), m_list(std::make_unique<COEListCtrl>())
{
    if (m_panel) {
        m_first = 1;
        m_count = int(m_panel->m_NumFKeys.GetValue());
    } else if (Terminal* terminal = GetTerminal()) {
        if (TFKey* set = terminal->GetFunctionKeys2()) {
            m_first = set->GetFirst();
            m_count = set->GetCount();
        }
    }
    const auto& type = m_key.m_Type;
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
        if (!fkeyHasOwnRadio(value) && type.IsAllowed(value))
            m_otherAllowed = true;
    }
}

CDiaFKey::~CDiaFKey() = default;

DKeyContainer* CDiaFKey::keys() const
{
    if (m_panel)
        return m_panel->GetKeys();
    return m_block ? m_block->GetLocalKeys() : nullptr;
}

COEListCtrl* CDiaFKey::list() const { return m_list.get(); }

bool CDiaFKey::one() const { return m_list->GetSingleSelection() >= 0; }

bool CDiaFKey::hasKeyFieldColumn() const { return m_block && fkeyKeyFieldKeys(); }

CString CDiaFKey::comboText(const CComboBox& combo) const
{
    const int selected = combo.GetCurSel();
    return selected < 0 ? CString() : combo.GetLBText(selected);
}

BOOL CDiaFKey::OnInitDialog()
{
    const BOOL result = CDiaGeneral::OnInitDialog();
    if (m_panel) {
        CString name;
        m_panel->GetTypeName(name);
        SetWindowText(name + "-" + LoadResString(IDS_FKEY_PANEL_TITLE));
    } else {
        SetWindowText(LoadResString(IDS_FKEY_LOCAL_TITLE));
    }
    CRect client;
    GetClientRect(client);
    m_resize = std::make_unique<UIRubberBandDlgMgr>(this, client);
    m_resize->AddControlById(IDCANCEL, 1, 0, 1, 0);
    for (int id : {IDC_CLEAR, IDC_UPDATE, IDC_TEXT_STRIP, IDC_KEY_FIELD})
        m_resize->AddControlById(id, 1, 0, 0, 0);
    m_resize->AddControlById(IDC_LIST, 0, 1, 0, 1);

    long top = 0, left = 0, bottom = 0, right = 0;
    const CString placement = GetProfileString(kFKeySection, kFKeyPlacement, "");
    if (std::sscanf(placement.c_str(), "%ld,%ld,%ld,%ld", &top, &left, &bottom, &right) == 4)
        MoveWindow(int(left), int(top), int(right - left), int(bottom - top));
    const CString widths = GetProfileString(kFKeySection, kFKeyColumns, "");
    if (!widths.IsEmpty()) {
        const char* p = widths.c_str();
        for (int column = 0; column < m_list->GetColumnCount() && *p; ++column) {
            while (*p == ' ' || *p == ',')
                ++p;
            char* end = nullptr;
            const long width = std::strtol(p, &end, 10);
            if (end == p)
                break;
            m_list->SetColumnWidth(column, int(width));
            p = end;
        }
    }
    for (int id : {IDC_SET_SPIN, IDC_INC_SPIN, IDC_DEC_SPIN})
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(0, 32767);
    return result;
}

void CDiaFKey::InitControls()
{
    m_list->SubclassDlgItem(IDC_LIST, this);
    m_addressEdit.SubclassDlgItem(IDC_ADDRESS, this);
    m_ioButton.SubclassDlgItem(IDC_IO, this);
    m_indexCombo.SubclassDlgItem(IDC_INDEX, this);
    m_typeCombo.SubclassDlgItem(IDC_DATATYPE, this);
    m_eventCombo.SubclassDlgItem(IDC_EVENT, this);
    m_blockNoCombo.SubclassDlgItem(IDC_BLOCK_NO, this);
    m_blockNameCombo.SubclassDlgItem(IDC_BLOCK_NAME, this);
    m_otherCombo.SubclassDlgItem(IDC_OTHER, this);
    m_macroCombo.SubclassDlgItem(IDC_MACRO, this);
    m_levelCombo.SubclassDlgItem(IDC_LEVEL, this);
    m_userCombo.SubclassDlgItem(IDC_USER, this);

    // Columns: the function twice as wide as the others. Until the dialog
    // is laid out the list has no width of its own: it then counts as the
    // dialog's less the column of buttons beside it.
    CRect rect, client;
    m_list->GetClientRect(rect);
    GetClientRect(client);
    const int listWidth = std::max(rect.Width(), client.Width() - 120);
    const int w = std::max(20, (listWidth - 20) / 5);
    m_list->InsertColumn(0, LoadResString(IDS_FKEY_COLUMN_KEY).c_str(), LVCFMT_LEFT, w);
    m_list->InsertColumn(1, LoadResString(IDS_FKEY_COLUMN_FUNCTION).c_str(), LVCFMT_LEFT, 2 * w);
    m_list->InsertColumn(2, LoadResString(IDS_FKEY_COLUMN_VALUE).c_str(), LVCFMT_LEFT, w);
    m_list->InsertColumn(3, LoadResString(IDS_FKEY_COLUMN_NAME).c_str(), LVCFMT_LEFT, w);
    if (hasKeyFieldColumn())
        m_list->InsertColumn(4, LoadResString(IDS_FKEY_COLUMN_KEY_FIELD).c_str(), LVCFMT_LEFT, w);

    m_list->SetRedraw(FALSE);
    DKeyContainer* container = keys();
    for (int i = 0; i < m_count; ++i) {
        const int no = m_first + i;
        m_list->InsertItem(i, FormatString("F%d", no).c_str());
        m_list->SetItemData(i, std::uintptr_t(no));
        DKey key(no);
        if (container)
            container->GetKeyCopy(no, key);
        FillRow(i, key);
    }
    m_list->SetRedraw(TRUE);
    if (m_count > 0) {
        const int row = std::clamp(g_fkeyPreselection, 0, m_count - 1);
        m_list->SelectSingle(row);
        m_list->EnsureVisible(row, FALSE);
    }
    g_fkeyPreselection = 0;

    m_group.Attach(nullptr, &m_addressEdit, &m_ioButton, &m_indexCombo, &m_typeCombo, GetDlgItem(IDC_IO_NAME),
                   &m_scratch.m_IO);
    if (m_key.m_SecurityLevel.IsSupportedByTerminal()) {
        DProject* project = GetProject();
        FillSecurityLevelCombos(project ? project->GetPassword() : nullptr, &m_levelCombo, &m_userCombo);
    }
    const EnumArray& actions = KeyAction::GetArray();
    for (int i = 0; i < actions.GetCount(); ++i) {
        const int value = actions.GetItem(i).value;
        if (!fkeyHasOwnRadio(value) && m_key.m_Type.IsAllowed(value)) {
            DKey probe;
            probe.m_Type.SetValue(value);
            m_otherCombo.AddString(probe.m_Type.GetText());
        }
    }
    m_eventCombo.ResetContent();
    FillAndSelectEnumCombo(&m_eventCombo, m_key.m_IOEventType);
    SetDirty(0);

    if (DBlockContainer* blocks = fkeyBlocks()) {
        const bool convert = NeedsOemConversion(&m_blockNameCombo);
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
            auto* block = dynamic_cast<DBlock*>(b);
            if (!block)
                continue;
            m_blockNoCombo.AddString(fkeyNumber(block->GetNo()));
            const CString& name = block->m_Name.GetString();
            if (!name.IsEmpty())
                m_blockNameCombo.AddString(convert ? OemToAnsi(name.view()) : name);
        }
    }
    fillMacroCombo();
    loadSelection();
    SetDefID(IDC_UPDATE);
    CDiaGeneral::InitControls();
}

void CDiaFKey::fillMacroCombo()
{
    m_macroCombo.ResetContent();
    DMacrosContainer* macros = fkeyMacros();
    if (!macros)
        return;
    macros->SortByName();
    POSITION p;
    for (DBase* m = macros->GetFirst(p); m; m = macros->GetNext(p))
        if (auto* macro = dynamic_cast<DMacroEventContainer*>(m))
            m_macroCombo.AddString(macro->GetName());
    m_macroCombo.SetCurSel(m_macroCombo.FindStringExact(-1, macros->GetNameByNo(int(m_key.m_Value.GetValue()))));
}

void CDiaFKey::fillKeyFieldColumn(int row, int keyNo)
{
    TKey* set = fkeyKeyFieldKeys();
    if (!hasKeyFieldColumn() || !set || !set->Contains(keyNo))
        return;
    DKeyField* field = m_block->GetKeyField();
    const int index = keyNo - set->GetFirst();
    if (!field || index < 0 || index >= DKeyField::kLabels)
        return;
    const CString text = field->m_Upper[index].GetText() + " " + field->m_Lower[index].GetText();
    m_list->SetItemText(row, 4, OemToAnsi(text.view()).c_str());
}

void CDiaFKey::FillRow(int row, const DKey& key)
{
    const int type = key.m_Type.GetValue();
    CString function, value, name;
    if (!key.IsEmpty()) {
        function = key.m_Type.GetText();
        if (type == KeyAction::IO && key.m_IOEventType.IsSupportedByTerminal()) {
            function += " " + key.m_IOEventType.GetText();
            if (KeyType::TakesEventValue(key.m_IOEventType.GetValue()))
                function += ": " + key.m_EventValue.GetText();
        }
    }
    if (type == KeyAction::BlockJump) {
        value = fkeyNumber(key.m_BlockNo.GetValue());
        DBlockContainer* blocks = fkeyBlocks();
        DBlock* block = blocks ? blocks->FindBlock(unsigned(key.m_BlockNo.GetValue())) : nullptr;
        name = block ? OemToAnsi(block->m_Name.GetText().view()) : LoadResString(IDS_FKEY_MISSING_BLOCK);
    } else if (KeyAction::TakesValue(type) && key.m_Value.IsSupportedByTerminal()) {
        value = FormatString("%u", unsigned(key.m_Value.GetValue()));
    } else if (type == KeyAction::IO && !key.m_IO.IsEmpty()) {
        value = OemToAnsi(key.m_IO.FormatWithController(0).view());
        name = OemToAnsi(key.m_IO.GetName().view());
    } else if (type == KeyAction::Macro) {
        DMacrosContainer* macros = fkeyMacros();
        name = macros ? macros->GetNameByNo(int(key.m_Value.GetValue())) : CString();
    }
    m_list->SetItemText(row, 1, function.c_str());
    m_list->SetItemText(row, 2, value.c_str());
    m_list->SetItemText(row, 3, name.c_str());
    fillKeyFieldColumn(row, key.GetNo());
}

void CDiaFKey::checkOnly(int radio)
{
    for (int id : kFunctionRadios)
        CheckDlgButton(id, id == radio ? 1 : 0);
}

void CDiaFKey::LoadControls(const DKey& key)
{
    checkOnly(0);
    const int type = key.m_Type.GetValue();
    if (type == KeyAction::IO) {
        CheckDlgButton(IDC_IO_RADIO, 1);
        m_scratch.m_IO = key.m_IO;
        m_group.UpdateData(0);
        m_eventCombo.SetCurSel(m_eventCombo.FindStringExact(-1, key.m_IOEventType.GetText()));
        SetDlgItemText(IDC_VALUE,
                       KeyType::TakesEventValue(key.m_IOEventType.GetValue()) ? key.m_EventValue.GetText() : CString());
    } else if (type == KeyAction::Increment || type == KeyAction::Decrement || type == KeyAction::Set) {
        const int radio = type == KeyAction::Increment   ? IDC_INC_RADIO
                          : type == KeyAction::Decrement ? IDC_DEC_RADIO
                                                         : IDC_SET_RADIO;
        const int edit = type == KeyAction::Increment   ? IDC_INC_VALUE
                         : type == KeyAction::Decrement ? IDC_DEC_VALUE
                                                        : IDC_SET_VALUE;
        CheckDlgButton(radio, 1);
        SetDlgItemText(edit, fkeyNumber(key.m_Value.GetValue()));
    } else if (type == KeyAction::Momentary) {
        CheckDlgButton(IDC_MOMENTARY_RADIO, 1);
    } else if (type == KeyAction::BlockJump) {
        CheckDlgButton(IDC_JUMP_RADIO, 1);
        const CString number = fkeyNumber(key.m_BlockNo.GetValue());
        m_blockNoCombo.SetWindowText(number);
        selectNameOfNumber(number);
    } else if (type == KeyAction::Macro) {
        CheckDlgButton(IDC_MACRO_RADIO, 1);
        DMacrosContainer* macros = fkeyMacros();
        m_macroCombo.SetCurSel(
            macros ? m_macroCombo.FindStringExact(-1, macros->GetNameByNo(int(key.m_Value.GetValue()))) : -1);
    } else {
        CheckDlgButton(IDC_OTHER_RADIO, 1);
        m_otherCombo.SetCurSel(m_otherCombo.FindStringExact(-1, key.m_Type.GetText()));
    }
    const int level = m_levelCombo.FindStringExact(-1, key.m_SecurityLevel.GetText());
    m_levelCombo.SetCurSel(level);
    m_userCombo.SetCurSel(level);
}

void CDiaFKey::StoreControls(DKey& key)
{
    const int selected = m_list->GetSingleSelection();
    key.Reset();
    if (selected >= 0)
        key.SetNo(int(m_list->GetItemData(selected)));
    if (checked(IDC_IO_RADIO)) {
        key.m_Type.SetValue(KeyAction::IO);
        m_group.UpdateData(1);
        key.m_IO = m_scratch.m_IO;
        key.m_IOEventType.FromString(comboText(m_eventCombo).c_str());
        const int event = key.m_IOEventType.GetValue();
        const unsigned datatype = event == KeyType::Grouped         ? 64u
                                  : KeyType::TakesEventValue(event) ? unsigned(key.m_IO.GetDatatype())
                                                                    : 0u;
        key.m_EventValue.SetDatatypeValue(GetDlgItemText(IDC_VALUE).c_str(), datatype);
    } else if (checked(IDC_INC_RADIO) || checked(IDC_DEC_RADIO) || checked(IDC_SET_RADIO)) {
        const bool inc = checked(IDC_INC_RADIO), dec = checked(IDC_DEC_RADIO);
        key.m_Type.SetValue(inc ? KeyAction::Increment : dec ? KeyAction::Decrement : KeyAction::Set);
        key.m_Value.FromString(GetDlgItemText(inc ? IDC_INC_VALUE : dec ? IDC_DEC_VALUE : IDC_SET_VALUE).c_str());
    } else if (checked(IDC_MOMENTARY_RADIO)) {
        key.m_Type.SetValue(KeyAction::Momentary);
    } else if (checked(IDC_JUMP_RADIO)) {
        key.m_Type.SetValue(KeyAction::BlockJump);
        key.m_BlockNo.SetValue(std::atoi(m_blockNoCombo.GetWindowText().c_str()));
    } else if (checked(IDC_MACRO_RADIO)) {
        key.m_Type.SetValue(KeyAction::Macro);
        DMacrosContainer* macros = fkeyMacros();
        const int no = macros ? macros->GetNoByName(comboText(m_macroCombo).c_str()) : -1;
        if (no >= 0)
            key.m_Value.SetValue(no);
    } else {
        CString text = comboText(m_otherCombo);
        if (text.IsEmpty() && m_otherCombo.GetCount() > 0)
            text = m_otherCombo.GetLBText(0);
        if (!text.IsEmpty())
            key.m_Type.FromString(text.c_str());
    }
    const CString level = comboText(m_levelCombo);
    if (!level.IsEmpty())
        key.m_SecurityLevel.FromString(level.c_str());
}

void CDiaFKey::UpdateControls()
{
    const bool single = one();
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    enable(IDC_KEY_FIELD, hasKeyFieldColumn());

    // I/O with its event and value.
    enable(IDC_IO_RADIO, single && m_ioAllowed);
    const bool io = single && m_ioAllowed && checked(IDC_IO_RADIO);
    m_group.Enable(io);
    if (!io)
        m_group.SetControlTexts("", 0, 0, "");
    const CString event = comboText(m_eventCombo);
    const bool grouped = event == fkeyEventText(KeyType::Grouped);
    const bool analog = event == fkeyEventText(KeyType::SetAnalog) || event == fkeyEventText(KeyType::IncAnalog) ||
                        event == fkeyEventText(KeyType::DecAnalog);
    SetDlgItemText(IDC_VALUE_LABEL, grouped  ? LoadResString(IDS_FKEY_GROUP_NO)
                                    : analog ? LoadResString(IDS_FKEY_COLUMN_VALUE)
                                             : CString());
    const bool eventOn = io && m_key.m_IOEventType.IsSupportedByTerminal();
    enable(IDC_VALUE, eventOn && (grouped || analog));
    enable(IDC_VALUE_LABEL, eventOn && (grouped || analog));
    enable(IDC_EVENT, eventOn);
    enable(IDC_EVENT_LABEL, eventOn);
    if (!eventOn)
        m_eventCombo.SetCurSel(m_eventCombo.FindStringExact(-1, fkeyEventText(KeyType::Momentary)));

    // The three value actions and the momentary one.
    const bool valueSupported = m_key.m_Value.IsSupportedByTerminal() != 0;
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
        const bool on = single && checked(r.radio) && valueSupported;
        enable(r.edit, on);
        enable(r.spin, on);
        if (!on)
            SetDlgItemText(r.edit, "");
    }
    enable(IDC_MOMENTARY_RADIO, single && m_momentaryAllowed);

    enable(IDC_JUMP_RADIO, single && m_jumpAllowed);
    const bool jump = single && m_jumpAllowed && checked(IDC_JUMP_RADIO);
    m_blockNoCombo.EnableWindow(jump);
    m_blockNameCombo.EnableWindow(jump);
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

    const bool security = single && m_key.m_SecurityLevel.IsSupportedByTerminal();
    enable(IDC_SECURITY_LABEL, security);
    m_levelCombo.EnableWindow(security);
    m_userCombo.EnableWindow(security);
    if (!security) {
        m_levelCombo.SetCurSel(-1);
        m_userCombo.SetCurSel(-1);
    }

    enable(IDC_UPDATE, single);
    enable(IDC_CLEAR, single);
    const int row = m_list->GetSingleSelection();
    const bool strip = single && (m_panel || stripOfKey(int(m_list->GetItemData(row))) != 0);
    enable(IDC_TEXT_STRIP, strip);
}

int CDiaFKey::stripOfKey(int keyNo) const
{
    Terminal* terminal = GetTerminal();
    TerminalPainter* painter = m_panel ? m_panel->GetPainter() : terminal ? terminal->GetPainter() : nullptr;
    TermObject* strip = painter ? painter->FindStripByKey(keyNo) : nullptr;
    return strip ? strip->m_id : 0;
}

bool CDiaFKey::ConfirmDiscard()
{
    if (IsDirty()) {
        CWnd* focus = GetFocusWindow();
        if (MessageBoxWithCaption(LoadResString(IDS_CHANGES_DISCARDED).c_str(),
                                  LoadResString(IDS_DISCARD_CHANGES).c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            if (focus)
                focus->SetFocus();
            return false;
        }
    }
    SetDirty(0);
    return true;
}

void CDiaFKey::loadSelection()
{
    if (m_loading)
        return;
    m_loading = true;
    const int row = m_list->GetSingleSelection();
    m_key.Reset();
    if (row >= 0) {
        const int no = int(m_list->GetItemData(row));
        m_key.SetNo(no);
        if (DKeyContainer* container = keys())
            container->GetKeyCopy(no, m_key);
    }
    LoadControls(m_key);
    m_row = row;
    UpdateControls();
    SetDirty(0);
    m_loading = false;
    if (row >= 0)
        focusOfType();
}

void CDiaFKey::focusOfType()
{
    const int type = m_key.m_Type.GetValue();
    const bool value = m_key.m_Value.IsSupportedByTerminal() != 0;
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
    if (CWnd* control = GetDlgItem(id))
        control->SetFocus();
}

void CDiaFKey::selectRow(int row)
{
    m_list->SelectSingle(row);
    m_list->EnsureVisible(row, FALSE);
}

void CDiaFKey::selectNameOfNumber(const CString& number)
{
    DBlockContainer* blocks = fkeyBlocks();
    DBlock* block = nullptr;
    if (blocks && !number.IsEmpty()) {
        char* end = nullptr;
        const unsigned long no = std::strtoul(number.c_str(), &end, 10);
        if (end && *end == 0)
            block = blocks->FindBlock(unsigned(no));
    }
    if (!block || block->m_Name.GetString().IsEmpty()) {
        m_blockNameCombo.SetCurSel(-1);
        return;
    }
    const CString& name = block->m_Name.GetString();
    m_blockNameCombo.SetCurSel(
        m_blockNameCombo.FindStringExact(-1, NeedsOemConversion(&m_blockNameCombo) ? OemToAnsi(name.view()) : name));
}

void CDiaFKey::setNumberOfName()
{
    const int selected = m_blockNameCombo.GetCurSel();
    DBlockContainer* blocks = fkeyBlocks();
    if (selected < 0 || !blocks)
        return;
    CString name = m_blockNameCombo.GetLBText(selected);
    if (NeedsOemConversion(&m_blockNameCombo))
        name = AnsiToOem(name.view());
    POSITION p;
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p))
        if (auto* block = dynamic_cast<DBlock*>(b); block && block->m_Name.GetString() == name) {
            m_blockNoCombo.SetWindowText(fkeyNumber(block->GetNo()));
            return;
        }
}

void CDiaFKey::onFunctionRadio(int radio)
{
    checkOnly(radio);
    StoreControls(m_key);
    UpdateControls();
    if (radio == IDC_IO_RADIO) {
        SetDlgItemText(IDC_VALUE, m_key.m_EventValue.GetText());
        m_group.UpdateData(0);
        m_eventCombo.SetCurSel(m_eventCombo.FindStringExact(-1, m_key.m_IOEventType.GetText()));
        if (m_eventCombo.GetCurSel() < 0 && m_eventCombo.GetCount() > 0)
            m_eventCombo.SetCurSel(0);
        UpdateControls();
    } else if (radio == IDC_JUMP_RADIO) {
        const CString number = fkeyNumber(m_key.m_BlockNo.GetValue());
        m_blockNoCombo.SetWindowText(number);
        selectNameOfNumber(number);
    } else if (radio == IDC_OTHER_RADIO) {
        m_otherCombo.SetCurSel(m_otherCombo.FindStringExact(-1, m_key.m_Type.GetText()));
        if (m_otherCombo.GetCurSel() < 0 && m_otherCombo.GetCount() > 0)
            m_otherCombo.SetCurSel(0);
    } else if (radio == IDC_INC_RADIO || radio == IDC_DEC_RADIO || radio == IDC_SET_RADIO) {
        const int edit = radio == IDC_INC_RADIO   ? IDC_INC_VALUE
                         : radio == IDC_DEC_RADIO ? IDC_DEC_VALUE
                                                  : IDC_SET_VALUE;
        if (GetDlgItem(edit)->IsWindowEnabled())
            SetDlgItemText(edit, fkeyNumber(m_key.m_Value.GetValue()));
    } else if (radio == IDC_MACRO_RADIO) {
        if (m_macroCombo.GetCurSel() < 0 && m_macroCombo.GetCount() > 0)
            m_macroCombo.SetCurSel(0);
    }
}

int CDiaFKey::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    StoreControls(m_key);
    return m_key.Verify(nullptr);
}

void CDiaFKey::onUpdate()
{
    m_group.UpdateData(1);
    HideToolboxes();
    const int row = m_list->GetSingleSelection();
    if (row < 0 || !ValidateAndApply()) {
        RestoreToolboxes();
        return;
    }
    DKeyContainer* container = keys();
    const int no = int(m_list->GetItemData(row));
    DKey built(no);
    StoreControls(built);
    DKey* previous = container ? container->FindKey(no) : nullptr;
    std::unique_ptr<DKey> removed = previous ? std::make_unique<DKey>(*previous) : nullptr;
    if (container)
        container->SetKey(no, built);
    DKey* stored = container ? container->FindKey(no) : nullptr;
    if (stored && stored->m_Type.GetValue() == KeyAction::IO && fkeyIOViewsOpen())
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, stored);
    if (stored)
        UpdateActiveDocViews(nullptr, removed ? HINT_DIAGRAM_CHANGED_3 : HINT_DIAGRAM_CHANGED_1, stored);
    else if (removed)
        UpdateActiveDocViews(nullptr, HINT_DIAGRAM_CHANGED_2, removed.get());

    FillRow(row, stored ? *stored : built);
    SetDirty(0);
    selectRow(row + 1 < m_list->GetItemCount() ? row + 1 : 0);
    m_changed = true;
    SetDocModified(1);
    loadSelection();
    SetDefID(IDC_UPDATE);
}

void CDiaFKey::onClear()
{
    const int row = m_list->GetSingleSelection();
    if (row < 0)
        return;
    if (MessageBoxWithCaption(LoadResString(IDS_FKEY_DELETE_QUESTION).c_str(),
                              LoadResString(IDS_DELETE_CAPTION).c_str(),
                              MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    DKeyContainer* container = keys();
    const int no = int(m_list->GetItemData(row));
    if (DKey* stored = container ? container->FindKey(no) : nullptr) {
        if (stored->m_Type.GetValue() == KeyAction::IO && fkeyIOViewsOpen())
            UpdateActiveDocViews(nullptr, HINT_OBJECT_DELETING, stored);
        DKey copy(*stored);
        container->RemoveByNumber(no);
        UpdateActiveDocViews(nullptr, HINT_DIAGRAM_CHANGED_2, &copy);
    }
    m_key.Reset();
    m_key.SetNo(no);
    FillRow(row, m_key);
    selectRow(row + 1 < m_list->GetItemCount() ? row + 1 : 0);
    m_changed = true;
    SetDirty(0);
    loadSelection();
    selectNameOfNumber(m_blockNoCombo.GetWindowText());
    SetDocModified(1);
}

void CDiaFKey::onTextStrip()
{
    const int row = m_list->GetSingleSelection();
    if (row < 0)
        return;
    const int strip = stripOfKey(int(m_list->GetItemData(row)));
    if (!strip)
        return;
    CDiaTextStrip dialog(strip, m_panel, this);
    if (dialog.DoModal() == IDOK)
        UpdateActiveDocViews(nullptr, HINT_GRID_CHANGED, nullptr);
}

void CDiaFKey::onKeyField()
{
    if (!hasKeyFieldColumn() || !m_block->GetKeyField())
        return;
    DiaKeyField dialog(m_block->GetKeyField(), m_key.GetNo(), this);
    if (dialog.DoModal() != IDOK)
        return;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        fillKeyFieldColumn(row, int(m_list->GetItemData(row)));
}

void CDiaFKey::onEditMacros()
{
    if (RunMacroEditor(this))
        fillMacroCombo();
}

void CDiaFKey::OnCancel()
{
    if (IsDirty() && !ConfirmDiscard())
        return;
    CDiaGeneral::OnCancel();
}

BOOL CDiaFKey::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_group.OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED) {
        if (std::find(std::begin(kFunctionRadios), std::end(kFunctionRadios), id) != std::end(kFunctionRadios))
            onFunctionRadio(id);
        else if (id == IDC_UPDATE)
            onUpdate();
        else if (id == IDC_CLEAR)
            onClear();
        else if (id == IDC_TEXT_STRIP)
            onTextStrip();
        else if (id == IDC_KEY_FIELD)
            onKeyField();
        else if (id == IDC_EDIT_MACROS)
            onEditMacros();
    } else if (id == IDC_BLOCK_NAME && code == CBN_SELENDOK) {
        setNumberOfName();
    } else if (id == IDC_BLOCK_NO && code == CBN_SELENDOK) {
        const int selected = m_blockNoCombo.GetCurSel();
        selectNameOfNumber(selected < 0 ? m_blockNoCombo.GetWindowText() : m_blockNoCombo.GetLBText(selected));
    } else if (id == IDC_BLOCK_NO && code == CBN_EDITCHANGE) {
        selectNameOfNumber(m_blockNoCombo.GetWindowText());
    } else if (id == IDC_EVENT && code == CBN_SELCHANGE) {
        StoreControls(m_key);
        UpdateControls();
    } else if (id == IDC_LEVEL && code == CBN_SELCHANGE) {
        m_userCombo.SetCurSel(m_levelCombo.GetCurSel());
    } else if (id == IDC_USER && code == CBN_SELCHANGE) {
        m_levelCombo.SetCurSel(m_userCombo.GetCurSel());
    }
    return CDiaGeneral::OnCommand(wParam, lParam);
}

BOOL CDiaFKey::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != IDC_LIST)
        return CDiaGeneral::OnNotify(wParam, lParam, result);
    if (header->code == OELN_SELCHANGING) {
        *result = m_loading || ConfirmDiscard() ? 0 : 1;
        return TRUE;
    }
    if (header->code == OELN_SELCHANGED) {
        loadSelection();
        *result = 0;
        return TRUE;
    }
    return CDiaGeneral::OnNotify(wParam, lParam, result);
}

void CDiaFKey::OnSize(UINT type, int cx, int cy)
{
    CDiaGeneral::OnSize(type, cx, cy);
    if (m_resize)
        m_resize->OnSize(type, cx, cy);
}

void CDiaFKey::OnDestroy()
{
    CRect rect;
    GetWindowRect(rect);
    WriteProfileString(
        kFKeySection, kFKeyPlacement,
        FormatString("%ld,%ld,%ld,%ld", long(rect.top), long(rect.left), long(rect.bottom), long(rect.right)).c_str());
    CString widths;
    for (int column = 0; m_list->GetSafeHwnd() && column < m_list->GetColumnCount(); ++column) {
        if (column)
            widths += ",";
        widths += fkeyNumber(m_list->GetColumnWidth(column));
    }
    WriteProfileString(kFKeySection, kFKeyColumns, widths.c_str());
    if (m_block && !m_panel) {
        BlockNumberHint hint(m_block->GetNo());
        UpdateActiveDocViews(nullptr, HINT_BLOCK_REPLACED, &hint);
    }
    CDiaGeneral::OnDestroy();
}
