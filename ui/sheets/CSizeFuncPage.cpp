/*
 * Supplies the size function's fields, defaults and check to the signal pair page and adds the
 * origin corner. m_origin holds the radio index; DoDataExchange ties it to the radios, and binding
 * 10 ties it to the function's Origin. OnShowWindow searches the container for a move function
 * again, because its presence decides whether the corner may be chosen.
 */
#include "ui/sheets/CSizeFuncPage.h"

#include "docmodel/DFuncContainer.h"
#include "platform/ui/DataExchange.h"
#include "project/DSizeMoveFunc.h"
#include "screenobjects/DGrObject.h"
#include "ui/framework/BindingTable.h"

IMPLEMENT_DYNAMIC(CSizeFuncPage, CSignalPairFuncPage)

namespace {

// Radio index 0 to 3 and the Origin values 1 to 4; any other value has
// no radio.
int sizeFuncPageOriginOfIndex(unsigned index) { return index < 4 ? int(index) + 1 : 0; }
// Origin 3 is radio 2. Origin 0 gives -1, no radio checked, and -1 taken back as unsigned is above
// 3 and becomes 0 again.
int sizeFuncPageIndexOfOrigin(unsigned origin) { return origin >= 1 && origin <= 4 ? int(origin) - 1 : -1; }
constexpr int kSizeFuncPageUpperLeft = 1;

} // namespace

CSizeFuncPage::CSizeFuncPage(UINT tabTextId, DBase* edited) : CSignalPairFuncPage(IDD, tabTextId, edited) {}

// The cast holds because m_func comes from a match of isPageFunction or from createFunction.
DSizeFunc* CSizeFuncPage::GetSizeFunction() const { return static_cast<DSizeFunc*>(m_func); }

int CSizeFuncPage::canHaveFunction() const { return m_edited->CanHaveSizeFunc(); }

int CSizeFuncPage::isPageFunction(const DBase* child) const { return dynamic_cast<const DSizeFunc*>(child) != nullptr; }

DFunc* CSizeFuncPage::createFunction() const { return new DSizeFunc; }

DUnsigned* CSizeFuncPage::numberField(int index) const
{
    DSizeFunc* f = GetSizeFunction();
    // This order gives the number indexes their meaning: the edit ids, setDefaults and the pair
    // page's axis test rely on it. Index 5 is m_ValHigh_X, edit 1665.
    DUnsigned* fields[kNumberCount] = {&f->m_MinX,     &f->m_MinY,      &f->m_MaxX,     &f->m_MaxY,
                                       &f->m_ValLow_X, &f->m_ValHigh_X, &f->m_ValLow_Y, &f->m_ValHigh_Y};
    return fields[index];
}

DIOValue* CSizeFuncPage::signalField(int axis) const
{
    DSizeFunc* f = GetSizeFunction();
    return axis == kAxisX ? static_cast<DIOValue*>(&f->m_IO_X) : &f->m_IO_Y;
}

int CSizeFuncPage::verifyFunction(DDataField*& offending) { return GetSizeFunction()->VerifySize(offending); }

void CSizeFuncPage::DoDataExchange(CDataExchange* dx)
{
    CSignalPairFuncPage::DoDataExchange(dx);
    DDX_Radio(dx, IDC_ORIGIN_LOWER_LEFT, m_origin);
}

int CSizeFuncPage::GetBinding(int index, DiaCtrlBinding& binding)
{
    // The origin follows the pair's bindings.
    constexpr int origin = 2 + kNumberCount;
    if (index != origin)
        return CSignalPairFuncPage::GetBinding(index, binding);
    using Row = BindingRow<CSizeFuncPage>;
    static constexpr Row rows[] = {
        Row{[](CSizeFuncPage* page, int, DiaCtrlBinding& b) {
                if (page->m_func)
                    b.SetEnumField(&page->GetSizeFunction()->m_Origin);
                return true;
            },
            shortMember<&CSizeFuncPage::m_origin>, IDC_ORIGIN_LOWER_LEFT}
            .maps(sizeFuncPageOriginOfIndex, sizeFuncPageIndexOfOrigin),
    };
    // Index 11 falls past the single row and ends the walk.
    return FillBinding(rows, index - origin, *this, this, binding, nullptr);
}

void CSizeFuncPage::setDefaults()
{
    // From nothing to the object's size now, over the values 0 to 100,
    // growing from the lower left corner.
    int width = 0, height = 0;
    if (auto* object = dynamic_cast<DGrObject*>(m_edited)) {
        width = object->GetWidth();
        height = object->GetHeight();
    }
    // An object of 200 by 80 gets 0, 0, 200, 80, 0, 100, 0, 100; one that is no DGrObject gets a
    // size of 0.
    const unsigned defaults[kNumberCount] = {0, 0, unsigned(width), unsigned(height), 0, 100, 0, 100};
    for (int i = 0; i < kNumberCount; ++i)
        m_numbers[i] = defaults[i];
    m_origin = 0;
}

DMoveFunc* CSizeFuncPage::FindMoveFunction()
{
    POSITION p;
    for (DBase* child = m_container ? m_container->GetFirst(p) : nullptr; child; child = m_container->GetNext(p))
        if (auto* move = dynamic_cast<DMoveFunc*>(child)) {
            if (DSizeFunc* size = GetSizeFunction())
                size->SetOriginLock(1);
            return move;
        }
    return nullptr;
}

void CSizeFuncPage::LoadFunction()
{
    if (!findFunction())
        return;
    // Needs the container and function findFunction has just set. It is called for the origin
    // lock; its answer is not used here.
    FindMoveFunction();
    if (!m_func)
        setDefaults();
    showMembers();
}

bool CSizeFuncPage::isHorizontalButton(int id) const
{
    return id >= IDC_ORIGIN_LOWER_LEFT && id <= IDC_ORIGIN_LOWER_RIGHT;
}

void CSizeFuncPage::OnShowWindow(BOOL show, UINT status)
{
    CSignalPairFuncPage::OnShowWindow(show, status);
    if (!show || !editsCurrentContainer())
        return;
    DMoveFunc* move = FindMoveFunction();
    DSizeFunc* size = GetSizeFunction();
    const int lock = size ? size->IsOriginLocked() : 0;
    // Without a size function the corner is forced at each showing while a move function exists.
    // With one it is forced when the lock is new: 1 after a last value of 0 forces it, 1 after 1
    // does not.
    if ((move && !size) || (lock && lock != m_lastOriginLock)) {
        m_origin = kSizeFuncPageUpperLeft;
        // The radios are set by message, as UpdateData(FALSE) would also write m_numbers over what
        // the user has typed.
        for (int id = IDC_ORIGIN_LOWER_LEFT; id <= IDC_ORIGIN_LOWER_RIGHT; ++id)
            if (CWnd* radio = GetDlgItem(id))
                radio->SendMessage(BM_SETCHECK, id == IDC_ORIGIN_UPPER_LEFT ? BST_CHECKED : BST_UNCHECKED);
    }
    m_lastOriginLock = lock;
    const BOOL free = !move && !lock;
    for (int id : {IDC_ORIGIN_LOWER_LEFT, IDC_ORIGIN_UPPER_RIGHT, IDC_ORIGIN_LOWER_RIGHT})
        if (CWnd* radio = GetDlgItem(id))
            radio->EnableWindow(free);
}
