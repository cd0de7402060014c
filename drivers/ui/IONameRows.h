#pragma once
// The rows of one controller's I/O names in a report list, shared by the
// name list view and the I/O browser: the columns Name, I/O, Comment and,
// while the slot is linked to a tag server, Data type and MXChange Name;
// one row per name, from the project's own list of the slot (each row
// carries its entry) or from the driver's naming (rows carry none).

#include "platform/base/CString.h"

#include <functional>

class COEListCtrl;
class DIONaming;
class DProject;
class IONamingDrvInt;
class PLCDriver;

namespace IONameRows {

// The columns; with the tag server also the last two.
enum : int { COL_NAME, COL_IO, COL_COMMENT, COL_DATATYPE, COL_MXNAME, kColumns };
// The sort keys.
enum : int { SORT_NAME = 1, SORT_ADDRESS = 2, SORT_COMMENT = 3 };

// The controller choices 0, 1, 2 stand for the slots 1, 2 and 8 (the
// internal variables); any other choice for slot 1.
int SlotOfChoice(int choice);
// The choice of a slot; -1 for any other slot.
int ChoiceOfSlot(int slot);
// What the project offers beside controller 1: controller 2 on a model of
// the 600 firmware generation with a driver in slot 2, the internal
// variables on a model with a built-in driver slot and a driver in slot 8.
void OfferedControllers(DProject* project, bool& controller2, bool& internal);

// The room a cell keeps beside its text.
constexpr int kCellMargin = 12;

// The sort key of a click on that column: the I/O column sorts by
// address, the Comment column by comment, any other by name.
int SortKeyOfColumn(const int columns[kColumns], int column);

// Deletes the list's columns (their widths into widths, 0 for a missing
// one) and inserts them again, the list's width shared out in units: two
// for Name, Comment and the two server columns, one for I/O. A list not
// laid out yet counts as listWidth wide.
void ResetColumns(COEListCtrl& list, bool serverColumns, int columns[kColumns], int widths[kColumns],
                  int listWidth = 0);

// Writes an entry's texts (ANSI) into a row, inserted or replaced, with
// the entry as item data.
void WriteRow(COEListCtrl& list, int row, const DIONaming& entry, const int columns[kColumns], PLCDriver* driver,
              bool insert);

// Which rows the fill takes: keep answers for each address (OEM) whether
// it stands in the list; none keeps every row.
struct Filter {
    std::function<bool(const CString& address, bool fromDriver)> keep;
};

// Empties the rows and fills them from the slot's names in the order of
// the sort key (the project's own list is sorted by it), highlighting the
// sorted column; widest address and comment in the list's font.
void Fill(COEListCtrl& list, IONamingDrvInt* naming, PLCDriver* driver, int sortKey, const int columns[kColumns],
          const Filter& filter, int& widestAddress, int& widestComment);

// Gives every column with a known (non-zero) width that width; the I/O
// and Comment columns without one take their widest text.
void ApplyWidths(COEListCtrl& list, const int columns[kColumns], const int widths[kColumns], int widestAddress,
                 int widestComment);

} // namespace IONameRows
