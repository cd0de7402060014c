/*
 * Offers the list of screen sizes and translates a size value to rows and columns and back. Report
 * stands in g_entries but not in g_grids, which is how it ends up with 0 rows and 0 columns. A new
 * size needs an entry in both tables as well as a value in the enum.
 */
#include "docmodel/DFScreenSize.h"

namespace {

struct Grid {
    int value;
    int rows;
    int columns;
};

// In the order the choices are offered.
EnumEntry g_entries[] = {
    {DFScreenSize::Report, "Report", 11877}, {DFScreenSize::Size16x40, "16x40", 11879},
    {DFScreenSize::Size8x20, "8x20", 11880}, {DFScreenSize::Size8x40, "8x40", 11875},
    {DFScreenSize::Size4x20, "4x20", 11876}, {DFScreenSize::Size2x20, "2x20", 11878},
    {DFScreenSize::Size2x16, "2x16", 11881},
};
const EnumArray g_array(g_entries, int(sizeof g_entries / sizeof g_entries[0]));

const Grid g_grids[] = {
    {DFScreenSize::Size16x40, 16, 40}, {DFScreenSize::Size8x20, 8, 20}, {DFScreenSize::Size8x40, 8, 40},
    {DFScreenSize::Size4x20, 4, 20},   {DFScreenSize::Size2x20, 2, 20}, {DFScreenSize::Size2x16, 2, 16},
};

const Grid* FindGrid(int value)
{
    for (const Grid& g : g_grids)
        if (g.value == value)
            return &g;
    return nullptr;
}

} // namespace

const EnumArray& DFScreenSize::GetEnumArray() const { return PrepareEnumArray(g_array); }

int DFScreenSize::GetCount() const { return g_array.GetCount(); }

int DFScreenSize::GetRows() const
{
    const Grid* g = FindGrid(m_value);
    return g ? g->rows : 0;
}

int DFScreenSize::GetColumns() const
{
    const Grid* g = FindGrid(m_value);
    return g ? g->columns : 0;
}

int DFScreenSize::SetFromRowsColumns(int rows, int columns)
{
    // Report stays when no grid matches: 8 and 20 select Size8x20, while 8 and 30 drop the earlier
    // selection for Report.
    m_value = Report;
    for (const Grid& g : g_grids)
        if (g.rows == rows && g.columns == columns)
            m_value = g.value;
    return 1;
}
