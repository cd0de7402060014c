#include "screenobjects/DGrAnaSlide.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrAnaSlide.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "strings/content.h"
#include "strings/instruments.h"

IMPLEMENT_SERIAL(DGrAnaSlide, DGrDynFontFreeSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaSlide, DGrDynFontFreeSize)
REGISTER_OBJECT_FACTORY(DGrAnaSlide, kKindGrAnaSlide);

namespace {

EnumEntry g_anaSlideDirection[] = {
    {DGrAnaSlide::Up, "Up", 11150},
    {DGrAnaSlide::Right, "Right", 11151},
};

// A check's answer as the validity of a value: 0 and 1001 pass; without
// an encoder nothing does.
template <class Check>
int anaSlideChecked(Check check)
{
    TOGrAnaSlide* e = GetCurrentAnaSlideEncoder();
    return e ? SetErrorCode(check(e)) : 0;
}

int anaSlideApplies(const DDataField* field)
{
    TOGrAnaSlide* e = GetCurrentAnaSlideEncoder();
    return e && e->IsFieldApplicable(field) ? 1 : 0;
}

} // namespace

// ----- fields

int DGrAnaSlide::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrAnaSlide*>(object);
    return PickField(ref, index,
                     {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_Direction, &o->m_Man, &o->m_ScaleDiv,
                      &o->m_ScaleTic, &o->m_Offset, &o->m_Gain, &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor,
                      &o->m_ButtonColor, &o->m_SecurityLevel});
}

int DGrAnaSlide::IOField::IsSupportedByTerminal() const { return anaSlideApplies(this); }

int DGrAnaSlide::IOField::IsValidAddressText(const DIOValue& candidate) const
{
    return anaSlideChecked([&](TOGrAnaSlide* e) { return e->CheckIO(candidate); });
}

int DGrAnaSlide::MinValueField::IsSupportedByTerminal() const { return anaSlideApplies(this); }

int DGrAnaSlide::MinValueField::IsInRange(double value) const
{
    return anaSlideChecked([&](TOGrAnaSlide* e) { return e->CheckMinValue(DFMinValue(value)); });
}

int DGrAnaSlide::MaxValueField::IsSupportedByTerminal() const { return anaSlideApplies(this); }

int DGrAnaSlide::MaxValueField::IsInRange(double value) const
{
    return anaSlideChecked([&](TOGrAnaSlide* e) { return e->CheckMaxValue(DFMaxValue(value)); });
}

const EnumArray& DGrAnaSlide::DirectionField::GetEnumArray() const
{
    static const EnumArray a(g_anaSlideDirection, int(std::size(g_anaSlideDirection)));
    return PrepareEnumArray(a);
}

int DGrAnaSlide::DirectionField::IsSupportedByTerminal() const { return anaSlideApplies(this); }

int DGrAnaSlide::DirectionField::IsAllowed(int value) const
{
    DirectionField candidate;
    candidate.m_value = value;
    return anaSlideChecked([&](TOGrAnaSlide* e) { return e->CheckDirection(candidate); });
}

int DGrAnaSlide::ManField::IsSupportedByTerminal() const { return anaSlideApplies(this); }

int DGrAnaSlide::ScaleDivField::IsSupportedByTerminal() const { return anaSlideApplies(this); }

int DGrAnaSlide::ScaleDivField::IsInRange(double) const
{
    return anaSlideChecked([](TOGrAnaSlide* e) { return e->DefaultFalseQuery(nullptr); });
}

int DGrAnaSlide::ScaleTicField::IsSupportedByTerminal() const { return anaSlideApplies(this); }

int DGrAnaSlide::ScaleTicField::IsInRange(double) const
{
    return anaSlideChecked([](TOGrAnaSlide* e) { return e->DefaultFalseQuery(nullptr); });
}

int DGrAnaSlide::OffsetField::IsSupportedByTerminal() const { return anaSlideApplies(this); }

int DGrAnaSlide::OffsetField::IsInRange(double value) const
{
    return anaSlideChecked([&](TOGrAnaSlide* e) { return e->CheckOffset(DFOffset(value)); });
}

int DGrAnaSlide::GainField::IsSupportedByTerminal() const { return anaSlideApplies(this); }

int DGrAnaSlide::GainField::IsInRange(double value) const
{
    return anaSlideChecked([&](TOGrAnaSlide* e) { return e->CheckGain(DFGain(value)); });
}

int DGrAnaSlide::FrameField::IsSupportedByTerminal() const { return anaSlideApplies(this); }

int DGrAnaSlide::FrameField::IsAllowed(int value) const
{
    const DFFrame candidate(value);
    return anaSlideChecked([&](TOGrAnaSlide* e) { return e->CheckFrame(candidate); });
}

int DGrAnaSlide::BgColorField::IsSupportedByTerminal() const
{
    TOGrAnaSlide* e = GetCurrentAnaSlideEncoder();
    return e && e->IsBgColorApplicable(this) ? 1 : 0;
}

int DGrAnaSlide::BgColorField::IsInRange(int value) const
{
    return anaSlideChecked([&](TOGrAnaSlide* e) { return e->CheckBgColor(DFBgColor(value)); });
}

int DGrAnaSlide::ScaleColorField::IsSupportedByTerminal() const
{
    TOGrAnaSlide* e = GetCurrentAnaSlideEncoder();
    return e && e->IsScaleColorApplicable(this) ? 1 : 0;
}

int DGrAnaSlide::ScaleColorField::IsInRange(int value) const
{
    return anaSlideChecked([&](TOGrAnaSlide* e) { return e->CheckScaleColor(DFScaleColor(value)); });
}

int DGrAnaSlide::ButtonColorField::IsSupportedByTerminal() const
{
    TOGrAnaSlide* e = GetCurrentAnaSlideEncoder();
    return e && e->IsButtonColorApplicable(this) ? 1 : 0;
}

int DGrAnaSlide::ButtonColorField::IsInRange(int value) const
{
    return anaSlideChecked([&](TOGrAnaSlide* e) { return e->CheckButtonColor(DFColor(value)); });
}

// ----- the slider

DGrAnaSlide::DGrAnaSlide() { ApplyDefaults(); }

DGrAnaSlide::DGrAnaSlide(int x, int y) : DGrDynFontFreeSize(x, y) { ApplyDefaults(); }

void DGrAnaSlide::ApplyDefaults()
{
    // What a slider keeps on a terminal without its encoder.
    m_Direction.SetValue(Up);
    m_Frame.SetValue(DFFrame::NoFrame);
    if (TOGrAnaSlide* e = GetCurrentAnaSlideEncoder())
        e->SetDefaults(this);
}

int DGrAnaSlide::IsSupportedByTerminal() const { return GetCurrentAnaSlideEncoder() ? 1 : 0; }

int DGrAnaSlide::CanHaveDigitalProperty() const { return TerminalSupportsFunctionKind(137); }
int DGrAnaSlide::CanHaveAnalogProperty() const { return TerminalSupportsFunctionKind(138); }
int DGrAnaSlide::CanHaveEvent() const { return TerminalSupportsFunctionKind(136); }
int DGrAnaSlide::CanHaveSizeFunc() const { return TerminalSupportsFunctionKind(140); }
int DGrAnaSlide::CanHaveMoveFunc() const { return TerminalSupportsFunctionKind(141); }

int DGrAnaSlide::Verify(void*)
{
    int result = 0;
    if (TOGrAnaSlide* e = GetCurrentAnaSlideEncoder()) {
        const DDataField* offending = nullptr;
        result = SetErrorCode(e->Validate(this, offending));
    }
    result = LogCheckResult(result);
    return VerifyIOSet(m_IO) && result ? 1 : 0;
}

int DGrAnaSlide::RemoveUnsupported(int apply)
{
    const int changed = DGrObject::RemoveUnsupported(apply);
    return ResetUnsupportedFields(apply, this, &DGrAnaSlide::EnumFields) || changed ? 1 : 0;
}

void DGrAnaSlide::SetRect(const DRect& r)
{
    if (TOGrAnaSlide* e = GetCurrentAnaSlideEncoder())
        e->SetRect(this, r);
    else
        DGrObject::SetRect(r);
}

void DGrAnaSlide::Draw()
{
    if (TOGrAnaSlide* e = GetCurrentAnaSlideEncoder())
        e->Draw(this);
}

int DGrAnaSlide::GetBgColor(DFColor& out) const
{
    out.SetValue(m_BgColor.GetValue());
    return 1;
}

int DGrAnaSlide::GetFgColor(DFColor& out) const
{
    out.SetValue(m_ScaleColor.GetValue());
    return 1;
}

int DGrAnaSlide::SetBgColor(const DFColor& color)
{
    m_BgColor.SetValue(color.GetValue());
    return 1;
}

int DGrAnaSlide::SetFgColor(const DFColor& color)
{
    m_ScaleColor.SetValue(color.GetValue());
    return 1;
}

int DGrAnaSlide::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        CString range = m_MinValue.GetText() + " - " + m_MaxValue.GetText() + " " +
                        FormatOffsetGain(m_Offset.GetValue(), m_Gain.GetValue()) + " ";
        if (m_Man.GetValue())
            range += LoadResString(IDS_MAN);
        return PrintRow(formatter, IDS_SLIDE, m_IO.FormatWithController(0), range, "");
    }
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
