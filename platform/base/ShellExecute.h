#pragma once
// Starting another program and showing a folder in the desktop's file
// manager, without a shell in between. Both answer a value above 32 on
// success and 32 or less on failure, as the program's callers test it.

#include <functional>

// Starts the program: a name without a slash is looked up on the PATH.
// The program runs on by itself; nothing waits for it.
int ShellOpenProgram(const char* program);
// Shows the folder (the current one when null or empty) in the file
// manager the desktop is set up with (xdg-open).
int ShellExploreFolder(const char* folder);

// Opens a document or a "file://" address (with its fragment) in the
// program the desktop is set up with for it (xdg-open).
int ShellOpenDocument(const char* target);

// What the three calls start: the program and its arguments; answers the
// result above. Tests install a recorder; an empty one starts for real.
using ProgramStarter = std::function<int(const char* program, const char* argument)>;
ProgramStarter SetProgramStarter(ProgramStarter starter);
