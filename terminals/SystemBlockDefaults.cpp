/*
 * Fills new alarm and system-monitor blocks with their default contents. Text models get a title,
 * a one-line key field with labels and a few function keys. Graphic models go through GraphicFill,
 * a scoped helper that makes the drawing objects for the model and puts them into the block; after
 * its scope has closed, the fill function sets the title and, on models without touch keys, the
 * function keys. Key heights, symbols and strokes are matched by pixel numbers, so those of one
 * block have to be changed together.
 */
#include "terminals/SystemBlockDefaults.h"

#include "platform/base/ResourceStrings.h"
#include "project/DBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/Globals.h"
#include "screenobjects/DGeometry.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DGrSymbols.h"
#include "screenobjects/DGrSysMonitor.h"
#include "screenobjects/DGrTouchKey.h"
#include "screenobjects/DKeyField.h"
#include "strings/content.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

namespace SystemBlockDefaults {

namespace {

// The title of the small text models' alarm block is not translated.
const char* const kFixedAlarmTitle = "Alarms";

void SetOneLineKeyField(DBlock& block, const char* title)
{
    block.m_Name.FromString(title);
    if (DKeyField* field = block.GetKeyField())
        field->m_Size.SetValue(1ul);
}

} // namespace

// The container may hold a number more than once, so the removal is repeated until RemoveByNumber
// reports nothing left. A block without local keys stays as it is.
void RemoveKey(DBlock& block, int key)
{
    if (DKeyContainer* keys = block.GetLocalKeys())
        while (keys->RemoveByNumber(key)) {
        }
}

// The removal comes first so that FindOrCreate cannot find an old key, which would keep its other
// settings and just change its type.
void AssignKey(DBlock& block, int key, int action)
{
    RemoveKey(block, key);
    if (DKeyContainer* keys = block.GetLocalKeys())
        if (DKey* k = keys->FindOrCreate(key))
            k->m_Type.SetValue(action);
}

// Works in list order, so a number listed twice ends up with the later action. Keys of the block
// that are not listed stay untouched.
void AssignKeys(DBlock& block, std::initializer_list<KeyAssignment> keys)
{
    for (const KeyAssignment& k : keys)
        AssignKey(block, k.key, k.action);
}

// Shifts the texts by one place: labels[0] goes to m_Lower[1] and labels[4] to m_Lower[5]. The
// keys are assigned even if the block has no key field to show the labels.
void FillKeyFieldAlarmBlock(DBlock& block, const char* const (&labels)[5], std::initializer_list<KeyAssignment> keys)
{
    SetOneLineKeyField(block, LoadResString(IDS_ALARMS));
    if (DKeyField* field = block.GetKeyField()) {
        for (int i = 0; i <= 5; ++i)
            field->m_Upper[i] = "";
        field->m_Lower[0] = "";
        for (int i = 0; i < 5; ++i)
            field->m_Lower[i + 1] = labels[i];
    }
    AssignKeys(block, keys);
}

// Writes three lower labels and leaves the field's other labels as they were. With firstKey 2, key
// 2 acknowledges, key 3 gives the info and key 4 returns.
void FillSmallAlarmBlock(DBlock& block, int firstKey)
{
    SetOneLineKeyField(block, kFixedAlarmTitle);
    if (DKeyField* field = block.GetKeyField()) {
        field->m_Lower[1] = "ACK";
        field->m_Lower[2] = "INFO";
        field->m_Lower[3] = "EXIT";
    }
    AssignKeys(block,
               {{firstKey, KeyAction::AlarmAck}, {firstKey + 1, KeyAction::Info}, {firstKey + 2, KeyAction::Return}});
}

void FillK200AlarmBlock(DBlock& block)
{
    SetOneLineKeyField(block, kFixedAlarmTitle);
    if (DKeyField* field = block.GetKeyField()) {
        const char* const labels[] = {"ACK", "TIME", "EXIT"};
        for (int i = 0; i < 3; ++i) {
            field->m_Upper[i] = "";
            field->m_Lower[i] = labels[i];
        }
    }
    AssignKeys(block, {{2, KeyAction::AlarmAck}, {3, KeyAction::Info}, {4, KeyAction::Return}});
}

void FillTalven20AlarmBlock(DBlock& block)
{
    SetOneLineKeyField(block, kFixedAlarmTitle);
    if (DKeyField* field = block.GetKeyField()) {
        field->m_Upper[1] = "";
        field->m_Upper[2] = "";
        field->m_Lower[1] = "TIME";
        field->m_Lower[2] = "EXIT";
    }
    // AssignKeys clears just the numbers it is given, so a key 2 already in the block has to be
    // removed explicitly.
    RemoveKey(block, 2);
    AssignKeys(block, {{3, KeyAction::Info}, {4, KeyAction::Return}});
}

// ===== graphic system blocks

const char* const kSystemMonitorTitle = "System Monitor";

namespace {

using TK = TouchKeyAction;
constexpr int kToBottom = -1;

// The objects of a graphic system block. They are made for the model (it
// is the current terminal while they are made, so that each takes that
// model's defaults and rules) and added at the head of the block: the
// object made last stands first.
class GraphicFill {
public:
    // The current terminal is switched in the initializer list, before any object can be made, and
    // the former one is kept for the destructor. Without a display the width and height stay 0.
    // The two colours are read for SysMonitor.
    GraphicFill(Terminal& model, DBlock& block) : m_block(block), m_previous(SetCurrentTerminal(&model))
    {
        if (TDisplay* display = model.GetDisplay()) {
            m_width = display->GetWidth();
            m_height = display->GetHeight();
        }
        m_color1 = model.GetDefaultColor1();
        m_color2 = model.GetDefaultColor2();
    }
    // Puts the former terminal back. The fill functions hold the helper in an inner scope, so the
    // switch has ended before they set the title.
    ~GraphicFill() { SetCurrentTerminal(m_previous); }
    GraphicFill(const GraphicFill&) = delete;
    GraphicFill& operator=(const GraphicFill&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void Rectangle(int lineWidth, int color, int filled, int frame, const DRect& r)
    {
        auto* o = new DGrRectangle(r.left, r.top, r.Width(), r.Height());
        o->m_LineWidth.SetValue(lineWidth);
        o->m_FgColor.SetValue(color);
        o->m_Filled.SetValue(filled);
        o->m_Frame.SetValue(frame);
        Add(o);
    }
    // Keeps the rectangle and the number of positions for KeyCentre's fallback, which therefore
    // works for the box made last. The returned reference is to the object now in the block; the
    // caller does not own it.
    DGrKeyBox& KeyBox(int positions, const DRect& r)
    {
        auto* o = new DGrKeyBox;
        o->m_Positions.SetValue(positions);
        o->SetRect(r);
        Add(o);
        m_keyBoxRect = r;
        m_keyBoxPositions = positions;
        return *o;
    }
    // The centre of key position n of the box: the key-box encoder's, or,
    // without the model's encoder, with the box's height shared evenly by
    // its positions.
    DPoint KeyCentre(const DGrKeyBox& box, int n) const
    {
        DPoint c;
        if (box.GetPositionCenter(n, c))
            return c;
        // Positions count from 0 and the division rounds down. A box from row 0 with height 480
        // and 6 positions gives h = 80, so position 1 is centred on row 80 + 0 + 40 = 120.
        const int h = m_keyBoxRect.Height() / m_keyBoxPositions;
        return DPoint(m_keyBoxRect.left + m_keyBoxRect.Width() / 2, n * h + m_keyBoxRect.top + h / 2);
    }
    void TouchKey(int type, int color, const DRect& r)
    {
        auto* o = new DGrTouchKey;
        o->SetX(r.left);
        o->SetY(r.top);
        o->SetWidth(r.Width());
        o->SetHeight(r.Height());
        o->m_Type.SetValue(type);
        o->m_BgColor.SetValue(color);
        Add(o);
    }
    void Symbol(const char* name, int x, int y)
    {
        auto* o = new DGrStaticSymbol(x, y);
        o->m_Symbol.FromString(name);
        Add(o);
    }
    // A font of nullptr and a colour of -1 keep the text's defaults.
    void Text(const char* text, int x, int y, const char* font, int color)
    {
        auto* o = new DGrStaticText;
        o->SetX(x);
        o->SetY(y);
        o->m_Text.FromString(text);
        if (font)
            o->m_Font.SetSize(font);
        if (color >= 0)
            o->m_TextColor.SetValue(color);
        Add(o);
    }
    void Line(int x1, int y1, int x2, int y2)
    {
        auto* o = new DGrLine;
        o->m_LineWidth.SetValue(1);
        o->m_FgColor.SetValue(0);
        o->SetCorners(DPoint(x1, y1), DPoint(x2, y2));
        Add(o);
    }
    // At the origin in the model's monitor colours; a size of 0 keeps the
    // monitor's own.
    void SysMonitor(int width, int height)
    {
        auto* o = new DGrSysMonitor;
        o->SetX(0);
        o->SetY(0);
        if (width > 0)
            o->m_xSize.SetValue(width);
        if (height > 0)
            o->m_ySize.SetValue(height);
        o->m_BgColor.SetValue(m_color1);
        o->m_TextColor.SetValue(m_color2);
        Add(o);
    }

private:
    // Hands the object to the block; nothing here deletes it. Changing the order of calls in a
    // fill function changes the order of the objects in the block.
    void Add(DBase* object) { m_block.AddHead(object); }

    DBlock& m_block;
    Terminal* m_previous;
    int m_width = 0;
    int m_height = 0;
    int m_color1 = 0;
    int m_color2 = 0;
    DRect m_keyBoxRect;
    int m_keyBoxPositions = 1;
};

// Seven touch keys one under the other from the top, each starting one
// pixel below the previous one; a height of kToBottom reaches the
// display's last row.
void TouchKeyColumn(GraphicFill& f, int x, int width, const int (&heights)[7], const int (&types)[7], int color)
{
    int top = 0;
    for (int i = 0; i < 7; ++i) {
        // Heights of 35 and 34 give keys on rows 0 to 34 and 35 to 68. kToBottom takes all rows
        // left, so it belongs to the last key: one after it would start below the display.
        const int bottom = heights[i] == kToBottom ? f.Height() - 1 : top + heights[i] - 1;
        f.TouchKey(types[i], color, DRect(x, top, x + width - 1, bottom));
        top = bottom + 1;
    }
}

// The touch keys of the K610 line at the display's right edge: 46, or 45,
// pixels high in portrait, 35 or 34 in landscape.
void TouchModelKeyColumn(GraphicFill& f, bool portrait, const int (&types)[7], int color)
{
    // The heights add up to 320 in portrait (5 * 46 + 2 * 45) and to 240 in landscape (2 * 35 + 5
    // * 34), so the seven keys fill a display of that height without a gap.
    static const int portraitHeights[7] = {46, 46, 46, 46, 46, 45, 45};
    static const int landscapeHeights[7] = {35, 35, 34, 34, 34, 34, 34};
    TouchKeyColumn(f, f.Width() - 27, 27, portrait ? portraitHeights : landscapeHeights, types, color);
}

// The plus and the minus drawn on the magnifiers of two key positions.
void Plus(GraphicFill& f, DPoint c)
{
    // The strokes cross at (c.x, c.y - 3). The callers put the magnifier at (c.x - 7, c.y - 10),
    // so the cross lies 7 pixels right of and below the symbol's position.
    f.Line(c.x - 4, c.y - 3, c.x + 4, c.y - 3);
    f.Line(c.x, c.y - 7, c.x, c.y + 1);
}

void Minus(GraphicFill& f, DPoint c) { f.Line(c.x - 4, c.y - 3, c.x + 4, c.y - 3); }

void AlarmTitle(DBlock& block, int color)
{
    block.m_Name.FromString(LoadResString(IDS_ALARMS));
    block.m_BgColor.SetValue(color);
}

} // namespace

// Keys 5 to 8 belong to the four box positions from the top. firstFirmware changes the first one
// in two places, its symbol and its action, which have to agree; the alarm info key has no symbol.
void FillK700AlarmBlock(Terminal& model, DBlock& block, bool firstFirmware)
{
    {
        GraphicFill f(model, block);
        f.Rectangle(2, 3, 1, 1, DRect(0, 0, 292, 239));
        f.Rectangle(1, 3, 0, 2, DRect(5, 4, 288, 215));
        f.KeyBox(4, DRect(293, 0, 319, 239));
        f.Symbol("MAGNIFY", 299, 80);
        f.Symbol("MAGNIFY", 299, 140);
        if (firstFirmware)
            f.Symbol("ACK", 298, 20);
        f.Symbol("WATCH", 297, 191);
        f.Line(306, 83, 306, 91);
        f.Line(302, 87, 311, 87);
        f.Line(302, 147, 311, 147);
    }
    AssignKeys(block, {{5, firstFirmware ? KeyAction::AlarmAck : KeyAction::AlarmInfo},
                       {6, KeyAction::ZoomUp},
                       {7, KeyAction::ZoomDown},
                       {8, KeyAction::Info}});
    AlarmTitle(block, 3);
}

// Needs no AssignKeys, as the touch keys carry their actions themselves. firstFirmware decides the
// fifth key, its magnifier and its minus stroke together.
void FillK710AlarmBlock(Terminal& model, DBlock& block, bool firstFirmware)
{
    {
        GraphicFill f(model, block);
        f.Rectangle(2, 3, 1, 1, DRect(0, 0, 292, 239));
        f.Rectangle(1, 3, 0, 2, DRect(5, 4, 288, 215));
        // The fourth key starts on row 35 + 34 + 34 = 103 and the fifth on 137. The magnifiers at
        // 110 and 144 stand 7 rows below, so changed heights need changed symbol rows.
        TouchKeyColumn(f, 293, 27, {35, 34, 34, 34, 34, 34, 34},
                       {TK::Return, TK::PageUp, TK::AlarmAck, TK::ZoomUp, firstFirmware ? TK::ZoomDown : TK::AlarmInfo,
                        TK::Info, TK::PageDown},
                       3);
        f.Symbol("A_UP", 300, 44);
        f.Symbol("ACK", 298, 76);
        f.Symbol("MAGNIFY", 299, 110);
        if (firstFirmware)
            f.Symbol("MAGNIFY", 299, 144);
        f.Symbol("WATCH", 297, 172);
        f.Symbol("A_DOWN", 300, 215);
        f.Text("ESC", 299, 15, "5x5", 0);
        f.Line(306, 113, 306, 121);
        f.Line(302, 117, 310, 117);
        if (firstFirmware)
            f.Line(302, 151, 310, 151);
    }
    AlarmTitle(block, 3);
}

// Position n of the box belongs to key 7 + n: the plus on position 1 is key 8, the minus on
// position 2 key 9, the watch on position 3 key 10. Position 0 gets no symbol, and positions 4 and
// 5 get no action here.
void FillKeyBoxAlarmBlock(Terminal& model, DBlock& block)
{
    {
        GraphicFill f(model, block);
        const int W = f.Width(), H = f.Height();
        f.Rectangle(2, 7, 1, 1, DRect(0, 0, W - 28, H - 1));
        f.Rectangle(1, 7, 0, 2, DRect(5, 4, W - 32, H - 25));
        const DGrKeyBox& box = f.KeyBox(6, DRect(W - 27, 0, W - 1, H - 1));
        const DPoint c1 = f.KeyCentre(box, 1), c2 = f.KeyCentre(box, 2), c3 = f.KeyCentre(box, 3);
        f.Symbol("MAGNIFY", c1.x - 7, c1.y - 10);
        f.Symbol("MAGNIFY", c2.x - 7, c2.y - 10);
        f.Symbol("WATCH", c3.x - 9, c3.y - 16);
        Plus(f, c1);
        Minus(f, c2);
    }
    AssignKeys(block,
               {{7, KeyAction::AlarmInfo}, {8, KeyAction::ZoomUp}, {9, KeyAction::ZoomDown}, {10, KeyAction::Info}});
    AlarmTitle(block, 7);
}

// Positions 0 and 1 belong to firstKey and firstKey + 1, so firstKey has to be the number of the
// box's first key. On a display 320 wide the monitor takes columns 0 to 291 and the box 293 to
// 319.
void FillKeyBoxSystemMonitorBlock(Terminal& model, DBlock& block, int positions, int firstKey)
{
    {
        GraphicFill f(model, block);
        const int W = f.Width(), H = f.Height();
        const DGrKeyBox& box = f.KeyBox(positions, DRect(W - 27, 0, W - 1, H - 1));
        const DPoint c0 = f.KeyCentre(box, 0), c1 = f.KeyCentre(box, 1);
        f.Symbol("MAGNIFY", c0.x - 7, c0.y - 10);
        f.Symbol("MAGNIFY", c1.x - 7, c1.y - 10);
        Plus(f, c0);
        Minus(f, c1);
        f.SysMonitor(W - 28, H);
    }
    AssignKeys(block, {{firstKey, KeyAction::ZoomUp}, {firstKey + 1, KeyAction::ZoomDown}});
    block.m_Name.FromString(kSystemMonitorTitle);
}

// The key column follows the display width, but symbols and texts stand on fixed columns: they fit
// a width of 320, where the keys start at 278.
void FillK710SystemMonitorBlock(Terminal& model, DBlock& block)
{
    {
        GraphicFill f(model, block);
        const int W = f.Width(), H = f.Height();
        TouchKeyColumn(f, W - 42, 42, {35, 35, 35, 34, 34, 34, kToBottom},
                       {TK::Return, TK::PageUp, TK::ZoomUp, TK::Enter, TK::Info, TK::AlarmInfo, TK::PageDown}, 7);
        f.Symbol("A_UP", 293, 45);
        f.Symbol("MAGNIFY", 292, 78);
        f.Symbol("A_DOWN", 293, 217);
        f.Text("ESC", 288, 15, nullptr, 0);
        f.Text("NEW", 288, 119, nullptr, 0);
        f.Text("VAL", 288, 153, nullptr, 0);
        f.Text("DEL", 288, 187, nullptr, 0);
        f.Line(299, 83, 299, 87);
        f.Line(296, 85, 302, 85);
        f.SysMonitor(W - 42, H);
    }
    block.m_Name.FromString(kSystemMonitorTitle);
}

void FillK910AlarmBlock(Terminal& model, DBlock& block)
{
    {
        GraphicFill f(model, block);
        const int W = f.Width(), H = f.Height();
        f.Rectangle(2, 7, 1, 1, DRect(0, 0, W - 43, H - 1));
        f.Rectangle(1, 7, 0, 2, DRect(5, 4, W - 48, H - 25));
        // Column 598 with 42 pixels ends on 639. The first six keys take 5 * 69 + 68 = 413 rows,
        // which leaves rows 413 to 479 to the last one.
        TouchKeyColumn(f, 598, 42, {69, 69, 69, 69, 69, 68, kToBottom},
                       {TK::Return, TK::PageUp, TK::AlarmAck, TK::ZoomUp, TK::AlarmInfo, TK::Info, TK::PageDown}, 7);
        f.Symbol("A_UP", 612, 96);
        f.Symbol("ACK", 611, 163);
        f.Symbol("MAGNIFY", 611, 230);
        f.Symbol("WATCH", 609, 361);
        f.Symbol("A_DOWN", 612, 438);
        f.Text("ESC", 607, 31, "8x8", 0);
        f.Line(618, 233, 618, 241);
        f.Line(614, 237, 622, 237);
    }
    AlarmTitle(block, 7);
}

// Has the key column of FillK910AlarmBlock with other actions on the third to sixth keys. "NEW",
// "VAL" and "DEL" label the keys of type Enter, Info and AlarmInfo, so texts and types have to
// keep the same order.
void FillK910SystemMonitorBlock(Terminal& model, DBlock& block)
{
    {
        GraphicFill f(model, block);
        TouchKeyColumn(f, 598, 42, {69, 69, 69, 69, 69, 68, kToBottom},
                       {TK::Return, TK::PageUp, TK::ZoomUp, TK::Enter, TK::Info, TK::AlarmInfo, TK::PageDown}, 7);
        f.Symbol("A_UP", 612, 96);
        f.Symbol("MAGNIFY", 611, 163);
        f.Symbol("A_DOWN", 612, 438);
        f.Text("ESC", 607, 31, "8x8", -1);
        f.Text("NEW", 607, 238, "8x8", -1);
        f.Text("VAL", 607, 306, "8x8", -1);
        f.Text("DEL", 607, 376, "8x8", -1);
        f.Line(618, 166, 618, 174);
        f.Line(614, 170, 622, 170);
        f.SysMonitor(0, 0);
    }
    block.m_Name.FromString(kSystemMonitorTitle);
}

// One colour serves the frame, the keys and the block's background. The two values of a row follow
// the heights in TouchModelKeyColumn: the third key starts on row 92 in portrait or 70 in
// landscape, and its "ACK" stands on 106 or 78.
void FillTouchAlarmBlock(Terminal& model, DBlock& block, int color)
{
    {
        GraphicFill f(model, block);
        const int W = f.Width(), H = f.Height();
        const bool p = model.IsPortrait();
        f.Rectangle(2, color, 1, 1, DRect(0, 0, W - 28, H - 1));
        f.Rectangle(1, color, 0, 2, DRect(5, 4, W - 32, H - 25));
        TouchModelKeyColumn(
            f, p, {TK::Return, TK::PageUp, TK::AlarmAck, TK::ZoomUp, TK::AlarmInfo, TK::Info, TK::PageDown}, color);
        f.Symbol("A_UP", W - 20, p ? 61 : 45);
        f.Symbol("ACK", W - 22, p ? 106 : 78);
        f.Symbol("MAGNIFY", W - 21, p ? 150 : 111);
        f.Symbol("WATCH", W - 23, p ? 236 : 172);
        f.Symbol("A_DOWN", W - 20, p ? 290 : 216);
        f.Text("ESC", W - 21, p ? 20 : 15, "5x5", 0);
        f.Line(W - 14, p ? 153 : 114, W - 14, p ? 161 : 122);
        f.Line(W - 18, p ? 157 : 118, W - 10, p ? 157 : 118);
    }
    AlarmTitle(block, color);
}

void FillTouchSystemMonitorBlock(Terminal& model, DBlock& block, int color)
{
    {
        GraphicFill f(model, block);
        const int W = f.Width();
        const bool p = model.IsPortrait();
        TouchModelKeyColumn(
            f, p, {TK::Return, TK::PageUp, TK::ZoomUp, TK::Enter, TK::Info, TK::AlarmInfo, TK::PageDown}, color);
        f.Symbol("A_UP", W - 20, p ? 61 : 45);
        f.Symbol("MAGNIFY", W - 21, p ? 105 : 77);
        f.Symbol("A_DOWN", W - 20, p ? 290 : 216);
        // The fourth key starts on row 138 or 104, so its text stands 20 or 15 rows below the
        // key's top. The step equals the key height and keeps that distance: in portrait the next
        // text is on 204 and its key starts on 184.
        const int newY = p ? 158 : 119, step = p ? 46 : 34;
        f.Text("ESC", W - 21, p ? 20 : 15, "5x5", -1);
        f.Text("NEW", W - 21, newY, "5x5", -1);
        f.Text("VAL", W - 21, newY + step, "5x5", -1);
        f.Text("DEL", W - 21, newY + 2 * step, "5x5", -1);
        f.Line(W - 14, p ? 108 : 80, W - 14, p ? 116 : 88);
        f.Line(W - 18, p ? 112 : 84, W - 10, p ? 112 : 84);
        f.SysMonitor(0, 0);
    }
    block.m_Name.FromString(kSystemMonitorTitle);
}

// Shortens the keys in place and leaves their tops alone. A key from row 413 that reaches below a
// display of 480 rows gets height 67 and ends on row 479; one that already ends there is not
// touched. Without a display nothing changes.
void LimitPageDownKeys(Terminal& model, DBlock& block)
{
    TDisplay* display = model.GetDisplay();
    if (!display)
        return;
    const int H = display->GetHeight();
    POSITION p;
    for (DBase* o = block.GetFirst(p); o; o = block.GetNext(p))
        if (auto* key = dynamic_cast<DGrTouchKey*>(o);
            key && key->m_Type.GetValue() == TK::PageDown && key->GetBottom() >= H)
            key->SetHeight(H - key->GetY());
}

} // namespace SystemBlockDefaults
