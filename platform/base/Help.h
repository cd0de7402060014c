#pragma once
// The help viewer: shows a topic of a help file by its context number (0:
// the contents). The layer shows nothing by itself: the program installs
// its handler (an HTML page beside the help file), and tests install one
// that records what was asked.

#include <cstdint>
#include <functional>

// Answers whether the topic was shown.
using HelpHandler = std::function<bool(const char* path, uint32_t context)>;
// Installs a handler (empty: none); answers the previous one.
HelpHandler SetHelpHandler(HelpHandler handler);
// Asks the installed handler; false without one.
bool ShowHelpTopic(const char* path, uint32_t context);
