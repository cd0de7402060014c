/*
 * Holds what the graphic object encoders share: small writers and readers for the common record
 * fields, and font, colour and scale checks answered through the current terminal. The writers
 * return 1 or 0 so that an encoder can chain them and stop at the first failure. Most readers work
 * through a KeepingReader and store a value only when one arrived, which is why an encoder sets
 * its defaults first. Without a terminal the font and colour helpers fall back to neutral answers.
 */
#include "encoders/TOGrObject.h"

#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFFont.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/TOTxObject.h"
#include "screenobjects/DGrObject.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cmath>

int TOGrObject::CheckScaleRange(const DDouble& division, const DDouble& tic, const DDouble& first,
                                const DDouble& second, const DDataField*& offending, int maxCount)
{
    // The absolute difference lets the scale run in either direction. A division or tic of 0 is
    // not checked against the range.
    const double range = std::fabs(second.GetValue() - first.GetValue());
    const double d = division.GetValue();
    const double t = tic.GetValue();
    int result = 0;
    // With a range of 100 and a maxCount of 320, a tic of 0.25 covers only 80 and is too many,
    // while a tic of 120 is too large.
    if (t != 0.0) {
        if (t > range)
            result = kErrScaleTicTooLarge;
        else if (range > t * maxCount)
            result = kErrTooManyScaleTics;
    }
    if (d != 0.0) {
        if (d > range)
            result = kErrScaleDivisionTooLarge;
        else if (range > d * maxCount)
            result = kErrTooManyScaleDivisions;
    }
    // Later findings replace earlier ones: a division error hides a tic error, and this comparison
    // hides both. A division of 5 with a tic of 10 ends here, and the tic is named as the
    // offending field.
    if (d != 0.0 && t != 0.0 && d < t)
        result = kErrTicksAboveDivision;
    if (result == kErrScaleDivisionTooLarge || result == kErrTooManyScaleDivisions)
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
    // An empty size text counts as an unknown number, so the font is never set to an empty size.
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
    // Without a terminal there is no palette to check against, and the colour passes with 0.
    return t ? t->ValidateColor(color) : 0;
}

int TOGrObject::PreviewColor(const DFColor& color) const
{
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    const int last = display ? display->GetColorCount() - 1 : 0;
    // The upper bound is kept at 0 or more because std::clamp needs it not to be below the lower
    // one. With 16 colours, 200 becomes 15 and -1 becomes 0; without a display the result is 0.
    return std::clamp(int(color.GetValue()), 0, std::max(last, 0));
}

int TOGrObject::WritePosition(TransferMessage* m, const DGrObject& o)
{
    return m->WriteInt(o.GetX()) && m->WriteInt(o.GetY()) ? 1 : 0;
}

void TOGrObject::ReadPosition(KeepingReader& read, DGrObject& o)
{
    int v = 0;
    // X and Y are kept or replaced separately, so a record may change just one of them.
    if (read.Number(v))
        o.SetX(v);
    if (read.Number(v))
        o.SetY(v);
}

void TOGrObject::ReadCorners(KeepingReader& read, DGrObject& o)
{
    ReadPosition(read, o);
    int v = 0;
    if (read.Number(v))
        o.SetRight(v);
    if (read.Number(v))
        o.SetBottom(v);
}

void TOGrObject::ReadPositionAsSent(TransferMessage* m, DGrObject& o)
{
    // Both values are overwritten whatever arrives, so defaults set earlier do not survive this
    // reader.
    o.SetX(ReadUnsignedNumber(m));
    o.SetY(ReadUnsignedNumber(m));
}

int TOGrObject::WriteText(TransferMessage* m, const DMultiLangString& text) const
{
    return m->WriteString(RecordTextOf(GetTerminal(), text.GetIndexText())) ? 1 : 0;
}

void TOGrObject::ReadText(KeepingReader& read, DMultiLangString& text)
{
    CString received;
    if (read.Text(received))
        text.ParseIndexText(received);
}

int TOGrObject::WriteFont(TransferMessage* m, const DFFont& font) const
{
    return m->WriteInt(GetFontNumber(font)) ? 1 : 0;
}

void TOGrObject::ReadFont(KeepingReader& read, DFFont& font) const
{
    int v = 0;
    // A number that arrives goes through SetFontNumber, so the font can still stay unchanged after
    // a successful read.
    if (read.Number(v))
        SetFontNumber(font, v);
}

int TOGrObject::WriteAdjust(TransferMessage* m, const DEnumerated& adjust)
{
    return m->WriteInt(AdjustToCode(adjust.GetValue(), 1)) ? 1 : 0;
}

void TOGrObject::ReadAdjust(KeepingReader& read, DEnumerated& adjust)
{
    int v = 0;
    if (read.Number(v))
        CodeToAdjust(v, adjust, 1);
}

int TOGrObject::WriteValue(TransferMessage* m, const DEnumerated& value)
{
    // The stored number itself is sent, so the numeric values of an enumeration are part of the
    // record format and renumbering them would change what is exchanged.
    return m->WriteInt(value.GetValue()) ? 1 : 0;
}

int TOGrObject::WriteValue(TransferMessage* m, const DBoolean& value) { return m->WriteInt(value.GetValue()) ? 1 : 0; }

void TOGrObject::ReadValue(KeepingReader& read, DEnumerated& value)
{
    int v = 0;
    // The number is stored without a range check; judging it is left to the encoder's check
    // methods.
    if (read.Number(v))
        value.SetValue(v);
}

void TOGrObject::ReadValue(KeepingReader& read, DBoolean& value)
{
    int v = 0;
    if (read.Number(v))
        value.SetValue(v);
}

// Left and Right both give 0.
int TOGrObject::IsCentred(const DEnumerated& adjust) { return adjust.GetValue() == DFTextAdjust::Center ? 1 : 0; }
