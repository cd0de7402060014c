/*
 * Implements a display of one of eight texts selected by a register value, with sizes, checks and
 * drawing supplied by the terminal's multiple choice encoder. The texts and their maneuverable
 * flags are parallel arrays that share one index, and field enumeration, measuring and printing
 * all walk them up to the same count. The width comes from the longest text and not from the one
 * being shown, so it holds for every register value. As the encoder is fetched at each use, the
 * same object can measure differently after the terminal changes.
 */
#include "screenobjects/DGrMultipleChoice.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrMultipleChoice.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"

#include <algorithm>

IMPLEMENT_SERIAL(DGrMultipleChoice, DGrDynText, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrMultipleChoice, DGrDynText)
REGISTER_OBJECT_FACTORY(DGrMultipleChoice, kKindGrMultipleChoice);

namespace {

// The width of the placeholder a multiple choice without texts shows.
constexpr int kMultipleChoicePlaceholderLength = 5;

using grMultipleChoiceAsk = EncoderAsks<&GetCurrentGrMultipleChoiceEncoder>;

} // namespace

// ----- fields

int DGrMultipleChoice::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrMultipleChoice*>(object);
    // The first six indexes are the single fields in the list below. The number 6 here and in the
    // subtraction further down must match the length of that list, or fields would be skipped or
    // reported twice.
    if (index < 6)
        return PickField(ref, index,
                         {&o->m_IO, &o->m_Adjust, &o->m_Frame, &o->m_TextColor, &o->m_BgColor, &o->m_SecurityLevel});
    // The reference is cleared before the range test, so an index past the end leaves no field
    // from an earlier call in it.
    ref.Reset();
    const int i = index - 6;
    // Eight choices with two fields each take indexes 6 to 21; from 22 on the enumeration ends
    // with 0.
    if (i >= 2 * kChoices)
        return 0;
    // Text and Man of each choice together.
    const int choice = i / 2;
    // Even offsets are texts and odd ones flags: index 6 gives the text of choice 0, index 9 gives
    // offset 3 and so the flag of choice 1. The cast gives both arms of the conditional one
    // pointer type.
    ref.field = i % 2 == 0 ? static_cast<DDataField*>(&o->m_Text[choice]) : &o->m_Man[choice];
    // The two fields of a choice carry the same array index, which tells the eight elements of
    // each array apart.
    ref.arrayIndex = choice;
    return 1;
}

const FieldAsk DGrMultipleChoice::AskIO = grMultipleChoiceAsk::Listed<&TOGrMultipleChoice::CheckIO>();
const FieldAsk DGrMultipleChoice::AskAdjust = grMultipleChoiceAsk::Listed<&TOGrMultipleChoice::CheckAdjust>();
const FieldAsk DGrMultipleChoice::AskFrame =
    grMultipleChoiceAsk::Row<&TOGrMultipleChoice::IsFrameSupported, &TOGrMultipleChoice::CheckFrame>();
const FieldAsk DGrMultipleChoice::AskTextColor =
    grMultipleChoiceAsk::Row<&TOGrMultipleChoice::IsTextColorSupported, &TOGrMultipleChoice::CheckTextColor>();
const FieldAsk DGrMultipleChoice::AskBgColor =
    grMultipleChoiceAsk::Row<&TOGrMultipleChoice::IsBgColorSupported, &TOGrMultipleChoice::CheckBgColor>();
const FieldAsk DGrMultipleChoice::AskMan = grMultipleChoiceAsk::Listed<>();
const FieldAsk DGrMultipleChoice::AskText =
    grMultipleChoiceAsk::Listed<&TOGrMultipleChoice::CheckChoiceText, &ValidAsText>().Longest(
        &grMultipleChoiceAsk::Number<&TOGrMultipleChoice::GetMaxTextLength>);

// ----- the multiple choice

DGrMultipleChoice::DGrMultipleChoice() { ApplyDefaults(); }

DGrMultipleChoice::DGrMultipleChoice(int x, int y) : DGrDynText(x, y) { ApplyDefaults(); }

void DGrMultipleChoice::ApplyDefaults()
{
    // What a multiple choice keeps on a terminal without its encoder.
    m_Adjust.SetValue(DFTextAdjust::Left);
    m_Frame.SetValue(DFFrame::NoFrame);
    // Runs after the plain values so that the encoder's own defaults are the ones that remain.
    ByEncoder<&GetCurrentGrMultipleChoiceEncoder, &TOGrMultipleChoice::SetDefaults>(this);
}

DEFINE_ENCODED_KIND_CHECKS(DGrMultipleChoice, DGrObject, GetCurrentGrMultipleChoiceEncoder)

int DGrMultipleChoice::Verify(void*)
{
    return VerifyWithAddress(CheckedByEncoder<&GetCurrentGrMultipleChoiceEncoder, &TOGrMultipleChoice::Verify>(this),
                             m_IO);
}

int DGrMultipleChoice::GetCharCount() const
{
    TOGrMultipleChoice* e = GetCurrentGrMultipleChoiceEncoder();
    // Property texts can widen the object only where the model supports a text width; otherwise
    // just the object's own texts below count.
    int n = e && e->SupportsTextWidth()
                ? GetLongestPropertyText({"TEXT0", "TEXT1", "TEXT2", "TEXT3", "TEXT4", "TEXT5", "TEXT6", "TEXT7"})
                : 0;
    for (const TextField& text : m_Text)
        n = std::max(n, text.GetTextLength());
    // The cap comes before the test for empty, so the placeholder length of 5 is not itself cut to
    // the encoder's limit. Texts of 3 and 12 with a limit of 10 give 10.
    if (e)
        n = std::min(n, e->GetMaxTextLength());
    return n == 0 ? kMultipleChoicePlaceholderLength : n;
}

int DGrMultipleChoice::GetTransferCharCount() const
{
    TOGrMultipleChoice* e = GetCurrentGrMultipleChoiceEncoder();
    return e && e->SupportsTextWidth() ? GetCharCount() : 0;
}

void DGrMultipleChoice::Draw() { ByEncoder<&GetCurrentGrMultipleChoiceEncoder, &TOGrMultipleChoice::Draw>(this); }

int DGrMultipleChoice::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        // The address stands in a row of its own, followed by one line per choice; a failure at
        // any of them ends the printing with 0.
        if (!PrintRow(formatter, IDS_GR_MULTIPLE_CHOICE, m_IO.FormatWithController(0), "", ""))
            return 0;
        const CString man = LoadResString(IDS_MAN);
        // Choices are numbered from 0, the register value that shows them. The flag column stays
        // empty for a choice that is not maneuverable, but its tabs are still written so that the
        // columns line up.
        for (int i = 0; i < kChoices; ++i) {
            // The columns of PrintColumns, the text of the current language.
            const CStringW line =
                CPrintFormatter::PrintedAnsi(CFormat("   \t\t\t\t%1d\t", i).c_str()) +
                CPrintFormatter::PrintedText(m_Text[i]) +
                CPrintFormatter::PrintedAnsi(CFormat("\t%s\t\t\t", m_Man[i].GetValue() ? man.c_str() : "").c_str());
            if (!formatter->PrintTextLine(line))
                return 0;
        }
        return 1;
    }
    if (!PrintHeading(formatter, IDS_GR_MULTIPLE_CHOICE) ||
        !PrintIOFieldById(formatter, IDS_GRCHOICE_ANALOG_SIGNAL, m_IO, ""))
        return 0;
    const CString label = LoadResString(IDS_GRCHOICE_TEXT);
    const CString maneuverable = LoadResString(IDS_GRCHOICE_MANEUVERABLE);
    for (int i = 0; i < kChoices; ++i) {
        // Each part is converted to wide text by itself: the choice text through PrintedText, the
        // loaded resource string through PrintedAnsi.
        const CStringW value = CPrintFormatter::PrintedText(m_Text[i]) + u"\t\t" +
                               CPrintFormatter::PrintedAnsi(m_Man[i].GetValue() ? maneuverable.c_str() : "");
        // The label carries the number of the choice, so the eight lines run from the label with 0
        // to the label with 7.
        if (!formatter->PrintTextFieldLine(CFormat("%s %d", label.c_str(), i).c_str(), value))
            return 0;
    }
    if (!formatter->PrintFieldById(IDS_GRCHOICE_FONT_SIZE, m_Font.GetCurrentSizeText()) ||
        !PrintFrameField(formatter, IDS_GRCHOICE_FRAME, m_Frame) ||
        !formatter->PrintDataFieldById(IDS_GRCHOICE_ADJUSTMENT, &m_Adjust))
        return 0;
    // A security level the terminal does not support is left out and does not count as a failure.
    if (m_SecurityLevel.IsSupportedByTerminal() &&
        !formatter->PrintDataFieldById(IDS_GRCHOICE_SECURITY_LEVEL, &m_SecurityLevel))
        return 0;
    return 1;
}
