/*
 * Runs the export and import of name files for one controller slot, with all dialogs reached
 * through NameFileUser. Both commands ask for the file and then for a NameFileSeparatorChoice,
 * whose separator and columns are handed to a DelimitedTextFile before any row is written or read.
 * Export takes its rows from the slot's list or, in driver naming mode, from a first/next walk.
 * Import works on the list alone, tidies it, offers the rebind and ends with a summary. A
 * cancelled dialog ends either command with 0 and leaves the list as it was.
 */
#include "drivers/NameFileCommands.h"

#include "docmodel/DelimitedTextFile.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "strings/drivers.h"
#include "strings/textfiles.h"

#include <string>

// ===== the separator dialog's choices

int NameFileSeparatorChoice::SetSeparator(int separator)
{
    // A refused separator leaves the earlier one in place, so a caller may pass on a detected
    // character without checking it.
    if (separator != '\t' && separator != ' ' && separator != ',' && separator != ';')
        return 0;
    m_separator = char(separator);
    return 1;
}

void NameFileSeparatorChoice::SetColumns(int name, int io, int comment)
{
    // Each place is judged by itself, and one outside the range leaves that column as it was. A 0
    // for the comment is therefore ignored here; ChooseColumn is the way to leave the comment out.
    const int places[3] = {name, io, comment};
    for (int c = 0; c < 3; ++c)
        if (places[c] >= 1 && places[c] <= kColumns)
            m_columns[c] = places[c];
}

void NameFileSeparatorChoice::ChooseColumn(int column, int place)
{
    // Place 0 is accepted for the comment column only, since a row needs its name and address.
    if (column < NAME || column > COMMENT || place < (column == COMMENT ? 0 : 1) || place > kColumns)
        return;
    m_columns[column] = place;
    // The column that was put last pushes on any other at its place.
    for (int moved = column, steps = 0; steps < 3 * kColumns; ++steps) {
        // Looks for another column at the place just filled; a left-out comment at 0 never
        // collides. From places 1, 2, 3, putting the comment at 1 pushes the name to 2, which
        // pushes the address to 3, and the result is 2, 3, 1.
        int next = -1;
        for (int c = 0; c < 3 && next < 0; ++c)
            if (c != moved && m_columns[c] != 0 && m_columns[c] == m_columns[moved])
                next = c;
        if (next < 0)
            break;
        m_columns[next] = m_columns[next] % kColumns + 1;
        moved = next;
    }
}

// ===== the offer of the open dialog

NameFileOffer GetNameFileOffer(const char* driverFileTitle, int kewNaming)
{
    NameFileOffer offer;
    offer.kinds.push_back(NAME_FILE_TEXT);
    CString title = driverFileTitle ? driverFileTitle : "";
    title.MakeUpper();
    if (title == "DRVAN" || title == "DRVAO") {
        offer.kinds.push_back(NAME_FILE_OID);
        offer.defaultExtension = "oid";
        // The index counts from 1, so 2 is the kind pushed straight after the text kind.
        offer.filterIndex = 2;
    }
    if (kewNaming) {
        offer.kinds.push_back(NAME_FILE_CSV);
        offer.defaultExtension = "csv";
        offer.filterIndex = 2;
    }
    offer.kinds.push_back(NAME_FILE_ALL);
    return offer;
}

namespace {

bool NameFileOffers(const NameFileOffer& offer, int kind)
{
    for (int k : offer.kinds)
        if (k == kind)
            return true;
    return false;
}

CString NameFileExtension(const char* path)
{
    const CString p = path ? path : "";
    // A dot counts only after the last slash, so a dot in a folder name is no extension: in
    // "dir.csv/names" the dot is at 3 and the slash at 7, which gives an empty extension.
    const int slash = p.ReverseFind('/');
    const int dot = p.ReverseFind('.');
    CString extension = dot > slash ? p.Mid(dot + 1) : CString();
    extension.MakeUpper();
    return extension;
}

int NameFileMessage(const CString& text, unsigned type)
{
    return MessageBoxWithCaption(text, LoadResString(IDS_NAME_LIST), type);
}

} // namespace

// The extension decides only among the kinds that were offered. A ".csv" file for a driver without
// that offer is read as plain text, as is a file with an unknown extension or none.
int GetNameFileKind(const NameFileOffer& offer, const char* path)
{
    const CString extension = NameFileExtension(path);
    if (NameFileOffers(offer, NAME_FILE_CSV) && extension == "CSV")
        return NAME_FILE_CSV;
    if (NameFileOffers(offer, NAME_FILE_OID) && extension == "OID")
        return NAME_FILE_OID;
    return NAME_FILE_TEXT;
}

// ===== the commands

int IsDriverNamingMode(const IONamingDrvInt& naming)
{
    return naming.IsDriverNamingEnabled() || naming.HasNameProvider() ? 1 : 0;
}

int ExportNameFile(IONamingDrvInt& naming, int sortKey, NameFileUser& user, const char* product, const char* version)
{
    DIONamingContainer* list = naming.GetNameList();
    const int driverMode = IsDriverNamingMode(naming);
    if (!driverMode && !list)
        return 0;
    CString path;
    if (!user.ChooseExportFile(path))
        return 0;
    NameFileSeparatorChoice choice;
    if (!user.ChooseSeparator(choice))
        return 0;
    DelimitedTextFile file;
    if (!file.OpenWrite(path)) {
        NameFileMessage(LoadResString(IDS_COULD_NOT_OPEN_FILE), MB_OK);
        return 0;
    }
    file.SetSeparator(choice.GetSeparator());
    file.SetColumns(choice.GetNameColumn(), choice.GetIOColumn(), choice.GetCommentColumn());
    if (choice.IsAnsi())
        file.SetOem();

    int written = 0;
    try {
        if (!driverMode) {
            written = file.ExportNames(product, version, *list);
        } else {
            const bool byAddress = sortKey == 2;
            CString address, name;
            // Starts at 1 so that a slot without names still counts as a written, empty file. The
            // loop condition stops the walk at the first row that fails.
            written = 1;
            for (int found = byAddress ? naming.IOFindFirst(address, name) : naming.NameFindFirst(address, name);
                 found && written;
                 found = byAddress ? naming.IOFindNext(address, name) : naming.NameFindNext(address, name)) {
                // Declared inside the loop so that an address without a comment does not inherit
                // the one from the row before.
                CString comment;
                if (naming.HasComment(address))
                    naming.IOToComment(address, comment);
                written = file.WriteRow3(name, address, comment);
            }
        }
        // Closing stays inside the try block, so a CFileException thrown while the file is being
        // closed also ends in Abort and the message.
        if (written)
            file.Close();
    } catch (const CFileException&) {
        written = 0;
    }
    if (!written) {
        file.Abort();
        NameFileMessage(LoadResString(IDS_NAME_FILE_NOT_WRITTEN), MB_OK | MB_ICONEXCLAMATION);
    }
    return written;
}

int ImportNameFile(IONamingDrvInt& naming, NameFileUser& user)
{
    DIONamingContainer* list = naming.GetNameList();
    if (IsDriverNamingMode(naming) || !list)
        return 0;
    PLCDriver* driver = naming.GetDriver();
    const NameFileOffer offer = GetNameFileOffer(driver ? driver->GetFileTitle().c_str() : "",
                                                 driver && DriverSucceeded(driver->SupportsKewIONaming()) ? 1 : 0);
    CString path;
    if (!user.ChooseImportFile(offer, path))
        return 0;

    const int kind = GetNameFileKind(offer, path);
    NameFileSeparatorChoice choice;
    // Only a starting point for CSV files: name in column 2, address in 4, comment in 5. The
    // dialog below still lets the user change it.
    if (kind == NAME_FILE_CSV)
        choice.SetColumns(2, 4, 5);
    DelimitedTextFile file;
    // The reader says why a file cannot be opened; the list is unchanged,
    // so there is nothing to rebind or to sum up.
    if (!file.OpenRead(path))
        return 0;
    char separator = 0;
    if (file.DetectSeparator(separator))
        choice.SetSeparator(separator);
    if (!user.ChooseSeparator(choice))
        return 0;
    file.SetSeparator(choice.GetSeparator());
    file.SetColumns(choice.GetNameColumn(), choice.GetIOColumn(), choice.GetCommentColumn());
    if (choice.IsAnsi())
        file.SetOem();
    int read = 0;
    // A node file is read straight into the slot's list, because it replaces only part of it. The
    // other kinds go through a container of their own first.
    if (kind == NAME_FILE_OID) {
        read = file.ImportNames(*list, DelimitedTextFile::NAMES_NODE_PREFIXED);
    } else {
        // The file replaces the list only when it gives something: a file
        // of the wrong kind or separator leaves the list as it was.
        DIONamingContainer imported(list->GetDriverIndex());
        read = file.ImportNames(imported, kind == NAME_FILE_CSV ? DelimitedTextFile::NAMES_GLOBAL_VARIABLES
                                                                : DelimitedTextFile::NAMES_PLAIN);
        if (imported.GetCount() > 0) {
            list->DeleteAll();
            for (int i = 0; i < imported.GetCount(); ++i)
                list->AddEntry(*imported.GetAtIndex(i));
        }
    }
    const int lines = file.GetLineCount();
    const int rejected = file.GetSkippedCount();
    // Sorting comes after the names are made unique, since a changed name may belong at another
    // place in name order. These steps also run when the file gave no entry.
    list->MakeNamesUnique();
    list->NormalizeAddresses();
    list->Sort(DIONamingContainer::BY_NAME);
    file.Close();
    // The rebind is offered before the question about invalid addresses, so it still sees the
    // entries that the user may remove afterwards.
    user.OfferRebind();

    std::string text = LoadResString(IDS_LINES_READ).str() + ":\t" + std::to_string(lines) + "\n" +
                       LoadResString(IDS_LINES_REJECTED).str() + ":\t" + std::to_string(rejected) + "\n";
    const int invalid = list->CountInvalidAddresses();
    if (invalid == 0) {
        NameFileMessage(CString(text.c_str()), MB_OK);
    } else {
        text += "\n\n" + LoadResString(IDS_NAME_LIST_CONTAINS).str() + " " + std::to_string(invalid) + " " +
                LoadResString(IDS_INVALID_IO_COUNTED).str() + "\n\n" + LoadResString(IDS_REMOVE_INVALID_IO).str() +
                "\n";
        // The second button is the default, so pressing Enter keeps the invalid entries.
        if (NameFileMessage(CString(text.c_str()), MB_YESNO | MB_DEFBUTTON2) == IDYES)
            list->RemoveInvalidAddresses();
    }
    return read;
}
