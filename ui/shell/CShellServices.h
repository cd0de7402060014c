#pragma once
// What the project's passes ask of the running program's windows: the main
// frame's language switches and menu, the active document's path and views,
// a progress dialog and the report of a file that failed to load. The
// application installs it at start-up and takes it away at the end.

#include "drivers/IONamingDrvInt.h"
#include "project/ShellServices.h"

class CShellServices : public ShellServices {
public:
    int IsLanguageIndexShown() override;
    void RebuildLanguageMenu() override;
    void ResetLanguageCombo() override;
    CString GetActiveDocumentPath() override;
    void UpdateActiveDocViews(int hint) override;
    void AnnounceToReferenceViews(int hint, DBase* object) override;
    void ShowGraphicBlockViews(int show) override;
    void PrepareUnicodeGlyphs(DProject* project) override;
    void ReportFailedLoad(const char* path, const char* reason) override;
    int CreateSystemLanguage(const DTextLibraryTable* userLanguage) override;
    std::unique_ptr<ProgressReporter> OpenProgress(const char* title, uint64_t range, bool cancellable) override;
    // The folder of the program file the application was started as.
    CString GetProgramFolder() override;
};

// What the controllers' I/O naming asks of the program: whether alarms are
// synchronised by hand only ("-syncalarmsman"), the automatic alarm
// synchronisation the tag-server poll starts, the naming dialogs, the
// link's error list and its progress window.
class CShellNamingServices : public IONamingServices {
public:
    int IsAlarmSyncManual() override;
    void ImportAlarmsFromController() override;
    int RunNamingDialog(IONamingDrvInt& naming, int kind) override;
    void ShowMXChangeErrors(IZPMXChange* link) override;
    // The program's progress window with the status text.
    std::unique_ptr<ProgressTextWindow> OpenProgressText(const char* title) override;
};
