#pragma once
// The fields the shared pages look for by kind: every class level of the
// object's field enumerators, level 0 upwards, each level's fields in
// order; the first field of the kind wins.

class DBase;
class DDataField;

// The first field of the kind (null when none).
DDataField* FindFieldOfKind(DBase* object, int kind);
// The same field, only when the current terminal supports it.
DDataField* FindSupportedFieldOfKind(DBase* object, int kind);
