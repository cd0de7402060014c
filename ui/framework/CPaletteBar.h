#pragma once
// The tool bar of the editors' tool palettes: its buttons stand in a fixed
// number of columns.

#include "platform/ui/Bars.h"

class CPaletteBar : public CToolBar {
    DECLARE_DYNAMIC(CPaletteBar)
public:
    CPaletteBar();

    // Button i (from 0) ends a row when i + 1 is a multiple of n; n below
    // 1 changes nothing.
    void SetColumns(int n);
    int GetColumns() const { return m_nColumns; }

private:
    int m_nColumns = 2;
};
