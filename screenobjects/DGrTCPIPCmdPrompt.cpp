/*
 * Ties a text console object to the current terminal's prompt encoder, which sets its defaults,
 * checks it, measures it, fits it to a rectangle and draws it. The object holds the colours, cell
 * counts, frame and key texts that the encoder works on, and lists them through one field
 * enumeration.
 */
#include "screenobjects/DGrTCPIPCmdPrompt.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrTCPIPCmdPrompt.h"
#include "platform/base/Archive.h"
#include "project/DFunc.h"
#include "screenobjects/EncoderCheck.h"

IMPLEMENT_SERIAL(DGrTCPIPCmdPrompt, DGrDynTextFixedFont, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrTCPIPCmdPrompt, DGrDynTextFixedFont)
REGISTER_OBJECT_FACTORY(DGrTCPIPCmdPrompt, kKindGrTCPIPCmdPrompt);

namespace {

using grTCPIPCmdPromptAsk = EncoderAsks<&GetCurrentTCPIPCmdPromptEncoder>;

} // namespace

// ----- fields

int DGrTCPIPCmdPrompt::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrTCPIPCmdPrompt*>(object);
    DDataField* const fields[] = {&o->m_TextColor, &o->m_BgColor, &o->m_Rows,
                                  &o->m_Columns,   &o->m_Frame,   &o->m_EnableAccKeys};
    // Derived from the array, so a field added there moves the key texts up by itself. With 6
    // plain fields, index 6 is key text 0, index 9 is key text 3, and index 10 is out of range.
    constexpr int plain = int(std::size(fields));
    // Cleared before the range test, so a rejected index leaves no old field in ref.
    ref.Reset();
    if (index < 0 || index >= plain + kAccKeys)
        return 0;
    if (index < plain) {
        ref.field = fields[index];
    } else {
        // The key texts last, each as an array line with its index.
        ref.field = &o->m_AccText[index - plain];
        ref.arrayIndex = index - plain;
    }
    return 1;
}

// The two colours are asked with a support question as well as a check, since a model may lack
// them; the rows below are simply listed.
const FieldAsk DGrTCPIPCmdPrompt::AskTextColor =
    grTCPIPCmdPromptAsk::Row<&TOGrTCPIPCmdPrompt::IsTextColorSupported, &TOGrTCPIPCmdPrompt::CheckTextColor>();
const FieldAsk DGrTCPIPCmdPrompt::AskBgColor =
    grTCPIPCmdPromptAsk::Row<&TOGrTCPIPCmdPrompt::IsBgColorSupported, &TOGrTCPIPCmdPrompt::CheckBgColor>();
const FieldAsk DGrTCPIPCmdPrompt::AskRows = grTCPIPCmdPromptAsk::Listed<&TOGrTCPIPCmdPrompt::CheckRows>();
const FieldAsk DGrTCPIPCmdPrompt::AskColumns = grTCPIPCmdPromptAsk::Listed<&TOGrTCPIPCmdPrompt::CheckColumns>();
const FieldAsk DGrTCPIPCmdPrompt::AskFrame = grTCPIPCmdPromptAsk::Listed<&TOGrTCPIPCmdPrompt::CheckFrame>();
const FieldAsk DGrTCPIPCmdPrompt::AskEnableAccKeys = grTCPIPCmdPromptAsk::Listed<>();
// One row serves all the key texts.
const FieldAsk DGrTCPIPCmdPrompt::AskAccText =
    grTCPIPCmdPromptAsk::Listed<&TOGrTCPIPCmdPrompt::CheckAccText>().AndOwn();

// ----- the prompt

DGrTCPIPCmdPrompt::DGrTCPIPCmdPrompt()
{
    ByEncoder<&GetCurrentTCPIPCmdPromptEncoder, &TOGrTCPIPCmdPrompt::SetDefaults>(this);
}

DEFINE_CHECKED_KIND_CHECKS(DGrTCPIPCmdPrompt, DGrObject, GetCurrentTCPIPCmdPromptEncoder, TOGrTCPIPCmdPrompt::Verify)

int DGrTCPIPCmdPrompt::GetWidth() const
{
    // Size is asked anew at each call rather than stored, so it follows changes to the fields and
    // the terminal; 0 is the fallback answer.
    return AnsweredByEncoder<&GetCurrentTCPIPCmdPromptEncoder, &TOGrTCPIPCmdPrompt::GetWidth>(0, this);
}

int DGrTCPIPCmdPrompt::GetHeight() const
{
    return AnsweredByEncoder<&GetCurrentTCPIPCmdPromptEncoder, &TOGrTCPIPCmdPrompt::GetHeight>(0, this);
}

void DGrTCPIPCmdPrompt::SetRect(const DRect& r)
{
    // The encoder fits the object to the rectangle by choosing a font, so the resulting size can
    // differ from the one asked for.
    ByEncoder<&GetCurrentTCPIPCmdPromptEncoder, &TOGrTCPIPCmdPrompt::FitRect>(this, r);
}

void DGrTCPIPCmdPrompt::Draw() { ByEncoder<&GetCurrentTCPIPCmdPromptEncoder, &TOGrTCPIPCmdPrompt::Draw>(this); }
