#pragma once
// The property sheets of the object kinds belong to the user interface,
// which enters the routine that runs them here; a document object opens
// the sheet of its kind by name ("DiaGrAnaBar") on itself. Without a
// routine no sheet opens and every edit ends as cancelled.

class DBase;

// Runs the named sheet modally on the object from the given page; 1 when
// the user ended it with OK.
using ObjectSheetRunner = int (*)(const char* sheet, DBase* object, int page);

// Answers the routine entered before.
ObjectSheetRunner SetObjectSheetRunner(ObjectSheetRunner runner);
int RunObjectSheet(const char* sheet, DBase* object, int page);
