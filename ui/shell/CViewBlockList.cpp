#include "ui/shell/CViewBlockList.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"

IMPLEMENT_DYNCREATE(CViewBlockList, CView)

namespace {

enum : UINT { IDS_BLOCK_LIST = 10059 };

} // namespace

CViewBlockList::CViewBlockList() = default;

void CViewBlockList::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    dc->FillSolidRect(client, GetSysColor(COLOR_WINDOW));
}

CString CViewBlockList::GetViewTitle() const { return LoadResString(IDS_BLOCK_LIST); }
