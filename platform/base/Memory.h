#pragma once
// The process's memory as the system sees it.

#include <string>

// Hands the heap memory the program has freed back to the system, so that
// a large project read and thrown away does not keep the process big.
void TrimWorkingSet();

// Asks for the heap to be backed by huge pages where the system offers
// them: the C library's allocator then grows the heap in 2 MB steps the
// kernel may back by single pages, so a large project's load takes a
// fault per 2 MB of new memory instead of one per 4 kB. The allocator
// reads this setting (GLIBC_TUNABLES) only as a process starts, so the
// program sets it and starts itself again, once, before it has made
// anything; nothing happens when the setting is there already (set by the
// user, even to another value, or by the first start), when the system
// does without huge pages, for a program running with raised rights, or
// under an allocator of the sanitizers. When the restart fails the program
// runs on as it is. Call first thing in main, with main's argv.
void UseHugePageHeap(char** argv);

// The value GLIBC_TUNABLES takes for that, given its value now (null when
// unset): the present settings with the huge-page one added; empty when it
// needs no change.
std::string HugePageHeapTunables(const char* current);
