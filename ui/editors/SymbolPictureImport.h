#pragma once
// Picture files made into bitmap symbols of the current project: several
// files at a time, each named after its file, with a new name asked when
// the name is too long for the model, is the name of a symbol the model
// has built in, or is one the project's library holds already (overwrite,
// rename or skip). The symbol manager's "&Import" and the symbol picker's
// run the same import.

#include "platform/base/CString.h"

#include <vector>

class CWnd;

class CSymbolPictureImport {
public:
    // The file dialog's filter and its room for the chosen names.
    static const char* const kFilter;
    static constexpr int kNameRoom = 65535;

    explicit CSymbolPictureImport(CWnd* owner = nullptr) : m_owner(owner) {}
    virtual ~CSymbolPictureImport() = default;

    // The whole command: the file dialog (starting in the folder of the
    // last import), the colour conversion, then each chosen file in turn
    // under a cancellable progress dialog until one fails. A failure and a
    // choice of more names than the dialog has room for end with "Could not
    // open file.". Answers how many symbols were added.
    int ImportFiles();
    // The files of a finished file dialog, with the conversion chosen
    // (0 error diffusion, 1 nearest colour): what ImportFiles does after
    // its two dialogs. Stops after the first file that fails (false) or
    // when the progress is cancelled (true).
    bool ImportPaths(const std::vector<CString>& paths, int conversion);
    // One file: 0 when the picture could not be loaded ("Failed to load
    // symbol" shown; the import stops), 1 otherwise, also when the user
    // skipped the file.
    virtual int ImportFile(const char* path, int conversion);

    // The symbols added by this import.
    int GetAddedCount() const { return m_added; }

private:
    CWnd* m_owner;
    int m_added = 0;
};
