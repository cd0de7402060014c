#include "encoders/TOGrObject.h"

#include "docmodel/DDataField.h"
#include "docmodel/DFFont.h"
#include "terminals/Terminal.h"

#include <cmath>

int TOGrObject::CheckScaleRange(const DDouble& division, const DDouble& tic, const DDouble& first,
                                const DDouble& second, const DDataField*& offending, int maxCount)
{
    const double range = std::fabs(second.GetValue() - first.GetValue());
    const double d = division.GetValue();
    const double t = tic.GetValue();
    int result = 0;
    if (t != 0.0) {
        if (t > range)
            result = 1051;
        else if (range > t * maxCount)
            result = 1053;
    }
    if (d != 0.0) {
        if (d > range)
            result = 1050;
        else if (range > d * maxCount)
            result = 1052;
    }
    if (d != 0.0 && t != 0.0 && d < t)
        result = 1064;
    if (result == 1050 || result == 1052)
        offending = &division;
    else if (result != 0)
        offending = &tic;
    return result;
}

int TOGrObject::GetFontNumber(const DFFont& font) const
{
    Terminal* t = GetTerminal();
    return t ? t->GetFontCode(font) : 0;
}

void TOGrObject::SetFontNumber(DFFont& font, int number) const
{
    Terminal* t = GetTerminal();
    CString size;
    if (t && t->GetFontSizeText(number, size) && !size.IsEmpty())
        font.SetSize(size);
}

int TOGrObject::ModelHasColor() const
{
    Terminal* t = GetTerminal();
    return t ? t->IsColor() : 0;
}

int TOGrObject::ModelCheckColor(const DFColor& color) const
{
    Terminal* t = GetTerminal();
    return t ? t->ValidateColor(color) : 0;
}
