#pragma once
// The state of drawing library A's pattern half: the pixel mode (0 draws
// colour 0, 1 colour 1, 2 inverts; 1 at start), the dash pattern number (0
// solid, 1 and 2 grey; 0 at start) with its 8 step flags, and the line
// width (1 at start). The screen facade reads the mode and the pattern.

// Stores the mode and answers the previous one.
int SetPixelModeA(int mode);
int GetPixelModeA();
// Selects pattern 0 (0xFF), 1 (0xAA) or 2 (0x55) and expands its byte into
// the step flags, bit 7 first (any other number selects 0).
void SetLinePatternA(int pattern);
int GetLinePatternA();
// Whether step k (taken modulo 8) of a slanted line or an ellipse is drawn.
bool GetStepFlagA(int k);
// The line width, an 8-bit value.
int GetLineWidthA();
void SetLineWidthA(int width);
