#pragma once
// The name list view's Export and Import of name files, apart from its
// windows: the file dialogs, the separator dialog and the rebind choice
// reach the user through NameFileUser, the messages through the message
// boxes, so the commands run the same with and without windows.
//
// A slot is in project list mode (its own DIONamingContainer) unless its
// driver keeps the names itself or a name provider is attached (driver
// naming mode: the names are read through the slot's IONamingDrvInt and
// cannot be imported).

#include "platform/base/CString.h"

#include <vector>

class IONamingDrvInt;

// The choices of the separator dialog: the separator, the place of the
// name, address and comment columns (1 to 10; the comment may be left out)
// and whether the file is in the ANSI page. The three places never
// coincide.
class NameFileSeparatorChoice {
public:
    static constexpr int kColumns = 10;
    enum Column { NAME = 0, IO = 1, COMMENT = 2 };

    char GetSeparator() const { return m_separator; }
    // Taken only for TAB, blank, comma and semicolon.
    int SetSeparator(int separator);
    int GetNameColumn() const { return m_columns[NAME]; }
    int GetIOColumn() const { return m_columns[IO]; }
    // 0 when the comment is left out.
    int GetCommentColumn() const { return m_columns[COMMENT]; }
    // Each place is taken when it lies in 1..10.
    void SetColumns(int name, int io, int comment);
    // The user puts one column at a place (0 leaves the comment out); a
    // column already there moves on to the next place (10 wraps to 1), and
    // so on until the three differ.
    void ChooseColumn(int column, int place);
    int IsAnsi() const { return m_ansi; }
    void SetAnsi(int ansi) { m_ansi = ansi ? 1 : 0; }

private:
    char m_separator = '\t';
    int m_columns[3] = {1, 2, 3};
    int m_ansi = 1;
};

// The kinds of file the import offers, in the open dialog's order.
enum NameFileKind { NAME_FILE_TEXT, NAME_FILE_OID, NAME_FILE_CSV, NAME_FILE_ALL };

struct NameFileOffer {
    std::vector<int> kinds; // NameFileKind, "Text File" first, "All Files" last
    CString defaultExtension = "txt";
    int filterIndex = 1; // the kind the dialog starts with, from 1
};

// The import's offer for a slot whose driver has the file title and
// supports the edition firm's I/O naming or not.
NameFileOffer GetNameFileOffer(const char* driverFileTitle, int kewNaming);
// How the chosen file is read: NAME_FILE_OID, NAME_FILE_CSV or
// NAME_FILE_TEXT, by the offer and the file's extension.
int GetNameFileKind(const NameFileOffer& offer, const char* path);

class NameFileUser {
public:
    virtual ~NameFileUser() = default;
    // The save dialog: "txt" files, all files, a question before an existing
    // file is replaced. False on Cancel.
    virtual bool ChooseExportFile(CString& path) = 0;
    // The open dialog with the offer; the file must exist. False on Cancel.
    virtual bool ChooseImportFile(const NameFileOffer& offer, CString& path) = 0;
    // The separator dialog with its column fields. False on Cancel.
    virtual bool ChooseSeparator(NameFileSeparatorChoice& choice) = 0;
    // After an import: the rebind question and, on OK, the rebinding of the
    // project's I/O fields to the list.
    virtual void OfferRebind() = 0;
};

// Whether the slot's names come from its driver or a name provider.
int IsDriverNamingMode(const IONamingDrvInt& naming);

// Export...: the slot's names to a name file. Project list mode writes the
// list with its title lines and the chosen columns; driver naming mode one
// line per name (name, address, comment) in address order for sort key 2,
// else in name order. Answers whether a file was written.
int ExportNameFile(IONamingDrvInt& naming, int sortKey, NameFileUser& user, const char* product, const char* version);
// Import...: a name file into the slot's list (project list mode only),
// then the rebind offer and the summary of the lines read and rejected,
// with the offer to remove entries whose address is invalid. A plain or
// CSV file replaces the list, but only when it gives at least one entry; a
// node file replaces its node's names. Answers whether a file was read.
int ImportNameFile(IONamingDrvInt& naming, NameFileUser& user);
