/*
 * Holds the fixed choice tables of six enumeration families, where an entry ties a value to its
 * keyword and a number. The entry arrays are wrapped once in constant EnumArray objects, and the
 * GetTable overrides hand these out by reference. Fields of one family thus share a table and hold
 * only their own value. DEnumFamily goes through GetTable both for the count and for the array it
 * prepares.
 */
#include "docmodel/DFEnumTypes.h"

namespace {

// N is deduced from the array, so an added entry is counted without a second edit.
template <size_t N>
EnumArray MakeArray(EnumEntry (&entries)[N])
{
    return EnumArray(entries, int(N));
}

EnumEntry g_parity[] = {
    {DFParity::None, "None", 11403},
    {DFParity::Odd, "Odd", 11404},
    {DFParity::Even, "Even", 11405},
};
EnumEntry g_pattern[] = {
    {DFPattern::Solid, "Solid", 11000},
    {DFPattern::Dashed, "Dashed", 11001},
};
EnumEntry g_adjust[] = {
    {DFTextAdjust::Right, "Right", 11002},
    {DFTextAdjust::Left, "Left", 11003},
    {DFTextAdjust::Center, "Center", 11004},
};
// Values start at 0 here, not 1, and the first two keywords differ from their enumerator names.
EnumEntry g_frame[] = {
    {DFFrame::NoFrame, "FALSE", 11269},
    {DFFrame::Raised, "TRUE", 11270},
    {DFFrame::Inset, "Inset", 11271},
};
// The keyword's spelling is what project files hold.
EnumEntry g_valueForm[] = {
    {DFValueForm::Linear, "Linear", 11297},
    {DFValueForm::Logarithmic, "Logaritm", 11298},
};
// Values run row by row from 1 to 9, then Fill is 10.
EnumEntry g_placement[] = {
    {DFPlacement::UpperLeft, "UpperLeft", 21210},   {DFPlacement::UpperCenter, "UpperCenter", 21367},
    {DFPlacement::UpperRight, "UpperRight", 21211}, {DFPlacement::MidLeft, "MidLeft", 21368},
    {DFPlacement::MidCenter, "MidCenter", 21369},   {DFPlacement::MidRight, "MidRight", 21370},
    {DFPlacement::LowerLeft, "LowerLeft", 21209},   {DFPlacement::LowerCenter, "LowerCenter", 21371},
    {DFPlacement::LowerRight, "LowerRight", 21212}, {DFPlacement::Fill, "Fill", 21372},
};

const EnumArray g_parityArray = MakeArray(g_parity);
const EnumArray g_patternArray = MakeArray(g_pattern);
const EnumArray g_adjustArray = MakeArray(g_adjust);
const EnumArray g_frameArray = MakeArray(g_frame);
const EnumArray g_valueFormArray = MakeArray(g_valueForm);
const EnumArray g_placementArray = MakeArray(g_placement);

} // namespace

const EnumArray& DFParity::GetTable() const { return g_parityArray; }
const EnumArray& DFPattern::GetTable() const { return g_patternArray; }
const EnumArray& DFTextAdjust::GetTable() const { return g_adjustArray; }
const EnumArray& DFFrame::GetTable() const { return g_frameArray; }
const EnumArray& DFValueForm::GetTable() const { return g_valueFormArray; }
const EnumArray& DFPlacement::GetTable() const { return g_placementArray; }
