#pragma once
// The font sizes the text fit chooses, kept for an adaptation. The fit of
// a fixed-size font tries each size from the largest down; which it
// chooses follows only from the encoder, the terminal, the font's face and
// style, the text's cells and rows, its frame, the rectangle's size and
// the display's width. While an adaptation holds them (TextFitsHeld), a fit
// asked again with all of these the same takes the size chosen before
// instead of trying every size again; outside a hold every fit tries them.
// An adaptation may hold them only where the terminal does not change.

#include "platform/base/CString.h"

class TextFitsHeld {
public:
    TextFitsHeld();
    ~TextFitsHeld();
    TextFitsHeld(const TextFitsHeld&) = delete;
    TextFitsHeld& operator=(const TextFitsHeld&) = delete;

    // What a fit's choice follows from.
    struct Question {
        const void* encoder = nullptr;
        const void* terminal = nullptr;
        CString face;
        int effect = 0, italic = 0, underline = 0;
        int cells = 0, rows = 0, framed = 0;
        int width = 0, height = 0, displayWidth = 0;

        bool operator==(const Question& other) const;
    };

    // Whether a hold is in force.
    static bool Holding();
    // The size chosen for the question in this hold (-1 for none valid);
    // false when the question was not asked yet.
    static bool Find(const Question& question, int& chosen);
    // Keeps the choice until the outermost hold ends.
    static void Keep(const Question& question, int chosen);
};
