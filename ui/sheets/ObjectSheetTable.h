#pragma once
// The property sheets the launcher knows, by the names the object kinds
// give (DiaGrAnaBar ...); a sheet, or the
// dialog of an object edited without one. A name missing here opens no sheet.

#include <memory>
#include <vector>

class CDialog;
class DBase;

struct ObjectSheetEntry {
    const char* name;
    std::unique_ptr<CDialog> (*make)(DBase* object);
};
const std::vector<ObjectSheetEntry>& ObjectSheetTable();
// The sheets of the text blocks' objects.
const std::vector<ObjectSheetEntry>& TextSheetTable();
// The trend's sheet.
const std::vector<ObjectSheetEntry>& TrendSheetTable();
// The XY diagram's sheet.
const std::vector<ObjectSheetEntry>& DiagramSheetTable();
// The touch key's sheet.
const std::vector<ObjectSheetEntry>& TouchKeySheetTable();
// The alarm banner's, the jump's and the multiple choice's sheets.
const std::vector<ObjectSheetEntry>& ListedSheetTable();
// The symbol objects' sheets.
const std::vector<ObjectSheetEntry>& SymbolSheetTable();
// The command button's sheet.
const std::vector<ObjectSheetEntry>& CommandButtonSheetTable();
