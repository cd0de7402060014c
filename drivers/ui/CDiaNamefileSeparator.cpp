/*
 * Lets the user pick the field separator of a name file, the places of three columns and an ANSI
 * flag, all held in one choice object. OnInitDialog fills the controls from that object, so the
 * caller sets it before the dialog opens. A column pick goes into the object at once, while the
 * separator and the ANSI box are read in OnOK.
 */
#include "drivers/ui/CDiaNamefileSeparator.h"

#include "platform/base/ResourceStrings.h"
#include "strings/namefiles.h"
#include "strings/setupsettings.h"

#include <string>

IMPLEMENT_DYNAMIC(CDiaNamefileSeparator, CDialog)

namespace {

// The separators in the combo's order.
const char kNamefileSeparators[] = {'\t', ';', ',', ' '};

} // namespace

CDiaNamefileSeparator::CDiaNamefileSeparator(int mode, CWnd* parent) : CDialog(IDD, parent), m_mode(mode)
{
    // The combo ids run on from IDC_NAME_COLUMN (1063, 1064, 1065), so a column's index gives its
    // combo.
    for (int column : {NameFileSeparatorChoice::NAME, NameFileSeparatorChoice::IO, NameFileSeparatorChoice::COMMENT})
        OnNotify(IDC_NAME_COLUMN + column, CBN_SELCHANGE, [this, column] { onColumnChosen(column); });
}

BOOL CDiaNamefileSeparator::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_separator.SubclassDlgItem(IDC_SEPARATOR, this);
    for (UINT id : {IDS_DELIMITER_TAB, IDS_DELIMITER_SEMICOLON, IDS_DELIMITER_COMMA, IDS_DELIMITER_SPACE})
        m_separator.AddString(LoadResString(id));
    // A separator that is not in the table leaves the first entry, the tab, selected.
    int selected = 0;
    for (int i = 0; i < int(sizeof kNamefileSeparators); ++i)
        if (kNamefileSeparators[i] == m_choice.GetSeparator())
            selected = i;
    m_separator.SetCurSel(selected);

    for (int column = 0; column < 3; ++column) {
        m_columns[column].SubclassDlgItem(UINT(IDC_NAME_COLUMN + column), this);
        for (int place = 1; place <= NameFileSeparatorChoice::kColumns; ++place)
            m_columns[column].AddString(std::to_string(place).c_str());
    }
    // Only the comment can be left out; its extra entry follows the numbers, at index kColumns.
    m_columns[NameFileSeparatorChoice::COMMENT].AddString("-");
    showColumns();
    CheckDlgButton(IDC_ANSI, m_choice.IsAnsi() ? 1 : 0);

    if (m_mode == kSeparatorOnly) {
        for (int id : {IDC_COLUMNS, IDC_NAME_LABEL, IDC_IO_LABEL, IDC_COMMENT_LABEL, IDC_NAME_COLUMN, IDC_IO_COLUMN,
                       IDC_COMMENT_COLUMN, IDC_ANSI})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
        CRect frame;
        GetWindowRect(frame);
        SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height() - kShrink, SWP_NOMOVE | SWP_NOZORDER);
    }
    return TRUE;
}

void CDiaNamefileSeparator::showColumns()
{
    const int places[3] = {m_choice.GetNameColumn(), m_choice.GetIOColumn(), m_choice.GetCommentColumn()};
    for (int column = 0; column < 3; ++column)
        m_columns[column].SetCurSel(places[column] ? places[column] - 1 : NameFileSeparatorChoice::kColumns);
}

void CDiaNamefileSeparator::onColumnChosen(int column)
{
    const int index = m_columns[column].GetCurSel();
    if (index < 0)
        return;
    // The reverse of showColumns: index 2 becomes place 3, and "-" becomes 0. All three combos are
    // then redrawn, since the choice may have moved another column.
    m_choice.ChooseColumn(column, index < NameFileSeparatorChoice::kColumns ? index + 1 : 0);
    showColumns();
}

void CDiaNamefileSeparator::OnOK()
{
    const int index = m_separator.GetCurSel();
    const CString text = index >= 0 ? m_separator.GetLBText(index) : CString();
    char separator = '\t';
    // The separator is found by its text, not its index; without a match it stays the tab.
    const UINT names[] = {IDS_DELIMITER_TAB, IDS_DELIMITER_SEMICOLON, IDS_DELIMITER_COMMA, IDS_DELIMITER_SPACE};
    for (int i = 0; i < 4; ++i)
        if (text == LoadResString(names[i]))
            separator = kNamefileSeparators[i];
    m_choice.SetSeparator(separator);
    m_choice.SetAnsi(IsDlgButtonChecked(IDC_ANSI));
    CDialog::OnOK();
}
