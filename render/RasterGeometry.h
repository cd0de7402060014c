#pragma once
// The arithmetic of the colour raster primitives that layouts rely on: the
// sine products on the shared quarter-wave table (1080 steps to the turn,
// 0 along +x, growing clockwise on the screen), the cell sizes of the
// built-in terminal fonts (render/TextBoxGeometry.h), the font size class of an extent and the width
// of a linear scale's widest label.

// The sine of a table angle (any angle: it is taken round the turn), as a
// signed value of magnitude up to 32767. Both drawing libraries use this
// one table.
int TableSine(int angle);
// The sine and cosine of whole degrees.
int SinDeg(int degrees);
int CosDeg(int degrees);

// r times the sine (cosine) of a table angle, divided by 32767 and
// truncated toward zero.
int ScaleBySin(int r, int angle);
int ScaleByCos(int r, int angle);
int ScaleBySinDeg(int r, int degrees);
int ScaleByCosDeg(int r, int degrees);

// The cell sizes of the built-in fonts: GetFontCellSize.
#include "render/TextBoxGeometry.h"

// The first scale font for an extent: 0 below 70, 1 below 130, 2 below
// 210, else 3.
int GetSizeClass(int extent);

// The most characters of the "%g" texts of max, min, step, max - step and
// min + step (single precision); the step's text counts one more when min
// is negative and the step's text is not shorter than min's.
int GetScaleLabelChars(float minimum, float maximum, float step);

// The needle span of a VU dial from its right and left edges: (a - b)
// times 15/17, truncated.
int VUMeterSpan(int a, int b);
