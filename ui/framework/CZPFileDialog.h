#pragma once
// The program's file dialog: filters added one by one (or from a document
// template), an initial folder, a list of allowed extensions that a chosen
// name must have, a check that the name can be created, and the name's
// extension kept in step with the selected filter.

#include "platform/ui/FileDialog.h"

#include <vector>

class CDocTemplate;

class CZPFileDialog : public CFileDialog {
public:
    CZPFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                  DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                  CWnd* parent = nullptr);

    // Appends a filter; with select it becomes the selected filter and its
    // pattern without the first two characters the default extension.
    void AddFilter(const char* description, const char* pattern, BOOL select);
    void AddFilterFromTemplate(CDocTemplate* docTemplate, BOOL select);
    void AddAllowedExtension(const char* extension);
    const std::vector<CString>& GetAllowedExtensions() const { return m_allowed; }
    int GetFilterCount() const { return m_filterCount; }

    void SetFileName(const char* name);
    void SetTitle(const char* title);
    void SetTitleId(UINT id);
    void SetInitialDir(const char* folder);
    // The folder of a path, without a trailing separator unless it is the
    // root.
    void SetInitialDirFromPath(const char* path);
    // The folder of the chosen path (the same form).
    CString GetFolder() const;

    BOOL OnFileNameOK() override;
    void OnTypeChange() override;
    void OnFileNameChange() override;

    // The extension of the selected filter (from the first '.' of its
    // pattern); with no filter selected the first allowed extension.
    CString GetSelectedFilterExtension() const;

private:
    void writeFileName(const CString& name);
    void selectFilterOfExtension(const CString& extension);

    int m_filterCount = 0;
    std::vector<CString> m_allowed;
    bool m_adjusting = false;
};

// The folder part of a path, without a trailing separator unless it is the
// root ("" for a bare name).
CString FolderOfPath(const char* path);
