#include "ui/shell/CViewBlockList.h"

#include "platform/ui/Gdi.h"

IMPLEMENT_DYNCREATE(CViewBlockList, CView)

CViewBlockList::CViewBlockList() = default;

void CViewBlockList::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    dc->FillSolidRect(client, GetSysColor(COLOR_WINDOW));
}
