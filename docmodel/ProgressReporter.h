#pragma once
// The progress of a long load or save as document code reports it: the
// current progress dialog (the shell's) implements this and makes itself
// current while it is shown. Without one, reports go nowhere.

#include <cstdint>

class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    virtual void SetPos(uint64_t position) = 0;
    // Sets the position; throws CFileException when the user has cancelled.
    virtual void SetPosCheckCancel(uint64_t position) = 0;
    virtual void Advance(int delta) = 0;
    // The caption of the progress dialog; a reporter without one ignores it.
    virtual void SetCaption(const char* text) { (void)text; }
};

ProgressReporter* GetCurrentProgress();
// Answers the previous one.
ProgressReporter* SetCurrentProgress(ProgressReporter* progress);
