#pragma once
// The one grid of the graphic block editors: switched on or off, a step
// per axis in terminal pixels, drawn or invisible, and whether the steps
// were entered as spacing (mode 0) or as numbers of divisions (mode 1). A
// step is taken only when it is above 1 and at most half the current
// display's size in its axis; without a current terminal the setters
// change nothing.

class EditorGridSettings {
public:
    EditorGridSettings();
    EditorGridSettings(const EditorGridSettings& other);
    EditorGridSettings& operator=(const EditorGridSettings& other);

    // On, and both steps non-zero.
    int IsOn() const;
    // The step; 1 when it is 0, so that a division by it is safe.
    int GetStepX() const;
    int GetStepY() const;
    // The display's width (height) divided by the step; 0 without a current
    // terminal or with a step of 0.
    int GetDivisionsX() const;
    int GetDivisionsY() const;
    int IsInvisible() const { return m_invisible; }
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }

    // Stores on and invisible and takes each acceptable step. 0 without a
    // current terminal; else 1 when the grid is off or both steps were
    // taken.
    int SetBySpacing(int on, int stepX, int stepY, int invisible);
    // The same with numbers of divisions: a count d is acceptable when it
    // is above 1 and at most half the display's size, the step becoming the
    // size / d.
    int SetByDivisions(int on, int divisionsX, int divisionsY, int invisible);

private:
    int m_on = 0;
    int m_stepX = 8;
    int m_stepY = 8;
    int m_mode = 0;
    int m_invisible = 0;
};

// The program-wide grid; the first call reads section "GridSettings" of
// the per-user settings.
EditorGridSettings& GetEditorGrid();
// Writes the seven settings of the grid.
void SaveEditorGrid();
