/*
 * Implements two text-block objects that show an analog signal, one as a number and one as a bar,
 * along the same lines. Each has a list of fields, rows that tie those fields to questions for the
 * current encoder of its kind, and defaults, checks and removal built on both. Import of the older
 * format shares one key table and one routine for the keys common to both, and each object handles
 * only its own keys itself. Printing gives either one table row or a heading with a line for each
 * field, as the formatter asks.
 */
#include "screenobjects/DTxAnalog.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/KeywordTable.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/RuntimeNumbers.h"
#include "docmodel/TextLineStream.h"
#include "encoders/TOTxAnaBar.h"
#include "encoders/TOTxAnaNumeric.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/Globals.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"
#include "strings/textobjects.h"
#include "terminals/Terminal.h"

IMPLEMENT_SERIAL(DTxAnaNumeric, DTxDynamic, 0)
IMPLEMENT_SERIAL(DTxAnaBar, DTxDynamic, 0)
IMPLEMENT_OBJECT_KIND_LEVEL(DTxAnaNumeric, DTxDynamic)
IMPLEMENT_OBJECT_KIND_LEVEL(DTxAnaBar, DTxDynamic)
REGISTER_OBJECT_FACTORY(DTxAnaNumeric, kKindTxAnaNumeric);
REGISTER_OBJECT_FACTORY(DTxAnaBar, kKindTxAnaBar);

namespace {

// Three-way comparison that needs only < on the values: 3 against 5 gives -1, 5 against 3 gives 1,
// and equal values give 0, which lets IsLess go on to its next field.
template <class Field>
int compareValues(const Field& a, const Field& b)
{
    return a.GetValue() < b.GetValue() ? -1 : b.GetValue() < a.GetValue() ? 1 : 0;
}

// The keys of an older-format section that both analog objects read: the
// handle, the address (its text, its index register, its older I/O
// application code), the positions and the scale. A kind's own keys number
// from KEY_OWN.
enum {
    KEY_HANDLE = 100,
    KEY_IO,
    KEY_IOINDEX,
    KEY_IOAPP,
    KEY_POSITIONS,
    KEY_MIN,
    KEY_MAX,
    KEY_OFFSET,
    KEY_GAIN,
    // Stands at 109, one past KEY_GAIN. A new shared key has to go above it, or its number would
    // collide with the first key of a kind.
    KEY_OWN
};

// Builds a fresh table for each import, the shared keys first and then those of the kind. The
// numbers in own must start at KEY_OWN, since the caller tells its keys from the shared ones by
// number alone.
KeywordTable analogKeys(std::initializer_list<KeywordTable::Entry> own)
{
    KeywordTable keys{{"Handle", KEY_HANDLE},
                      {"IO", KEY_IO},
                      {"IOIndex", KEY_IOINDEX},
                      {"IOApp", KEY_IOAPP},
                      {"Positions", KEY_POSITIONS},
                      {"MinValue", KEY_MIN},
                      {"MaxValue", KEY_MAX},
                      {"Offset", KEY_OFFSET},
                      {"Gain", KEY_GAIN}};
    keys.Add(own);
    return keys;
}

// Takes the value of a shared key into the object (the handle into handle).
template <class Object>
void takeAnalogKey(int id, const TextLineStream& in, Object& o, int& handle)
{
    // Keys take effect in the order of their lines in the section, one call for each line. A field
    // without a line keeps the value it had before the import.
    switch (id) {
    // GetValueBool serves for whole numbers here in spite of its name: the handle, the index
    // register and the positions all come through it. The handle belongs to the block's rows and
    // not to the object, so it goes to the caller's variable.
    case KEY_HANDLE:
        handle = in.GetValueBool();
        break;
    // The call needs a string for its first argument; what it leaves there is not used by the
    // import.
    case KEY_IO: {
        CString ignored;
        o.m_IO.AssignText(ignored, in.GetValue());
        break;
    }
    // The register number is narrowed to 16 bits, the width SetIndexRegister is given.
    case KEY_IOINDEX:
        o.m_IO.SetIndexRegister(int16_t(in.GetValueBool()));
        break;
    // Only the terminal can turn the old application code into a type of address, so without one
    // the line is skipped and m_IO stays as it is.
    case KEY_IOAPP:
        if (Terminal* t = GetTerminal())
            t->SetIOType(o.m_IO, in.GetValueBool());
        break;
    case KEY_POSITIONS:
        o.m_Positions.SetValue(in.GetValueBool());
        break;
    // The limits, offset and gain are real numbers, so they are converted from the text of the
    // line and not read as whole numbers.
    case KEY_MIN:
        o.m_MinValue.SetValue(RtAtof(in.GetValue()));
        break;
    case KEY_MAX:
        o.m_MaxValue.SetValue(RtAtof(in.GetValue()));
        break;
    case KEY_OFFSET:
        o.m_Offset.SetValue(RtAtof(in.GetValue()));
        break;
    case KEY_GAIN:
        o.m_Gain.SetValue(RtAtof(in.GetValue()));
        break;
    default:
        break;
    }
}

using txAnaNumericAsk = EncoderAsks<&GetCurrentTxAnaNumericEncoder>;

using txAnaBarAsk = EncoderAsks<&GetCurrentTxAnaBarEncoder>;

} // namespace

// ===== analog numeric

int DTxAnaNumeric::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The place in this list is the field's index. RemoveUnsupported reaches the fields through
    // it, so a field left out here would never be reset there.
    auto* o = static_cast<DTxAnaNumeric*>(object);
    return PickField(ref, index,
                     {&o->m_IO, &o->m_Positions, &o->m_MinValue, &o->m_MaxValue, &o->m_Offset, &o->m_Gain,
                      &o->m_Decimals, &o->m_Man, &o->m_SecurityLevel, &o->m_ZeroFill});
}

// The first function of a row tells whether the field applies to the model, the second checks a
// value. Both are asked of the encoder current at that moment, not of one fixed at start-up.
const FieldAsk DTxAnaNumeric::AskIO =
    txAnaNumericAsk::Row<&TOTxAnaNumeric::SupportsIO, &TOTxAnaNumeric::ValidateWordIO>();
const FieldAsk DTxAnaNumeric::AskPosition =
    txAnaNumericAsk::Row<&TOTxAnaNumeric::SupportsPositions, &TOTxAnaNumeric::ValidatePositions>();
const FieldAsk DTxAnaNumeric::AskMinValue =
    txAnaNumericAsk::Row<&TOTxAnaNumeric::SupportsMinValue, &TOTxAnaNumeric::ValidateMinValue>();
const FieldAsk DTxAnaNumeric::AskMaxValue =
    txAnaNumericAsk::Row<&TOTxAnaNumeric::SupportsMaxValue, &TOTxAnaNumeric::ValidateMaxValue>();
const FieldAsk DTxAnaNumeric::AskOffset =
    txAnaNumericAsk::Row<&TOTxAnaNumeric::SupportsOffset, &TOTxAnaNumeric::ValidateOffset>();
const FieldAsk DTxAnaNumeric::AskGain =
    txAnaNumericAsk::Row<&TOTxAnaNumeric::SupportsGain, &TOTxAnaNumeric::ValidateGain>();
const FieldAsk DTxAnaNumeric::AskDecimal =
    txAnaNumericAsk::Row<&TOTxAnaNumeric::SupportsDecimals, &TOTxAnaNumeric::ValidateDecimals>();
// These three rows name no check: the encoder decides whether the fields apply, but is not asked
// about their values.
const FieldAsk DTxAnaNumeric::AskMan = txAnaNumericAsk::Row<&TOTxAnaNumeric::SupportsMan>();
const FieldAsk DTxAnaNumeric::AskSecurityLevel = txAnaNumericAsk::Row<&TOTxAnaNumeric::SupportsSecurityLevel>();
const FieldAsk DTxAnaNumeric::AskZeroFill = txAnaNumericAsk::Row<&TOTxAnaNumeric::SupportsZeroFill>();

DTxAnaNumeric::DTxAnaNumeric() { ApplyDefaults(); }

void DTxAnaNumeric::ApplyDefaults() { ByEncoder<&GetCurrentTxAnaNumericEncoder, &TOTxAnaNumeric::ResetDefaults>(this); }

void DTxAnaNumeric::Reset()
{
    DBase::Reset();
    ApplyDefaults();
}

// The encoder judges the object first; its result then goes with the address into the shared
// check, whose outcome is returned.
int DTxAnaNumeric::Verify(void*) { return VerifyWithAddress(EncoderVerifies<TOTxAnaNumeric>(this), m_IO); }

// The base level runs first and its answer is kept, so that both levels do their work and a change
// in either one gives 1.
int DTxAnaNumeric::RemoveUnsupported(int remove)
{
    const int changed = DTxDynamic::RemoveUnsupported(remove);
    return ResetUnsupportedFields(remove, this, &DTxAnaNumeric::EnumFields) || changed ? 1 : 0;
}

// The first field that differs decides, and later ones are not looked at. With equal addresses, 4
// positions against 6 gives true whatever the limits are. ZeroFill takes no part, so objects that
// differ only there rank as equal.
bool DTxAnaNumeric::IsLess(const DTxAnaNumeric& other) const
{
    if (int c = m_IO.Compare(other.m_IO))
        return c < 0;
    int c = compareValues(m_Positions, other.m_Positions);
    if (!c)
        c = compareValues(m_MinValue, other.m_MinValue);
    if (!c)
        c = compareValues(m_MaxValue, other.m_MaxValue);
    if (!c)
        c = compareValues(m_Offset, other.m_Offset);
    if (!c)
        c = compareValues(m_Gain, other.m_Gain);
    if (!c)
        c = compareValues(m_Decimals, other.m_Decimals);
    if (!c)
        c = compareValues(m_Man, other.m_Man);
    if (!c)
        c = compareValues(m_SecurityLevel, other.m_SecurityLevel);
    return c < 0;
}

// Swapping the operands keeps both orders consistent: for objects that rank as equal, this and
// IsLess are both false.
bool DTxAnaNumeric::IsGreater(const DTxAnaNumeric& other) const { return other.IsLess(*this); }

// The object's own keys, 109 and 110, are tested first and the rest go to the shared routine.
// handle is written only when a Handle line occurs, so the caller must give it a starting value.
bool DTxAnaNumeric::ReadBlockImport(TextLineStream& in, int& handle)
{
    enum { DECIMALS = KEY_OWN, MAN };
    KeywordTable keys = analogKeys({{"Decimals", DECIMALS}, {"Man", MAN}});
    return ReadImportKeys(in, keys, [&](int id) {
        if (id == DECIMALS)
            m_Decimals.SetValue(in.GetValueBool());
        else if (id == MAN)
            m_Man.SetValue(in.GetValueBool());
        else
            takeAnalogKey(id, in, *this, handle);
    });
}

int DTxAnaNumeric::PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*)
{
    // The compact row packs the format and range into one text: field texts 6, 2, 0 and 100 give
    // "6,2 0 - 100 ", followed by offset and gain and, if set, the maneuverable mark.
    if (f->IsCompact()) {
        CString text = m_Positions.GetText() + "," + m_Decimals.GetText() + " " + m_MinValue.GetText() + " - " +
                       m_MaxValue.GetText() + " " + FormatOffsetGain(m_Offset.GetValue(), m_Gain.GetValue()) + " ";
        if (m_Man.GetValue())
            text += LoadResString(IDS_MAN);
        return PrintTableRowById(f, IDS_ANA_NUMERIC, FormatIOPrintText(f, m_IO, "", 0), text, "");
    }
    // The chain stops at the first line that fails to print and then returns 0, leaving out the
    // lines after it.
    return PrintHeadingById(f, IDS_ANALOG_NUMERIC) && PrintIOFieldById(f, IDS_NUMERIC_ANALOG_SIGNAL, m_IO, "") &&
                   f->PrintDataFieldById(IDS_NUMERIC_POSITIONS, &m_Positions) &&
                   f->PrintDataFieldById(IDS_NUMERIC_DECIMALS, &m_Decimals) &&
                   f->PrintFieldById(IDS_NUMERIC_MANEUVERABLE, FormatYesNo(m_Man.GetValue())) &&
                   f->PrintDataFieldById(IDS_NUMERIC_MINIMUM_VALUE, &m_MinValue) &&
                   f->PrintDataFieldById(IDS_NUMERIC_MAXIMUM_VALUE, &m_MaxValue) &&
                   f->PrintDataFieldById(IDS_NUMERIC_OFFSET, &m_Offset) &&
                   f->PrintDataFieldById(IDS_NUMERIC_GAIN, &m_Gain) &&
                   f->PrintDataFieldById(IDS_NUMERIC_SECURITY_LEVEL, &m_SecurityLevel) &&
                   f->PrintFieldById(IDS_ZERO_FILL, FormatYesNo(m_ZeroFill.GetValue()))
               ? 1
               : 0;
}

// ===== bar graph

int DTxAnaBar::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The first six fields match those of the numeric object; the direction is the only one of the
    // bar's own.
    auto* o = static_cast<DTxAnaBar*>(object);
    return PickField(
        ref, index,
        {&o->m_IO, &o->m_Positions, &o->m_MinValue, &o->m_MaxValue, &o->m_Offset, &o->m_Gain, &o->m_Direction});
}

const FieldAsk DTxAnaBar::AskIO = txAnaBarAsk::Row<&TOTxAnaBar::IsIOApplicable, &TOTxAnaBar::CheckIO>();
const FieldAsk DTxAnaBar::AskPosition =
    txAnaBarAsk::Row<&TOTxAnaBar::IsPositionsApplicable, &TOTxAnaBar::CheckPositions>();
const FieldAsk DTxAnaBar::AskMinValue =
    txAnaBarAsk::Row<&TOTxAnaBar::IsMinValueApplicable, &TOTxAnaBar::CheckMinValue>();
const FieldAsk DTxAnaBar::AskMaxValue =
    txAnaBarAsk::Row<&TOTxAnaBar::IsMaxValueApplicable, &TOTxAnaBar::CheckMaxValue>();
const FieldAsk DTxAnaBar::AskOffset = txAnaBarAsk::Row<&TOTxAnaBar::IsOffsetApplicable, &TOTxAnaBar::CheckOffset>();
const FieldAsk DTxAnaBar::AskGain = txAnaBarAsk::Row<&TOTxAnaBar::IsGainApplicable, &TOTxAnaBar::CheckGain>();
const FieldAsk DTxAnaBar::AskDirection =
    txAnaBarAsk::Row<&TOTxAnaBar::IsDirectionApplicable, &TOTxAnaBar::CheckDirection>();

// The order and count must fit the array of two declared in the class. The stored values are 1 for
// Left and 2 for Right.
EnumEntry DTxAnaBar::kDirectionChoices[2] = {{Left, "Left", 11850}, {Right, "Right", 11851}};

DTxAnaBar::DTxAnaBar() { ApplyDefaults(); }

void DTxAnaBar::ApplyDefaults() { ByEncoder<&GetCurrentTxAnaBarEncoder, &TOTxAnaBar::SetDefaults>(this); }

void DTxAnaBar::Reset()
{
    DBase::Reset();
    ApplyDefaults();
}

int DTxAnaBar::Verify(void*) { return VerifyWithAddress(EncoderVerifies<TOTxAnaBar>(this), m_IO); }

// Works as for the numeric object: both levels run, and either one can report the change.
int DTxAnaBar::RemoveUnsupported(int remove)
{
    const int changed = DTxDynamic::RemoveUnsupported(remove);
    return ResetUnsupportedFields(remove, this, &DTxAnaBar::EnumFields) || changed ? 1 : 0;
}

bool DTxAnaBar::ReadBlockImport(TextLineStream& in, int& handle)
{
    enum { DIRECTION = KEY_OWN };
    KeywordTable keys = analogKeys({{"Direction", DIRECTION}});
    // A direction of 0 becomes Right, stored as 2, and any other number becomes Left, stored as 1.
    // The old number must therefore not be stored as it stands.
    return ReadImportKeys(in, keys, [&](int id) {
        // The older format counted 0 for a bar growing to the right.
        if (id == DIRECTION)
            m_Direction.SetValue(in.GetValueBool() == 0 ? Right : Left);
        else
            takeAnalogKey(id, in, *this, handle);
    });
}

int DTxAnaBar::PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*)
{
    // The compact row shows range, offset and gain only; positions and direction appear in the
    // full listing.
    if (f->IsCompact()) {
        const CString text = m_MinValue.GetText() + " - " + m_MaxValue.GetText() + " " +
                             FormatOffsetGain(m_Offset.GetValue(), m_Gain.GetValue());
        return PrintTableRowById(f, IDS_TEXT_BARGRAPH, FormatIOPrintText(f, m_IO, "", 0), text, "");
    }
    return PrintHeadingById(f, IDS_TEXT_BARGRAPH) && PrintIOFieldById(f, IDS_TXBAR_ANALOG_SIGNAL, m_IO, "") &&
                   f->PrintDataFieldById(IDS_TXBAR_POSITIONS, &m_Positions) &&
                   f->PrintDataFieldById(IDS_TXBAR_DIRECTION, &m_Direction) &&
                   f->PrintDataFieldById(IDS_TXBAR_MINIMUM_VALUE, &m_MinValue) &&
                   f->PrintDataFieldById(IDS_TXBAR_MAXIMUM_VALUE, &m_MaxValue) &&
                   f->PrintDataFieldById(IDS_TXBAR_OFFSET, &m_Offset) && f->PrintDataFieldById(IDS_TXBAR_GAIN, &m_Gain)
               ? 1
               : 0;
}
