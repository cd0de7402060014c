#pragma once
// The program's help viewer. A help file that the program or a controller
// driver names ("servolink.chm", "pnf.hlp") is shown from the HTML file
// beside it (same name, ".html") in the desktop's viewer, a topic's
// context number as the fragment ("#131073"). Without that file the user
// is told plainly which help is missing. Either way the request counts as
// handled, so that no caller adds a message of its own.

#include <cstdint>

bool ShowHtmlHelp(const char* path, uint32_t context);
// Installs ShowHtmlHelp as the program's help handler.
void InstallHtmlHelp();
