/*
 * Implements the analog numeric as a thin layer over the current terminal's encoder: defaults,
 * drawing and checks go to whatever GetCurrentAnaNumericEncoder returns at the time of the call.
 * Both constructors set local fallbacks and then let the encoder write over them. The Ask rows tie
 * fields to encoder checks, while EnumFields hands the same fields out by index to generic code.
 * Printing works from the stored fields and the formatter instead, as one compact row or as a
 * heading with a line per setting.
 */
#include "screenobjects/DGrAnaNumeric.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrAnaNumeric.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/alarmlists.h"
#include "strings/content.h"
#include "strings/instruments.h"

IMPLEMENT_SERIAL(DGrAnaNumeric, DGrDynText, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaNumeric, DGrDynText)
REGISTER_OBJECT_FACTORY(DGrAnaNumeric, kKindGrAnaNumeric);

namespace {

using grAnaNumericAsk = EncoderAsks<&GetCurrentAnaNumericEncoder>;

} // namespace

// ----- fields

int DGrAnaNumeric::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrAnaNumeric*>(object);
    // The place in this list is the field's index, so inserting, removing or moving an entry
    // shifts the index of those behind it. The repeated m_Frame has an index of its own: it is
    // both the tenth and the last entry.
    return PickField(ref, index,
                     {&o->m_IO, &o->m_Positions, &o->m_MinValue, &o->m_MaxValue, &o->m_Offset, &o->m_Gain,
                      &o->m_Decimals, &o->m_Man, &o->m_Adjust, &o->m_Frame, &o->m_ZeroFill, &o->m_TextColor,
                      &o->m_BgColor, &o->m_SecurityLevel, &o->m_Frame});
}

const FieldAsk DGrAnaNumeric::AskIO = grAnaNumericAsk::Listed<&TOGrAnaNumeric::CheckIO>();
const FieldAsk DGrAnaNumeric::AskPosition = grAnaNumericAsk::Listed<&TOGrAnaNumeric::CheckPositions>();
const FieldAsk DGrAnaNumeric::AskMinValue = grAnaNumericAsk::Listed<&TOGrAnaNumeric::CheckMinValue>();
const FieldAsk DGrAnaNumeric::AskMaxValue = grAnaNumericAsk::Listed<&TOGrAnaNumeric::CheckMaxValue>();
const FieldAsk DGrAnaNumeric::AskOffset = grAnaNumericAsk::Listed<&TOGrAnaNumeric::CheckOffset>();
const FieldAsk DGrAnaNumeric::AskGain = grAnaNumericAsk::Listed<&TOGrAnaNumeric::CheckGain>();
const FieldAsk DGrAnaNumeric::AskDecimal = grAnaNumericAsk::Listed<&TOGrAnaNumeric::CheckDecimals>();
// With no argument, the row names no encoder check for the value; ZeroFill below is set up the
// same way.
const FieldAsk DGrAnaNumeric::AskMan = grAnaNumericAsk::Listed<>();
const FieldAsk DGrAnaNumeric::AskAdjust = grAnaNumericAsk::Listed<&TOGrAnaNumeric::CheckAdjust>();
const FieldAsk DGrAnaNumeric::AskFrame = grAnaNumericAsk::Listed<&TOGrAnaNumeric::CheckFrame>();
const FieldAsk DGrAnaNumeric::AskZeroFill = grAnaNumericAsk::Listed<>();
// The colours use Row because the encoder answers two questions about them: whether the model has
// the colour, and whether the chosen value is acceptable.
const FieldAsk DGrAnaNumeric::AskTextColor =
    grAnaNumericAsk::Row<&TOGrAnaNumeric::IsTextColorApplicable, &TOGrAnaNumeric::CheckTextColor>();
const FieldAsk DGrAnaNumeric::AskBgColor =
    grAnaNumericAsk::Row<&TOGrAnaNumeric::IsBgColorApplicable, &TOGrAnaNumeric::CheckBgColor>();

// ----- the analog numeric

DGrAnaNumeric::DGrAnaNumeric() { ApplyDefaults(); }

DGrAnaNumeric::DGrAnaNumeric(int x, int y) : DGrDynText(x, y) { ApplyDefaults(); }

void DGrAnaNumeric::ApplyDefaults()
{
    // What an analog numeric keeps on a terminal without its encoder.
    m_Adjust.SetValue(DFTextAdjust::Left);
    m_Frame.SetValue(DFFrame::NoFrame);
    // Must run last: the encoder may replace the fallbacks above, and in the reverse order they
    // would overwrite the terminal's own defaults. The DGrDynText constructor has already copied
    // the project's font by now.
    ByEncoder<&GetCurrentAnaNumericEncoder, &TOGrAnaNumeric::SetDefaults>(this);
}

DEFINE_ADDRESSED_KIND_CHECKS(DGrAnaNumeric, DGrObject, GetCurrentAnaNumericEncoder, TOGrAnaNumeric::Validate)

int DGrAnaNumeric::GetCharCount() const { return m_Positions.GetValue() > 0 ? m_Positions.GetValue() : 1; }

void DGrAnaNumeric::Draw() { ByEncoder<&GetCurrentAnaNumericEncoder, &TOGrAnaNumeric::Draw>(this); }

int DGrAnaNumeric::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // Without a formatter there is nowhere to print to, and the answer is 0, the same as for a
    // failed print.
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        // With 6 positions, 2 decimals and a range of 0 to 100 the row text starts "6,2 0 - 100 ",
        // followed by the offset and gain text and a space.
        CString settings = m_Positions.GetText() + "," + m_Decimals.GetText() + " " + m_MinValue.GetText() + " - " +
                           m_MaxValue.GetText() + " " + FormatOffsetGain(m_Offset.GetValue(), m_Gain.GetValue()) + " ";
        // The text already ends in a space, so the maneuverable mark needs no separator of its
        // own.
        if (m_Man.GetValue())
            settings += LoadResString(IDS_MAN);
        return PrintRow(formatter, IDS_GRAPHIC_ANALOG_NUMERIC, m_IO.FormatWithController(0), settings, "");
    }
    // The && chain fixes the order of the lines and stops at the first one that returns 0; lines
    // printed before it stay printed, and the method then returns 0.
    return PrintHeading(formatter, IDS_GRAPHIC_ANALOG_NUMERIC) &&
                   PrintIOFieldById(formatter, IDS_GRNUM_ANALOG_SIGNAL, m_IO, "") &&
                   formatter->PrintDataFieldById(IDS_GRNUM_POSITIONS, &m_Positions) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_DECIMALS, &m_Decimals) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_MINIMUM_VALUE, &m_MinValue) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_MAXIMUM_VALUE, &m_MaxValue) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_OFFSET, &m_Offset) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_GAIN, &m_Gain) &&
                   formatter->PrintFieldById(IDS_FONT_SIZE, m_Font.GetCurrentSizeText()) &&
                   PrintYesNoLineById(formatter, IDS_GRNUM_MANEUVERABLE, m_Man.GetValue()) &&
                   PrintFrameField(formatter, IDS_GRNUM_FRAME, m_Frame) &&
                   PrintYesNoLineById(formatter, IDS_GRNUM_ZERO_FILL, m_ZeroFill.GetValue()) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_ADJUSTMENT, &m_Adjust) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_SECURITY_LEVEL, &m_SecurityLevel)
               ? 1
               : 0;
}
