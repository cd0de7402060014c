#pragma once
// The index callbacks of the sheets' radio groups (and index combos): a
// radio index to the field's value and back. An index outside a family
// gives the family's first value; a value outside it gives -1, no radio.

// Border style (Frame, TableFrame, ItemFrame) and the meter indicator:
// 0, 1, 2 both ways.
int FrameIndexToValue(unsigned index);
int FrameValueToIndex(unsigned value);
// Text alignment with three radios (left, centre, right): 2, 3, 1.
int Adjust3IndexToValue(unsigned index);
int Adjust3ValueToIndex(unsigned value);
// Alignment of numbers with two radios (right, centre): 1, 3.
int Adjust2IndexToValue(unsigned index);
int Adjust2ValueToIndex(unsigned value);
// Two-way choices: 1, 2.
int TwoWayIndexToValue(unsigned index);
int TwoWayValueToIndex(unsigned value);
// Three-way choices: 1 to 3.
int ThreeWayIndexToValue(unsigned index);
int ThreeWayValueToIndex(unsigned value);
// Placement on a key face: radio i stands for i + 1 (1 upper left to 9
// lower right, 10 stretched over the face).
int PlacementIndexToValue(unsigned index);
int PlacementValueToIndex(unsigned value);
// Four-way choices: 1 to 4.
int FourWayIndexToValue(unsigned index);
int FourWayValueToIndex(unsigned value);
// The bar graph's indicators (none, low, high, low/high): 1, 4, 3, 2.
int BarIndicatorIndexToValue(unsigned index);
int BarIndicatorValueToIndex(unsigned value);
