#include "encoders/TOGrTCPIPCmdPrompt.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/TextBoxGeometry.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "terminals/Terminal.h"

TOGrTCPIPCmdPrompt* GetCurrentTCPIPCmdPromptEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrTCPIPCmdPrompt*>(t->GetGrTCPIPCmdPromptEncoder()) : nullptr;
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
        .Step(o->m_TextColor, IsTextColorApplicable(&o->m_TextColor), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_Columns, IsFieldApplicable(&o->m_Columns), [&] { return CheckColumns(o->m_Columns); })
        .Step(o->m_Rows, IsFieldApplicable(&o->m_Rows), [&] { return CheckRows(o->m_Rows); });
    if (check.Code())
        return check.Code();
    // The console must fit the display even in the smallest font.
    DFFixedFont smallest;
    smallest.SetSize("5x5");
    int left = 0, top = 0, right = 0, bottom = 0;
    GetTextBoxRect(left, top, right, bottom, GetFixedFontNumber(smallest), o->m_Columns.GetValue(),
                   o->m_Rows.GetValue(), o->m_Frame.GetValue() != 0);
    if (right - left >= ModelDisplayWidth(t)) {
        offending = &o->m_Columns;
        return 1004;
    }
    if (bottom - top >= ModelDisplayHeight(t)) {
        offending = &o->m_Rows;
        return 1004;
    }
    return 0;
}

int TOGrTCPIPCmdPrompt::CheckRows(const DUnsigned& rows) { return rows.GetValue() > 0 ? 0 : 1003; }

int TOGrTCPIPCmdPrompt::CheckColumns(const DUnsigned& columns) { return columns.GetValue() > 0 ? 0 : 1003; }

int TOGrTCPIPCmdPrompt::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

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
    if (t->GetFixedFontSizeText(GetDefaultFontClass(ModelDisplayWidth(t)), size) && !size.IsEmpty())
        o->m_Font.SetSize(size);
    o->m_Rows.SetValue(GetDefaultRows());
    o->m_Columns.SetValue(GetDefaultColumns());
    o->m_EnableAccKeys.SetValue(1);
}

int TOGrTCPIPCmdPrompt::GetKeyRowHeight(const DGrTCPIPCmdPrompt* o)
{
    Terminal* t = GetTerminal();
    return t && t->HasTouchScreen() && o->m_EnableAccKeys.GetValue() ? 40 : 0;
}

int TOGrTCPIPCmdPrompt::GetWidth(const DGrTCPIPCmdPrompt* o)
{
    int left = 1, top = 0, right = 0, bottom = 0;
    GetTextBoxRect(left, top, right, bottom, GetFixedFontNumber(o->m_Font), o->m_Columns.GetValue(),
                   o->m_Rows.GetValue(), o->m_Frame.GetValue() != 0);
    return right;
}

int TOGrTCPIPCmdPrompt::GetHeight(const DGrTCPIPCmdPrompt* o)
{
    int left = 1, top = 0, right = 0, bottom = 0;
    GetTextBoxRect(left, top, right, bottom, GetFixedFontNumber(o->m_Font), o->m_Columns.GetValue(),
                   o->m_Rows.GetValue(), o->m_Frame.GetValue() != 0);
    return bottom + GetKeyRowHeight(o) + 1;
}

void TOGrTCPIPCmdPrompt::SetRect(DGrTCPIPCmdPrompt* o, const DRect& r)
{
    Terminal* t = GetTerminal();
    const int W = ModelDisplayWidth(t);
    o->SetX(r.left);
    o->SetY(r.top);
    bool fits = false;
    for (int n = o->m_Font.GetSizeCount() - 1; n >= 0 && !fits; --n) {
        DFFixedFont candidate;
        candidate.CopyFrom(o->m_Font);
        candidate.SetSize(o->m_Font.GetSizeName(n));
        if (!t || t->ValidateFixedFont(candidate) != 0)
            continue;
        o->m_Font.CopyFrom(candidate);
        const int w = GetWidth(o), h = GetHeight(o);
        fits = r.Width() > 0 && r.Height() > 0 && r.Width() >= w && r.Height() >= h && W >= w;
    }
    if (!fits)
        o->m_Font.SetSize(o->m_Font.GetSizeName(0));
    MoveDrawRectIntoDisplay(t, o);
}
