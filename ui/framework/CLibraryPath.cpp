/*
 * Composes the library folder paths of a terminal model, either as text only (BuildPath) or by
 * creating one level after another (BuildAndCreate). Both leave the result in m_path and answer
 * its length; on failure the path is empty and the answer 0. Loading the program also registers a
 * builder through which the project gets its colour folder, created on demand.
 */
#include "ui/framework/CLibraryPath.h"

#include "platform/base/CodePage.h"
#include "project/DColorScheme.h"
#include "project/Globals.h"
#include "project/ShellServices.h"
#include "terminals/Terminal.h"

#include <filesystem>
#include <system_error>

namespace {

const char* const kLibraryFolder = "LIB";
const char* const kColorFolder = "COLOR";

// The project reads its scheme files from the folder made here.
int buildColorFolder(Terminal* model, CString& folder)
{
    CLibraryPath path;
    const int length = path.ColorFolderCreate(model);
    folder = length ? path.GetPath() : CString();
    return length;
}

// The comma expression makes the registration run during static initialisation; the constant
// itself only carries it.
const bool installed = (SetColorFolderBuilder(&buildColorFolder), true);

} // namespace

void CLibraryPath::SetPath(const char* path) { m_path = path ? path : ""; }

int CLibraryPath::AppendFolder(const char* name)
{
    (void)installed;
    const int length = GetLength();
    const CString added = m_path + "/" + (name ? name : "");
    // The limit counts the separator: 253 characters plus "/COLOR" give 259 and pass, 254 give 260
    // and are refused.
    if (!name || !*name || added.GetLength() >= kMaxPath)
        return length;
    std::error_code error;
    const std::filesystem::path folder(AnsiToUtf8(added.c_str()));
    // The result is ignored because it is also false for a folder that already exists; the error
    // code and the directory test decide.
    std::filesystem::create_directory(folder, error);
    if (error || !std::filesystem::is_directory(folder, error))
        return length;
    m_path = added;
    return GetLength();
}

CString CLibraryPath::ProgramFolder()
{
    CString folder = GetShellServices().GetProgramFolder();
    // Stopping at one character keeps a bare root "/" intact.
    while (folder.GetLength() > 1 && (folder.Right(1) == "/" || folder.Right(1) == "\\"))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

const Terminal* CLibraryPath::ModelOrCurrent(const Terminal* model) { return model ? model : GetTerminal(); }

int CLibraryPath::BuildPath(const char* const* subFolders, int count, const Terminal* model)
{
    model = ModelOrCurrent(model);
    m_path.Empty();
    if (!model)
        return 0;
    CString path = ProgramFolder() + "/" + kLibraryFolder + "/" + model->GetModelName();
    for (int i = 0; i < count; ++i)
        path += CString("/") + subFolders[i];
    if (path.GetLength() >= kMaxPath)
        return 0;
    m_path = path;
    return GetLength();
}

int CLibraryPath::BuildAndCreate(const char* const* subFolders, int count, const Terminal* model)
{
    model = ModelOrCurrent(model);
    m_path = ProgramFolder();
    bool made = model != nullptr;
    auto append = [&](const char* name) {
        // AppendFolder reports failure only by an unchanged length, so growth is the sign of
        // success. Once a step fails, the short circuit keeps later ones from creating anything.
        const int before = GetLength();
        made = made && AppendFolder(name) > before;
    };
    append(kLibraryFolder);
    // Without a model, made is false from the start, so the model is not dereferenced here and not
    // even the "LIB" folder is created.
    if (made)
        append(model->GetModelName().c_str());
    for (int i = 0; made && i < count; ++i)
        append(subFolders[i]);
    if (!made) {
        m_path.Empty();
        return 0;
    }
    return GetLength();
}

int CLibraryPath::ForSubFolder(const char* name, const Terminal* model) { return BuildPath(&name, 1, model); }

int CLibraryPath::ForSubFolderCreate(const char* name, const Terminal* model)
{
    return BuildAndCreate(&name, 1, model);
}

int CLibraryPath::ColorFolder(const Terminal* model) { return ForSubFolder(kColorFolder, model); }

int CLibraryPath::ColorFolderCreate(const Terminal* model) { return ForSubFolderCreate(kColorFolder, model); }
