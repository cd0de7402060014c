#pragma once
// The open and save file dialog. Filters are (description, pattern) pairs;
// the file name field and the selected filter are the dialog's state while
// it runs, and a derived dialog can check the chosen name (OnFileNameOK)
// and follow the user's typing and filter changes.
//
// It is modal like every dialog (Dialog.h): a test script answers it by
// its template id (AFX_IDD_FILEOPEN or AFX_IDD_FILESAVE), typing a name
// with SetFileNameText and answering IDOK, which runs the same checks as
// the user's OK.
//
// With OFN_ENABLETEMPLATE the dialog grows a panel made from the dialog
// template named lpTemplateName (Resources.h): the dialog object is that
// panel's window, so its controls are the dialog's items and its painting
// is the dialog's. The panel stands beside the file list; a scripted run
// makes it too, so a script finds its controls. Once the panel is set up
// OnInitDone runs; while the dialog runs, the user's choice of a file and
// of a folder reach OnFileNameChange and OnFolderChange. Opening a folder
// empties the selection, so OnFolderChange is followed by OnFileNameChange
// (a script that opens a folder with ChangeFolder sends that second
// notification itself, with SetFileNameText).
//
// With OFN_ALLOWMULTISELECT an open dialog takes several files of one
// folder: the file name field then holds each name in double quotes
// ("a.bmp" "b.bmp"), and after IDOK GetStartPosition/GetNextPathName walk
// the chosen paths in order. When the chosen names would not fit nMaxFile
// characters (the folder, each name and the ends, as the names are handed
// over), the dialog ends with IDCANCEL and CommDlgExtendedError answers
// FNERR_BUFFERTOOSMALL.

#include "platform/base/Collections.h"
#include "platform/ui/Dialog.h"

#include <string>
#include <utility>
#include <vector>

class QWidget;

enum : DWORD {
    OFN_READONLY = 0x00000001,
    OFN_OVERWRITEPROMPT = 0x00000002,
    OFN_HIDEREADONLY = 0x00000004,
    OFN_NOCHANGEDIR = 0x00000008,
    OFN_SHOWHELP = 0x00000010,
    OFN_ENABLEHOOK = 0x00000020,
    OFN_ENABLETEMPLATE = 0x00000040,
    OFN_ALLOWMULTISELECT = 0x00000200,
    OFN_PATHMUSTEXIST = 0x00000800,
    OFN_FILEMUSTEXIST = 0x00001000,
    OFN_SHAREAWARE = 0x00004000,
    OFN_EXPLORER = 0x00080000,
};

enum : UINT { AFX_IDD_FILEOPEN = 28676, AFX_IDD_FILESAVE = 28677 };

enum : DWORD { FNERR_BUFFERTOOSMALL = 0x3003 };
// Why the last file dialog ended with IDCANCEL when the user did not
// cancel it (0: the user did).
DWORD CommDlgExtendedError();

struct OPENFILENAME {
    DWORD Flags = 0;
    // Description and pattern texts, each ended by a NUL, the whole ended by
    // a further NUL.
    std::string lpstrFilter;
    // 1-based index of the selected filter; 0: none.
    int nFilterIndex = 0;
    CString lpstrDefExt;
    CString lpstrInitialDir;
    CString lpstrTitle;
    CString lpstrFile;
    // The room for the chosen names (0: no limit).
    int nMaxFile = 0;
    // The template of the dialog's panel (with OFN_ENABLETEMPLATE).
    CString lpTemplateName;
};

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // filter: "description|pattern|...||" (MFC form), or null.
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);

    int DoModal() override;
    bool IsOpenDialog() const { return m_openDialog; }

    // The chosen path and its parts (after IDOK).
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    // The chosen paths in order (one for a dialog without
    // OFN_ALLOWMULTISELECT); null after the last.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    // The filters as pairs, in order.
    std::vector<std::pair<CString, CString>> GetFilters() const;
    // The line the dialog shows for a filter: the description with its
    // patterns in brackets, or the description as it stands when it
    // already ends in the same patterns ("Transfer files (*.dat)").
    static CString FilterLabel(const CString& description, const CString& pattern);

    // ---- the running dialog ----
    void SetFileNameText(const char* text);
    CString GetFileNameText() const;
    // The user opened another folder: it becomes the folder shown (and the
    // initial folder of a bare name), then OnFolderChange runs.
    void ChangeFolder(const char* folder);
    CString GetCurrentFolder() const { return m_ofn.lpstrInitialDir; }
    // The file the user chose or typed, a bare name taken in the folder
    // shown.
    CString GetSelectedPath() const;
    // 1-based; changing it runs OnTypeChange as the user's choice does.
    void SelectFilter(int index);
    int GetSelectedFilter() const { return m_ofn.nFilterIndex; }
    // The user's OK: OnFileNameOK may refuse (the dialog stays); true when
    // the dialog ended with IDOK.
    bool ConfirmChoice();

    // TRUE refuses the name in the file name field (the dialog stays open).
    virtual BOOL OnFileNameOK() { return FALSE; }
    // The selected filter changed.
    virtual void OnTypeChange() {}
    // The name in the file name field changed: the user chose another file
    // (or none) or typed a name.
    virtual void OnFileNameChange() {}
    // The dialog is set up (its template panel made).
    virtual void OnInitDone() {}
    // The dialog shows another folder.
    virtual void OnFolderChange() {}

    OPENFILENAME m_ofn;

protected:
    bool m_openDialog;

private:
    // Makes the template panel as a child of parent (none: a window of its
    // own); false without OFN_ENABLETEMPLATE or such a template.
    bool createTemplatePanel(QWidget* parent);
    // The names in the file name field: several in double quotes, else
    // the whole text.
    std::vector<CString> namesInField() const;

    std::vector<CString> m_chosenPaths;
};
