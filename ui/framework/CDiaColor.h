#pragma once
// "Color Selection": the colour grid of the current terminal and the
// palette index of the colour. A click on a cell ends the dialog with OK;
// the dialog is dirty when the grid changed the colour, which is what its
// caller looks at afterwards.

#include "docmodel/DFColor.h"
#include "ui/framework/CDiaGeneral.h"

#include <memory>

class CColorSelect;

class CDiaColor : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaColor)
public:
    enum : UINT { IDD = 268 };
    enum : int { IDC_PALETTE_INDEX = 1508, IDC_RECOMMENDED = 1524, IDC_GRID = 24 };

    CDiaColor(const DFColor& color, CWnd* parent = nullptr);
    ~CDiaColor() override;

    // The chosen colour (valid after OK).
    const DFColor& GetColor() const { return m_color; }
    CColorSelect* GetGrid() const { return m_grid.get(); }
    // The margins around the grid: left and right, top, bottom.
    int GetMarginX() const { return m_marginX; }
    int GetMarginTop() const { return m_marginTop; }
    int GetMarginBottom() const { return m_marginBottom; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Runs the dialog on a colour: true on OK, with the chosen colour and
    // whether the grid changed it.
    static bool Choose(DFColor& color, CWnd* parent, bool& dirty);

private:
    void MarkGridChange();

    DFColor m_color;
    std::unique_ptr<CColorSelect> m_grid;
    bool m_recommended = false;
    int m_marginX = 5;
    int m_marginTop = 5;
    int m_marginBottom = 5;
};
