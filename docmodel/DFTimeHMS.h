#pragma once
// A duration or time of day as hours, minutes and seconds ("01:30:00").

#include "docmodel/DDataField.h"

// Reads up to three unsigned numbers separated by separator into a, b and c.
// Blanks may stand around each number; the text must start with a digit and
// may end after the first or second number (the missing numbers keep what
// the caller put there). Any other character where a number or the separator
// is expected, or anything after the third number, answers 0; else 1.
// Numbers beyond 999999 are held there.
int ParseTimeTriplet(const char* text, int& a, int& b, int& c, char separator);
// "%02d<sep>%02d<sep>%02d".
CString FormatTimeTriplet(int a, int b, int c, char separator);

class DFTimeHMS : public DString {
public:
    using DString::DString;

    // hours * 3600 + minutes * 60 + seconds of the text.
    int GetSeconds() const;
    // "%02d:%02d:%02d" of s.
    void SetSeconds(int s);
    // Parses the text; on failure answers error code kErrInvalidTime (invalid time) and
    // leaves the text alone. Otherwise clamps hours to 99 and minutes and
    // seconds to 59, stores the "%02d:%02d:%02d" form and answers 0.
    int Normalize();
};
