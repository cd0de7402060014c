#include "ui/shell/CViewBlockList.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WinApp.h"
#include "strings/shell.h"
#include "ui/dialogs/DocumentPrinting.h"
#include "ui/framework/PrintingWindows.h"

IMPLEMENT_DYNCREATE(CViewBlockList, CView)

namespace {

} // namespace

CViewBlockList::CViewBlockList()
{
    OnCommand(ID_FILE_PRINT, [this] { RunPrintCommand(this); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { RunDirectPrintCommand(this); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { RunPreviewCommand(this); });
}

void CViewBlockList::OnBeginPrinting(CDC* dc, CPrintInfo* info) { BeginDocumentPrinting(dc, info); }

void CViewBlockList::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    if (info)
        PrepareDocumentPrintDC(dc, info);
}

void CViewBlockList::OnPrint(CDC* dc, CPrintInfo* info) { PrintDocumentPass(dc, info); }

void CViewBlockList::OnEndPrinting(CDC*, CPrintInfo*) { EndDocumentPrinting(); }

void CViewBlockList::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    dc->FillSolidRect(client, GetSysColor(COLOR_WINDOW));
}

CString CViewBlockList::GetViewTitle() const { return LoadResString(IDS_BLOCK_LIST_TITLE); }
