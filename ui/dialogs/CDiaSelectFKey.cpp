/*
 * Lets the user pick a free function key, or edit the display signal of a target block. The key
 * dialogs share one base that builds, checks and reads the radios; the local and global dialogs
 * supply the key set and key list through keySet and keyList, and the local one adds the key
 * field's text. The signal dialog stands apart: its control group writes straight into the target
 * block, so it keeps a copy to put back on Cancel.
 */
#include "ui/dialogs/CDiaSelectFKey.h"

#include "encoders/TOBlock.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DProject.h"
#include "strings/keys.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

IMPLEMENT_DYNAMIC(CDiaSelectFKeyBase, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSelectFKeyLocal, CDiaSelectFKeyBase)
IMPLEMENT_DYNAMIC(CDiaSelectFKeyGlobal, CDiaSelectFKeyBase)
IMPLEMENT_DYNAMIC(CDiaSelectFKeyIO, CDiaGeneral)

namespace {

void selectFKeyEnable(CWnd* dialog, int id, bool on)
{
    if (CWnd* c = dialog->GetDlgItem(id))
        c->EnableWindow(on ? TRUE : FALSE);
}

} // namespace

// ----- the key radios

CDiaSelectFKeyBase::CDiaSelectFKeyBase(UINT templateId, DProject* project, DBlock* target, Terminal* terminal,
                                       CWnd* parent)
    : CDiaGeneral(templateId, parent), m_project(project), m_target(target), m_terminal(terminal)
{
}

// Without a set or a list no key is free, so InitControls disables the radios and OK.
bool CDiaSelectFKeyBase::IsFree(int n) const
{
    const TKey* set = keySet();
    const DKeyContainer* list = keyList();
    return set && list && set->Contains(n) && !list->FindKey(n);
}

// The parts are joined with tabs, which become spaces at the end. A jump from key 3 to block 12
// named PUMP starts with "F3" and ends with "12 PUMP"; if the block does not exist, a resource
// text takes the place of its name.
CString CDiaSelectFKeyBase::DescribeKey(int n) const
{
    CString name = FormatString("F%d", n);
    const DKeyContainer* list = keyList();
    if (!list)
        return name;
    DKey key(n);
    list->GetKeyCopy(n, key);
    if (key.IsEmpty())
        return name;
    const int type = key.m_Type.GetValue();
    CString line = name + "\t" + key.m_Type.GetText();
    if (KeyAction::TakesValue(type) && key.m_Value.IsSupportedByTerminal())
        line += FormatString(" %u", unsigned(key.m_Value.GetValue()));
    if (type == KeyAction::BlockJump) {
        const unsigned no = unsigned(key.m_BlockNo.GetValue());
        DBlockContainer* blocks = m_project ? m_project->GetBlockContainer() : nullptr;
        DBlock* block = blocks ? blocks->FindBlock(no) : nullptr;
        line += FormatString("\t%u ", no);
        line += block ? OemToAnsi(block->m_Name.GetText().view()) : LoadResString(IDS_FKEY_MISSING_BLOCK);
    } else if (!key.m_IO.IsEmpty()) {
        line += "\t" + OemToAnsi(key.m_IO.FormatWithController(0).view());
    }
    line.Replace('\t', ' ');
    return line;
}

int CDiaSelectFKeyBase::preferredKey() const
{
    for (int n = 1; n <= kKeyRadios; ++n)
        if (IsFree(n))
            return n;
    return 0;
}

int CDiaSelectFKeyBase::checkedKey() const
{
    for (int n = 1; n <= kKeyRadios; ++n)
        if (IsDlgButtonChecked(IDC_FIRST_KEY + n - 1))
            return n;
    return 0;
}

void CDiaSelectFKeyBase::InitControls()
{
    for (int n = 1; n <= kKeyRadios; ++n) {
        // The radio ids must stay consecutive: key 5 is 736 + 5 - 1 = 740, and key 22 is 757,
        // IDC_LAST_KEY.
        const int id = IDC_FIRST_KEY + n - 1;
        const bool free = IsFree(n);
        // Only a taken or unavailable key gets a new label; a free one keeps the label of the
        // dialog template.
        if (!free)
            SetDlgItemText(id, DescribeKey(n));
        selectFKeyEnable(this, id, free);
        CheckDlgButton(id, 0);
    }
    const int first = preferredKey();
    if (first)
        CheckDlgButton(IDC_FIRST_KEY + first - 1, 1);
    selectFKeyEnable(this, IDOK, first != 0);
    // Runs after a radio is checked, since the local dialog's onKeyChosen reads checkedKey.
    onKeyChosen();
    CDiaGeneral::InitControls();
}

BOOL CDiaSelectFKeyBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    if (id >= IDC_FIRST_KEY && id <= IDC_LAST_KEY && ((wParam >> 16) & 0xFFFF) == BN_CLICKED) {
        // The radios are not one group: one key checked at a time.
        for (int other = IDC_FIRST_KEY; other <= IDC_LAST_KEY; ++other)
            CheckDlgButton(other, other == id ? 1 : 0);
        onKeyChosen();
    }
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDiaSelectFKeyBase::OnOK()
{
    const int key = checkedKey();
    // With no key checked the base is not called, so the dialog stays open and m_keyNo keeps its
    // value.
    if (!key)
        return;
    m_keyNo = key;
    CDiaGeneral::OnOK();
}

// ----- local keys and the key field

CDiaSelectFKeyLocal::CDiaSelectFKeyLocal(DProject* project, DBlock* source, DBlock* target, Terminal* terminal,
                                         CWnd* parent)
    : CDiaSelectFKeyBase(IDD, project, target, terminal, parent), m_source(source)
{
}

const TKey* CDiaSelectFKeyLocal::keySet() const { return m_terminal ? m_terminal->GetFunctionKeys2() : nullptr; }

const DKeyContainer* CDiaSelectFKeyLocal::keyList() const { return m_source ? m_source->GetLocalKeys() : nullptr; }

bool CDiaSelectFKeyLocal::hasKeyField(int n) const
{
    if (!m_terminal)
        return false;
    // A graphic block labels a key beside it where the model has a place.
    CRect area;
    int placement = 0;
    if (m_source && m_source->IsGraphicBlock() && m_terminal->GetFunctionKeyLabelArea(n, area, placement) &&
        placement != 0)
        return true;
    // A graphic block whose label placement is 0 comes down to this test too. It needs both a key
    // field encoder and the key in GetKeys, a different set from the one the radios use.
    const TKey* fieldKeys = m_terminal->GetKeys();
    return m_terminal->GetKeyFieldEncoder() && fieldKeys && fieldKeys->Contains(n);
}

// Prefers the lowest free key that is also in GetKeys. If F1 and F5 are free and only F5 is in
// that set, F5 is checked; if no free key is in it, the base picks the lowest free one, here F1.
int CDiaSelectFKeyLocal::preferredKey() const
{
    for (int n = 1; n <= kKeyRadios; ++n)
        if (IsFree(n) && m_terminal && m_terminal->GetKeys() && m_terminal->GetKeys()->Contains(n))
            return n;
    return CDiaSelectFKeyBase::preferredKey();
}

void CDiaSelectFKeyLocal::DoDataExchange(CDataExchange* dx)
{
    CDiaSelectFKeyBase::DoDataExchange(dx);
    DDX_Check(dx, IDC_INSERT_KEY_FIELD, m_insertKeyField);
    // IDC_TEXT is exchanged twice, so the one edit serves both the 8-bit text and the wide one.
    DDX_Text(dx, IDC_TEXT, m_text);
    DDX_UniText(dx, IDC_TEXT, m_wideText, m_edit);
}

void CDiaSelectFKeyLocal::SetText(const CString& oem, const CStringW& wide)
{
    // The original bytes are kept beside the converted text because GetText needs them to convert
    // back.
    m_textOem = oem;
    m_text = OemTextForControl(oem, &m_edit);
    m_wideText = wide;
}

// The letters the user left of the text given keep their bytes.
CString CDiaSelectFKeyLocal::GetText() const { return OemTextFromControl(m_text, &m_edit, m_textOem); }

void CDiaSelectFKeyLocal::InitControls()
{
    m_edit.SubclassDlgItem(IDC_TEXT, this);
    // As long as the model lets a block name be.
    auto* blockEncoder = m_terminal ? dynamic_cast<TOBlock*>(m_terminal->GetBlockEncoder()) : nullptr;
    // The limit is 30 when there is no terminal or its block encoder is not a TOBlock.
    m_edit.SendMessage(EM_LIMITTEXT, WPARAM(blockEncoder ? blockEncoder->GetMaxNameLength() : 30));
    // This has to follow the subclassing, as the exchange uses m_edit, and to precede the base
    // call: onKeyChosen then clears the check box again if the first key has no key field.
    UpdateData(FALSE);
    CDiaSelectFKeyBase::InitControls();
}

void CDiaSelectFKeyLocal::onKeyChosen()
{
    const int key = checkedKey();
    const bool field = key != 0 && hasKeyField(key);
    // The box is set from m_insertKeyField, which stays unchanged here. While it is 1, moving to a
    // key without a field clears the box, and moving back to one with a field checks it again.
    CheckDlgButton(IDC_INSERT_KEY_FIELD, field && m_insertKeyField ? 1 : 0);
    for (int id : {int(IDC_INSERT_KEY_FIELD), int(IDC_TEXT_LABEL)})
        selectFKeyEnable(this, id, field);
    m_edit.EnableWindow(field ? TRUE : FALSE);
}

// ----- global keys

CDiaSelectFKeyGlobal::CDiaSelectFKeyGlobal(DProject* project, DBlock* target, Terminal* terminal, CWnd* parent)
    : CDiaSelectFKeyBase(IDD, project, target, terminal, parent)
{
}

const TKey* CDiaSelectFKeyGlobal::keySet() const { return m_terminal ? m_terminal->GetFunctionKeys() : nullptr; }

const DKeyContainer* CDiaSelectFKeyGlobal::keyList() const
{
    return m_project ? m_project->GetKeyContainer() : nullptr;
}

// ----- the display signal of the target

CDiaSelectFKeyIO::CDiaSelectFKeyIO(DBlock* target, CWnd* parent) : CDiaGeneral(IDD, parent), m_target(target) {}

void CDiaSelectFKeyIO::InitControls()
{
    if (m_target) {
        m_addressEdit.SubclassDlgItem(IDC_ADDRESS, this);
        m_ioButton.SubclassDlgItem(IDC_IO, this);
        // The group parses into the block's signal as it checks it.
        m_opened = m_target->m_IODisplay;
        // The copy in m_opened is taken before this call, because from here on the group works on
        // the block's own signal.
        m_group.Init(GetDlgItem(IDC_LABEL), &m_addressEdit, &m_ioButton, nullptr, nullptr, GetDlgItem(IDC_IO_NAME),
                     &m_target->m_IODisplay);
        m_attached = true;
    }
    CDiaGeneral::InitControls();
}

int CDiaSelectFKeyIO::Validate()
{
    // Without a target block nothing is attached, and the dialog can never be confirmed.
    if (!m_attached || !CDiaGeneral::Validate())
        return 0;
    // A key that sets no signal would show nothing.
    if (m_addressEdit.GetWindowText().Trim().IsEmpty()) {
        m_addressEdit.SetFocus();
        return 0;
    }
    // The order matters: the group's check parses the address into the block's signal, and only
    // then does IsEmpty tell whether a signal came out of it.
    return m_group.ValidateWithFocus() && !m_target->m_IODisplay.IsEmpty();
}

void CDiaSelectFKeyIO::Apply()
{
    CDiaGeneral::Apply();
    m_group.UpdateData(1);
}

void CDiaSelectFKeyIO::OnCancel()
{
    // Validate may have changed the block even if OK was refused, so Cancel has to write the
    // signal back. The cast assigns just the DIOValue part, which is all that m_opened holds.
    if (m_attached)
        static_cast<DIOValue&>(m_target->m_IODisplay) = m_opened;
    CDiaGeneral::OnCancel();
}

BOOL CDiaSelectFKeyIO::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_attached)
        m_group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}
