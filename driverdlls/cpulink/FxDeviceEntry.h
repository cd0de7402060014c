#pragma once
// The FX driver's device entry dialog ("FX-device", in ui/): the user picks
// a word device (data register, timer or counter current value, file
// register) and its number, and the dialog builds the reference text.

#include <string>

// Runs the dialog for an address (its device letter and number preselect
// the dialog). Answers the reference text after OK, the address as given
// after Cancel.
std::string FxRunDeviceEntry(const char* address);
