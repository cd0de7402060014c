#pragma once
// The process's memory as the system sees it.

// Hands the heap memory the program has freed back to the system, so that
// a large project read and thrown away does not keep the process big.
void TrimWorkingSet();
