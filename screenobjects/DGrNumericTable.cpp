#include "screenobjects/DGrNumericTable.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrNumericTable.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "screenobjects/EncoderCheck.h"
#include "screenobjects/RegisterSpan.h"
#include "strings/alarmlists.h"
#include "strings/content.h"
#include "strings/instruments.h"

IMPLEMENT_SERIAL(DGrNumericTable, DGrDynText, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrNumericTable, DGrDynText)
REGISTER_OBJECT_FACTORY(DGrNumericTable, kKindGrNumericTable);

namespace {

using grNumericTableAsk = EncoderAsks<&GetCurrentNumericTableEncoder>;

} // namespace

EnumEntry DGrNumericTable::kDirectionChoices[2] = {
    {DGrNumericTable::Vertical, "Vertical", 15481},
    {DGrNumericTable::Horizontal, "Horizontal", 15482},
};

// ----- fields

int DGrNumericTable::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrNumericTable*>(object);
    return PickField(ref, index,
                     {&o->m_StartIO, &o->m_Positions, &o->m_MinValue, &o->m_MaxValue, &o->m_Offset, &o->m_Gain,
                      &o->m_Decimals, &o->m_Man, &o->m_Adjust, &o->m_TableFrame, &o->m_ItemFrame, &o->m_ZeroFill,
                      &o->m_TextColor, &o->m_BgColor, &o->m_SecurityLevel, &o->m_Columns, &o->m_Rows, &o->m_Direction});
}

const FieldAsk DGrNumericTable::kAsks[AskCount] = {
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckStartIO>(),                                         // StartIO
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckPositions>(),                                       // Position
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckMinValue>(),                                        // MinValue
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckMaxValue>(),                                        // MaxValue
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckOffset>(),                                          // Offset
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckGain>(),                                            // Gain
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckDecimals>(),                                        // Decimal
    grNumericTableAsk::Listed<>(),                                                                        // Man
    grNumericTableAsk::Listed<&grNumericTableAsk::AnyValue>(),                                            // Adjust
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckTableFrame>(),                                      // TableFrame
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckItemFrame>(),                                       // ItemFrame
    grNumericTableAsk::Listed<>(),                                                                        // ZeroFill
    grNumericTableAsk::Row<&TOGrNumericTable::IsTextColorSupported, &TOGrNumericTable::CheckTextColor>(), // TextColor
    grNumericTableAsk::Row<&TOGrNumericTable::IsBgColorSupported, &TOGrNumericTable::CheckBgColor>(),     // BgColor
    grNumericTableAsk::Row<&grNumericTableAsk::HasEncoder>().AndOwn(), // SecurityLevel
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckColumns>(),      // Columns
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckRows>(),         // Rows
    grNumericTableAsk::Listed<&TOGrNumericTable::CheckDirection>(),    // Direction
};

// ----- the numeric table

DGrNumericTable::DGrNumericTable()
{
    // What a table keeps on a terminal without its encoder.
    m_Adjust.SetValue(DFTextAdjust::Left);
    m_TableFrame.SetValue(DFFrame::NoFrame);
    m_ItemFrame.SetValue(DFFrame::NoFrame);
    ByEncoder<&GetCurrentNumericTableEncoder, &TOGrNumericTable::SetDefaults>(this);
}

DEFINE_ENCODED_KIND_CHECKS(DGrNumericTable, DGrObject, GetCurrentNumericTableEncoder)

int DGrNumericTable::Verify(void*)
{
    return VerifyWithAddress(CheckedByEncoder<&GetCurrentNumericTableEncoder, &TOGrNumericTable::Verify>(this),
                             m_StartIO);
}

int DGrNumericTable::AddIOReferences(IORefRange* range)
{
    if (!DGrDynText::AddIOReferences(range) || m_StartIO.IsEmpty())
        return 1;
    AddRegisterSpan(range, this, &m_StartIO, m_StartIO, long(m_Rows.GetValue()) * m_Columns.GetValue());
    return 1;
}

int DGrNumericTable::GetWidth() const
{
    TOGrNumericTable* e = GetCurrentNumericTableEncoder();
    return e ? e->GetWidth(this) : 0;
}

int DGrNumericTable::GetHeight() const
{
    TOGrNumericTable* e = GetCurrentNumericTableEncoder();
    return e ? e->GetHeight(this) : 0;
}

void DGrNumericTable::SetRect(const DRect& r)
{
    ByEncoder<&GetCurrentNumericTableEncoder, &TOGrNumericTable::FitRect>(this, r);
}

int DGrNumericTable::GetCharCount() const { return m_Positions.GetValue() > 0 ? m_Positions.GetValue() : 1; }

int DGrNumericTable::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        CString settings = m_Rows.GetText() + "," + m_Columns.GetText() + "," + m_Positions.GetText() + "," +
                           m_Decimals.GetText() + " " + m_MinValue.GetText() + " - " + m_MaxValue.GetText() + " " +
                           FormatOffsetGain(m_Offset.GetValue(), m_Gain.GetValue()) + " ";
        if (m_Man.GetValue())
            settings += LoadResString(IDS_MAN);
        return PrintRow(formatter, IDS_NUMERIC_TABLE, FormatIOPrintText(formatter, m_StartIO, "", 0), settings, "");
    }
    return PrintHeading(formatter, IDS_NUMERIC_TABLE) &&
                   PrintIOFieldById(formatter, IDS_NUMTABLE_START_IO, m_StartIO, "") &&
                   formatter->PrintDataFieldById(IDS_NUMTABLE_ROWS, &m_Rows) &&
                   formatter->PrintDataFieldById(IDS_NUMTABLE_COLUMNS, &m_Columns) &&
                   formatter->PrintDataFieldById(IDS_NUMTABLE_IO_DIRECTION, &m_Direction) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_POSITIONS, &m_Positions) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_DECIMALS, &m_Decimals) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_MINIMUM_VALUE, &m_MinValue) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_MAXIMUM_VALUE, &m_MaxValue) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_OFFSET, &m_Offset) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_GAIN, &m_Gain) &&
                   formatter->PrintFieldById(IDS_FONT_SIZE, m_Font.GetCurrentSizeText()) &&
                   PrintYesNoLineById(formatter, IDS_GRNUM_MANEUVERABLE, m_Man.GetValue()) &&
                   PrintFrameField(formatter, IDS_NUMTABLE_TABLE_FRAME, m_TableFrame) &&
                   PrintFrameField(formatter, IDS_NUMTABLE_ITEM_FRAME, m_ItemFrame) &&
                   PrintYesNoLineById(formatter, IDS_GRNUM_ZERO_FILL, m_ZeroFill.GetValue()) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_ADJUSTMENT, &m_Adjust) &&
                   formatter->PrintDataFieldById(IDS_GRNUM_SECURITY_LEVEL, &m_SecurityLevel)
               ? 1
               : 0;
}
