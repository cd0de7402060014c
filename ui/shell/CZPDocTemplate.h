#pragma once
// The single document template of the program (project document, project
// window, first view) and the project file dialog.

#include "platform/ui/DocView.h"
#include "ui/framework/CZPFileDialog.h"

class CZPDocTemplate : public CMultiDocTemplate {
public:
    CZPDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                   const CRuntimeClass* viewClass);

    // The view class of the next project window.
    void SetViewClass(const CRuntimeClass* viewClass) { m_pViewClass = viewClass; }
    const CRuntimeClass* GetViewClass() const { return m_pViewClass; }
    int GetUntitledCount() const { return m_nUntitledCount; }

    // The frame's first update runs before the document has content; a new
    // document is only initialised when it is to be seen, yet counts
    // either way.
    CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
};

// One project file type of the editions.
struct ProjectFileType {
    const char* extension;
    const char* filter;
    const char* pattern;
};
// The seven types in the order they are offered.
const ProjectFileType* GetProjectFileTypes(int& count);

class CProjectFileDialog : public CZPFileDialog {
public:
    CProjectFileDialog(const char* path, UINT titleId, DWORD extraFlags, BOOL openFileDialog, int fileType);

    // On OK: the type index becomes 0 in a save dialog, and the chosen
    // file's folder becomes DMain's project folder.
    int DoModal() override;
    int GetFileType() const { return m_fileType; }

private:
    int m_fileType;
};
