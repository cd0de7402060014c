#pragma once
// The project window's menus as the user works them in a program run.

#include "ui/shell/CZPWinDoc.h"

#include <string>
#include <vector>

class ProgramRun;
class ScriptedDialogs;

// Runs the command of a menu entry of the active project window, reached
// by its texts from the menu bar ("&Functions", "Data e&xchange..."): the
// entry and every popup on the way must be enabled once the update
// handlers ran, or the test fails and nothing runs.
void PickProjectMenu(const std::vector<std::string>& texts);

// File > Save under the path (the file dialog answered with it), the
// project closed and opened again: the new document (null when the open
// failed).
CZPWinDoc* SaveCloseAndOpen(ProgramRun& run, CZPWinDoc* doc, const std::string& path, ScriptedDialogs& dialogs);

// The language box of the tool bar, as the user picks a language by its
// name (the test fails when the box has none of that name).
void ChooseToolbarLanguage(const char* name);
