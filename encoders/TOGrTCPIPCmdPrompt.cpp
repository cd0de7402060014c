/*
 * Handles the command prompt console: starting values, checks, record, size in memory, preview and
 * fitting into a rectangle. Pixel sizes come from MeasureBox, which works from a font, the rows,
 * the columns and the frame; GetWidth and GetHeight call it with the object's own font, and Verify
 * with the smallest one. Encode and Decode must agree on field order and on the colour conditions,
 * since a field skipped on one side only would shift the rest. The K300 class has its own drawing
 * and measuring.
 */
#include "encoders/TOGrTCPIPCmdPrompt.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOTxObject.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "render/TextBoxGeometry.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

TOGrTCPIPCmdPrompt* GetCurrentTCPIPCmdPromptEncoder()
{
    return CurrentEncoder<TOGrTCPIPCmdPrompt>(&Terminal::GetGrTCPIPCmdPromptEncoder);
}

IMPLEMENT_RECORD_IO(TOGrTCPIPCmdPrompt, DGrTCPIPCmdPrompt, Encode, Decode)

int TOGrTCPIPCmdPrompt::GetSize(const DBase* object)
{
    return SizeByDifference<DGrTCPIPCmdPrompt>(
        GetTerminal(), object,
        [this](DifferenceSize& size, const DGrTCPIPCmdPrompt& o, const DGrTCPIPCmdPrompt& fresh) {
            size.Position(o, fresh)
                .Values(o, fresh, &DGrTCPIPCmdPrompt::m_Rows, &DGrTCPIPCmdPrompt::m_Columns,
                        &DGrTCPIPCmdPrompt::m_Frame)
                .FontSize(o.m_Font, fresh.m_Font)
                .Color(IsTextColorSupported(), o.m_TextColor, fresh.m_TextColor)
                .Color(IsBgColorSupported(), o.m_BgColor, fresh.m_BgColor)
                .Values(o, fresh, &DGrTCPIPCmdPrompt::m_EnableAccKeys);
            // Each key text that differs costs its length plus 3, so "dir" adds 6.
            for (int i = 0; i < DGrTCPIPCmdPrompt::kAccKeys; ++i) {
                const CString& text = o.m_AccText[i].GetString();
                size.Add(text != fresh.m_AccText[i].GetString(), int(text.GetLength()) + 3);
            }
            size.Dynamics(o);
        });
}

int TOGrTCPIPCmdPrompt::Encode(TransferMessage* m, DGrTCPIPCmdPrompt* o)
{
    if (!WritePosition(m, *o) || !m->WriteInt(o->m_Rows.GetValue()) || !m->WriteInt(o->m_Columns.GetValue()) ||
        !m->WriteInt(GetFixedFontNumber(o->m_Font)) || !WriteValue(m, o->m_Frame))
        return 0;
    // Background goes before text colour, each only where the model supports it. Decode repeats
    // the same tests in the same order.
    if (IsBgColorSupported() && !m->WriteUInt(uint32_t(o->m_BgColor.GetValue())))
        return 0;
    if (IsTextColorSupported() && !m->WriteUInt(uint32_t(o->m_TextColor.GetValue())))
        return 0;
    if (!WriteValue(m, o->m_EnableAccKeys))
        return 0;
    // Every key text is written, even an empty one, so the object number keeps its place after
    // them.
    for (const auto& text : o->m_AccText)
        if (!m->WriteString(RecordTextOf(GetTerminal(), text.GetString())))
            return 0;
    return m->WriteUInt(uint32_t(o->m_ObjectId.GetValue())) ? 1 : 0;
}

int TOGrTCPIPCmdPrompt::Decode(TransferMessage* m, DGrTCPIPCmdPrompt* o)
{
    // Gives fields that bring no value a known start. SetDefaults does not set the key texts or
    // the object number, so those keep what the object held before. The answer is 1 however much
    // arrived.
    SetDefaults(o);
    Terminal* t = GetTerminal();
    KeepingReader r(m);
    ReadPosition(r, *o);
    int v = 0;
    ReadNumbersInto(r, o->m_Rows, o->m_Columns);
    CString size;
    // The read comes first in the condition, so the font field is consumed even when there is no
    // terminal or the code has no size.
    if (r.Number(v) && t && t->GetFixedFontSizeText(v, size) && !size.IsEmpty())
        o->m_Font.SetSize(size);
    ReadValue(r, o->m_Frame);
    // Here the model test comes first: without colour support the record has no such field, and
    // reading one would swallow the next.
    if (IsBgColorSupported() && r.Number(v))
        o->m_BgColor.SetValue(v);
    if (IsTextColorSupported() && r.Number(v))
        o->m_TextColor.SetValue(v);
    ReadValue(r, o->m_EnableAccKeys);
    for (auto& text : o->m_AccText) {
        CString received;
        if (r.Text(received))
            text.SetText(received);
    }
    ReadNumberInto(r, o->m_ObjectId);
    return 1;
}

void TOGrTCPIPCmdPrompt::Draw(DGrTCPIPCmdPrompt* o)
{
    Terminal* t = GetTerminal();
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawCmdPromptAC(o->GetX(), o->GetY(), "ping 192.168.1.1", GetFixedFontNumber(o->m_Font),
                           o->m_Rows.GetValue(), o->m_Columns.GetValue(), 1, o->m_Frame.GetValue(),
                           o->m_BgColor.GetValue(), o->m_TextColor.GetValue(), o->m_EnableAccKeys.GetValue(),
                           t && t->HasTouchScreen() ? 1 : 0);
}

int TOGrTCPIPCmdPrompt::GetFixedFontNumber(const DFFixedFont& font) const
{
    Terminal* t = GetTerminal();
    return t ? t->GetFixedFontCode(font) : 0;
}

int TOGrTCPIPCmdPrompt::Verify(DGrTCPIPCmdPrompt* o, const DDataField*& offending)
{
    Terminal* t = GetTerminal();
    InstrumentCheck check(t, offending);
    check.Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_TextColor, IsTextColorSupported(), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_Columns, IsFieldApplicable(&o->m_Columns), [&] { return CheckColumns(o->m_Columns); })
        .Step(o->m_Rows, IsFieldApplicable(&o->m_Rows), [&] { return CheckRows(o->m_Rows); });
    // The box is measured only after the single fields have passed, so a field's own error takes
    // precedence over a size error.
    if (check.Code())
        return check.Code();
    // The console must fit the display even in the smallest font, laid out
    // as the model draws it.
    DFFixedFont smallest;
    smallest.SetSize("5x5");
    int width = 0, height = 0;
    // The font is passed separately, so the trial with 5x5 leaves the object's own font unchanged.
    MeasureBox(o, smallest, width, height);
    // A box exactly as wide as the display passes: 320 on 320 compares 319 with 320, while 321 is
    // refused. Width is tested first, so a console too large both ways is reported on Columns.
    if (width - 1 >= ModelDisplayWidth(t)) {
        offending = &o->m_Columns;
        return kErrValueTooLarge;
    }
    if (height - 1 >= ModelDisplayHeight(t)) {
        offending = &o->m_Rows;
        return kErrValueTooLarge;
    }
    return 0;
}

int TOGrTCPIPCmdPrompt::CheckRows(const DUnsigned& rows) { return rows.GetValue() > 0 ? 0 : kErrValueTooSmall; }

int TOGrTCPIPCmdPrompt::CheckColumns(const DUnsigned& columns)
{
    return columns.GetValue() > 0 ? 0 : kErrValueTooSmall;
}

int TOGrTCPIPCmdPrompt::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

// Does nothing without a terminal.
void TOGrTCPIPCmdPrompt::SetDefaults(DGrTCPIPCmdPrompt* o)
{
    Terminal* t = GetTerminal();
    if (!t)
        return;
    o->SetX(0);
    o->SetY(0);
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_TextColor.SetValue(t->GetDefaultColor2());
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    CString size;
    // When the terminal names no size for the default class, the font stays as it was.
    if (t->GetFixedFontSizeText(GetDefaultFontClass(ModelDisplayWidth(t)), size) && !size.IsEmpty())
        o->m_Font.SetSize(size);
    o->m_Rows.SetValue(GetDefaultRows());
    o->m_Columns.SetValue(GetDefaultColumns());
    o->m_EnableAccKeys.SetValue(1);
}

// The key row takes 40 pixels only on a touch screen with the keys enabled. GetHeight adds it;
// MeasureBox leaves it out.
int TOGrTCPIPCmdPrompt::GetKeyRowHeight(const DGrTCPIPCmdPrompt* o)
{
    Terminal* t = GetTerminal();
    return t && t->HasTouchScreen() && o->m_EnableAccKeys.GetValue() ? 40 : 0;
}

void TOGrTCPIPCmdPrompt::MeasureBox(const DGrTCPIPCmdPrompt* o, const DFFixedFont& font, int& width, int& height)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    MeasureCmdPromptAC(left, top, right, bottom, GetFixedFontNumber(font), o->m_Columns.GetValue(),
                       o->m_Rows.GetValue(), o->m_Frame.GetValue() != 0);
    // The measured edges are inclusive: left 0 and right 99 make a width of 100.
    width = right - left + 1;
    height = bottom - top + 1;
}

int TOGrTCPIPCmdPrompt::GetWidth(const DGrTCPIPCmdPrompt* o)
{
    int width = 0, height = 0;
    MeasureBox(o, o->m_Font, width, height);
    return width;
}

int TOGrTCPIPCmdPrompt::GetHeight(const DGrTCPIPCmdPrompt* o)
{
    int width = 0, height = 0;
    MeasureBox(o, o->m_Font, width, height);
    return height + GetKeyRowHeight(o);
}

// Only position and font are changed to suit the rectangle; rows and columns stay.
void TOGrTCPIPCmdPrompt::FitRect(DGrTCPIPCmdPrompt* o, const DRect& r)
{
    Terminal* t = GetTerminal();
    const int W = ModelDisplayWidth(t);
    o->SetX(r.left);
    o->SetY(r.top);
    bool fits = false;
    // Sizes are tried from the last in the font's list down to the first, and the first that fits
    // ends the loop.
    for (int n = o->m_Font.GetSizeCount() - 1; n >= 0 && !fits; --n) {
        DFFixedFont candidate;
        candidate.CopyFrom(o->m_Font);
        candidate.SetSize(o->m_Font.GetSizeName(n));
        // Sizes the terminal refuses are passed over. Without a terminal that is all of them, and
        // the fallback below decides.
        if (!t || t->ValidateFixedFont(candidate) != 0)
            continue;
        // The candidate has to be stored in the object before measuring, because GetWidth and
        // GetHeight read the object's font.
        o->m_Font.CopyFrom(candidate);
        const int w = GetWidth(o), h = GetHeight(o);
        // An empty rectangle fits nothing, and the width must also stay within the display.
        fits = r.Width() > 0 && r.Height() > 0 && r.Width() >= w && r.Height() >= h && W >= w;
    }
    // The object may still hold the last size tried, so the first size in the list is set
    // explicitly.
    if (!fits)
        o->m_Font.SetSize(o->m_Font.GetSizeName(0));
    // Comes after the font is settled, since the drawn size depends on it.
    MoveDrawRectIntoDisplay(t, o);
}

// ----- TOGrTCPIPCmdPrompt_K300

void TOGrTCPIPCmdPrompt_K300::Draw(DGrTCPIPCmdPrompt* o)
{
    // This drawing call takes neither colours nor the key row, unlike the one in the base drawing.
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawCmdPromptA(o->GetX(), o->GetY(), "ping 192.168.1.1", GetFixedFontNumber(o->m_Font), o->m_Rows.GetValue(),
                          o->m_Columns.GetValue(), 1, o->m_Frame.GetValue());
}

// Measures with MeasureFixedTextA instead of MeasureCmdPromptAC and turns the inclusive edges into
// sizes in the same way.
void TOGrTCPIPCmdPrompt_K300::MeasureBox(const DGrTCPIPCmdPrompt* o, const DFFixedFont& font, int& width, int& height)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    MeasureFixedTextA(left, top, right, bottom, GetFixedFontNumber(font), o->m_Columns.GetValue(), o->m_Rows.GetValue(),
                      o->m_Frame.GetValue() != 0);
    width = right - left + 1;
    height = bottom - top + 1;
}
