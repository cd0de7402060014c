/*
 * Edits a key field's size and key texts in m_copy, which the constructor fills from the caller's
 * key field. GetBinding ties the copy's fields to the dialog's members, and DoDataExchange ties
 * those to the controls. UpdateControls derives what is enabled from the radio buttons and the
 * terminal's key set. Validate stores the members into the copy and has the encoder check it; only
 * Apply writes the copy back to the caller's field.
 */
#include "ui/dialogs/DiaKeyField.h"

#include "docmodel/ErrorRecord.h"
#include "encoders/TOKeyField.h"
#include "platform/base/CodePage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/CLangTool.h"
#include "project/DBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/framework/BindingTable.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(DiaKeyField, CDiaGeneral)

const int DiaKeyField::kUpperEdits[kPositions] = {540, 542, 544, 546, 548, 550};
// Both tables are indexed by key position. From position 1 on the lower id is one less than the
// upper, as 541 and 542, but position 0 has 529 and 540, so the ids are listed, not computed.
const int DiaKeyField::kLowerEdits[kPositions] = {529, 541, 543, 545, 547, 549};

namespace {

// The key field is copied keeping the message-library entries of its
// texts, then copying goes back to the project's default.
constexpr int kKeyFieldKeepIndex = 0;
constexpr int kKeyFieldDefaultCopy = 2;

// The copy mode belongs to the project's language tool, not to this copy, so it must be set back
// right after the assignment or later copies would run in the keep mode. Without a language tool
// this is a plain assignment.
void keyFieldCopy(DKeyField& to, const DKeyField& from)
{
    DProject* project = GetProject();
    CLangTool* lang = project ? project->GetLangTool() : nullptr;
    if (lang)
        lang->SetCopyMode(kKeyFieldKeepIndex);
    to = from;
    if (lang)
        lang->SetCopyMode(kKeyFieldDefaultCopy);
}

void keyFieldEnable(CWnd* dialog, int id, bool on)
{
    if (CWnd* c = dialog->GetDlgItem(id))
        c->EnableWindow(on ? TRUE : FALSE);
}

// Removes only spaces, and only in front: "  Stop " becomes "Stop ". A text of nothing but spaces
// becomes empty.
CString keyFieldWithoutLeadingBlanks(const CString& text)
{
    const std::string_view v = text.view();
    const size_t first = v.find_first_not_of(' ');
    return first == std::string_view::npos ? CString() : CString(std::string(v.substr(first)).c_str());
}

} // namespace

DiaKeyField::DiaKeyField(DKeyField* keyField, int focusKey, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_field(keyField), m_focusKey(focusKey)
{
    // Without a key field the dialog works on a default copy, and Apply then writes nothing.
    if (m_field)
        keyFieldCopy(m_copy, *m_field);
    for (int id : {IDC_DISABLED, IDC_ONE_LINE, IDC_TWO_LINES, IDC_UPPER_ONLY})
        CWnd::OnCommand(id, [this] { UpdateControls(); });
}

// Null also when the terminal's keys are of another type than TFKey, so callers have to check it.
TFKey* DiaKeyField::keySet()
{
    Terminal* terminal = GetTerminal();
    return terminal ? dynamic_cast<TFKey*>(terminal->GetKeys()) : nullptr;
}

// Limits the set to the positions the dialog has: 8 keys give 6, and no key set gives 0.
int DiaKeyField::keyCount() const
{
    TFKey* keys = keySet();
    return keys ? std::clamp(keys->GetCount(), 0, int(kPositions)) : 0;
}

bool DiaKeyField::unicodeTexts() const
{
    DProject* project = GetProject();
    return project && project->UseUnicodeTexts();
}

// The bindings point into m_copy, not into the caller's key field, so storing them does not touch
// the original. The blocks are built on each call because the number of keys depends on the
// current terminal.
int DiaKeyField::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<DiaKeyField, DKeyField>;
    using Block = BindingBlock<DiaKeyField, DKeyField>;
    static constexpr Row head[] = {
        Row{field<&DKeyField::m_Size>, longMember<&DiaKeyField::m_sizeIndex>, IDC_SIZE_GROUP}.windows(
            {IDC_DISABLED, IDC_ONE_LINE, IDC_TWO_LINES}),
        {field<&DKeyField::m_ShowEmpty>, longMember<&DiaKeyField::m_showEmpty>, IDC_SHOW_EMPTY},
    };
    // Each key's upper and lower text.
    static constexpr Row keys[] = {
        Row{limitedField<&DKeyField::m_Upper>,
            textMember<&DiaKeyField::m_upper, &DiaKeyField::m_upperW, &DiaKeyField::unicodeTexts>}
            .controls(kUpperEdits),
        Row{limitedField<&DKeyField::m_Lower>,
            textMember<&DiaKeyField::m_lower, &DiaKeyField::m_lowerW, &DiaKeyField::unicodeTexts>}
            .controls(kLowerEdits)
            .windows({IDC_KEY_LABEL_FIRST}),
    };
    const Block blocks[] = {{head}, {keys, keyCount()}};
    return FillBinding(blocks, index, *this, &m_copy, binding, this);
}

void DiaKeyField::PreInitDialog()
{
    TFKey* keys = keySet();
    // With a first key of 1, position 2 is labelled F3. Positions beyond the key count get an
    // empty label. DoDataExchange writes the labels to the dialog later.
    for (int k = 0; k < kPositions; ++k)
        m_labels[k] = k < keyCount() && keys ? FormatString("F%d", keys->GetFirst() + k) : CString();
    CDiaGeneral::PreInitDialog();
}

void DiaKeyField::DoDataExchange(CDataExchange* dx)
{
    CDiaGeneral::DoDataExchange(dx);
    DDX_Radio(dx, IDC_DISABLED, m_sizeIndex);
    DDX_Check(dx, IDC_SHOW_EMPTY, m_showEmpty);
    for (int k = 0; k < kPositions; ++k) {
        // The edit controls are bound before the text transfers, since DDX_UniText works through
        // these objects. Each edit is exchanged with both a CString and a CStringW member.
        DDX_Control(dx, kUpperEdits[k], m_upperEdits[k]);
        DDX_Control(dx, kLowerEdits[k], m_lowerEdits[k]);
        DDX_Text(dx, kUpperEdits[k], m_upper[k]);
        DDX_Text(dx, kLowerEdits[k], m_lower[k]);
        DDX_UniText(dx, kUpperEdits[k], m_upperW[k], m_upperEdits[k]);
        DDX_UniText(dx, kLowerEdits[k], m_lowerW[k], m_lowerEdits[k]);
        // The labels are output only, so they are skipped when the controls are read.
        if (!dx->m_bSaveAndValidate)
            SetDlgItemText(IDC_KEY_LABEL_FIRST + k, m_labels[k]);
    }
}

BOOL DiaKeyField::OnInitDialog()
{
    CDiaGeneral::OnInitDialog();
    TFKey* keys = keySet();
    // TRUE leaves the initial focus to the dialog manager; FALSE at the end tells it that the
    // focus has already been set.
    if (m_focusKey < 0 || !keys || IsDlgButtonChecked(IDC_DISABLED))
        return TRUE;
    // Key numbers start at the set's first key: with a first key of 1, key 3 is position 2, whose
    // edits are 544 above and 543 below. Numbers outside the six positions leave the default
    // focus.
    const int position = m_focusKey - keys->GetFirst();
    if (position < 0 || position >= kPositions)
        return TRUE;
    const int id = IsDlgButtonChecked(IDC_TWO_LINES) ? kUpperEdits[position] : kLowerEdits[position];
    if (CWnd* edit = GetDlgItem(id))
        edit->SetFocus();
    return FALSE;
}

void DiaKeyField::InitControls()
{
    CDiaGeneral::InitControls();
    UpdateControls();
}

// Reads the radio buttons directly, so it reflects a click before any data exchange. One line
// enables the lower texts, two lines both rows, upper only the upper texts, and disabled none.
// Edits beyond the key count stay disabled, and disabled edits keep their text.
void DiaKeyField::UpdateControls()
{
    TFKey* keys = keySet();
    const int n = keys ? std::clamp(keys->GetCount(), 0, int(kPositions)) : 0;
    // With this option set, the upper row stays disabled and the two-line choice cannot be picked.
    const bool singleRow = keys && keys->GetOption();
    const bool disabled = IsDlgButtonChecked(IDC_DISABLED) != 0;
    bool upperOnly = false;
    bool lowerOnly = false;
    CWnd* upperRadio = GetDlgItem(IDC_UPPER_ONLY);
    if (keys && keys->IsVariant()) {
        upperOnly = IsDlgButtonChecked(IDC_UPPER_ONLY) != 0;
        lowerOnly = IsDlgButtonChecked(IDC_ONE_LINE) != 0;
        SetDlgItemText(IDC_ONE_LINE, "Lower");
        SetDlgItemText(IDC_TWO_LINES, "Both");
        if (upperRadio)
            upperRadio->ShowWindow(SW_SHOW);
    } else {
        if (upperRadio)
            upperRadio->ShowWindow(SW_HIDE);
        // The upper-only button is hidden for this key set, so a stored choice of it is moved to
        // two lines. Both buttons are set by hand because CheckDlgButton changes only the one it
        // is given.
        if (IsDlgButtonChecked(IDC_UPPER_ONLY)) {
            CheckDlgButton(IDC_UPPER_ONLY, 0);
            CheckDlgButton(IDC_TWO_LINES, 1);
        }
    }
    const bool upperRow = IsDlgButtonChecked(IDC_TWO_LINES) || upperOnly;
    keyFieldEnable(this, IDC_TWO_LINES, !singleRow);
    keyFieldEnable(this, IDC_TEXTS_GROUP, !disabled);
    keyFieldEnable(this, IDC_UPPER_LABEL, upperRow && !singleRow && !lowerOnly);
    keyFieldEnable(this, IDC_LOWER_LABEL, !disabled && !upperOnly);
    for (int k = 0; k < kPositions; ++k) {
        const bool key = k < n;
        m_lowerEdits[k].EnableWindow(key && !disabled && !upperOnly ? TRUE : FALSE);
        m_upperEdits[k].EnableWindow(key && upperRow && !singleRow && !lowerOnly ? TRUE : FALSE);
        keyFieldEnable(this, IDC_KEY_LABEL_FIRST + k, key && !disabled);
    }
    // Empty keys are shown only by graphic blocks (or a key field of no
    // block) on terminals that have the choice.
    CWnd* showEmpty = GetDlgItem(IDC_SHOW_EMPTY);
    if (!showEmpty)
        return;
    // The owner is found through the original key field. A parent that is not a block gives null
    // and is treated like no owner.
    auto* owner = m_field ? dynamic_cast<DBlock*>(m_field->GetParent()) : nullptr;
    const bool applies = m_copy.m_ShowEmpty.IsSupportedByTerminal() && (!owner || owner->IsGraphicBlock());
    // The box is cleared before it is hidden, so that an invisible choice is not stored.
    if (!applies)
        CheckDlgButton(IDC_SHOW_EMPTY, 0);
    showEmpty->ShowWindow(applies ? SW_SHOW : SW_HIDE);
    showEmpty->EnableWindow(disabled ? FALSE : TRUE);
}

int DiaKeyField::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    // The blanks are removed between the base check and StoreBindings, so the copy and the
    // encoder's check get the shortened texts.
    for (int k = 0; k < kPositions; ++k) {
        m_upper[k] = keyFieldWithoutLeadingBlanks(m_upper[k]);
        m_lower[k] = keyFieldWithoutLeadingBlanks(m_lower[k]);
    }
    StoreBindings();
    TOKeyField* encoder = GetCurrentKeyFieldEncoder();
    DDataField* offending = nullptr;
    // The result of the check is recorded as the error code and tested in one step. Without an
    // encoder the copy is accepted as it is.
    if (encoder && !SetErrorCode(encoder->Verify(&m_copy, offending))) {
        DiaCtrlBinding failed;
        // The refused field belongs to m_copy, as do the bindings, so it can be traced back to its
        // control. If no control is found, validation still fails, without moving the focus.
        if (offending && FindBindingByField(offending, failed) && failed.GetControl())
            failed.GetControl()->SetFocus();
        return 0;
    }
    return 1;
}

void DiaKeyField::Apply()
{
    // The bindings were stored into the copy by Validate, without the
    // leading blanks that the controls still show.
    if (!m_field)
        return;
    // Goes through the same copy mode as the constructor, so the texts keep their message-library
    // entries on the way back as well.
    keyFieldCopy(*m_field, m_copy);
    m_field->SetModified(1);
}
