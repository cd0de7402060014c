/*
 * Makes the panel painters and draws the strip labels of two of them. Each Create ignores its
 * terminal and returns a painter allocated with new, whose constructor has already added its
 * design's regions. The K900 and K900_VT overrides hand drawLabel the same fixed choices.
 */
#include "render/PanelPainters.h"

#define PNF_PANEL_PAINTER_CREATE(Name)                                                                                 \
    TerminalPainter* TerminalPainter_##Name::Create(Terminal*) { return new TerminalPainter_##Name; }

PNF_PANEL_PAINTER_CREATE(K150)
PNF_PANEL_PAINTER_CREATE(K900)
PNF_PANEL_PAINTER_CREATE(K910)
PNF_PANEL_PAINTER_CREATE(K100)
PNF_PANEL_PAINTER_CREATE(K600)
PNF_PANEL_PAINTER_CREATE(K710)
PNF_PANEL_PAINTER_CREATE(K300)
PNF_PANEL_PAINTER_CREATE(K900_VT)
PNF_PANEL_PAINTER_CREATE(K610)
PNF_PANEL_PAINTER_CREATE(K610Portrait)
PNF_PANEL_PAINTER_CREATE(K700)
PNF_PANEL_PAINTER_CREATE(K200)
PNF_PANEL_PAINTER_CREATE(TALVEN20)
PNF_PANEL_PAINTER_CREATE(K910WEMO)
PNF_PANEL_PAINTER_CREATE(TALVEN30)
PNF_PANEL_PAINTER_CREATE(K600T)
PNF_PANEL_PAINTER_CREATE(K50)
PNF_PANEL_PAINTER_CREATE(Kkey16)

#undef PNF_PANEL_PAINTER_CREATE

void TerminalPainter_K900::DrawStripLabel(CDC* dc, const CRect& rect, TermObject* strip, double scale, int border,
                                          int flag)
{
    // The seventh argument is true only for a nonzero border with a zero flag: border 1 gives true
    // with flag 0 and false with flag 1.
    drawLabel(dc, rect, strip, scale, border, true, border && !flag, false);
}

void TerminalPainter_K900_VT::DrawStripLabel(CDC* dc, const CRect& rect, TermObject* strip, double scale, int border,
                                             int flag)
{
    drawLabel(dc, rect, strip, scale, border, true, border && !flag, false);
}
