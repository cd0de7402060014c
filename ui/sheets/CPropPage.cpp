/*
 * Edits the digital and analog properties of an object: the list shows the predefined titles plus
 * those found in the container, and a marked entry has a DProp behind its item data. Input passes
 * through a scratch property, one for each mode, to which the signal group is attached.
 * SelectEntry commits the entry being left before showEntry loads the next one, and commit
 * verifies the scratch and then replaces the stored property. Changing m_mode changes the scratch,
 * so the group has to be attached again afterwards.
 */
#include "ui/sheets/CPropPage.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Gdi.h"

#include "strings/sheets.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropPage, CTabCtrlDialogGeneral)

namespace {

// The data types whose element count the length gives: the drivers'
// 16-bit arrays and strings.
constexpr uint32_t kPropPageArrayType = 0x10000;
constexpr uint32_t kPropPageStringType = 0x20000;
constexpr int kPropPageMaxLength = 65535;

} // namespace

// The profile setting is read once, here; updateModeControls uses it to show or hide the controls
// for adding a property by name.
CPropPage::CPropPage(UINT tabTextId, DBase* edited)
    : CTabCtrlDialogGeneral(IDD), m_edited(edited), m_special(GetProfileString("Settings", "SpecialProperty") == "Yes")
{
    (void)tabTextId;
}

int CPropPage::kind() const { return m_edited ? m_edited->GetTypeId() : 0; }

BOOL CPropPage::OnInitDialog()
{
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_addressEdit.SubclassDlgItem(IDC_ADDRESS, this);
    m_ioButton.SubclassDlgItem(IDC_IO, this);
    m_typeCombo.SubclassDlgItem(IDC_DATATYPE, this);
    m_offEdit.SubclassDlgItem(IDC_OFF, this);
    m_onEdit.SubclassDlgItem(IDC_ON, this);
    CTabCtrlDialogGeneral::OnInitDialog();
    Load();
    return TRUE;
}

void CPropPage::DoDataExchange(CDataExchange* dx)
{
    if (dx->m_bSaveAndValidate) {
        m_offText = m_offEdit.GetWindowText();
        m_onText = m_onEdit.GetWindowText();
    } else {
        m_offEdit.SetWindowText(m_offText);
        m_onEdit.SetWindowText(m_onText);
    }
    DDX_Radio(dx, IDC_DIGITAL, m_mode);
    DDX_Text(dx, IDC_SPECIAL_NAME, m_specialName);
    DDX_Text(dx, IDC_DESCRIPTION, m_description);
    DDX_Text(dx, IDC_LENGTH, m_length);
    CWnd* length = GetDlgItem(IDC_LENGTH);
    // The range from 1 applies only while a length can be entered. Types without a count hold
    // length 0, which would otherwise fail and block each exchange.
    if (length && length->IsWindowVisible() && length->IsWindowEnabled())
        DDV_MinMaxUInt(dx, unsigned(m_length), 1, kPropPageMaxLength);
}

// Null stands for an entry without a property as well as for an index outside the list; the
// callers treat both alike.
DProp* CPropPage::GetEntryProperty(int index) const
{
    if (index < 0 || index >= m_list.GetCount())
        return nullptr;
    return reinterpret_cast<DProp*>(m_list.GetItemData(index));
}

int CPropPage::findExact(const CString& text) const
{
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString entry;
        m_list.GetText(i, entry);
        if (entry == text)
            return i;
    }
    return -1;
}

CString CPropPage::fromOem(const CWnd& edit, const CString& text, CString& shown) const
{
    shown = text;
    return OemTextForControl(text, &edit);
}

CString CPropPage::toOem(const CWnd& edit, const CString& text, const CString& shown) const
{
    return OemTextFromControl(text, &edit, shown);
}

void CPropPage::Load()
{
    m_loading = true;
    m_container = m_edited ? m_edited->GetDynamics() : nullptr;
    // Read before ResetContent, which clears the selection, and restored by index at the end.
    const int selected = m_list.GetCurSel();
    m_list.ResetContent();
    if (m_edited && (m_edited->CanHaveDigitalProperty() || m_edited->CanHaveAnalogProperty())) {
        CString title;
        // An id of 0 ends the predefined titles. An empty title is skipped, but the count goes on.
        for (int n = 0; unsigned id = DProp::GetPropertyTitle(title, kind(), n); ++n)
            if (!title.IsEmpty())
                m_list.SetItemHelpId(m_list.AddString(title), int(id));
        POSITION p;
        for (DBase* child = m_container ? m_container->GetFirst(p) : nullptr; child; child = m_container->GetNext(p)) {
            auto* property = dynamic_cast<DProp*>(child);
            if (!property)
                continue;
            CString name;
            DProp::TitleOfKeyword(name, property->m_PropertyName.GetString(), kind());
            int index = findExact(name);
            // A property whose title is not predefined still gets an entry, appended with the help
            // id that showEntry recognises.
            if (index < 0) {
                index = m_list.AddString(name);
                m_list.SetItemHelpId(index, int(IDS_NOT_PREDEFINED));
            }
            m_list.SetMark(index, 1);
            // The entry borrows the property from the container; commit and removeProperty have to
            // keep this pointer current.
            m_list.SetItemData(index, reinterpret_cast<std::uintptr_t>(property));
        }
    }
    bindGroup();
    updateModeControls();
    int widest = 0;
    {
        CClientDC dc(&m_list);
        // Text is measured in the list's own font, since the context starts with another one. The
        // old font goes back before the context ends.
        CFont* previous = dc.SelectObject(m_list.GetFont());
        for (int i = 0; i < m_list.GetCount(); ++i) {
            CString text;
            m_list.GetText(i, text);
            widest = std::max(widest, int(dc.GetTextExtent(text).cx));
        }
        dc.SelectObject(previous);
    }
    m_list.SetHorizontalExtent(widest);
    m_list.SetCurSel(selected);
    m_loading = false;
}

void CPropPage::bindGroup()
{
    attachScratch();
    m_group.UpdateData(0);
}

// Points the group at the signal of the current scratch without changing what the controls show;
// bindGroup does that in addition.
void CPropPage::attachScratch()
{
    m_group.Attach(GetDlgItem(IDC_SIGNAL_LABEL), &m_addressEdit, &m_ioButton, nullptr, &m_typeCombo,
                   GetDlgItem(IDC_IO_NAME), &scratch().m_IO);
}

void CPropPage::updateModeControls()
{
    const bool analog = m_mode == kModeAnalog;
    const int lengthShow = analog ? SW_SHOW : SW_HIDE;
    const int valuesShow = analog ? SW_HIDE : SW_SHOW;
    for (int id : {IDC_LENGTH, IDC_LENGTH_LABEL})
        GetDlgItem(id)->ShowWindow(lengthShow);
    for (int id : {IDC_OFF, IDC_OFF_LABEL, IDC_ON, IDC_ON_LABEL})
        GetDlgItem(id)->ShowWindow(valuesShow);
    m_typeCombo.EnableWindow(analog);
    for (int id : {IDC_SPECIAL_GROUP, IDC_SPECIAL_NAME, IDC_ADD})
        GetDlgItem(id)->ShowWindow(m_special ? SW_SHOW : SW_HIDE);

    CString address, name;
    int16_t indexRegister = 0;
    uint32_t datatype = 0;
    // The type is taken from the controls, not the scratch, so the length follows what is on
    // screen.
    m_group.GetControlTexts(address, indexRegister, datatype, name);
    const bool counted = datatype == kPropPageArrayType || datatype == kPropPageStringType;
    for (int id : {IDC_LENGTH, IDC_LENGTH_LABEL})
        GetDlgItem(id)->EnableWindow(counted);
    // Member and box are both set to 0, so that a length from an earlier type is not stored with
    // one that has no count.
    if (!counted) {
        m_length = 0;
        SetDlgItemInt(IDC_LENGTH, 0);
    }
}

void CPropPage::showEntry(int index)
{
    CString help;
    const int helpId = m_list.GetItemHelpId(index);
    if (helpId == int(IDS_NOT_PREDEFINED)) {
        m_description = LoadResString(IDS_NOT_PREDEFINED);
    } else {
        help = helpId ? LoadResString(UINT(helpId)) : CString();
        // The description is what follows the first line feed: in "Name\nText" it is found at 4
        // and Mid(5) gives "Text". A help text without one counts as having no description.
        const int lineFeed = help.Find('\n');
        m_description = lineFeed < 0 ? LoadResString(IDS_NO_DESCRIPTION) : help.Mid(lineFeed + 1);
    }
    if (DProp* property = GetEntryProperty(index)) {
        DProp::TitleOfKeyword(m_specialName, property->m_PropertyName.GetString(), kind());
        // The mode has to be set before scratch() is called, as it selects which scratch receives
        // the signal.
        m_mode = dynamic_cast<DAnaProp*>(property) ? kModeAnalog : kModeDigital;
        scratch().m_IO = property->m_IO;
        m_offText = fromOem(m_offEdit, property->m_OffValue.GetString(), m_offShown);
        m_onText = fromOem(m_onEdit, property->m_OnValue.GetString(), m_onShown);
        m_length = int(property->m_Length.GetValue());
    } else {
        // An entry without a property keeps the current mode and starts with an empty signal,
        // empty texts and length 0.
        CString ignored;
        scratch().m_IO.AssignText(ignored, "");
        scratch().m_IO.SetDriverSlot(0);
        m_offText = fromOem(m_offEdit, CString(), m_offShown);
        m_onText = fromOem(m_onEdit, CString(), m_onShown);
        m_length = 0;
    }
    bindGroup();
}

int CPropPage::SelectEntry(PageValidationResult* result)
{
    // The list has already moved its selection, so a refused commit puts it back on the entry
    // being left. An emptied address is allowed here and removes that entry's property.
    if (m_previous >= 0 && !commit(m_previous, result, true)) {
        m_list.SetCurSel(m_previous);
        return 0;
    }
    m_previous = m_list.GetCurSel();
    if (m_previous >= 0) {
        showEntry(m_previous);
        UpdateData(FALSE);
        updateModeControls();
    }
    SetModified(TRUE);
    return 1;
}

void CPropPage::removeProperty(int index)
{
    // The pointer is fetched first, because clearing the item data below would lose it.
    DProp* property = GetEntryProperty(index);
    m_list.SetMark(index, 0);
    m_list.SetItemData(index, 0);
    m_list.Invalidate();
    if (property && m_container)
        m_container->DeleteAt(m_container->Find(property));
    SetModified(TRUE);
}

// Stores the controls as the property of the entry at index. Returns 1 when done or when there is
// nothing to store into, and 0 when the input is refused. With a result given, the faulty control
// is reported there; without one it gets the focus and the error is shown.
int CPropPage::commit(int index, PageValidationResult* result, bool allowEmpty)
{
    if (!m_container)
        return 1;
    if (!UpdateData(TRUE))
        return 0;
    m_group.UpdateData(1);
    DProp& s = scratch();
    if (allowEmpty && s.m_IO.IsEmpty()) {
        if (GetEntryProperty(index))
            removeProperty(index);
        updateModeControls();
        return 1;
    }
    m_group.ValidateWithFocus();
    // Read a second time, so the scratch holds what the controls contain after validation.
    m_group.UpdateData(1);
    CString title, keyword;
    m_list.GetText(index, title);
    // An entry that was added by name has no keyword of its own, so its title is stored as the
    // keyword.
    if (!DProp::KeywordOfTitle(title, keyword, kind()))
        keyword = title;
    s.m_PropertyName.SetText(keyword);
    s.m_OnValue.SetText(toOem(m_onEdit, m_onText, m_onShown));
    s.m_OffValue.SetText(toOem(m_offEdit, m_offText, m_offShown));
    s.m_Length.SetValue(m_length);

    DDataField* offending = nullptr;
    const int code = m_mode == kModeAnalog ? m_analog.VerifyProperty(offending) : m_digital.VerifyProperty(offending);
    if (code) {
        // The addresses are compared with the fields of s, which is the scratch of the mode just
        // verified.
        CWnd* control = offending == &s.m_IO         ? static_cast<CWnd*>(&m_addressEdit)
                        : offending == &s.m_OffValue ? static_cast<CWnd*>(&m_offEdit)
                        : offending == &s.m_OnValue  ? static_cast<CWnd*>(&m_onEdit)
                        : offending == &s.m_Length   ? GetDlgItem(IDC_LENGTH)
                                                     : nullptr;
        if (result) {
            result->SetControl(control);
        } else {
            if (control)
                control->SetFocus();
            ShowLastError();
        }
        return 0;
    }
    // The old property is replaced, not changed, because digital and analog ones are different
    // classes and the mode may have switched. This comes after the check, so refused input leaves
    // the old one in place.
    if (DProp* old = GetEntryProperty(index))
        m_container->DeleteAt(m_container->Find(old));
    DProp* property = m_mode == kModeAnalog ? static_cast<DProp*>(new DAnaProp) : new DDigProp;
    m_list.SetItemData(index, reinterpret_cast<std::uintptr_t>(property));
    m_list.SetMark(index, 1);
    m_list.Invalidate();
    m_container->AddTail(property);
    property->CopyFrom(&s);
    SetModified(TRUE);
    return 1;
}

void CPropPage::onUpdate()
{
    const int index = m_list.GetCurSel();
    // An empty address is not taken as a deletion here; it goes on to verification like other
    // input.
    if (index >= 0 && m_container)
        commit(index, nullptr, false);
}

void CPropPage::onClear()
{
    const int index = m_list.GetCurSel();
    if (index >= 0 && GetEntryProperty(index)) {
        // Entry and container are both released, then the signal, texts and length are emptied so
        // the controls match an entry without a property.
        m_list.SetMark(index, 0);
        DProp* property = GetEntryProperty(index);
        m_list.SetItemData(index, 0);
        m_list.Invalidate();
        if (m_container)
            m_container->DeleteAt(m_container->Find(property));
        CString ignored;
        scratch().m_IO.AssignText(ignored, "");
        m_group.UpdateData(0);
        m_offText = fromOem(m_offEdit, CString(), m_offShown);
        m_onText = fromOem(m_onEdit, CString(), m_onShown);
        m_length = 0;
    }
    if (index >= 0) {
        UpdateData(FALSE);
        SetModified(TRUE);
    }
    updateModeControls();
}

void CPropPage::onAdd()
{
    if (!UpdateData(TRUE))
        return;
    // Adds a list entry only; a property comes into being when the entry is committed. A name
    // already listed is not added again.
    if (findExact(m_specialName) < 0)
        m_list.SetItemHelpId(m_list.AddString(m_specialName), int(IDS_NOT_PREDEFINED));
}

void CPropPage::onMode()
{
    // UpdateData overwrites m_mode from the radio buttons, so the old mode is saved to find the
    // scratch used until now.
    const int before = m_mode;
    if (!UpdateData(TRUE))
        return;
    const int now = m_mode;
    if (now != before) {
        // The scratch of the mode shown so far gives its controller.
        m_mode = before;
        const int slot = scratch().m_IO.GetDriverSlot(1);
        m_mode = now;
        scratch().m_IO.SetDriverSlot(slot);
        // Attached without refreshing the controls, so an address already typed survives the
        // change of mode.
        attachScratch();
    }
    updateModeControls();
}

BOOL CPropPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_group.OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (!m_loading) {
        if (id == IDC_LIST && code == LBN_SELCHANGE) {
            SelectEntry();
            return TRUE;
        }
        if (id == IDC_DATATYPE && code == CBN_SELENDOK) {
            // The chosen type goes into the scratch, then the length is enabled or reset to suit
            // it.
            m_group.UpdateData(1);
            updateModeControls();
            return TRUE;
        }
        if (code == BN_CLICKED) {
            switch (id) {
            case IDC_UPDATE:
                onUpdate();
                return TRUE;
            case IDC_CLEAR:
                onClear();
                return TRUE;
            case IDC_ADD:
                onAdd();
                return TRUE;
            case IDC_DIGITAL:
            case IDC_ANALOG:
                onMode();
                return TRUE;
            default:
                break;
            }
        }
    }
    return CTabCtrlDialogGeneral::OnCommand(wParam, lParam);
}
