/*
 * Checks instrument fields against the current terminal and fits rectangles into its display.
 * InstrumentCheck chains its steps through one stored code: once that is nonzero the later steps
 * do nothing, so the call order decides which failure is reported. The free functions return 0 for
 * a pass, and most treat a missing terminal as nothing to check. The rectangle helpers change
 * their argument in place.
 */
#include "encoders/InstrumentChecks.h"

#include "docmodel/DDataField.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/DocDriver.h"
#include "docmodel/ErrorCodes.h"
#include "drivers/PLCDriver.h"
#include "encoders/TOGrObject.h"
#include "encoders/TOTxObject.h"
#include "platform/base/CLocale.h"
#include "project/DMain.h"
#include "screenobjects/DGrObject.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <cstdint>
#include <string_view>

InstrumentCheck& InstrumentCheck::SecurityLevel(const DFSecurityLevel& level)
{
    // Without a terminal or a checker the step does not apply, which also keeps the lambda from
    // calling through a null pointer.
    TField* checker = m_terminal ? m_terminal->GetSecurityLevelField() : nullptr;
    return Step(level, checker != nullptr, [&] { return checker->Check(level); });
}

InstrumentCheck& InstrumentCheck::Range(const DDouble& min, const DDouble& max, bool emptyFails)
{
    if (m_code != 0)
        return *this;
    // A reversed range fails whatever emptyFails says; equal values, such as 5 and 5, fail only
    // when it is set.
    if (max.GetValue() < min.GetValue())
        Fail(kErrMinNotBelowMax, min);
    else if (emptyFails && max.GetValue() == min.GetValue())
        Fail(kErrMinEqualsMax, min);
    return *this;
}

InstrumentCheck& InstrumentCheck::Scale(const DDouble& division, const DDouble& tic, const DDouble& min,
                                        const DDouble& max)
{
    // CheckScaleRange receives m_offending itself, so it can name the field without going through
    // Fail.
    if (m_code == 0)
        m_code = TOGrObject::CheckScaleRange(division, tic, min, max, m_offending, ModelDisplayWidth(m_terminal));
    return *this;
}

namespace {

TDisplay* instrumentChecksDisplayOf(Terminal* terminal) { return terminal ? terminal->GetDisplay() : nullptr; }

} // namespace

int ModelDisplayWidth(Terminal* terminal)
{
    TDisplay* d = instrumentChecksDisplayOf(terminal);
    return d ? d->GetWidth() : 0;
}

int ModelDisplayHeight(Terminal* terminal)
{
    TDisplay* d = instrumentChecksDisplayOf(terminal);
    return d ? d->GetHeight() : 0;
}

int ModelDisplayColumns(Terminal* terminal)
{
    TDisplay* d = instrumentChecksDisplayOf(terminal);
    return d ? d->GetColumns() : 0;
}

int CheckModelFrame(Terminal* terminal, const DEnumerated& frame)
{
    return terminal ? terminal->ValidateFrameType(frame) : 0;
}

// The exponent form counts too: 1234567 prints as "1.23457e+06", which is 11 characters.
int GeneralNumberLength(double value) { return int(CFormat("%g", value).size()); }

int CheckTextAdjust(const DEnumerated& adjust, int rightAllowed)
{
    switch (adjust.GetValue()) {
    case DFTextAdjust::Left:
    case DFTextAdjust::Center:
        return 0;
    case DFTextAdjust::Right:
        return rightAllowed ? 0 : kErrNegative;
    default:
        return kErrNegative;
    }
}

int CheckShownText(const DMultiLangString& text, int limit, Terminal* terminal)
{
    if (text.GetTextLength() > limit)
        return kErrStringTooLong;
    const uint8_t recordEnd = RecordEndCharOf(terminal);
    // Reading the bytes as unsigned keeps characters above 127 from comparing as negative and
    // being refused as control characters.
    for (unsigned char c : std::string_view(text.GetText().c_str()))
        if (c < 32 || c == recordEnd)
            return kErrInvalidCharacter;
    return 0;
}

namespace {

// The driver's kind of the 16-bit data types.
constexpr int16_t kInstrumentChecksWordDatatypeKind = 3;

} // namespace

int CheckSingleWordDatatype(Terminal* terminal, const DIOValue& io)
{
    if (io.IsEmpty() || !terminal || !terminal->SupportsDriverDownload())
        return 0;
    PLCDriver* driver = GetDriver(io.GetDriverSlot());
    int16_t kind = 0, isSigned = 0, width = 0, decimals = 0;
    double minimum = 0, maximum = 0, defaultMinimum = 0, defaultMaximum = 0, gain = 0, offset = 0;
    // Only a datatype the driver describes as another kind fails; with no driver, or a failed
    // query, the address passes.
    if (driver &&
        DriverSucceeded(driver->GetDatatypeInfo(io.GetDatatype(), kind, isSigned, minimum, maximum, defaultMinimum,
                                                defaultMaximum, gain, offset, width, decimals)) &&
        kind != kInstrumentChecksWordDatatypeKind)
        return kErrIONotWord;
    return 0;
}

int CheckRegisterBlockEnd(const DIOValue& first, long further)
{
    if (first.IsEmpty())
        return 0;
    PLCDriver* driver = GetDriver(first.GetDriverSlot());
    CString last;
    // AddIO takes a 32-bit count, so a larger one is refused before the cast. For a block of 10
    // registers further is 9, and the tenth is validated.
    if (!driver || further > INT32_MAX || !DriverSucceeded(driver->AddIO(first.GetAddress(), int32_t(further), last)) ||
        !DriverSucceeded(driver->ValidateIO(last)))
        return kErrEndIOOutOfBounds;
    return 0;
}

void MoveDrawRectIntoDisplay(Terminal* terminal, DGrObject* o)
{
    MoveDrawRectInto(o, ModelDisplayWidth(terminal), ModelDisplayHeight(terminal));
}

void MoveDrawRectInto(DGrObject* o, int W, int H)
{
    DRect d;
    o->GetDrawRect(d);
    if (d.right >= W)
        o->SetX(W - d.Width());
    // X moves by the overhang, as the drawn edge need not lie at X: with left -3 and X 2, X
    // becomes 5.
    if (d.left < 0)
        o->SetX(o->GetX() - d.left);
    if (d.bottom >= H)
        o->SetY(H - d.Height());
    if (d.top < 0)
        o->SetY(o->GetY() - d.top);
}

void MoveRectIntoDisplay(DRect& r, int W, int H)
{
    // The right edge is inclusive: with W 320 and right 325 the shift is -6, to 319. The left and
    // top tests come last, so a rectangle larger than the display ends up starting at 0.
    if (r.right >= W)
        r.Offset(DPoint(W - 1 - r.right, 0));
    if (r.bottom >= H)
        r.Offset(DPoint(0, H - 1 - r.bottom));
    if (r.left < 0)
        r.Offset(DPoint(-r.left, 0));
    if (r.top < 0)
        r.Offset(DPoint(0, -r.top));
}

int CheckLinearValueForm(const DEnumerated& form)
{
    switch (form.GetValue()) {
    case DFValueForm::Linear:
        return 0;
    case DFValueForm::Logarithmic:
        return kErrAccepted;
    default:
        return kErrEntryNotValid;
    }
}

bool GrowTowardsRoom(DRect& r, bool lacksHeight, bool lacksWidth, int W, int H)
{
    // One edge of low..high within 0..limit - 1, the high one first.
    auto grow = [](int& low, int& high, int limit) {
        if (high < limit - 1)
            ++high;
        else if (low > 0)
            --low;
        else
            return false;
        return true;
    };
    // Height goes first, and a failure there leaves the width untouched; a failure in width can
    // follow a height already grown. With H 240, a bottom of 238 becomes 239, and the next call
    // lowers top instead.
    return (!lacksHeight || grow(r.top, r.bottom, H)) && (!lacksWidth || grow(r.left, r.right, W));
}
