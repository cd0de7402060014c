#pragma once
// The per-model library folders beside the program: "LIB", in it one
// folder per terminal model (named by the model's name), in that the
// sub-folders ("COLOR" holds the colour schemes). Paths stay below 260
// characters; folders are created on request.

#include "platform/base/CString.h"

class Terminal;

class CLibraryPath {
public:
    static constexpr int kMaxPath = 260;

    void SetPath(const char* path);
    const CString& GetPath() const { return m_path; }
    int GetLength() const { return m_path.GetLength(); }

    // Appends a separator and the name and creates that folder, when the
    // new length stays below 260; an existing folder counts as made. When
    // the folder cannot be made the path is cut back. Answers the length.
    int AppendFolder(const char* name);
    // The program folder + "LIB" + the model's name (the current terminal
    // when none is given) + each sub-folder; nothing is created. 0 without
    // a model or when the path would be too long.
    int BuildPath(const char* const* subFolders, int count, const Terminal* model = nullptr);
    // The same, creating what is missing; 0 when any step fails.
    int BuildAndCreate(const char* const* subFolders, int count, const Terminal* model = nullptr);
    int ForSubFolder(const char* name, const Terminal* model = nullptr);
    int ForSubFolderCreate(const char* name, const Terminal* model = nullptr);
    // The model's colour folder ("COLOR").
    int ColorFolder(const Terminal* model = nullptr);
    int ColorFolderCreate(const Terminal* model = nullptr);

private:
    // The program folder without its trailing separator.
    static CString ProgramFolder();
    static const Terminal* ModelOrCurrent(const Terminal* model);

    CString m_path;
};
