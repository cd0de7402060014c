#include "ui/shell/CViewBlockList.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"
#include "strings/shell.h"

IMPLEMENT_DYNCREATE(CViewBlockList, CView)

namespace {

} // namespace

CViewBlockList::CViewBlockList() = default;

void CViewBlockList::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    dc->FillSolidRect(client, GetSysColor(COLOR_WINDOW));
}

CString CViewBlockList::GetViewTitle() const { return LoadResString(IDS_BLOCK_LIST_TITLE); }
