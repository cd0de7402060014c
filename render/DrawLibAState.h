#pragma once
// The state of drawing library A's pattern half that the screen facade
// reads: the pixel mode (0 draws colour 0, 1 colour 1, 2 inverts; 1 at
// start) and the dash pattern number (0 solid, 1 and 2 grey; 0 at start).

// Stores the mode and answers the previous one.
int SetPixelModeA(int mode);
int GetPixelModeA();
// Selects pattern 0, 1 or 2 (any other number selects 0).
void SetLinePatternA(int pattern);
int GetLinePatternA();
