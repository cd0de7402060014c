/*
 * Holds the one editor grid and carries it between memory and the profile, measuring its steps
 * against the current terminal's display. Both setters use the same acceptance test, so a refused
 * step leaves the earlier one standing while the on and invisible flags are still stored.
 * GetEditorGrid builds the grid on demand and passes the profile values through one of the two
 * setters, chosen by the stored mode; SaveEditorGrid writes the getters' results back. Numbers of
 * divisions are not kept: they are worked out from step and display size when asked for.
 */
#include "ui/editors/EditorGridSettings.h"

#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <memory>

namespace {

const char* const kGridSection = "GridSettings";

// Empty until GetEditorGrid needs it, and again after the state reset below, so that the next call
// reads the profile anew.
std::unique_ptr<EditorGridSettings> g_editorGrid;

REGISTER_STATE_RESET("ui.editors.EditorGrid", [] { g_editorGrid.reset(); });

TDisplay* EditorGridDisplay()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

// A value is acceptable when it is above 1 and at most half the size.
bool EditorGridAcceptable(int value, int size) { return value > 1 && value <= size / 2; }

} // namespace

// Without a display SetBySpacing returns early; the steps of 8 then come from the member
// initialisers.
EditorGridSettings::EditorGridSettings()
{
    SetBySpacing(0, 8, 8, 0);
    m_mode = 0;
}

EditorGridSettings::EditorGridSettings(const EditorGridSettings& other) { *this = other; }

// The steps are tested against the present display: on a width of 160 a copied step of 100 is
// refused and the target keeps its own. Without a display the mode is the one thing copied.
EditorGridSettings& EditorGridSettings::operator=(const EditorGridSettings& other)
{
    if (this != &other) {
        SetBySpacing(other.m_on, other.m_stepX, other.m_stepY, other.m_invisible);
        m_mode = other.m_mode;
    }
    return *this;
}

int EditorGridSettings::IsOn() const { return m_on && m_stepX != 0 && m_stepY != 0 ? 1 : 0; }

int EditorGridSettings::GetStepX() const { return m_stepX != 0 ? m_stepX : 1; }

int EditorGridSettings::GetStepY() const { return m_stepY != 0 ? m_stepY : 1; }

int EditorGridSettings::GetDivisionsX() const
{
    TDisplay* display = EditorGridDisplay();
    return display && m_stepX != 0 ? display->GetWidth() / m_stepX : 0;
}

int EditorGridSettings::GetDivisionsY() const
{
    TDisplay* display = EditorGridDisplay();
    return display && m_stepY != 0 ? display->GetHeight() / m_stepY : 0;
}

int EditorGridSettings::SetBySpacing(int on, int stepX, int stepY, int invisible)
{
    TDisplay* display = EditorGridDisplay();
    if (!display)
        return 0;
    m_on = on;
    m_invisible = invisible;
    const bool takeX = EditorGridAcceptable(stepX, display->GetWidth());
    const bool takeY = EditorGridAcceptable(stepY, display->GetHeight());
    if (takeX)
        m_stepX = stepX;
    if (takeY)
        m_stepY = stepY;
    return !on || (takeX && takeY) ? 1 : 0;
}

// At a width of 240, 7 divisions give a step of 34, read back as 240 / 34 = 7. Because the step is
// what is kept, 100 divisions give a step of 2, read back as 120.
int EditorGridSettings::SetByDivisions(int on, int divisionsX, int divisionsY, int invisible)
{
    TDisplay* display = EditorGridDisplay();
    if (!display)
        return 0;
    m_on = on;
    m_invisible = invisible;
    const int width = display->GetWidth(), height = display->GetHeight();
    if (EditorGridAcceptable(divisionsX, width))
        m_stepX = width / divisionsX;
    if (EditorGridAcceptable(divisionsY, height))
        m_stepY = height / divisionsY;
    // The zero test guards the division.
    const bool tookX = divisionsX != 0 && m_stepX == width / divisionsX;
    const bool tookY = divisionsY != 0 && m_stepY == height / divisionsY;
    return !on || (tookX && tookY) ? 1 : 0;
}

EditorGridSettings& GetEditorGrid()
{
    if (!g_editorGrid) {
        g_editorGrid = std::make_unique<EditorGridSettings>();
        EditorGridSettings& grid = *g_editorGrid;
        const int on = GetProfileInt(kGridSection, "SnapToGrid", grid.IsOn());
        const int invisible = GetProfileInt(kGridSection, "InvisibleGrid", 0);
        const int radio = GetProfileInt(kGridSection, "Radio", 0);
        if (radio == 1)
            grid.SetByDivisions(on, GetProfileInt(kGridSection, "GridDivisionsX", 4),
                                GetProfileInt(kGridSection, "GridDivisionsY", 4), invisible);
        else
            grid.SetBySpacing(on, GetProfileInt(kGridSection, "GridSpacingX", 8),
                              GetProfileInt(kGridSection, "GridSpacingY", 8), invisible);
        // The setters leave the mode alone, so it is set separately.
        grid.SetMode(radio == 1 ? 1 : 0);
    }
    return *g_editorGrid;
}

// Fetching the grid first reads the profile before it is overwritten. Without a display both
// numbers of divisions go out as 0.
void SaveEditorGrid()
{
    const EditorGridSettings& grid = GetEditorGrid();
    WriteProfileInt(kGridSection, "SnapToGrid", grid.IsOn());
    WriteProfileInt(kGridSection, "GridSpacingX", grid.GetStepX());
    WriteProfileInt(kGridSection, "GridSpacingY", grid.GetStepY());
    WriteProfileInt(kGridSection, "GridDivisionsX", grid.GetDivisionsX());
    WriteProfileInt(kGridSection, "GridDivisionsY", grid.GetDivisionsY());
    WriteProfileInt(kGridSection, "InvisibleGrid", grid.IsInvisible());
    WriteProfileInt(kGridSection, "Radio", grid.GetMode());
}
