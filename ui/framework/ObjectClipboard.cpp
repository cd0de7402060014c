/*
 * Moves document objects to and from the clipboard in a single format. Copying writes through
 * WriteClipboardPayload; pasting creates an object by its kind code and lets ReadClipboardPayload
 * fill it. The window arguments are unused.
 */
#include "ui/framework/ObjectClipboard.h"

#include "docmodel/DContainer.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/ui/Clipboard.h"
#include "ui/editors/ClipboardPayload.h"
#include "ui/shell/ViewManager.h"

#include <memory>

int ClipboardHasObject(CWnd*, int kind)
{
    UINT format = GetObjectClipboardFormat();
    if (!format || !IsClipboardFormatAvailable(format))
        return 0;
    std::vector<uint8_t> bytes = GetClipboardBytes(format, 2);
    if (bytes.size() < 2)
        return 0;
    // The data starts with the kind code, low byte first: bytes 0x2C, 0x01 give 0x012C, which is
    // kind 300.
    return (bytes[0] | (bytes[1] << 8)) == kind ? 1 : 0;
}

int CopyTextTableToClipboard(CWnd*, DTextLibraryTable* table, int emptyFirst)
{
    if (emptyFirst)
        ClearClipboard();
    return WriteClipboardPayload(table);
}

int CopyContainerToClipboard(CWnd*, DContainer* container, int emptyFirst)
{
    if (emptyFirst)
        ClearClipboard();
    return WriteClipboardPayload(container);
}

int CopyObjectToClipboard(CWnd*, DBase* object, int emptyFirst)
{
    if (emptyFirst)
        ClearClipboard();
    return WriteClipboardPayload(object);
}

DBase* PasteObjectFromClipboard(CWnd*, int kind)
{
    UINT format = GetObjectClipboardFormat();
    if (!format || !IsClipboardFormatAvailable(format))
        return nullptr;
    std::unique_ptr<DBase> object = CreateObjectByTypeId(kind);
    // Containers are refused here, as PasteContainerFromClipboard handles them. On an early return
    // the unique_ptr deletes the new object.
    if (!object || dynamic_cast<DContainer*>(object.get()) || !ReadClipboardPayload(object.get()))
        return nullptr;
    object->ComputeSize();
    return object.release();
}

DContainer* PasteContainerFromClipboard(CWnd*, int kind)
{
    UINT format = GetObjectClipboardFormat();
    if (!format || !IsClipboardFormatAvailable(format))
        return nullptr;
    std::unique_ptr<DBase> object = CreateObjectByTypeId(kind);
    // The cast of a null object is null too, so this one check covers an unknown kind and a kind
    // that is no container.
    auto* container = dynamic_cast<DContainer*>(object.get());
    if (!container)
        return nullptr;
    // A new block list makes its system blocks: the pasted list holds only
    // what was copied.
    if (kind == kKindBlockContainer)
        container->DeleteAll();
    if (!ReadClipboardPayload(container))
        return nullptr;
    container->ComputeSize();
    // Ownership passes to the caller only after the read succeeded; container points to the same
    // object.
    object.release();
    return container;
}
