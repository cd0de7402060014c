#pragma once
// What document objects ask of the current project beyond its terminal:
// the dynamics counter of a download and the colour scheme. The project
// installs its implementation when it becomes current; without one,
// objects behave as without a project.

class DocumentContext {
public:
    virtual ~DocumentContext() = default;
    // Increments the project's 16-bit dynamics counter and answers it.
    virtual int NextDynamicsNumber() = 0;
    // The colour index of the project's colour scheme for a colour field
    // (object kind, field key); 0 when there is no scheme or no entry.
    virtual int GetSchemeColor(int kind, const char* key, int& colorIndex) = 0;
    // Whether the project has a colour scheme at all.
    virtual int HasColorScheme() = 0;
};

DocumentContext* GetDocumentContext();
// Answers the previous context.
DocumentContext* SetDocumentContext(DocumentContext* context);
