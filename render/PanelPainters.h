#pragma once
// The painters of the front-panel designs: one class per design, each
// complete after construction (its regions built, its picture loaded when
// first needed). Create makes one for a terminal model; the 16-key panel's
// painter is made without a terminal by the key-panel encoder.

#include "render/PanelLayouts.h"
#include "render/TerminalPainter.h"

// A painter whose margins, regions and picture come from one panel design.
template <int Design>
class PanelDesignPainter : public TerminalPainter {
public:
    PanelDesignPainter()
    {
        m_layoutFlag = GetPanelDesign(Design).layoutFlag;
        PanelDesignPainter::BuildLayout();
    }
    double GetMarginLeft() override { return GetPanelDesign(Design).marginLeft; }
    double GetMarginTop() override { return GetPanelDesign(Design).marginTop; }
    double GetMarginRight() override { return GetPanelDesign(Design).marginRight; }
    double GetMarginBottom() override { return GetPanelDesign(Design).marginBottom; }
    void BuildLayout() override { AddDesignRegions(Design); }
    int HasKeyboard() override { return 1; }
    void LoadBitmaps() override
    {
        const PanelDesign& d = GetPanelDesign(Design);
        int width = 0, height = 0;
        Dib picture = LoadPanelBitmap(d.resource, width, height);
        if (!picture.IsNull())
            SetBitmap(d.scale, std::move(picture), width, height);
    }
};

#define PNF_PANEL_PAINTER(Name)                                                                                        \
    class TerminalPainter_##Name : public PanelDesignPainter<kPanel##Name> {                                           \
    public:                                                                                                            \
        static TerminalPainter* Create(Terminal* terminal);                                                            \
    };

PNF_PANEL_PAINTER(K150)
PNF_PANEL_PAINTER(K910)
PNF_PANEL_PAINTER(K100)
PNF_PANEL_PAINTER(K600)
PNF_PANEL_PAINTER(K710)
PNF_PANEL_PAINTER(K300)
PNF_PANEL_PAINTER(K610)
PNF_PANEL_PAINTER(K610Portrait)
PNF_PANEL_PAINTER(K700)
PNF_PANEL_PAINTER(K200)
PNF_PANEL_PAINTER(TALVEN20)
PNF_PANEL_PAINTER(K910WEMO)
PNF_PANEL_PAINTER(TALVEN30)
PNF_PANEL_PAINTER(K600T)
PNF_PANEL_PAINTER(K50)
PNF_PANEL_PAINTER(Kkey16)

#undef PNF_PANEL_PAINTER

// The two designs whose labels are always the project's strips, drawn
// without breaking lines and, on the turned strip sheet, running
// downwards.
class TerminalPainter_K900 : public PanelDesignPainter<kPanelK900> {
public:
    static TerminalPainter* Create(Terminal* terminal);
    void DrawStripLabel(CDC* dc, const CRect& rect, TermObject* strip, double scale, int border, int flag) override;
};

class TerminalPainter_K900_VT : public PanelDesignPainter<kPanelK900_VT> {
public:
    static TerminalPainter* Create(Terminal* terminal);
    void DrawStripLabel(CDC* dc, const CRect& rect, TermObject* strip, double scale, int border, int flag) override;
};
