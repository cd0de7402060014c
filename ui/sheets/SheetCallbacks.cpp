/*
 * Translates between radio indexes and field values with one constant table per family: the
 * position is the index, the entry the value. Both directions of a family read the same table, so
 * they stay inverse as long as no value stands in it twice. Changing the order of a table changes
 * which radio stands for which stored value.
 */
#include "ui/sheets/SheetCallbacks.h"

#include <cstddef>

namespace {

template <size_t N>
int sheetCallbacksValueOf(const int (&values)[N], unsigned index)
{
    // The index is unsigned, so a -1 for "no radio" arrives as a huge number and gives the first
    // entry too, 2 for kSheetCallbacksAdjust3.
    return index < N ? values[index] : values[0];
}

template <size_t N>
int sheetCallbacksIndexOf(const int (&values)[N], unsigned value)
{
    // In kSheetCallbacksAdjust3 the value 1 is found at i = 2; the value 4 matches nothing and
    // leaves the loop.
    for (size_t i = 0; i < N; ++i)
        if (unsigned(values[i]) == value)
            return int(i);
    return -1;
}

constexpr int kSheetCallbacksFrame[] = {0, 1, 2};
constexpr int kSheetCallbacksAdjust3[] = {2, 3, 1};
constexpr int kSheetCallbacksAdjust2[] = {1, 3};
constexpr int kSheetCallbacksTwoWay[] = {1, 2};
constexpr int kSheetCallbacksThreeWay[] = {1, 2, 3};
constexpr int kSheetCallbacksPlacement[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int kSheetCallbacksFourWay[] = {1, 2, 3, 4};
// Not in numeric order: index 1 gives 4, and the value 2 gives index 3.
constexpr int kSheetCallbacksBarIndicator[] = {1, 4, 3, 2};

} // namespace

int FrameIndexToValue(unsigned index) { return sheetCallbacksValueOf(kSheetCallbacksFrame, index); }
int FrameValueToIndex(unsigned value) { return sheetCallbacksIndexOf(kSheetCallbacksFrame, value); }
int Adjust3IndexToValue(unsigned index) { return sheetCallbacksValueOf(kSheetCallbacksAdjust3, index); }
int Adjust3ValueToIndex(unsigned value) { return sheetCallbacksIndexOf(kSheetCallbacksAdjust3, value); }
int Adjust2IndexToValue(unsigned index) { return sheetCallbacksValueOf(kSheetCallbacksAdjust2, index); }
int Adjust2ValueToIndex(unsigned value) { return sheetCallbacksIndexOf(kSheetCallbacksAdjust2, value); }
int TwoWayIndexToValue(unsigned index) { return sheetCallbacksValueOf(kSheetCallbacksTwoWay, index); }
int TwoWayValueToIndex(unsigned value) { return sheetCallbacksIndexOf(kSheetCallbacksTwoWay, value); }
int ThreeWayIndexToValue(unsigned index) { return sheetCallbacksValueOf(kSheetCallbacksThreeWay, index); }
int ThreeWayValueToIndex(unsigned value) { return sheetCallbacksIndexOf(kSheetCallbacksThreeWay, value); }
int PlacementIndexToValue(unsigned index) { return sheetCallbacksValueOf(kSheetCallbacksPlacement, index); }
int PlacementValueToIndex(unsigned value) { return sheetCallbacksIndexOf(kSheetCallbacksPlacement, value); }
int FourWayIndexToValue(unsigned index) { return sheetCallbacksValueOf(kSheetCallbacksFourWay, index); }
int FourWayValueToIndex(unsigned value) { return sheetCallbacksIndexOf(kSheetCallbacksFourWay, value); }
int BarIndicatorIndexToValue(unsigned index) { return sheetCallbacksValueOf(kSheetCallbacksBarIndicator, index); }
int BarIndicatorValueToIndex(unsigned value) { return sheetCallbacksIndexOf(kSheetCallbacksBarIndicator, value); }
