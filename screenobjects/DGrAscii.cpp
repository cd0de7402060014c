/*
 * Implements two text objects that share the DGrDynText geometry but use separate encoders: the
 * ASCII string and the library message. GetCharCount is the link between their settings and their
 * size: it turns the stored positions, or for a message the texts of the chosen table, into a
 * count of at least 1 when positions is 0. Defaults, drawing and checks pass to the encoder that
 * is current at the time of the call. The ASCII object also reports the registers its string spans
 * to the cross reference, stepping through them with the controller's driver. The message looks
 * its table up in the project's library each time, so no table pointer is kept that could go
 * stale.
 */
#include "screenobjects/DGrAscii.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/IORefRange.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/PLCDriver.h"
#include "encoders/TOGrAscii.h"
#include "encoders/TOGrLibText.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "project/DMain.h"
#include "project/DTextLibrary.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"
#include "strings/textobjects.h"

#include <cstdint>

IMPLEMENT_SERIAL(DGrAscii, DGrDynText, 0)
IMPLEMENT_SERIAL(DGrLibText, DGrDynText, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAscii, DGrDynText)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrLibText, DGrDynText)
REGISTER_OBJECT_FACTORY(DGrAscii, kKindGrAscii);
REGISTER_OBJECT_FACTORY(DGrLibText, kKindGrLibText);

namespace {

// A check's answer as the validity of a value: 0 and kErrAccepted pass; without
// an encoder nothing does.
template <class Encoder, class Check>
int asciiChecked(Encoder* e, Check check)
{
    // Without an encoder the answer is 0, so the value counts as not valid; otherwise the code
    // from the check goes through SetErrorCode, which turns it into the validity.
    return e ? SetErrorCode(check(e)) : 0;
}

template <class Check>
int asciiChecked(Check check)
{
    return asciiChecked(GetCurrentGrAsciiEncoder(), check);
}

using grAsciiAsk = EncoderAsks<&GetCurrentGrAsciiEncoder>;

using grLibTextAsk = EncoderAsks<&GetCurrentGrLibTextEncoder>;

} // namespace

// ===== ASCII

int DGrAscii::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrAscii*>(object);
    // The order defines the index under which generic code finds each field; append rather than
    // insert unless the indices may shift.
    return PickField(ref, index,
                     {&o->m_IO, &o->m_Positions, &o->m_Man, &o->m_Frame, &o->m_Adjust, &o->m_TextColor, &o->m_BgColor,
                      &o->m_SecurityLevel});
}

const FieldAsk DGrAscii::AskIO = grAsciiAsk::Listed<&TOGrAscii::CheckIO>();
const FieldAsk DGrAscii::AskPosition = grAsciiAsk::Listed<&TOGrAscii::CheckPositions>();
const FieldAsk DGrAscii::AskMan = grAsciiAsk::Listed<>();
const FieldAsk DGrAscii::AskFrame = grAsciiAsk::Listed<&TOGrAscii::CheckFrame>();
const FieldAsk DGrAscii::AskAdjust = grAsciiAsk::Listed<&TOGrAscii::CheckAdjust>();
// The colour rows carry a support question as well as a check, so a model can leave out the text
// colour and keep the background, or the other way round.
const FieldAsk DGrAscii::AskTextColor = grAsciiAsk::Row<&TOGrAscii::IsTextColorSupported, &TOGrAscii::CheckTextColor>();
const FieldAsk DGrAscii::AskBgColor = grAsciiAsk::Row<&TOGrAscii::IsBgColorSupported, &TOGrAscii::CheckBgColor>();

DGrAscii::DGrAscii() { ApplyDefaults(); }

DGrAscii::DGrAscii(int x, int y) : DGrDynText(x, y) { ApplyDefaults(); }

void DGrAscii::ApplyDefaults()
{
    // What an ASCII object keeps on a terminal without its encoder.
    m_Adjust.SetValue(DFTextAdjust::Left);
    m_Frame.SetValue(DFFrame::NoFrame);
    // The encoder is asked last and may replace both values just set; asked first, its choice
    // would be lost.
    ByEncoder<&GetCurrentGrAsciiEncoder, &TOGrAscii::SetDefaults>(this);
}

DEFINE_ADDRESSED_KIND_CHECKS(DGrAscii, DGrObject, GetCurrentGrAsciiEncoder, TOGrAscii::Verify)

int DGrAscii::AddIOReferences(IORefRange* range)
{
    // The base class reports the object's own address first, and its answer is returned whatever
    // happens to the further registers below.
    const int result = DGrDynText::AddIOReferences(range);
    // The further registers are wanted only when the range asks for spanned registers, and an
    // empty address gives nothing to step from.
    if (!range || !range->GetSpanRegisters() || m_IO.IsEmpty())
        return result;
    // Only the driver of the controller that the address belongs to can tell which register
    // follows it.
    PLCDriver* driver = GetDriver(m_IO.GetDriverSlot());
    if (!driver)
        return result;
    // Two characters a register; a stored 0 positions spans one register.
    const int further = m_Positions.GetValue() < 2 ? 0 : (m_Positions.GetValue() - 1) / 2;
    // A copy is stepped along, so the object's own address stays as it was entered. With 5
    // positions, further is (5 - 1) / 2 = 2: the loop adds two registers to the one already
    // reported, three in all. With 4 positions it is 3 / 2 = 1, two registers in all.
    DIOValue step(m_IO);
    for (int i = 0; i < further; ++i) {
        CString next;
        // The driver's answers are read as signed 16-bit numbers, and only a positive one counts
        // as success. The new address must be both computed and valid before it is used; otherwise
        // the walk ends, for example where the string would run past the last register.
        if (int16_t(driver->AddIO(step.GetAddress(), 1, next)) <= 0 || int16_t(driver->ValidateIO(next)) <= 0)
            break;
        // Each step starts from the register just reached, which is why the driver is asked to add
        // 1 and not i + 1.
        step.SetAddress(next);
        // The step is recorded against this object and its IO field, so the entry leads back to
        // the field the user can edit. A refusal by the range ends the walk.
        if (!range->AddReference(step, this, &m_IO))
            break;
    }
    return result;
}

// Stored values below 2 all give 1, so an object with 0 positions still has a character to be
// measured by.
int DGrAscii::GetCharCount() const { return m_Positions.GetValue() >= 2 ? m_Positions.GetValue() : 1; }

void DGrAscii::Draw() { ByEncoder<&GetCurrentGrAsciiEncoder, &TOGrAscii::Draw>(this); }

int DGrAscii::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // The temporary string behind c_str() lives until the end of the whole return expression, so
    // the pointer holds during PrintRow. Keeping that pointer in a variable before the call would
    // leave it dangling.
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_GR_ASCII, m_IO.FormatWithController(0),
                        m_Man.GetValue() ? LoadResString(IDS_MAN).c_str() : "", "");
    // Printing stops at the first line that returns 0, and the method then reports 0 although
    // earlier lines are already out.
    return PrintHeading(formatter, IDS_GR_ASCII) && PrintIOFieldById(formatter, IDS_ASCII_ANALOG_SIGNAL, m_IO, "") &&
                   formatter->PrintDataFieldById(IDS_ASCII_POSITIONS, &m_Positions) &&
                   formatter->PrintFieldById(IDS_ASCII_FONT_SIZE, m_Font.GetCurrentSizeText()) &&
                   formatter->PrintDataFieldById(IDS_ASCII_ADJUSTMENT, &m_Adjust) &&
                   PrintYesNoLineById(formatter, IDS_ASCII_MANEUVERABLE, m_Man.GetValue()) &&
                   formatter->PrintDataFieldById(IDS_ASCII_FRAME, &m_Frame) &&
                   formatter->PrintDataFieldById(IDS_ASCII_SECURITY_LEVEL, &m_SecurityLevel)
               ? 1
               : 0;
}

// ===== message

int DGrLibText::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrLibText*>(object);
    // Here the start and end index come last, behind the security level. An entry's place is its
    // index, so the order must be kept even where fields seem to belong together.
    return PickField(ref, index,
                     {&o->m_IO, &o->m_Adjust, &o->m_Frame, &o->m_TextColor, &o->m_BgColor, &o->m_No, &o->m_Positions,
                      &o->m_SecurityLevel, &o->m_StartIndex, &o->m_EndIndex});
}

const FieldAsk DGrLibText::AskIO = grLibTextAsk::Listed<&TOGrLibText::CheckIO>();
const FieldAsk DGrLibText::AskAdjust = grLibTextAsk::Listed<&TOGrLibText::CheckAdjust>();
const FieldAsk DGrLibText::AskFrame = grLibTextAsk::Row<&TOGrLibText::IsFrameSupported, &TOGrLibText::CheckFrame>();
const FieldAsk DGrLibText::AskTextColor =
    grLibTextAsk::Row<&TOGrLibText::IsTextColorSupported, &TOGrLibText::CheckTextColor>();
const FieldAsk DGrLibText::AskBgColor =
    grLibTextAsk::Row<&TOGrLibText::IsBgColorSupported, &TOGrLibText::CheckBgColor>();
const FieldAsk DGrLibText::AskNo = grLibTextAsk::Listed<&TOGrLibText::CheckLibraryTable>();
const FieldAsk DGrLibText::AskPosition =
    grLibTextAsk::Row<&TOGrLibText::IsPositionsSupported, &TOGrLibText::CheckPositions>();
// The security level asks only whether the model supports it; no check of the value is named.
const FieldAsk DGrLibText::AskSecurityLevel = grLibTextAsk::Row<&TOGrLibText::IsSecurityLevelSupported>();
const FieldAsk DGrLibText::AskStartIndex =
    grLibTextAsk::Row<&TOGrLibText::IsStartIndexSupported, &TOGrLibText::CheckStartIndex>();
const FieldAsk DGrLibText::AskEndIndex =
    grLibTextAsk::Row<&TOGrLibText::IsEndIndexSupported, &TOGrLibText::CheckEndIndex>();

DGrLibText::DGrLibText() { ApplyDefaults(); }

DGrLibText::DGrLibText(int x, int y) : DGrDynText(x, y) { ApplyDefaults(); }

void DGrLibText::ApplyDefaults()
{
    // What a message keeps on a terminal without its encoder.
    m_Adjust.SetValue(DFTextAdjust::Left);
    m_Frame.SetValue(DFFrame::NoFrame);
    // Last for the same reason as in the ASCII object: the encoder's defaults must win over the
    // two fallbacks.
    ByEncoder<&GetCurrentGrLibTextEncoder, &TOGrLibText::SetDefaults>(this);
}

DEFINE_ADDRESSED_KIND_CHECKS(DGrLibText, DGrObject, GetCurrentGrLibTextEncoder, TOGrLibText::Verify)

int DGrLibText::GetCharCount() const
{
    // A stored number of positions settles the size without touching the library; only 0 leads to
    // the lookup.
    if (m_Positions.GetValue() != 0)
        return m_Positions.GetValue();
    DTextLibrary* library = GetTextLibrary();
    // m_No holds a table number, not a place in the library, so IndexOfTable translates it before
    // GetTableAt is called. Without a project library the table stays null.
    DTextLibraryTable* table =
        library ? library->GetTableAt(library->IndexOfTable(uint32_t(m_No.GetValue()))) : nullptr;
    const int longest = table ? table->GetMaxTextLength() : 0;
    // If the longest text has 12 characters the result is 12; no table, or only empty texts, gives
    // 0 above and so 1 here, which keeps the object from shrinking to nothing.
    return longest > 0 ? longest : 1;
}

void DGrLibText::Draw() { ByEncoder<&GetCurrentGrLibTextEncoder, &TOGrLibText::Draw>(this); }

CString DGrLibText::GetTableDescription() const
{
    DTextLibrary* library = GetTextLibrary();
    // The same lookup as in GetCharCount, by table number and then index, so the printed
    // description belongs to the table that sizes the object.
    DTextLibraryTable* table =
        library ? library->GetTableAt(library->IndexOfTable(uint32_t(m_No.GetValue()))) : nullptr;
    return table ? table->m_Descr.GetText() : CString();
}

int DGrLibText::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // Fetched once before the branch because both layouts print it; without a table it is empty
    // and the rest of the print goes on.
    const CString description = GetTableDescription();
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_LIBRARY_TEXT, m_IO.FormatWithController(0), description, m_No.GetText());
    return PrintHeading(formatter, IDS_LIBRARY_TEXT) &&
                   PrintIOFieldById(formatter, IDS_GRLIB_ANALOG_SIGNAL, m_IO, "") &&
                   formatter->PrintFieldById(IDS_LIBTEXT_LIBRARY_NUMBER, m_No.GetText() + " " + description) &&
                   formatter->PrintDataFieldById(IDS_LIBTEXT_POSITIONS, &m_Positions) &&
                   formatter->PrintFieldById(IDS_GRLIB_FONT_SIZE, m_Font.GetCurrentSizeText()) &&
                   PrintFrameField(formatter, IDS_GRLIB_FRAME, m_Frame) &&
                   formatter->PrintDataFieldById(IDS_GRLIB_ADJUST, &m_Adjust)
               ? 1
               : 0;
}
