// The graphic editing engine's typing of static texts in place and its
// scrolling over the display.
#include "docmodel/DFFont.h"
#include "docmodel/ObjectKinds.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "screenobjects/DGrStaticText.h"
#include "ui/editors/GraphBlockEditor.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>

namespace {

// Edits one static text at a time directly on the display and moves the visible part of that
// display. BeginTextEntry finds or creates the text and sets the typing state, the key methods
// change it at m_caret, and EndTextEntry leaves the state and drops a text left empty. In between,
// the methods reach the text through typedText, and placeCaret derives the caret from its position
// and cell size. Scroll requests end in ScrollTo, which keeps the context, window, scroll bars and
// caret in step. Scroll bar updates wait while a scroll message of their axis is being handled.
constexpr int kGraphTextHintObjectsChanged = 22;
// The caret of insert mode is a bar this many window pixels wide.
constexpr int kGraphTextBarCaretWidth = 2;
constexpr int kGraphTextScrollToEnd = 65535;

int GraphTextIsMultiLanguage()
{
    DProject* project = GetProject();
    return project && project->IsMultiLanguageEnabled() ? 1 : 0;
}

// Falls back on the project's font when there is no text or it has no font of its own, so the cell
// sizes can be asked for outside typing too.
DFFont GraphTextFont(const DGrObject* text)
{
    DFFont font;
    if (!text || !text->GetFont(font))
        if (DProject* project = GetProject())
            font.CopyFrom(project->m_Font);
    return font;
}

// A resizable font is as wide as the whole text: it grows or shrinks with
// the number of characters.
void GraphTextFitResizableFont(DGrStaticText* text, int oldLength, int newLength)
{
    DFFont font = GraphTextFont(text);
    if (!font.IsResizable())
        return;
    unsigned perChar = 0;
    // A width of 40 for 5 characters is 8 each, so 6 characters make it 48. An empty text has no
    // width per character to go by and takes the project font's.
    if (oldLength > 0)
        perChar = font.GetCellWidth() / unsigned(oldLength);
    else if (DProject* project = GetProject())
        perChar = project->m_Font.GetCellWidth();
    // An emptied text keeps the width of one character instead of shrinking to nothing.
    font.SetResizableSize(perChar * unsigned(std::max(newLength, 1)), font.GetCellHeight());
    text->SetFontNoRefit(font);
}

} // namespace

DGrStaticText* GraphBlockEditor::typedText() const
{
    // Null both when nothing is being typed and when the object in work is not a static text, so
    // callers need just one check.
    return m_state == STATE_TYPING ? dynamic_cast<DGrStaticText*>(m_work) : nullptr;
}

// Width of one character. For a resizable font the stored width spans the whole text and is
// divided by its length: 48 for 6 characters gives 8. The result is at least 1, because
// BeginTextEntry divides by it.
int GraphBlockEditor::cellWidth() const
{
    DFFont font = GraphTextFont(typedText());
    const int width = int(font.GetCellWidth());
    if (font.IsResizable()) {
        const DGrStaticText* text = typedText();
        const int length = text ? text->m_Text.GetText().GetLength() : 0;
        return std::max(1, length > 0 ? width / length : width);
    }
    return std::max(1, width);
}

int GraphBlockEditor::cellHeight() const { return std::max(1, int(GraphTextFont(typedText()).GetCellHeight())); }

void GraphBlockEditor::BeginTextEntry(DPoint point, int searchExisting)
{
    if (!m_block)
        return;
    DGrStaticText* text = nullptr;
    if (searchExisting) {
        POSITION p;
        // The search stops at the first static text under the point and passes over objects of
        // other kinds.
        for (DGrObject* o = m_block->FindFirstAt(point, p, true); o && !text; o = m_block->FindNextAt(point, p, true))
            if (o->GetTypeId() == kKindGrStaticText)
                text = static_cast<DGrStaticText*>(o);
    }
    if (text) {
        // The object and the state must be set before cellWidth is called, which finds the font
        // through typedText.
        m_work = text;
        m_state = STATE_TYPING;
        const int cw = cellWidth();
        const int length = text->m_Text.GetText().GetLength();
        // The clamp keeps the caret between the start and the end of the text, wherever the object
        // was hit.
        m_caret = std::clamp((point.x - cw / 2 - text->GetX()) / cw, 0, length);
    } else {
        text = dynamic_cast<DGrStaticText*>(createObject(kKindGrStaticText, 0));
        if (!text)
            return;
        text->m_Text.SetText(CString(), 0);
        text->SetX(point.x);
        text->SetY(point.y);
        // A text the block refuses still belongs to this method. The typing state has not been set
        // yet, so nothing refers to the deleted object.
        if (!m_block->AddHead(text)) {
            delete text;
            return;
        }
        m_caret = 0;
        m_work = text;
        m_state = STATE_TYPING;
        // With several languages the text is entered in the object's properties, opened at once.
        // The new text starts empty, hence the old length 0 for the font.
        if (GraphTextIsMultiLanguage()) {
            text->EditProperties(0);
            GraphTextFitResizableFont(text, 0, text->m_Text.GetText().GetLength());
        }
    }
    placeCaret();
}

// Replaces the text being typed and refits its font. Returns 0 if nothing is being typed.
int GraphBlockEditor::storeTypedText(const CString& value)
{
    DGrStaticText* text = typedText();
    if (!text)
        return 0;
    // Invalidated before and after the change, because the text may cover a different area once
    // its length and font width have changed.
    InvalidateObject(text);
    // The old length has to be read before SetText, as the width per character is worked out from
    // it.
    const int oldLength = text->m_Text.GetText().GetLength();
    text->m_Text.SetText(value, 1);
    GraphTextFitResizableFont(text, oldLength, value.GetLength());
    InvalidateObject(text);
    MarkModified(text);
    UpdateActiveDocViews(m_window ? m_window->GetSenderView() : nullptr, kGraphTextHintObjectsChanged, text);
    return 1;
}

void GraphBlockEditor::TypeChar(char c)
{
    DGrStaticText* text = typedText();
    if (!text)
        return;
    // A maximum of 0 or less means there is no limit.
    const int maxLength = text->m_Text.GetMaxLength();
    if (maxLength > 0 && m_caret >= maxLength)
        return;
    // The cell to be filled must end within the display. With the text at 70, cells 8 wide and a
    // display of 160, caret 9 ends at 150 and is accepted; caret 11 would end at 166 and is
    // refused.
    if (text->GetX() + (m_caret + 1) * cellWidth() > displayWidth())
        return;
    // With several languages a key opens the properties; the typed character is not entered and
    // the caret stays.
    if (GraphTextIsMultiLanguage()) {
        const int before = text->m_Text.GetText().GetLength();
        text->EditProperties(0);
        GraphTextFitResizableFont(text, before, text->m_Text.GetText().GetLength());
        return;
    }
    CString value = text->m_Text.GetText();
    if (maxLength > 0 && value.GetLength() >= maxLength)
        return;
    // Spaces fill any gap between the end of the text and the caret, so that the insert or replace
    // below has a valid index.
    while (value.GetLength() < m_caret)
        value += ' ';
    // At the end of the text there is nothing to replace, so overwrite mode appends there as well.
    if (!m_overwrite || m_caret >= value.GetLength())
        value.Insert(m_caret, c);
    else
        value.SetAt(m_caret, c);
    ++m_caret;
    storeTypedText(value);
    // Placed after storing, because the cell width can depend on the new text and font.
    placeCaret();
}

// Removes the character at the caret, which itself stays put; at the end of the text nothing
// happens.
void GraphBlockEditor::deleteTypedChar()
{
    DGrStaticText* text = typedText();
    if (!text)
        return;
    CString value = text->m_Text.GetText();
    if (m_caret >= value.GetLength())
        return;
    if (GraphTextIsMultiLanguage()) {
        text->EditProperties(0);
    } else {
        value.Delete(m_caret, 1);
        storeTypedText(value);
    }
    placeCaret();
}

void GraphBlockEditor::Backspace()
{
    DGrStaticText* text = typedText();
    if (!text || text->m_Text.GetText().IsEmpty() || m_caret <= 0)
        return;
    // Stepping left first turns this into a delete at the caret: "abc" with caret 3 goes to 2 and
    // loses the "c".
    --m_caret;
    deleteTypedChar();
}

void GraphBlockEditor::CaretLeft()
{
    if (!typedText())
        return;
    if (m_caret > 0)
        --m_caret;
    placeCaret();
}

void GraphBlockEditor::CaretRight()
{
    DGrStaticText* text = typedText();
    if (!text)
        return;
    // The caret may stand just behind the last character, where typing appends, but no further.
    if (m_caret < text->m_Text.GetText().GetLength())
        ++m_caret;
    placeCaret();
}

void GraphBlockEditor::CaretHome()
{
    if (!typedText())
        return;
    m_caret = 0;
    placeCaret();
}

void GraphBlockEditor::CaretEnd()
{
    DGrStaticText* text = typedText();
    if (!text)
        return;
    m_caret = text->m_Text.GetText().GetLength();
    placeCaret();
}

void GraphBlockEditor::ToggleOverwrite()
{
    m_overwrite = m_overwrite ? 0 : 1;
    // The caret takes its other shape.
    if (typedText() && m_window)
        m_window->HideCaret();
    placeCaret();
}

// The caret's rectangle in window pixels; returns 0 and leaves rect alone when nothing is being
// typed.
int GraphBlockEditor::GetCaretRect(CRect& rect) const
{
    const DGrStaticText* text = typedText();
    if (!text)
        return 0;
    const int x = m_context->TerminalToWindowX(text->GetX() + m_caret * cellWidth());
    const int y = m_context->TerminalToWindowY(text->GetY());
    // In overwrite mode the caret covers a whole cell, 8 wide at zoom 2 making 16 pixels; the bar
    // of insert mode does not grow with the zoom.
    const int width = m_overwrite ? cellWidth() * m_context->GetZoomX() : kGraphTextBarCaretWidth;
    rect = CRect(x, y, x + width, y + cellHeight() * m_context->GetZoomY());
    return 1;
}

// Does nothing without a window or a text being typed, so it can be called after any change.
void GraphBlockEditor::placeCaret()
{
    CRect r;
    if (m_window && GetCaretRect(r))
        m_window->ShowCaretAt(r);
}

void GraphBlockEditor::EndTextEntry()
{
    if (m_state != STATE_TYPING)
        return;
    if (m_window)
        m_window->HideCaret();
    // Must be fetched before the state is reset below, since typedText returns null from then on.
    DGrStaticText* text = typedText();
    if (text && m_block) {
        if (!text->m_Text.GetText().IsEmpty()) {
            // The text's own size is brought up to date first, then that of the block holding it.
            text->ComputeSize();
            m_block->ComputeSize();
        } else {
            InvalidateObject(text);
            removeAndDelete(text);
        }
    }
    m_state = STATE_IDLE;
    // Cleared in every case, as the object may just have been deleted.
    m_work = nullptr;
}

// ----- scrolling

int GraphBlockEditor::scrollRange(int vertical) const
{
    // Margins are in window pixels and are divided by the zoom to match the other values, which
    // are in terminal pixels.
    const int zoom = vertical ? m_context->GetZoomY() : m_context->GetZoomX();
    const int size = vertical ? displayHeight() : displayWidth();
    const int before = vertical ? m_context->GetMarginTop() : m_context->GetMarginLeft();
    const int after = vertical ? m_context->GetMarginBottom() : m_context->GetMarginRight();
    const int visible = vertical ? m_visibleHeight : m_visibleWidth;
    const int position = vertical ? m_scrollY : m_scrollX;
    if (position + visible >= size + (before + after) / zoom + 1)
        return 0;
    // With size 240, a margin of 10 after it, zoom 2 and 200 visible, this gives 240 + 5 - 200 + 1
    // = 46.
    return size + after / zoom - visible + 1;
}

int GraphBlockEditor::GetMaxScroll(int vertical) const { return std::max(0, scrollRange(vertical)); }

void GraphBlockEditor::scrollBy(int vertical, int delta)
{
    const int position = vertical ? m_scrollY : m_scrollX;
    // Cuts the move at the ends: from 40 with a maximum of 46, a delta of 20 becomes 6; from 5, a
    // delta of -20 becomes -5.
    if (delta > 0)
        delta = std::min(delta, GetMaxScroll(vertical) - position);
    else
        delta = std::max(delta, -position);
    if (delta == 0)
        return;
    if (vertical)
        ScrollTo(m_scrollX, m_scrollY + delta);
    else
        ScrollTo(m_scrollX + delta, m_scrollY);
}

void GraphBlockEditor::Scroll(int vertical, int code, int thumb)
{
    const int visible = vertical ? m_visibleHeight : m_visibleWidth;
    // A line is a tenth of the visible size and a page all of it, so 200 gives 20 and 200. The
    // minimum of 1 keeps a tiny view scrollable.
    const int line = std::max(1, visible / 10), page = std::max(1, visible);
    switch (code) {
    case SB_LINEUP:
        scrollBy(vertical, -line);
        break;
    case SB_LINEDOWN:
        scrollBy(vertical, line);
        break;
    case SB_PAGEUP:
        scrollBy(vertical, -page);
        break;
    case SB_PAGEDOWN:
        scrollBy(vertical, page);
        break;
    case SB_TOP:
        // Larger than the distance to go; scrollBy cuts it down to the end.
        scrollBy(vertical, -kGraphTextScrollToEnd);
        break;
    case SB_BOTTOM:
        scrollBy(vertical, kGraphTextScrollToEnd);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        const int target = std::clamp(thumb, 0, GetMaxScroll(vertical));
        scrollBy(vertical, target - (vertical ? m_scrollY : m_scrollX));
        break;
    }
    default:
        break;
    }
}

// Takes the position as given, without limiting it; that is left to the callers.
void GraphBlockEditor::ScrollTo(int x, int y)
{
    if (x == m_scrollX && y == m_scrollY)
        return;
    const bool typing = typedText() != nullptr;
    // The caret is taken away before the contents move and set again at the end, when the context
    // knows the new scroll position.
    if (typing && m_window)
        m_window->HideCaret();
    // Contents move against the scroll position: from 10 to 15 at zoom 2 they shift by -10 pixels.
    const int dx = (m_scrollX - x) * m_context->GetZoomX();
    const int dy = (m_scrollY - y) * m_context->GetZoomY();
    m_scrollX = x;
    m_scrollY = y;
    m_context->SetScroll(x, y);
    if (m_window)
        m_window->ScrollWindowBy(dx, dy);
    UpdateScrollBars();
    if (typing)
        placeCaret();
}

void GraphBlockEditor::UpdateScrollBars()
{
    if (!m_window)
        return;
    for (int vertical : {0, 1}) {
        if (m_scrollNesting[vertical] > 0) {
            // Not from inside a scroll message of this axis.
            m_scrollBarPending[vertical] = 1;
            continue;
        }
        m_scrollBarPending[vertical] = 0;
        const int max = GetMaxScroll(vertical);
        const int position = vertical ? m_scrollY : m_scrollX;
        // The bar also stays while the position is above 0 with no range left, and its range is
        // widened to include the position, so that scrolling back remains possible.
        m_window->SetScrollBar(vertical ? SB_VERT : SB_HORZ, position > 0 || max > 0, std::max(max, position),
                               position);
    }
}

// Must be matched by LeaveScrollMessage for the same axis, or that axis's scroll bar is never
// updated again.
void GraphBlockEditor::EnterScrollMessage(int vertical) { ++m_scrollNesting[vertical ? 1 : 0]; }

void GraphBlockEditor::LeaveScrollMessage(int vertical)
{
    int& nesting = m_scrollNesting[vertical ? 1 : 0];
    if (nesting > 0)
        --nesting;
    // The outermost leave makes up for an update held back meanwhile. If the other axis is still
    // in a message, its part stays pending.
    if (nesting == 0 && m_scrollBarPending[vertical ? 1 : 0])
        UpdateScrollBars();
}

void GraphBlockEditor::SetVisibleSize(int width, int height)
{
    // Compared before the members are overwritten.
    const bool larger = width > m_visibleWidth || height > m_visibleHeight;
    m_visibleWidth = std::max(1, width);
    m_visibleHeight = std::max(1, height);
    // Called here explicitly, because ScrollTo returns early if the position does not change,
    // although the range may have.
    UpdateScrollBars();
    ScrollTo(std::clamp(m_scrollX, 0, GetMaxScroll(0)), std::clamp(m_scrollY, 0, GetMaxScroll(1)));
    // A grown window shows areas that scrolling alone does not repaint.
    if (larger && m_window)
        m_window->InvalidateWindowRect(nullptr);
}

void GraphBlockEditor::EnsureVisible(int x, int y)
{
    const int zx = m_context->GetZoomX(), zy = m_context->GetZoomY();
    const int m = m_context->GetMarginLeft() / zx, n = m_context->GetMarginTop() / zy;
    const int width = displayWidth(), height = displayHeight();
    // Points beyond the display and its margins are ignored.
    if (x < -m || y < -n || x > width + (m_context->GetMarginLeft() + m_context->GetMarginRight()) / zx ||
        y > height + (m_context->GetMarginTop() + m_context->GetMarginBottom()) / zy)
        return;
    int sx = m_scrollX, sy = m_scrollY;
    // With 100 visible, a margin of 5 and scroll 0, x = 120 is past the limit of 94 and gives 120
    // - 100 + 5 + 2 = 27.
    if (x >= sx + m_visibleWidth - m - 1)
        sx = x - m_visibleWidth + m + 2;
    else if (sx > m && x < sx - m)
        sx = x + m;
    // If the whole width fits into the view, there is no reason to stay scrolled.
    if (sx < 0 || m_visibleWidth - 1 > width + m)
        sx = 0;
    if (y >= sy + m_visibleHeight - n - 1)
        sy = y - m_visibleHeight + n + 3;
    else if (sy > n && y < sy - n)
        sy = y + n;
    if (sy < 0 || m_visibleHeight - 1 > height + n)
        sy = 0;
    // Both axes go in one call, so the window scrolls once, or not at all if the point was already
    // in view.
    ScrollTo(sx, sy);
}
