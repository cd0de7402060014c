#pragma once
// Copying and pasting project objects (blocks, graphic objects, alarms,
// message-library tables ...) between projects and program instances
// through the clipboard, in the program's own format. The edit commands of
// the views and editors call these.

class CWnd;
class DBase;
class DContainer;
class DTextLibraryTable;

// 1 when the clipboard holds an object of that kind code in the program's
// format; 0 otherwise (other data, unreadable data).
int ClipboardHasObject(CWnd* owner, int kind);
// Writes the table or container to the clipboard, emptying it first with
// emptyFirst; 1 on success.
int CopyTextTableToClipboard(CWnd* owner, DTextLibraryTable* table, int emptyFirst);
int CopyContainerToClipboard(CWnd* owner, DContainer* container, int emptyFirst);
// Writes a single object (a macro step ...) to the clipboard; 1 on success.
int CopyObjectToClipboard(CWnd* owner, DBase* object, int emptyFirst);
// A new object of the kind read from the clipboard (the caller owns it);
// null when the clipboard holds none or its data cannot be read.
DBase* PasteObjectFromClipboard(CWnd* owner, int kind);
// A new container of the kind filled from the clipboard (the caller owns
// it); null when the clipboard holds none or its data cannot be read.
DContainer* PasteContainerFromClipboard(CWnd* owner, int kind);
