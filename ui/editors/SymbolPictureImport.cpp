/*
 * Turns chosen picture files into symbols of the project's library. ImportFiles asks for the files
 * and one colour conversion, ImportPaths walks the list under a progress dialog, and ImportFile
 * settles the name, loads the picture and adds the symbol. A result of 0 from ImportFile ends the
 * whole run, while 1 lets it go on, whether the symbol was added or the user skipped the file. The
 * number of added symbols gathers in m_added.
 */
#include "ui/editors/SymbolPictureImport.h"

#include "docmodel/ErrorRecord.h"
#include "encoders/TOSymbol.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/FileDialog.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "strings/framework.h"
#include "strings/project.h"
#include "strings/symbols.h"
#include "strings/textfiles.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/framework/CDiaColorRes.h"
#include "ui/framework/CPreviewFileDialog.h"
#include "ui/framework/CSymbolAlreadyExistDlg.h"
#include "ui/framework/CSymbolNameDlg.h"
#include "ui/shell/CDiaProgress.h"
#include "ui/shell/ViewManager.h"

#include <ctime>
#include <filesystem>

const char* const CSymbolPictureImport::kFilter =
    "Graphic files|*.bmp;*.dcx;*.jpg;*.pcx;*.png;*.tga;*.tif|"
    "BMP - OS/2 or Windows Bitmap|*.bmp|DCX - DCX|*.dcx|JPG Compliant|*.jpg|PCX - Zsoft Paintbrush|*.pcx|"
    "PNG - Portable Network Graphics|*.png|TGA - Truevision Targa|*.tga|TIF - Tagged Image File Format|*.tif||"
    "All Files|*.*|";

namespace {

constexpr const char* kSymbolImportSection = "General";
constexpr const char* kSymbolImportPathEntry = "Symbols import path";

void symbolImportCouldNotOpen() { AfxMessageBox(LoadResString(IDS_COULD_NOT_OPEN_FILE).c_str(), MB_ICONEXCLAMATION); }

// The name dialog with its prompt "New name:"; false when cancelled.
bool symbolImportAskName(CWnd* owner, const CString& caption, CString& name)
{
    // The name passed in is the proposal in the edit, and it is replaced only on OK.
    CSymbolNameDlg dialog(caption.c_str(), (LoadResString(IDS_NEW_NAME) + ":").c_str(), name.c_str(), owner);
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.GetName();
    return true;
}

// Gives the local date as year-month-day, ten characters for a four-digit year, which fits the 16
// bytes with its terminator.
CString symbolImportToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

} // namespace

int CSymbolPictureImport::ImportFiles()
{
    const CString last = GetProfileString(kSymbolImportSection, kSymbolImportPathEntry, "");
    CPreviewFileDialog files(TRUE, nullptr, nullptr,
                             OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                                 OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                             kFilter, m_owner ? m_owner : AfxGetMainWnd());
    files.m_ofn.lpstrTitle = "Import";
    files.m_ofn.nMaxFile = kNameRoom;
    // An entry ending in a separator, such as "/work/pics/", has no file name part and is used as
    // it is; "/work/pics/a.bmp" is reduced to "/work/pics".
    if (!last.IsEmpty())
        files.m_ofn.lpstrInitialDir = std::filesystem::path(last.c_str()).has_filename()
                                          ? CString(std::filesystem::path(last.c_str()).parent_path().string().c_str())
                                          : last;
    if (files.DoModal() != IDOK) {
        // A cancel and a failure both arrive here. Only a selection too long for the name buffer
        // is reported; a cancel ends without a message.
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            symbolImportCouldNotOpen();
        return 0;
    }
    std::vector<CString> paths;
    for (POSITION pos = files.GetStartPosition(); pos;)
        paths.push_back(files.GetNextPathName(pos));
    if (paths.empty())
        return 0;
    // The drive and folder of the first file, with its separator.
    CString folder = std::filesystem::path(paths.front().c_str()).parent_path().string().c_str();
    // The separator makes the stored entry read as a folder next time. Without it "/work/pics"
    // would look like a file "pics" in "/work".
    if (!folder.IsEmpty() && folder.Right(1) != "/")
        folder += "/";
    // Stored before the conversion is asked, so the folder is remembered even if the user cancels
    // there.
    WriteProfileString(kSymbolImportSection, kSymbolImportPathEntry, folder.c_str());

    CDiaColorRes conversion(m_owner);
    if (conversion.DoModal() != IDOK)
        return 0;
    // Symbols added before a failing file stay in the library and in m_added. The count is not
    // reset here, so a second run on the same object adds to it.
    if (!ImportPaths(paths, conversion.m_method))
        symbolImportCouldNotOpen();
    return m_added;
}

bool CSymbolPictureImport::ImportPaths(const std::vector<CString>& paths, int conversion)
{
    CDiaProgress progress(TRUE, m_owner);
    progress.SetCaption((LoadResString(IDS_READING) + "...").c_str());
    progress.EnableCancel(TRUE);
    progress.SetRange(paths.size());
    uint64_t done = 0;
    for (const CString& path : paths) {
        if (!ImportFile(path.c_str(), conversion))
            return false;
        try {
            // The try covers this call alone, so a CFileException coming out of ImportFile is not
            // mistaken for a cancel. The file is counted after its import, which places the cancel
            // between two files.
            progress.SetPosCheckCancel(++done);
        } catch (const CFileException&) {
            // The user stopped the import after this file.
            break;
        }
    }
    return true;
}

// Builds the symbol in a local object and settles its name and picture first; the library is
// changed only after the last question has been answered.
int CSymbolPictureImport::ImportFile(const char* path, int conversion)
{
    Terminal* terminal = GetTerminal();
    DSymbolContainer* library = GetSymbolContainer();
    DProject* project = GetProject();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (!terminal || !library || !project || !display)
        return 0;
    DSymbol symbol;
    // Decides which name identifies the symbol below: m_LongName where the terminal supports long
    // names, otherwise m_Name. Length limit, lookup and renaming all follow this choice.
    const bool longNames = symbol.m_LongName.IsSupportedByTerminal() != 0;
    TOSymbol* encoder = DSymbol::GetSymbolEncoder();
    const bool upperCase = encoder && encoder->UpperCaseNames();

    // The name: the file's base name, in the OEM code page (a letter the
    // program's page lacks is a '?', as in any text).
    CString name = AnsiToOem(FileNameAsText(std::filesystem::path(path).stem().string()).view());
    // Stays 0 for a name without a limit, which turns off the length test below.
    int limit = 0;
    if (longNames) {
        limit = symbol.m_LongName.GetMaxLength();
    } else {
        // The file name passes through m_Name to be put in upper case and is then cleaned by
        // SanitizeName. This happens whatever upperCase says; that flag matters for the names set
        // through setName.
        symbol.m_Name.SetText(name.c_str());
        symbol.m_Name.MakeUpperOem();
        name = symbol.SanitizeName(symbol.m_Name.GetString().c_str());
        limit = symbol.m_Name.GetMaxLength();
    }
    if (limit > 0 && name.GetLength() > limit) {
        // The name is cut before the question, so the dialog proposes one that fits: with a limit
        // of 8, "BACKGROUND" is offered as "BACKGROU".
        name = name.Left(limit);
        if (!symbolImportAskName(m_owner, LoadResString(IDS_SYMBOL_FILENAME_TOO_LONG), name))
            return 1;
    }
    auto setName = [&](const CString& text) {
        if (longNames) {
            symbol.m_LongName.AssignText(text.c_str());
        } else {
            symbol.m_Name.SetText(text.c_str());
            if (upperCase)
                symbol.m_Name.MakeUpperOem();
        }
    };
    auto currentName = [&]() -> CString {
        return longNames ? symbol.m_LongName.GetString() : symbol.m_Name.GetString();
    };
    setName(name);
    // With long names the symbol still carries a short one, made unique from the first name. Later
    // renames go through setName, which then changes the long name only.
    if (longNames)
        symbol.m_Name.AssignText(symbol.MakeUniqueName(name.c_str()).c_str());
    symbol.m_MaskColor.SetValue(DSymbol::kNoMaskColor);
    // The picture is loaded before the name conflicts are asked about, so the user answers no
    // questions for a file that cannot be read.
    if (symbol.LoadFromFile(path, display->GetWidth(), display->GetHeight(), conversion) != 1) {
        AfxMessageBox(LoadResString(IDS_FAILED_TO_LOAD_SYMBOL).c_str(), MB_ICONEXCLAMATION);
        return 0;
    }
    symbol.m_DateCreated.SetText(symbolImportToday().c_str());

    // A name the model has built in is asked again.
    TBuiltInSymbol builtIn;
    // Repeats until the name is none of the built-in ones; a cancel skips the file.
    while (terminal->FindBuiltInSymbol(currentName().c_str(), builtIn)) {
        CString other = currentName();
        if (!symbolImportAskName(m_owner, LoadResString(IDS_SYMBOL_NAME_PREDEFINED), other))
            return 1;
        setName(other);
    }
    // A name the library holds: overwrite, rename or skip.
    for (;;) {
        // Each pass looks the current name up again, so a new name that is also taken brings the
        // question back, and so does a cancelled rename.
        const CString current = currentName();
        DSymbol* existing =
            longNames ? library->FindSymbolByLongName(current.c_str()) : library->FindSymbol(current.c_str());
        if (!existing)
            break;
        CString question = LoadResString(IDS_SYMBOL_ALREADY_EXISTS);
        // The name is held in the OEM code page and must be converted for the message text.
        question.Replace("%s", OemToAnsi(current.c_str()).c_str());
        CSymbolAlreadyExistDlg ask(question.c_str(), m_owner);
        const int answer = ask.DoModal();
        if (answer == CSymbolAlreadyExistDlg::ANSWER_RENAME) {
            CString other = current;
            if (symbolImportAskName(m_owner, LoadResString(IDS_RENAME), other))
                setName(other);
            continue;
        }
        if (answer != CSymbolAlreadyExistDlg::ANSWER_OVERWRITE)
            return 1;
        // The symbol was found by its long name, so its short name may differ from the one made
        // above. The new symbol takes it over, which has to happen before the old one is deleted.
        if (longNames)
            symbol.m_Name.SetText(existing->m_Name.GetString().c_str());
        // The views hear of the replacement while the old symbol still exists, because the hint
        // carries a pointer to it.
        UpdateActiveDocViews(nullptr, HINT_SYMBOL_REPLACING, existing);
        library->DeleteSymbol(existing);
        break;
    }
    DSymbol* added = library->AddSymbol(&symbol);
    // A refused symbol is treated like a skipped file: it is not counted and the import goes on.
    if (!added)
        return 1;
    if (DBlockContainer* blocks = project->GetBlockContainer())
        blocks->MoveObjectsIntoScreen();
    // The hint carries the pointer AddSymbol returned, since the local symbol ends with this call.
    UpdateActiveDocViews(nullptr, HINT_SYMBOL_ADDED, added);
    SetDocModified(1);
    ++m_added;
    return 1;
}
