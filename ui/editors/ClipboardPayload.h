#pragma once
// What lies on the clipboard under the program's own object format: the
// kind code of the object, the terminal model and the two controllers of
// the project it was copied from, then the object's binary form. Objects
// pasted into a project of another model or other controllers are read in
// the context they were written in and then converted to the project's.
//
// The writer and reader work on the clipboard's data directly; the caller
// decides when to empty the clipboard first. The data may come from any
// program, so the reader checks what it reads and refuses a damaged or
// inconsistent payload without changing anything.

#include "platform/base/CString.h"

#include <cstdint>
#include <vector>

class DBase;
class DContainer;
class DTextLibraryTable;

// Places the payload of the object on the clipboard; 1 on success. The
// caller keeps the object.
int WriteClipboardPayload(DBase* object);
int WriteClipboardPayload(DTextLibraryTable* table);
int WriteClipboardPayload(DContainer* container);
// Fills an empty container of the expected kind from the clipboard; 1 when
// it was filled. On 0 the caller deletes the container.
int ReadClipboardPayload(DContainer* container);
// Reads a single object of the expected kind (not a container); 1 when it
// was read.
int ReadClipboardPayload(DBase* object);

// The same two on the payload's bytes: the bytes of an object's payload
// (empty, and reported, when it cannot be written), and a container filled
// from bytes that any program may have placed.
std::vector<uint8_t> MakeClipboardPayload(DBase* object);
int ReadClipboardPayload(DContainer* container, const std::vector<uint8_t>& bytes);
int ReadClipboardPayload(DBase* object, const std::vector<uint8_t>& bytes);

// Before a copy: copies of the project symbols that the container's
// objects name are appended to it (built-in symbols and names it already
// carries are skipped).
void AddReferencedSymbols(DContainer* container);
// The symbol names that the container's objects show, groups searched
// through.
std::vector<CString> CollectSymbolNames(DContainer* container);
void AddReferencedSymbol(DContainer* container, const char* name);
// After a paste: the symbols the container carries go to the project
// (a name the project has keeps the project's symbol) and leave the
// container, so that only screen objects remain.
void MergePastedSymbols(DContainer* container);
