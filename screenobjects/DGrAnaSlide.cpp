/*
 * Implements the slider on top of the current terminal's slider encoder, which supplies defaults,
 * checks, drawing and the handling of a new rectangle. The constructors start from the free-size
 * base, set a direction and frame that hold without an encoder, and then let the encoder overwrite
 * them. SetRect is the one operation here with an explicit substitute, the general DGrObject
 * version. Printing reads the stored fields and produces either one compact row or a heading with
 * a line per setting.
 */
#include "screenobjects/DGrAnaSlide.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrAnaSlide.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"
#include "strings/instruments.h"

IMPLEMENT_SERIAL(DGrAnaSlide, DGrDynFontFreeSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaSlide, DGrDynFontFreeSize)
REGISTER_OBJECT_FACTORY(DGrAnaSlide, kKindGrAnaSlide);

namespace {

using grAnaSlideAsk = EncoderAsks<&GetCurrentAnaSlideEncoder>;

} // namespace

// Each entry pairs the stored number with its keyword and a numeric id, so Up is stored as 1 and
// Right as 2. The size 2 also stands in the class declaration; a further direction needs both
// sizes changed along with the enum.
EnumEntry DGrAnaSlide::kDirectionChoices[2] = {
    {DGrAnaSlide::Up, "Up", 11150},
    {DGrAnaSlide::Right, "Right", 11151},
};

// ----- fields

int DGrAnaSlide::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrAnaSlide*>(object);
    // Generic code reaches the fields through their place in this list, so a new field in the
    // middle renumbers the ones behind it.
    return PickField(ref, index,
                     {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_Direction, &o->m_Man, &o->m_ScaleDiv,
                      &o->m_ScaleTic, &o->m_Offset, &o->m_Gain, &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor,
                      &o->m_ButtonColor, &o->m_SecurityLevel});
}

const FieldAsk DGrAnaSlide::AskIO = grAnaSlideAsk::Listed<&TOGrAnaSlide::CheckIO>();
const FieldAsk DGrAnaSlide::AskMinValue = grAnaSlideAsk::Listed<&TOGrAnaSlide::CheckMinValue>();
const FieldAsk DGrAnaSlide::AskMaxValue = grAnaSlideAsk::Listed<&TOGrAnaSlide::CheckMaxValue>();
const FieldAsk DGrAnaSlide::AskDirection = grAnaSlideAsk::Listed<&TOGrAnaSlide::CheckDirection>();
const FieldAsk DGrAnaSlide::AskMan = grAnaSlideAsk::Listed<>();
// Unchecked is named explicitly for the two scale steps, whereas Man above passes no argument at
// all; keep the two forms apart when adding rows.
const FieldAsk DGrAnaSlide::AskScaleDiv = grAnaSlideAsk::Listed<grAnaSlideAsk::Unchecked>();
const FieldAsk DGrAnaSlide::AskScaleTic = grAnaSlideAsk::Listed<grAnaSlideAsk::Unchecked>();
const FieldAsk DGrAnaSlide::AskOffset = grAnaSlideAsk::Listed<&TOGrAnaSlide::CheckOffset>();
const FieldAsk DGrAnaSlide::AskGain = grAnaSlideAsk::Listed<&TOGrAnaSlide::CheckGain>();
const FieldAsk DGrAnaSlide::AskFrame = grAnaSlideAsk::Listed<&TOGrAnaSlide::CheckFrame>();
// The three colours name a predicate besides the check, since a model may lack any one of them
// independently of the others.
const FieldAsk DGrAnaSlide::AskBgColor =
    grAnaSlideAsk::Row<&TOGrAnaSlide::IsBgColorApplicable, &TOGrAnaSlide::CheckBgColor>();
const FieldAsk DGrAnaSlide::AskScaleColor =
    grAnaSlideAsk::Row<&TOGrAnaSlide::IsScaleColorApplicable, &TOGrAnaSlide::CheckScaleColor>();
const FieldAsk DGrAnaSlide::AskButtonColor =
    grAnaSlideAsk::Row<&TOGrAnaSlide::IsButtonColorApplicable, &TOGrAnaSlide::CheckButtonColor>();

// ----- the slider

DGrAnaSlide::DGrAnaSlide() { ApplyDefaults(); }

DGrAnaSlide::DGrAnaSlide(int x, int y) : DGrDynFontFreeSize(x, y) { ApplyDefaults(); }

void DGrAnaSlide::ApplyDefaults()
{
    // What a slider keeps on a terminal without its encoder.
    m_Direction.SetValue(Up);
    m_Frame.SetValue(DFFrame::NoFrame);
    // Comes after the fallbacks so that the encoder's choice wins. The base constructor has
    // already set both sizes to 50, so the encoder starts from a slider with a size.
    ByEncoder<&GetCurrentAnaSlideEncoder, &TOGrAnaSlide::SetDefaults>(this);
}

DEFINE_ADDRESSED_KIND_CHECKS(DGrAnaSlide, DGrObject, GetCurrentAnaSlideEncoder, TOGrAnaSlide::Validate)

void DGrAnaSlide::SetRect(const DRect& r)
{
    // The encoder gets the first say on the rectangle. When ByEncoder gives a false result, the
    // qualified call goes straight to DGrObject's version, so the slider can still be moved and
    // sized.
    if (!ByEncoder<&GetCurrentAnaSlideEncoder, &TOGrAnaSlide::SetRect>(this, r))
        DGrObject::SetRect(r);
}

void DGrAnaSlide::Draw() { ByEncoder<&GetCurrentAnaSlideEncoder, &TOGrAnaSlide::Draw>(this); }

int DGrAnaSlide::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // Returns the failure value before the formatter is used for the first time.
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        // A range of 0 to 100 gives "0 - 100 ", then the offset and gain text and a closing space,
        // after which the maneuverable mark can follow directly.
        CString range = m_MinValue.GetText() + " - " + m_MaxValue.GetText() + " " +
                        FormatOffsetGain(m_Offset.GetValue(), m_Gain.GetValue()) + " ";
        if (m_Man.GetValue())
            range += LoadResString(IDS_MAN);
        return PrintRow(formatter, IDS_SLIDE, m_IO.FormatWithController(0), range, "");
    }
    // Evaluation runs left to right and ends at the first line that fails, so 1 means that the
    // heading and all the lines were printed.
    return PrintHeading(formatter, IDS_SLIDE) && PrintIOFieldById(formatter, IDS_SLIDE_ANALOG_SIGNAL, m_IO, "") &&
                   formatter->PrintDataFieldById(IDS_SLIDE_SCALE_DIVISION, &m_ScaleDiv) &&
                   formatter->PrintDataFieldById(IDS_SLIDE_SCALE_TICKS, &m_ScaleTic) &&
                   formatter->PrintDataFieldById(IDS_SLIDE_MINIMUM_VALUE, &m_MinValue) &&
                   formatter->PrintDataFieldById(IDS_SLIDE_MAXIMUM_VALUE, &m_MaxValue) &&
                   formatter->PrintDataFieldById(IDS_SLIDE_OFFSET, &m_Offset) &&
                   formatter->PrintDataFieldById(IDS_SLIDE_GAIN, &m_Gain) &&
                   formatter->PrintDataFieldById(IDS_SLIDE_DIRECTION, &m_Direction) &&
                   PrintFrameField(formatter, IDS_SLIDE_FRAME, m_Frame) &&
                   PrintYesNoLineById(formatter, IDS_SLIDE_MANEUVERABLE, m_Man.GetValue()) &&
                   formatter->PrintDataFieldById(IDS_SLIDE_SECURITY_LEVEL, &m_SecurityLevel)
               ? 1
               : 0;
}
