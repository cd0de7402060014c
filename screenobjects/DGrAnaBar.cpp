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
#include "strings/graphicobjects.h"

IMPLEMENT_SERIAL(DGrAnaBar, DGrDynFontFreeSize, 0)
IMPLEMENT_SERIAL(DGrAnaFill, DGrDynFixSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaBar, DGrDynFontFreeSize)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaFill, DGrDynFixSize)
REGISTER_OBJECT_FACTORY(DGrAnaBar, kKindGrAnaBar);
REGISTER_OBJECT_FACTORY(DGrAnaFill, kKindGrAnaFill);

namespace {

template <size_t N>
EnumArray makeArray(EnumEntry (&entries)[N])
{
    return EnumArray(entries, int(N));
}

EnumEntry g_anaBarDirection[] = {
    {DGrAnaBar::Up, "Up", 11050},
    {DGrAnaBar::Down, "Down", 11051},
    {DGrAnaBar::Right, "Right", 11052},
    {DGrAnaBar::Left, "Left", 11053},
};
EnumEntry g_anaBarIndicator[] = {
    {DGrAnaBar::None, "None", 11100},
    {DGrAnaBar::MinMax, "MinMax", 11101},
    {DGrAnaBar::Max, "Max", 11102},
    {DGrAnaBar::Min, "Min", 11103},
};

// A check's answer as the validity of a value: 0 and 1001 pass; without
// an encoder nothing does.
template <class Check>
int anaBarChecked(TOGrAnaBar* e, Check check)
{
    return e ? SetErrorCode(check(e)) : 0;
}

int anaBarApplies(const DDataField* field)
{
    TOGrAnaBar* e = GetCurrentAnaBarEncoder();
    return e && e->IsFieldApplicable(field);
}

} // namespace

// ----- DGrAnaBar fields

int DGrAnaBar::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrAnaBar*>(object);
    return PickField(ref, index,
                     {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_Direction, &o->m_Scale, &o->m_Box,
                      &o->m_Indicator, &o->m_ScaleDiv, &o->m_ScaleTic, &o->m_Pattern, &o->m_Offset, &o->m_Gain,
                      &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor, &o->m_FillColor});
}

int DGrAnaBar::IOField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::IOField::IsValidAddressText(const DIOValue& candidate) const
{
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckIO(candidate); });
}

int DGrAnaBar::MinValueField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::MinValueField::IsInRange(double value) const
{
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckMinValue(DFMinValue(value)); });
}

int DGrAnaBar::MaxValueField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::MaxValueField::IsInRange(double value) const
{
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckMaxValue(DFMaxValue(value)); });
}

const EnumArray& DGrAnaBar::DirectionField::GetEnumArray() const
{
    static const EnumArray a = makeArray(g_anaBarDirection);
    return PrepareEnumArray(a);
}

int DGrAnaBar::DirectionField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::DirectionField::IsAllowed(int value) const
{
    DirectionField candidate;
    candidate.m_value = value;
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckDirection(candidate); });
}

int DGrAnaBar::ScaleField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::BoxField::IsSupportedByTerminal() const { return anaBarApplies(this); }

const EnumArray& DGrAnaBar::IndicatorField::GetEnumArray() const
{
    static const EnumArray a = makeArray(g_anaBarIndicator);
    return PrepareEnumArray(a);
}

int DGrAnaBar::IndicatorField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::IndicatorField::IsAllowed(int value) const
{
    IndicatorField candidate;
    candidate.m_value = value;
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckIndicator(candidate); });
}

// The scale fields accept every value alone; the object's check relates
// them to the range.
int DGrAnaBar::ScaleDivField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::ScaleDivField::IsInRange(double) const
{
    return anaBarChecked(GetCurrentAnaBarEncoder(), [](TOGrAnaBar* e) { return e->DefaultFalseQuery(nullptr); });
}

int DGrAnaBar::ScaleTicField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::ScaleTicField::IsInRange(double) const
{
    return anaBarChecked(GetCurrentAnaBarEncoder(), [](TOGrAnaBar* e) { return e->DefaultFalseQuery(nullptr); });
}

int DGrAnaBar::PatternField::IsSupportedByTerminal() const
{
    TOGrAnaBar* e = GetCurrentAnaBarEncoder();
    return e && e->IsPatternApplicable(this);
}

int DGrAnaBar::PatternField::IsAllowed(int value) const
{
    DFPattern candidate;
    candidate.SetValue(value);
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckPattern(candidate); });
}

int DGrAnaBar::OffsetField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::OffsetField::IsInRange(double value) const
{
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckOffset(DFOffset(value)); });
}

int DGrAnaBar::GainField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::GainField::IsInRange(double value) const
{
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckGain(DFGain(value)); });
}

int DGrAnaBar::FrameField::IsSupportedByTerminal() const { return anaBarApplies(this); }

int DGrAnaBar::FrameField::IsAllowed(int value) const
{
    const DFFrame candidate(value);
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckFrame(candidate); });
}

int DGrAnaBar::BgColorField::IsSupportedByTerminal() const
{
    TOGrAnaBar* e = GetCurrentAnaBarEncoder();
    return e && e->IsBgColorApplicable(this);
}

int DGrAnaBar::BgColorField::IsInRange(int value) const
{
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckBgColor(DFBgColor(value)); });
}

int DGrAnaBar::ScaleColorField::IsSupportedByTerminal() const
{
    TOGrAnaBar* e = GetCurrentAnaBarEncoder();
    return e && e->IsScaleColorApplicable(this);
}

int DGrAnaBar::ScaleColorField::IsInRange(int value) const
{
    return anaBarChecked(GetCurrentAnaBarEncoder(),
                         [&](TOGrAnaBar* e) { return e->CheckScaleColor(DFScaleColor(value)); });
}

int DGrAnaBar::FillColorField::IsSupportedByTerminal() const
{
    TOGrAnaBar* e = GetCurrentAnaBarEncoder();
    return e && e->IsFillColorApplicable(this);
}

int DGrAnaBar::FillColorField::IsInRange(int value) const
{
    return anaBarChecked(GetCurrentAnaBarEncoder(), [&](TOGrAnaBar* e) { return e->CheckFillColor(DFColor(value)); });
}

// ----- DGrAnaBar

DGrAnaBar::DGrAnaBar() { ApplyDefaults(); }

DGrAnaBar::DGrAnaBar(int x, int y) : DGrDynFontFreeSize(x, y) { ApplyDefaults(); }

void DGrAnaBar::ApplyDefaults()
{
    // What a bar graph keeps on a terminal without a bar-graph encoder.
    m_Direction.SetValue(Up);
    m_Indicator.SetValue(MinMax);
    m_Pattern.SetValue(DFPattern::Solid);
    m_Frame.SetValue(0);
    m_Scale.SetValue(0);
    m_Box.SetValue(0);
    if (TOGrAnaBar* e = GetCurrentAnaBarEncoder())
        e->SetDefaults(this);
    // A new bar takes the project's pattern whatever the encoder set.
    if (DProject* project = GetProject())
        m_Pattern.SetValue(project->m_Pattern.GetValue());
}

int DGrAnaBar::IsSupportedByTerminal() const { return GetCurrentAnaBarEncoder() ? 1 : 0; }

int DGrAnaBar::CanHaveDigitalProperty() const { return TerminalSupportsFunctionKind(137); }
int DGrAnaBar::CanHaveAnalogProperty() const { return TerminalSupportsFunctionKind(138); }
int DGrAnaBar::CanHaveSizeFunc() const { return TerminalSupportsFunctionKind(140); }
int DGrAnaBar::CanHaveMoveFunc() const { return TerminalSupportsFunctionKind(141); }

int DGrAnaBar::Verify(void*)
{
    int result = 0;
    if (TOGrAnaBar* e = GetCurrentAnaBarEncoder()) {
        const DDataField* offending = nullptr;
        result = SetErrorCode(e->Validate(this, offending));
    }
    result = LogCheckResult(result);
    return VerifyIOSet(m_IO) && result ? 1 : 0;
}

int DGrAnaBar::RemoveUnsupported(int apply)
{
    const int changed = DGrObject::RemoveUnsupported(apply);
    return ResetUnsupportedFields(apply, this, &DGrAnaBar::EnumFields) || changed ? 1 : 0;
}

void DGrAnaBar::SetRect(const DRect& r)
{
    if (TOGrAnaBar* e = GetCurrentAnaBarEncoder())
        e->SetRect(this, r);
    else
        DGrObject::SetRect(r);
}

void DGrAnaBar::Draw()
{
    if (TOGrAnaBar* e = GetCurrentAnaBarEncoder())
        e->Draw(this);
}

void DGrAnaBar::GetDrawRect(DRect& out) const
{
    if (TOGrAnaBar* e = GetCurrentAnaBarEncoder())
        e->GetDrawRect(this, out);
    else
        GetRect(out);
}

int DGrAnaBar::GetPattern(DFPattern& out) const
{
    out.SetValue(m_Pattern.GetValue());
    return 1;
}

int DGrAnaBar::GetBgColor(DFColor& out) const
{
    out.SetValue(m_BgColor.GetValue());
    return 1;
}

int DGrAnaBar::GetFgColor(DFColor& out) const
{
    out.SetValue(m_ScaleColor.GetValue());
    return 1;
}

int DGrAnaBar::SetPattern(const DFPattern& pattern)
{
    m_Pattern.SetValue(pattern.GetValue());
    SetModified(1);
    return 1;
}

int DGrAnaBar::SetBgColor(const DFColor& color)
{
    m_BgColor.SetValue(color.GetValue());
    return 1;
}

int DGrAnaBar::SetFgColor(const DFColor& color)
{
    m_ScaleColor.SetValue(color.GetValue());
    return 1;
}

int DGrAnaBar::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        const CString range = m_MinValue.GetText() + " - " + m_MaxValue.GetText() + " " +
                              FormatOffsetGain(m_Offset.GetValue(), m_Gain.GetValue());
        return PrintRow(formatter, IDS_BARGRAPH, m_IO.FormatWithController(0), range, "");
    }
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

int DGrAnaFill::IOField::IsSupportedByTerminal() const
{
    TOGrAnaFill* e = GetCurrentAnaFillEncoder();
    return e && e->IsFieldApplicable(this);
}

int DGrAnaFill::IOField::IsValidAddressText(const DIOValue& candidate) const
{
    TOGrAnaFill* e = GetCurrentAnaFillEncoder();
    return e ? SetErrorCode(e->ValidateIO(candidate)) : 0;
}

DGrAnaFill::DGrAnaFill() { ApplyDefaults(); }

DGrAnaFill::DGrAnaFill(int x, int y) : DGrDynFixSize(x, y) { ApplyDefaults(); }

void DGrAnaFill::ApplyDefaults()
{
    if (TOGrAnaFill* e = GetCurrentAnaFillEncoder())
        e->InitDefaults(this);
}

void DGrAnaFill::Reset()
{
    DBase::Reset();
    CString ignored;
    m_IO.AssignText(ignored, "");
}

int DGrAnaFill::IsSupportedByTerminal() const { return GetCurrentAnaFillEncoder() ? 1 : 0; }

int DGrAnaFill::Verify(void*)
{
    int result = 0;
    if (TOGrAnaFill* e = GetCurrentAnaFillEncoder()) {
        const DDataField* offending = nullptr;
        result = SetErrorCode(e->Validate(this, offending));
    }
    result = LogCheckResult(result);
    return VerifyIOSet(m_IO) && result ? 1 : 0;
}

int DGrAnaFill::RemoveUnsupported(int apply)
{
    const int changed = DGrObject::RemoveUnsupported(apply);
    return ResetUnsupportedFields(apply, this, &DGrAnaFill::EnumFields) || changed ? 1 : 0;
}

bool DGrAnaFill::IntersectsRect(const DRect& r) const { return PointSquareIntersects(r); }

bool DGrAnaFill::IntersectsRect(int left, int top, int right, int bottom) const
{
    return IntersectsRect(DRect(left, top, right, bottom));
}

bool DGrAnaFill::HitTest(int x, int y) const { return HitsPointSquare(x, y); }

bool DGrAnaFill::GetHandle(int index, int& cursorKind, DPoint& position) const
{
    return GetPointSquareHandle(index, cursorKind, position);
}

void DGrAnaFill::Draw()
{
    if (TOGrAnaFill* e = GetCurrentAnaFillEncoder())
        e->Draw(this);
}

void DGrAnaFill::GetDrawRect(DRect& out) const
{
    if (TOGrAnaFill* e = GetCurrentAnaFillEncoder())
        e->GetDrawRect(this, out);
    else
        out = DRect(GetX() - 2, GetY() - 2, GetX() + 2, GetY() + 2);
}

int DGrAnaFill::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_ANALOG_FILLER, m_IO.FormatWithController(0), "", "");
    return PrintHeading(formatter, IDS_ANALOG_FILLER) && PrintIOFieldById(formatter, IDS_FILLER_ANALOG_SIGNAL, m_IO, "")
               ? 1
               : 0;
}
