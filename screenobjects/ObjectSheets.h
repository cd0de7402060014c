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

// The owner's share of a sheet's size changes. While a sheet runs on an
// object, the size its owner was last told of is kept here: an Apply in
// the sheet tells the owner its change and records the new size, and the
// launcher at the end reports only what changed since.
class SheetSizeReport {
public:
    explicit SheetSizeReport(int sizeBefore);
    ~SheetSizeReport();
    SheetSizeReport(const SheetSizeReport&) = delete;
    SheetSizeReport& operator=(const SheetSizeReport&) = delete;

    int GetReportedSize() const { return m_reported; }

private:
    friend void NoteSheetSizeReported(int size);
    int m_reported;
    SheetSizeReport* m_outer;
};
// The innermost running sheet told the owner of this size.
void NoteSheetSizeReported(int size);
