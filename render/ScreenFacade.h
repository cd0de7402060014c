#pragma once
// The single door through which terminal-look drawing routines reach
// pixels. They hold no screen themselves: the block editor's display
// context makes its screen current for a drawing pass (as the colour
// screen and as the context) and clears both when it ends. Colours are
// the terminal's palette indexes; 254 is transparent and draws nothing.
// Two clip rectangles, off at start, test only a single pixel or the start
// point of a line: a line whose start lies outside is dropped whole.
// Process-wide state for the user-interface thread, one drawing at a time.

class ColorScreen;
class Dib;

// What the facade needs of the display context that draws: its screen and
// the copy of a bitmap onto it.
class ScreenContext {
public:
    virtual ~ScreenContext() = default;
    // The context's off-screen screen, or null.
    virtual ColorScreen* GetScreen() = 0;
    // Copies the bitmap with its top-left corner at (x, y) of the screen,
    // leaving out the pixels of the transparent value, and grows the
    // screen's dirty rectangle over the w x h area. Nothing at all when any
    // part of that area would lie outside the screen.
    virtual void DrawDib(int x, int y, int w, int h, const Dib& dib, int transparent);
};

// ----- targets and state
void ScrSetColorScreen(ColorScreen* screen);
ColorScreen* ScrGetColorScreen();
void ScrSetContext(ScreenContext* context);
ScreenContext* ScrGetContext();
// Stores the draw-mode word for the context; answers the previous one.
unsigned ScrSetDrawMode(unsigned mode);
unsigned ScrGetDrawMode();
// Called around a graphic object's redraw; they do nothing.
void ScrBeginObject();
void ScrEndObject();
void ScrSetColorClip(int xmin, int ymin, int xmax, int ymax);
void ScrClearColorClip();
void ScrSetPatternClip(int xmin, int ymin, int xmax, int ymax);
void ScrClearPatternClip();

// ----- pixels
// Colour 1 at (x, y), unclipped.
void ScrSetPixel(int x, int y);
// The colour at (x, y) unless it is transparent or outside the colour clip.
void ScrPutPixel(int x, int y, int color);
// The colour screen's index at (x, y); 0 without a colour screen.
int ScrGetPixel(int x, int y);
int ScrReadPixel(int x, int y);
int ScrNoPixel();
// A pixel in drawing library A's pixel mode (0 colour 0, 1 colour 1, 2
// inverts), unless it lies outside the pattern clip.
void ScrPlotPixel(int x, int y);

// ----- lines, frames and boxes (nothing without the screens they need)
void ScrHLine(int x1, int y, int x2, int color);
void ScrVLine(int x, int y, int length, int color);
// Colours 253 and 255 both draw 255; a frame of two rows or fewer is its
// two sides only.
void ScrFrame(int x1, int y1, int x2, int y2, int color);
void ScrFillBox(int x1, int y1, int x2, int y2, int color);
// The area back to the context screen's background.
void ScrEraseRect(int x1, int y1, int x2, int y2);
void ScrEraseBox(int x1, int y1, int x2, int y2);
// Colour 1, solid under library A's pattern 0, else grey.
void ScrHLinePattern(int x1, int y, int x2);
void ScrVLinePattern(int x, int y1, int y2);
void ScrFramePattern(int x1, int y1, int x2, int y2);
// A horizontal or vertical line of the width (answers 1); a slanted line
// draws nothing and answers 0, as does a call without a context screen.
int ScrLineOfWidth(int x1, int y1, int x2, int y2, int width, int grey);
