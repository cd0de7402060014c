/*
 * Binds a group of dialog controls (address, index register, data type and name) to one DIOValue
 * and its driver. UpdateData(0) shows the value in the controls; edits come back through
 * OnCommand, ReParse and Validate, where the driver splits and rebuilds the address and an
 * accepted result is shown again in its form. Addresses and names are held in the OEM code page
 * and converted at the controls. A change of data type also drives the scaling controls, except
 * while g_filling marks a selection as made by code. The button shows by its colours which driver
 * the group uses.
 */
#include "ui/framework/CIOControls.h"
#include "ui/framework/CColorButton.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/PLCDriver.h"
#include "drivers/TSNPStation.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/drivers.h"
#include "strings/framework.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/framework/OemText.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CIOEdit, CEdit)
IMPLEMENT_DYNAMIC(CIOButton, CButton)

namespace {

// While a group fills its own controls, a selection made by code is not the
// user's data-type change.
int g_filling = 0;
IOBrowserRunner g_browser = nullptr;
REGISTER_STATE_RESET("ui.IOControls", [] {
    g_filling = 0;
    g_browser = nullptr;
});

// A count instead of a flag lets fillings nest: UpdateData(0) holds one while SetControlTexts
// calls FillDataTypeCombo, which opens another, and the end of the inner one must not end the
// outer.
struct Filling {
    Filling() { ++g_filling; }
    ~Filling() { --g_filling; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;
};

// Driver results are judged by their low 16 bits as a signed number: 1 is success, 0 is failure,
// and 0xFFFF is -1 and so failure too.
bool ok(int result) { return int16_t(result & 0xFFFF) > 0; }

bool isHex(uint32_t type) { return type == CIOControls::kHex16 || type == CIOControls::kHex32; }

// The data-type list's text (a name the driver gives) as the OEM page
// holds it.
CString oemText(const CWnd* w) { return w ? AnsiToOem(w->GetWindowText().view()) : CString(); }

void enable(CWnd* w, BOOL on)
{
    if (w)
        w->EnableWindow(on);
}

// Gives 0 without a project, terminal or index function, or when that function is disabled; the
// index list is then disabled as well.
int indexRegisterCount()
{
    DProject* project = GetProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    TIndexFunction* f = terminal ? terminal->GetIndexFunction() : nullptr;
    return f && f->IsEnabled() ? f->GetValue() : 0;
}

// Face and text colours of the button: controller 1, controller 2, the
// internal driver; and the disabled ones.
COLORREF faceOf(int index)
{
    switch (index) {
    case 1:
        return RGB(0, 0, 128);
    case 2:
        return RGB(0, 128, 0);
    default:
        return GetSysColor(COLOR_BTNFACE);
    }
}

COLORREF textOf(int index)
{
    // An index outside 0 to 2 gets the grey text; DrawItem passes -1 on purpose to obtain the
    // disabled colour.
    switch (index) {
    case 1:
    case 2:
        return RGB(255, 255, 255);
    case 0:
        return GetSysColor(COLOR_BTNTEXT);
    default:
        return GetSysColor(COLOR_GRAYTEXT);
    }
}

} // namespace

void SetIOBrowserRunner(IOBrowserRunner runner) { g_browser = runner; }

// ---- CIOButton ----

CIOButton::CIOButton() : m_frameWidth(GetSystemMetrics(SM_CXEDGE)) {}

void CIOButton::PreSubclassWindow() { EnableOwnPaint(); }

void CIOButton::SetDriverIndex(int slot)
{
    // Slot 1 gives colour 0, slot 2 gives 1, and slots 3 and 8 both give 2. Slot 0 gives -1, which
    // DrawItem paints as disabled.
    m_colorIndex = slot == 8 ? 2 : slot - 1;
    if (IsWindow())
        Invalidate();
}

UINT CIOButton::currentState() const { return OwnerDrawButtonState(*this); }

void CIOButton::OnPaint()
{
    PaintOwnerDrawButton(*this, [this](DRAWITEMSTRUCT* d) { DrawItem(d); });
}

void CIOButton::DrawInto(CBitmap& bitmap)
{
    DrawOwnerDrawButtonInto(*this, bitmap, [this](DRAWITEMSTRUCT* d) { DrawItem(d); });
}

void CIOButton::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item->pDC)
        return;
    // A text number set on the button takes precedence over its window text.
    const CString caption = m_textId ? LoadResString(m_textId) : GetWindowText();
    UINT state = item->itemState;
    // This changes only the look: the window itself may still be enabled.
    if (m_colorIndex < 0)
        state |= ODS_DISABLED;
    ButtonPaintColors colors;
    colors.text = textOf(m_colorIndex);
    colors.face = faceOf(m_colorIndex);
    colors.disabledText = textOf(-1);
    colors.disabledFace = GetSysColor(COLOR_BTNFACE);
    colors.darkEdge = RGB(128, 128, 128);
    PaintColorButton(*item->pDC, item->rcItem, caption, state, colors, m_frameWidth);
}

// ---- CIOControls: binding ----

CIOControls::CIOControls(const CIOControls& other) { *this = other; }

// Both groups then refer to the same controls and the same value, so a change through one shows in
// the other. The driver slot and the scaling bindings are not carried over.
CIOControls& CIOControls::operator=(const CIOControls& other)
{
    if (this != &other) {
        m_label = other.m_label;
        m_edit = other.m_edit;
        m_button = other.m_button;
        m_indexCombo = other.m_indexCombo;
        m_typeCombo = other.m_typeCombo;
        m_nameEdit = other.m_nameEdit;
        m_value = other.m_value;
        m_stationCompletion = other.m_stationCompletion;
        m_nameLookup = other.m_nameLookup;
        m_addressShown = other.m_addressShown;
        m_nameShown = other.m_nameShown;
    }
    return *this;
}

void CIOControls::Attach(CWnd* label, CIOEdit* edit, CWnd* button, CComboBox* indexCombo, CComboBox* typeCombo,
                         CWnd* nameEdit, DIOValue* value)
{
    // Connects the controls without showing the value's address and name; Init does that as a
    // second step. Each control may be null, and so may the value. The remembered texts are
    // cleared because they belong to the controls attached before.
    m_label = label;
    m_edit = edit;
    m_button = button;
    m_indexCombo = indexCombo;
    m_typeCombo = typeCombo;
    m_nameEdit = nameEdit;
    m_value = value;
    m_addressShown.Empty();
    m_nameShown.Empty();
    // Addresses and names are kept in the OEM code page.
    for (CWnd* text : {static_cast<CWnd*>(m_edit), m_nameEdit})
        if (text)
            SetEightBitText(text, true, true);
    if (m_indexCombo) {
        Filling filling;
        m_indexCombo->ResetContent();
        // The empty first item stands for no index register. With two registers the list reads "",
        // "I1", "I2".
        m_indexCombo->AddString("");
        int n = indexRegisterCount();
        for (int i = 1; i <= n; ++i)
            m_indexCombo->AddString(FormatString("I%d", i));
        m_indexCombo->EnableWindow(n > 0 ? TRUE : FALSE);
        m_indexCombo->LimitText(2);
    }
    FillDataTypeCombo();
    if (m_value)
        SetDriverIndex(m_value->GetDriverSlot(0));
    if (m_typeCombo)
        m_typeCombo->LimitText(20);
}

void CIOControls::Init(CWnd* label, CIOEdit* edit, CWnd* button, CComboBox* indexCombo, CComboBox* typeCombo,
                       CWnd* nameEdit, DIOValue* value)
{
    Attach(label, edit, button, indexCombo, typeCombo, nameEdit, value);
    UpdateData(0);
}

PLCDriver* CIOControls::driver()
{
    DProject* project = GetProject();
    return project ? project->GetDriver(GetDriverIndex()) : nullptr;
}

void CIOControls::SetDriverIndex(int slot)
{
    // m_slot takes the slot as asked for, and GetDriverIndex then resolves it. The button colour
    // and the length limit follow the resolved slot, so 0 shows the current controller's colour.
    m_slot = slot;
    int effective = GetDriverIndex();
    if (auto* b = dynamic_cast<CIOButton*>(m_button))
        b->SetDriverIndex(effective);
    if (m_edit)
        if (PLCDriver* d = driver()) {
            // A driver that reports no positive length leaves the earlier limit in place.
            int len = d->MaxLenAddress();
            if (len > 0)
                m_edit->LimitText(len);
        }
}

int CIOControls::GetDriverIndex()
{
    // Slot 0 means the project's current controller and stays 0 in m_slot, so it follows a later
    // change of controller. A slot above 1 for which the project has no driver is replaced by 1 in
    // m_slot itself. Slot 1 is returned unchecked, which is why callers test driver() for null.
    DProject* project = GetProject();
    if (m_slot == 0)
        return project ? project->GetCurrentController() : 1;
    if (m_slot != 1 && !(project && project->GetDriver(m_slot)))
        m_slot = 1;
    return m_slot;
}

void CIOControls::Enable(int on)
{
    // Without a value the whole group is disabled, whatever the caller asks. The index list also
    // needs at least one index register.
    BOOL flag = on && m_value ? TRUE : FALSE;
    enable(m_label, flag);
    enable(m_edit, flag);
    enable(m_button, flag);
    enable(m_typeCombo, flag);
    enable(m_nameEdit, flag);
    enable(m_indexCombo, flag && indexRegisterCount() > 0 ? TRUE : FALSE);
}

// Makes the other controls follow the state of the address edit, for when that edit was enabled or
// disabled from outside. A group without an edit is disabled.
void CIOControls::SyncEnable() { Enable(m_edit && m_edit->IsWindowEnabled() ? 1 : 0); }

// ---- texts ----

void CIOControls::SetTextIfChanged(CWnd* window, const CString& oem)
{
    if (!window)
        return;
    // Writing equal text again would still send a change notification and reset the caret, hence
    // the comparison.
    CString ansi = OemToAnsi(oem.view());
    if (window->GetWindowText() != ansi)
        window->SetWindowText(ansi);
}

void CIOControls::showText(CWnd* window, const CString& oem, CString& shown)
{
    // The OEM text is remembered even when there is no window. takeText passes it on as the
    // reference when the control is read back, so both must be given the same pair of control and
    // remembered text.
    shown = oem;
    if (!window)
        return;
    const CString text = OemTextForControl(oem, window);
    if (window->GetWindowText() != text)
        window->SetWindowText(text);
}

CString CIOControls::takeText(const CWnd* window, const CString& shown) const
{
    // The letters the user left of the text shown keep their bytes.
    return window ? OemTextFromControl(window->GetWindowText(), window, shown) : CString();
}

// Finds a type by asking the value for the name of each of the 32 type bits and comparing without
// regard to case. The lowest matching bit wins, and 0 means an empty or unknown name. The name has
// to be in the OEM page, so callers convert list text first.
uint32_t CIOControls::datatypeOfName(const CString& name)
{
    if (name.IsEmpty() || !m_value)
        return 0;
    for (int b = 0; b < 32; ++b) {
        uint32_t bit = uint32_t(1) << b;
        CString prefix, text;
        int16_t key = 0;
        if (m_value->GetDatatypeString(bit, prefix, text, key) && !text.IsEmpty() && text.CompareNoCase(name) == 0)
            return bit;
    }
    return 0;
}

void CIOControls::GetControlTexts(CString& address, int16_t& indexRegister, uint32_t& datatype, CString& name)
{
    address = takeText(m_edit, m_addressShown);
    indexRegister = 0;
    if (m_indexCombo) {
        CString t = m_indexCombo->GetWindowText();
        // "I3" and "i3" give 3; an empty text, a lone "I" or anything else gives 0, no index
        // register.
        if (t.GetLength() > 1 && (t[0] == 'I' || t[0] == 'i'))
            indexRegister = int16_t(std::atoi(t.c_str() + 1));
    }
    datatype = m_typeCombo ? datatypeOfName(oemText(m_typeCombo)) : 0;
    name = takeText(m_nameEdit, m_nameShown);
}

void CIOControls::selectComboText(CComboBox* combo, const CString& text)
{
    if (!combo)
        return;
    if (combo->GetWindowText() != text) {
        // A text that is not in the list gives -1, which clears the selection.
        int index = text.IsEmpty() ? combo->FindStringExact(-1, "") : combo->FindStringExact(-1, text);
        combo->SetCurSel(index);
        // SetCurSel sends no notification, so the follow-up of a type change is called by hand.
        // While a group fills itself it is left out, or loading a value would replace its stored
        // scaling with the driver's defaults.
        if (combo == m_typeCombo && !g_filling)
            DataTypeChange(0);
    }
    // Runs even when the text was already right, because the scaling controls may still be in the
    // state of another type.
    if (combo == m_typeCombo)
        applyHexState(combo->GetWindowText(), 0);
}

void CIOControls::SetControlTexts(const CString& address, int16_t indexRegister, uint32_t datatype, const CString& name)
{
    showText(m_edit, address, m_addressShown);
    if (m_indexCombo)
        selectComboText(m_indexCombo,
                        !address.IsEmpty() && indexRegister > 0 ? FormatString("I%d", indexRegister) : CString());
    // A type of 0 leaves the type list untouched. Otherwise the list is rebuilt first, since its
    // items depend on the address just shown.
    if (datatype && m_typeCombo) {
        FillDataTypeCombo();
        CString typeName;
        if (!address.IsEmpty() && m_value) {
            SetDriverIndex(m_value->GetDriverSlot(0));
            CString prefix;
            int16_t key = 0;
            m_value->GetDatatypeString(datatype, prefix, typeName, key);
        }
        selectComboText(m_typeCombo, OemToAnsi(typeName.view()));
    }
    showText(m_nameEdit, name, m_nameShown);
}

// ---- the data-type list and the scaling controls ----

int CIOControls::FillDataTypeCombo()
{
    // Rebuilds the list with the types that suit the address now in the edit, and returns 1 when
    // at least one was added. An empty or invalid address leaves the list empty.
    if (!m_typeCombo || !m_value)
        return 0;
    Filling filling;
    CString address, name;
    int16_t indexRegister = 0;
    uint32_t datatype = 0;
    // The address and the current type name have to be read before ResetContent, which drops the
    // selection.
    GetControlTexts(address, indexRegister, datatype, name);
    CString current = m_typeCombo->GetWindowText();
    m_typeCombo->ResetContent();
    int inserted = 0;
    if (!address.IsEmpty() && m_value->IsValidText(address)) {
        // The value serves as a helper in the steps below, so its address and name are saved here
        // and put back after the loop; filling the list must not alter what the user has stored.
        CString keptAddress = m_value->GetAddress();
        CString keptName = m_value->GetName();
        CString bare;
        m_value->AssignText(bare, address);
        DIOValue scratch;
        scratch.SetDriverSlot(m_value->GetDriverSlot(1));
        bool analog = m_value->IsAnalog();
        for (int b = 0; b < 32; ++b) {
            uint32_t bit = uint32_t(1) << b;
            // An analog value is not offered the type whose bit is 1.
            if (bit == 1 && analog)
                continue;
            CString prefix, typeName;
            int16_t key = 0;
            if (!m_value->IsDatatypeSupported(bit) || !m_value->GetDatatypeString(bit, prefix, typeName, key) ||
                typeName.IsEmpty())
                continue;
            // Each type is tried on a scratch value with the address set afresh, so that one round
            // does not affect the next. The type is listed only if its bit is still set afterwards
            // and the scratch value is valid.
            scratch.SetAddress(bare);
            scratch.SetDatatype(bit);
            if (!(scratch.GetDatatype() & bit) || !scratch.IsValid())
                continue;
            int at = 0;
            int count = m_typeCombo->GetCount();
            // Keeps the list ordered by the key from GetDatatypeString. The search stops at the
            // first key that is not smaller, so a later type goes before an earlier one with the
            // same key: keys 5, 2, 5 give 2, the second 5, the first 5.
            while (at < count && int16_t(m_typeCombo->GetItemData(at)) < key)
                ++at;
            at = m_typeCombo->InsertString(at, OemToAnsi(typeName.view()));
            // The key is stored as 16 bits and read back as signed, so -1 is held as 65535 but
            // still sorts before 0.
            m_typeCombo->SetItemData(at, std::uintptr_t(uint16_t(key)));
            inserted = 1;
        }
        m_value->SetAddress(keptAddress);
        m_value->SetName(keptName);
    }
    // Selects the earlier type again; if the new list lacks it, nothing stays selected.
    selectComboText(m_typeCombo, current);
    return inserted;
}

// Fixes the scaling for the hexadecimal types: offset 0, gain 1, scaled range 0 to 1, and the
// controls disabled so that the user cannot change them. Any other type, an unknown name included,
// only enables the controls. With setLimits the bound minimum and maximum become 0 and 1 too.
void CIOControls::applyHexState(const CString& typeText, int setLimits)
{
    const ScalingControls& s = m_scaling;
    uint32_t type = typeText.IsEmpty() ? 0 : datatypeOfName(AnsiToOem(typeText.view()));
    if (!isHex(type)) {
        for (CWnd* w : {s.offsetEdit, s.gainEdit, s.scaledMinimum, s.scaledMaximum, s.third})
            enable(w, TRUE);
        return;
    }
    SetTextIfChanged(s.offsetEdit, "0");
    SetTextIfChanged(s.gainEdit, "1");
    SetTextIfChanged(s.scaledMinimum, "0");
    SetTextIfChanged(s.scaledMaximum, "1");
    if (s.gain)
        *s.gain = 1;
    if (s.offset)
        *s.offset = 0;
    if (setLimits) {
        if (s.minimum)
            *s.minimum = 0;
        if (s.maximum)
            *s.maximum = 1;
    }
    for (CWnd* w : {s.offsetEdit, s.gainEdit, s.scaledMinimum, s.scaledMaximum, s.third})
        enable(w, FALSE);
}

void CIOControls::UpdateScalingEnable()
{
    // Sets only the enabled state and leaves texts and bound numbers alone. With an empty or
    // unknown type nothing changes, whereas applyHexState would enable the controls.
    if (!m_typeCombo)
        return;
    CString text = m_typeCombo->GetWindowText();
    uint32_t type = datatypeOfName(AnsiToOem(text.view()));
    if (!type)
        return;
    BOOL on = isHex(type) ? FALSE : TRUE;
    const ScalingControls& s = m_scaling;
    for (CWnd* w : {s.offsetEdit, s.gainEdit, s.third, s.scaledMinimum, s.scaledMaximum})
        enable(w, on);
}

// Carries a new data type over to the scaling: the bindings are loaded if needed, adjusted for
// hexadecimal types, overwritten with the driver's figures where these are wanted, and stored
// through the page. An empty or unknown type stops before any of this.
void CIOControls::DataTypeChange(int flag)
{
    if (!m_typeCombo)
        return;
    CString text = m_typeCombo->GetWindowText();
    uint32_t type = text.IsEmpty() ? 0 : datatypeOfName(AnsiToOem(text.view()));
    if (!type)
        return;
    ScalingControls& s = m_scaling;
    // While the page has no window, the bindings are loaded first, so that the store at the end
    // does not write back outdated figures.
    if (s.page && !(s.pageWindow && s.pageWindow->IsWindow()))
        s.page->LoadScalingBindings();
    applyHexState(text, flag);
    // Comes after applyHexState, so the driver's limits, gain and offset replace the fixed ones
    // even for a hexadecimal type.
    if (s.useDatatypeInfo)
        if (PLCDriver* d = driver()) {
            int16_t kind = 0, isSigned = 0, width = 0, decimals = 0;
            double minimum = 0, maximum = 0, min2 = 0, max2 = 0, gain = 0, offset = 0;
            if (ok(d->GetDatatypeInfo(type, kind, isSigned, minimum, maximum, min2, max2, gain, offset, width,
                                      decimals))) {
                // %G keeps six significant digits: 65535 is shown in full, but 4294967295 appears
                // as 4.29497E+09. The bound numbers below receive the exact values.
                CString lo(CFormat("%G", min2));
                CString hi(CFormat("%G", max2));
                SetTextIfChanged(s.minimumEdit, lo);
                SetTextIfChanged(s.scaledMinimum, lo);
                SetTextIfChanged(s.maximumEdit, hi);
                SetTextIfChanged(s.scaledMaximum, hi);
                if (s.minimum)
                    *s.minimum = min2;
                if (s.maximum)
                    *s.maximum = max2;
                if (s.gain)
                    *s.gain = gain;
                if (s.offset)
                    *s.offset = offset;
                SetTextIfChanged(s.widthEdit, FormatString("%u", unsigned(uint16_t(width))));
                SetTextIfChanged(s.decimalsEdit, FormatString("%u", unsigned(uint16_t(decimals))));
            }
        }
    if (s.page)
        s.page->StoreScalingBindings();
}

// ---- loading, parsing, storing ----

int CIOControls::UpdateData(int save)
{
    // With save 0 the value is shown in the controls, otherwise the controls are stored in the
    // value. A return of 0 means only that there is no value; it says nothing about the address.
    if (!m_value)
        return 0;
    if (!save) {
        // A value the terminal does not support gets disabled controls, and their texts are left
        // as they were.
        Enable(m_value->IsSupportedByTerminal());
        if (!m_value->IsSupportedByTerminal())
            return 1;
        CString part, name;
        int16_t indexRegister = 0;
        uint32_t datatype = 0;
        m_value->SplitAddress(&part, &indexRegister, &datatype, &name);
        SetDriverIndex(m_value->GetDriverSlot(0));
        showText(m_edit, part, m_addressShown);
        FillDataTypeCombo();
        // Covers the selections made below, so that showing a stored value does not count as a
        // type change.
        Filling filling;
        SetControlTexts(part, indexRegister, datatype, name);
        return 1;
    }
    // An unsupported value was never loaded into the controls, so storing them would overwrite it
    // with unrelated text.
    if (!m_value->IsSupportedByTerminal())
        return 1;
    if (m_edit) {
        CString part, name;
        int16_t indexRegister = 0;
        uint32_t datatype = 0;
        GetControlTexts(part, indexRegister, datatype, name);
        // Stores m_slot, not the resolved slot: a value on slot 0 goes on following the current
        // controller.
        m_value->SetDriverSlot(m_slot);
        // Without a data-type list the address keeps its own type, or
        // takes the driver's: a type of 0 is no type to build with.
        if (!m_typeCombo && !part.IsEmpty()) {
            CString ownPart;
            uint32_t ownType = 0;
            m_value->SplitAddress(&ownPart, nullptr, &ownType, nullptr);
            // With "D10" stored under some type, typing "d10" keeps that type, while "D11" asks
            // the driver for its default and gets 0 if there is none.
            if (ownPart.CompareNoCase(part) == 0 && ownType)
                datatype = ownType;
            else if (PLCDriver* d = driver())
                if (!ok(d->GetDefaultDatatype(part, datatype)))
                    datatype = 0;
        }
        if (part.IsEmpty())
            m_value->SetAddress("");
        else
            m_value->SetFromParts(part, indexRegister, datatype);
        m_value->SetName(name);
    }
    return 1;
}

// Tries one combination of texts on the value and returns 1 when it is taken. The parameters are
// copies, so that ReParse can try again with the original texts after ParseInput has worked on
// them. The caller must have checked m_value.
int CIOControls::parse(CString address, int16_t indexRegister, uint32_t datatype, CString name)
{
    // An empty address is no address: the value is cleared.
    if (address.IsEmpty()) {
        m_value->SetAddress("");
        m_value->SetName("");
        return 1;
    }
    if (!m_nameLookup)
        return parseWithoutLookup(address, indexRegister, datatype, name);
    if (!m_value->ParseInput(address, indexRegister, datatype, name))
        return 0;
    // The name as the parse left it: the typed one, or the one looked up.
    m_value->SetName(name);
    // A data type the address cannot take (the list still shows the type of
    // the address typed before) leaves the value as it was: not taken.
    PLCDriver* d = driver();
    CString built;
    // Only the success of this call matters; the built text is dropped because ParseInput has
    // already filled the value.
    return d && ok(d->BuildIO(address, datatype, indexRegister, built)) ? 1 : 0;
}

int CIOControls::parseWithoutLookup(const CString& address, int16_t indexRegister, uint32_t datatype,
                                    const CString& name)
{
    // Uses the driver alone. A type or index register from the lists wins over one in the address
    // text: with I2 selected and register 3 in the text, 2 is used, while an empty list lets the 3
    // stand. The value is written only after both driver calls succeed, so a refusal leaves its
    // address and name unchanged.
    PLCDriver* d = driver();
    CString part;
    uint32_t splitType = 0;
    int16_t splitIndex = 0;
    if (!d || !ok(d->SplitIO(address, part, splitType, splitIndex)))
        return 0;
    CString built;
    if (!ok(d->BuildIO(part, datatype ? datatype : splitType, indexRegister ? indexRegister : splitIndex, built)))
        return 0;
    m_value->SetAddress(built);
    m_value->SetName(name);
    return 1;
}

// Takes the typed texts into the value and, on success, shows the result in the controls. The
// first try uses the listed type and the second uses type 0; if both fail, the first is repeated,
// so that value and driver end in the state which the typed combination leaves. Station completion
// and the driver's own spelling can each cause another parse, and the returned result belongs to
// the last one that counted.
int CIOControls::ReParse()
{
    if (!m_value)
        return 0;
    CString beforeAddress = m_value->GetAddress();
    CString beforeName = m_value->GetName();
    // The slot is set before the texts are read, because the type name is looked up through the
    // value.
    m_value->SetDriverSlot(m_slot);
    CString address, name;
    int16_t indexRegister = 0;
    uint32_t datatype = 0;
    GetControlTexts(address, indexRegister, datatype, name);

    int result = parse(address, indexRegister, datatype, name);
    SetDriverIndex(m_value->GetDriverSlot(0));
    FillDataTypeCombo();
    // The type in the list may be the one of the address typed before: the
    // address then takes its own (or the driver's) type.
    if (!result && !(result = parse(address, indexRegister, 0, name)))
        parse(address, indexRegister, datatype, name);

    // Compares at the time of each call, so the test after the station completion sees the value
    // as the completion left it.
    auto changed = [&] { return m_value->GetAddress() != beforeAddress || m_value->GetName() != beforeName; };
    if (m_stationCompletion && changed() && !address.IsEmpty()) {
        CString completed;
        // A completed address goes through the same three tries as the typed one, and its result
        // replaces the earlier one even when it is a refusal.
        if (CTSNPStation().AddDefaultStationPrefix(address, completed, GetDriverIndex()) && completed != address) {
            result = parse(completed, indexRegister, datatype, name);
            if (!result && !(result = parse(completed, indexRegister, 0, name)))
                result = parse(completed, indexRegister, datatype, name);
        }
    }
    // A taken address that the driver wrote otherwise gets the driver's
    // own split and type. A refused one stays refused: the value still
    // holds the address from before, which must not stand in for the
    // text the user typed.
    if (result && !address.IsEmpty() &&
        (changed() || m_value->GetAddress().Left(address.GetLength()).CompareNoCase(address) != 0))
        if (PLCDriver* d = driver()) {
            // Reached when the value changed or when its address does not begin with the typed
            // text, ignoring case. Typing "X5" for a stored "X005" qualifies, since "X0" differs
            // from "X5"; "d5" for "D5" alone does not.
            CString part;
            uint32_t splitType = 0;
            int16_t splitIndex = 0;
            uint32_t defaultType = 0;
            // A part equal to the whole address means that the split took nothing off it, so the
            // driver's default type is supplied.
            if (ok(d->SplitIO(m_value->GetAddress(), part, splitType, splitIndex)) && part == m_value->GetAddress() &&
                ok(d->GetDefaultDatatype(part, defaultType)) && defaultType)
                result = parse(part, splitIndex, defaultType, name);
        }
    // After a refusal the controls keep the typed text, so that the user can correct it.
    if (result) {
        CString part, valueName;
        int16_t index = 0;
        uint32_t type = 0;
        m_value->SplitAddress(&part, &index, &type, &valueName);
        SetControlTexts(m_value->IsEmpty() ? CString() : part, index, type, m_value->GetName());
    }
    return result;
}

// Selects the whole address, so that typing replaces it, and scrolls the caret into view.
void CIOControls::focusEdit()
{
    if (!m_edit)
        return;
    m_edit->SetFocus();
    m_edit->SendMessage(EM_SETSEL, 0, -1);
    m_edit->SendMessage(EM_SCROLLCARET);
}

int CIOControls::Validate(int withFocus)
{
    // A group attached without controls (its page never shown) holds what
    // the object stores: nothing was typed, so the stored address is
    // judged as it stands instead of being parsed from an edit it lacks.
    if (!m_edit)
        return validateStored();
    // The parse runs even for a disabled edit, but its result is then not judged: the user could
    // not correct the text.
    int result = ReParse();
    if (!m_edit || !m_edit->IsWindowEnabled())
        return 1;
    CString station;
    // The edit is read again because ReParse may have rewritten it. The station is checked before
    // the parse result, so that a bad station gets its own message instead of a general address
    // error. Station "0" passes without a check.
    if (SplitStationPrefix(takeText(m_edit, m_addressShown), nullptr, &station) && station != "0" &&
        !IsValidTSNPStationText(station, GetDriverIndex())) {
        if (withFocus)
            focusEdit();
        SetErrorText(LoadResString(IDS_INVALID_TSNP_STATION));
        return 0;
    }
    if (!result) {
        // The general text is only the fallback; the driver's own message is preferred and cut to
        // 255 characters.
        CString text = LoadResString(IDS_UNDEFINED_IO_ERROR);
        if (PLCDriver* d = driver()) {
            CString own = d->GetLastErrorText();
            if (!own.IsEmpty())
                text = own.Left(255);
        }
        if (withFocus)
            focusEdit();
        SetErrorText(text);
        return 0;
    }
    if (!m_value->IsValidAddressText(*m_value)) {
        focusEdit();
        return 0;
    }
    return 1;
}

int CIOControls::validateStored()
{
    // No value, an empty address and an unsupported value all count as valid, so an unused group
    // does not block its dialog.
    if (!m_value || m_value->IsEmpty() || !m_value->IsSupportedByTerminal())
        return 1;
    PLCDriver* d = driver();
    if (!d || !ok(d->ValidateIO(m_value->GetAddress()))) {
        CString text = LoadResString(IDS_UNDEFINED_IO_ERROR);
        if (d) {
            CString own = d->GetLastErrorText();
            if (!own.IsEmpty())
                text = own.Left(255);
        }
        SetErrorText(text);
        return 0;
    }
    return m_value->IsValidAddressText(*m_value) ? 1 : 0;
}

// ---- notifications ----

int CIOControls::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Dispatches by the control that sent the message, not by its number, so one handler works for
    // any group in any dialog. The notification code is the high word of wParam: 0x02000210 gives
    // 0x0200, EN_KILLFOCUS. Each path returns 0, so the result does not tell the caller whether
    // the message was used.
    if (!m_value)
        return 0;
    CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    if (!control)
        return 0;
    UINT code = UINT((wParam >> 16) & 0xFFFF);
    auto takeTexts = [this] {
        CString address, name;
        int16_t indexRegister = 0;
        uint32_t datatype = 0;
        GetControlTexts(address, indexRegister, datatype, name);
        // Simpler than ReParse: there is no second try with another type and no station
        // completion. An empty or refused address leaves the controls as they are.
        if (address.IsEmpty() || !m_value->ParseInput(address, indexRegister, datatype, name))
            return;
        CString part, valueName;
        int16_t index = 0;
        uint32_t type = 0;
        m_value->SplitAddress(&part, &index, &type, &valueName);
        SetControlTexts(part, index, type, m_value->GetName());
    };
    if (control == m_edit) {
        // Parsing waits until the edit loses the focus, since a half-typed address would be
        // refused or rewritten under the user's hands.
        if (code == EN_KILLFOCUS)
            ReParse();
    } else if (control == m_button) {
        // A choice the browser wrote into the controls is taken at once.
        if (code == BN_CLICKED && g_browser && g_browser(*this, m_button->GetParent()))
            ReParse();
    } else if (control == m_indexCombo) {
        if (code == CBN_KILLFOCUS)
            takeTexts();
    } else if (control == m_typeCombo) {
        if (code == CBN_KILLFOCUS) {
            takeTexts();
        } else if (code == CBN_SETFOCUS) {
            // The address may have changed since the list was last filled, so the types are worked
            // out again before the user chooses.
            FillDataTypeCombo();
            m_typeCombo->SetEditSel(0, -1);
        } else if (code == CBN_SELENDOK) {
            // The 1 makes a hexadecimal type chosen by the user reset the bound limits as well;
            // selections made by code pass 0.
            DataTypeChange(1);
        }
    }
    return 0;
}
