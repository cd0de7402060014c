// The design tool's program: the application object runs it.
#include "drivers/NameFileProvider.h"
#include "platform/base/Memory.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/ShellLanguageDialogs.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    // Before anything is made: this may start the program again.
    UseHugePageHeap(argv);
    if (!WidgetDisplayAvailable()) {
        std::fprintf(stderr, "pnf: no display to show the program on. Start it from a desktop session, or set "
                             "DISPLAY (for instance run it under xvfb-run).\n");
        return 1;
    }
    if (!InitWidgetLayer(argc, argv)) {
        std::fprintf(stderr, "pnf: the display could not be opened.\n");
        return 1;
    }
    UseInteractiveDialogs();
    InstallShellLanguageDialogs();
    // The controllers' name files are read by the program's own provider.
    RegisterNameFileProvider();
    CZPWinApp app;
    std::vector<CString> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    app.SetCommandLine(args);
    if (!app.InitInstance()) {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        // A print batch ends here too: successfully when it printed.
        const int batch = app.GetBatchPrintStatus();
        if (batch > 0)
            std::fprintf(stderr, "pnf: %s\n", app.GetBatchPrintError().c_str());
        return batch == 0 ? 0 : 1;
    }
    return app.Run();
}
