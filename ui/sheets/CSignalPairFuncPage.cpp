/*
 * Keeps one two-signal function of the edited object in step with its tab page, with m_numbers and
 * m_signals as the working copy between controls and function. A load runs findFunction, which
 * reads the numbers, then showMembers, which reads the signals and fills the controls. The check
 * runs the other way: takeControls, then checkTaken, which creates or deletes the function, stores
 * into it and verifies it. While m_func is null the field accessors must not be called.
 */
#include "ui/sheets/CSignalPairFuncPage.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "platform/ui/DataExchange.h"
#include "project/DFunc.h"
#include "ui/framework/BindingTable.h"

IMPLEMENT_DYNAMIC(CSignalPairFuncPage, CPropertyPageFunc)

namespace {

// The numbers of each axis: the positions (or sizes) and the signal's
// value range. The last four are signal values, 0 to 65535.
bool signalPairIsHorizontalNumber(int index) { return index == 0 || index == 2 || index == 4 || index == 5; }
constexpr int kSignalPairFirstSignalValue = 4;
constexpr unsigned kSignalPairMaxSignalValue = 65535;

} // namespace

CSignalPairFuncPage::CSignalPairFuncPage(UINT templateId, UINT tabTextId, DBase* edited)
    : CPropertyPageFunc(templateId), m_edited(edited)
{
    (void)tabTextId;
}

BOOL CSignalPairFuncPage::OnInitDialog()
{
    static const int kIds[2][4] = {{IDC_X_LABEL, IDC_X_ADDRESS, IDC_X_IO, IDC_X_NAME},
                                   {IDC_Y_LABEL, IDC_Y_ADDRESS, IDC_Y_IO, IDC_Y_NAME}};
    // The groups are tied to m_signals before LoadFunction runs, because showMembers pushes the
    // signals to the controls through them.
    for (int axis = 0; axis < 2; ++axis) {
        m_addressEdits[axis].SubclassDlgItem(kIds[axis][1], this);
        m_ioButtons[axis].SubclassDlgItem(kIds[axis][2], this);
        m_groups[axis].Attach(GetDlgItem(kIds[axis][0]), &m_addressEdits[axis], &m_ioButtons[axis], nullptr, nullptr,
                              GetDlgItem(kIds[axis][3]), &m_signals[axis]);
    }
    CPropertyPageFunc::OnInitDialog();
    LoadFunction();
    InitBindings();
    return TRUE;
}

void CSignalPairFuncPage::DoDataExchange(CDataExchange* dx)
{
    // The edit ids run parallel to m_numbers: index 5 is control 1665. The range check directly
    // follows its own exchange, so that a refusal falls on that edit.
    for (int i = 0; i < kNumberCount; ++i) {
        DDX_Text(dx, IDC_NUMBER_FIRST + i, m_numbers[i]);
        if (i >= kSignalPairFirstSignalValue)
            DDV_MinMaxUInt(dx, m_numbers[i], 0, kSignalPairMaxSignalValue);
    }
}

int CSignalPairFuncPage::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CSignalPairFuncPage>;
    using Block = BindingBlock<CSignalPairFuncPage>;
    // The fields are the function's, while the page has one; the members
    // and controls stay bound without it.
    static constexpr Row signals[] = {
        Row{[](CSignalPairFuncPage* page, int axis, DiaCtrlBinding& b) {
            if (page->m_func)
                b.SetIOField(page->signalField(axis));
            return true;
        }}.control(heldControl<&CSignalPairFuncPage::m_addressEdits>),
    };
    static constexpr Row numbers[] = {
        {[](CSignalPairFuncPage* page, int n, DiaCtrlBinding& b) {
             // numberField reaches into the function, so the field is left out while m_func is
             // null. Binding 6 is number 4, edit 1664.
             if (page->m_func)
                 b.SetUnsignedField(page->numberField(n));
             return true;
         },
         ushortMember<&CSignalPairFuncPage::m_numbers>, IDC_NUMBER_FIRST},
    };
    static constexpr Block blocks[] = {{signals, 2}, {numbers, kNumberCount}};
    return FillBinding(blocks, index, *this, this, binding, nullptr);
}

int CSignalPairFuncPage::findFunction()
{
    m_container = m_edited ? m_edited->GetDynamics() : nullptr;
    m_func = nullptr;
    if (!m_edited || !canHaveFunction())
        return 0;
    POSITION p;
    for (DBase* child = m_container ? m_container->GetFirst(p) : nullptr; child; child = m_container->GetNext(p))
        if (isPageFunction(child)) {
            // m_func has to be set before LoadBindings, since GetBinding hands out the fields just
            // while it is set.
            m_func = static_cast<DFunc*>(child);
            LoadBindings();
            break;
        }
    // 1 says that the object can have the function, not that it has one; callers look at m_func
    // for that.
    return 1;
}

void CSignalPairFuncPage::showMembers()
{
    for (int axis = 0; axis < 2; ++axis)
        m_signals[axis] = m_func ? *signalField(axis) : DIOValue();
    if (!IsWindow())
        return;
    UpdateData(FALSE);
    for (CIOControls& group : m_groups)
        group.UpdateData(0);
}

int CSignalPairFuncPage::takeControls()
{
    if (!UpdateData(TRUE))
        return 0;
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    return 1;
}

void CSignalPairFuncPage::giveSignals()
{
    for (int axis = 0; axis < 2; ++axis)
        *signalField(axis) = m_signals[axis];
}

bool CSignalPairFuncPage::editsCurrentContainer() const
{
    // Compares the addresses without reading through m_container, which may no longer belong to
    // the object.
    return m_container && m_edited && m_edited->GetDynamics() == m_container;
}

int CSignalPairFuncPage::CheckFunction(PageValidationResult& result)
{
    if (!takeControls()) {
        // The exchange has told the user and focused the number.
        CWnd* focus = GetFocusWindow();
        result.SetControl(focus && IsChild(focus) ? focus : nullptr);
        return 0;
    }
    return checkTaken(result);
}

int CSignalPairFuncPage::checkTaken(PageValidationResult& result)
{
    if (!editsCurrentContainer())
        return 1;
    const bool bothEmpty = m_signals[kAxisX].IsEmpty() && m_signals[kAxisY].IsEmpty();
    // One signal is enough: X set and Y empty creates the function, and it goes when both are
    // empty. With neither function nor signal nothing is stored and the check accepts.
    if (!m_func && !bothEmpty) {
        m_func = createFunction();
        functionCreated();
        m_container->AddTail(m_func);
    } else if (m_func && bothEmpty) {
        m_container->DeleteAt(m_container->Find(m_func));
        m_func = nullptr;
        functionDeleted();
    }
    if (!m_func)
        return 1;
    StoreBindings();
    // The signal rows bind no member, so the signals are copied here and not by StoreBindings.
    // Both stores come before the verification, which reads the function itself; refused values
    // therefore stay in it.
    giveSignals();
    DDataField* offending = nullptr;
    if (verifyFunction(offending) == 0)
        return 1;
    DiaCtrlBinding failed;
    if (offending && FindBindingByField(offending, failed))
        result.SetControl(failed.GetControl());
    return 0;
}

void CSignalPairFuncPage::OnOK()
{
    PageValidationResult ignored;
    CheckFunction(ignored);
    // A refusal is the sheet's validation's to report, not this commit's.
    ClearError();
}

BOOL CSignalPairFuncPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (CIOControls& group : m_groups)
        group.OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    // Filling the controls before the page is first shown does not count as a change. A number
    // counts while its axis has a signal: edit 1666 is number 6, a vertical one, so it needs the Y
    // signal.
    if (m_shown) {
        bool changed = false;
        if (code == EN_CHANGE && (id == IDC_X_ADDRESS || id == IDC_Y_ADDRESS))
            changed = true;
        else if (code == EN_CHANGE && id >= IDC_NUMBER_FIRST && id < IDC_NUMBER_FIRST + kNumberCount)
            changed = !m_signals[signalPairIsHorizontalNumber(id - IDC_NUMBER_FIRST) ? kAxisX : kAxisY].IsEmpty();
        else if (code == BN_CLICKED && isHorizontalButton(id))
            changed = !m_signals[kAxisX].IsEmpty();
        if (changed)
            SetModified(TRUE);
    }
    return CPropertyPageFunc::OnCommand(wParam, lParam);
}

void CSignalPairFuncPage::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPageFunc::OnShowWindow(show, status);
    m_shown = true;
}
