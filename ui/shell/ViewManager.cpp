#include "ui/shell/ViewManager.h"

#include "screenobjects/DGrObject.h"
#include "ui/editors/CSymbolManager.h"
#include "ui/editors/CSymbolView.h"
#include "ui/editors/CViewGraph.h"

#include "drivers/ui/CViewNameList.h"
#include "platform/base/ProcessState.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DocView.h"
#include "platform/ui/MessageLoop.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DUnicodeCharacters.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/views/CLangXref.h"
#include "ui/views/CLoggersView.h"
#include "ui/views/CViewAlarm.h"
#include "ui/views/CViewAlarmGroup.h"
#include "ui/views/CViewFKey.h"
#include "ui/views/CViewIOXReference.h"
#include "ui/views/CViewLed.h"
#include "ui/views/CViewTest.h"
#include "ui/views/CViewTextLanguageLibrary.h"
#include "ui/views/CViewTextLibrary.h"
#include "ui/views/CViewTextLibraryTable.h"
#include "ui/views/CViewTimeCh.h"

#include <vector>

namespace {

int g_pendingKind = VIEW_BLOCK_DIAGRAM;
int g_pendingTarget = 0;
UINT g_objectFormat = 0;

REGISTER_STATE_RESET("ui.shell.PendingView", [] {
    g_pendingKind = VIEW_BLOCK_DIAGRAM;
    g_pendingTarget = 0;
});

int kindOf(const CView* view)
{
    auto* frame = dynamic_cast<CZPMdiChildWnd*>(view->GetParentFrame());
    return frame ? frame->GetViewKind() : -1;
}

// Kinds whose views show one object each.
bool perObjectKind(int kind)
{
    return kind == VIEW_TEXT_EDITOR || kind == VIEW_GRAPHIC_EDITOR || kind == VIEW_MESSAGE_LIBRARY_TABLE;
}

} // namespace

void SetPendingViewKind(int kind) { g_pendingKind = kind; }
int GetPendingViewKind() { return g_pendingKind; }
void SetPendingViewTarget(int target) { g_pendingTarget = target; }
int GetPendingViewTarget() { return g_pendingTarget; }

CView* FindView(int kind, int target)
{
    CZPWinDoc* doc = GetActiveChildDocument();
    if (!doc)
        return nullptr;
    for (CView* view : doc->GetViews()) {
        if (kindOf(view) != kind)
            continue;
        if (!perObjectKind(kind))
            return view;
        auto* shown = dynamic_cast<ProjectView*>(view);
        if (shown && shown->GetViewTarget() == target)
            return view;
    }
    return nullptr;
}

namespace {

// Every graphic block editor of the active document.
std::vector<CViewGraph*> graphicEditorViews()
{
    std::vector<CViewGraph*> views;
    if (CZPWinDoc* doc = GetActiveChildDocument())
        for (CView* view : doc->GetViews())
            if (auto* graph = dynamic_cast<CViewGraph*>(view); graph && kindOf(view) == VIEW_GRAPHIC_EDITOR)
                views.push_back(graph);
    return views;
}

} // namespace

void ShowGraphicBlockViews(BOOL show)
{
    // A paint hides no window (it may be the one painted) and shows none.
    if (IsPaintActive())
        return;
    for (CViewGraph* view : graphicEditorViews())
        view->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CollectGraphicSelections(CObList& list)
{
    for (CViewGraph* view : graphicEditorViews()) {
        GraphBlockEditor& editor = view->GetEngine();
        for (int i = 0; i < editor.GetSelectionCount(); ++i)
            if (DGrObject* object = editor.GetSelectedAt(i))
                list.AddTail(object);
    }
}

void UpdateGraphicEditorScrollBars()
{
    for (CViewGraph* view : graphicEditorViews())
        view->GetEngine().UpdateScrollBars();
}

bool ReferenceViewsOpen() { return FindView(VIEW_IO_XREF, 0) != nullptr || FindView(VIEW_TEST_RESULTS, 0) != nullptr; }

BOOL ActivateView(int kind, int target, BOOL activate)
{
    CView* view = FindView(kind, target);
    if (!view)
        return FALSE;
    if (activate) {
        auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
        if (frame) {
            if (CMDIFrameWnd* main = frame->GetMDIFrame())
                main->MDIActivate(frame);
            if (frame->IsIconic())
                frame->MDIRestore();
        }
    }
    return TRUE;
}

BOOL OpenViewOfKind(int kind, int target, const CRuntimeClass* viewClass)
{
    if (ActivateView(kind, perObjectKind(kind) ? target : 0, TRUE))
        return TRUE;
    CMainFrame* main = GetMainFrame();
    if (!main)
        return FALSE;
    int previousTarget = g_pendingTarget;
    g_pendingTarget = target;
    CView* view = main->OpenView(kind, viewClass);
    g_pendingTarget = previousTarget;
    return view != nullptr;
}

BOOL OpenBlockListView() { return OpenViewOfKind(VIEW_BLOCK_LIST, 0, RUNTIME_CLASS(CViewBlockList)); }

BOOL OpenTimeChannelView() { return OpenViewOfKind(VIEW_TIME_CHANNELS, 0, RUNTIME_CLASS(CViewTimeCh)); }
BOOL OpenNameListView() { return OpenViewOfKind(VIEW_NAME_LIST, 0, RUNTIME_CLASS(CViewNameList)); }

BOOL OpenLedView() { return OpenViewOfKind(VIEW_LEDS, 0, RUNTIME_CLASS(CViewLed)); }

BOOL OpenIOXReferenceView() { return OpenViewOfKind(VIEW_IO_XREF, 0, RUNTIME_CLASS(CViewIOXReference)); }

BOOL OpenLanguageXrefView() { return OpenViewOfKind(VIEW_LANGUAGE_XREF, 0, RUNTIME_CLASS(CLangXref)); }

BOOL OpenLoggersView() { return OpenViewOfKind(VIEW_LOGGERS, 0, RUNTIME_CLASS(CLoggersView)); }

BOOL OpenTestView() { return OpenViewOfKind(VIEW_TEST_RESULTS, 0, RUNTIME_CLASS(CViewTest)); }

BOOL OpenTextLibraryView() { return OpenViewOfKind(VIEW_MESSAGE_LIBRARY, 0, RUNTIME_CLASS(CViewTextLibrary)); }

BOOL OpenTextLibraryTableView(int table)
{
    return OpenViewOfKind(VIEW_MESSAGE_LIBRARY_TABLE, table, RUNTIME_CLASS(CViewTextLibraryTable));
}

BOOL OpenTextLanguageLibraryView()
{
    return OpenViewOfKind(VIEW_LANGUAGE_LIBRARY, 0, RUNTIME_CLASS(CViewTextLanguageLibrary));
}

BOOL OpenAlarmGroupView() { return OpenViewOfKind(VIEW_ALARM_GROUPS, 0, RUNTIME_CLASS(CViewAlarmGroup)); }

BOOL OpenFunctionKeyView()
{
    DProject* project = GetProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    if (!terminal || !terminal->GetFunctionKeys())
        return FALSE;
    return OpenViewOfKind(VIEW_FUNCTION_KEYS, 0, RUNTIME_CLASS(CViewFKey));
}

BOOL OpenSymbolManagerView() { return OpenViewOfKind(VIEW_SYMBOL_MANAGER, 0, RUNTIME_CLASS(CSymbolManager)); }

namespace {
DSymbol* g_pendingSymbol = nullptr;
BOOL g_pendingSymbolModified = FALSE;
REGISTER_STATE_RESET("ui.shell.PendingSymbol", [] {
    g_pendingSymbol = nullptr;
    g_pendingSymbolModified = FALSE;
});
} // namespace

void SetPendingSymbol(DSymbol* symbol, BOOL modified)
{
    g_pendingSymbol = symbol;
    g_pendingSymbolModified = modified;
}

DSymbol* TakePendingSymbol(BOOL& modified)
{
    modified = g_pendingSymbolModified;
    DSymbol* symbol = g_pendingSymbol;
    g_pendingSymbol = nullptr;
    g_pendingSymbolModified = FALSE;
    return symbol;
}

BOOL OpenSymbolView(DSymbol* symbol)
{
    if (CZPWinDoc* doc = GetActiveChildDocument())
        for (CView* view : doc->GetViews()) {
            auto* editor = dynamic_cast<CSymbolView*>(view);
            if (!editor || kindOf(view) != VIEW_SYMBOL_EDITOR || editor->GetSymbolRef() != symbol)
                continue;
            // The symbol is edited already: that window comes to the front.
            SetPendingSymbol(nullptr, FALSE);
            if (auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())) {
                if (CMDIFrameWnd* main = frame->GetMDIFrame())
                    main->MDIActivate(frame);
                if (frame->IsIconic())
                    frame->MDIRestore();
            }
            return TRUE;
        }
    CMainFrame* main = GetMainFrame();
    if (!main)
        return FALSE;
    return main->OpenView(VIEW_SYMBOL_EDITOR, RUNTIME_CLASS(CSymbolView)) != nullptr;
}
BOOL OpenAlarmView() { return OpenViewOfKind(VIEW_ALARMS, 0, RUNTIME_CLASS(CViewAlarm)); }

namespace {
const CRuntimeClass* g_graphicEditorClass = nullptr;
const CRuntimeClass* g_textEditorClass = nullptr;
} // namespace

void SetBlockEditorViewClass(int kind, const CRuntimeClass* viewClass)
{
    if (kind == VIEW_GRAPHIC_EDITOR)
        g_graphicEditorClass = viewClass;
    else if (kind == VIEW_TEXT_EDITOR)
        g_textEditorClass = viewClass;
}

BOOL OpenGraphicBlockView(unsigned blockNo)
{
    return g_graphicEditorClass ? OpenViewOfKind(VIEW_GRAPHIC_EDITOR, int(blockNo), g_graphicEditorClass) : FALSE;
}

BOOL OpenTextBlockView(unsigned blockNo)
{
    return g_textEditorClass ? OpenViewOfKind(VIEW_TEXT_EDITOR, int(blockNo), g_textEditorClass) : FALSE;
}

void UpdateActiveDocViews(CView* sender, int hint, CObject* hintObject)
{
    CZPWinDoc* doc = GetActiveChildDocument();
    PrepareUnicodeGlyphs(doc ? doc->GetProject() : nullptr);
    if (doc)
        doc->UpdateAllViews(sender, hint, hintObject);
}

void PrepareUnicodeGlyphs(DProject* project)
{
    if (!project)
        project = ::GetProject();
    if (!project || DUnicodeCharacters::IsGlyphFileLoaded() || IsPaintActive() || !project->UseUnicodeTexts())
        return;
    // A print batch draws on no screen.
    if (CZPWinApp* app = GetApp(); app && app->GetBatchPrintStatus() != -1)
        return;
    DUnicodeCharacters::LoadGlyphFile();
}

DBlock* GetActiveViewBlock()
{
    CZPWinDoc* doc = GetActiveChildDocument();
    auto* frame = dynamic_cast<CZPMdiChildWnd*>(GetActiveChildFrame());
    DProject* project = doc ? doc->GetProject() : nullptr;
    if (!frame || !project || !project->GetBlockContainer())
        return nullptr;
    const Terminal* terminal = project->GetTerminal();
    int number = -1;
    switch (frame->GetViewKind()) {
    case VIEW_FUNCTION_KEYS:
        number = terminal ? terminal->GetSystemBlockNo7() : -1;
        break;
    case VIEW_LEDS:
        number = terminal ? terminal->GetSystemBlockNo6() : -1;
        break;
    case VIEW_ALARMS:
        number = terminal ? terminal->GetAlarmBlockNo() : -1;
        break;
    case VIEW_TIME_CHANNELS:
        number = terminal ? terminal->GetSystemBlockNo2() : -1;
        break;
    case VIEW_TEXT_EDITOR:
    case VIEW_GRAPHIC_EDITOR:
        if (auto* view = dynamic_cast<ProjectView*>(frame->GetActiveView()))
            number = view->GetViewTarget();
        break;
    default:
        break;
    }
    return number < 0 ? nullptr : project->GetBlockContainer()->FindBlock(unsigned(number));
}

void RegisterObjectClipboardFormat()
{
    CZPWinApp* app = GetApp();
    if (!app)
        return;
    g_objectFormat = RegisterClipboardFormat(CString(app->GetProductVersion()) + app->GetVersionText());
}

UINT GetObjectClipboardFormat() { return g_objectFormat; }

BOOL IsObjectClipboardAvailable() { return g_objectFormat && IsClipboardFormatAvailable(g_objectFormat); }

BOOL EditBlockHeader(unsigned blockNo)
{
    DProject* project = GetProject();
    DBlock* block = project ? project->GetBlockContainer()->FindBlock(blockNo) : nullptr;
    if (!block)
        return FALSE;
    CDiaBlockHeader dialog(block, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    BlockNumberHint hint(dialog.GetNumber());
    UpdateActiveDocViews(nullptr, HINT_BLOCK_REPLACED, &hint);
    return TRUE;
}
