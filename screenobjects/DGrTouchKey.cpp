/*
 * Supplies the touch key's choice tables, its field list and the operations that depend on the
 * current terminal. The field list in touchKeyFields changes with the key's action and key type,
 * and the same list drives the resetting of unsupported fields through EnumFields. The FieldAsk
 * rows tie fields to questions put to the model's encoder, which is looked up through
 * GetCurrentGrTouchKeyEncoder at the time of use rather than kept in the object. Verifying,
 * fitting and drawing go to that encoder too. Without one the key counts as unsupported, and
 * RemoveUnsupported may then leave a key box in its place.
 */
#include "screenobjects/DGrTouchKey.h"

#include "docmodel/BlockReferences.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrKeys.h"
#include "platform/base/Archive.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DFunc.h"
#include "project/DGraphicBlock.h"
#include "project/DKey.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/EncoderCheck.h"
#include "terminals/Terminal.h"

#include <algorithm>

IMPLEMENT_SERIAL(DGrTouchKey, DGrDynFreeSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrTouchKey, DGrDynFreeSize)
REGISTER_OBJECT_FACTORY(DGrTouchKey, kKindGrTouchKey);

// ===== actions and key types

namespace {

// The function keys' keywords and display texts, numbered for touch keys.
EnumEntry g_actions[] = {
    {TouchKeyAction::IO, "I/O", "I/O", 0, 0},
    {TouchKeyAction::RecRead, "Load recipe", "RecRead", 0, 0},
    {TouchKeyAction::RecWrite, "Save recipe", "RecWrite", 0, 0},
    {TouchKeyAction::RecDelete, "Delete recipe", "RecDelete", 0, 0},
    {TouchKeyAction::RecAppend, "Append recipe", "RecAppend", 0, 0},
    {TouchKeyAction::Login, "Login to specified security level", "Login", 0, 0},
    {TouchKeyAction::Logout, "Logout", "Logout", 0, 0},
    {TouchKeyAction::LogSet, "Change login password", "LogSet", 0, 0},
    {TouchKeyAction::PageUp, "Scroll one page up", "PageUp", 0, 0},
    {TouchKeyAction::PageDown, "Scroll one page down", "PageDown", 0, 0},
    {TouchKeyAction::ZoomUp, "Zoom up text size", "ZoomUp", 0, 0},
    {TouchKeyAction::ZoomDown, "Zoom down text size", "ZoomDown", 0, 0},
    {TouchKeyAction::RecToCard, "Save recipe on memory card", "RecToCard", 0, 0},
    {TouchKeyAction::RecFromCard, "Load recipe from memory card", "RecFromCard", 0, 0},
    {TouchKeyAction::RecDeleteCard, "Erase recipe on memory card", "RecDeleteCard", 0, 0},
    {TouchKeyAction::ProjToCard, "Save project on memory card", "ProjToCard", 0, 0},
    {TouchKeyAction::ProjFromCard, "Load project from memory card", "ProjFromCard", 0, 0},
    {TouchKeyAction::ProjDeleteCard, "Erase project on memory card", "ProjDeleteCard", 0, 0},
    {TouchKeyAction::AlarmAck, "Acknowledge alarm", "AlarmAck", 0, 0},
    {TouchKeyAction::AlarmList, "Show alarm list", "AlarmList", 0, 0},
    {TouchKeyAction::AlarmInfo, "Jump to info block connected to the alarm", "AlarmInfo", 0, 0},
    {TouchKeyAction::Return, "Return to previous block", "Return", 0, 0},
    {TouchKeyAction::Main, "Jump to main block (block 0)", "Main", 0, 0},
    {TouchKeyAction::BlockJump, "Jump to specified block", "BlockJump", 0, 0},
    {TouchKeyAction::Increment, "Set digital obj/Increment analog obj", "Increment", 0, 0},
    {TouchKeyAction::Decrement, "Reset digital obj/Decrement analog obj", "Decrement", 0, 0},
    {TouchKeyAction::Info, "Show object info", "Info", 0, 0},
    {TouchKeyAction::Enter, "Enter", "Enter", 0, 0},
    {TouchKeyAction::Diag, "Show diagnostics page", "Diag", 0, 0},
    {TouchKeyAction::Connect, "TCP/IP Connect", "Connect", 0, 0},
    {TouchKeyAction::Disconnect, "TCP/IP Disconnect", "Disconnect", 0, 0},
    {TouchKeyAction::Macro, "Run macro", "Macro", 0, 0},
    {TouchKeyAction::RecCD, "Change recipe directory", "RecCD", 0, 0},
    {TouchKeyAction::RecMD, "Make recipe directory", "RecMD", 0, 0},
    {TouchKeyAction::RecDD, "Delete recipe directory", "RecDD", 0, 0},
};
// The count comes from the table itself, so a new action needs a row above but no change here. The
// rows stand in the order of the choice list, not in the order of the action numbers: RecRead is
// 15 yet comes second.
const EnumArray g_actionArray(g_actions, int(sizeof g_actions / sizeof g_actions[0]));

// "On" and "Off" stand behind Set and Reset, so a value is written with the
// first keyword of its entries.
EnumEntry g_types[] = {
    {TouchKeyType::Momentary, "Momentary", "Momentary", IDS_KEY_EVENT_MOMENTARY, 0},
    {TouchKeyType::Toggle, "Toggle", "Toggle", IDS_KEY_EVENT_TOGGLE, 0},
    {TouchKeyType::Set, "Set", "Set", IDS_KEY_EVENT_SET, 0},
    {TouchKeyType::Reset, "Reset", "Reset", IDS_KEY_EVENT_RESET, 0},
    {TouchKeyType::Grouped, "Grouped", "Grouped", IDS_KEY_EVENT_GROUPED, 0},
    {TouchKeyType::SetAnalog, "Set Analog", "SetAnalog", IDS_KEY_EVENT_SET_ANALOG, 0},
    {TouchKeyType::IncAnalog, "Inc Analog", "IncAnalog", IDS_KEY_EVENT_INC_ANALOG, 0},
    {TouchKeyType::DecAnalog, "Dec Analog", "DecAnalog", IDS_KEY_EVENT_DEC_ANALOG, 0},
    {TouchKeyType::Set, "Set", "On", IDS_KEY_EVENT_SET, 0},
    {TouchKeyType::Reset, "Reset", "Off", IDS_KEY_EVENT_RESET, 0},
    {TouchKeyType::InpAnalog, "Input Analog", "InpAnalog", IDS_KEY_EVENT_INPUT_ANALOG, 0},
};
// Eleven rows cover nine values, because Set and Reset appear twice. The rows with "On" and "Off"
// have to stay behind the first pair, or the written keyword would change.
const EnumArray g_typeArray(g_types, int(sizeof g_types / sizeof g_types[0]));

EnumEntry g_buttons[] = {
    {DGrTouchKey::Circular, "Circular", "Circular", 0, 0},
    {DGrTouchKey::Rectangular, "Rectangular", "Rectangular", 0, 0},
    {DGrTouchKey::Invisible, "Invisible", "Invisible", 0, 0},
};
const EnumArray g_buttonArray(g_buttons, int(sizeof g_buttons / sizeof g_buttons[0]));

using grTouchKeyAsk = EncoderAsks<&GetCurrentGrTouchKeyEncoder>;

// A label line holds up to 40 characters on every model.
int touchKeyLabelLength() { return 40; }

// The font is the terminal's to check.
int touchKeyFontValid(const DDataField& font)
{
    // Answers 0 when there is no terminal or the terminal has no touch-key encoder. The cast
    // relies on this check being used for the Font row alone, whose field is a DFFont.
    Terminal* t = GetTerminal();
    return t && GetCurrentGrTouchKeyEncoder() ? SetErrorCode(t->ValidateFont(static_cast<const DFFont&>(font))) : 0;
}

} // namespace

const EnumArray& TouchKeyAction::GetArray() { return PrepareEnumArray(g_actionArray); }
const EnumArray& TouchKeyType::GetArray() { return PrepareEnumArray(g_typeArray); }

// ===== fields

namespace {

// Maps a running index to a field in three stretches: 0 to 4 are the text lines, 5 to 15 the
// eleven fixed fields, and from 16 on comes a tail that depends on the key. For an I/O key of type
// InpAnalog, index 17 becomes 12 after the texts and 1 after the fixed fields, which is
// m_MinValue. Type and IOEvent sit at 5 and 9, ahead of the tail, so a pass in index order that
// fills the fields has both values before it gets there.
int touchKeyFields(DGrTouchKey* o, int index, FieldRef& ref)
{
    // Clears what an earlier call left in the reference, so that a field that is not a text line
    // does not inherit an old array index.
    ref.Reset();
    if (index < DGrTouchKey::kTextLines) {
        ref.field = &o->m_Text[index];
        ref.arrayIndex = index;
        return 1;
    }
    index -= DGrTouchKey::kTextLines;
    // The 11 here and in the subtraction below must equal the number of fields in the list. A
    // field added to the list without changing both would be unreachable or shift the tail.
    if (index < 11)
        return PickField(ref, index,
                         {&o->m_Type, &o->m_SecurityLevel, &o->m_BgColor, &o->m_ButtonType, &o->m_IOEvent, &o->m_Symbol,
                          &o->m_SymbolPosition, &o->m_TextPosition, &o->m_TextColor, &o->m_Adjust, &o->m_Font});
    index -= 11;
    // The tail by the action and the key type.
    const int action = o->m_Type.GetValue();
    // Read for every action, but it decides the tail of I/O keys alone; a block jump or a macro
    // key ignores whatever key type it still holds.
    const int keyType = o->m_IOEvent.GetValue();
    if (action == TouchKeyAction::BlockJump)
        return PickField(ref, index, {&o->m_BlockNo});
    if (action == TouchKeyAction::Macro)
        return PickField(ref, index, {&o->m_Value});
    // Actions such as Login or PageUp have no tail, so their fields end at index 15.
    if (action != TouchKeyAction::IO)
        return 0;
    // True for the values 5 to 8, Grouped to DecAnalog. InpAnalog is 9 and falls outside, which is
    // why it gets its own branch with the range, offset and gain.
    if (TouchKeyType::TakesEventValue(keyType))
        return PickField(ref, index, {&o->m_IO, &o->m_EventValue});
    if (keyType == TouchKeyType::InpAnalog)
        return PickField(ref, index, {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_Offset, &o->m_Gain});
    // Momentary, Toggle, Set and Reset need nothing beyond the address.
    return PickField(ref, index, {&o->m_IO});
}

} // namespace

int DGrTouchKey::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The tail follows the action and the key type.
    return VaryingField(ref, touchKeyFields(static_cast<DGrTouchKey*>(object), index, ref));
}

const FieldAsk DGrTouchKey::AskBgColor = grTouchKeyAsk::Listed<&TOGrTouchKey::ValidateBgColor>();
const FieldAsk DGrTouchKey::AskSymbolPosition = grTouchKeyAsk::Row<&TOGrTouchKey::SupportsSymbolPosition>();
const FieldAsk DGrTouchKey::AskTextPosition = grTouchKeyAsk::Row<&TOGrTouchKey::SupportsTextPosition>();
const FieldAsk DGrTouchKey::AskTextColor = grTouchKeyAsk::Row<&TOGrTouchKey::SupportsTextColor>();
const FieldAsk DGrTouchKey::AskAdjust = grTouchKeyAsk::Row<&TOGrTouchKey::SupportsAdjust>();
const FieldAsk DGrTouchKey::AskIO = grTouchKeyAsk::Listed<&TOGrTouchKey::ValidateIO>();
const FieldAsk DGrTouchKey::AskEventValue = grTouchKeyAsk::Row<&TOGrTouchKey::SupportsEventValue>();
const FieldAsk DGrTouchKey::AskMinValue =
    grTouchKeyAsk::Row<&TOGrTouchKey::SupportsMinValue, nullptr, &TOGrTouchKey::ValidateMinValue>();
const FieldAsk DGrTouchKey::AskMaxValue =
    grTouchKeyAsk::Row<&TOGrTouchKey::SupportsMaxValue, nullptr, &TOGrTouchKey::ValidateMaxValue>();
const FieldAsk DGrTouchKey::AskOffset =
    grTouchKeyAsk::Row<&TOGrTouchKey::SupportsOffset, nullptr, &TOGrTouchKey::ValidateOffset>();
const FieldAsk DGrTouchKey::AskGain =
    grTouchKeyAsk::Row<&TOGrTouchKey::SupportsGain, nullptr, &TOGrTouchKey::ValidateGain>();
// The 40 characters limit a single stored line. GetMaxTextLength applies the encoder's own limit
// separately, and that one may differ.
const FieldAsk DGrTouchKey::AskText = grTouchKeyAsk::Row<&TOGrTouchKey::SupportsText>().Longest(&touchKeyLabelLength);
const FieldAsk DGrTouchKey::AskType = grTouchKeyAsk::Listed<&TOGrTouchKey::ValidateType>().AndOwn();
const FieldAsk DGrTouchKey::AskButtonType = grTouchKeyAsk::Listed<&TOGrTouchKey::ValidateButtonType>();
const FieldAsk DGrTouchKey::AskIOEventType = grTouchKeyAsk::Listed<&TOGrTouchKey::ValidateIOEvent>().AndOwn();
const FieldAsk DGrTouchKey::AskSymbol =
    grTouchKeyAsk::Row<&TOGrTouchKey::SupportsSymbol, &TOGrTouchKey::ValidateSymbol>().AndOwn();
// The encoder's place is left null because the font is checked by the terminal, through
// touchKeyFontValid.
const FieldAsk DGrTouchKey::AskFont = grTouchKeyAsk::Listed<nullptr, &touchKeyFontValid>();
const FieldAsk DGrTouchKey::AskBlockNo = grTouchKeyAsk::Listed<&TOGrTouchKey::ValidateBlockNo>().AndOwn();
const FieldAsk DGrTouchKey::AskValue =
    grTouchKeyAsk::Row<&TOGrTouchKey::SupportsValue, &TOGrTouchKey::ValidateValue>().AndOwn();

const EnumArray& DGrTouchKey::ButtonTypes() { return PrepareEnumArray(g_buttonArray); }

// ===== the touch key

DGrTouchKey::DGrTouchKey()
{
    // These values are set before the encoder is asked, so that ResetDefaults can overwrite them
    // with the model's own. In the reverse order they would undo the model's defaults. The range
    // -32768 to 32767 is that of a signed 16-bit word, and a gain of 1 leaves a value unscaled.
    m_SymbolPosition.SetValue(DFPlacement::MidCenter);
    m_TextPosition.SetValue(DFPlacement::MidCenter);
    m_EventValue.SetText("0");
    m_MinValue.SetValue(-32768.0);
    m_MaxValue.SetValue(32767.0);
    m_Gain.SetValue(1.0);
    ByEncoder<&GetCurrentGrTouchKeyEncoder, &TOGrTouchKey::ResetDefaults>(this);
}

int DGrTouchKey::IsSupportedByTerminal() const { return GetCurrentGrTouchKeyEncoder() ? 1 : 0; }

int DGrTouchKey::Verify(void*)
{
    return LogCheckResult(CheckedByEncoder<&GetCurrentGrTouchKeyEncoder, &TOGrTouchKey::Verify>(this)) ? 1 : 0;
}

// The base class is asked first. Beyond that, a key stays unjudged when the terminal has no
// touch-key encoder and cannot judge key boxes either, since it is then unknown whether the key
// could be converted to one.
int DGrTouchKey::IsUnjudgedByTerminal() const
{
    if (DGrDynFreeSize::IsUnjudgedByTerminal())
        return 1;
    Terminal* t = GetTerminal();
    return t && !IsSupportedByTerminal() && t->IsObjectKindUnjudged(kKindGrKeyBox) ? 1 : 0;
}

// Takes one of three ways: conversion to a key box, leaving the key untouched, or resetting the
// fields the model lacks. With apply at 0 the first two are skipped, so a trial call neither
// replaces the key nor changes its place.
int DGrTouchKey::RemoveUnsupported(int apply)
{
    Terminal* t = GetTerminal();
    // A parent is required because the replacement has to be put somewhere, and the key box
    // encoder because a box would otherwise be just as unsupported as the key.
    if (apply && GetParent() && !IsSupportedByTerminal() && t && t->GetEncoder(kKindGrKeyBox)) {
        // One key position at the touch key's place and width, refitted by
        // the key box's rule.
        auto box = std::make_unique<DGrKeyBox>();
        // Position, width and background colour are carried over. Height, texts, symbol and action
        // are not, so what the key did is no longer described by the box.
        box->SetX(GetX());
        box->SetY(GetY());
        box->SetWidth(GetWidth());
        box->m_Positions.SetValue(1);
        box->m_BgColor.SetValue(m_BgColor.GetValue());
        // The box is handed over here and must not be used afterwards. The return follows at once,
        // so the fields of the replaced key are not reset.
        LeaveReplacementBy(std::move(box));
        return 1;
    }
    if (apply && !GetGraphicBlock() && !IsSupportedByTerminal())
        return 1;
    const int changed = DGrObject::RemoveUnsupported(apply);
    // The reset stands first in the expression so that it runs even when the base class has
    // already reported a change; with the operands swapped, the || would skip it.
    return ResetUnsupportedFields(apply, this, &DGrTouchKey::EnumFields) || changed ? 1 : 0;
}

// Turns the action into a KeyLead and lets AddKeyBlockRefs find the blocks it leads to. In block
// 3, a BlockJump key with BlockNo 12 passes 3 as the source and a Block lead with 12. Actions that
// lead to no block pass the lead as constructed. A key outside a graphic block has no source and
// answers 0.
int DGrTouchKey::CollectBlockRefs(BlockDiagram* diagram)
{
    DGraphicBlock* block = GetGraphicBlock();
    if (!block)
        return 0;
    KeyLead lead;
    switch (m_Type.GetValue()) {
    case TouchKeyAction::BlockJump:
        lead = {KeyLead::Block, unsigned(m_BlockNo.GetValue())};
        break;
    case TouchKeyAction::AlarmList:
        lead.kind = KeyLead::AlarmBlock;
        break;
    case TouchKeyAction::Main:
        lead.kind = KeyLead::MainBlock;
        break;
    case TouchKeyAction::Macro:
        lead = {KeyLead::MacroJumps, 0, int(m_Value.GetValue())};
        break;
    case TouchKeyAction::IO:
        // Without an address there is no signal to look for, so the lead stays as constructed.
        if (!m_IO.IsEmpty())
            lead.kind = KeyLead::SignalBlocks;
        break;
    default:
        break;
    }
    // The lambda picks the blocks whose display address equals the key's. It tests for an empty
    // address first, so a block without one is not taken for a match.
    return AddKeyBlockRefs(diagram, this, block->GetNo(), lead, 4, 5, [this](const DBlock& other) {
        return !other.m_IODisplay.IsEmpty() && other.m_IODisplay.IsEqual(m_IO);
    });
}

int DGrTouchKey::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return formatter ? PrintFields(formatter) : 0;
}

// The encoder gets the first say on the rectangle. If it does not handle it, the rectangle is
// stored as given. StoreRect calls the base class directly, so an encoder can use it while fitting
// without coming back into this method.
void DGrTouchKey::SetRect(const DRect& r)
{
    if (!ByEncoder<&GetCurrentGrTouchKeyEncoder, &TOGrTouchKey::FitRect>(this, r))
        StoreRect(r);
}

int DGrTouchKey::GetTextLineCount() const
{
    for (int i = kTextLines; i > 0; --i)
        if (m_Text[i - 1].GetTextLength() > 0)
            return i;
    return 0;
}

// Starts with the texts that properties can supply, then raises the result to the longest stored
// line, and finally caps it. With a longest text of 25 and an encoder limit of 20 the answer is
// 20. Without an encoder the cap is 0, and so is the answer.
int DGrTouchKey::GetMaxTextLength() const
{
    int n = LongestPropertyText(this, {"TEXT0", "TEXT1", "TEXT2", "TEXT3", "TEXT4"});
    for (const TextField& text : m_Text)
        n = std::max(n, text.GetTextLength());
    TOGrTouchKey* e = GetCurrentGrTouchKeyEncoder();
    return std::min(n, e ? e->GetMaxTextLength() : 0);
}

void DGrTouchKey::Draw() { ByEncoder<&GetCurrentGrTouchKeyEncoder, &TOGrTouchKey::Draw>(this); }
