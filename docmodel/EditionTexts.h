#pragma once
// What depends on the edition (brand strings, feature switches, card types,
// the terminal models the user may choose) and on the series of the current
// terminal model (file extensions and filters, the tools menu, the first
// line of the project file, version formats, key panel names).

#include "platform/base/CString.h"

class DDataField;

CString GetBrandString(int id);
int IsEditionFeature(int id);
// Every expansion card type is allowed in this edition.
int IsCardTypeAllowed(const DDataField* cardType);
// The text of an id for the current terminal's series; empty when the
// series does not define it.
CString GetEditionText(int id);

// The ten hidden-model flags (1 to 10; other numbers are ignored and read
// as 0): a hidden model is neither offered here nor found or made by the
// terminal registry. The application sets them once at start-up; they are
// all 0 before that.
enum { MODEL_ENABLE_FLAG_COUNT = 10 };
void SetModelEnableFlag(int flag, int value);
int GetModelEnableFlag(int flag);

struct TerminalModelEntry {
    int modelId = 0;
    CString name;
};

// Catalogue entry index (from 0), hidden models counting only while their
// switch is on; 0 past the end.
int GetTerminalModel(int index, TerminalModelEntry& entry);
int IsTerminalModelOffered(int modelId, TerminalModelEntry& entry);
int IsTerminalModelNameOffered(const char* name, TerminalModelEntry& entry);
