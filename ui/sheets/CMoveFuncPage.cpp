/*
 * Supplies the move function's part of a signal pair page: which child counts as one, how it is
 * created and verified, and which fields the number edits and the two signals belong to. The base
 * class calls these hooks and keeps the current function in m_func. The page also keeps the origin
 * lock of a size function in the same container in step, setting it while a move function exists
 * and lifting it when that function goes.
 */
#include "ui/sheets/CMoveFuncPage.h"

#include "docmodel/DFuncContainer.h"
#include "project/DSizeMoveFunc.h"
#include "project/Globals.h"
#include "screenobjects/DGrObject.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

IMPLEMENT_DYNAMIC(CMoveFuncPage, CSignalPairFuncPage)

CMoveFuncPage::CMoveFuncPage(UINT tabTextId, DBase* edited) : CSignalPairFuncPage(IDD, tabTextId, edited) {}

// The cast relies on isPageFunction accepting, and createFunction making, nothing but a DMoveFunc.
// The result is null while the object has no move function.
DMoveFunc* CMoveFuncPage::GetMoveFunction() const { return static_cast<DMoveFunc*>(m_func); }

int CMoveFuncPage::canHaveFunction() const { return m_edited->CanHaveMoveFunc(); }

int CMoveFuncPage::isPageFunction(const DBase* child) const { return dynamic_cast<const DMoveFunc*>(child) != nullptr; }

DFunc* CMoveFuncPage::createFunction() const { return new DMoveFunc; }

// The order has to match the number edits from IDC_X1 on and the defaults in setDefaults. m_func
// must be set and the index lie below kNumberCount.
DUnsigned* CMoveFuncPage::numberField(int index) const
{
    DMoveFunc* f = GetMoveFunction();
    DUnsigned* fields[kNumberCount] = {&f->m_X1,       &f->m_Y1,        &f->m_X2,       &f->m_Y2,
                                       &f->m_ValLow_X, &f->m_ValHigh_X, &f->m_ValLow_Y, &f->m_ValHigh_Y};
    return fields[index];
}

DIOValue* CMoveFuncPage::signalField(int axis) const
{
    DMoveFunc* f = GetMoveFunction();
    return axis == kAxisX ? static_cast<DIOValue*>(&f->m_IO_X) : &f->m_IO_Y;
}

int CMoveFuncPage::verifyFunction(DDataField*& offending) { return GetMoveFunction()->VerifyMove(offending); }

void CMoveFuncPage::setDefaults()
{
    // From where the object stands to half a display further right and
    // lower, over the values 0 to 100.
    int x = 0, y = 0, halfWidth = 0, halfHeight = 0;
    if (auto* object = dynamic_cast<DGrObject*>(m_edited)) {
        x = object->GetX();
        y = object->GetY();
    }
    if (Terminal* terminal = GetTerminal())
        if (TDisplay* display = terminal->GetDisplay()) {
            halfWidth = display->GetWidth() / 2;
            halfHeight = display->GetHeight() / 2;
        }
    // An object at 10, 20 on a display of 320 by 240 gets 10, 20 as its start and 170, 140 as its
    // end. Without a terminal or display the halves stay 0 and both positions coincide.
    const unsigned defaults[kNumberCount] = {
        unsigned(x), unsigned(y), unsigned(x + halfWidth), unsigned(y + halfHeight), 0, 100, 0, 100};
    for (int i = 0; i < kNumberCount; ++i)
        m_numbers[i] = defaults[i];
}

void CMoveFuncPage::LoadFunction()
{
    if (!findFunction())
        return;
    // The lock is set from what was found, so it is also cleared when this container has no move
    // function.
    if (DSizeFunc* size = GetSizeFunction())
        size->SetOriginLock(m_func ? 1 : 0);
    // The defaults go into the page's numbers and create no function; showMembers then displays
    // them.
    if (!m_func)
        setDefaults();
    showMembers();
}

DSizeFunc* CMoveFuncPage::GetSizeFunction() const
{
    // Looked up each time: the size page creates and deletes its own.
    POSITION p;
    for (DBase* child = m_container ? m_container->GetFirst(p) : nullptr; child; child = m_container->GetNext(p))
        if (auto* size = dynamic_cast<DSizeFunc*>(child))
            return size;
    return nullptr;
}

void CMoveFuncPage::functionCreated()
{
    if (DSizeFunc* size = GetSizeFunction())
        size->SetOriginLock(1);
}

void CMoveFuncPage::functionDeleted()
{
    if (DSizeFunc* size = GetSizeFunction())
        size->SetOriginLock(0);
}

void CMoveFuncPage::OnShowWindow(BOOL show, UINT status)
{
    CSignalPairFuncPage::OnShowWindow(show, status);
    // The check keeps a hidden page from committing into a container that is no longer the
    // object's current one.
    if (!show && editsCurrentContainer())
        OnOK();
}
