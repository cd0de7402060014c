#pragma once
// The one-line edit of an alarm's text. The text is a row of the alarm's
// text objects: static strings and dynamic fields, each field shown as its
// placeholder, a "#" followed by "-" up to the field's width. The control
// owns a working copy of the alarm and keeps its objects in step with what
// the user types, deletes, cuts, copies and pastes; the caret, selection
// and object operations are the alarm's own, the control turns keys, mouse
// and clipboard into them and shows the result.

#include "project/DAlarm.h"
#include "ui/framework/CUniCodeEdit.h"

#include <vector>

class CAlarmEdit : public CUniCodeEdit {
    DECLARE_DYNAMIC(CAlarmEdit)
public:
    // The type code of copied text objects on the object clipboard.
    static constexpr int kClipboardKind = 6;
    // A text paste goes in in pieces of at most this many characters.
    static constexpr int kPasteChunk = 79;

    CAlarmEdit();

    // The working alarm becomes a copy of the alarm and is shown.
    void SetAlarm(const DAlarm* alarm);
    DAlarm& GetAlarm() { return m_alarm; }
    // The alarm's text width.
    int GetTextWidth() const;

    // Renders the objects at the text width, stores the line as the
    // alarm's Text and shows it.
    void Refresh();
    // Takes the window's text back into the objects. Only what the user
    // changed is read anew: the fields beside the change keep their
    // placeholders, a field the change touched takes the next "#" of the
    // changed text (it is deleted when none is left), and everything else,
    // "#" and "-" typed as text too, becomes static strings.
    void SyncFromWindow();
    void SelectAll();
    void SetCaret(unsigned col);

    // The insert commands; each inserts at the caret and opens the new
    // object's properties.
    void InsertAnalogNumeric();
    void InsertDigitalText();
    int CanInsertObject();

    // The clipboard.
    void Copy();
    void Cut();
    void Erase();
    void Paste();
    int HasSelection();
    // Pastes 8-bit text of the platform's code page at the caret; 0 when
    // the project memory refused it.
    int PasteText(const CString& text);
    // The pieces a text paste inserts: a CR LF pair becomes a line feed,
    // "#" becomes "?" unless the display is graphic, characters the alarm
    // text does not allow become "?".
    static std::vector<CString> SplitPasteText(const CString& text, bool graphicDisplay);

    // The window's text was changed by the user (the view passes on the
    // edit's change notification).
    void OnWindowEdited();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // In Unicode mode the keys go to the 16-bit editor laid over the
    // control: they are handled as the control's own.
    bool OnInnerEditorMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Where a typed key changed the window's text: from start on, up to
    // the caret it left.
    struct TypedEdit {
        size_t start = 0;
        size_t caret = 0;
    };
    void syncFromWindow(const TypedEdit* typed);
    CString windowText();
    void showAlarmSelection();
    // The window's selection as the alarm's, widened to whole fields.
    void takeWindowSelection();
    bool handleKey(UINT key);
    // A key down: true when the control handled it (the window must not).
    bool onKeyDown(UINT key);
    int shownLength();
    // A double click: the properties of the dynamic field at the caret.
    void editFieldAtCaret();
    bool isDynamicAt(unsigned col) const;
    void tellParentChanged();
    // Keeps the library entries of the alarm's static strings for the
    // pieces of text that come later: text deleted and typed again takes
    // its entry back, whose other languages stay as they were.
    void holdReferences();

    DAlarm m_alarm;
    // What a key press left for the change that follows it.
    struct Typing {
        bool pending = false;
        bool backspace = false;
        bool selection = false;
        unsigned col = 0;
    } m_typing;
    bool m_updating = false;
    // The entries of static strings that went while this alarm was edited
    // (emptied, deleted, cut), in their order.
    std::vector<uint32_t> m_heldReferences;
};
