/*
 * Holds the trend object of graphic blocks: its field order, defaults, checks, printout and the
 * test for a name already in use. The current terminal's trend encoder decides how many curves
 * count, which fields exist and how the trend is fitted and drawn; modelCurves turns its answer
 * into a loop limit for checking, clean-up and printing. When a model has no registers for the Y
 * range, RemoveUnsupported can move them into analog properties before the remaining unsupported
 * fields are reset. Trend names are compared with those of other trends and, through a lookup
 * installed from outside, with logger names.
 */
#include "screenobjects/DGrTrend.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrTrend.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "project/DBlockContainer.h"
#include "project/DFunc.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DProp.h"
#include "project/Globals.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/graphicobjects.h"
#include "strings/properties.h"
#include "strings/shapesandgroups.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <iterator>
#include <vector>

IMPLEMENT_SERIAL(DGrTrend, DGrDynFontFreeSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrTrend, DGrDynFontFreeSize)
REGISTER_OBJECT_FACTORY(DGrTrend, kKindGrTrend);

namespace {

// Limits the encoder's answer to 0 to kCurves, so that loops over the curve arrays stay inside
// them whatever the model claims. Without an encoder the result is 0, which callers must tell
// apart from a model that has curves.
int modelCurves()
{
    TOGrTrend* e = GetCurrentTrendEncoder();
    return e ? std::clamp(e->GetChannelCount(), 0, DGrTrend::kCurves) : 0;
}

// The Y range is read from signed or BCD 16-bit registers only.
int yRangeDatatype(uint32_t datatype)
{
    return datatype == IODatatype::Signed16 || datatype == IODatatype::Bcd16 ? 1 : 0;
}

// The lookup lives inside a function so that it is constructed on first use, even if another
// module installs its lookup during static initialisation. It stays empty until
// SetLoggerNameLookup is called.
DGrTrend::LoggerNameLookup& loggerLookup()
{
    static DGrTrend::LoggerNameLookup lookup;
    return lookup;
}

using grTrendAsk = EncoderAsks<&GetCurrentTrendEncoder>;

} // namespace

EnumEntry DGrTrend::kYScaleChoices[4] = {
    {DGrTrend::ScaleOff, "Off", 11202},
    {DGrTrend::ScaleLeft, "Left", 11203},
    {DGrTrend::ScaleRight, "Right", 11204},
    {DGrTrend::ScaleBoth, "Both", 11205},
};

// ----- fields

int DGrTrend::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The table is built a single time, from whichever trend comes first, and Pick then applies it
    // to the object at hand. This works because every slot names a member of the trend itself, at
    // the same place in every instance; a field reached through a pointer could not be listed
    // here.
    auto* o = static_cast<DGrTrend*>(object);
    // The file's order: curves 3 to 6 come after the rest, as only some
    // models have them.
    auto slotsOf = [](DGrTrend* t) {
        // A slot's position is its field index, and its second value is the curve it belongs to,
        // or -1 for a field that exists once. Index 1 is the address of the second curve, while
        // the third curve's address comes at index 26 with array index 2. Inserting a slot in the
        // middle would shift all later fields, so the order matters as much as the content.
        const FieldSlot slots[] = {
            {&t->m_IO[0], 0},
            {&t->m_IO[1], 1},
            {&t->m_MinValue, -1},
            {&t->m_MaxValue, -1},
            {&t->m_ValueForm, -1},
            {&t->m_XSampleInt, -1},
            {&t->m_XSampleCount, -1},
            {&t->m_XTimeRange, -1},
            {&t->m_YScale, -1},
            {&t->m_ScaleDiv, -1},
            {&t->m_ScaleTic, -1},
            {&t->m_TimeScaleDiv, -1},
            {&t->m_TimeScaleTic, -1},
            {&t->m_EnableIO, -1},
            {&t->m_Name, -1},
            {&t->m_Frame, -1},
            {&t->m_BgColor, -1},
            {&t->m_ScaleColor, -1},
            {&t->m_PlotColor[0], 0},
            {&t->m_PlotColor[1], 1},
            {&t->m_Gain[0], 0},
            {&t->m_Gain[1], 1},
            {&t->m_Offset[0], 0},
            {&t->m_Offset[1], 1},
            {&t->m_Grid, -1},
            {&t->m_GridColor, -1},
            {&t->m_IO[2], 2},
            {&t->m_IO[3], 3},
            {&t->m_IO[4], 4},
            {&t->m_IO[5], 5},
            {&t->m_PlotColor[2], 2},
            {&t->m_PlotColor[3], 3},
            {&t->m_PlotColor[4], 4},
            {&t->m_PlotColor[5], 5},
            {&t->m_Gain[2], 2},
            {&t->m_Gain[3], 3},
            {&t->m_Gain[4], 4},
            {&t->m_Gain[5], 5},
            {&t->m_Offset[2], 2},
            {&t->m_Offset[3], 3},
            {&t->m_Offset[4], 4},
            {&t->m_Offset[5], 5},
            {&t->m_YMinValueIO, -1},
            {&t->m_YMaxValueIO, -1},
            {&t->m_SampleFullLimit, -1},
            {&t->m_SampleFullIO, -1},
            {&t->m_EraseTrendDataIO, -1},
        };
        return FieldPlaces<std::size(slots)>(t, slots);
    };
    static const auto places = slotsOf(o);
    return places.Pick(o, index, ref);
}

// Which data types a curve may read is the encoder's decision, unlike the two Y range registers
// below, whose types are fixed by yRangeDatatype.
const FieldAsk DGrTrend::AskCurveIO =
    grTrendAsk::Row<&TOGrTrend::IsChannelIOSupported, &TOGrTrend::CheckChannelIO>().Datatypes(
        &grTrendAsk::Takes<&TOGrTrend::IsDatatypeAllowed>);
const FieldAsk DGrTrend::AskYMinValueIO =
    grTrendAsk::Row<&TOGrTrend::IsYMinValueIOSupported, &TOGrTrend::CheckYMinValueIO>().Datatypes(&yRangeDatatype);
const FieldAsk DGrTrend::AskYMaxValueIO =
    grTrendAsk::Row<&TOGrTrend::IsYMaxValueIOSupported, &TOGrTrend::CheckYMaxValueIO>().Datatypes(&yRangeDatatype);
const FieldAsk DGrTrend::AskEnableIO = grTrendAsk::Row<&TOGrTrend::IsEnableIOSupported, &TOGrTrend::CheckEnableIO>();
const FieldAsk DGrTrend::AskSampleFullIO =
    grTrendAsk::Row<&TOGrTrend::IsSampleFullIOSupported, &TOGrTrend::CheckSampleFullIO>();
const FieldAsk DGrTrend::AskEraseTrendDataIO =
    grTrendAsk::Row<&TOGrTrend::IsEraseTrendDataIOSupported, &TOGrTrend::CheckEraseTrendDataIO>();
const FieldAsk DGrTrend::AskMinValue = grTrendAsk::Listed<grTrendAsk::Unchecked>();
const FieldAsk DGrTrend::AskMaxValue = grTrendAsk::Listed<grTrendAsk::Unchecked>();
const FieldAsk DGrTrend::AskScaleDiv = grTrendAsk::Listed<grTrendAsk::Unchecked>();
const FieldAsk DGrTrend::AskScaleTic = grTrendAsk::Listed<grTrendAsk::Unchecked>();
const FieldAsk DGrTrend::AskValueForm = grTrendAsk::Row<&TOGrTrend::IsValueFormSupported, &TOGrTrend::CheckValueForm>();
const FieldAsk DGrTrend::AskYScale = grTrendAsk::Row<&TOGrTrend::IsYScaleSupported, &TOGrTrend::CheckYScale>();
const FieldAsk DGrTrend::AskFrame = grTrendAsk::Row<&TOGrTrend::IsFrameSupported, &TOGrTrend::CheckFrame>();
const FieldAsk DGrTrend::AskBgColor = grTrendAsk::Row<&TOGrTrend::IsBgColorSupported, &TOGrTrend::CheckBgColor>();
const FieldAsk DGrTrend::AskScaleColor =
    grTrendAsk::Row<&TOGrTrend::IsScaleColorSupported, &TOGrTrend::CheckScaleColor>();
const FieldAsk DGrTrend::AskPlotColor = grTrendAsk::Row<&TOGrTrend::IsPlotColorSupported, &TOGrTrend::CheckPlotColor>();
const FieldAsk DGrTrend::AskGain = grTrendAsk::Row<&TOGrTrend::IsGainSupported, &TOGrTrend::CheckGain>();
const FieldAsk DGrTrend::AskOffset = grTrendAsk::Row<&TOGrTrend::IsOffsetSupported, &TOGrTrend::CheckOffset>();
// The grid has a support question but no value check.
const FieldAsk DGrTrend::AskGrid = grTrendAsk::Row<&TOGrTrend::IsGridSupported>();
const FieldAsk DGrTrend::AskGridColor = grTrendAsk::Row<&TOGrTrend::IsGridColorSupported, &TOGrTrend::CheckGridColor>();
const FieldAsk DGrTrend::AskSampleInt =
    grTrendAsk::Row<&TOGrTrend::IsSampleIntervalSupported, &TOGrTrend::CheckSampleInterval>();
const FieldAsk DGrTrend::AskTimeRange = grTrendAsk::Row<&TOGrTrend::IsTimeRangeSupported, &TOGrTrend::CheckTimeRange>();
// The time scale division and ticks borrow the encoder's name length as their longest text, the
// same limit the Name row uses.
const FieldAsk DGrTrend::AskTimeScaleDiv =
    grTrendAsk::Row<&TOGrTrend::IsTimeScaleDivSupported, &TOGrTrend::CheckTimeScaleDiv>().Longest(
        &grTrendAsk::Number<&TOGrTrend::GetMaxNameLength>);
const FieldAsk DGrTrend::AskTimeScaleTic =
    grTrendAsk::Row<&TOGrTrend::IsTimeScaleTicSupported, &TOGrTrend::CheckTimeScaleTic>().Longest(
        &grTrendAsk::Number<&TOGrTrend::GetMaxNameLength>);
const FieldAsk DGrTrend::AskSampleCount =
    grTrendAsk::Row<&TOGrTrend::IsSampleCountSupported, &TOGrTrend::CheckSampleCount>().AndOwn(kErrValueTooLarge);
const FieldAsk DGrTrend::AskSampleFullLimit =
    grTrendAsk::Row<&TOGrTrend::IsSampleFullLimitSupported, &TOGrTrend::CheckSampleFullLimit>().AndOwn(
        kErrValueTooLarge);
const FieldAsk DGrTrend::AskName =
    grTrendAsk::Row<&TOGrTrend::IsNameSupported, &TOGrTrend::CheckName>().AndOwn().Longest(
        &grTrendAsk::Number<&TOGrTrend::GetMaxNameLength>);

// The Y range and scale accept every value alone; the trend's check
// relates them.

// ----- the trend

DGrTrend::DGrTrend() { ApplyDefaults(); }

// The base class stores the position first, so the model's defaults are applied to a trend that
// already has its place.
DGrTrend::DGrTrend(int x, int y) : DGrDynFontFreeSize(x, y) { ApplyDefaults(); }

// The defaults come from the encoder alone, so a trend created without one keeps its fields as
// their own constructors left them.
void DGrTrend::ApplyDefaults() { ByEncoder<&GetCurrentTrendEncoder, &TOGrTrend::SetDefaults>(this); }

int DGrTrend::IsSupportedByTerminal() const { return GetCurrentTrendEncoder() ? 1 : 0; }

// Joins two findings: the encoder's check and, during a verification run, whether at least one of
// the model's curves has an address. Addresses on curves beyond the model's count do not make the
// trend connected.
int DGrTrend::Verify(void*)
{
    bool connected = true;
    // Outside a verification run the trend is taken as connected, so a missing address is not
    // reported. During one, a terminal without a trend encoder gives an empty range, and any_of
    // then answers false.
    if (IsVerifying()) {
        const int curves = modelCurves();
        connected = std::any_of(m_IO, m_IO + curves, [](const CurveIOField& io) { return !io.IsEmpty(); });
    }
    // The check runs and is logged before the connection is looked at. Its result is kept rather
    // than returned at once, so that a failed check does not hide an unconnected trend.
    int result = LogCheckResult(CheckedByEncoder<&GetCurrentTrendEncoder, &TOGrTrend::Verify>(this));
    // An unconnected trend is a finding of its own, whatever the check said.
    const int linked = connected || VerifyIOSet(m_IO[0]);
    // VerifyIOSet is called for an unconnected trend only, and points to the first curve. Writing
    // it straight into this expression would skip it whenever the check had failed.
    return result && linked ? 1 : 0;
}

// Moves a Y range register into a new analog property, whose name is the keyword belonging to the
// given title. The keyword is looked up before anything is changed, so a failed lookup leaves both
// the register and the dynamics as they were.
void DGrTrend::MoveRegisterToProperty(DIOValue& io, unsigned titleId)
{
    CString keyword;
    if (!DProp::KeywordOfTitle(LoadResString(titleId), keyword, 60))
        return; // the register stays where it is rather than be lost
    // A trend without dynamics gets a container first, as the property has to be appended to one.
    if (!GetDynamics())
        SetDynamics(new DFuncContainer);
    auto* property = new DAnaProp;
    property->m_PropertyName.SetText(keyword);
    // The copy must come before the register is cleared below, or the property would receive an
    // empty address.
    property->m_IO.CopyFrom(io);
    GetDynamics()->AddTail(property);
    CString ignored;
    // Text and name are both cleared, so the trend does not go on holding a register that now
    // belongs to the property.
    io.AssignText(ignored, "");
    io.SetName("");
}

// With remove at 0 this is a trial that reports whether something would change. The order counts:
// the Y range registers are moved to properties before ResetUnsupportedFields runs, since a reset
// could clear them while they still hold the address to be saved.
int DGrTrend::RemoveUnsupported(int remove)
{
    int changed = DGrObject::RemoveUnsupported(remove);
    // Clears the addresses of curves the model does not have; on a model with two curves that
    // starts at m_IO[2]. The encoder test is essential, because modelCurves also answers 0 when
    // there is no encoder, and the loop would then wipe every curve.
    if (remove && GetCurrentTrendEncoder()) {
        CString ignored;
        for (int i = modelCurves(); i < kCurves; ++i)
            m_IO[i].AssignText(ignored, "");
    }
    // Each register is handled by itself, so a trend that has just a maximum register gets one
    // property. An empty register leads to no property and no reported change.
    if (CanHaveAnalogProperty()) {
        if (!m_YMinValueIO.IsEmpty()) {
            changed = 1;
            if (remove)
                MoveRegisterToProperty(m_YMinValueIO, IDS_MINIMUM_VALUE);
        }
        if (!m_YMaxValueIO.IsEmpty()) {
            changed = 1;
            if (remove)
                MoveRegisterToProperty(m_YMaxValueIO, IDS_MAXIMUM_VALUE);
        }
    }
    // Kept in a variable of its own so that the reset runs even when a change has already been
    // noted.
    const int reset = ResetUnsupportedFields(remove, this, &DGrTrend::EnumFields);
    return reset || changed ? 1 : 0;
}

// After the base class, takes the curve colours from the document's scheme, if the terminal has
// colour and a scheme is set. Entries follow the curve index: curve 0 reads entry 54 and curve 3
// entry 57. All curves are coloured, including those beyond the current model's count.
int DGrTrend::ApplyColorScheme()
{
    const int result = DBase::ApplyColorScheme();
    Terminal* t = GetTerminal();
    DocumentContext* context = GetDocumentContext();
    if (t && t->IsColor() && context && context->HasColorScheme()) {
        for (int i = 0; i < kCurves; ++i) {
            int index = 0;
            // A curve whose entry gives no colour keeps the one it has.
            if (context->GetSchemeEntryColor(54 + i, index))
                m_PlotColor[i].SetValue(index);
        }
    }
    return result;
}

// Falls back to the plain rectangle rule when the encoder does not fit the trend.
void DGrTrend::SetRect(const DRect& r)
{
    if (!ByEncoder<&GetCurrentTrendEncoder, &TOGrTrend::FitRect>(this, r))
        DGrObject::SetRect(r);
}

void DGrTrend::Draw() { ByEncoder<&GetCurrentTrendEncoder, &TOGrTrend::Draw>(this); }

// The variant follows the way the model calculates offset and gain, with 0 as the answer if there
// is no encoder to ask.
int DGrTrend::GetPageVariant() const
{
    return AnsweredByEncoder<&GetCurrentTrendEncoder, &TOGrTrend::GetOffsetGainCalcForm>(0);
}

// Prints either a short table row with the connected signals or the full list of fields. In both
// forms the first failed print call ends the work with 0, so later lines are not attempted.
int DGrTrend::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    const int curves = modelCurves();
    const CString signal = LoadResString(IDS_TREND_ANALOG_SIGNAL);
    if (formatter->IsCompact()) {
        // Sample count and interval share one column: 100 samples at an interval of 5 appear as
        // "100,5".
        const CString samples = m_XSampleCount.GetText() + "," + m_XSampleInt.GetText();
        if (!PrintRow(formatter, IDS_TREND, "", m_Name.GetString(), samples))
            return 0;
        for (int i = 0; i < curves; ++i) {
            // The compact form leaves out curves without an address, but the others keep their own
            // number. If curve 2 alone is connected, its line is still labelled 2, counted from 0.
            if (m_IO[i].IsEmpty())
                continue;
            const CString label = signal + CFormat(" %d\t", i).c_str();
            if (!PrintColumns(formatter, label, FormatIOPrintText(formatter, m_IO[i], "", 0), "", ""))
                return 0;
        }
        if (!m_EnableIO.IsEmpty() && !PrintColumns(formatter, LoadResString(IDS_TREND_ENABLE_SIGNAL) + "\t",
                                                   FormatIOPrintText(formatter, m_EnableIO, "", 0), "", ""))
            return 0;
        return 1;
    }
    if (!PrintHeading(formatter, IDS_TREND) || !formatter->PrintFieldById(IDS_TREND_NAME, m_Name.GetString()))
        return 0;
    // Each curve's lines carry its number after the label.
    const CString offset = LoadResString(IDS_OFFSET), gain = LoadResString(IDS_GAIN);
    // The full form lists every curve of the model, connected or not, with address, offset and
    // gain together.
    for (int i = 0; i < curves; ++i) {
        const CString n = CFormat(" %d", i).c_str();
        if (!PrintIOField(formatter, signal + n, m_IO[i], "") || !formatter->PrintDataField(offset + n, &m_Offset[i]) ||
            !formatter->PrintDataField(gain + n, &m_Gain[i]))
            return 0;
    }
    // A register takes precedence over the fixed limit. If the model supports the register, or the
    // trend still holds an address in it, the fixed value is left out below. Minimum and maximum
    // are decided separately, so one can print as a register and the other as a number.
    const bool minRegister = m_YMinValueIO.IsSupportedByTerminal() || !m_YMinValueIO.IsEmpty();
    const bool maxRegister = m_YMaxValueIO.IsSupportedByTerminal() || !m_YMaxValueIO.IsEmpty();
    // The order of the operands is the order on paper, and && stops at the first failure. The
    // bracketed alternatives count as success when a line is deliberately left out, as with the
    // grid on a model that has none, where a "no" would be misleading.
    return PrintIOField(formatter, LoadResString(IDS_TREND_ENABLE_SIGNAL), m_EnableIO, "") &&
                   formatter->PrintDataFieldById(IDS_TREND_Y_SCALE_DIVISION, &m_ScaleDiv) &&
                   formatter->PrintDataFieldById(IDS_TREND_Y_SCALE_TICKS, &m_ScaleTic) &&
                   formatter->PrintDataFieldById(IDS_TREND_Y_MIN_VALUE, &m_YMinValueIO) &&
                   (minRegister || formatter->PrintDataFieldById(IDS_TREND_Y_MINIMUM_VALUE, &m_MinValue)) &&
                   formatter->PrintDataFieldById(IDS_TREND_Y_MAX_VALUE, &m_YMaxValueIO) &&
                   (maxRegister || formatter->PrintDataFieldById(IDS_TREND_Y_MAXIMUM_VALUE, &m_MaxValue)) &&
                   formatter->PrintDataFieldById(IDS_TREND_X_SAMPLE_INTERVAL, &m_XSampleInt) &&
                   formatter->PrintDataFieldById(IDS_TREND_X_STORED_SAMPLES, &m_XSampleCount) &&
                   formatter->PrintDataFieldById(IDS_TREND_X_TIME_RANGE, &m_XTimeRange) &&
                   formatter->PrintDataFieldById(IDS_TREND_X_TIME_SCALE, &m_TimeScaleDiv) &&
                   formatter->PrintDataFieldById(IDS_TREND_X_TIME_SCALE_TICKS, &m_TimeScaleTic) &&
                   formatter->PrintDataFieldById(IDS_TREND_Y_SCALE, &m_YScale) &&
                   PrintFrameField(formatter, IDS_TREND_FRAME, m_Frame) &&
                   (!m_Grid.IsSupportedByTerminal() ||
                    formatter->PrintFieldById(IDS_TREND_GRID, FormatYesNo(m_Grid.GetValue()))) &&
                   formatter->PrintDataFieldById(IDS_TREND_SAMPLE_FULL_LIMIT, &m_SampleFullLimit) &&
                   formatter->PrintDataFieldById(IDS_TREND_SAMPLE_FULL_SIGNAL, &m_SampleFullIO)
               ? 1
               : 0;
}

// ----- name uniqueness

void DGrTrend::SetLoggerNameLookup(LoggerNameLookup lookup) { loggerLookup() = std::move(lookup); }

// Tells whether the name in the edited object is already taken by another trend or a logger. The
// name is read from edited, while stored is the object to skip, so that an unchanged name does not
// collide with itself. A logger passed as edited is tested against the trends as well, so the two
// kinds share one set of names.
bool DGrTrend::IsTrendNameUsed(const DBase* stored, const DBase* edited)
{
    CString name;
    if (auto* trend = dynamic_cast<const DGrTrend*>(edited))
        name = trend->m_Name.GetString();
    else if (edited && edited->GetTypeId() == kKindLogger) {
        // FindField needs a non-const object, hence the cast; the field is only read here. An
        // object without the field leaves the name empty.
        if (DDataField* field = const_cast<DBase*>(edited)->FindField("Name"))
            name = field->GetText();
    }
    // Unnamed objects do not collide, however many there are.
    if (name.IsEmpty())
        return false;
    DProject* project = GetProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    // Without a project or block container the search for trends is skipped, but the loggers are
    // still asked.
    if (blocks) {
        POSITION p = nullptr;
        for (DBase* child = blocks->GetFirst(p); child; child = blocks->GetNext(p)) {
            // Other kinds of block are passed over, as the trends are looked for in graphic
            // blocks.
            auto* block = dynamic_cast<DGraphicBlock*>(child);
            if (!block)
                continue;
            std::vector<DBase*> objects;
            block->CollectChildren(objects);
            for (DBase* o : objects) {
                auto* trend = dynamic_cast<DGrTrend*>(o);
                // Identity is compared by address, so stored has to be the very object held in the
                // project, not a copy of it. The names must match exactly as CString compares
                // them.
                if (trend && trend != stored && trend->m_Name.GetString() == name)
                    return true;
            }
        }
    }
    const LoggerNameLookup& loggers = loggerLookup();
    // As long as no lookup is installed the logger side counts as free. Calling an empty lookup
    // would throw if it is a std::function, so it is tested first.
    return loggers && loggers(stored, name);
}
