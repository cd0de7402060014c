#include "platform/ui/Controls.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QStyleOptionComboBox>
#include <QStylePainter>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {

// Sends a control's notification to the window it belongs to.
void notify(QWidget* control, UINT code)
{
    CWnd* self = WindowFromWidget(control);
    if (self && self->OnChildNotify(code))
        return;
    CWnd* parent = nullptr;
    for (QWidget* p = control->parentWidget(); p && !parent; p = p->parentWidget())
        parent = WindowFromWidget(p);
    if (!parent)
        return;
    int id = control->objectName().toInt();
    LPARAM lp = self ? LPARAM(reinterpret_cast<std::intptr_t>(self->GetSafeHwnd())) : 0;
    parent->SendMessage(WM_COMMAND, WPARAM(UINT(id) | (code << 16)), lp);
}

template <class T>
T* as(const CWnd* wnd)
{
    return qobject_cast<T*>(WidgetOf(wnd));
}

QRect qrect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Makes a control as a child of a window (into its layout when it has one).
bool place(CWnd* self, QWidget* control, const CRect& rect, CWnd* parent, UINT id, DWORD style)
{
    QWidget* p = WidgetOf(parent);
    if (!p || self->IsWindow()) {
        delete control;
        return false;
    }
    control->setParent(p);
    control->setObjectName(ControlObjectName(int(id)));
    if (rect.Width() > 0 && rect.Height() > 0)
        control->setGeometry(qrect(rect));
    ConnectControlNotifications(control);
    AttachWindowImpl(self, MakeWindowImpl(self, control, true));
    if (style & WS_VISIBLE)
        control->show();
    return true;
}

} // namespace

void ConnectControlNotifications(QWidget* control)
{
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(b, &QAbstractButton::clicked, b, [b] { notify(b, BN_CLICKED); });
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        QObject::connect(c, &QComboBox::activated, c, [c] {
            notify(c, CBN_SELCHANGE);
            notify(c, CBN_SELENDOK);
        });
        if (c->isEditable())
            QObject::connect(c, &QComboBox::editTextChanged, c, [c] { notify(c, CBN_EDITCHANGE); });
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(e, &QLineEdit::textEdited, e, [e] { notify(e, EN_CHANGE); });
    } else if (auto* l = qobject_cast<QListWidget*>(control)) {
        QObject::connect(l, &QListWidget::itemClicked, l, [l] { notify(l, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l] { notify(l, LBN_DBLCLK); });
    }
}

CWnd* MakeControlWrapper(QWidget* control)
{
    if (qobject_cast<QAbstractButton*>(control))
        return new CButton;
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))
        return new CEdit;
    if (qobject_cast<QComboBox*>(control))
        return new CComboBox;
    if (qobject_cast<QListWidget*>(control))
        return new CListBox;
    if (qobject_cast<QLabel*>(control))
        return new CStatic;
    if (qobject_cast<QProgressBar*>(control))
        return new CProgressCtrl;
    return new CWnd;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    QWidget* p = WidgetOf(parent);
    if (IsWindow() || !p)
        return FALSE;
    QWidget* control = p->findChild<QWidget*>(ControlObjectName(int(id)));
    if (!control)
        return FALSE;
    if (CWnd* old = WindowFromWidget(control)) {
        // A wrapper made by GetDlgItem gives the control up.
        auto& wrappers = parent->Impl()->wrappers;
        for (auto it = wrappers.begin(); it != wrappers.end(); ++it)
            if (it->get() == old) {
                old->DestroyWindow();
                wrappers.erase(it);
                break;
            }
        if (WindowFromWidget(control))
            return FALSE;
    }
    Attach(MakeWindowImpl(this, control, false));
    return TRUE;
}

// ---- CStatic, CButton, CEdit ----

BOOL CStatic::Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return place(this, new QLabel(ToQString(text)), rect, parent, id, style);
}

BOOL CButton::Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    QAbstractButton* b = nullptr;
    switch (style & 0xF) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        b = new QCheckBox(ToQString(text));
        break;
    case BS_RADIOBUTTON:
        b = new QRadioButton(ToQString(text));
        break;
    default:
        b = new QPushButton(ToQString(text));
        break;
    }
    return place(this, b, rect, parent, id, style);
}

int CButton::GetCheck() const
{
    auto* b = as<QAbstractButton>(this);
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check)
{
    if (auto* b = as<QAbstractButton>(this)) {
        b->setCheckable(true);
        b->setChecked(check != BST_UNCHECKED);
    }
}

void CButton::Click()
{
    if (auto* b = as<QAbstractButton>(this))
        b->click();
}

BOOL CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    QWidget* e = nullptr;
    if (style & ES_MULTILINE)
        e = new QPlainTextEdit;
    else {
        auto* line = new QLineEdit;
        line->setReadOnly(style & ES_READONLY);
        if (style & ES_PASSWORD)
            line->setEchoMode(QLineEdit::Password);
        e = line;
    }
    return place(this, e, rect, parent, id, style);
}

void CEdit::LimitText(int maxChars)
{
    if (auto* e = as<QLineEdit>(this))
        e->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

void CEdit::SetSel(int start, int end)
{
    if (auto* e = as<QLineEdit>(this)) {
        if (start == -1) {
            e->deselect();
            return;
        }
        int len = e->text().size();
        if (end < 0 || end > len)
            end = len;
        e->setSelection(start, end - start);
    }
}

void CEdit::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (auto* e = as<QLineEdit>(this)) {
        if (e->hasSelectedText()) {
            start = e->selectionStart();
            end = start + e->selectedText().size();
        } else {
            start = end = e->cursorPosition();
        }
    }
}

void CEdit::ReplaceSel(const char* text)
{
    if (auto* e = as<QLineEdit>(this))
        e->insert(ToQString(text));
}

void CEdit::SetReadOnly(BOOL readOnly)
{
    if (auto* e = as<QLineEdit>(this))
        e->setReadOnly(readOnly);
}

// ---- CComboBox ----

namespace {

// Items of an owner-drawn combo box: measured and drawn by its object.
MEASUREITEMSTRUCT measure(CComboBox* box, int index)
{
    MEASUREITEMSTRUCT m;
    m.CtlType = ODT_COMBOBOX;
    m.CtlID = UINT(box->GetDlgCtrlID());
    m.itemID = index;
    m.itemHeight = 16;
    m.itemData = index >= 0 ? box->GetItemData(index) : 0;
    box->MeasureItem(&m);
    return m;
}

void drawInto(CComboBox* box, QPainter& painter, const QRect& rect, int index, UINT state)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, rect.width(), rect.height());
    bitmap.Impl()->image.fill(box->IsWindowEnabled() ? Qt::white : QColor(240, 240, 240));
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_COMBOBOX;
        d.CtlID = UINT(box->GetDlgCtrlID());
        d.itemID = index;
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = state;
        d.pDC = &dc;
        d.rcItem = CRect(0, 0, rect.width(), rect.height());
        d.itemData = index >= 0 ? box->GetItemData(index) : 0;
        box->DrawItem(&d);
    }
    painter.drawImage(rect.topLeft(), bitmap.Impl()->image);
}

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawDelegate(QComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* box = dynamic_cast<CComboBox*>(WindowFromWidget(m_combo));
        if (!box)
            return;
        UINT state = (option.state & QStyle::State_Selected) ? UINT(ODS_SELECTED) : 0u;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        drawInto(box, *painter, option.rect, index.row(), state);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* box = dynamic_cast<CComboBox*>(WindowFromWidget(m_combo));
        if (!box)
            return QSize(16, 16);
        MEASUREITEMSTRUCT m = measure(box, index.row());
        return QSize(int(m.itemWidth), int(m.itemHeight));
    }

private:
    QComboBox* m_combo;
};

// The closed box shows its current item drawn by its object.
class OwnerDrawComboBox : public QComboBox {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        auto* box = dynamic_cast<CComboBox*>(WindowFromWidget(this));
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        if (box && currentIndex() >= 0)
            drawInto(box, p, field, currentIndex(), ODS_COMBOBOXEDIT | (hasFocus() ? ODS_SELECTED | ODS_FOCUS : 0));
    }
};

} // namespace

BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    bool owner = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    QComboBox* c = owner ? new OwnerDrawComboBox : new QComboBox;
    c->setEditable((style & 0x3) == CBS_DROPDOWN);
    if (owner)
        c->setItemDelegate(new OwnerDrawDelegate(c));
    return place(this, c, rect, parent, id, style);
}

void CComboBox::DrawItemInto(CBitmap& bitmap, int index, UINT state)
{
    MEASUREITEMSTRUCT m = measure(this, index);
    bitmap.CreateCompatibleBitmap(nullptr, int(m.itemWidth), int(m.itemHeight));
    QPainter p(&bitmap.Impl()->image);
    drawInto(this, p, QRect(0, 0, int(m.itemWidth), int(m.itemHeight)), index, state);
}

int CComboBox::AddString(const char* text)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    c->addItem(ToQString(text));
    return c->count() - 1;
}

int CComboBox::InsertString(int index, const char* text)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    if (index < 0 || index > c->count())
        index = c->count();
    c->insertItem(index, ToQString(text));
    return index;
}

int CComboBox::DeleteString(int index)
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    c->removeItem(index);
    return c->count();
}

void CComboBox::ResetContent()
{
    if (auto* c = as<QComboBox>(this))
        c->clear();
}

int CComboBox::GetCount() const
{
    auto* c = as<QComboBox>(this);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    auto* c = as<QComboBox>(this);
    return c ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    if (index < -1 || index >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
}

void CComboBox::GetLBText(int index, CString& text) const { text = GetLBText(index); }

CString CComboBox::GetLBText(int index) const
{
    auto* c = as<QComboBox>(this);
    return c && index >= 0 && index < c->count() ? FromQString(c->itemText(index)) : CString();
}

int CComboBox::SetItemData(int index, std::uintptr_t data)
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    c->setItemData(index, QVariant::fromValue<quint64>(data));
    return 0;
}

std::uintptr_t CComboBox::GetItemData(int index) const
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return std::uintptr_t(CB_ERR);
    return std::uintptr_t(c->itemData(index).value<quint64>());
}

int CComboBox::FindStringExact(int startAfter, const char* text) const
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    QString t = ToQString(text);
    int n = c->count();
    for (int k = 1; k <= n; ++k) {
        int i = (startAfter + k) % n;
        if (startAfter < 0)
            i = k - 1;
        if (c->itemText(i).compare(t, Qt::CaseInsensitive) == 0)
            return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int startAfter, const char* text)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    QString t = ToQString(text);
    int n = c->count();
    for (int k = 0; k < n; ++k) {
        int i = startAfter < 0 ? k : (startAfter + 1 + k) % n;
        if (c->itemText(i).startsWith(t, Qt::CaseInsensitive)) {
            c->setCurrentIndex(i);
            return i;
        }
    }
    return CB_ERR;
}

void CComboBox::SetDroppedHeight(int pixels)
{
    if (auto* c = as<QComboBox>(this)) {
        int row = c->view() ? c->view()->sizeHintForRow(0) : 0;
        c->setMaxVisibleItems(row > 0 ? std::max(1, pixels / row) : 10);
    }
}

void CComboBox::SelectAsUser(int index)
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return;
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// ---- CListBox ----

int CListBox::AddString(const char* text)
{
    auto* l = as<QListWidget>(this);
    if (!l)
        return LB_ERR;
    l->addItem(ToQString(text));
    return l->count() - 1;
}

int CListBox::InsertString(int index, const char* text)
{
    auto* l = as<QListWidget>(this);
    if (!l)
        return LB_ERR;
    if (index < 0 || index > l->count())
        index = l->count();
    l->insertItem(index, ToQString(text));
    return index;
}

int CListBox::DeleteString(int index)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    delete l->takeItem(index);
    return l->count();
}

void CListBox::ResetContent()
{
    if (auto* l = as<QListWidget>(this))
        l->clear();
}

int CListBox::GetCount() const
{
    auto* l = as<QListWidget>(this);
    return l ? l->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    auto* l = as<QListWidget>(this);
    return l ? l->currentRow() : LB_ERR;
}

int CListBox::SetCurSel(int index)
{
    auto* l = as<QListWidget>(this);
    if (!l || index >= l->count())
        return LB_ERR;
    l->setCurrentRow(index);
    return index;
}

void CListBox::GetText(int index, CString& text) const
{
    auto* l = as<QListWidget>(this);
    text = l && index >= 0 && index < l->count() ? FromQString(l->item(index)->text()) : CString();
}

int CListBox::SetItemData(int index, std::uintptr_t data)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    l->item(index)->setData(Qt::UserRole, QVariant::fromValue<quint64>(data));
    return 0;
}

std::uintptr_t CListBox::GetItemData(int index) const
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return std::uintptr_t(LB_ERR);
    return std::uintptr_t(l->item(index)->data(Qt::UserRole).value<quint64>());
}

// ---- CProgressCtrl ----

void CProgressCtrl::SetRange32(int lower, int upper)
{
    if (auto* p = as<QProgressBar>(this))
        p->setRange(lower, upper);
}

int CProgressCtrl::SetPos(int pos)
{
    auto* p = as<QProgressBar>(this);
    if (!p)
        return 0;
    int old = p->value();
    p->setValue(pos);
    return old;
}

int CProgressCtrl::GetPos() const
{
    auto* p = as<QProgressBar>(this);
    return p ? p->value() : 0;
}
