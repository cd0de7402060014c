#pragma once
// Keeping the project's I/O fields in step with a controller's name list:
// after an entry moved to another address the fields that carry its name
// follow it (or keep their address and take the name the list gives it
// now), and after entries were deleted the fields lose those names.

#include "platform/base/CString.h"

#include <functional>
#include <vector>

class DBase;
class IONamingDrvInt;
class DIONamingContainer;

enum RebindMode {
    // The fields keep their names and take the list's address.
    REBIND_UPDATE_ADDRESS = 0,
    // The fields keep their addresses and take the list's name.
    REBIND_UPDATE_NAME = 1,
};

// The question for a field whose name the list does not have (mode 0),
// with the field's address: IDYES clears its address, IDNO keeps it, the
// All answer (allAnswer) clears it and every later one without asking.
using RebindResetQuestion = std::function<int(const CString& address)>;

// Walks every I/O field of the slot in the project. The source is the
// slot's own list in list order, or (driver naming) the slot's names in
// address order for sort key 2 and in name order otherwise. A field
// without a name takes the one the source gives its address.
void RebindIOFields(DBase* project, IONamingDrvInt& naming, int mode, int sortKey, const RebindResetQuestion& askReset,
                    int allAnswer);

// Every I/O field of the slot whose name is one of these (ignoring case;
// empty names ignored) loses its name, unless the slot's list still has
// that very name (the list tells "A" from "a"). Fields of other slots keep
// their names: each controller has a list of its own.
void ClearDeletedIONames(DBase* project, const std::vector<CString>& names, const DIONamingContainer* list, int slot);

// The undefined scan: every address of the slot that the project's I/O
// fields use and the list does not have (the address text compared as it
// stands) gets the appended entry "Name for <address>", and every field of
// the slot at that address takes the name. A name the list already holds
// (in any case) is never made twice: the first free "Name for
// <address>(2)", "(3)" ... is taken instead. Answers the addresses named,
// in the order met.
std::vector<CString> AddUndefinedIONames(DBase* project, DIONamingContainer& list, int slot);
