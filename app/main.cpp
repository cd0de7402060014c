// The design tool's program: the application object runs it.
#include "drivers/NameFileProvider.h"
#include "platform/base/CodePage.h"
#include "platform/base/Memory.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/ShellLanguageDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

const char kUsage[] = "Usage: pnf [FILE]            start the program, opening the project FILE\n"
                      "       pnf /p FILE           print the documentation of FILE and end\n"
                      "       pnf /pt FILE PRINTER  print it on PRINTER and end (a PRINTER name that\n"
                      "                             ends in .pdf, or a path, is a PDF file to write)\n"
                      "Switches (a switch starts with - or /):\n"
                      "  -savesplash     save the start-up picture\n"
                      "  -syncalarms     synchronise the alarms with the tag server at start\n"
                      "  -syncalarmsman  the same, choosing the alarms by hand\n"
                      "  -h, --help, /?  show this and end\n"
                      "The print switches need no display: without one they print on an\n"
                      "off-screen surface.\n";

bool isSwitch(const char* arg, const char* name)
{
    return (arg[0] == '-' || arg[0] == '/') && strcasecmp(arg + 1, name) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool printing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "/?") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        printing = printing || isSwitch(argv[i], "p") || isSwitch(argv[i], "pt");
    }
    // A print batch shows nothing: without a display it draws off screen,
    // and its standard error says only what concerns the print.
    if (printing && !WidgetDisplayAvailable())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (printing)
        QuietWindowNotices();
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
    // The shell hands over the file system's own bytes: file names are
    // taken in the program's form once, here.
    for (int i = 1; i < argc; ++i)
        args.push_back(FileNameFromUtf8(argv[i]));
    app.SetCommandLine(args);
    if (!app.InitInstance()) {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        // A print batch ends here too: successfully when it printed.
        const int batch = app.GetBatchPrintStatus();
        if (batch > 0)
            std::fprintf(stderr, "pnf: %s\n", AnsiToUtf8(app.GetBatchPrintError().view()).c_str());
        else if (batch == 0 && !app.GetBatchPrintNote().IsEmpty())
            std::fprintf(stderr, "pnf: %s\n", AnsiToUtf8(app.GetBatchPrintNote().view()).c_str());
        if (batch == CZPWinApp::kBatchPrintUsage) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        return batch == 0 ? 0 : 1;
    }
    return app.Run();
}
