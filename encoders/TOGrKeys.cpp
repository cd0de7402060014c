/*
 * Turns key boxes and touch keys into download records and back, and checks, fits, sizes and
 * previews them for the current terminal. Both record directions start from ResetDefaults: the
 * readers fill an object with it first, and the touch key's writer leaves out what equals it, so
 * the two ends have to agree on the defaults. Writer and reader walk the same fields in the same
 * order under the same model conditions. Model classes change the outcome by overriding limits,
 * field switches and validators, which the shared base code calls. Edges in records and rectangles
 * are inclusive, so a width is right - left + 1.
 */
#include "encoders/TOGrKeys.h"

#include "docmodel/DFColor.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOGrBases.h"
#include "encoders/TOKeyModels.h"
#include "platform/base/Profile.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrTouchKey.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

TOGrKeyBox* GetCurrentGrKeyBoxEncoder() { return CurrentEncoder<TOGrKeyBox>(&Terminal::GetGrKeyBoxEncoder); }

TOGrTouchKey* GetCurrentGrTouchKeyEncoder() { return CurrentEncoder<TOGrTouchKey>(&Terminal::GetGrTouchKeyEncoder); }

// ===== key box

IMPLEMENT_RECORD_IO(TOGrKeyBox, DGrKeyBox, WriteFields, ReadFields)

int TOGrKeyBox::GetSize(const DBase*)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    // The three coordinates are left, top and right; the bottom edge follows from the number of
    // positions and takes no room. With 2-byte coordinates and no overheads this gives 3 * 2 + 5 =
    // 11, or 9 without a digital property encoder.
    const int size = 3 * t->GetCoordinateSize() + t->GetObjectOverheadB() + t->GetObjectOverheadA() + 5;
    return t->GetDigitalPropertyEncoder() ? size : size - 2;
}

int TOGrKeyBox::WriteFields(TransferMessage* m, DGrKeyBox* o)
{
    const int left = o->GetX();
    // The record carries the right edge, not the width: X 0 and width 41 go out as 0 and 40. The
    // chain stops at the first field that cannot be written, and the result is then 0.
    return m->WriteInt(left) && m->WriteInt(o->GetY()) && m->WriteInt(left + o->GetWidth() - 1) &&
                   m->WriteUInt(uint32_t(o->m_Positions.GetValue())) &&
                   (!SendsBgColor() || m->WriteUInt(uint32_t(o->m_BgColor.GetValue()))) &&
                   m->WriteUInt(uint32_t(o->m_ObjectId.GetValue()))
               ? 1
               : 0;
}

int TOGrKeyBox::ReadFields(TransferMessage* m, DGrKeyBox* o)
{
    // Has to run before the first field is read, because an empty field leaves in place whatever
    // the object holds at that moment.
    ResetDefaults(o);
    // Each field as a number; a missing field fails, an empty one keeps
    // the value.
    auto field = [m](auto&& apply) {
        uint32_t v = 0;
        if (!m->ReadUInt(v))
            return false;
        // LastFieldEmpty speaks of the field just read, so it is asked before the next read.
        if (!m->LastFieldEmpty())
            apply(int(v));
        return true;
    };
    // Starts at the default right edge, 40. If the record moves X to 10 and leaves the right edge
    // empty, the edge stays at 40 and the width becomes 31.
    int right = o->GetX() + o->GetWidth() - 1;
    // The operands run from left to right and consume one field each, which gives the record
    // order. Without a background colour in the model's record no field is consumed for it.
    const bool read = field([&](int v) { o->SetX(v); }) && field([&](int v) { o->SetY(v); }) &&
                      field([&](int v) { right = v; }) && field([&](int v) { o->m_Positions.SetValue(v); }) &&
                      (!SendsBgColor() || field([&](int v) { o->m_BgColor.SetValue(v); }));
    // The result is left unused on purpose: a record that ends before this number still counts as
    // read.
    if (read)
        field([&](int v) { o->m_ObjectId.SetValue(v); });
    // Width and height are worked out after the fields, when X, the right edge and the positions
    // are final. This also happens after a failed read, so the object then holds the defaults plus
    // the fields that did arrive. A right edge left of X gives width 1.
    o->SetWidth(std::max(1, right - o->GetX() + 1));
    o->SetHeight(o->m_Positions.GetValue() * GetRowHeight());
    return read ? 1 : 0;
}

void TOGrKeyBox::Draw(DGrKeyBox* o)
{
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawKeyBoxA(o->GetX(), o->GetY(), o->GetX() + o->GetWidth() - 1, o->m_Positions.GetValue(),
                       o->m_BgColor.GetValue());
}

int TOGrKeyBox::GetRowHeight()
{
    const int height = ModelDisplayHeight(GetTerminal());
    // A display 240 high gives rows of 60 pixels, one 480 high rows of 80. The height of the box,
    // its rectangle and its fitting are all built on this value.
    const int rows = height == 240 ? 4 : height == 480 ? 6 : 3;
    return height / rows;
}

int TOGrKeyBox::Verify(DGrKeyBox* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    // Both steps go through virtual validators, so a model changes a limit by overriding the
    // validator or GetMaxPositions and not this method.
    check.Step(o->m_Positions, 1, [&] { return ValidatePositions(o->m_Positions.GetValue()); })
        .Step(o->m_BgColor, 1, [&] { return ValidateBgColor(o->m_BgColor); });
    return check.Code();
}

int TOGrKeyBox::ValidatePositions(int positions) { return positions > GetMaxPositions() ? kErrValueTooLarge : 0; }

void TOGrKeyBox::ResetDefaults(DGrKeyBox* o)
{
    Terminal* t = GetTerminal();
    o->m_BgColor.SetValue(t ? t->GetDefaultColor1() : 0);
    // Positions are set before SetDefaultSize, which multiplies them by the row height to get the
    // height.
    o->m_Positions.SetValue(GetMaxPositions());
    o->SetX(0);
    o->SetY(0);
    SetDefaultSize(o);
}

void TOGrKeyBox::SetDefaultSize(DBase* object)
{
    // An object of another type is left as it is.
    auto* o = dynamic_cast<DGrKeyBox*>(object);
    if (!o)
        return;
    o->SetWidth(41);
    o->SetHeight(o->m_Positions.GetValue() * GetRowHeight());
}

void TOGrKeyBox::FitRect(DGrKeyBox* o, const DRect& requested)
{
    const int h = GetRowHeight();
    // The division rounds down to whole positions: with rows of 60 pixels a requested height of
    // 130 gives 2 positions and a bottom edge at top + 119. The test of h prevents a division by
    // zero when the display has no height.
    int positions = h > 0 ? requested.Height() / h : 1;
    // std::clamp needs an upper bound that is not below the lower one; the inner max guarantees
    // that even if a model reports 0 positions.
    positions = std::clamp(positions, 1, std::max(1, GetMaxPositions()));
    o->m_Positions.SetValue(positions);
    DRect r = requested;
    r.bottom = r.top + positions * h - 1;
    if (r.Width() < 10)
        r.right = r.left + 9;
    o->StoreRect(r);
}

void TOGrKeyBox::GetRect(const DGrKeyBox* o, DRect& out)
{
    const int x = o->GetX();
    const int y = o->GetY();
    // The height comes from the positions and the current row height, not from the stored height,
    // so the rectangle follows the model.
    out = DRect(x, y, x + o->GetWidth() - 1, y + o->m_Positions.GetValue() * GetRowHeight() - 1);
}

// ===== key box of the K600 models

int TOGrKeyBox_K600::GetRowHeight() { return ModelDisplayHeight(GetTerminal()) / 4; }

void TOGrKeyBox_K600::Draw(DGrKeyBox* o)
{
    // The monochrome library draws no background.
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawKeyBoxA(o->GetX(), o->GetY(), o->GetX() + o->GetWidth() - 1, o->m_Positions.GetValue(), 0);
}

// ===== touch key

int TOGrTouchKey::ValidateMaxValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrTouchKey::ValidateMinValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrTouchKey::ValidateOffset(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrTouchKey::ValidateGain(const DDouble& value)
{
    // Zero is tested first because it has an error code of its own; other values go to the range
    // check that limits and offset use.
    return value.GetValue() == 0.0 ? kErrValueTooSmall : CheckDoubleRange(value.GetValue());
}

int TOGrTouchKey::ValidateSymbol(const char* name)
{
    // A symbol is optional, so null and empty names pass before any lookup. The order of the tests
    // also keeps a null name from being dereferenced.
    return !name || !*name || SymbolExists(name) ? 0 : kErrSymbolNotFound;
}

int TOGrTouchKey::ValidateIOEvent(int keyType) { return keyType >= 1 && keyType <= 4 ? 0 : kErrEntryNotValid; }

int TOGrTouchKey::ValidateValue(int value) { return value < 0 ? kErrValueTooSmall : 0; }

int TOGrTouchKey::ValidateBgColor(const DFColor& color)
{
    Terminal* t = GetTerminal();
    // Without a terminal there is no palette to check against and the colour passes.
    // ValidateBlockNo decides the other way: without a terminal no block number is valid.
    return t ? t->ValidateColor(color) : 0;
}

int TOGrTouchKey::ValidateButtonType(int buttonType)
{
    return buttonType >= 1 && buttonType <= 3 ? 0 : kErrEntryNotValid;
}

int TOGrTouchKey::ValidateBlockNo(int blockNo)
{
    Terminal* t = GetTerminal();
    return t && (t->IsUserBlockNo(blockNo) || t->IsSystemBlockNo(blockNo)) ? 0 : kErrInvalidBlockNumber;
}

int TOGrTouchKey::ValidateType(int action)
{
    // The gaps are 9, 10 and 14. Model classes accept further actions in their overrides and hand
    // the rest down to this list.
    const bool allowed =
        (action >= 1 && action <= 8) || (action >= 11 && action <= 13) || (action >= 15 && action <= 21);
    return allowed ? 0 : kErrEntryNotValid;
}

int TOGrTouchKey::ValidateIO(const DIOValue& io)
{
    // The general address check goes first and its error wins. An address that is not set passes
    // the bit test; Verify reports an empty one itself.
    if (int error = TObject::ValidateIO(io))
        return error;
    return IsIOSet(io) && !IsDigitalIO(io) ? kErrIONotBit : 0;
}

int TOGrTouchKey::Verify(DGrTouchKey* o, const DDataField*& offending)
{
    const int action = o->m_Type.GetValue();
    const int keyType = o->m_IOEvent.GetValue();
    // The steps below run in the order in which errors are to be reported. The second argument of
    // a step says whether the model has the field.
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_Type, 1, [&] { return ValidateType(action); })
        .Step(o->m_Symbol, SupportsSymbol(), [&] { return ValidateSymbol(o->m_Symbol.GetString()); })
        .Step(o->m_ButtonType, 1, [&] { return ValidateButtonType(o->m_ButtonType.GetValue()); })
        .SecurityLevel(o->m_SecurityLevel)
        .Step(o->m_BgColor, 1, [&] { return ValidateBgColor(o->m_BgColor); });
    // A block jump uses neither key type nor address, so those are left unchecked for it, just as
    // the block number is for other actions.
    if (action == TouchKeyAction::BlockJump) {
        check.Step(o->m_BlockNo, 1, [&] { return ValidateBlockNo(o->m_BlockNo.GetValue()); });
    } else {
        check.Step(o->m_IOEvent, 1, [&] { return ValidateIOEvent(keyType); });
        if (action == TouchKeyAction::IO) {
            // This relies on the analog key types lying next to each other in value, from
            // SetAnalog to InpAnalog.
            const bool analogEvent = keyType >= TouchKeyType::SetAnalog && keyType <= TouchKeyType::InpAnalog;
            check.Step(o->m_IO, 1, [&] { return o->m_IO.IsEmpty() ? kErrNoIO : 0; })
                .Step(o->m_IO, 1, [&] { return ValidateIO(o->m_IO); })
                .Step(o->m_IOEvent, 1, [&] {
                    // The mismatch is reported on the key type, not on the address. It matters
                    // most for models whose ValidateIO accepts analog addresses; the base
                    // ValidateIO has already refused those with kErrIONotBit.
                    if (analogEvent)
                        return IsAnalogIO(o->m_IO) ? 0 : kErrAnalogEventDigitalIO;
                    return IsIOSet(o->m_IO) && !IsDigitalIO(o->m_IO) ? kErrDigitalEventAnalogIO : 0;
                });
        }
    }
    // A symbol that fills the key is exempt from the size test. For the others 12 pixels of margin
    // are added: on a display 320 wide a symbol of 308 passes and one of 309 fails.
    if (SupportsSymbol() && o->m_SymbolPosition.GetValue() != DFPlacement::Fill && !o->m_Symbol.GetString().IsEmpty()) {
        check.Step(o->m_Symbol, 1, [&] {
            int w = 0, h = 0;
            GetSymbolSize(o->m_Symbol.GetString(), w, h);
            return w + 12 > ModelDisplayWidth(GetTerminal()) || h + 12 > ModelDisplayHeight(GetTerminal())
                       ? kErrSymbolTooBig
                       : 0;
        });
    }
    return check.Code();
}

void TOGrTouchKey::FitRect(DGrTouchKey* o, const DRect& requested)
{
    int minWidth = 12;
    int minHeight = 12;
    // This is the object's own text length, not the model limit of the same name in this class.
    // With no text the minimum stays at 12 x 12 unless a symbol raises it.
    const int length = o->GetMaxTextLength();
    if (length >= 1) {
        // Resizable fonts and stretched texts count 5 pixels a character.
        const bool fivePixels = o->m_Font.IsResizable() || o->m_TextPosition.GetValue() == DFPlacement::Fill;
        const int charWidth = fivePixels ? 5 : int(o->m_Font.GetCellWidth());
        const int lineHeight = fivePixels ? 5 : int(o->m_Font.GetCellHeight());
        // Ten characters on two lines at 5 pixels, on a rectangular key, need 10 * 5 + 12 = 62 by
        // 2 * 5 + 2 + 12 = 24 pixels. The other button types get no margin.
        const int margin = o->m_ButtonType.GetValue() == DGrTouchKey::Rectangular ? 12 : 0;
        minWidth = length * charWidth + margin;
        minHeight = o->GetTextLineCount() * lineHeight + 2 + margin;
    }
    if (!o->m_Symbol.GetString().IsEmpty()) {
        int w = 0, h = 0;
        GetSymbolSize(o->m_Symbol.GetString(), w, h);
        const int margin = o->m_SymbolPosition.GetValue() == DFPlacement::Fill ? 2 + 12 : 12;
        // Text and symbol are not added up: the larger need decides in each direction. A 40 x 30
        // symbol asks for 52 x 42, or 54 x 44 when it fills the key.
        minWidth = std::max(minWidth, w + margin);
        minHeight = std::max(minHeight, h + margin);
    }
    DRect r = requested;
    // Growth goes to the right and downwards, so the top left corner stays where it was requested.
    // The - 1 is there because edges are inclusive: a minimum of 12 at left 100 ends at 111.
    if (r.Width() < minWidth)
        r.right = r.left + minWidth - 1;
    if (r.Height() < minHeight)
        r.bottom = r.top + minHeight - 1;
    o->StoreRect(r);
}

void TOGrTouchKey::ResetDefaults(DGrTouchKey* o)
{
    // WriteFields, ReadFields and GetSize all measure against these values, so a change here
    // changes what a record leaves out. Symbol, texts, font and placements are not set here; a
    // newly built key has them from its constructor.
    o->m_Type.SetValue(TouchKeyAction::IO);
    o->m_BlockNo.SetValue(0);
    o->SetX(0);
    o->SetY(0);
    o->SetWidth(41);
    o->SetHeight(41);
    o->m_BgColor.SetValue(7);
    o->m_ButtonType.SetValue(DGrTouchKey::Rectangular);
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_IOEvent.SetValue(TouchKeyType::Momentary);
    o->m_SecurityLevel.SetValue(0);
    o->m_EventValue.SetText("0");
    o->m_MinValue.SetValue(-32768.0);
    o->m_MaxValue.SetValue(32767.0);
    o->m_Offset.SetValue(0.0);
    o->m_Gain.SetValue(1.0);
}

// ----- the touch key's record

namespace {

// The names of the actions by value; the I/O, block and macro actions
// (1, 11, 32) carry their value instead.
const char* const kActionNames[] = {
    "",        "",         "RET",     "PGUP",       "PGDN",    "ALMACK", "ALMLIST", "INFO",    "MAIN",
    "INC",     "DEC",      "",        "LOGIN",      "LOGOUT",  "LOGSET", "RECRD",   "RECWR",   "RECDEL",
    "ZOOMUP",  "ZOOMDN",   "ENTER",   "DIAG",       "ALMINFO", "RECTOC", "RECFRC",  "RECDELC", "PROJTOC",
    "PROJFRC", "PROJDELC", "CONNECT", "DISCONNECT", "RECAPND", "",       "RECCD",   "RECMD",   "RECDD",
};
// The highest valid index, 35, not the number of entries; loops and range tests therefore use <=.
// The index is the action's value, so a name inserted in the middle would shift the ones after it.
constexpr int kActionCount = int(sizeof kActionNames / sizeof kActionNames[0]) - 1;

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The number after a prefix; 0 when none follows.
int numberAfter(const CString& text, const char* prefix)
{
    // The caller must have matched the prefix already, because its length is skipped without a
    // test. "BL12" gives 12, and reading stops at the first character that is not a digit.
    return int(std::strtol(text.c_str() + std::strlen(prefix), nullptr, 10));
}

} // namespace

const char* TOGrTouchKey::GetActionName(int action)
{
    return action >= 1 && action <= kActionCount ? kActionNames[action] : "";
}

int TOGrTouchKey::ParseActionName(const char* text)
{
    if (!text)
        return TouchKeyAction::IO;
    // Complete names are compared before the prefixes, with case taken into account. Entries
    // without a name are skipped, as those actions are recognised by prefix or by being left over.
    for (int action = 1; action <= kActionCount; ++action)
        if (*kActionNames[action] && std::strcmp(text, kActionNames[action]) == 0)
            return action;
    if (startsWith(text, "BL"))
        return TouchKeyAction::BlockJump;
    if (startsWith(text, "MACRO"))
        return TouchKeyAction::Macro;
    return TouchKeyAction::IO;
}

const char* TOGrTouchKey::MapIOEventValue(int ioEvent)
{
    // GetSize depends on the empty result for an unknown key type: it then counts nothing for the
    // field.
    const EnumArray& types = TouchKeyType::GetArray();
    for (int i = 0; i < types.GetCount(); ++i)
        if (types.GetItem(i).value == ioEvent)
            return types.GetItem(i).keyword;
    return "";
}

// Subtracting from 3 undoes itself, so both directions share the formula: 1 becomes 2, 2 stays
// paired with 1, and 3 becomes 0. Values outside 1 to 3 are not caught here.
int TOGrTouchKey::EncodeButtonType(int buttonType) { return 3 - buttonType; }
int TOGrTouchKey::DecodeButtonType(int code) { return 3 - code; }
// A key type of 1 or less goes out as 0 and comes back as 1, so 0 does not survive the round trip.
// From 2 on the values do: 5 goes out as 4 and returns as 5.
int TOGrTouchKey::EncodeIOEvent(int ioEvent) { return ioEvent <= 1 ? 0 : ioEvent - 1; }
int TOGrTouchKey::DecodeIOEvent(int code) { return code <= 0 ? 1 : code + 1; }

int TOGrTouchKey::EncodePosition(int placement)
{
    // A value outside the range becomes -1, which DecodePosition turns into 0, not into the former
    // value. Placement 10 goes out as 9 and returns as 10.
    return placement >= DFPlacement::UpperLeft && placement <= DFPlacement::Fill ? placement - 1 : -1;
}

int TOGrTouchKey::DecodePosition(int code) { return code >= 0 && code <= 9 ? code + 1 : 0; }

// The counterpart of ParseActionName and numberAfter: block 12 gives "BL12" and is read back as a
// block jump to 12. A macro takes its number from m_Value. A new form of text has to be added on
// both sides.
CString TOGrTouchKey::ActionText(const DGrTouchKey& o) const
{
    const int action = o.m_Type.GetValue();
    if (action == TouchKeyAction::IO)
        return IOAddressToText(o.m_IO);
    if (action == TouchKeyAction::BlockJump)
        return CString("BL") + CString(std::to_string(o.m_BlockNo.GetValue()).c_str());
    if (action == TouchKeyAction::Macro)
        return CString("MACRO") + CString(std::to_string(o.m_Value.GetValue()).c_str());
    return CString(GetActionName(action));
}

IMPLEMENT_RECORD_IO(TOGrTouchKey, DGrTouchKey, WriteFields, ReadFields)

int TOGrTouchKey::WriteFields(TransferMessage* m, DGrTouchKey* o)
{
    Terminal* t = GetTerminal();
    DGrTouchKey fresh;
    // The call is virtual, so the comparison uses the model's own defaults: where a new key has
    // colour 15, colour 15 goes out empty and colour 7 is written. The reader restores it through
    // the same method.
    ResetDefaults(&fresh);
    // A field equal to the fresh key's goes out empty.
    auto sparse = [m](int value, int freshValue, bool asSigned) {
        if (value == freshValue)
            return m->WriteSeparator();
        // Coordinates and codes that can fall below 0 need the signed form; the cast would turn -1
        // into 4294967295.
        return asSigned ? m->WriteInt(value) : m->WriteUInt(uint32_t(value));
    };
    // Edges are compared, not sizes. A key at X 10 with width 31 has the default right edge 40, so
    // that field goes out empty, and the reader gets 40 - 10 + 1 = 31 back.
    const int right = o->GetX() + o->GetWidth() - 1;
    const int bottom = o->GetY() + o->GetHeight() - 1;
    const int freshRight = fresh.GetX() + fresh.GetWidth() - 1;
    const int freshBottom = fresh.GetY() + fresh.GetHeight() - 1;
    if (!(sparse(o->GetX(), fresh.GetX(), true) && sparse(o->GetY(), fresh.GetY(), true) &&
          sparse(right, freshRight, true) && sparse(bottom, freshBottom, true) &&
          sparse(o->m_BgColor.GetValue(), fresh.m_BgColor.GetValue(), false) &&
          sparse(EncodeButtonType(o->m_ButtonType.GetValue()), EncodeButtonType(fresh.m_ButtonType.GetValue()), true) &&
          m->WriteString(ActionText(*o).c_str()) &&
          sparse(o->m_SecurityLevel.GetValue(), fresh.m_SecurityLevel.GetValue(), false) &&
          sparse(EncodeIOEvent(o->m_IOEvent.GetValue()), EncodeIOEvent(fresh.m_IOEvent.GetValue()), true)))
        return 0;
    // ReadFields tests the same condition. If the two differed, the fields after this one would be
    // read one place off.
    if (t && t->GetMacroEventContainerEncoder() && !m->WriteString(o->m_EventValue.GetText().c_str()))
        return 0;
    if (!m->WriteUInt(uint32_t(o->m_ObjectId.GetValue())))
        return 0;
    if (SupportsSymbol() && !m->WriteString(o->m_Symbol.GetString().c_str()))
        return 0;
    // Written signed because EncodePosition gives -1 for a value that is no placement.
    if (SupportsSymbolPosition() && !m->WriteInt(EncodePosition(o->m_SymbolPosition.GetValue())))
        return 0;
    // Each text line takes its place in the record, so the fields behind the texts keep a fixed
    // position.
    if (SupportsText())
        for (const auto& text : o->m_Text)
            if (!WriteText(m, text))
                return 0;
    if (SupportsTextColor() && !m->WriteInt(o->m_TextColor.GetValue()))
        return 0;
    if (SupportsText() && !WriteFont(m, o->m_Font))
        return 0;
    if (SupportsTextPosition() && !m->WriteInt(EncodePosition(o->m_TextPosition.GetValue())))
        return 0;
    if (SupportsAdjust() && !WriteAdjust(m, o->m_Adjust))
        return 0;
    // Style and longest text come after placement and adjustment, apart from the font itself. The
    // reader follows the same split.
    if (SupportsText() && !(m->WriteUInt(uint32_t(o->m_Font.GetStyleByte())) && m->WriteInt(o->GetMaxTextLength())))
        return 0;
    // SupportsMinValue alone decides about all four numbers; overriding the switch for maximum,
    // gain or offset does not change the record.
    if (SupportsMinValue() && !(m->WriteDouble(o->m_MinValue.GetValue()) && m->WriteDouble(o->m_MaxValue.GetValue()) &&
                                m->WriteDouble(o->m_Offset.GetValue()) && m->WriteDouble(o->m_Gain.GetValue())))
        return 0;
    return 1;
}

int TOGrTouchKey::ReadFields(TransferMessage* m, DGrTouchKey* o)
{
    Terminal* t = GetTerminal();
    ResetDefaults(o);
    KeepingReader read(m);
    // The edges start from the defaults and are turned into position and size after all four have
    // been read, since an empty edge field means the default edge and not the default size.
    int left = o->GetX(), top = o->GetY();
    int right = left + o->GetWidth() - 1, bottom = top + o->GetHeight() - 1;
    int v = 0;
    if (read.Number(v))
        left = v;
    if (read.Number(v))
        top = v;
    if (read.Number(v))
        right = v;
    if (read.Number(v))
        bottom = v;
    o->SetX(left);
    o->SetY(top);
    // A right edge left of the left one, such as 40 against 50, gives width 1, not a negative
    // width.
    o->SetWidth(std::max(1, right - left + 1));
    o->SetHeight(std::max(1, bottom - top + 1));
    ReadNumberInto(read, o->m_BgColor);
    if (read.Number(v))
        o->m_ButtonType.SetValue(DecodeButtonType(v));
    CString text;
    if (read.Text(text)) {
        // The action is decided first, because it tells how the rest of the text is to be read: as
        // an address, a block number or a macro number. Without a text the key stays an I/O key
        // from the defaults.
        const int action = ParseActionName(text.c_str());
        o->m_Type.SetValue(action);
        CString ignored;
        if (action == TouchKeyAction::IO) {
            o->m_IO.SetAddress(TextToIOAddress(text.c_str()).c_str());
        } else {
            o->m_IO.AssignText(ignored, "");
            if (action == TouchKeyAction::BlockJump)
                o->m_BlockNo.SetValue(numberAfter(text, "BL"));
            else if (action == TouchKeyAction::Macro)
                o->m_Value.SetValue(numberAfter(text, "MACRO"));
        }
    }
    ReadNumberInto(read, o->m_SecurityLevel);
    if (read.Number(v))
        o->m_IOEvent.SetValue(DecodeIOEvent(v));
    // The model test must stand before read.Text. Reading consumes a field, so with the operands
    // swapped a model without this field would lose the next one. The optional fields below follow
    // the same pattern.
    if (t && t->GetMacroEventContainerEncoder() && read.Text(text))
        o->m_EventValue.SetText(text.c_str());
    ReadNumberInto(read, o->m_ObjectId);
    if (SupportsSymbol() && read.Text(text))
        o->m_Symbol.SetText(text.c_str());
    if (SupportsSymbolPosition() && read.Number(v))
        o->m_SymbolPosition.SetValue(DecodePosition(v));
    if (SupportsText())
        for (auto& line : o->m_Text)
            ReadText(read, line);
    if (SupportsTextColor() && read.Number(v))
        o->m_TextColor.SetValue(v);
    if (SupportsText())
        ReadFont(read, o->m_Font);
    if (SupportsTextPosition() && read.Number(v))
        o->m_TextPosition.SetValue(DecodePosition(v));
    if (SupportsAdjust())
        ReadAdjust(read, o->m_Adjust);
    if (SupportsText()) {
        if (read.Number(v))
            o->m_Font.SetStyleByte(v);
        // The value is dropped, but the field has to be consumed so that the entry limits behind
        // it are read from their own places.
        read.Number(v); // the longest text: the texts tell it
    }
    if (SupportsMinValue()) {
        ReadRealsInto(read, o->m_MinValue, o->m_MaxValue, o->m_Offset, o->m_Gain);
    }
    // Reached on every path: a record that ends early leaves the remaining values alone and still
    // counts as read, unlike one for a key box.
    return 1;
}

int TOGrTouchKey::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    return SizeByDifference<DGrTouchKey>(
        t, object, [this](DGrTouchKey& fresh) { ResetDefaults(&fresh); },
        [this, t](DifferenceSize& size, const DGrTouchKey& o, const DGrTouchKey& fresh) {
            // Right and bottom leave out the - 1 on both sides, which does not affect the
            // comparison. A known key type adds 2 even when it equals the default. A changed
            // symbol adds its name plus 1, so "PUMP" adds 5.
            size.Position(o, fresh)
                .Coordinate(o.GetX() + o.GetWidth(), fresh.GetX() + fresh.GetWidth())
                .Coordinate(o.GetY() + o.GetHeight(), fresh.GetY() + fresh.GetHeight())
                .Values(o, fresh, &DGrTouchKey::m_BgColor, &DGrTouchKey::m_Type)
                .Add(!o.m_IO.IsEmpty(), t->GetIORefSize() + 1)
                .Differs(o.m_SecurityLevel, fresh.m_SecurityLevel, 3)
                .Add(*MapIOEventValue(o.m_IOEvent.GetValue()) != 0, 2)
                .Add(o.m_EventValue.GetText() != fresh.m_EventValue.GetText(), 5)
                .Dynamics(o)
                .Add(SupportsSymbol() && o.m_Symbol.GetString() != fresh.m_Symbol.GetString(),
                     o.m_Symbol.GetString().GetLength() + 1)
                .Differs(o.m_SymbolPosition, fresh.m_SymbolPosition, 2, SupportsSymbolPosition());
            // A text line counts 2 when its index text differs from a fresh key's, whatever the
            // length of the text.
            if (SupportsText())
                for (int i = 0; i < DGrTouchKey::kTextLines; ++i)
                    size.Add(o.m_Text[i].GetIndexText() != fresh.m_Text[i].GetIndexText(), 2);
            size.Differs(o.m_TextColor, fresh.m_TextColor, 2, SupportsTextColor())
                .Add(SupportsText() && GetFontNumber(o.m_Font) != GetFontNumber(fresh.m_Font), 2)
                .Differs(o.m_TextPosition, fresh.m_TextPosition, 2, SupportsTextPosition())
                .Differs(o.m_Adjust, fresh.m_Adjust, 2, SupportsAdjust())
                .Add(SupportsText() && o.m_Font.GetStyleByte() != fresh.m_Font.GetStyleByte(), 2);
        });
}

void TOGrTouchKey::Draw(DGrTouchKey* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const int left = o->GetX(), top = o->GetY();
    const int right = left + o->GetWidth() - 1, bottom = top + o->GetHeight() - 1;
    // These objects own the characters that texts points to, so they have to live until the
    // drawing call returns. For the same reason the symbol name is kept in a local variable.
    PreviewText lines[DGrTouchKey::kTextLines];
    const char* texts[DGrTouchKey::kTextLines];
    for (int i = 0; i < DGrTouchKey::kTextLines; ++i) {
        if (SupportsText())
            lines[i] = PreviewText(o->m_Text[i], -1);
        // Taken after the line has been assigned, since an earlier pointer could refer to the
        // replaced text. The entry is set without text support too, so no pointer is left
        // uninitialised.
        texts[i] = lines[i].c_str();
    }
    const CString symbol = SupportsSymbol() ? o->m_Symbol.GetString() : CString();
    d->DrawTouchKeyAC(left, top, right, bottom, o->m_BgColor.GetValue(), o->m_TextColor.GetValue(),
                      o->m_ButtonType.GetValue(), symbol.c_str(), texts, GetFontNumber(o->m_Font),
                      AdjustToCode(o->m_Adjust.GetValue(), 1), EncodePosition(o->m_SymbolPosition.GetValue()),
                      EncodePosition(o->m_TextPosition.GetValue()));
    if (o->m_ButtonType.GetValue() == DGrTouchKey::Invisible) {
        // The outline shows where the invisible key is.
        const int width = d->GetLineWidth();
        d->SetLineWidth(1);
        Terminal* t = GetTerminal();
        d->DrawRectOutline(left, top, right, bottom, t ? t->GetDefaultColor2() : 0);
        d->SetLineWidth(width);
    }
}

// ----- the generations

int TOGrTouchKey_K710_200::ValidateType(int action)
{
    return action >= TouchKeyAction::AlarmInfo && action <= TouchKeyAction::ProjDeleteCard
               ? 0
               : TOGrTouchKey::ValidateType(action);
}

int TOGrTouchKey_K710_400::ValidateType(int action)
{
    // Fills the gap at 14 that the base list leaves.
    return action == TouchKeyAction::LogSet ? 0 : TOGrTouchKey_K710_200::ValidateType(action);
}

int TOGrTouchKey_K910_500::ValidateType(int action)
{
    if (action == TouchKeyAction::Connect || action == TouchKeyAction::Disconnect)
        return 0;
    // The setting decides alone here; the action is not passed on to the older models' lists.
    if (action == TouchKeyAction::RecAppend)
        return GetProfileYes("General", "AppendRecipe") ? 0 : kErrEntryNotValid;
    return TOGrTouchKey_K710_400::ValidateType(action);
}

int TOGrTouchKey_K910_600::ValidateType(int action)
{
    // Has to come before the call of the parent class, which would make recipe append depend on
    // the user's setting again.
    if (action == TouchKeyAction::RecAppend || action == TouchKeyAction::Macro)
        return 0;
    if (action >= TouchKeyAction::RecCD && action <= TouchKeyAction::RecDD)
        return RecipeDirectoriesEnabled() ? 0 : kErrEntryNotValid;
    return TOGrTouchKey_K910_500::ValidateType(action);
}

int TOGrTouchKey_K910_600::ValidateIOEvent(int keyType)
{
    // Replaces the base range instead of extending it, so the parent is not asked.
    return keyType >= TouchKeyType::Momentary && keyType <= TouchKeyType::DecAnalog ? 0 : kErrEntryNotValid;
}

// Goes past TOGrTouchKey::ValidateIO on purpose: its bit test would refuse the analog addresses
// that the analog key types need. Verify then matches address and key type.
int TOGrTouchKey_K910_600::ValidateIO(const DIOValue& io) { return TObject::ValidateIO(io); }

int TOGrTouchKey_K910_620::ValidateIOEvent(int keyType)
{
    return keyType == TouchKeyType::InpAnalog ? 0 : TOGrTouchKey_K910_600::ValidateIOEvent(keyType);
}

void TOGrTouchKey_TALVEN41_420::ResetDefaults(DGrTouchKey* o)
{
    // The parent runs first; in the opposite order its colour 7 would overwrite the 15.
    TOGrTouchKey_K910_620::ResetDefaults(o);
    o->m_BgColor.SetValue(15);
}
