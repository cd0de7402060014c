/*
 * Implements a grid of number cells fed from consecutive registers, with its size, checks and
 * drawing worked out by the terminal's numeric table encoder. Rows and columns serve two purposes:
 * the encoder can read them from the table to measure it, and their product is the number of
 * registers reported as used. The table keeps no width or height of its own here, so changing its
 * rectangle means letting the encoder fit the table's fields to it. Without an encoder the fields
 * keep plain values, the size is 0 and a new rectangle has no effect.
 */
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

// The enumerators used here start at 1, so a direction value is not an index into this array. A
// further direction also needs the array size changed here and in the class.
EnumEntry DGrNumericTable::kDirectionChoices[2] = {
    {DGrNumericTable::Vertical, "Vertical", 15481},
    {DGrNumericTable::Horizontal, "Horizontal", 15482},
};

// ----- fields

int DGrNumericTable::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrNumericTable*>(object);
    // The enumeration goes by position in this list, so inserting a field in the middle shifts the
    // index of each one after it.
    return PickField(ref, index,
                     {&o->m_StartIO, &o->m_Positions, &o->m_MinValue, &o->m_MaxValue, &o->m_Offset, &o->m_Gain,
                      &o->m_Decimals, &o->m_Man, &o->m_Adjust, &o->m_TableFrame, &o->m_ItemFrame, &o->m_ZeroFill,
                      &o->m_TextColor, &o->m_BgColor, &o->m_SecurityLevel, &o->m_Columns, &o->m_Rows, &o->m_Direction});
}

// Each of these rows reaches the encoder through the getter bound in grNumericTableAsk, so a check
// follows the terminal in use when the field is asked. Rows without a named check, such as Man and
// ZeroFill, add no limit of the encoder's own.
const FieldAsk DGrNumericTable::AskStartIO = grNumericTableAsk::Listed<&TOGrNumericTable::CheckStartIO>();
const FieldAsk DGrNumericTable::AskPosition = grNumericTableAsk::Listed<&TOGrNumericTable::CheckPositions>();
const FieldAsk DGrNumericTable::AskMinValue = grNumericTableAsk::Listed<&TOGrNumericTable::CheckMinValue>();
const FieldAsk DGrNumericTable::AskMaxValue = grNumericTableAsk::Listed<&TOGrNumericTable::CheckMaxValue>();
const FieldAsk DGrNumericTable::AskOffset = grNumericTableAsk::Listed<&TOGrNumericTable::CheckOffset>();
const FieldAsk DGrNumericTable::AskGain = grNumericTableAsk::Listed<&TOGrNumericTable::CheckGain>();
const FieldAsk DGrNumericTable::AskDecimal = grNumericTableAsk::Listed<&TOGrNumericTable::CheckDecimals>();
const FieldAsk DGrNumericTable::AskMan = grNumericTableAsk::Listed<>();
const FieldAsk DGrNumericTable::AskAdjust = grNumericTableAsk::Listed<&grNumericTableAsk::AnyValue>();
const FieldAsk DGrNumericTable::AskTableFrame = grNumericTableAsk::Listed<&TOGrNumericTable::CheckTableFrame>();
const FieldAsk DGrNumericTable::AskItemFrame = grNumericTableAsk::Listed<&TOGrNumericTable::CheckItemFrame>();
const FieldAsk DGrNumericTable::AskZeroFill = grNumericTableAsk::Listed<>();
// The colours name a support test besides their check, because a model may have the table and
// still lack one or both of them.
const FieldAsk DGrNumericTable::AskTextColor =
    grNumericTableAsk::Row<&TOGrNumericTable::IsTextColorSupported, &TOGrNumericTable::CheckTextColor>();
const FieldAsk DGrNumericTable::AskBgColor =
    grNumericTableAsk::Row<&TOGrNumericTable::IsBgColorSupported, &TOGrNumericTable::CheckBgColor>();
const FieldAsk DGrNumericTable::AskSecurityLevel = grNumericTableAsk::Row<&grNumericTableAsk::HasEncoder>().AndOwn();
const FieldAsk DGrNumericTable::AskColumns = grNumericTableAsk::Listed<&TOGrNumericTable::CheckColumns>();
const FieldAsk DGrNumericTable::AskRows = grNumericTableAsk::Listed<&TOGrNumericTable::CheckRows>();
const FieldAsk DGrNumericTable::AskDirection = grNumericTableAsk::Listed<&TOGrNumericTable::CheckDirection>();

// ----- the numeric table

DGrNumericTable::DGrNumericTable()
{
    // What a table keeps on a terminal without its encoder.
    m_Adjust.SetValue(DFTextAdjust::Left);
    m_TableFrame.SetValue(DFFrame::NoFrame);
    m_ItemFrame.SetValue(DFFrame::NoFrame);
    // The encoder goes last so that its defaults replace the three plain ones. The other fields
    // have no plain value set here and keep what their own constructors gave them unless the
    // encoder changes them.
    ByEncoder<&GetCurrentNumericTableEncoder, &TOGrNumericTable::SetDefaults>(this);
}

DEFINE_ENCODED_KIND_CHECKS(DGrNumericTable, DGrObject, GetCurrentNumericTableEncoder)

int DGrNumericTable::Verify(void*)
{
    // The start register is passed along with the encoder's result because it stands for the whole
    // table: the other registers follow from it and have no fields to check.
    return VerifyWithAddress(CheckedByEncoder<&GetCurrentNumericTableEncoder, &TOGrNumericTable::Verify>(this),
                             m_StartIO);
}

int DGrNumericTable::AddIOReferences(IORefRange* range)
{
    // The base class goes first and can stop the collection by returning 0. A table without a
    // start register has no span to add; both cases still return 1, the same as success.
    if (!DGrDynText::AddIOReferences(range) || m_StartIO.IsEmpty())
        return 1;
    // The span is the number of cells, so 4 rows of 5 columns starting at a register cover 20
    // registers. Direction plays no part, as it changes only which cell shows which register. The
    // conversion to long comes before the multiplication, so the product is not formed in the type
    // of the fields.
    AddRegisterSpan(range, this, &m_StartIO, m_StartIO, long(m_Rows.GetValue()) * m_Columns.GetValue());
    return 1;
}

int DGrNumericTable::GetWidth() const
{
    // The table passes itself along because the encoder works the width out from its fields. The 0
    // is the answer without an encoder, so code that divides by the size or places things by it
    // must allow for 0.
    return AnsweredByEncoder<&GetCurrentNumericTableEncoder, &TOGrNumericTable::GetWidth>(0, this);
}

int DGrNumericTable::GetHeight() const
{
    return AnsweredByEncoder<&GetCurrentNumericTableEncoder, &TOGrNumericTable::GetHeight>(0, this);
}

void DGrNumericTable::SetRect(const DRect& r)
{
    // No rectangle is stored as a fallback, unlike in objects of free size: the size follows from
    // the fields, so only the encoder can turn a rectangle into a change of the table. Reading the
    // size back may therefore give something other than r.
    ByEncoder<&GetCurrentNumericTableEncoder, &TOGrNumericTable::FitRect>(this, r);
}

// Zero or negative positions count as one, so a cell is never measured as having no characters.
int DGrNumericTable::GetCharCount() const { return m_Positions.GetValue() > 0 ? m_Positions.GetValue() : 1; }

int DGrNumericTable::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        // The format is packed into one column: 4 rows, 5 columns, 6 positions and 2 decimals with
        // a range of 0 to 100 start it as "4,5,6,2 0 - 100 ", followed by the offset and gain text
        // and a blank. The blank at the end separates the maneuverable mark, which is added only
        // when the flag is set.
        CString settings = m_Rows.GetText() + "," + m_Columns.GetText() + "," + m_Positions.GetText() + "," +
                           m_Decimals.GetText() + " " + m_MinValue.GetText() + " - " + m_MaxValue.GetText() + " " +
                           FormatOffsetGain(m_Offset.GetValue(), m_Gain.GetValue()) + " ";
        if (m_Man.GetValue())
            settings += LoadResString(IDS_MAN);
        return PrintRow(formatter, IDS_NUMERIC_TABLE, FormatIOPrintText(formatter, m_StartIO, "", 0), settings, "");
    }
    // The lines print in the order of this chain, and the first failure skips the rest and returns
    // 0. The order is therefore the layout of the page, and a line added here must return non-zero
    // on success or it cuts off those after it.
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

// Drawing is left wholly to the encoder, so on a terminal without one the table has no preview.
void DGrNumericTable::Draw() { ByEncoder<&GetCurrentNumericTableEncoder, &TOGrNumericTable::Draw>(this); }
