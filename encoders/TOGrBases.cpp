/*
 * Works out the width and height of a text object from its font, cells, rows and frame, and picks
 * the font size that fits a given rectangle. The first models calculate from the cell size, while
 * the K-series classes ask the text box measure or, for a resizable font, take the font's own
 * size. Each fit sets the corner, then the font, and calls KeepOnDisplay last, because the drawn
 * size depends on the font chosen. The remaining functions write and read the shared end of the
 * K-series records, where each pair must keep the same field order and model tests, and prepare
 * preview texts and memory sizes.
 */
#include "encoders/TOGrBases.h"

#include "docmodel/DFColor.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TextFitsHeld.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "render/TerminalFonts.h"
#include "render/TextBoxGeometry.h"
#include "screenobjects/DGrBases.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <string_view>

TOGrDynText* GetCurrentDynTextEncoder() { return CurrentEncoder<TOGrDynText>(&Terminal::GetGrDynTextEncoder); }

TOGrDynFontFreeSize* GetCurrentDynFontFreeSizeEncoder()
{
    return CurrentEncoder<TOGrDynFontFreeSize>(&Terminal::GetGrDynFontFreeSizeEncoder);
}

namespace {

// What a frame adds across and down a cell of the first graphic models.
int frameWidth(int cellWidth) { return 12 - cellWidth / 8; }
// Integer division makes this go in steps: a cell 8 high adds 11 pixels, 16 adds 10 and 24 adds 9,
// while from 32 on the addition stays at 10.
int frameHeight(int cellHeight) { return 12 - (cellHeight < 32 ? cellHeight / 8 : 2); }

int cellWidth(const DFFixedFont& font) { return int(font.GetCellWidth()); }
int cellHeight(const DFFixedFont& font) { return int(font.GetCellHeight()); }

// The frame is added once for the whole line, not per cell: 10 cells of 8 pixels give 80, or 91
// with a frame.
int baseWidth(const DFFixedFont& font, int cells, bool framed)
{
    const int w = cellWidth(font);
    return w * cells + (framed ? frameWidth(w) : 0);
}

// Counts a single line; the rows of a text play no part in this geometry.
int baseHeight(const DFFixedFont& font, bool framed)
{
    const int h = cellHeight(font);
    return h + (framed ? frameHeight(h) : 0);
}

// The base fit over the sizes the font offers, the largest first.
template <class Font, class Check>
void fitCells(Font& font, int cells, bool framed, const DRect& r, Check valid)
{
    const int W = GetDisplayWidth();
    for (int n = font.GetSizeCount() - 1; n >= 0; --n) {
        // Sizes are tried on a copy, so the object's font stays untouched until one is accepted.
        Font candidate = font;
        candidate.SetSize(font.GetSizeName(n));
        if (!valid(candidate))
            continue;
        const int w = cellWidth(candidate), h = cellHeight(candidate);
        int availableWidth = r.Width(), availableHeight = r.Height();
        const int allowance = framed ? frameWidth(w) : 0;
        if (framed) {
            availableWidth -= frameWidth(w);
            availableHeight -= frameHeight(h);
        }
        // The frame is already taken off the rectangle, but must be added again for the comparison
        // with the display. Ten framed cells of 8 by 8 need a rectangle of 91 by 19, which leaves
        // exactly 80 by 8; at 90 wide the size is passed over.
        if (availableWidth > 0 && availableHeight > 0 && cells * w <= availableWidth && h <= availableHeight &&
            cells * w + allowance <= W) {
            font.CopyFrom(candidate);
            return;
        }
    }
    // Reached when no size is both valid and small enough, which includes an empty rectangle. This
    // size is not put to the check.
    font.SetSize("5x5");
}

} // namespace

int TOGrDynText::CheckFixedFont(const DFFixedFont& font)
{
    // Without a terminal there is nothing to check against and every font passes, so a fit then
    // depends on the measurements alone.
    Terminal* t = GetTerminal();
    return t ? t->ValidateFixedFont(font) : 0;
}

int TOGrDynText::CheckFont(const DFFont& font)
{
    Terminal* t = GetTerminal();
    return t ? t->ValidateFont(font) : 0;
}

void TOGrDynText::FitRectFixedFont(DGrDynTextFixedFont* o, const DRect& r)
{
    o->SetX(r.left);
    o->SetY(r.top);
    // The same template serves both font classes; the lambda supplies the matching check, which is
    // virtual and so follows the model.
    fitCells(o->m_Font, o->GetCharCount(), o->GetFrame() != 0, r,
             [this](const DFFixedFont& f) { return CheckFixedFont(f) == 0; });
    KeepOnDisplay(o);
}

void TOGrDynText::FitRect(DGrDynText* o, const DRect& r)
{
    o->SetX(r.left);
    o->SetY(r.top);
    fitCells(o->m_Font, o->GetCharCount(), o->GetFrame() != 0, r,
             [this](const DFFont& f) { return CheckFont(f) == 0; });
    KeepOnDisplay(o);
}

int TOGrDynText::GetWidthFixedFont(const DGrDynTextFixedFont* o)
{
    return baseWidth(o->m_Font, o->GetCharCount(), o->GetFrame() != 0);
}

int TOGrDynText::GetWidth(const DGrDynText* o) { return baseWidth(o->m_Font, o->GetCharCount(), o->GetFrame() != 0); }

int TOGrDynText::GetHeightFixedFont(const DGrDynTextFixedFont* o) { return baseHeight(o->m_Font, o->GetFrame() != 0); }

int TOGrDynText::GetHeight(const DGrDynText* o) { return baseHeight(o->m_Font, o->GetFrame() != 0); }

void TOGrDynText::KeepOnDisplay(DGrObject* o)
{
    const int W = GetDisplayWidth(), H = GetDisplayHeight();
    MoveDrawRectInto(o, W, H);
}

// ----- the K series

namespace {

// The margin a frame takes round a K-series text.
constexpr int kFrameMargin = 10;

// A resizable font whose width was never set holds -1: it reads as 8.
int resizableWidth(const DFFont& font)
{
    const int w = int(font.GetCellWidth());
    return w == -1 ? 8 : w;
}

// Whether a copy of the font into another takes its face as it stands: a
// face of up to 99 characters without a comma (a copy of any other face
// goes through the font's text, which parts it at its commas).
bool copiesFaceAsItStands(const DFFont& font)
{
    const CString& face = font.GetName();
    // The length 2 is needed to make the zero byte part of the search set; a plain literal would
    // end at the comma. An empty face also counts as one that does not copy as it stands.
    return !face.IsEmpty() && face.GetLength() <= 99 &&
           face.view().find_first_of(std::string_view(",\0", 2)) == std::string_view::npos;
}

} // namespace

void TOGrDynText_K700::MeasureBox(int font, int cells, int& width, int& height)
{
    // Because the box starts at pixel 1, the last pixel's coordinate is also the size, and no
    // correction by one is needed.
    int x1 = 1, y1 = 1;
    GetTextBoxMeasure().MeasureTextC(x1, y1, width, height, font, cells, 1, 1);
}

void TOGrDynText_K300::MeasureBox(int font, int cells, int& width, int& height)
{
    int x1 = 1, y1 = 1;
    GetTextBoxMeasure().MeasureTextA(x1, y1, width, height, font, cells, 1, 1);
}

void TOGrDynText_K700::MeasureObject(const DGrDynText* o, int cells, int rows, int& width, int& height)
{
    MeasureFont(o->m_Font, o->GetFrame() != 0, cells, rows, width, height);
}

// Both branches first produce a size with the frame margin in it, so that one subtraction at the
// end serves all unframed texts. For a resizable font the cell width is the whole text area and
// cells is not used: 100 by 30 gives 110 by 40 framed.
void TOGrDynText_K700::MeasureFont(const DFFont& font, bool framed, int cells, int rows, int& width, int& height)
{
    width = height = 0;
    if (font.IsResizable()) {
        width = resizableWidth(font) + kFrameMargin;
        height = int(font.GetCellHeight()) + kFrameMargin;
    } else {
        MeasureBox(GetFontNumber(font), cells, width, height);
    }
    // The margin is multiplied along with the line: a resizable height of 30 on two rows gives 80
    // framed, and 70 unframed, since the margin comes off once.
    height *= rows;
    if (!framed) {
        width -= kFrameMargin;
        height -= kFrameMargin;
    }
}

int TOGrDynText_K700::GetWidth(const DGrDynText* o)
{
    int width, height;
    MeasureObject(o, o->GetCharCount(), 1, width, height);
    return width;
}

int TOGrDynText_K700::GetHeight(const DGrDynText* o)
{
    int width, height;
    MeasureObject(o, o->GetCharCount(), o->GetRowCount(), width, height);
    return height;
}

void TOGrDynText_K700::Measure(const DGrDynText* o, int& width, int& height)
{
    MeasureObject(o, o->GetCharCount(), o->GetRowCount(), width, height);
}

// Half of kFrameMargin, the share that lies on one side of the text; the two values belong
// together.
int TOGrDynText_K700::GetTextOffsetX(const DGrDynText* o) { return o->GetFrame() != 0 ? 5 : 0; }

int TOGrDynText_K700::GetTextOffsetY(const DGrDynText* o) { return o->GetFrame() != 0 ? 5 : 0; }

void TOGrDynText_K700::FitRect(DGrDynText* o, const DRect& r)
{
    o->SetX(r.left);
    o->SetY(r.top);
    Terminal* t = GetTerminal();
    DFFont& font = o->m_Font;
    // Both the model and the font must be resizable; a resizable font on another model goes
    // through the list of fixed sizes.
    if (t && t->SupportsResizableFonts() && font.IsResizable()) {
        int width = r.Width(), height = r.Height();
        if (o->GetFrame() != 0) {
            width -= kFrameMargin;
            height -= kFrameMargin;
        }
        const int cells = o->GetCharCount();
        // Slanted text needs room for its lean, half the height on top of five pixels a cell: 10
        // cells at a height of 40 need at least 70. The height used is the one left after the
        // frame and before its own lower limit.
        if (font.IsItalic() && height > 0)
            width = std::max(width, cells * 5 + height / 2);
        width = std::max(width, cells * 5);
        // The lower limits must come before the casts: a rectangle smaller than the frame leaves a
        // negative height, which would turn into a huge unsigned number.
        height = std::max(height, 5);
        font.SetResizableSize(unsigned(width), unsigned(height));
    } else {
        // Each valid size is tried, the largest first: the object ends on the
        // first that fits, else on the smallest valid one. The text's length
        // and rows do not change with the size: they are counted once. A
        // font whose face a copy takes as it stands (any font a file or a
        // dialog gives) is the same as its copy of a size: the sizes are
        // measured on one copy and the object takes the one chosen, once.
        // Any other font changes in its own way with each copy, so it takes
        // each size it tries and is measured as it then stands.
        const int W = GetDisplayWidth();
        const int cells = o->GetCharCount(), rows = o->GetRowCount();
        const bool framed = o->GetFrame() != 0;
        // Such a font's choice follows from its face and style alone: while
        // an adaptation holds the fits, a choice made once is taken again.
        const bool plainFace = copiesFaceAsItStands(font);
        DFFont candidate = font;
        // Stays -1 when no size is valid; the font then keeps the size it has.
        int chosen = -1;
        const bool held = plainFace && TextFitsHeld::Holding();
        TextFitsHeld::Question question;
        // The key names everything the choice rests on, including the encoder and terminal that
        // check and measure. Only the rectangle's width and height go in, as its place has no
        // influence. A new input to the loop below must be added here too, or a held answer would
        // be reused where it does not apply.
        if (held)
            question = {this,
                        t,
                        font.GetName(),
                        font.GetEffectCode(),
                        font.IsItalic(),
                        font.IsUnderline(),
                        cells,
                        rows,
                        framed ? 1 : 0,
                        r.Width(),
                        r.Height(),
                        W};
        // A held answer can also be -1, so that a font without a valid size is not searched again
        // either.
        if (!held || !TextFitsHeld::Find(question, chosen)) {
            for (int n = 7; n >= 0; --n) {
                if (!plainFace)
                    candidate = font;
                candidate.SetSize(font.GetSizeName(n));
                if (CheckFont(candidate) != 0)
                    continue;
                // Noted before the fit is tested: if no size fits, the loop runs out and leaves
                // the last valid one, which is the smallest.
                chosen = n;
                int w, h;
                if (plainFace) {
                    MeasureFont(candidate, framed, cells, rows, w, h);
                } else {
                    // The object's own font takes on each valid size as it is tried, so the loop
                    // ends with the choice already in place and the copy after it is skipped.
                    font.CopyFrom(candidate);
                    MeasureObject(o, cells, rows, w, h);
                }
                // An empty rectangle fails for every size and so ends on the smallest valid one.
                // The display limits only the width here; the position is dealt with by
                // KeepOnDisplay.
                if (r.Width() > 0 && r.Height() > 0 && w <= r.Width() && h <= r.Height() && w <= W)
                    break;
            }
            if (held)
                TextFitsHeld::Keep(question, chosen);
        }
        if (plainFace && chosen >= 0) {
            // A font that has the chosen size already stays as it is.
            candidate.SetSize(font.GetSizeName(chosen));
            if (candidate.GetSizeText() != font.GetSizeText() || candidate.GetCellWidth() != font.GetCellWidth() ||
                candidate.GetCellHeight() != font.GetCellHeight())
                font.CopyFrom(candidate);
        }
    }
    KeepOnDisplay(o);
}

// ----- the shared parts of the K-series text records

int WriteTextEdges(TransferMessage* m, const DGrDynText& o)
{
    // Edges are inclusive: X 20 with a width of 100 is written as 119.
    return m->WriteInt(o.GetX() + o.GetWidth() - 1) && m->WriteInt(o.GetY() + o.GetHeight() - 1) &&
                   m->WriteUInt(uint32_t(o.m_Font.GetStyleByte()))
               ? 1
               : 0;
}

void ReadTextEdges(KeepingReader& read, DGrDynText& o, bool skipOne)
{
    // Starting from 0 lets a missing edge count like a written 0, and either one leaves the
    // rectangle alone.
    int right = 0, bottom = 0, v = 0;
    read.Number(right);
    read.Number(bottom);
    if (right != 0 && bottom != 0 && o.m_Font.IsResizable())
        o.SetRect(DRect(o.GetX(), o.GetY(), right, bottom));
    if (skipOne)
        read.Number(v);
    // The variable may still hold the dropped field, so the style is set only when this read
    // itself delivers a value.
    if (read.Number(v))
        o.m_Font.SetStyleByte(v);
}

int WriteTextColors(TransferMessage* m, const DFColor& background, const DFColor& text, bool colors)
{
    // Without colour fields nothing is written and the result is still success, so callers can
    // chain the call on every model.
    return !colors || (m->WriteUInt(uint32_t(background.GetValue())) && m->WriteUInt(uint32_t(text.GetValue()))) ? 1
                                                                                                                 : 0;
}

void ReadTextColors(KeepingReader& read, DFColor& background, DFColor& text, bool colors)
{
    int v = 0;
    if (!colors)
        return;
    if (read.Number(v))
        background.SetValue(v);
    if (read.Number(v))
        text.SetValue(v);
}

int WriteTextRecordEnd(TransferMessage* m, const DGrDynText& o) { return WriteTextRecordEnd(m, o, GetTerminal()); }

int WriteTextRecordEnd(TransferMessage* m, const DGrDynText& o, Terminal* t)
{
    // Without a terminal the edges are left out and the id follows directly.
    if (t && t->SupportsResizableFonts() && !WriteTextEdges(m, o))
        return 0;
    return m->WriteUInt(uint32_t(o.m_ObjectId.GetValue())) ? 1 : 0;
}

void ReadTextRecordEnd(KeepingReader& read, DGrDynText& o)
{
    Terminal* t = GetTerminal();
    // Must be the same test as in WriteTextRecordEnd: if the two disagreed, the object id would be
    // read from the field of an edge.
    if (t && t->SupportsResizableFonts())
        ReadTextEdges(read, o, false);
    ReadNumberInto(read, o.m_ObjectId);
}

int WriteTextTail(TransferMessage* m, const DGrDynText& o, const DFColor& background, const DFColor& text,
                  const DFSecurityLevel& level, bool colors)
{
    return WriteTextColors(m, background, text, colors) && m->WriteUInt(uint32_t(level.GetValue())) &&
                   WriteTextRecordEnd(m, o)
               ? 1
               : 0;
}

void ReadTextTail(KeepingReader& read, DGrDynText& o, DFColor& background, DFColor& text, DFSecurityLevel& level,
                  bool colors)
{
    ReadTextColors(read, background, text, colors);
    int v = 0;
    if (read.Number(v))
        level.SetValue(v);
    ReadTextRecordEnd(read, o);
}

PreviewText::PreviewText(const DMultiLangString& text, int longest) : m_unicode(TextIsUnicode())
{
    // Only the string that matches the project's form is filled, and IsEmpty and c_str look at
    // that one alone. The limit counts 16-bit units here and 8-bit characters in the other form.
    if (m_unicode) {
        const CStringW& wide = text.GetWText();
        m_wide.assign(wide.c_str(), size_t(wide.GetLength()));
        if (longest >= 0 && m_wide.size() > size_t(longest))
            m_wide.resize(size_t(longest));
    } else {
        m_text = longest >= 0 ? text.GetText().Left(longest) : text.GetText();
    }
}

PreviewText::PreviewText(const char* ascii) : m_unicode(TextIsUnicode())
{
    // Going through unsigned char keeps a byte above 127 from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9. A null pointer gives an empty text in both forms.
    if (m_unicode)
        for (const char* c = ascii; c && *c; ++c)
            m_wide.push_back(char16_t(static_cast<unsigned char>(*c)));
    else
        m_text = ascii ? ascii : "";
}

bool ShowsPlaceholder(int frame)
{
    // Without a project only the frame decides.
    DProject* project = GetProject();
    return frame == 0 || (project && project->UseUnicodeTexts());
}

void TextSizeByDifference::Text(const DMultiLangString& text, const DMultiLangString& fresh)
{
    // Whether the text differs is judged on GetText, but the cost comes from the index text: a
    // length of 10 costs 13.
    Value(!text.EqualsText(fresh.GetText().c_str()), text.GetIndexText().GetLength() + 3);
}

void TextSizeByDifference::Font(const DFFont& font, const DFFont& fresh)
{
    // Only the size text is compared, so a change of face or style adds nothing at this point.
    Value(font.GetSizeText() != fresh.GetSizeText());
}

void TextSizeByDifference::Edges(const DGrDynText& o, const DGrDynText& fresh, int sentCells)
{
    // Models without resizable fonts have no edges or style byte in their records, so these cost
    // nothing there.
    if (!m_terminal->SupportsResizableFonts())
        return;
    Coordinate(o.GetWidth(), fresh.GetWidth()).Coordinate(o.GetHeight(), fresh.GetHeight());
    Value(o.m_Font.GetStyleByte() != fresh.m_Font.GetStyleByte());
    Value(sentCells != 0);
}
