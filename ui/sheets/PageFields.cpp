/*
 * Searches an object's fields, level by level, for the first one of a kind.
 */
#include "ui/sheets/PageFields.h"

#include "docmodel/DBase.h"
#include "docmodel/DDataField.h"

DDataField* FindFieldOfKind(DBase* object, int kind)
{
    if (!object)
        return nullptr;
    for (short level = 0;; ++level) {
        FieldEnumerator fields = object->GetFieldEnumerator(level);
        // The loop has no bound of its own; the first level without an enumerator ends it.
        if (!fields)
            return nullptr;
        FieldRef ref;
        for (int i = 0; fields(object, i, ref); ++i, ref.Reset())
            if (ref.field && ref.field->IsKind(kind))
                return ref.field;
    }
}

DDataField* FindSupportedFieldOfKind(DBase* object, int kind)
{
    DDataField* field = FindFieldOfKind(object, kind);
    return field && field->IsSupportedByTerminal() ? field : nullptr;
}
