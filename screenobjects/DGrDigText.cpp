#include "screenobjects/DGrDigText.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrDigText.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"

#include <algorithm>

IMPLEMENT_SERIAL(DGrDigText, DGrDynText, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrDigText, DGrDynText)
REGISTER_OBJECT_FACTORY(DGrDigText, kKindGrDigText);

namespace {

// The width of the placeholder a digital text without texts shows.
constexpr int kDigTextPlaceholderLength = 5;

using grDigTextAsk = EncoderAsks<&GetCurrentGrDigTextEncoder>;

} // namespace

// ----- fields

int DGrDigText::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrDigText*>(object);
    return PickField(ref, index,
                     {&o->m_IO, &o->m_TextOff, &o->m_TextOn, &o->m_Man, &o->m_Frame, &o->m_Adjust, &o->m_TextColor,
                      &o->m_BgColor, &o->m_SecurityLevel, &o->m_Frame});
}

const FieldAsk DGrDigText::AskIO = grDigTextAsk::Listed<&TOGrDigText::CheckIO>();
const FieldAsk DGrDigText::AskMan = grDigTextAsk::Listed<>();
const FieldAsk DGrDigText::AskFrame = grDigTextAsk::Listed<&TOGrDigText::CheckFrame>();
const FieldAsk DGrDigText::AskAdjust = grDigTextAsk::Listed<&TOGrDigText::CheckAdjust>();
const FieldAsk DGrDigText::AskTextColor =
    grDigTextAsk::Row<&TOGrDigText::IsTextColorSupported, &TOGrDigText::CheckTextColor>();
const FieldAsk DGrDigText::AskBgColor =
    grDigTextAsk::Row<&TOGrDigText::IsBgColorSupported, &TOGrDigText::CheckBgColor>();
const FieldAsk DGrDigText::AskTextOff = grDigTextAsk::Listed<&TOGrDigText::CheckTextOff, &ValidAsText>().Longest(
    &grDigTextAsk::Number<&TOGrDigText::GetMaxTextLength>);
const FieldAsk DGrDigText::AskTextOn = grDigTextAsk::Listed<&TOGrDigText::CheckTextOn, &ValidAsText>().Longest(
    &grDigTextAsk::Number<&TOGrDigText::GetMaxTextLength>);

// ----- the digital text

DGrDigText::DGrDigText() { ApplyDefaults(); }

DGrDigText::DGrDigText(int x, int y) : DGrDynText(x, y) { ApplyDefaults(); }

void DGrDigText::ApplyDefaults()
{
    // What a digital text keeps on a terminal without its encoder.
    m_Adjust.SetValue(DFTextAdjust::Left);
    m_Frame.SetValue(DFFrame::NoFrame);
    ByEncoder<&GetCurrentGrDigTextEncoder, &TOGrDigText::SetDefaults>(this);
}

DEFINE_ADDRESSED_KIND_CHECKS(DGrDigText, DGrObject, GetCurrentGrDigTextEncoder, TOGrDigText::Verify)

int DGrDigText::GetCharCount() const
{
    int n = GetLongestPropertyText({"TEXT_OFF", "TEXT_ON"});
    n = std::max({n, m_TextOn.GetTextLength(), m_TextOff.GetTextLength()});
    if (TOGrDigText* e = GetCurrentGrDigTextEncoder())
        n = std::min(n, e->GetMaxTextLength());
    return n == 0 ? kDigTextPlaceholderLength : n;
}

int DGrDigText::GetTransferCharCount() const
{
    TOGrDigText* e = GetCurrentGrDigTextEncoder();
    return e && e->SupportsTextWidth() ? GetCharCount() : 0;
}

void DGrDigText::Draw() { ByEncoder<&GetCurrentGrDigTextEncoder, &TOGrDigText::Draw>(this); }

int DGrDigText::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        CStringW texts = FormatOnOffTexts(m_TextOn, m_TextOff) + u" ";
        if (m_Man.GetValue())
            texts += CPrintFormatter::PrintedAnsi(LoadResString(IDS_MAN));
        return PrintRow(formatter, IDS_GR_DIGITAL_TEXT, m_IO.FormatWithController(0), texts, "");
    }
    return PrintHeading(formatter, IDS_GR_DIGITAL_TEXT) &&
                   PrintIOFieldById(formatter, IDS_GRDIG_DIGITAL_SIGNAL, m_IO, "") &&
                   formatter->PrintTextFieldById(IDS_GRDIG_TEXT_1, m_TextOn) &&
                   formatter->PrintTextFieldById(IDS_GRDIG_TEXT_0, m_TextOff) &&
                   formatter->PrintFieldById(IDS_GRDIG_FONT_SIZE, m_Font.GetCurrentSizeText()) &&
                   PrintYesNoLineById(formatter, IDS_GRDIG_MANEUVERABLE, m_Man.GetValue()) &&
                   PrintFrameField(formatter, IDS_GRDIG_FRAME, m_Frame) &&
                   formatter->PrintDataFieldById(IDS_GRDIG_ADJUSTMENT, &m_Adjust) &&
                   formatter->PrintDataFieldById(IDS_GRDIG_SECURITY_LEVEL, &m_SecurityLevel)
               ? 1
               : 0;
}
