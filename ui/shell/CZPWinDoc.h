#pragma once
// The document of a project window: it owns one project, which is at the
// same time a child of DMain, and makes it the current project while it is
// loaded. New and open are here; saving and the close question come with
// the document's own commands.

#include "platform/ui/DocView.h"

class DProject;

class CZPWinDoc : public CDocument {
    DECLARE_DYNCREATE(CZPWinDoc)
public:
    CZPWinDoc();
    ~CZPWinDoc() override;

    // Takes DMain's current project (a new one when there is none).
    BOOL OnNewDocument() override;
    // Reads a project file into a new project; the file is tried three
    // times, 1000 ms apart, when it cannot be opened.
    BOOL OnOpenDocument(const char* path) override;

    DProject* GetProject() const { return m_pProject; }

private:
    DProject* m_pProject = nullptr;
};
