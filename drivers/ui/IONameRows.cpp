/*
 * Lays out the I/O names of one slot as rows of a report list. The callers' column array maps each
 * logical column to its position in the list, with -1 for a missing one; ResetColumns fills it and
 * the row functions go by it. A rebuild runs ResetColumns, then Fill, then ApplyWidths: the first
 * saves the old widths, the second measures the widest texts, and the third needs both. Names are
 * held in OEM and converted to ANSI on their way into the list.
 */
#include "drivers/ui/IONameRows.h"

#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WaitCursor.h"
#include "project/DProject.h"
#include "strings/drivers.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace IONameRows {

namespace {

CString ansi(const CString& oem) { return OemToAnsi(oem.view()); }

} // namespace

int SlotOfChoice(int choice)
{
    constexpr int kSlots[] = {1, 2, 8};
    return choice >= 0 && choice < 3 ? kSlots[choice] : 1;
}

// Not a full inverse of SlotOfChoice: slot 5 gives -1, and SlotOfChoice(-1) gives slot 1.
int ChoiceOfSlot(int slot) { return slot == 1 ? 0 : slot == 2 ? 1 : slot == 8 ? 2 : -1; }

void OfferedControllers(DProject* project, bool& controller2, bool& internal)
{
    // Both flags are written on every call. Without a project or a terminal both become false, and
    // the driver slots are not asked for.
    const Terminal* terminal = project ? project->GetTerminal() : nullptr;
    controller2 = terminal && terminal->Is600Generation() && project->GetDriver(2);
    internal = terminal && terminal->HasBuiltInDriverSlot() && project->GetDriver(8);
}

int SortKeyOfColumn(const int columns[kColumns], int column)
{
    return column == columns[COL_IO] ? SORT_ADDRESS : column == columns[COL_COMMENT] ? SORT_COMMENT : SORT_NAME;
}

void ResetColumns(COEListCtrl& list, bool serverColumns, int columns[kColumns], int widths[kColumns], int listWidth)
{
    // The widths must be read before the columns go. A column that was missing gets 0, which later
    // tells ApplyWidths that there is no width to restore.
    for (int i = 0; i < kColumns; ++i)
        widths[i] = columns[i] >= 0 ? list.GetColumnWidth(columns[i]) : 0;
    // Deleting column 0 moves the next one into its place. The result of DeleteColumn is part of
    // the condition so that a refused deletion ends the loop instead of repeating forever.
    while (list.GetColumnCount() > 0 && list.DeleteColumn(0)) {
    }
    std::fill(columns, columns + kColumns, -1);

    CRect client;
    list.GetClientRect(client);
    // The divisor is the sum of the shares: 2+1+2 = 5, or 9 with two more columns of 2. A client
    // width of 470 gives (470 - 20) / 5 = 90, so Name gets 180, I/O 90 and Comment 180. The lower
    // bound of 1 keeps a very narrow list from getting zero or negative widths.
    const int unit = std::max(1, (std::max(int(client.Width()), listWidth) - 20) / (serverColumns ? 9 : 5));
    // One string holds the first three titles, separated by tabs. Each pass cuts one off the
    // front; if the string has fewer, the remaining columns get an empty title.
    CString titles = LoadResString(IDS_IO_NAME_LIST_COLUMNS);
    int column = 0;
    for (int i = 0; i < 3; ++i) {
        const int tab = titles.Find('\t');
        const CString title = tab < 0 ? titles : titles.Left(tab);
        titles = tab < 0 ? CString() : titles.Mid(tab + 1);
        columns[i] = list.InsertColumn(column++, title, LVCFMT_LEFT, (i == COL_IO ? 1 : 2) * unit);
    }
    if (serverColumns) {
        columns[COL_DATATYPE] =
            list.InsertColumn(column++, LoadResString(IDS_NAME_LIST_DATATYPE_COLUMN), LVCFMT_LEFT, 2 * unit);
        columns[COL_MXNAME] =
            list.InsertColumn(column++, LoadResString(IDS_NAME_LIST_MXNAME_COLUMN), LVCFMT_LEFT, 2 * unit);
    }
}

void WriteRow(COEListCtrl& list, int row, const DIONaming& entry, const int columns[kColumns], PLCDriver* driver,
              bool insert)
{
    // The name is the item's own text, so a new row is created with it; the other cells can be set
    // only once the row exists.
    if (insert)
        list.InsertItem(row, ansi(entry.GetNameText()));
    else
        list.SetItemText(row, columns[COL_NAME], ansi(entry.GetNameText()));
    list.SetItemText(row, columns[COL_IO], ansi(entry.GetAddressText()));
    list.SetItemText(row, columns[COL_COMMENT], ansi(entry.GetCommentText()));
    // ResetColumns creates the two server columns together, so testing one covers both. The type
    // text stays empty for datatype 0 or without a driver, which also clears an old text when a
    // row is rewritten.
    if (columns[COL_MXNAME] >= 0) {
        CString typeName;
        if (entry.GetDatatype() != 0 && driver) {
            CString prefix;
            int16_t number = 0;
            driver->GetDatatypeString(entry.GetDatatype(), prefix, typeName, number);
        }
        list.SetItemText(row, columns[COL_DATATYPE], ansi(typeName));
        list.SetItemText(row, columns[COL_MXNAME], ansi(entry.GetMXChangeName()));
    }
    // The row keeps a bare pointer and does not own the entry. The row must be removed or
    // rewritten before its entry is destroyed.
    list.SetItemData(row, reinterpret_cast<std::uintptr_t>(&entry));
}

void Fill(COEListCtrl& list, IONamingDrvInt* naming, PLCDriver* driver, int sortKey, const int columns[kColumns],
          const Filter& filter, int& widestAddress, int& widestComment)
{
    widestAddress = widestComment = 0;
    CWaitCursor wait;
    list.DeleteAllItems();
    CClientDC dc(&list);
    // Text is measured with the font selected into the device context, so the list's font has to
    // be selected here. The old font is put back at the end.
    CFont* oldFont = dc.SelectObject(list.GetFont());
    auto track = [&](const CString& address, const CString& comment) {
        widestAddress = std::max(widestAddress, int(dc.GetTextExtent(address).cx));
        widestComment = std::max(widestComment, int(dc.GetTextExtent(comment).cx));
    };
    auto keep = [&](const CString& address, bool fromDriver) {
        return !filter.keep || filter.keep(address, fromDriver);
    };

    if (naming && !IsDriverNamingMode(*naming)) {
        if (DIONamingContainer* names = GetNameListOf(naming)) {
            // This reorders the container itself, so an index into it taken before the fill may
            // now lead to another entry.
            names->Sort(sortKey == SORT_ADDRESS   ? DIONamingContainer::BY_ADDRESS
                        : sortKey == SORT_COMMENT ? DIONamingContainer::BY_COMMENT
                                                  : DIONamingContainer::BY_NAME);
            for (int i = 0; i < names->GetCount(); ++i) {
                DIONaming* entry = names->GetAtIndex(i);
                if (!entry || !keep(entry->GetAddressText(), false))
                    continue;
                // The row number is the current row count, not i, because entries left out make
                // the two drift apart. With two entries skipped before it, the entry at index 5
                // goes into row 3.
                const int row = list.GetItemCount();
                WriteRow(list, row, *entry, columns, driver, true);
                track(list.GetItemText(row, columns[COL_IO]), list.GetItemText(row, columns[COL_COMMENT]));
            }
        }
        list.SetHighlightColumn(sortKey == SORT_ADDRESS   ? columns[COL_IO]
                                : sortKey == SORT_COMMENT ? columns[COL_COMMENT]
                                                          : columns[COL_NAME]);
    } else if (naming) {
        // The naming object is walked either by address or by name. A sort by comment therefore
        // falls back to name order here, and the Name column is highlighted to match.
        const bool byAddress = sortKey == SORT_ADDRESS;
        CString address, name;
        for (int found = byAddress ? naming->IOFindFirst(address, name) : naming->NameFindFirst(address, name); found;
             found = byAddress ? naming->IOFindNext(address, name) : naming->NameFindNext(address, name)) {
            if (!keep(address, true))
                continue;
            CString comment;
            if (naming->HasComment(address) > 0)
                naming->IOToComment(address, comment);
            // No item data is set, since there is no entry behind a name read this way.
            const int row = list.InsertItem(list.GetItemCount(), ansi(name));
            list.SetItemText(row, columns[COL_IO], ansi(address));
            list.SetItemText(row, columns[COL_COMMENT], ansi(comment));
            track(ansi(address), ansi(comment));
        }
        list.SetHighlightColumn(byAddress ? columns[COL_IO] : columns[COL_NAME]);
    }
    dc.SelectObject(oldFont);
}

void ApplyWidths(COEListCtrl& list, const int columns[kColumns], const int widths[kColumns], int widestAddress,
                 int widestComment)
{
    for (int i = 0; i < kColumns; ++i)
        if (columns[i] >= 0 && widths[i] > 0)
            list.SetColumnWidth(columns[i], widths[i]);
    // A new column of addresses or comments is as wide as its widest text
    // (it keeps its share while the list is empty).
    if (widths[COL_IO] == 0 && widestAddress > 0)
        list.SetColumnWidth(columns[COL_IO], widestAddress + kCellMargin);
    // For example, a widest comment of 150 pixels gives a column of 150 + 12 = 162.
    if (widths[COL_COMMENT] == 0 && widestComment > 0)
        list.SetColumnWidth(columns[COL_COMMENT], widestComment + kCellMargin);
}

} // namespace IONameRows
