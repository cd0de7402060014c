/*
 * Moves values between a dialog's controls and the program's variables, in the direction
 * m_bSaveAndValidate gives. UpdateData runs DoDataExchange; the DDX_ functions called there fetch
 * their control through PrepareCtrl or PrepareEditCtrl, and the DDV_ functions check a value
 * already read. A failure is thrown as ExchangeFailed and ends the exchange at once, so variables
 * saved earlier keep their new values. Since Fail returns the focus to the last control prepared,
 * a DDV_ call belongs directly after the DDX_ call for its value.
 */
#include "platform/ui/DataExchange.h"

#include "platform/base/CLocale.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/QtWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>

namespace {

// Thrown by Fail; caught by UpdateData.
struct ExchangeFailed {};

CString trimmed(const CString& text)
{
    CString t = text;
    t.Trim();
    return t;
}

// A whole decimal number: blanks around it, an optional sign.
bool parseLong(const CString& text, long long& value)
{
    CString t = trimmed(text);
    if (t.IsEmpty())
        return false;
    const char* s = t.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would refuse a good
    // number.
    errno = 0;
    value = std::strtoll(s, &end, 10);
    // Text without digits leaves end at s, and "12x" stops at the x; both are refused.
    return errno == 0 && end != s && *end == 0;
}

// Reports no overflow of its own; the float exchange compares the result with FLT_MAX itself.
bool parseReal(const CString& text, double& value)
{
    CString t = trimmed(text);
    if (t.IsEmpty())
        return false;
    char* end = nullptr;
    value = CStrToD(t.c_str(), &end);
    return end != t.c_str() && *end == 0;
}

// The message comes before Fail, so the focus is set after the box has closed. Fail always throws,
// which lets callers use the parsed value without an else branch.
[[noreturn]] void failWith(CDataExchange* dx, const char* text)
{
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    dx->Fail();
}

} // namespace

// Both bounds are allowed: with 1 and 10, 10 passes and 11 is refused. Loading is not checked, so
// a value out of range can still be shown.
void DDV_MinMaxUInt(CDataExchange* dx, unsigned value, unsigned min, unsigned max)
{
    if (!dx->m_bSaveAndValidate || (value >= min && value <= max))
        return;
    CString text;
    text.Format("Please enter an integer between %u and %u.", min, max);
    failWith(dx, text.c_str());
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max)
{
    if (!dx->m_bSaveAndValidate || (value >= min && value <= max))
        return;
    CString text;
    text.Format("Please enter an integer between %d and %d.", min, max);
    failWith(dx, text.c_str());
}

// A count of 8 accepts 8 characters and refuses 9.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count)
{
    if (!dx->m_bSaveAndValidate || value.GetLength() <= count)
        return;
    CString text;
    text.Format("Please enter no more than %d characters.", count);
    failWith(dx, text.c_str());
}

CWnd* CDataExchange::PrepareCtrl(int id)
{
    CWnd* c = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    if (!c) {
        // A member bound to a control that is not there is the program's
        // error: the exchange stops without a word to the user.
        throw ExchangeFailed{};
    }
    // Recorded only once the control is found; a failed lookup leaves the previous id in place.
    m_idLastControl = id;
    m_bEditLastControl = false;
    return c;
}

CWnd* CDataExchange::PrepareEditCtrl(int id)
{
    CWnd* c = PrepareCtrl(id);
    // Must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = true;
    return c;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_pDlgWnd && m_idLastControl)
        if (CWnd* c = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            c->SetFocus();
            // Selects the whole text, so that typing replaces the refused entry.
            if (m_bEditLastControl)
                c->SendMessage(EM_SETSEL, 0, -1);
        }
    throw ExchangeFailed{};
}

BOOL CWnd::UpdateData(BOOL save)
{
    if (!IsWindow())
        return FALSE;
    CDataExchange dx(this, save);
    try {
        DoDataExchange(&dx);
    } catch (const ExchangeFailed&) {
        // Only ExchangeFailed becomes FALSE; other exceptions pass on to the caller.
        return FALSE;
    }
    return TRUE;
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    CWnd* c = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = c->GetWindowText();
    else if (c->GetWindowText() != value)
        c->SetWindowText(value.c_str());
}

// Goes to the Qt widget directly, so the text stays UTF-16 and does not pass through an 8-bit
// CString. A control of neither edit kind saves as empty text and is left alone on loading.
void DDX_Text(CDataExchange* dx, int id, CStringW& value)
{
    CWnd* c = dx->PrepareEditCtrl(id);
    QWidget* w = WidgetOf(c);
    auto* line = qobject_cast<QLineEdit*>(w);
    auto* plain = qobject_cast<QPlainTextEdit*>(w);
    if (dx->m_bSaveAndValidate) {
        value = WideFromQString(line ? line->text() : plain ? plain->toPlainText() : QString());
    } else {
        QString t = ToQString(value);
        // Setting an equal text again would still move the cursor and drop the undo history.
        if (line && line->text() != t)
            line->setText(t);
        else if (plain && plain->toPlainText() != t)
            plain->setPlainText(t);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    CWnd* c = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        c->SetWindowText(FormatString("%d", value));
        return;
    }
    long long v = 0;
    // Parsed wider than int so the range can be tested: 3000000000 parses but exceeds INT_MAX. On
    // failure value stays unchanged.
    if (!parseLong(c->GetWindowText(), v) || v < INT_MIN || v > INT_MAX)
        failWith(dx, "Please enter an integer.");
    value = int(v);
}

void DDX_Text(CDataExchange* dx, int id, unsigned& value)
{
    CWnd* c = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        c->SetWindowText(FormatString("%u", value));
        return;
    }
    long long v = 0;
    // The signed parse keeps "-1" negative, so it is refused instead of wrapping to a large
    // unsigned number; 0 is accepted.
    if (!parseLong(c->GetWindowText(), v) || v < 0 || v > UINT_MAX)
        failWith(dx, "Please enter a positive integer.");
    value = unsigned(v);
}

void DDX_Text(CDataExchange* dx, int id, float& value)
{
    CWnd* c = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        // FLT_DIG (6) digits show 0.1f as 0.1 and hide its binary tail; longer numbers appear
        // rounded.
        c->SetWindowText(CString(CFormat("%.*g", FLT_DIG, double(value))));
        return;
    }
    double v = 0;
    if (!parseReal(c->GetWindowText(), v) || v > FLT_MAX || v < -FLT_MAX)
        failWith(dx, "Please enter a number.");
    value = float(v);
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    CWnd* c = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        c->SetWindowText(CString(CFormat("%.*g", DBL_DIG, value)));
        return;
    }
    double v = 0;
    if (!parseReal(c->GetWindowText(), v))
        failWith(dx, "Please enter a number.");
    value = v;
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    CWnd* c = dx->PrepareCtrl(id);
    // Values outside 0 to 2 load as unchecked; 2 is the indeterminate state.
    if (dx->m_bSaveAndValidate)
        value = int(c->SendMessage(BM_GETCHECK));
    else
        c->SendMessage(BM_SETCHECK, WPARAM(value < 0 || value > 2 ? 0 : value));
}

// The value is the checked button's position in its group, -1 for none, and id must name the
// group's first button. Any other kind of control ends the exchange without a message.
void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    CWnd* first = dx->PrepareCtrl(id);
    QWidget* w = WidgetOf(first);
    QWidget* parent = w ? w->parentWidget() : nullptr;
    if (!parent || !qobject_cast<QRadioButton*>(w))
        throw ExchangeFailed{};
    std::vector<QRadioButton*> group;
    bool started = false;
    // Collects siblings in child order, starting at the first button.
    for (QObject* o : parent->children()) {
        if (!o->isWidgetType())
            continue; // layouts and button groups
        auto* b = qobject_cast<QRadioButton*>(o);
        if (!started) {
            started = o == w;
            if (started)
                group.push_back(b);
            continue;
        }
        // Another kind of widget, or a radio button marked as starting a group, ends this one. The
        // first button's own mark is never tested, as the branch above takes it.
        if (!b || b->property("pnfGroup").toBool())
            break;
        group.push_back(b);
    }
    if (dx->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked()) {
                value = int(i);
                break;
            }
        return;
    }
    for (size_t i = 0; i < group.size(); ++i) {
        // A button without a window object is set through Qt.
        CWnd* b = WindowFromWidget(group[i]);
        bool on = int(i) == value;
        if (b)
            b->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED);
        else
            group[i]->setChecked(on);
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    CWnd* c = dx->PrepareCtrl(id);
    auto* combo = qobject_cast<QComboBox*>(WidgetOf(c));
    if (!combo)
        return;
    if (dx->m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Loading selects the first item that begins with the text, ignoring case; without a match the
// selection stays.
void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    CWnd* c = dx->PrepareEditCtrl(id);
    auto* combo = qobject_cast<QComboBox*>(WidgetOf(c));
    if (!combo)
        return;
    if (dx->m_bSaveAndValidate) {
        value = FromQString(combo->currentText());
        return;
    }
    QString t = ToQString(value.c_str());
    int found = -1;
    for (int i = 0; i < combo->count() && found < 0; ++i)
        if (combo->itemText(i).startsWith(t, Qt::CaseInsensitive))
            found = i;
    if (found >= 0)
        combo->setCurrentIndex(found);
    // Comes after the selection, which puts the item's text in the field: "re" may select "Red",
    // yet the field shows "re".
    if (combo->isEditable())
        combo->setEditText(t);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // Already attached, so repeated exchanges bind the control once; the last prepared control
    // then stays the previous one.
    if (control.IsWindow())
        return;
    dx->PrepareCtrl(id);
    if (!control.SubclassDlgItem(UINT(id), dx->m_pDlgWnd))
        throw ExchangeFailed{};
}
