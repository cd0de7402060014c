/*
 * Ties the bar graph and the analog fill to whichever terminal encoder is current when a call is
 * made. EnumFields fixes the order of the fields, and the Ask rows connect each field to the
 * encoder's checks. Construction, sizing and drawing go through ByEncoder; where it answers false,
 * the sizing methods fall back to plain geometry, while drawing has no fallback. Printing reads
 * the fields directly and needs no encoder.
 */
#include "screenobjects/DGrAnaBar.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrAnaBar.h"
#include "encoders/TOGrFill.h"
#include "platform/base/Archive.h"
#include "project/DFunc.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/graphicobjects.h"

// Each class names its direct base here and again in the level lines below. A change of base has
// to be made in both places and in the header.
IMPLEMENT_SERIAL(DGrAnaBar, DGrDynFontFreeSize, 0)
IMPLEMENT_SERIAL(DGrAnaFill, DGrDynFixSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaBar, DGrDynFontFreeSize)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaFill, DGrDynFixSize)
REGISTER_OBJECT_FACTORY(DGrAnaBar, kKindGrAnaBar);
REGISTER_OBJECT_FACTORY(DGrAnaFill, kKindGrAnaFill);

namespace {

using grAnaBarAsk = EncoderAsks<&GetCurrentAnaBarEncoder>;

using grAnaFillAsk = EncoderAsks<&GetCurrentAnaFillEncoder>;

} // namespace

// Values start at 1, so 0 matches no row. The extent 4 is repeated in the header, and a new choice
// needs both changed together with the enum.
EnumEntry DGrAnaBar::kIndicatorChoices[4] = {
    {DGrAnaBar::None, "None", 11100},
    {DGrAnaBar::MinMax, "MinMax", 11101},
    {DGrAnaBar::Max, "Max", 11102},
    {DGrAnaBar::Min, "Min", 11103},
};

EnumEntry DGrAnaBar::kDirectionChoices[4] = {
    {DGrAnaBar::Up, "Up", 11050},
    {DGrAnaBar::Down, "Down", 11051},
    {DGrAnaBar::Right, "Right", 11052},
    {DGrAnaBar::Left, "Left", 11053},
};

// ----- DGrAnaBar fields

int DGrAnaBar::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrAnaBar*>(object);
    // The position in this list is what index selects: m_Direction is the fourth entry and
    // m_FillColor the sixteenth. Inserting a field shifts all later ones.
    return PickField(ref, index,
                     {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_Direction, &o->m_Scale, &o->m_Box,
                      &o->m_Indicator, &o->m_ScaleDiv, &o->m_ScaleTic, &o->m_Pattern, &o->m_Offset, &o->m_Gain,
                      &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor, &o->m_FillColor});
}

// Listed rows name at most a value check. Row entries, used for the pattern and the colours, first
// name an encoder method that decides whether the field applies to the model.
const FieldAsk DGrAnaBar::AskIO = grAnaBarAsk::Listed<&TOGrAnaBar::CheckIO>();
const FieldAsk DGrAnaBar::AskMinValue = grAnaBarAsk::Listed<&TOGrAnaBar::CheckMinValue>();
const FieldAsk DGrAnaBar::AskMaxValue = grAnaBarAsk::Listed<&TOGrAnaBar::CheckMaxValue>();
const FieldAsk DGrAnaBar::AskDirection = grAnaBarAsk::Listed<&TOGrAnaBar::CheckDirection>();
const FieldAsk DGrAnaBar::AskScale = grAnaBarAsk::Listed<>();
const FieldAsk DGrAnaBar::AskBox = grAnaBarAsk::Listed<>();
const FieldAsk DGrAnaBar::AskIndicator = grAnaBarAsk::Listed<&TOGrAnaBar::CheckIndicator>();
const FieldAsk DGrAnaBar::AskScaleDiv = grAnaBarAsk::Listed<grAnaBarAsk::Unchecked>();
const FieldAsk DGrAnaBar::AskScaleTic = grAnaBarAsk::Listed<grAnaBarAsk::Unchecked>();
const FieldAsk DGrAnaBar::AskPattern = grAnaBarAsk::Row<&TOGrAnaBar::IsPatternApplicable, &TOGrAnaBar::CheckPattern>();
const FieldAsk DGrAnaBar::AskOffset = grAnaBarAsk::Listed<&TOGrAnaBar::CheckOffset>();
const FieldAsk DGrAnaBar::AskGain = grAnaBarAsk::Listed<&TOGrAnaBar::CheckGain>();
const FieldAsk DGrAnaBar::AskFrame = grAnaBarAsk::Listed<&TOGrAnaBar::CheckFrame>();
const FieldAsk DGrAnaBar::AskBgColor = grAnaBarAsk::Row<&TOGrAnaBar::IsBgColorApplicable, &TOGrAnaBar::CheckBgColor>();
const FieldAsk DGrAnaBar::AskScaleColor =
    grAnaBarAsk::Row<&TOGrAnaBar::IsScaleColorApplicable, &TOGrAnaBar::CheckScaleColor>();
const FieldAsk DGrAnaBar::AskFillColor =
    grAnaBarAsk::Row<&TOGrAnaBar::IsFillColorApplicable, &TOGrAnaBar::CheckFillColor>();

// The scale fields accept every value alone; the object's check relates
// them to the range.

// ----- DGrAnaBar

DGrAnaBar::DGrAnaBar() { ApplyDefaults(); }

// The base takes the position before ApplyDefaults runs, so the encoder sets its defaults on an
// object already placed at x, y.
DGrAnaBar::DGrAnaBar(int x, int y) : DGrDynFontFreeSize(x, y) { ApplyDefaults(); }

// Works in three layers, each overwriting the one before: fixed values, the encoder's defaults,
// the project's pattern. Without a project the pattern stays as the encoder left it, or Solid if
// there was no encoder.
void DGrAnaBar::ApplyDefaults()
{
    // What a bar graph keeps on a terminal without a bar-graph encoder.
    m_Direction.SetValue(Up);
    m_Indicator.SetValue(MinMax);
    m_Pattern.SetValue(DFPattern::Solid);
    m_Frame.SetValue(0);
    m_Scale.SetValue(0);
    m_Box.SetValue(0);
    ByEncoder<&GetCurrentAnaBarEncoder, &TOGrAnaBar::SetDefaults>(this);
    // A new bar takes the project's pattern whatever the encoder set.
    if (DProject* project = GetProject())
        m_Pattern.SetValue(project->m_Pattern.GetValue());
}

DEFINE_ADDRESSED_KIND_CHECKS(DGrAnaBar, DGrObject, GetCurrentAnaBarEncoder, TOGrAnaBar::Validate)

void DGrAnaBar::SetRect(const DRect& r)
{
    // The encoder gets the rectangle first so that it can adjust it. The fallback names DGrObject,
    // which passes over any SetRect in the classes between.
    if (!ByEncoder<&GetCurrentAnaBarEncoder, &TOGrAnaBar::SetRect>(this, r))
        DGrObject::SetRect(r);
}

void DGrAnaBar::Draw() { ByEncoder<&GetCurrentAnaBarEncoder, &TOGrAnaBar::Draw>(this); }

void DGrAnaBar::GetDrawRect(DRect& out) const
{
    // Without an answer from the encoder the object's own rectangle is used, so out is filled on
    // that path too.
    if (!ByEncoder<&GetCurrentAnaBarEncoder, &TOGrAnaBar::GetDrawRect>(this, out))
        GetRect(out);
}

int DGrAnaBar::GetPattern(DFPattern& out) const
{
    // Answers 1 even on a model where the pattern does not apply; that question is asked through
    // AskPattern.
    out.SetValue(m_Pattern.GetValue());
    return 1;
}

int DGrAnaBar::SetPattern(const DFPattern& pattern)
{
    // The value is stored unchecked, and the object is marked modified even when the pattern is
    // the same as before.
    m_Pattern.SetValue(pattern.GetValue());
    SetModified(1);
    return 1;
}

int DGrAnaBar::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        // With the texts 0 and 100 this gives "0 - 100 " followed by the offset and gain text.
        const CString range = m_MinValue.GetText() + " - " + m_MaxValue.GetText() + " " +
                              FormatOffsetGain(m_Offset.GetValue(), m_Gain.GetValue());
        return PrintRow(formatter, IDS_BARGRAPH, m_IO.FormatWithController(0), range, "");
    }
    // The lines print in this order, and the first one that fails stops the chain and makes the
    // answer 0. Lines already printed are not taken back.
    return PrintHeading(formatter, IDS_BARGRAPH) && PrintIOFieldById(formatter, IDS_BAR_ANALOG_SIGNAL, m_IO, "") &&
                   formatter->PrintDataFieldById(IDS_BAR_SCALE_DIVISION, &m_ScaleDiv) &&
                   formatter->PrintDataFieldById(IDS_BAR_SCALE_TICKS, &m_ScaleTic) &&
                   formatter->PrintDataFieldById(IDS_BAR_MINIMUM_VALUE, &m_MinValue) &&
                   formatter->PrintDataFieldById(IDS_BAR_MAXIMUM_VALUE, &m_MaxValue) &&
                   formatter->PrintDataFieldById(IDS_OFFSET, &m_Offset) &&
                   formatter->PrintDataFieldById(IDS_GAIN, &m_Gain) &&
                   formatter->PrintDataFieldById(IDS_BAR_PATTERN, &m_Pattern) &&
                   PrintFrameField(formatter, IDS_BAR_FRAME, m_Frame) &&
                   PrintYesNoLineById(formatter, IDS_BAR_BOX, m_Box.GetValue()) &&
                   PrintYesNoLineById(formatter, IDS_BAR_SCALE, m_Scale.GetValue()) &&
                   formatter->PrintDataFieldById(IDS_BAR_DIRECTION, &m_Direction) &&
                   formatter->PrintDataFieldById(IDS_BAR_INDICATORS, &m_Indicator)
               ? 1
               : 0;
}

// ----- DGrAnaFill

int DGrAnaFill::EnumFields(DBase* object, int index, FieldRef& ref)
{
    return PickField(ref, index, {&static_cast<DGrAnaFill*>(object)->m_IO});
}

const FieldAsk DGrAnaFill::AskIO = grAnaFillAsk::Listed<&TOGrAnaFill::ValidateIO>();

DGrAnaFill::DGrAnaFill() { ApplyDefaults(); }

DGrAnaFill::DGrAnaFill(int x, int y) : DGrDynFixSize(x, y) { ApplyDefaults(); }

// No fixed values come first, unlike the bar: the signal is the only field this class adds.
void DGrAnaFill::ApplyDefaults() { ByEncoder<&GetCurrentAnaFillEncoder, &TOGrAnaFill::InitDefaults>(this); }

void DGrAnaFill::Reset()
{
    // DBase::Reset is called by name, passing over any Reset in the classes between. The signal is
    // cleared separately afterwards, and whatever AssignText leaves in ignored is dropped.
    DBase::Reset();
    CString ignored;
    m_IO.AssignText(ignored, "");
}

DEFINE_ADDRESSED_KIND_CHECKS(DGrAnaFill, DGrObject, GetCurrentAnaFillEncoder, TOGrAnaFill::Validate)

bool DGrAnaFill::IntersectsRect(const DRect& r) const { return PointSquareIntersects(r); }

// Forwards to the DRect form so that both overloads share one test.
bool DGrAnaFill::IntersectsRect(int left, int top, int right, int bottom) const
{
    return IntersectsRect(DRect(left, top, right, bottom));
}

bool DGrAnaFill::HitTest(int x, int y) const { return HitsPointSquare(x, y); }

bool DGrAnaFill::GetHandle(int index, int& cursorKind, DPoint& position) const
{
    return GetPointSquareHandle(index, cursorKind, position);
}

void DGrAnaFill::Draw() { ByEncoder<&GetCurrentAnaFillEncoder, &TOGrAnaFill::Draw>(this); }

void DGrAnaFill::GetDrawRect(DRect& out) const
{
    // Two units to each side of the point: for 10, 20 the rectangle is 8, 18, 12, 22.
    if (!ByEncoder<&GetCurrentAnaFillEncoder, &TOGrAnaFill::GetDrawRect>(this, out))
        out = DRect(GetX() - 2, GetY() - 2, GetX() + 2, GetY() + 2);
}

int DGrAnaFill::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // The last two columns stay empty because the fill has no range or scaling of its own.
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_ANALOG_FILLER, m_IO.FormatWithController(0), "", "");
    return PrintHeading(formatter, IDS_ANALOG_FILLER) && PrintIOFieldById(formatter, IDS_FILLER_ANALOG_SIGNAL, m_IO, "")
               ? 1
               : 0;
}
