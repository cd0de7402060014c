#pragma once
// The help viewer: shows a topic of a help file by its context number (0:
// the contents). No viewer is connected on this platform yet; the program
// installs one when it has one, and tests install a handler that records
// what was asked.

#include <cstdint>
#include <functional>

// Answers whether the topic was shown.
using HelpHandler = std::function<bool(const char* path, uint32_t context)>;
// Installs a handler (empty: none); answers the previous one.
HelpHandler SetHelpHandler(HelpHandler handler);
// Asks the installed handler; false without one.
bool ShowHelpTopic(const char* path, uint32_t context);
