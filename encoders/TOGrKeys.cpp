#include "encoders/TOGrKeys.h"

#include "docmodel/DFColor.h"
#include "encoders/InstrumentChecks.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrTouchKey.h"
#include "terminals/Terminal.h"

#include <algorithm>

TOGrKeyBox* GetCurrentGrKeyBoxEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrKeyBox*>(t->GetGrKeyBoxEncoder()) : nullptr;
}

TOGrTouchKey* GetCurrentGrTouchKeyEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrTouchKey*>(t->GetGrTouchKeyEncoder()) : nullptr;
}

// ===== key box

int TOGrKeyBox::GetRowHeight()
{
    const int height = ModelDisplayHeight(GetTerminal());
    const int rows = height == 240 ? 4 : height == 480 ? 6 : 3;
    return height / rows;
}

int TOGrKeyBox::Verify(DGrKeyBox* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_Positions, 1, [&] { return ValidatePositions(o->m_Positions.GetValue()); })
        .Step(o->m_BgColor, 1, [&] { return ValidateBgColor(o->m_BgColor); });
    return check.Code();
}

int TOGrKeyBox::ValidatePositions(int positions) { return positions > GetMaxPositions() ? 1004 : 0; }

void TOGrKeyBox::ResetDefaults(DGrKeyBox* o)
{
    Terminal* t = GetTerminal();
    o->m_BgColor.SetValue(t ? t->GetDefaultColor1() : 0);
    o->m_Positions.SetValue(4);
    o->SetX(0);
    o->SetY(0);
    SetDefaultSize(o);
}

void TOGrKeyBox::SetDefaultSize(DBase* object)
{
    auto* o = dynamic_cast<DGrKeyBox*>(object);
    if (!o)
        return;
    o->SetWidth(41);
    o->SetHeight(o->m_Positions.GetValue() * GetRowHeight());
}

void TOGrKeyBox::FitRect(DGrKeyBox* o, const DRect& requested)
{
    const int h = GetRowHeight();
    int positions = h > 0 ? requested.Height() / h : 1;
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
    out = DRect(x, y, x + o->GetWidth() - 1, y + o->m_Positions.GetValue() * GetRowHeight() - 1);
}

// ===== touch key

int TOGrTouchKey::ValidateMaxValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrTouchKey::ValidateMinValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrTouchKey::ValidateOffset(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrTouchKey::ValidateGain(const DDouble& value)
{
    return value.GetValue() == 0.0 ? 1003 : CheckDoubleRange(value.GetValue());
}

int TOGrTouchKey::ValidateSymbol(const char* name) { return !name || !*name || SymbolExists(name) ? 0 : 1018; }

int TOGrTouchKey::ValidateIOEvent(int keyType) { return keyType >= 1 && keyType <= 4 ? 0 : 1005; }

int TOGrTouchKey::ValidateValue(int value) { return value < 0 ? 1003 : 0; }

int TOGrTouchKey::ValidateBgColor(const DFColor& color)
{
    Terminal* t = GetTerminal();
    return t ? t->ValidateColor(color) : 0;
}

int TOGrTouchKey::ValidateButtonType(int buttonType) { return buttonType >= 1 && buttonType <= 3 ? 0 : 1005; }

int TOGrTouchKey::ValidateBlockNo(int blockNo)
{
    Terminal* t = GetTerminal();
    return t && (t->IsUserBlockNo(blockNo) || t->IsSystemBlockNo(blockNo)) ? 0 : 1048;
}

int TOGrTouchKey::ValidateType(int action)
{
    const bool allowed =
        (action >= 1 && action <= 8) || (action >= 11 && action <= 13) || (action >= 15 && action <= 21);
    return allowed ? 0 : 1005;
}

int TOGrTouchKey::ValidateIO(const DIOValue& io)
{
    if (int error = TObject::ValidateIO(io))
        return error;
    return IsIOSet(io) && !IsDigitalIO(io) ? 1010 : 0;
}

int TOGrTouchKey::Verify(DGrTouchKey* o, const DDataField*& offending)
{
    const int action = o->m_Type.GetValue();
    const int keyType = o->m_IOEvent.GetValue();
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_Type, 1, [&] { return ValidateType(action); })
        .Step(o->m_Symbol, SupportsSymbol(), [&] { return ValidateSymbol(o->m_Symbol.GetString()); })
        .Step(o->m_ButtonType, 1, [&] { return ValidateButtonType(o->m_ButtonType.GetValue()); })
        .SecurityLevel(o->m_SecurityLevel)
        .Step(o->m_BgColor, 1, [&] { return ValidateBgColor(o->m_BgColor); });
    if (action == TouchKeyAction::BlockJump) {
        check.Step(o->m_BlockNo, 1, [&] { return ValidateBlockNo(o->m_BlockNo.GetValue()); });
    } else {
        check.Step(o->m_IOEvent, 1, [&] { return ValidateIOEvent(keyType); });
        if (action == TouchKeyAction::IO) {
            const bool analogEvent = keyType >= TouchKeyType::SetAnalog && keyType <= TouchKeyType::InpAnalog;
            check.Step(o->m_IO, 1, [&] { return o->m_IO.IsEmpty() ? 1031 : 0; })
                .Step(o->m_IO, 1, [&] { return ValidateIO(o->m_IO); })
                .Step(o->m_IOEvent, 1, [&] {
                    if (analogEvent)
                        return IsAnalogIO(o->m_IO) ? 0 : 1076;
                    return IsIOSet(o->m_IO) && !IsDigitalIO(o->m_IO) ? 1077 : 0;
                });
        }
    }
    if (SupportsSymbol() && o->m_SymbolPosition.GetValue() != DFPlacement::Fill && !o->m_Symbol.GetString().IsEmpty()) {
        check.Step(o->m_Symbol, 1, [&] {
            int w = 0, h = 0;
            GetSymbolSize(o->m_Symbol.GetString(), w, h);
            return w + 12 > ModelDisplayWidth(GetTerminal()) || h + 12 > ModelDisplayHeight(GetTerminal()) ? 1019 : 0;
        });
    }
    return check.Code();
}

void TOGrTouchKey::FitRect(DGrTouchKey* o, const DRect& requested)
{
    int minWidth = 12;
    int minHeight = 12;
    const int length = o->GetMaxTextLength();
    if (length >= 1) {
        // Resizable fonts and stretched texts count 5 pixels a character.
        const bool fivePixels = o->m_Font.IsResizable() || o->m_TextPosition.GetValue() == DFPlacement::Fill;
        const int charWidth = fivePixels ? 5 : int(o->m_Font.GetCellWidth());
        const int lineHeight = fivePixels ? 5 : int(o->m_Font.GetCellHeight());
        const int margin = o->m_ButtonType.GetValue() == DGrTouchKey::Rectangular ? 12 : 0;
        minWidth = length * charWidth + margin;
        minHeight = o->GetTextLineCount() * lineHeight + 2 + margin;
    }
    if (!o->m_Symbol.GetString().IsEmpty()) {
        int w = 0, h = 0;
        GetSymbolSize(o->m_Symbol.GetString(), w, h);
        const int margin = o->m_SymbolPosition.GetValue() == DFPlacement::Fill ? 2 + 12 : 12;
        minWidth = std::max(minWidth, w + margin);
        minHeight = std::max(minHeight, h + margin);
    }
    DRect r = requested;
    if (r.Width() < minWidth)
        r.right = r.left + minWidth - 1;
    if (r.Height() < minHeight)
        r.bottom = r.top + minHeight - 1;
    o->StoreRect(r);
}

void TOGrTouchKey::ResetDefaults(DGrTouchKey* o)
{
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
