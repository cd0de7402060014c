#pragma once
// What the project's own passes ask of the application shell and tell it:
// the main frame's language switches, the active document and view, and the
// progress dialog of a long pass. The shell installs its implementation;
// until then (and in tests that install none) the defaults answer as a
// program without windows would: no language indexes shown, no active view
// or document, no progress dialog, and notices that go nowhere.

#include "docmodel/ProgressReporter.h"
#include "platform/base/CString.h"

#include <cstdint>
#include <memory>

class DBase;
class DProject;
class DTextLibraryTable;
class IORefRange;

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // ----- main frame
    // The "Show language index" switch: texts of the message library are
    // shown by their index ("@12").
    virtual int IsLanguageIndexShown() { return 0; }
    // The language menu is built anew (the project's languages changed).
    virtual void RebuildLanguageMenu() {}
    // The project-language box fills itself again at its next update.
    virtual void ResetLanguageCombo() {}

    // ----- active document and view
    // The path of the active document's file; empty when there is none.
    virtual CString GetActiveDocumentPath() { return CString(); }
    // The active view adds the I/O references of its selected rows or
    // objects: -1 when the active view is none of the list views and block
    // editors that have a selection, else the view's answer.
    virtual int AddSelectionIOReferences(IORefRange* range)
    {
        (void)range;
        return -1;
    }
    // Every view of the active document is updated with the hint (4 after
    // texts changed, 30 after a character-set or language change).
    virtual void UpdateActiveDocViews(int hint) { (void)hint; }
    // When a cross-reference or list view of the active document is open,
    // every view of it is updated with the hint and the object (the text
    // block's editing sends kHintObjectDeleting for a dynamic object that
    // goes and kHintBlockObjectsChanged for one pasted).
    virtual void AnnounceToReferenceViews(int hint, DBase* object) { (void)hint, (void)object; }
    // The graphic block editors of the active document are shown (1) or
    // hidden (0).
    virtual void ShowGraphicBlockViews(int show) { (void)show; }
    // The project may show Unicode texts from now on (a language was made
    // current): their glyphs are made ready before anything draws one.
    virtual void PrepareUnicodeGlyphs(DProject* project) { (void)project; }
    static constexpr int kHintObjectDeleting = 18;
    static constexpr int kHintBlockObjectsChanged = 20;

    // ----- dialogs
    // The dialog that creates a user-defined system language for the user
    // language: 1 when the user confirmed it and the language exists.
    virtual int CreateSystemLanguage(const DTextLibraryTable* userLanguage)
    {
        (void)userLanguage;
        return 0;
    }

    // ----- files
    // A file the program needed could not be read, or only in part: the
    // active document's report of a failed load, with the file's path and
    // the reason.
    virtual void ReportFailedLoad(const char* path, const char* reason) { (void)path, (void)reason; }
    // The folder of the program's own file, with a trailing separator.
    virtual CString GetProgramFolder();
    // ----- progress
    // A progress dialog with the title and the range, current while it
    // lives, its Cancel button offered when the pass can be cancelled;
    // null when the shell shows none.
    virtual std::unique_ptr<ProgressReporter> OpenProgress(const char* title, uint64_t range, bool cancellable)
    {
        (void)title, (void)range, (void)cancellable;
        return nullptr;
    }
};

// The installed services; the defaults above when none is installed.
ShellServices& GetShellServices();
// Installs the shell's services (null: the defaults again); answers the
// previous ones (null for the defaults).
ShellServices* SetShellServices(ShellServices* services);

// A progress dialog opened through the shell for the duration of a pass,
// made the current progress while it lives (the previous one afterwards).
// A cancellable pass offers Cancel: the user's cancel makes the pass's next
// checked position throw.
class ShellProgress {
public:
    ShellProgress(const char* title, uint64_t range, bool cancellable = false);
    ~ShellProgress();
    ShellProgress(const ShellProgress&) = delete;
    ShellProgress& operator=(const ShellProgress&) = delete;

    void SetPos(uint64_t position);
    void Advance(int delta);

private:
    std::unique_ptr<ProgressReporter> m_dialog;
    ProgressReporter* m_previous = nullptr;
};
