#pragma once
// The views of project windows, found, activated and opened by their view
// kind, and the program-wide view update through which every part of the
// program tells the open views of the active project what changed.

#include "platform/base/CString.h"
#include "platform/base/Object.h"
#include "platform/base/Types.h"

class CObList;
class CObject;
struct CRuntimeClass;
class CView;
class DBlock;
class DProject;
class DSymbol;

// What the views of project windows tell their frame and the view manager.
// Every view class of a project window implements it.
class ProjectView {
public:
    virtual ~ProjectView() = default;
    // The view's part of its window title (after "<document>:").
    virtual CString GetViewTitle() const = 0;
    // Edits not yet taken into the project: the title shows " *" and a form
    // view asks before it closes.
    virtual BOOL HasUnsavedChanges() const { return FALSE; }
    // What a per-object view shows: the block number of a block editor, the
    // table of a message-library table view; 0 for the others.
    virtual int GetViewTarget() const { return 0; }
    // The view's question before its window closes: a form view's about
    // its pending edits, the symbol editor's and the block diagram's about
    // their picture and diagram. FALSE keeps the window.
    virtual BOOL QueryCloseView() { return TRUE; }
};

// The hints of UpdateActiveDocViews; views ignore the ones that do not
// concern them.
enum ViewHint : int {
    HINT_NONE = 0,
    HINT_BLOCK_CREATED = 1,          // block-number field or block
    HINT_BLOCK_REPLACED = 2,         // the block's number field
    HINT_BLOCK_DELETING = 3,         // a number field holding the block number
    HINT_REFRESH = 4,                // null or the changed object
    HINT_SYMBOL_ADDED = 5,           // the symbol
    HINT_SYMBOL_BITMAP_REPLACED = 6, // the symbol
    HINT_SYMBOL_REPLACING = 7,       // the old symbol
    HINT_SYMBOLS_ADDED = 8,          // null
    HINT_SYMBOL_RENAMING = 9,        // the symbol, before its new name is set
    HINT_TERMINAL_CHANGED = 10,      // null or the changed object
    HINT_IO_NAMES_CHANGED = 11,      // null or the changed object
    HINT_SHOW_OBJECT = 12,           // the object to show and select
    HINT_ALARM_GROUPS_CHANGED = 13,  // null or the object
    HINT_PROJECT_SETTINGS = 14,      // null or the changed object
    HINT_MESSAGE_TABLES = 15,        // the table
    HINT_SETUP_CHANGED = 16,         // the object
    HINT_ALARM_GROUP_DELETED = 17,   // null
    HINT_OBJECT_DELETING = 18,       // the object
    HINT_SETUP_APPLIED = 19,         // null or the object
    HINT_BLOCK_OBJECTS_CHANGED = 20, // the block or object
    HINT_SHOW_TERMINAL = 21,         // null
    HINT_GRID_CHANGED = 22,          // null or the object
    HINT_DIAGRAM_CHANGED_1 = 23,     // the diagram object
    HINT_DIAGRAM_CHANGED_2 = 24,     // the diagram object
    HINT_DIAGRAM_CHANGED_3 = 25,     // the diagram object
    HINT_BLOCK_PROPERTIES = 26,      // the block
    HINT_TEXT_STRIP = 27,            // null
    HINT_LANGUAGE_LIBRARY = 28,      // the object
    HINT_DIAGRAM_LAYOUT = 29,        // null
    HINT_DISPLAY_FONTS = 30,         // null
    HINT_DRIVER_STRINGS = 40,        // null
    HINT_TOOL_TIPS = 50,             // null
};

// The hint object of the block hints (created, replaced, being deleted):
// the number of the block.
class BlockNumberHint : public CObject {
public:
    explicit BlockNumberHint(unsigned no) : m_no(no) {}
    unsigned GetNo() const { return m_no; }

private:
    unsigned m_no;
};

// The block header of the project block of that number (the document's
// block-header command and the block list): on OK the views hear that the
// block changed. FALSE when there is no such block or the user cancelled.
BOOL EditBlockHeader(unsigned blockNo);

// The kind the next child frame takes, and the target (block number,
// table) that a new per-object view reads while it is created.
void SetPendingViewKind(int kind);
int GetPendingViewKind();
void SetPendingViewTarget(int target);
int GetPendingViewTarget();

// A view of that kind in the active document: for block editors the one of
// block target, for message-library table views the one of table target,
// else the first. Null without an active document.
CView* FindView(int kind, int target);
// The I/O cross reference or the project test is open in the active
// document: both hear of every object added, changed or removed.
bool ReferenceViewsOpen();
// FindView, and with activate its frame is activated (and restored when
// minimised). FALSE when there is none.
BOOL ActivateView(int kind, int target, BOOL activate);
// Activates the view of that kind and target, or opens a new window with
// the view class. FALSE without an active document or when no window
// could be made.
BOOL OpenViewOfKind(int kind, int target, const CRuntimeClass* viewClass);
BOOL OpenBlockListView();
// The table views of the Functions menu.
BOOL OpenTimeChannelView();
BOOL OpenLedView();
BOOL OpenAlarmGroupView();
// Only when the model has function keys.
BOOL OpenFunctionKeyView();
BOOL OpenAlarmView();
// The message libraries (view kind 10), the texts of one library (kind
// 11, its number the target) and the application languages (kind 12).
BOOL OpenTextLibraryView();
BOOL OpenTextLibraryTableView(int table);
BOOL OpenTextLanguageLibraryView();
// The language cross reference (view kind 17) and the data loggers (18).
BOOL OpenLanguageXrefView();
BOOL OpenLoggersView();
// The I/O name list of the controllers (view kind 16).
BOOL OpenNameListView();
// The I/O cross reference (kind 14), after its range is asked for.
BOOL OpenIOXReferenceView();
// The findings of the project test (kind 8).
BOOL OpenTestView();
// The block editors enter their view classes here (kind VIEW_GRAPHIC_EDITOR
// or VIEW_TEXT_EDITOR). Opening an editor of a kind that has no class
// fails: the block cannot be opened.
void SetBlockEditorViewClass(int kind, const CRuntimeClass* viewClass);
BOOL OpenGraphicBlockView(unsigned blockNo);
BOOL OpenTextBlockView(unsigned blockNo);

// The symbol manager of the project window (view kind 5).
BOOL OpenSymbolManagerView();
// The symbol the next symbol editor edits, and whether it starts as
// modified; the editor takes both while it is made (TakePendingSymbol
// clears them).
void SetPendingSymbol(DSymbol* symbol, BOOL modified);
DSymbol* TakePendingSymbol(BOOL& modified);
// Activates (and restores) the symbol editor of the symbol, else opens one
// (view kind 15).
BOOL OpenSymbolView(DSymbol* symbol);

// The graphic block editors of the active document: shown (without
// activation) or hidden; their selected objects appended to the list;
// their scroll bars recomputed.
void ShowGraphicBlockViews(BOOL show);
void CollectGraphicSelections(CObList& list);
void UpdateGraphicEditorScrollBars();

// UpdateAllViews of the active document; nothing without one. The glyphs
// of Unicode texts are made ready first (PrepareUnicodeGlyphs).
void UpdateActiveDocViews(CView* sender, int hint, CObject* hintObject);
// When the project (null: the current one) shows Unicode texts, the glyph
// file is read now, once per run, with its progress window: before a view
// draws a Unicode text, since a paint opens no window and waits for
// nothing. Called when a project is opened or made, before its windows
// and views are shown or told of a change.
void PrepareUnicodeGlyphs(DProject* project);
// The block the active project window shows: the terminal's system block
// of the function-key, LED, alarm and time-channel tables, the block of a
// block editor; null for other windows or without one.
DBlock* GetActiveViewBlock();

// The private clipboard format of copied objects, registered once at start
// under the product version and version text.
void RegisterObjectClipboardFormat();
UINT GetObjectClipboardFormat();
BOOL IsObjectClipboardAvailable();
