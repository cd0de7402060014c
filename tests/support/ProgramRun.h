#pragma once
// The program run in-process by the tests of the shell.

#include "platform/ui/DocView.h"
#include "platform/ui/MessageLoop.h"
#include "project/DUnicodeCharacters.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/CDiaProjSet.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/ViewManager.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <stdlib.h>

// A glyph file as the program finds it beside itself ("unifont.dat"): a
// glyph of its own for each code from the blank to the end of the Cyrillic
// letters, 1248 of them, so that reading it moves its progress window.
inline void WriteTestGlyphFile(const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary);
    for (unsigned code = 0x20; code <= 0x4FF; ++code) {
        out.put(char(code & 0xFF)).put(char(code >> 8));
        for (unsigned row = 0; row < 16; ++row)
            out.put(char((code * 37 + row * 11) & 0xFF)).put(char((code ^ (row * 13)) & 0xFF));
    }
}

// One run of the program: the application object with a program folder of
// its own (for language packs, and the glyph file the program comes with),
// started and ended as main() does.
class ProgramRun {
public:
    explicit ProgramRun(std::vector<CString> args = {})
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pnf-program-XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            folder_ = tmpl;
        WriteTestGlyphFile(folder_ / DUnicodeCharacters::kGlyphFileName);
        app_ = std::make_unique<CZPWinApp>();
        app_->SetProgramPath((folder_ / "pnf").string().c_str());
        app_->SetCommandLine(std::move(args));
    }
    ~ProgramRun()
    {
        Stop();
        app_.reset();
        FlushDeferredDeletes();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The project windows of a test open on the block list, whatever the
    // program would open them on (FirstViewKind).
    BOOL Start()
    {
        const BOOL started = app_->InitInstance();
        firstViewKind_ = GetPendingViewKind();
        SetPendingViewKind(VIEW_BLOCK_LIST);
        return started;
    }
    // The kind of view the program chose for the first window of a project.
    int FirstViewKind() const { return firstViewKind_; }
    // Closes the main window and ends as the program would.
    void Stop()
    {
        if (stopped_)
            return;
        stopped_ = true;
        // The projects a test leaves behind are dropped, not saved.
        for (auto& docTemplate : app_->GetDocTemplates())
            for (CDocument* doc : docTemplate->GetDocuments())
                doc->SetModifiedFlag(FALSE);
        if (app_->m_pMainWnd)
            app_->m_pMainWnd->SendMessage(WM_CLOSE);
        if (app_->m_pMainWnd)
            app_->m_pMainWnd->DestroyWindow();
        app_->ExitInstance();
        FlushDeferredDeletes();
    }

    // File New as the user runs it, taking the project settings as they
    // are offered (the saved model and driver).
    void NewProject()
    {
        ScriptedDialogs settings;
        settings.Expect(CDiaProjSet::IDD, IDOK);
        app_->OnFileNew();
    }

    CZPWinApp& App() { return *app_; }
    std::filesystem::path Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<CZPWinApp> app_;
    bool stopped_ = false;
    int firstViewKind_ = VIEW_BLOCK_LIST;
};
