#pragma once
// Small services that many parts of the program share: the result test of
// the I/O naming component, error and warning boxes, and the process-wide
// switches for size accounting and symbol sizes.

#include "platform/base/CString.h"

#include <cstdint>
#include <vector>

class DBase;
class DDataField;
class DocProject;

// 1 when the 32-bit result is neither negative nor the "false" success code 1.
int IsStrictSuccess(int32_t result);

// Error box (error icon, OK) and warning box (warning icon, OK; answers the
// box's result).
void ShowErrorBox(const char* text, const char* caption);
int ShowWarningBox(const char* text, const char* caption);

// Size accounting of the containers (on at program start). While it is off,
// containers do not pass their children's size changes on; loading a project
// file and receiving a project switch it off during the read.
void SetSizeAccounting(int on);
int IsSizeAccounting();

// The symbol-size switch (on at program start). While it is off, symbol
// objects skip their own size computation; loading switches it off while the
// project is adapted to its terminal.
void SetSymbolSizeSwitch(int on);
int GetSymbolSizeSwitch();

// Appends every item text of the field that the field accepts (IsValidText:
// the current terminal offers it); answers the field's item count.
int FillStringListFromEnum(const DDataField& field, std::vector<CString>& list);

// ---- project limits ----
// The size warnings are off ("General"/"DisableSizeWarnings" set).
int AreSizeWarningsDisabled();
// The question asked when bytes more would pass a size limit: "You are about
// to add" the bytes ("k" after them in kbytes), the added text, a blank, the
// new-size text and the new size, ".", a blank, the maximum text (a blank
// after it where asked) and the maximum, ".", a blank, "Add the bytes?".
// Numbers above 10240 are shown in kbytes, rounded up, the last two followed
// by "kbytes". Yes/No under the caption, No the default; 1 for Yes.
struct SizeQuestion {
    unsigned added;
    unsigned wouldBe;
    unsigned maximum;
    unsigned caption;
    bool blankBeforeMaximum;
};
int AskSizeQuestion(const SizeQuestion& texts, long bytes, long newSize, long maximum);
// Whether bytes more may be added to a project of projectSize bytes in a
// terminal memory of memorySize bytes: 1 when the warnings are off or it
// fits; otherwise the user is asked (Yes/No, No the default) and Yes gives 1.
// Numbers above 10240 are shown in kbytes, rounded up.
int CheckProjectMemorySize(long projectSize, long bytes, long memorySize);
// CheckProjectMemorySize with the project's size and its terminal's memory
// (1 without a project or terminal).
int CheckProjectMemory(DocProject* project, long bytes);
// The same for adding an object of the terminal size of object (a
// container with its children).
int CheckProjectMemoryForObject(DocProject* project, DBase* object);
// Whether n blocks more may be added to blockCount blocks when the terminal
// holds maxBlocks (negative: no limit). n = 0 only compares and never asks;
// otherwise 1 when the warnings are off or it fits, else the user is asked.
int CheckBlockCountLimit(int blockCount, int n, int maxBlocks);
