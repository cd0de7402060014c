#pragma once
// The one place that opens the editor of any project object, wherever a
// list shows objects without owning their editors (the I/O cross
// reference, the project test findings, the language cross reference, the
// logger views, the block diagram): it finds what the object is and where
// it lives and opens the block editor with the object selected, its
// property sheet, a table view positioned on it, or the setup dialog that
// edits it.

#include "platform/base/Types.h"

struct CRuntimeClass;
class DBase;
class DBlock;
class DContainer;
class DLogger;

// What the dispatcher asks of the program's windows. The program's own
// answers open what the program has; tests record the calls.
class ObjectEditorShell {
public:
    virtual ~ObjectEditorShell() = default;
    // Activates or opens the project window's view of that kind; target is
    // the block number of a block editor.
    virtual void OpenView(int kind, unsigned target) = 0;
    // The object a table view of that kind shows and selects when it opens
    // (the alarm, alarm-group, time-channel and symbol views).
    virtual void SetViewObject(int kind, DBase* object) = 0;
    // The row a table view of that kind starts on (function keys, LEDs).
    virtual void SetViewRow(int kind, int row) = 0;
    virtual bool IsViewOpen(int kind) = 0;
    // The views of the active project window hear the hint.
    virtual void UpdateViews(int hint, DBase* object) = 0;
    virtual void EditBlockHeader(unsigned blockNo) = 0;
    // The object's property sheet on that page.
    virtual void EditProperties(DBase* object, int page) = 0;
    // The block's local function keys with that key (number - 1) chosen.
    virtual void EditLocalKeys(DBlock* block, int keyIndex) = 0;
    // The block's key fields.
    virtual void EditKeyField(DBlock* block) = 0;
    // The TSNP client (kind 122) or server (kind 121) service.
    virtual void EditNetService(DBase* service, int kind) = 0;
    // The logger's dialog; true when it ended with OK.
    virtual bool EditLogger(DLogger* logger) = 0;
    // The command goes to the main window, carried out later from the
    // message loop.
    virtual void PostCommand(UINT id) = 0;
};

// Installs the windows the dispatcher opens (null: the program's own);
// answers the one installed before.
ObjectEditorShell* SetObjectEditorShell(ObjectEditorShell* shell);
ObjectEditorShell& GetObjectEditorShell();

// The view class the program's shell opens for a view kind that has no
// window yet (the views enter themselves here).
void SetObjectViewClass(int kind, const CRuntimeClass* viewClass);
// What the dispatcher handed a table view of that kind to show: the object
// and the row, each taken once (null and -1 when nothing is waiting).
DBase* TakeViewObjectToShow(int kind);
int TakeViewRowToShow(int kind);

// select: show the object in its editor (block editor or table view, the
// object selected); otherwise edit it (its property sheet or dialog).
// FALSE only for a null object, and for a logger whose dialog did not end
// with OK.
BOOL OpenObjectEditor(DBase* object, BOOL select);

// The object is a direct child of the container (a null object counts).
BOOL ContainsChild(DContainer* container, DBase* object);
// The object is a child or a child of a child of the container.
BOOL ContainsChildOrGrandchild(DContainer* container, DBase* object);
