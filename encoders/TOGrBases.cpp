#include "encoders/TOGrBases.h"

#include "project/DMain.h"
#include "project/Globals.h"
#include "screenobjects/DGrBases.h"
#include "terminals/Terminal.h"

TOGrDynText* GetCurrentDynTextEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrDynText*>(t->GetGrDynTextEncoder()) : nullptr;
}

TOGrDynFontFreeSize* GetCurrentDynFontFreeSizeEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrDynFontFreeSize*>(t->GetGrDynFontFreeSizeEncoder()) : nullptr;
}

int TOGrDynText::GetWidth(const DGrDynText* o)
{
    return int(o->m_Font.GetCellWidth()) * o->GetCharCount() + 2 * GetTextOffsetX(o);
}

int TOGrDynText::GetHeight(const DGrDynText* o)
{
    return int(o->m_Font.GetCellHeight()) * o->GetRowCount() + 2 * GetTextOffsetY(o);
}

int TOGrDynText::GetFixedWidth(const DGrDynTextFixedFont* o)
{
    return int(o->m_Font.GetCellWidth()) * o->GetCharCount() + 2 * GetTextOffsetX(o);
}

int TOGrDynText::GetFixedHeight(const DGrDynTextFixedFont* o)
{
    return int(o->m_Font.GetCellHeight()) + 2 * GetTextOffsetY(o);
}

int TOGrDynText::CheckFont(const DFFont& font)
{
    Terminal* t = GetTerminal();
    return t ? t->ValidateFont(font) : 0;
}

int TOGrDynText::CheckFixedFont(const DFFixedFont& font)
{
    Terminal* t = GetTerminal();
    return t ? t->ValidateFixedFont(font) : 0;
}

void TOGrDynText::MoveInside(DGrObject* o)
{
    const int W = GetDisplayWidth(), H = GetDisplayHeight();
    if (o->GetX() + o->GetWidth() > W)
        o->SetX(W - o->GetWidth());
    if (o->GetX() < 0)
        o->SetX(0);
    if (o->GetY() + o->GetHeight() > H)
        o->SetY(H - o->GetHeight());
    if (o->GetY() < 0)
        o->SetY(0);
}

namespace {

// Tries every size the field offers: the largest valid one whose object
// fits the rectangle and the display width, else the smallest valid one.
template <class Field, class Check, class Size>
void fitFont(Field& font, const DRect& r, Check valid, Size size)
{
    const int W = GetDisplayWidth();
    const Field original = font;
    int best = -1, bestArea = -1, smallest = -1, smallestArea = 0;
    for (int n = 0; n < font.GetSizeCount(); ++n) {
        Field candidate = original;
        candidate.SetSize(font.GetSizeName(n));
        if (candidate.GetSizeText() != font.GetSizeName(n) || !valid(candidate))
            continue;
        const int area = int(candidate.GetCellWidth() * candidate.GetCellHeight());
        if (smallest < 0 || area < smallestArea) {
            smallest = n;
            smallestArea = area;
        }
        font.CopyFrom(candidate);
        int w = 0, h = 0;
        size(w, h);
        if (w <= r.Width() && h <= r.Height() && w <= W && area > bestArea) {
            best = n;
            bestArea = area;
        }
    }
    font.CopyFrom(original);
    const int chosen = best >= 0 ? best : smallest;
    if (chosen >= 0)
        font.SetSize(font.GetSizeName(chosen));
}

} // namespace

void TOGrDynText::SetRect(DGrDynText* o, const DRect& r)
{
    o->SetX(r.left);
    o->SetY(r.top);
    fitFont(
        o->m_Font, r, [this](const DFFont& f) { return CheckFont(f) == 0; },
        [&](int& w, int& h) {
            w = GetWidth(o);
            h = GetHeight(o);
        });
    MoveInside(o);
}

void TOGrDynText::SetFixedRect(DGrDynTextFixedFont* o, const DRect& r)
{
    o->SetX(r.left);
    o->SetY(r.top);
    fitFont(
        o->m_Font, r, [this](const DFFixedFont& f) { return CheckFixedFont(f) == 0; },
        [&](int& w, int& h) {
            w = GetFixedWidth(o);
            h = GetFixedHeight(o);
        });
    MoveInside(o);
}
