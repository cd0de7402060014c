/*
 * Implements a button that jumps to a block chosen by number, leaving defaults, limits, checks and
 * drawing to the jump encoder of the current terminal. The encoder is fetched anew at each use and
 * never kept in the object, so each method that needs it also has a result for a terminal without
 * one. Construction sets plain defaults and lets the encoder replace them; later the verification,
 * text geometry and drawing ask the encoder again. Reference collection and printing need no
 * encoder and work from the stored block number, looking the target up only for its name.
 */
#include "screenobjects/DGrJump.h"

#include "docmodel/BlockReferences.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrJump.h"
#include "platform/base/Archive.h"
#include "project/DBlockContainer.h"
#include "project/DFunc.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/alarms.h"

#include <algorithm>

IMPLEMENT_SERIAL(DGrJump, DGrDynText, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrJump, DGrDynText)
REGISTER_OBJECT_FACTORY(DGrJump, kKindGrJump);

namespace {

using grJumpAsk = EncoderAsks<&GetCurrentGrJumpEncoder>;

} // namespace

// ----- fields

int DGrJump::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrJump*>(object);
    return PickField(
        ref, index,
        {&o->m_BlockNo, &o->m_Positions, &o->m_Adjust, &o->m_Frame, &o->m_Text, &o->m_TextColor, &o->m_BgColor});
}

// Listed rows name at most a check, while Row also names an encoder method that says whether the
// model has the field at all. The colours need Row because a model can have the jump without them.
const FieldAsk DGrJump::AskBlockNo = grJumpAsk::Listed<grJumpAsk::Unchecked>();
const FieldAsk DGrJump::AskPosition = grJumpAsk::Listed<&TOGrJump::CheckPositions>();
const FieldAsk DGrJump::AskAdjust = grJumpAsk::Listed<&TOGrJump::CheckAdjust>();
const FieldAsk DGrJump::AskFrame = grJumpAsk::Listed<&TOGrJump::CheckFrame>();
const FieldAsk DGrJump::AskTextColor = grJumpAsk::Row<&TOGrJump::IsTextColorSupported, &TOGrJump::CheckTextColor>();
const FieldAsk DGrJump::AskBgColor = grJumpAsk::Row<&TOGrJump::IsBgColorSupported, &TOGrJump::CheckBgColor>();
// The length limit is handed over as a function, so it is asked of the encoder in use and not
// fixed when this constant is built.
const FieldAsk DGrJump::AskText = grJumpAsk::Listed<>().Longest(&grJumpAsk::Number<&TOGrJump::GetMaxPositions>);

// ----- the jump

DGrJump::DGrJump() { ApplyDefaults(); }

DGrJump::DGrJump(int x, int y) : DGrDynText(x, y) { ApplyDefaults(); }

void DGrJump::ApplyDefaults()
{
    // What a jump keeps on a terminal without its encoder.
    m_Positions.SetValue(0);
    m_Adjust.SetValue(DFTextAdjust::Left);
    m_Frame.SetValue(DFFrame::NoFrame);
    // This must come last: the encoder may overwrite the plain values above, and in the reverse
    // order they would undo its choices.
    ByEncoder<&GetCurrentGrJumpEncoder, &TOGrJump::SetDefaults>(this);
}

DEFINE_ENCODED_KIND_CHECKS(DGrJump, DGrObject, GetCurrentGrJumpEncoder)

int DGrJump::Verify(void*)
{
    return LogCheckResult(CheckedByEncoder<&GetCurrentGrJumpEncoder, &TOGrJump::Verify>(this)) ? 1 : 0;
}

int DGrJump::CollectBlockRefs(BlockDiagram* diagram)
{
    // The reference starts at the holding block's number, so a jump outside a graphic block
    // records nothing. The target is not looked up, so a reference to an absent block is recorded
    // too.
    if (DGraphicBlock* block = GetGraphicBlock())
        AddBlockReference(diagram, block->GetNo(), unsigned(m_BlockNo.GetValue()), 1, this);
    return 0;
}

int DGrJump::GetCharCount() const
{
    int n = GetLongestPropertyText({"TEXT"});
    n = std::max(n, m_Text.GetTextLength());
    // Positions below 2 count as 1, so an empty button still has a width. With a text of 4, a
    // longest property text of 7, positions 10 and an encoder limit of 8, n goes 7, 7, 10 and ends
    // at 8; the limit has to be applied last to win over the positions.
    n = std::max(n, m_Positions.GetValue() < 2 ? 1 : m_Positions.GetValue());
    if (TOGrJump* e = GetCurrentGrJumpEncoder())
        n = std::min(n, e->GetMaxPositions());
    return n;
}

int DGrJump::GetTransferCharCount() const
{
    TOGrJump* e = GetCurrentGrJumpEncoder();
    return e && e->SupportsTextWidth() ? GetCharCount() : 0;
}

int DGrJump::GetMaxBlockNoLength() const
{
    return AnsweredByEncoder<&GetCurrentGrJumpEncoder, &TOGrJump::GetBlockNoLength>(0);
}

void DGrJump::Draw() { ByEncoder<&GetCurrentGrJumpEncoder, &TOGrJump::Draw>(this); }

CString DGrJump::GetTargetName() const
{
    DBlockContainer* blocks = GetBlockContainer();
    // A missing container and an unknown number both end as a null target and so as an empty name,
    // which the printing below accepts.
    DBlock* target = blocks ? blocks->FindBlock(unsigned(m_BlockNo.GetValue())) : nullptr;
    return target ? target->m_Name.GetText() : CString();
}

int DGrJump::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    const CString number = m_BlockNo.GetText();
    // For target 12 the compact row shows the name and "->12" in separate columns, while the long
    // form joins them as "12 " and the name.
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_GR_JUMP, "", GetTargetName(), "->" + number);
    // The chain stops at the first line that fails to print and returns 0; lines already printed
    // stay.
    return PrintHeading(formatter, IDS_GR_JUMP) &&
                   formatter->PrintFieldById(IDS_ALARM_JUMP_TO, number + " " + GetTargetName()) &&
                   formatter->PrintTextFieldById(IDS_JUMP_TEXT, m_Text) &&
                   formatter->PrintDataFieldById(IDS_JUMP_POSITIONS, &m_Positions) &&
                   formatter->PrintFieldById(IDS_JUMP_FONT_SIZE, m_Font.GetCurrentSizeText()) &&
                   PrintFrameField(formatter, IDS_JUMP_FRAME, m_Frame) &&
                   formatter->PrintDataFieldById(IDS_JUMP_ADJUSTMENT, &m_Adjust)
               ? 1
               : 0;
}
