// The K-series trend encoders: records, checks, defaults, sizes with the
// sample store, and the previews and fitting through the colour raster
// layout (K700, K710, K300, K600) or the drawing library's layouts.

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/DifferenceSize.h"
#include "encoders/FreshObjects.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/SampleStorage.h"
#include "encoders/TOGrTrend.h"
#include "encoders/TrendPreview.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DLogger.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGeometry.h"
#include "screenobjects/DGrTrend.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The number of the graphic block that holds the trend, groups passed.
int trendKBlockNumber(const DBase* object)
{
    // The search starts at the parent, so the trend itself is not tested, and the nearest
    // enclosing block supplies the number.
    for (const DBase* p = object ? object->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* block = dynamic_cast<const DBlock*>(p))
            return int(block->GetNo());
    // A null object and a trend with no enclosing block both give 0. GetSize adds nothing for that
    // number, while EncodeCommon still writes it to keep the field's place in the record.
    return 0;
}

// Turns the result of WriteString into a bool, so an address can stand in the && chains of the
// encoders, where the first failed write stops the rest.
bool trendKWriteAddress(TransferMessage* m, const DIOValue& io) { return m->WriteString(IOAddressToText(io)) != 0; }

// Reads one duration in seconds. When the number cannot be read the field is left alone, so it
// keeps the value that SetDefaults gave it before decoding.
void trendKReadSeconds(KeepingReader& read, DFTimeHMS& field)
{
    // The count goes through a local so that a negative one can be raised to 0 before it reaches
    // the field: -5 is stored as 0 seconds, 90 as 90.
    int v = 0;
    if (read.Number(v))
        field.SetSeconds(std::max(v, 0)); // a count past the int range is no time
}

// Scale code and short-time flag of the preview.
int trendKShortTime(const DGrTrend* o) { return o->m_TimeScaleDiv.GetSeconds() >= 60 ? 1 : 0; }

} // namespace

// ----- fields and checks

int TOGrTrend_K700::IsGridColorSupported() { return GetTerminal()->IsColor(); }
int TOGrTrend_K700::IsPlotColorSupported() { return GetTerminal()->IsColor(); }
int TOGrTrend_K700::IsScaleColorSupported() { return GetTerminal()->IsColor(); }
int TOGrTrend_K700::IsBgColorSupported() { return GetTerminal()->IsColor(); }
int TOGrTrend_K700::CheckGridColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }
int TOGrTrend_K700::CheckPlotColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }
int TOGrTrend_K700::CheckScaleColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }
int TOGrTrend_K700::CheckBgColor(const DFColor& color) { return GetTerminal()->ValidateColor(color); }
int TOGrTrend_K700::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }
int TOGrTrend_K700::CheckOffset(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrTrend_K700::CheckGain(const DDouble& value)
{
    // Only a gain of exactly zero is refused here. Negative gains go on to the same range check
    // that offsets get.
    return value.GetValue() == 0.0 ? kErrValueTooSmall : CheckDoubleRange(value.GetValue());
}

int TOGrTrend_K700::CheckSampleCount(const DUnsigned& count)
{
    const unsigned n = unsigned(count.GetValue());
    // Zero gets its own error, and the maximum itself is still accepted. The comparison is
    // unsigned, so a negative number in the field would count as a very large one and be refused
    // as too large.
    return n == 0 ? kErrNotPositive : n > unsigned(GetMaxSampleCount()) ? kErrValueTooLarge : 0;
}

// The time is passed by non-const reference because Normalize works on the caller's field itself;
// its result is the check's result.
int TOGrTrend_K700::CheckTimeText(DFTimeHMS& time) { return time.Normalize(); }

int TOGrTrend_K700::CheckName(const DString& field)
{
    // The inherited check runs first, but its result is held back so that a blank name is reported
    // as blank whatever that check returned.
    const int r = TOGrTrend_90_11::CheckName(field);
    const CString& name = field.GetString();
    if (name.IsEmpty())
        return kErrFieldBlank;
    // Other errors of the inherited check end here, so the walk through the project happens only
    // for names that are otherwise valid.
    if (r != 0)
        return r;
    // Trends in every graphic block (the checked one among them) and the
    // data loggers share the name space; names compare case-sensitively.
    int count = 0;
    // Without a project or its containers nothing is counted, and the name passes as unique.
    DProject* project = GetProject();
    if (DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr) {
        POSITION p = nullptr;
        // The walk over the blocks stops once two matches are known. A single block is still
        // counted to its end, so the count can pass 2; only whether it exceeds 1 matters.
        for (DBase* child = blocks->GetFirst(p); child && count <= 1; child = blocks->GetNext(p)) {
            auto* block = dynamic_cast<DGraphicBlock*>(child);
            if (!block)
                continue;
            std::vector<DBase*> objects;
            block->CollectChildren(objects);
            for (DBase* o : objects)
                if (auto* trend = dynamic_cast<DGrTrend*>(o); trend && trend->m_Name.GetString() == name)
                    ++count;
        }
    }
    // Loggers add to the same count as the trends, so one trend and one logger with the same name
    // already make a clash.
    if (DLoggerContainer* loggers = project ? project->GetLoggerContainer() : nullptr) {
        POSITION p = nullptr;
        for (DBase* child = loggers->GetFirst(p); child; child = loggers->GetNext(p))
            if (auto* logger = dynamic_cast<DLogger*>(child); logger && logger->m_Name.GetString() == name)
                ++count;
    }
    // The checked trend counts itself, hence the limit of 1. If only this trend is called "A" the
    // count is 1 and the result is 0; a second trend or a logger called "A" makes it 2 and gives
    // the error.
    return count > 1 ? kErrNameNotUnique : r;
}

int TOGrTrend_K600::CheckSampleFullLimit(const DUnsigned& limit)
{
    // 99999 is the largest accepted limit and 100000 is refused. Zero passes, unlike in
    // CheckSampleCount.
    return unsigned(limit.GetValue()) > 99999u ? kErrValueTooLarge : 0;
}

int TOGrTrend_K700_200::CheckSampleFullLimit(const DUnsigned& limit)
{
    return unsigned(limit.GetValue()) > 99999u ? kErrValueTooLarge : 0;
}

int TOGrTrend_K700_200::CheckSampleFullIO(const DIOValue& io)
{
    // The general address check goes first, so its error is reported before the question whether
    // the address is a bit.
    if (int error = ValidateIO(io))
        return error;
    // An empty address is valid and means that no signal is set; one that is set must be digital.
    return io.IsEmpty() || io.IsDigital() ? 0 : kErrIONotBit;
}

namespace {

// Shared check for the two registers that supply the Y range. It takes the encoder as a parameter
// because the general address check is the encoder's own.
int trendKRangeRegister(TObject* e, const DIOValue& io)
{
    if (int error = e->ValidateIO(io))
        return error;
    // An empty address has to leave before the datatype tests, since leaving the register unset is
    // allowed.
    if (io.IsEmpty())
        return 0;
    const uint32_t datatype = io.GetDatatype();
    // Datatypes with one of these bits are turned away first, so they get the double word error
    // and not the more general one below.
    if (datatype & 0x70)
        return kErrDoubleWordUnsupported;
    // Accepts an address that has a word datatype or carries the Bcd16 bit; one with neither is
    // refused as not being a word.
    return !io.HasWordDatatype() && !(datatype & IODatatype::Bcd16) ? kErrIONotWord : 0;
}

} // namespace

int TOGrTrend_K700_200::CheckYMaxValueIO(const DIOValue& io) { return trendKRangeRegister(this, io); }
int TOGrTrend_K700_200::CheckYMinValueIO(const DIOValue& io) { return trendKRangeRegister(this, io); }

// The same ceiling to which GetSize and GetSampleBufferSize clamp their results, so a clamped size
// does not exceed it.
int TOGrTrend_K700_200::GetMaxSize() { return INT_MAX; }

bool TOGrTrend_WithDataType::IsDatatypeAllowed(unsigned long datatype)
{
    // Compares whole datatype values and not single bits: exactly these two hexadecimal types are
    // refused and the rest are allowed.
    return datatype != IODatatype::Hex16 && datatype != IODatatype::Hex32;
}

// ----- defaults

void TOGrTrend_K700::SetDefaults(DGrTrend* o)
{
    // The general defaults come first, because the lines below overwrite some of them with the
    // values for this model.
    TOGrTrend::SetDefaults(o);
    Terminal* t = GetTerminal();
    o->SetX(0);
    o->SetY(0);
    o->SetRight(0);
    o->SetBottom(0);
    SetFontNumber(o->m_Font, 0);
    o->m_XSampleInt.SetSeconds(10);
    o->m_XSampleCount.SetValue(100);
    o->m_XTimeRange.SetSeconds(240);
    o->m_YScale.SetValue(DGrTrend::ScaleRight);
    // A division of 120 seconds is at least 60, so trendKShortTime gives 1 for a fresh trend; with
    // 59 it would give 0.
    o->m_TimeScaleDiv.SetSeconds(120);
    o->m_TimeScaleTic.SetSeconds(30);
    CString ignored;
    o->m_Grid.SetValue(1);
    o->m_Frame.SetValue(1);
    o->m_EnableIO.AssignText(ignored, "");
    o->m_Name.SetText("");
    // These colours come from the terminal, so a fresh trend follows the connected model. The
    // first two curves take defaults 3 and 4, while the grid takes 5.
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_ScaleColor.SetValue(t->GetDefaultColor2());
    o->m_GridColor.SetValue(t->GetDefaultColor5());
    o->m_PlotColor[0].SetValue(t->GetDefaultColor3());
    o->m_PlotColor[1].SetValue(t->GetDefaultColor4());
    // Fixed colours for the curves after the first two: index 2 gets 3, index 3 gets 2, index 4
    // gets 5 and index 5 gets 15. They are set whatever the channel count, so the colour array
    // must hold at least six entries.
    const int others[] = {3, 2, 5, 15};
    for (int i = 0; i < 4; ++i)
        o->m_PlotColor[2 + i].SetValue(others[i]);
}

void TOGrTrend_K300::SetDefaults(DGrTrend* o)
{
    TOGrTrend_K700::SetDefaults(o);
    o->m_Frame.SetValue(0);
}

void TOGrTrend_K700_500::SetDefaults(DGrTrend* o)
{
    TOGrTrend_K700_400::SetDefaults(o);
    // Has to follow the inherited defaults, which would otherwise overwrite these two curve
    // colours.
    o->m_PlotColor[3].SetValue(10);
    o->m_PlotColor[4].SetValue(0);
}

void TOGrTrend_TALVEN41_420::SetDefaults(DGrTrend* o)
{
    TOGrTrend_WithDataType::SetDefaults(o);
    // From the third curve on, all curves share one colour; the first two keep what the inherited
    // defaults gave them.
    for (int i = 2; i < DGrTrend::kCurves; ++i)
        o->m_PlotColor[i].SetValue(7);
}

// ----- terminal memory

int TOGrTrend_K700::GetSampleBufferSize(const DGrTrend* o)
{
    if (!o || !IsSampleCountSupported())
        return 0;
    int curves = 0;
    // The smaller of channel count and array size bounds the loop, so a model that reports more
    // channels than a trend can hold does not read past the address array. Only curves with an
    // address take memory.
    for (int i = 0; i < std::min(GetChannelCount(), DGrTrend::kCurves); ++i)
        if (!o->m_IO[i].IsEmpty())
            ++curves;
    // Whole hundreds are counted and one block is added. With two curves, 99 samples give (0 + 1)
    // * 2 * 644 = 1288 and 100 samples give (1 + 1) * 2 * 644 = 2576. Without curves the result is
    // 0.
    return (int(unsigned(o->m_XSampleCount.GetValue()) / 100) + 1) * curves * 644;
}

int TOGrTrend_K700_200::GetSampleBufferSize(const DGrTrend* o)
{
    if (!o)
        return 0;
    Terminal* t = GetTerminal();
    // Rounds up to blocks of 200 samples and adds one more: 200 samples give 1 + 1 = 2 blocks, 201
    // give 2 + 1 = 3. The count is widened before 199 is added, so a count near the unsigned limit
    // does not wrap to a small one.
    const long long blocks = (static_cast<unsigned long long>(unsigned(o->m_XSampleCount.GetValue())) + 199) / 200 + 1;
    long long size = 0;
    for (int i = 0; i < std::min(GetChannelCount(), DGrTrend::kCurves); ++i)
        if (!o->m_IO[i].IsEmpty())
            size += blocks * SampleBlockBytes(t, o->m_IO[i].GetDatatype());
    // The sum is kept in 64 bits and clamped only here, so a huge sample count reports the largest
    // int and not a negative size.
    return int(std::min<long long>(size, INT_MAX));
}

int TOGrTrend_K700::GetSize(const DBase* object)
{
    DifferenceSize size(GetTerminal());
    auto* o = dynamic_cast<const DGrTrend*>(object);
    // An object that is no trend gets the total as it stands before a field has been added.
    if (!o)
        return size.Total();
    Terminal* t = GetTerminal();
    std::optional<DGrTrend> own;
    auto make = [this](DGrTrend& made) { SetDefaults(&made); };
    // The size counts what differs from a trend with default values. SetDefaults supplies those
    // values, so a changed default also changes the sizes reported here.
    const DGrTrend& fresh = FreshObject<DGrTrend>(t, make, own);
    // Cost of one address field. If the terminal's reference size were 4, this would be 5, and a Y
    // range register that is set and differs from the default would add 10, since it is counted
    // twice below.
    const int io = t->GetIORefSize() + 1;
    // Times are compared by their text and not by their seconds, and each one that differs costs
    // 5.
    auto text = [&](const DFTimeHMS& mine, const DFTimeHMS& theirs) {
        size.Add(mine.GetString() != theirs.GetString(), 5);
    };
    size.Add(trendKBlockNumber(o) != 0, 2)
        .Edges(*o, fresh)
        .Font(o->m_Font, fresh.m_Font)
        .Real(o->m_MinValue.GetValue(), fresh.m_MinValue.GetValue())
        .Real(o->m_MaxValue.GetValue(), fresh.m_MaxValue.GetValue())
        .Real(o->m_ScaleDiv.GetValue(), fresh.m_ScaleDiv.GetValue())
        .Real(o->m_ScaleTic.GetValue(), fresh.m_ScaleTic.GetValue());
    text(o->m_XSampleInt, fresh.m_XSampleInt);
    text(o->m_XTimeRange, fresh.m_XTimeRange);
    text(o->m_TimeScaleDiv, fresh.m_TimeScaleDiv);
    text(o->m_TimeScaleTic, fresh.m_TimeScaleTic);
    const bool limitDiffers = o->m_SampleFullLimit.GetValue() != fresh.m_SampleFullLimit.GetValue();
    size.Add(limitDiffers, 3)
        .Value(o->m_YScale.GetValue(), fresh.m_YScale.GetValue())
        .Value(o->m_Frame.GetValue(), fresh.m_Frame.GetValue());
    // The curve fields are compared only for channels the model has, so values held in the trend
    // for further curves do not add to the size.
    for (int i = 0; i < std::min(GetChannelCount(), DGrTrend::kCurves); ++i) {
        size.Add(o->m_IO[i] != fresh.m_IO[i], io)
            .Real(o->m_Offset[i].GetValue(), fresh.m_Offset[i].GetValue())
            .Real(o->m_Gain[i].GetValue(), fresh.m_Gain[i].GetValue())
            .Color(IsPlotColorSupported(), o->m_PlotColor[i].GetValue(), fresh.m_PlotColor[i].GetValue());
    }
    size.Differs(o->m_ValueForm, fresh.m_ValueForm, 2, IsValueFormSupported())
        .Color(IsBgColorSupported(), o->m_BgColor.GetValue(), fresh.m_BgColor.GetValue())
        .Color(IsScaleColorSupported(), o->m_ScaleColor.GetValue(), fresh.m_ScaleColor.GetValue())
        .Color(IsGridColorSupported(), o->m_GridColor.GetValue(), fresh.m_GridColor.GetValue())
        .Differs(o->m_XSampleCount, fresh.m_XSampleCount, 3, IsSampleCountSupported())
        .Add(IsEnableIOSupported() && o->m_EnableIO != fresh.m_EnableIO, io)
        .Add(IsNameSupported() && o->m_Name.GetString() != fresh.m_Name.GetString(), GetMaxNameLength() + 2)
        .Differs(o->m_Grid, fresh.m_Grid, 2, IsGridSupported())
        .Add(IsYMinValueIOSupported() && o->m_YMinValueIO != fresh.m_YMinValueIO, io)
        .Add(IsYMaxValueIOSupported() && o->m_YMaxValueIO != fresh.m_YMaxValueIO, io)
        .Add(IsSampleFullIOSupported() && o->m_SampleFullIO != fresh.m_SampleFullIO, io)
        .Add(IsEraseTrendDataIOSupported() && o->m_EraseTrendDataIO != fresh.m_EraseTrendDataIO, io)
        .Add(IsSampleFullLimitSupported() && limitDiffers, 3)
        // The registers of the Y range take their room again when set.
        .Add(IsYMaxValueIOSupported() && !o->m_YMaxValueIO.IsEmpty(), io)
        .Add(IsYMinValueIOSupported() && !o->m_YMinValueIO.IsEmpty(), io)
        .Dynamics(*o);
    // Both parts can be as large as an int allows, so they are added in 64 bits before the clamp.
    const long long total = static_cast<long long>(size.Total()) + GetSampleBufferSize(o);
    return int(std::min<long long>(total, INT_MAX));
}

// ----- records

int TOGrTrend_K700::EncodeCommon(TransferMessage* m, DGrTrend* o, bool sampleCount)
{
    // The order of these writes is the record layout, and DecodeCommon must read in the same
    // order. The flag puts the sample count between the sampling interval and the time range; K300
    // and K600 pass false. The first failed write ends the chain and gives 0.
    return m->WriteInt(trendKBlockNumber(o)) && m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) &&
                   m->WriteInt(o->GetRight()) && m->WriteInt(o->GetBottom()) && m->WriteInt(GetFontNumber(o->m_Font)) &&
                   m->WriteDouble(o->m_MinValue.GetValue()) && m->WriteDouble(o->m_MaxValue.GetValue()) &&
                   m->WriteLong(o->m_XSampleInt.GetSeconds()) &&
                   (!sampleCount || m->WriteInt(o->m_XSampleCount.GetValue())) &&
                   m->WriteLong(o->m_XTimeRange.GetSeconds()) && m->WriteInt(YScaleToCode(o->m_YScale.GetValue())) &&
                   m->WriteDouble(o->m_ScaleDiv.GetValue()) && m->WriteDouble(o->m_ScaleTic.GetValue()) &&
                   m->WriteLong(o->m_TimeScaleDiv.GetSeconds()) && m->WriteLong(o->m_TimeScaleTic.GetSeconds()) &&
                   trendKWriteAddress(m, o->m_IO[0]) && trendKWriteAddress(m, o->m_IO[1]) &&
                   m->WriteDouble(o->m_Offset[0].GetValue()) && m->WriteDouble(o->m_Offset[1].GetValue()) &&
                   m->WriteDouble(o->m_Gain[0].GetValue()) && m->WriteDouble(o->m_Gain[1].GetValue()) &&
                   m->WriteInt(0) && m->WriteInt(o->m_Frame.GetValue())
               ? 1
               : 0;
}

void TOGrTrend_K700::DecodeCommon(KeepingReader& read, DGrTrend* o, bool sampleCount)
{
    // Scratch value for numbers that need converting, and for the two that are read only to move
    // past them: the block number and the constant 0 before the frame. Dropping either read would
    // shift the fields behind it.
    int v = 0;
    read.Number(v); // the block follows from where the object is read into
    ReadCorners(read, *o);
    // The setter runs only after a successful read, so a missing number leaves the default font in
    // place.
    if (read.Number(v))
        SetFontNumber(o->m_Font, v);
    ReadRealsInto(read, o->m_MinValue, o->m_MaxValue);
    trendKReadSeconds(read, o->m_XSampleInt);
    // The flag must match the one the model's Encode passed. With a wrong flag the time range
    // would be taken for the sample count, or the reverse, and the fields after it would be off by
    // one.
    if (sampleCount)
        ReadNumberInto(read, o->m_XSampleCount);
    trendKReadSeconds(read, o->m_XTimeRange);
    // Undoes the YScaleToCode conversion that EncodeCommon applies, as the record holds a code and
    // not the field's own value.
    if (read.Number(v))
        o->m_YScale.SetValue(YScaleFromCode(v));
    ReadRealsInto(read, o->m_ScaleDiv, o->m_ScaleTic);
    trendKReadSeconds(read, o->m_TimeScaleDiv);
    trendKReadSeconds(read, o->m_TimeScaleTic);
    ReadAddressInto(read, o->m_IO[0]);
    ReadAddressInto(read, o->m_IO[1]);
    ReadRealsInto(read, o->m_Offset[0], o->m_Offset[1], o->m_Gain[0], o->m_Gain[1]);
    read.Number(v); // always 0
    ReadNumberInto(read, o->m_Frame);
}

int TOGrTrend_K700::Encode(TransferMessage* m, DGrTrend* o)
{
    // Appends the K700 fields to the common ones. trendKDecodeK700Tail reads them back in this
    // order, for this record and for the longer K700_200 record that begins with it.
    return EncodeCommon(m, o, true) && m->WriteInt(o->m_Grid.GetValue() ? 1 : 0) &&
                   trendKWriteAddress(m, o->m_EnableIO) && m->WriteString(o->m_Name.GetString()) &&
                   WriteUnsignedFields(m, o->m_BgColor, o->m_ScaleColor, o->m_GridColor, o->m_PlotColor[0],
                                       o->m_PlotColor[1])
               ? 1
               : 0;
}

namespace {

// The K700 fields after the common ones.
void trendKDecodeK700Tail(KeepingReader& read, DGrTrend* o)
{
    // The grid is stored as 0 or 1, and on reading a number other than 0 switches it on.
    int v = 0;
    if (read.Number(v))
        o->m_Grid.SetValue(v != 0);
    ReadAddressInto(read, o->m_EnableIO);
    CString name;
    if (read.Text(name))
        o->m_Name.SetText(name);
    ReadNumbersInto(read, o->m_BgColor, o->m_ScaleColor, o->m_GridColor, o->m_PlotColor[0], o->m_PlotColor[1]);
}

// The end of the records that take the Y range from registers: the
// sample-full limit and signal, the Y range's registers, the erase signal
// where the model has it, and the object number.
bool trendKEncodeRangeTail(TransferMessage* m, DGrTrend* o, bool erase)
{
    // The erase signal sits between the Y range registers and the object number, so the encoder
    // and decoder of a model must pass the same erase flag. The minimum register comes before the
    // maximum.
    return m->WriteUInt(uint32_t(o->m_SampleFullLimit.GetValue())) && trendKWriteAddress(m, o->m_SampleFullIO) &&
           trendKWriteAddress(m, o->m_YMinValueIO) && trendKWriteAddress(m, o->m_YMaxValueIO) &&
           (!erase || trendKWriteAddress(m, o->m_EraseTrendDataIO)) && m->WriteUInt(uint32_t(o->m_ObjectId.GetValue()));
}

void trendKDecodeRangeTail(KeepingReader& read, DGrTrend* o, bool erase)
{
    ReadNumberInto(read, o->m_SampleFullLimit);
    ReadAddressInto(read, o->m_SampleFullIO);
    ReadAddressInto(read, o->m_YMinValueIO);
    ReadAddressInto(read, o->m_YMaxValueIO);
    // If this flag did not match the one used for writing, the erase address and the object number
    // would be mistaken for each other.
    if (erase)
        ReadAddressInto(read, o->m_EraseTrendDataIO);
    ReadNumberInto(read, o->m_ObjectId);
}

} // namespace

int TOGrTrend_K700::Decode(TransferMessage* m, DGrTrend* o)
{
    // Defaults go in before reading, so fields that cannot be read hold a usable value and nothing
    // of the object's former content. The function returns 1 even then.
    SetDefaults(o);
    KeepingReader read(m);
    DecodeCommon(read, o, true);
    trendKDecodeK700Tail(read, o);
    return 1;
}

int TOGrTrend_K300::Encode(TransferMessage* m, DGrTrend* o)
{
    // The shortest of these records: the common fields without a sample count, then the object
    // number. Grid, name, colours and enable signal are not written.
    return EncodeCommon(m, o, false) && m->WriteUInt(uint32_t(o->m_ObjectId.GetValue())) ? 1 : 0;
}

int TOGrTrend_K300::Decode(TransferMessage* m, DGrTrend* o)
{
    SetDefaults(o);
    KeepingReader read(m);
    // Passes false as Encode does, since the K300 record holds no sample count; that field keeps
    // its default.
    DecodeCommon(read, o, false);
    ReadNumberInto(read, o->m_ObjectId);
    return 1;
}

int TOGrTrend_K600::Encode(TransferMessage* m, DGrTrend* o)
{
    // The sample count does belong to this record, but it follows the name, which is why the
    // common part is written without it. Grid and colours are not part of the record.
    return EncodeCommon(m, o, false) && m->WriteString(o->m_Name.GetString()) &&
                   m->WriteInt(o->m_XSampleCount.GetValue()) && trendKWriteAddress(m, o->m_EnableIO) &&
                   trendKEncodeRangeTail(m, o, true)
               ? 1
               : 0;
}

int TOGrTrend_K600::Decode(TransferMessage* m, DGrTrend* o)
{
    SetDefaults(o);
    KeepingReader read(m);
    // The count is read further down, after the name, to match Encode.
    DecodeCommon(read, o, false);
    CString name;
    if (read.Text(name))
        o->m_Name.SetText(name);
    ReadNumberInto(read, o->m_XSampleCount);
    ReadAddressInto(read, o->m_EnableIO);
    trendKDecodeRangeTail(read, o, true);
    return 1;
}

int TOGrTrend_K700_200::Encode(TransferMessage* m, DGrTrend* o)
{
    // The K700 record comes first and unchanged, covering curves 0 and 1. The fields that follow
    // extend it, starting from curve 2.
    if (!TOGrTrend_K700::Encode(m, o))
        return 0;
    const int curves = std::min(GetChannelCount(), DGrTrend::kCurves);
    // The further curves are stored field by field, not curve by curve. With six channels the
    // record holds the addresses of curves 2 to 5, then their four offsets, four gains and four
    // colours. With two channels all four loops write nothing.
    for (int i = 2; i < curves; ++i)
        if (!trendKWriteAddress(m, o->m_IO[i]))
            return 0;
    for (int i = 2; i < curves; ++i)
        if (!m->WriteDouble(o->m_Offset[i].GetValue()))
            return 0;
    for (int i = 2; i < curves; ++i)
        if (!m->WriteDouble(o->m_Gain[i].GetValue()))
            return 0;
    for (int i = 2; i < curves; ++i)
        if (!m->WriteUInt(uint32_t(o->m_PlotColor[i].GetValue())))
            return 0;
    // Whether the erase signal is written depends on the model. Decode asks the same question,
    // which keeps the two in step.
    return trendKEncodeRangeTail(m, o, IsEraseTrendDataIOSupported() != 0) ? 1 : 0;
}

int TOGrTrend_K700_200::Decode(TransferMessage* m, DGrTrend* o)
{
    SetDefaults(o);
    // One reader serves the whole record, so the steps of the K700 Decode are repeated here and
    // not called; the curve fields continue where the K700 part ends.
    KeepingReader read(m);
    DecodeCommon(read, o, true);
    trendKDecodeK700Tail(read, o);
    const int curves = std::min(GetChannelCount(), DGrTrend::kCurves);
    // Four separate loops mirror the field order of Encode. Curves beyond the model's channel
    // count keep their defaults.
    for (int i = 2; i < curves; ++i)
        ReadAddressInto(read, o->m_IO[i]);
    for (int i = 2; i < curves; ++i)
        ReadRealsInto(read, o->m_Offset[i]);
    for (int i = 2; i < curves; ++i)
        ReadRealsInto(read, o->m_Gain[i]);
    for (int i = 2; i < curves; ++i)
        ReadNumberInto(read, o->m_PlotColor[i]);
    trendKDecodeRangeTail(read, o, IsEraseTrendDataIOSupported() != 0);
    return 1;
}

// ----- preview and fitting

int TOGrTrend_K700::IsTouchModel() { return GetTerminal()->GetGrTouchKeyEncoder() ? 1 : 0; }

bool TOGrTrend_K700::LayOutCurveArea(DGrTrend* o, const DRect& r, DRect& area, int& font)
{
    // The layout takes its corners as top, left, bottom, right, while the drawing calls take left,
    // top, right, bottom; take care when copying arguments between them. The layout fills in the
    // curve area and the label font.
    LayoutTrendC(float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()), YScaleToCode(o->m_YScale.GetValue()),
                 r.top, r.left, r.bottom, r.right, area.top, area.left, area.bottom, area.right, trendKShortTime(o),
                 o->m_Frame.GetValue(), float(o->m_TimeScaleDiv.GetSeconds()), font, IsTouchModel());
    return true;
}

bool TOGrTrend_K700_200::LayOutCurveArea(DGrTrend* o, const DRect& r, DRect& area, int& font)
{
    // Without a drawing object there is no layout, and area and font stay as the caller set them.
    // FitRect then leaves its loop on the first pass.
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return false;
    // Unlike the K700 layout, this one also takes the time range.
    d->LayoutTrendAC(float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()),
                     YScaleToCode(o->m_YScale.GetValue()), r.top, r.left, r.bottom, r.right, area.top, area.left,
                     area.bottom, area.right, trendKShortTime(o), o->m_Frame.GetValue(),
                     float(o->m_TimeScaleDiv.GetSeconds()), font, IsTouchModel(), o->m_XTimeRange.GetSeconds());
    return true;
}

void TOGrTrend_K700::FitRect(DGrTrend* o, const DRect& requested)
{
    DRect r = requested;
    // The corners may arrive in either order. They are sorted first, so that the growth below
    // moves the bottom and right edges outwards.
    r.Normalize();
    const int W = ModelDisplayWidth(GetTerminal()), H = ModelDisplayHeight(GetTerminal());
    // Skipped when the model reports no display size, as there would be nothing to fit the
    // rectangle into.
    if (W > 0 && H > 0)
        MoveRectIntoDisplay(r, W, H);
    // Each pass grows the rectangle by what the curve area lacks; a larger
    // rectangle may take a larger label font, so the passes are bounded.
    DRect area;
    int font = 0;
    for (int pass = 0; pass < 64 && LayOutCurveArea(o, r, area, font); ++pass) {
        // Crossed edges show that the frame and labels leave no room for curves. With area.top at
        // 50 and area.bottom at 42 the bottom edge moves down by 8 and the layout is tried again.
        // Edges that just meet count as fitting.
        const bool low = area.top > area.bottom, narrow = area.left > area.right;
        if (!low && !narrow)
            break;
        if (low)
            r.bottom += area.top - area.bottom;
        if (narrow)
            r.right += area.left - area.right;
    }
    // The qualified call goes straight to the base version and bypasses an override in DGrTrend,
    // so the fitted rectangle is stored as it is.
    o->DGrObject::SetRect(r);
}

// Common start of the K700 and K700_200 previews: fetches the rectangle, lays out the curve area
// and hands back the drawing object. A null result means that nothing was laid out or changed.
TerminalDrawing* TOGrTrend_K700::LayOutPreview(DGrTrend* o, DRect& r, DRect& area, int& font)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return nullptr;
    o->GetRect(r);
    // The result can be ignored: the layouts here fail only without a drawing object, and that
    // case has already returned.
    LayOutCurveArea(o, r, area, font);
    // Drawing changes the trend: the font the layout settled on is stored in it, and EncodeCommon
    // later writes that font to the record.
    SetFontNumber(o->m_Font, font);
    return d;
}

void TOGrTrend_K700::Draw(DGrTrend* o)
{
    DRect r, area;
    int font = 0;
    TerminalDrawing* d = LayOutPreview(o, r, area, font);
    if (!d)
        return;
    // Passes colours for two curves only, the number this model's record carries.
    DrawTrendC(*d, r.left, r.top, r.right, r.bottom, area.left, area.top, area.right, area.bottom,
               float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()), float(o->m_ScaleTic.GetValue()),
               float(o->m_ScaleDiv.GetValue()), YScaleToCode(o->m_YScale.GetValue()),
               unsigned(o->m_XTimeRange.GetSeconds()), unsigned(o->m_TimeScaleDiv.GetSeconds()),
               unsigned(o->m_TimeScaleTic.GetSeconds()), 1, o->m_Frame.GetValue(), o->m_Grid.GetValue() ? 1 : 0, font,
               PreviewColor(o->m_BgColor), PreviewColor(o->m_ScaleColor), PreviewColor(o->m_GridColor),
               PreviewColor(o->m_PlotColor[0]), PreviewColor(o->m_PlotColor[1]), IsTouchModel());
}

void TOGrTrend_K700_200::Draw(DGrTrend* o)
{
    DRect r, area;
    int font = 0;
    TerminalDrawing* d = LayOutPreview(o, r, area, font);
    if (!d)
        return;
    // One colour byte for each curve a trend can hold, not just for the channels of the model, so
    // the array is completely filled before it is handed over.
    unsigned char plot[DGrTrend::kCurves];
    for (int i = 0; i < DGrTrend::kCurves; ++i)
        plot[i] = static_cast<unsigned char>(PreviewColor(o->m_PlotColor[i]));
    d->DrawTrendAC(r.left, r.top, r.right, r.bottom, area.left, area.top, area.right, area.bottom,
                   float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()), float(o->m_ScaleTic.GetValue()),
                   float(o->m_ScaleDiv.GetValue()), YScaleToCode(o->m_YScale.GetValue()), o->m_XTimeRange.GetSeconds(),
                   o->m_TimeScaleDiv.GetSeconds(), o->m_TimeScaleTic.GetSeconds(), 1, o->m_Frame.GetValue(),
                   o->m_Grid.GetValue() ? 1 : 0, font, PreviewColor(o->m_BgColor), PreviewColor(o->m_ScaleColor),
                   PreviewColor(o->m_GridColor), plot, IsTouchModel());
}

void TOGrTrend_K300::Draw(DGrTrend* o)
{
    // The K300 preview does its own layout and does not use LayOutPreview. Its drawing calls take
    // no colours, grid or touch flag.
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const DRect r(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom());
    DRect area;
    int font = 0;
    d->LayoutTrendA(float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()),
                    YScaleToCode(o->m_YScale.GetValue()), r.top, r.left, r.bottom, r.right, area.top, area.left,
                    area.bottom, area.right, trendKShortTime(o), o->m_Frame.GetValue(),
                    float(o->m_TimeScaleDiv.GetSeconds()), font);
    // As in LayOutPreview, the font chosen by the layout is stored in the trend, and the same
    // number is used for drawing below.
    SetFontNumber(o->m_Font, font);
    d->DrawTrendA(r.left, r.top, r.right, r.bottom, area.left, area.top, area.right, area.bottom,
                  float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()), float(o->m_ScaleTic.GetValue()),
                  float(o->m_ScaleDiv.GetValue()), YScaleToCode(o->m_YScale.GetValue()), o->m_XTimeRange.GetSeconds(),
                  o->m_TimeScaleDiv.GetSeconds(), o->m_TimeScaleTic.GetSeconds(), 1, o->m_Frame.GetValue(), font);
}
