#pragma once
// What the instrument encoders (analog numeric, slider, speedometer, VU
// meter, clocks) share in their whole-object checks: a walk over the field
// checks in the model's order that stops at the first failure and keeps
// the offending field, the range of minimum and maximum, the security level
// through the model's checker and the scale steps against the display.

#include "docmodel/DFEnumTypes.h"
#include "encoders/TObject.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFSecurityLevel;
class DMultiLangString;
class Terminal;

class InstrumentCheck {
public:
    InstrumentCheck(Terminal* terminal, const DDataField*& offending) : m_terminal(terminal), m_offending(offending) {}

    // Runs check() when no earlier step failed and the model has the field.
    template <class Check>
    InstrumentCheck& Step(const DDataField& field, int applies, Check check)
    {
        if (m_code == 0 && applies) {
            const int c = check();
            if (IsCheckError(c))
                Fail(c, field);
        }
        return *this;
    }
    // The model's security level checker, where the model has one.
    InstrumentCheck& SecurityLevel(const DFSecurityLevel& level);
    // kErrMinNotBelowMax for a maximum below the minimum, kErrMinEqualsMax for equal values where the
    // kind refuses an empty range; the field is the minimum.
    InstrumentCheck& Range(const DDouble& min, const DDouble& max, bool emptyFails);
    // The scale steps against the range and the display width.
    InstrumentCheck& Scale(const DDouble& division, const DDouble& tic, const DDouble& min, const DDouble& max);

    int Code() const { return m_code; }

private:
    void Fail(int code, const DDataField& field)
    {
        m_code = code;
        m_offending = &field;
    }

    Terminal* m_terminal;
    const DDataField*& m_offending;
    int m_code = 0;
};

// The display of the model in pixels and character columns; 0 without one.
int ModelDisplayWidth(Terminal* terminal);
int ModelDisplayHeight(Terminal* terminal);
int ModelDisplayColumns(Terminal* terminal);
// The model's frame check (kErrIllegalFrameType for a style it cannot draw); 0 without a
// model.
int CheckModelFrame(Terminal* terminal, const DEnumerated& frame);
// The alignment check of the graphic text objects: Left and Center pass,
// Right where the model aligns to the right, anything else is kErrNegative.
int CheckTextAdjust(const DEnumerated& adjust, int rightAllowed);
// The check of a text the terminal shows: kErrStringTooLong when its current text is
// longer than limit, else kErrInvalidCharacter when it holds a control character or the
// record end of the terminal's frames (a text holding one would split its
// record).
int CheckShownText(const DMultiLangString& text, int limit, Terminal* terminal);
// The characters of a value printed with "%g".
int GeneralNumberLength(double value);

class DGrObject;
class DIOValue;
// Moves an object whose drawn rectangle reaches past the display's right
// or bottom edge to the left or up, and one that starts at a negative
// coordinate to the right or down.
void MoveDrawRectIntoDisplay(Terminal* terminal, DGrObject* object);
// The same within a display of width x height.
void MoveDrawRectInto(DGrObject* object, int width, int height);
struct DRect;
// Moves a rectangle that reaches past the right or bottom edge of a display
// of that size back inside, then one with a negative corner to 0.
void MoveRectIntoDisplay(DRect& r, int width, int height);
// Grows a rectangle by a pixel where what it holds lacks height or width:
// down or right while a display of width x height has room, else up or
// left; false when it fills the display that way.
bool GrowTowardsRoom(DRect& r, bool lacksHeight, bool lacksWidth, int width, int height);
// On a model with extended datatypes, kErrIONotWord for a set address whose datatype
// the controller driver describes as anything but a 16-bit value; else 0.
int CheckSingleWordDatatype(Terminal* terminal, const DIOValue& io);
// kErrEndIOOutOfBounds when the register further registers after a set first one cannot be
// computed by the controller driver or is not one the driver accepts.
int CheckRegisterBlockEnd(const DIOValue& first, long further);

// The check of a value form that is linear or logarithmic: Linear 0,
// Logarithmic kErrAccepted, anything else kErrEntryNotValid.
int CheckLinearValueForm(const DEnumerated& form);

// What a new number shown as digits starts with: 5 positions, no decimals
// or zero fill, right-adjusted, the range -32768 to 32767, offset 0, gain
// 1, not operated.
template <class Object>
void SetNumberDefaults(Object* o)
{
    o->m_Positions.SetValue(5);
    o->m_Decimals.SetValue(0);
    o->m_ZeroFill.SetValue(0);
    o->m_Adjust.SetValue(DFTextAdjust::Right);
    o->m_MinValue.SetValue(-32768);
    o->m_MaxValue.SetValue(32767);
    o->m_Offset.SetValue(0);
    o->m_Gain.SetValue(1);
    o->m_Man.SetValue(0);
}
