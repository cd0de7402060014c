#pragma once
// The object type registry: every document class has a kind code; the table
// ties each code to its project-file section keyword, the string number of
// its display name and the factory that creates a default object.
//
// The table is fixed here; each folder registers the factories of its own
// classes (RegisterObjectFactory, usually from a static initializer in the
// class's source file), so this folder depends on no concrete class. A kind
// whose factory has not been registered answers no object.

#include "docmodel/ObjectKinds.h"
#include "platform/base/CString.h"

#include <memory>

class DBase;

// Answers a new object (CreateObjectByTypeId hands it to its caller).
using ObjectFactory = DBase* (*)();

struct ObjectTypeRow {
    int kind;
    const char* keyword;
    unsigned displayTextId;
};

// The rows in table order.
const ObjectTypeRow* GetObjectTypeRows(int* count);

// Kind of the first row whose keyword equals the text ignoring letter case;
// 0 when none.
int GetTypeIdFromKeyword(const char* keyword);
// Keyword of the kind; null when the kind has no row.
const char* GetKeywordOfType(int kind);
// Display name (string table, turned into the OEM code page); "Undefined"
// and 0 for a kind without a row.
int GetTypeDisplayName(int kind, CString& text);
// A new default object of the kind, the caller's; null for an unknown kind,
// a kind that creates nothing, or one whose class has not registered its
// factory.
std::unique_ptr<DBase> CreateObjectByTypeId(int kind);

// Registers the factory of a kind; false for a kind without a row and for
// the kind that creates nothing (93).
bool RegisterObjectFactory(int kind, ObjectFactory factory);
// Installs a factory and answers the one it replaces (tests put the
// previous one back).
ObjectFactory ReplaceObjectFactory(int kind, ObjectFactory factory);

// Registers a class's factory from its source file:
//   REGISTER_OBJECT_FACTORY(DContainer, kKindContainer)
#define REGISTER_OBJECT_FACTORY(cls, kind)                                                                             \
    static const bool pnfObjectFactory_##cls##_##kind = RegisterObjectFactory(kind, []() -> DBase* { return new cls; })
