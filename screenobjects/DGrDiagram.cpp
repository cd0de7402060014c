#include "screenobjects/DGrDiagram.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/FieldKeyTable.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrDiagram.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "screenobjects/EncoderCheck.h"
#include "screenobjects/RegisterSpan.h"
#include "strings/properties.h"
#include "strings/shapesandgroups.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_SERIAL(DGrDiagram, DGrDynFontFreeSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrDiagram, DGrDynFontFreeSize)
REGISTER_OBJECT_FACTORY(DGrDiagram, kKindGrDiagram);

namespace {

EnumEntry g_valueForm[] = {
    {DGrDiagram::Line, "Line", 10224},
    {DGrDiagram::Bar, "Bar", 10225},
};

using grDiagramAsk = EncoderAsks<&GetCurrentDiagramEncoder>;

} // namespace

EnumEntry DGrDiagram::kCurveThicknessChoices[2] = {
    {DGrDiagram::Thin, "Thin", 10226},
    {DGrDiagram::Thick, "Thick", 10227},
};

int DGrDiagram::GetCurveCount()
{
    TOGrDiagram* e = GetCurrentDiagramEncoder();
    return e ? std::clamp(e->GetCurveCount(), 0, kCurves) : 0;
}

// ----- fields

int DGrDiagram::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrDiagram*>(object);
    // The second curve's fields come last and only where the model draws
    // two curves.
    auto slotsOf = [](DGrDiagram* t) {
        const FieldSlot slots[] = {
            {&t->m_RegCount[0], 0},     {&t->m_YIO[0], 0},          {&t->m_YMinValue, -1},
            {&t->m_YMaxValue, -1},      {&t->m_YScaleDiv, -1},      {&t->m_YScaleTic, -1},
            {&t->m_XIO[0], 0},          {&t->m_XMinValue, -1},      {&t->m_XMaxValue, -1},
            {&t->m_XScaleDiv, -1},      {&t->m_XScaleTic, -1},      {&t->m_ValueForm[0], 0},
            {&t->m_BgColor, -1},        {&t->m_ScaleColor, -1},     {&t->m_CurveColor[0], 0},
            {&t->m_Frame, -1},          {&t->m_Grid, -1},           {&t->m_GridColor, -1},
            {&t->m_Man[0], 0},          {&t->m_CurveThickness, -1}, {&t->m_CurrentCursorIO, -1},
            {&t->m_CurrentCurveIO, -1}, {&t->m_XEditStep, -1},      {&t->m_YEditStep, -1},
            {&t->m_GraphName[0], 0},    {&t->m_RegCount[1], 1},     {&t->m_YIO[1], 1},
            {&t->m_XIO[1], 1},          {&t->m_ValueForm[1], 1},    {&t->m_CurveColor[1], 1},
            {&t->m_Man[1], 1},          {&t->m_GraphName[1], 1},
        };
        return FieldPlaces<std::size(slots)>(t, slots);
    };
    static const auto places = slotsOf(o);
    constexpr int kOneCurve = 25;
    if (index >= kOneCurve && index < places.Count() && !ListingEveryField() && GetCurveCount() < 2) {
        ref.Reset();
        return 0;
    }
    if (!places.Pick(o, index, ref))
        return 0;
    // The model decides whether the second curve's fields are listed.
    return GrowingListField(ref, 1);
}

const FieldAsk DGrDiagram::AskRegCount = grDiagramAsk::Listed<&TOGrDiagram::CheckRegCount>();
const FieldAsk DGrDiagram::AskYIO = grDiagramAsk::Listed<&TOGrDiagram::CheckYIO>();
const FieldAsk DGrDiagram::AskXIO = grDiagramAsk::Listed<&TOGrDiagram::CheckXIO>();
const FieldAsk DGrDiagram::AskValueForm = grDiagramAsk::Listed<&TOGrDiagram::CheckValueForm>();
const FieldAsk DGrDiagram::AskCurveColor =
    grDiagramAsk::Row<&TOGrDiagram::IsCurveColorSupported, &TOGrDiagram::CheckCurveColor>();
const FieldAsk DGrDiagram::AskMan = grDiagramAsk::Row<&TOGrDiagram::IsManSupported>();
const FieldAsk DGrDiagram::AskGraphName =
    grDiagramAsk::Row<&TOGrDiagram::IsGraphNameSupported, &TOGrDiagram::CheckGraphName>().AndOwn().Longest(
        &grDiagramAsk::Number<&TOGrDiagram::GetGraphNameLength>);
const FieldAsk DGrDiagram::AskYMinValue = grDiagramAsk::Listed<&TOGrDiagram::CheckYMinValue>();
const FieldAsk DGrDiagram::AskYMaxValue = grDiagramAsk::Listed<&TOGrDiagram::CheckYMaxValue>();
const FieldAsk DGrDiagram::AskYScaleDiv = grDiagramAsk::Listed<&TOGrDiagram::CheckYScaleDiv>();
const FieldAsk DGrDiagram::AskYScaleTic = grDiagramAsk::Listed<&TOGrDiagram::CheckYScaleTic>();
const FieldAsk DGrDiagram::AskXMinValue = grDiagramAsk::Listed<&TOGrDiagram::CheckXMinValue>();
const FieldAsk DGrDiagram::AskXMaxValue = grDiagramAsk::Listed<&TOGrDiagram::CheckXMaxValue>();
const FieldAsk DGrDiagram::AskXScaleDiv = grDiagramAsk::Listed<&TOGrDiagram::CheckXScaleDiv>();
const FieldAsk DGrDiagram::AskXScaleTic = grDiagramAsk::Listed<&TOGrDiagram::CheckXScaleTic>();
const FieldAsk DGrDiagram::AskBgColor =
    grDiagramAsk::Row<&TOGrDiagram::IsBgColorSupported, &TOGrDiagram::CheckBgColor>();
const FieldAsk DGrDiagram::AskScaleColor =
    grDiagramAsk::Row<&TOGrDiagram::IsScaleColorSupported, &TOGrDiagram::CheckScaleColor>();
const FieldAsk DGrDiagram::AskFrame = grDiagramAsk::Row<&TOGrDiagram::IsFrameSupported, &TOGrDiagram::CheckFrame>();
const FieldAsk DGrDiagram::AskGrid = grDiagramAsk::Row<&TOGrDiagram::IsGridSupported>();
const FieldAsk DGrDiagram::AskGridColor =
    grDiagramAsk::Row<&TOGrDiagram::IsGridColorSupported, &TOGrDiagram::CheckGridColor>();
const FieldAsk DGrDiagram::AskCurveThickness =
    grDiagramAsk::Row<&TOGrDiagram::IsCurveThicknessSupported, &TOGrDiagram::CheckCurveThickness>();
const FieldAsk DGrDiagram::AskCurrentCursorIO =
    grDiagramAsk::Row<&TOGrDiagram::IsCurrentCursorIOSupported, &TOGrDiagram::CheckCurrentCursorIO>();
const FieldAsk DGrDiagram::AskCurrentCurveIO =
    grDiagramAsk::Row<&TOGrDiagram::IsCurrentCurveIOSupported, &TOGrDiagram::CheckCurrentCurveIO>();
const FieldAsk DGrDiagram::AskXEditStep =
    grDiagramAsk::Row<&TOGrDiagram::IsXEditStepSupported, &TOGrDiagram::CheckXEditStep>();
const FieldAsk DGrDiagram::AskYEditStep =
    grDiagramAsk::Row<&TOGrDiagram::IsYEditStepSupported, &TOGrDiagram::CheckXEditStep>();

const EnumArray& DGrDiagram::ValueFormField::GetTable() const
{
    static const EnumArray a(g_valueForm, int(std::size(g_valueForm)));
    return a;
}

// ----- the diagram

DGrDiagram::DGrDiagram() { ByEncoder<&GetCurrentDiagramEncoder, &TOGrDiagram::SetDefaults>(this); }

void DGrDiagram::SetRect(const DRect& r)
{
    if (!ByEncoder<&GetCurrentDiagramEncoder, &TOGrDiagram::FitRect>(this, r))
        DGrDynFontFreeSize::SetRect(r);
}

DEFINE_ENCODED_KIND_CHECKS(DGrDiagram, DGrObject, GetCurrentDiagramEncoder)

int DGrDiagram::Verify(void*)
{
    int result = LogCheckResult(CheckedByEncoder<&GetCurrentDiagramEncoder, &TOGrDiagram::Verify>(this));
    const auto isSet = [](const DIOValue& io) { return !io.IsSupportedByTerminal() || !io.IsEmpty(); };
    for (int i = 0; i < GetCurveCount(); ++i)
        if (isSet(m_XIO[i]) && isSet(m_YIO[i]))
            return result;
    if (!IsVerifying())
        return result;
    VerifyIOSet(m_XIO[0]);
    VerifyIOSet(m_YIO[0]);
    return 0;
}

int DGrDiagram::AddIOReferences(IORefRange* range)
{
    DGrDynFontFreeSize::AddIOReferences(range);
    for (int i = 0; i < GetCurveCount(); ++i)
        for (DIOValue* io : {static_cast<DIOValue*>(&m_XIO[i]), static_cast<DIOValue*>(&m_YIO[i])})
            if (io->IsSupportedByTerminal() && !AddRegisterSpan(range, this, io, *io, m_RegCount[i].GetValue()))
                return 1;
    return 1;
}

int DGrDiagram::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    const int curves = GetCurveCount();
    const CString signal = LoadResString(IDS_TREND_ANALOG_SIGNAL);
    if (formatter->IsCompact()) {
        for (int i = 0; i < curves; ++i)
            if (!PrintRow(formatter, IDS_DIAGRAM, "", m_RegCount[i].GetText(), ""))
                return 0;
        // The Y addresses of the curves, then their X addresses.
        for (const auto& [axis, ios] : {std::pair<const char*, DIOValue*>{" 1\t", m_YIO}, {" 2\t", m_XIO}})
            for (int i = 0; i < curves; ++i)
                if (ios[i].IsSupportedByTerminal() &&
                    !PrintColumns(formatter, signal + axis, FormatIOPrintText(formatter, ios[i], "", 0), "", ""))
                    return 0;
        return 1;
    }
    if (!PrintHeading(formatter, IDS_DIAGRAM))
        return 0;
    for (int i = 0; i < curves; ++i) {
        const CString curve = CFormat(", %d", i).c_str();
        if (!PrintIOField(formatter, signal + " X" + curve, m_XIO[i], "") ||
            !PrintIOField(formatter, signal + " Y" + curve, m_YIO[i], ""))
            return 0;
    }
    // Each field under its own label: the Y axis, the X axis, then each
    // curve's register pairs and form.
    static const unsigned kRegisterPairs[kCurves] = {IDS_PROP_REGISTER_PAIRS_1, IDS_PROP_REGISTER_PAIRS_2};
    static const unsigned kValueForm[kCurves] = {IDS_PROP_VALUE_FORM_1, IDS_PROP_VALUE_FORM_2};
    if (!formatter->PrintFieldById(IDS_TREND_Y_SCALE_DIVISION, m_YScaleDiv.GetText()) ||
        !formatter->PrintFieldById(IDS_TREND_Y_SCALE_TICKS, m_YScaleTic.GetText()) ||
        !formatter->PrintFieldById(IDS_TREND_Y_MINIMUM_VALUE, m_YMinValue.GetText()) ||
        !formatter->PrintFieldById(IDS_TREND_Y_MAXIMUM_VALUE, m_YMaxValue.GetText()) ||
        !formatter->PrintFieldById(IDS_PROP_X_SCALE_DIVISIONS, m_XScaleDiv.GetText()) ||
        !formatter->PrintFieldById(IDS_PROP_X_SCALE_TICS, m_XScaleTic.GetText()) ||
        !formatter->PrintFieldById(IDS_PROP_X_MINIMUM_VALUE, m_XMinValue.GetText()) ||
        !formatter->PrintFieldById(IDS_PROP_X_MAXIMUM_VALUE, m_XMaxValue.GetText()))
        return 0;
    for (int i = 0; i < curves; ++i)
        if (!formatter->PrintDataFieldById(kRegisterPairs[i], &m_RegCount[i]))
            return 0;
    for (int i = 0; i < curves; ++i)
        if (!formatter->PrintDataFieldById(kValueForm[i], &m_ValueForm[i]))
            return 0;
    return PrintFrameField(formatter, IDS_TREND_FRAME, m_Frame) &&
                   (!m_Grid.IsSupportedByTerminal() ||
                    formatter->PrintFieldById(IDS_TREND_GRID, FormatYesNo(m_Grid.GetValue())))
               ? 1
               : 0;
}

void DGrDiagram::Draw() { ByEncoder<&GetCurrentDiagramEncoder, &TOGrDiagram::Draw>(this); }
