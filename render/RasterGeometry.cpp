#include "render/RasterGeometry.h"

#include "platform/base/CLocale.h"
#include "render/DrawLibBGeometry.h"

#include <algorithm>

int ScaleBySin(int r, int angle) { return int(static_cast<long long>(r) * SinB(angle) / 32767); }

int ScaleByCos(int r, int angle) { return int(static_cast<long long>(r) * SinB(angle + 270) / 32767); }

int GetSizeClass(int extent) { return extent < 70 ? 0 : extent < 130 ? 1 : extent < 210 ? 2 : 3; }

int GetScaleLabelChars(float minimum, float maximum, float step)
{
    auto length = [](float v) { return int(CFormat("%g", double(v)).size()); };
    const int minLength = length(minimum);
    int stepLength = length(step);
    if (minimum < 0 && stepLength >= minLength)
        ++stepLength;
    return std::max({length(maximum), minLength, stepLength, length(maximum - step), length(minimum + step)});
}

int VUMeterSpan(int a, int b) { return int(float(a - b) * (15.0f / 17.0f)); }
