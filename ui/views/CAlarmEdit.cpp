/*
 * Edits the text of an alarm as a line in which static strings and dynamic fields share one row of
 * character columns. The objects in m_alarm hold the content and the window shows their rendered
 * line: Refresh carries the objects to the window, and syncFromWindow rebuilds the objects from
 * text the user changed. A key down goes to handleKey first; if it is not taken there, onKeyDown
 * notes it in m_typing, and OnWindowEdited uses that note once the window's text has changed. The
 * commands that insert, cut, erase or paste bring m_alarm up to date from the window before they
 * change it. While m_updating is set, OnWindowEdited ignores changes, so the editor's own updates
 * are not taken for typing.
 */
#include "ui/views/CAlarmEdit.h"

#include "docmodel/CommonServices.h"
#include "docmodel/DocumentContext.h"
#include "encoders/TOAlarm.h"
#include "platform/base/CodePage.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"
#include "project/Globals.h"
#include "screenobjects/DTxObject.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/framework/OemText.h"

#include <algorithm>
#include <memory>
#include <utility>

IMPLEMENT_DYNAMIC(CAlarmEdit, CUniCodeEdit)

namespace {

// Win32 virtual-key codes, compared with the wParam of WM_KEYDOWN and not with characters: 0x2E is
// the Delete key here, not a full stop.
enum : UINT {
    kAlarmEditBack = 0x08,
    kAlarmEditEnd = 0x23,
    kAlarmEditHome = 0x24,
    kAlarmEditLeft = 0x25,
    kAlarmEditRight = 0x27,
    kAlarmEditInsert = 0x2D,
    kAlarmEditDelete = 0x2E,
    kAlarmEditF4 = 0x73,
};

// The object kinds of the dynamic fields: analog numerics and digital
// texts.
constexpr int kAlarmEditAnalogNumeric = 62;
constexpr int kAlarmEditDigitalText = 65;
// A graphic display shows "#" as it stands.
constexpr int kAlarmEditGraphicDisplay = 2;

// Null gives false, so the result of a failed dynamic_cast can be passed in directly.
bool alarmEditIsField(const DTxObject* object) { return object && !object->IsStaticText(); }

// Without a terminal or a display the answer is false, and pasted "#" characters are then
// replaced.
bool alarmEditGraphicDisplay()
{
    Terminal* terminal = GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display && display->GetType() == kAlarmEditGraphicDisplay;
}

} // namespace

CAlarmEdit::CAlarmEdit() { m_alarm.SetEditingActive(1); }

int CAlarmEdit::GetTextWidth() const { return int(m_alarm.GetCapacity()); }

// A null alarm empties the editor by copying a fresh DAlarm. The held references belong to the
// previous alarm's strings and must go, or text typed next would be given one of them.
void CAlarmEdit::SetAlarm(const DAlarm* alarm)
{
    if (alarm)
        m_alarm.CopyFrom(alarm);
    else
        m_alarm.CopyFrom(std::make_unique<DAlarm>().get());
    m_alarm.SetEditingActive(1);
    m_alarm.ClearSelection();
    m_alarm.SetCursor(0);
    m_alarm.UpdateLength();
    m_heldReferences.clear();
    Refresh();
}

// Remembers the library references of the static strings before a deletion takes the strings away;
// syncFromWindow offers them to the text typed next. With strings 5 and 8, deleting the second
// leaves 8 held, and a new second piece of text gets 8 again. Reference 0 means none and is
// skipped, as are duplicates.
void CAlarmEdit::holdReferences()
{
    POSITION p;
    for (DBase* b = m_alarm.GetFirst(p); b; b = m_alarm.GetNext(p)) {
        auto* string = dynamic_cast<DTxStaticString*>(b);
        const uint32_t reference = string ? string->m_Text.GetLibIndex() : 0;
        if (reference != 0 &&
            std::find(m_heldReferences.begin(), m_heldReferences.end(), reference) == m_heldReferences.end())
            m_heldReferences.push_back(reference);
    }
}

CString CAlarmEdit::windowText()
{
    // The window was filled from the objects' line: the letters the user
    // left keep their bytes.
    return OemTextFromControl(GetWindowText(), this, m_alarm.RenderText(GetTextWidth()));
}

void CAlarmEdit::Refresh()
{
    // The line is as wide as the alarm's text, whatever the terminal gives.
    const int width = GetTextWidth();
    const CString line = m_alarm.RenderText(width);
    // The alarm's own text follows the rendered line even when there is no window to show it.
    m_alarm.m_Text.SetText(line.c_str());
    if (!IsWindow())
        return;
    // Setting the text of an edit control raises a change notification; without the flag the
    // objects would be rebuilt from their own rendering.
    m_updating = true;
    if (GetUnicodeMode()) {
        // The 16-bit editor may hold a character just typed that the
        // objects refused: it shows the objects' line again.
        const CStringW wide = m_alarm.RenderTextW(width);
        SetWideText(wide);
        if (CUniEdit* inner = GetInnerEditor(); inner && GetWideText() != wide)
            inner->SetData(wide);
    } else {
        const CString shown = OemTextForControl(line, this);
        // Setting an unchanged text would needlessly reset the caret and the selection.
        if (GetWindowText() != shown)
            SetWindowText(shown.c_str());
    }
    m_updating = false;
}

void CAlarmEdit::SyncFromWindow() { syncFromWindow(nullptr); }

// Compares the objects' line with the window's text to find the changed range, then deletes the
// static strings, keeps, moves or drops the fields, and makes new static strings from the
// remaining text. A null typed means the cause of the change is unknown, and the comparison may
// run over the whole line.
void CAlarmEdit::syncFromWindow(const TypedEdit* typed)
{
    if (!IsWindow())
        return;
    // The line as the objects show it, and the window's text after the
    // user's change; 8-bit texts widened byte by byte.
    const bool wide = GetUnicodeMode() != 0;
    const int width = GetTextWidth();
    // The cast to unsigned char prevents sign extension: byte 0x84 becomes 0x0084, not 0xFF84.
    // Narrowing each unit back to char further down restores the same byte.
    const auto widen = [](const CString& text) {
        std::u16string out;
        for (int i = 0; i < text.GetLength(); ++i)
            out.push_back(char16_t(static_cast<unsigned char>(text[i])));
        return out;
    };
    const std::u16string before = wide ? m_alarm.RenderTextW(width).str() : widen(m_alarm.RenderText(width));
    const std::u16string now = wide ? GetWideText().str() : widen(windowText());
    // What the change left alone: the same characters at both ends, and
    // for a typed key no more than what lies before it and behind the
    // caret (a blank typed among blanks is the one typed there).
    const size_t leftOf = typed ? typed->start : now.size();
    // A caret beyond the text sets no limit; subtracting it would wrap the unsigned value.
    const size_t rightOf = typed && typed->caret <= now.size() ? now.size() - typed->caret : now.size();
    size_t prefix = 0;
    while (prefix < before.size() && prefix < now.size() && prefix < leftOf && before[prefix] == now[prefix])
        ++prefix;
    // Leaving out the prefix keeps the two ranges from overlapping. For "aa" changed to "aaa" with
    // no typed key, the prefix is 2 and the suffix must be 0, although two characters match at the
    // end.
    size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < now.size() - prefix && suffix < rightOf &&
           before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    // The change replaced columns prefix to changedEnd of the old line by prefix to nowEnd of the
    // new one. Typing "x" at column 1 of "T #-- C" gives "Tx #-- C": prefix 1, suffix 6,
    // changedEnd 1, nowEnd 2.
    const size_t changedEnd = before.size() - suffix;
    const size_t nowEnd = now.size() - suffix;

    // 1. The static strings go, their library references kept in order,
    // followed by those of strings that went before in this edit.
    // A string takes the room of its longest language: the cells past the
    // current language's text show blanks that nobody typed, which stay
    // out of the text where the change left them.
    std::vector<uint32_t> references;
    std::vector<DTxObject*> fields;
    std::vector<bool> padBefore(before.size(), false);
    POSITION p;
    for (DBase* b = m_alarm.GetFirst(p); b;) {
        // The position is kept and the walk moves on before DeleteAt, so it never continues from a
        // removed entry.
        POSITION here = p;
        auto* object = dynamic_cast<DTxObject*>(b);
        b = m_alarm.GetNext(p);
        if (object && object->IsStaticString()) {
            const DMultiLangString& text = static_cast<DTxStaticString*>(object)->m_Text;
            const size_t shown = size_t(wide ? text.GetWText().GetLength() : text.GetText().GetLength());
            // A string at column 4 with length 10 whose current text has 6 characters marks
            // columns 10 to 13.
            for (size_t i = object->GetCol() + shown; i < object->GetCol() + object->GetLength(); ++i)
                if (i < padBefore.size())
                    padBefore[i] = true;
            // Read before DeleteAt, because text refers into the string being removed. A 0 is
            // stored as well, so that the later strings keep their place in the order.
            references.push_back(text.GetLibIndex());
            m_alarm.DeleteAt(here);
        } else if (alarmEditIsField(object)) {
            fields.push_back(object);
        }
    }
    for (uint32_t held : m_heldReferences)
        if (std::find(references.begin(), references.end(), held) == references.end())
            references.push_back(held);
    // Translates a column of the new text to the old line: unchanged before the prefix, shifted
    // back from nowEnd on. With changedEnd 1 and nowEnd 2, new column 5 is old column 4. Columns
    // inside the change were typed and are not padding.
    const auto pad = [&](size_t i) {
        return i < prefix ? padBefore[i] : i >= nowEnd ? padBefore[i - nowEnd + changedEnd] : false;
    };
    // 2. A field the change did not touch keeps its place (behind the
    // change it moves with the text); one it touched takes the next "#"
    // of the changed text, and goes when none is left. A "#" or "-" the
    // user typed elsewhere is text.
    std::vector<bool> placeholder(now.size(), false);
    const auto cover = [&](size_t from, size_t count) {
        for (size_t i = from; i < std::min(from + count, now.size()); ++i)
            placeholder[i] = true;
    };
    // Moves behind each placeholder that is taken, so two touched fields cannot claim the same
    // "#".
    size_t from = prefix;
    for (DTxObject* field : fields) {
        // A field of length 0 still counts as one column.
        const size_t col = field->GetCol(), length = std::max(1u, field->GetLength());
        if (col + length <= prefix) {
            cover(col, length);
            continue;
        }
        if (col >= changedEnd) {
            // With changedEnd 1 and nowEnd 2, a field at column 2 moves to column 3.
            const size_t moved = col - changedEnd + nowEnd;
            field->SetCol(unsigned(moved));
            cover(moved, length);
            continue;
        }
        size_t hash = from;
        while (hash < nowEnd && now[hash] != '#')
            ++hash;
        if (hash < nowEnd) {
            field->SetCol(unsigned(hash));
            // The "-" signs after the "#" belong to the placeholder, up to the field's length. For
            // a field of length 4, "#--x" covers three columns and the "x" becomes text.
            size_t end = hash + 1;
            while (end < nowEnd && end < hash + length && now[end] == '-')
                ++end;
            cover(hash, end - hash);
            from = end;
        } else if (POSITION where = m_alarm.Find(field)) {
            m_alarm.DeleteAt(where);
        }
    }
    // 3. The text between the fields becomes static strings.
    const auto isText = [&](size_t i) { return !placeholder[i] && !pad(i); };
    // Each unbroken run of text columns becomes one static string, placed at the column where the
    // run starts.
    size_t next = 0, i = 0;
    while (i < now.size()) {
        if (!isText(i)) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < now.size() && isText(i))
            ++i;
        // References are given out by order, not by position: the first piece takes the first
        // string's entry, and pieces beyond the list get 0.
        const uint32_t reference = next < references.size() ? references[next] : 0;
        ++next;
        const std::u16string piece = now.substr(start, i - start);
        if (wide) {
            m_alarm.AddStaticTextW(CStringW(piece), unsigned(start), reference);
        } else {
            std::string bytes;
            for (char16_t c : piece)
                bytes.push_back(char(c));
            m_alarm.AddStaticText(bytes.c_str(), unsigned(start), reference);
        }
    }
    // The entries no piece took wait for the text typed next.
    std::vector<uint32_t> unused;
    for (size_t k = next; k < references.size(); ++k)
        if (references[k] != 0)
            unused.push_back(references[k]);
    // The list is replaced, not extended: the entries held before were appended to references
    // above, so those still free are already in unused.
    m_heldReferences = std::move(unused);
    // 4. The used width, the caret within it.
    m_alarm.UpdateLength();
}

// The selection is made on the objects as a mouse drag from column 0 to the used length, then
// shown in the window, where 0 and -1 mark the whole text.
void CAlarmEdit::SelectAll()
{
    m_alarm.SetCursor(0);
    m_alarm.MouseDown(0, 1);
    m_alarm.MouseMove(m_alarm.GetLength(), 1);
    if (IsWindow())
        SetSel(0, -1);
}

// A column behind the text is cut to the used length: 30 on a text of 12 gives 12. Any selection
// in the objects is dropped.
void CAlarmEdit::SetCaret(unsigned col)
{
    m_alarm.SetCursor(std::min(col, m_alarm.GetLength()));
    m_alarm.ClearSelection();
    if (IsWindow())
        SetSel(int(m_alarm.GetCursor()), int(m_alarm.GetCursor()));
}

// Carries the objects' selection to the window. The ends go through SnapSelection, as they do in
// Copy, so the marked columns match the copied ones.
void CAlarmEdit::showAlarmSelection()
{
    if (!IsWindow())
        return;
    if (m_alarm.HasSelection()) {
        unsigned start = 0, end = 0;
        m_alarm.GetSelection(start, end);
        m_alarm.SnapSelection(start, end);
        SetSel(int(start), int(end));
    } else {
        SetSel(int(m_alarm.GetCursor()), int(m_alarm.GetCursor()));
    }
}

// The opposite direction of showAlarmSelection. An empty window selection just places the cursor;
// a range is snapped, replayed on the objects as press, move and release, and shown again because
// snapping may have changed its ends.
void CAlarmEdit::takeWindowSelection()
{
    int start = 0, end = 0;
    GetSel(start, end);
    if (start == end) {
        m_alarm.MouseDown(unsigned(std::max(0, start)), 0);
        return;
    }
    unsigned from = unsigned(std::max(0, start)), to = unsigned(std::max(0, end));
    m_alarm.SnapSelection(from, to);
    m_alarm.MouseDown(from, 1);
    m_alarm.MouseMove(to, 1);
    m_alarm.MouseUp(to);
    showAlarmSelection();
}

bool CAlarmEdit::isDynamicAt(unsigned col) const
{
    POSITION p = nullptr;
    return alarmEditIsField(m_alarm.ObjectAt(col, p));
}

int CAlarmEdit::HasSelection() { return m_alarm.HasSelection(); }

// Returns true when the key was dealt with here, so the caller discards it and the window does not
// act on it too. False leaves the key to the window, without a Refresh.
bool CAlarmEdit::handleKey(UINT key)
{
    // GetKeyState returns a negative value while the key is down.
    const int shift = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control && (key == 'C' || key == 'X' || key == 'V')) {
        key == 'C' ? Copy() : key == 'X' ? Cut() : Paste();
        return true;
    }
    m_alarm.SetEditingActive(1);
    // Without a selection the objects' cursor first follows the window's caret, limited to the
    // used length. With one, the cursor stays where the objects have it.
    if (!m_alarm.HasSelection()) {
        int start = 0, end = 0;
        GetSel(start, end);
        m_alarm.SetCursor(std::min(unsigned(std::max(0, end)), m_alarm.GetLength()));
    }
    switch (key) {
    case kAlarmEditHome:
        m_alarm.MoveHome(shift);
        break;
    case kAlarmEditEnd:
        m_alarm.MoveEnd(shift);
        break;
    case kAlarmEditLeft:
        m_alarm.MoveLeft(shift);
        break;
    case kAlarmEditRight:
        m_alarm.MoveRight(shift);
        break;
    case kAlarmEditInsert:
        m_alarm.ToggleOverwrite();
        break;
    // The order matters: the window's text is taken over first, and the references are held while
    // the strings that carry them still exist.
    case kAlarmEditDelete:
        SyncFromWindow();
        holdReferences();
        m_alarm.DeleteForward();
        tellParentChanged();
        break;
    case kAlarmEditF4: {
        SyncFromWindow();
        unsigned start = 0, end = 0;
        m_alarm.GetSelection(start, end);
        // The cursor's column is used when it stands on a field or nothing is selected, otherwise
        // the start of the selection. With columns 3 to 8 selected and the cursor at 8 on plain
        // text, column 3 is tried.
        const unsigned col = isDynamicAt(m_alarm.GetCursor()) || !m_alarm.HasSelection() ? m_alarm.GetCursor() : start;
        if (m_alarm.EditObjectAt(col))
            tellParentChanged();
        break;
    }
    default:
        return false;
    }
    Refresh();
    showAlarmSelection();
    return true;
}

// Sends the parent the message an edit control sends by itself: EN_CHANGE in the high word, the
// control id in the low word and the window handle in lParam. SendMessage returns after the parent
// has handled it, and m_updating makes any OnWindowEdited reached in the meantime return at once.
void CAlarmEdit::tellParentChanged()
{
    if (CWnd* parent = GetParent(); parent && IsWindow()) {
        m_updating = true;
        parent->SendMessage(WM_COMMAND, WPARAM((UINT(EN_CHANGE) << 16) | UINT(GetDlgCtrlID())), LPARAM(GetSafeHwnd()));
        m_updating = false;
    }
}

void CAlarmEdit::OnWindowEdited()
{
    if (m_updating)
        return;
    // The note is used once and cleared, so a later change without a key down is not judged by an
    // old key.
    const Typing typing = std::exchange(m_typing, Typing{});
    int start = 0, end = 0;
    GetSel(start, end);
    // Read before Refresh, which may set the window's text and so move the caret.
    const unsigned caret = unsigned(std::max(0, end));
    if (typing.pending && !typing.selection) {
        // A character typed on a field's placeholder, or one that would
        // reach past the text width, is not taken over: the line is
        // shown again as the objects have it.
        const unsigned touched = typing.backspace ? (typing.col ? typing.col - 1 : 0) : typing.col;
        const bool onField = (!typing.backspace || typing.col > 0) && isDynamicAt(touched);
        const int width = GetTextWidth();
        // With a width of 40, a character typed into a line already 40 long makes 41 and is
        // refused. The caret then returns to where it stood before the key.
        if (onField || (!typing.backspace && (int(caret) > width || shownLength() > width))) {
            Refresh();
            SetCaret(typing.col);
            return;
        }
    }
    TypedEdit edit;
    // The first column the key may have changed: one left of the caret for Backspace without a
    // selection, otherwise the caret or the start of the selection.
    edit.start = typing.selection || !typing.backspace ? typing.col : typing.col ? typing.col - 1 : 0;
    edit.caret = caret;
    syncFromWindow(typing.pending ? &edit : nullptr);
    Refresh();
    SetCaret(caret);
}

// True means the key is finished and must be discarded. Shift and Control alone are passed on
// without leaving a typing note.
bool CAlarmEdit::onKeyDown(UINT key)
{
    if (key == UINT(VK_SHIFT) || key == UINT(VK_CONTROL))
        return false;
    if (handleKey(key))
        return true;
    // Typing follows: the window changes its text, then tells us.
    int start = 0, end = 0;
    // The selection must be read now, as the window replaces it when it applies the key.
    GetSel(start, end);
    m_typing.pending = true;
    m_typing.backspace = key == kAlarmEditBack;
    m_typing.selection = start != end;
    m_typing.col = unsigned(std::max(0, start));
    return false;
}

// Does for the inner editor what WindowProc does for the window itself. True is returned for a key
// that handleKey took; the mouse cases do their work and still return false.
bool CAlarmEdit::OnInnerEditorMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_KEYDOWN:
        if (!onKeyDown(UINT(wParam)))
            return false;
        DiscardCurrentKey();
        return true;
    case WM_LBUTTONUP:
        takeWindowSelection();
        return false;
    case WM_LBUTTONDBLCLK:
        editFieldAtCaret();
        return false;
    default:
        return false;
    }
}

int CAlarmEdit::shownLength() { return GetUnicodeMode() ? GetWideText().GetLength() : windowText().GetLength(); }

LRESULT CAlarmEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (onKeyDown(UINT(wParam))) {
            DiscardCurrentKey();
            return 0;
        }
        break;
    case WM_KEYUP: {
        // The base class goes first, here and in the mouse cases, so that the window's own
        // selection is settled before it is read or replaced.
        const LRESULT result = CUniCodeEdit::WindowProc(message, wParam, lParam);
        if (m_alarm.HasSelection())
            showAlarmSelection();
        return result;
    }
    case WM_LBUTTONUP: {
        const LRESULT result = CUniCodeEdit::WindowProc(message, wParam, lParam);
        // In Unicode mode OnInnerEditorMessage takes the mouse selection instead, and the same
        // goes for the double click.
        if (!GetUnicodeMode())
            takeWindowSelection();
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        const LRESULT result = CUniCodeEdit::WindowProc(message, wParam, lParam);
        if (!GetUnicodeMode())
            editFieldAtCaret();
        return result;
    }
    default:
        break;
    }
    return CUniCodeEdit::WindowProc(message, wParam, lParam);
}

// The column is read before the sync and the Refresh, which may move the caret, and is restored
// whether or not a field was edited.
void CAlarmEdit::editFieldAtCaret()
{
    int start = 0, end = 0;
    GetSel(start, end);
    const unsigned col = std::min(unsigned(std::max(0, start)), m_alarm.GetLength());
    SyncFromWindow();
    if (m_alarm.EditObjectAt(col)) {
        Refresh();
        tellParentChanged();
    }
    SetCaret(col);
}

// ---- the insert commands

int CAlarmEdit::CanInsertObject()
{
    if (!IsWindow() || !m_alarm.AcceptsType(kAlarmEditAnalogNumeric))
        return 0;
    CWnd* focus = GetFocusWindow();
    // In Unicode mode the focus may lie on the inner editor, so either handle counts.
    const bool focused = focus && (focus->GetSafeHwnd() == GetSafeHwnd() || focus->GetSafeHwnd() == GetInnerHandle());
    return focused && m_alarm.CanInsertObjectAt(m_alarm.GetCursor()) ? 1 : 0;
}

void CAlarmEdit::InsertAnalogNumeric()
{
    // Typed text must be in m_alarm before the insertion, or the Refresh that follows would
    // overwrite it with the objects' older line. InsertDigitalText does the same.
    SyncFromWindow();
    if (m_alarm.InsertAnalogNumeric()) {
        Refresh();
        SetCaret(m_alarm.GetCursor());
        tellParentChanged();
    }
}

void CAlarmEdit::InsertDigitalText()
{
    SyncFromWindow();
    if (m_alarm.InsertDigitalText()) {
        Refresh();
        SetCaret(m_alarm.GetCursor());
        tellParentChanged();
    }
}

// ---- the clipboard

void CAlarmEdit::Copy()
{
    // Puts the selection on the clipboard twice: as plain text, and as an alarm holding the copied
    // objects, which keeps the fields for Paste.
    if (!m_alarm.HasSelection() || !m_alarm.CopyToClip())
        return;
    unsigned start = 0, end = 0;
    m_alarm.GetSelection(start, end);
    m_alarm.SnapSelection(start, end);
    const CString line = m_alarm.RenderText(GetTextWidth());
    const CString text = line.Mid(int(start), int(end - start));
    // The rendered line is in the OEM code page and clipboard text is ANSI; PasteText converts the
    // other way.
    SetClipboardText(OemToAnsi(text.view()).c_str());
    std::unique_ptr<DAlarm> clip(static_cast<DAlarm*>(m_alarm.CreateSameType()));
    clip->CopyFrom(m_alarm.GetClip());
    CopyContainerToClipboard(this, clip.get(), 0);
}

void CAlarmEdit::Cut()
{
    if (!m_alarm.HasSelection())
        return;
    SyncFromWindow();
    Copy();
    // Held after Copy but before DeleteSelection, which removes the strings that carry the
    // references. Erase keeps the same order without the copy.
    holdReferences();
    m_alarm.DeleteSelection();
    Refresh();
    SetCaret(m_alarm.GetCursor());
    tellParentChanged();
}

void CAlarmEdit::Erase()
{
    if (!m_alarm.HasSelection())
        return;
    SyncFromWindow();
    holdReferences();
    m_alarm.DeleteSelection();
    Refresh();
    SetCaret(m_alarm.GetCursor());
    tellParentChanged();
}

// Objects on the clipboard take precedence over text. If they do not turn out to be an alarm,
// nothing is pasted and the text is not tried.
void CAlarmEdit::Paste()
{
    SyncFromWindow();
    if (ClipboardHasObject(this, kClipboardKind)) {
        std::unique_ptr<DContainer> pasted(PasteContainerFromClipboard(this, kClipboardKind));
        auto* objects = dynamic_cast<DAlarm*>(pasted.get());
        if (!objects)
            return;
        // What the alarm does not take stays behind.
        unsigned width = 0;
        POSITION p;
        for (DBase* b = objects->GetFirst(p); b;) {
            POSITION here = p;
            b = objects->GetNext(p);
            auto* object = dynamic_cast<DTxObject*>(objects->GetAt(here));
            if (!object || !m_alarm.AcceptsType(object->GetTypeId()))
                objects->DeleteAt(here);
            else
                width += object->GetLength();
        }
        TOAlarm* encoder = dynamic_cast<TOAlarm*>(GetTerminal() ? GetTerminal()->GetEncoder(kKindAlarm) : nullptr);
        // The size of the accepted objects and their children, less what the encoder reports for a
        // null alarm. A negative result is passed on as 0.
        const long bytes =
            long(objects->GetSize()) + objects->GetChildrenSize() - (encoder ? encoder->GetSize(nullptr) : 0);
        // The whole set is pasted or none of it: objects 12 wide on a text of 30 need 42 columns
        // and are refused at a capacity of 40.
        if (objects->GetCount() && width + m_alarm.GetLength() <= m_alarm.GetCapacity() &&
            CheckProjectMemory(GetProject(), std::max(0L, bytes))) {
            if (m_alarm.PasteObjects(objects))
                tellParentChanged();
        }
        Refresh();
        SetCaret(m_alarm.GetCursor());
        return;
    }
    const std::vector<uint8_t> bytes = GetClipboardBytes(CF_TEXT);
    if (bytes.empty())
        return;
    const CString text(reinterpret_cast<const char*>(bytes.data()));
    if (PasteText(text))
        tellParentChanged();
}

// Cuts the text into pieces of kPasteChunk characters, the last one possibly shorter; an empty
// text gives no pieces. CR LF becomes a single line feed before the check for allowed characters,
// and refused characters become "?".
std::vector<CString> CAlarmEdit::SplitPasteText(const CString& text, bool graphicDisplay)
{
    std::vector<CString> pieces;
    std::string buffer;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        // The cast keeps bytes from 0x80 up from reaching IsAllowedChar as negative numbers.
        int c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            c = '\n';
            ++i;
        }
        // Elsewhere on the line "#" marks a field's place, so "5#" is pasted as "5?" unless the
        // display is a graphic one.
        if (c == '#' && !graphicDisplay)
            c = '?';
        if (!DAlarm::IsAllowedChar(c))
            c = '?';
        buffer.push_back(char(c));
        if (int(buffer.size()) == kPasteChunk)
            pieces.push_back(CString(std::exchange(buffer, std::string())));
    }
    if (!buffer.empty())
        pieces.push_back(CString(buffer));
    return pieces;
}

// Returns 0 when the project's memory does not suffice. That check comes before the selection is
// deleted, so a refusal leaves the alarm as it was. Telling the parent is left to the caller.
int CAlarmEdit::PasteText(const CString& text)
{
    // Four bytes for every character but blanks, CR LF counting as one.
    long characters = 0;
    // "AB C", CR LF, "D" counts as 5 characters, so 20 bytes are asked for.
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\r' && i + 1 < text.GetLength() && text[i + 1] == '\n')
            continue;
        if (text[i] != ' ')
            ++characters;
    }
    if (!CheckProjectMemory(GetProject(), 4 * characters))
        return 0;
    if (m_alarm.HasSelection())
        m_alarm.DeleteSelection();
    for (const CString& piece : SplitPasteText(text, alarmEditGraphicDisplay()))
        m_alarm.InsertString(AnsiToOem(piece.view()).c_str());
    Refresh();
    m_alarm.UpdateLength();
    SetCaret(m_alarm.GetCursor());
    return 1;
}
