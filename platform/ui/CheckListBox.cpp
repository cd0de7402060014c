/*
 * Puts a check box on the rows of a list box by making its Qt items checkable, and tells the
 * parent when a check changes. PreSubclassWindow connects the widget's itemChanged signal to a
 * handler that sends WM_COMMAND. Qt raises that signal for the program's changes too, so
 * AddString, InsertString and SetCheck hold m_settingCheck up around theirs and the handler stays
 * quiet.
 */
#include "platform/ui/CheckListBox.h"

#include "platform/ui/QtWindow.h"

#include <QListWidget>

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

namespace {

const char* const kCheckListConnected = "pnfCheckListConnected";

QListWidget* checkListWidget(const CWnd* wnd) { return qobject_cast<QListWidget*>(WidgetOf(wnd)); }

QListWidgetItem* checkListRow(const CWnd* wnd, int index)
{
    QListWidget* list = checkListWidget(wnd);
    return list && index >= 0 && index < list->count() ? list->item(index) : nullptr;
}

void makeCheckable(QListWidgetItem* row)
{
    if (!row)
        return;
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
}

} // namespace

void CCheckListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    QListWidget* list = checkListWidget(this);
    if (!list || list->property(kCheckListConnected).toBool())
        return;
    // The mark sits on the widget, not in this object, so another wrapper attached to the same
    // widget later does not connect a second handler and double the notifications.
    list->setProperty(kCheckListConnected, true);
    // The object is looked up when the signal comes instead of being captured, since the widget
    // can outlive the wrapper that was attached at connection time.
    QObject::connect(list, &QListWidget::itemChanged, list, [list](QListWidgetItem*) {
        auto* self = dynamic_cast<CCheckListBox*>(WindowFromWidget(list));
        if (!self || self->m_settingCheck)
            return;
        if (CWnd* parent = self->GetParent())
            parent->SendMessage(WM_COMMAND, WPARAM((UINT(CLBN_CHKCHANGE) << 16) | UINT(self->GetDlgCtrlID() & 0xFFFF)),
                                reinterpret_cast<LPARAM>(self->GetSafeHwnd()));
    });
}

int CCheckListBox::AddString(const char* text)
{
    const int index = CListBox::AddString(text);
    m_settingCheck = true;
    // A failed insertion gives a negative index, for which checkListRow answers null and
    // makeCheckable does nothing.
    makeCheckable(checkListRow(this, index));
    m_settingCheck = false;
    return index;
}

int CCheckListBox::InsertString(int index, const char* text)
{
    const int at = CListBox::InsertString(index, text);
    m_settingCheck = true;
    makeCheckable(checkListRow(this, at));
    m_settingCheck = false;
    return at;
}

int CCheckListBox::GetCheck(int index) const
{
    QListWidgetItem* row = checkListRow(this, index);
    if (!row)
        return -1;
    switch (row->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CCheckListBox::SetCheck(int index, int check)
{
    QListWidgetItem* row = checkListRow(this, index);
    if (!row)
        return;
    m_settingCheck = true;
    row->setCheckState(check == 1 ? Qt::Checked : check == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    m_settingCheck = false;
}
