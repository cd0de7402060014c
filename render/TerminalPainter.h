#pragma once
// The picture of a terminal's front panel (or of an external key panel)
// around the edited screen: its regions (function keys, LEDs, text-strip
// windows, strip sheets) in terminal pixels and on the printed strip sheet
// in millimetres, the panel picture in up to three resolutions, painting
// at any zoom, the strip labels drawn from the project's text strips, hit
// tests, the editor a double click opens, tool-tip texts and the strip
// print-out at real size. One derived class per panel design
// (PanelPainters.h) gives the margins, the regions and the picture.
//
// Painters are shared through a process-wide cache keyed by the model's
// panel name; the terminal models ask for them and release them.

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/Dib.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDC;
class CPrintFormatter;
class DKkey;
class DBlock;
class Terminal;
class TerminalPainter;
struct DibPalette;

// A rectangle of doubles with inclusive edges.
class PanelRect {
public:
    double left = 0, top = 0, right = 0, bottom = 0;

    PanelRect() = default;
    PanelRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    void Clear() { left = top = right = bottom = 0; }
    void Set(double l, double t, double r, double b);
    void Set(const CRect& rect);
    void Offset(double dx, double dy);
    // Moves the top-left corner to (x, y), keeping the size.
    void MoveTo(double x, double y);
    bool operator==(const PanelRect& other) const;
    bool operator==(const CRect& rect) const;
    bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    // Each value truncated towards zero.
    CRect ToRect() const;
    // Window pixels of the painter at scroll position (dx, dy) in terminal
    // pixels and the zoom, each value truncated towards zero.
    CRect ToWindow(const TerminalPainter& painter, int dx, int dy, int zoom) const;
};

// One region of a panel.
class TermObject : public CObject {
public:
    // Key number, LED number, strip id; 0 for the display and the frames.
    int m_id = 0;
    // Terminal pixels (empty for a frame).
    PanelRect m_rect;
    // Millimetres on the printed strip sheet.
    PanelRect m_labelRect;
    // Strips: the LED and the function key the strip labels, -1 none.
    int m_ledNo = -1;
    int m_keyNo = -1;
};

// What a painter asks of the project, the key panel and the program's
// editors. The program installs one answer at start-up; without one the
// strips are empty labels, no key or LED exists and no editor opens.
class PanelModel {
public:
    virtual ~PanelModel() = default;

    // One text strip: of the key panel when one is given, else of the
    // project. False when there is no strip of that number.
    struct StripLabel {
        // The logical font; its height is worked out from the point size.
        char face[32] = {};
        int weight = 400;
        int italic = 0;
        int pointSize = 10;
        uint32_t textColor = 0;
        uint32_t bgColor = 0xFFFFFF;
        // 1 right, 3 centred, other: left.
        int adjust = 0;
        // 2 middle, 3 bottom, other: top.
        int vertAdjust = 1;
        std::vector<CString> lines;
    };
    virtual bool GetStripLabel(DKkey* panel, int id, StripLabel& label)
    {
        (void)panel, (void)id, (void)label;
        return false;
    }

    // An LED of the key panel or the project: the text of its address;
    // null when there is none.
    virtual void* FindLed(DKkey* panel, int led, CString& ioText)
    {
        (void)panel, (void)led, (void)ioText;
        return nullptr;
    }

    // Keys: the key panel's, the block's local key, the project's global
    // key of that number; null when there is none.
    virtual void* FindPanelKey(DKkey* panel, int key) { return (void)panel, (void)key, nullptr; }
    virtual void* FindLocalKey(DBlock* block, int key) { return (void)block, (void)key, nullptr; }
    virtual void* FindGlobalKey(int key) { return (void)key, nullptr; }
    // What a key does, for its tool tip.
    struct KeyText {
        int type = 0;
        CString typeText;
        // Type 1: the text of its address.
        CString ioText;
        // Type 11: the block it jumps to, its kind (0 missing, 1 system, 2
        // graphic, 3 text, 4 unknown) and name as the program shows it.
        unsigned blockNo = 0;
        int blockKind = 0;
        CString blockName;
    };
    virtual void DescribeKey(void* key, KeyText& text) { (void)key, (void)text; }
    // The terminal's global function keys: first and count.
    virtual void GetFunctionKeySet(int& first, int& count) { first = count = 0; }

    // ----- editors (each answers false when it cannot open)
    // The LED table view with the row (LED number - 1) chosen.
    virtual bool OpenLedView(int row) { return (void)row, false; }
    // The key panel's LED dialog with the row chosen.
    virtual bool RunLedDialog(DKkey* panel, int row) { return (void)panel, (void)row, false; }
    // The function-key dialog of the block or key panel with the row chosen.
    virtual bool RunFunctionKeyDialog(DBlock* block, DKkey* panel, int row)
    {
        return (void)block, (void)panel, (void)row, false;
    }
    // The editor of a key object.
    virtual bool OpenKeyEditor(void* key) { return (void)key, false; }
    // The global function-key table view with the row chosen.
    virtual bool OpenFunctionKeyView(int row) { return (void)row, false; }
    // Which one to edit: 1 the local key, 2 the global key, 3 the text
    // strip, 0 cancelled. Only the offered choices can be answered.
    enum Choice { kCancel = 0, kLocalKey = 1, kGlobalKey = 2, kTextStrip = 3 };
    virtual int AskStripOrKey(bool local, bool global, bool strip) { return (void)local, (void)global, (void)strip, 0; }
    // The text-strip dialog of the strip; true when confirmed.
    virtual bool RunTextStripDialog(int id, DKkey* panel) { return (void)id, (void)panel, false; }
};

// The installed answer, or null. The caller keeps ownership.
void SetPanelModel(PanelModel* model);
PanelModel* GetPanelModel();

class TerminalPainter {
public:
    using ObjectList = std::vector<std::unique_ptr<TermObject>>;

    TerminalPainter();
    // 0: frees the regions, the pictures and the palette.
    virtual ~TerminalPainter();
    TerminalPainter(const TerminalPainter&) = delete;
    TerminalPainter& operator=(const TerminalPainter&) = delete;

    // 1-4: the panel around the display, in terminal pixels.
    virtual double GetMarginLeft() = 0;
    virtual double GetMarginTop() = 0;
    virtual double GetMarginRight() = 0;
    virtual double GetMarginBottom() = 0;
    // 5: the panel and the strip labels on screen.
    virtual void Paint(CDC* dc, const CRect& clip, int dx, int dy, int zoom);
    // 6: one strip label into the rectangle (device units).
    virtual void DrawStripLabel(CDC* dc, const CRect& rect, TermObject* strip, double scale, int border, int flag);
    // 7-9: the strip sheet on paper; 1 to keep printing.
    virtual int PrintStrips(CPrintFormatter* formatter, int repeat);
    virtual int PrintStripsScaled(CPrintFormatter* formatter, int repeat, int landscape);
    virtual int PrintStripsFixed(CPrintFormatter* formatter, int repeat);
    // 10: adds the design's regions through 15-18.
    virtual void BuildLayout() = 0;
    // 11-13: the first region holding the point (terminal pixels), 0 none.
    virtual int HitTestLed(int x, int y);
    virtual int HitTestKey(int x, int y);
    virtual int HitTestStrip(int x, int y);
    // 14
    virtual int HasKeyboard() { return 0; }
    // 15-18
    virtual TermObject* AddKey(int id, const PanelRect& rect);
    virtual TermObject* AddLed(int id, const PanelRect& rect);
    virtual TermObject* AddStrip(int id, const PanelRect& rect, int ledNo, int keyNo);
    virtual TermObject* AddStripFrame(const PanelRect& labelRect);
    // 19
    virtual TermObject* FindStrip(int id);
    // 20: the light-grey background brush; the caller restores the brush
    // answered.
    virtual void SelectBackgroundBrush(CDC* dc);
    // 21: the model painters load their pictures.
    virtual void LoadBitmaps() {}

    TermObject* AddObject(int id, const PanelRect& rect, ObjectList& list);
    TermObject* FindStripByLed(int n);
    TermObject* FindStripByKey(int n);
    void SetKeyPanel(DKkey* panel) { m_keyPanel = panel; }
    DKkey* GetKeyPanel() const { return m_keyPanel; }
    void SetOrigin(int x, int y)
    {
        m_originX = x;
        m_originY = y;
    }
    void GetOrigin(int& x, int& y) const
    {
        x = m_originX;
        y = m_originY;
    }
    int GetLayoutFlag() const { return m_layoutFlag; }
    // The picture's size in terminal pixels; 0 when there is no picture.
    int GetBitmapSize(int& width, int& height);
    // The picture part of Paint.
    void PaintPanel(CDC* dc, const CRect& clip, int zoom, int dx, int dy);
    // The panel picture resource as a DIB with its size; its colour table
    // becomes the painter's palette. Null when there is no such picture.
    Dib LoadPanelBitmap(int resource, int& width, int& height);

    // The editor of what lies at (x, y): 1 handled, 0 not.
    int OnDoubleClick(DBlock* block, int x, int y);
    // The tip of what lies at (x, y); 1 when something is hit. item: the
    // LED or key object, the key number without one, or strip id + 100.
    int GetToolTipText(DBlock* block, int x, int y, CString& text, void* extra, uintptr_t& item);

    const ObjectList& GetKeys() const { return m_keys; }
    const ObjectList& GetLeds() const { return m_leds; }
    const ObjectList& GetStrips() const { return m_strips; }
    const ObjectList& GetStripFrames() const { return m_frames; }
    // The picture of a level (1, 2 or 4), null when absent.
    const Dib& GetBitmap(int level) const;
    // The picture a zoom paints with and its level (0 when none).
    const Dib* ChooseBitmap(int zoom, int& level) const;

protected:
    // Appends the design's regions through slots 15-18.
    void AddDesignRegions(int designId);
    // Keeps a picture at a level.
    void SetBitmap(int level, Dib dib, int width, int height);
    // Fills the label's rectangle with the strip's background and draws
    // its lines; rotated (the fixed print layout of two designs) the text
    // runs downwards and lines are not broken.
    void drawLabel(CDC* dc, const CRect& rect, TermObject* strip, double scale, int border, bool projectOnly,
                   bool rotated, bool breakLines);

    ObjectList m_keys;
    ObjectList m_leds;
    ObjectList m_strips;
    ObjectList m_frames;
    Dib m_bitmap1, m_bitmap2, m_bitmap4;
    int m_width1 = 0, m_height1 = 0, m_width2 = 0, m_height2 = 0, m_width4 = 0, m_height4 = 0;
    int m_originX = 0, m_originY = 0;
    std::unique_ptr<DibPalette> m_palette;
    int m_layoutFlag = 1;
    DKkey* m_keyPanel = nullptr;
};

// The pieces a strip label draws of one line of text in a strip width
// wide, extent measuring a text: a line narrower than the strip as it
// stands; a wider one broken from its start, the first trial of a piece
// being its length - 2 characters, then ever shorter while it is still at
// least as wide as the strip.
std::vector<CString> BreakStripLine(const CString& line, int width, const std::function<int(const CString&)>& extent);

// The shared painter of a name: an equal name (exact comparison) counts
// one more user; otherwise the factory makes it (null: none is kept).
TerminalPainter* GetTerminalPainter(const char* name, TerminalPainter* (*factory)(Terminal*), Terminal* terminal);
// One user less; 0 for null or a painter the cache does not hold. The
// painters stay until the cache is emptied.
int ReleaseTerminalPainter(TerminalPainter* painter);
// The use count of a cached painter, -1 when it is not cached.
int GetTerminalPainterUseCount(TerminalPainter* painter);
// Deletes every cached painter (at exit).
void EmptyTerminalPainterCache();
