#pragma once
// An OEM edit that, when the project uses Unicode texts, lays a 16-bit edit
// over itself and hands everything to it: the user then edits UTF-16 text
// in the Unicode font, and the OEM edit below stays out of the way. The
// edit's text limit (EM_LIMITTEXT, LimitText) holds for the 16-bit edit too.

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "ui/framework/CVOXEdit.h"

#include <memory>

class CDataExchange;

enum : UINT { EM_LINEINDEX = 0x00BB };

class CUniCodeEdit : public CVOXEditOem {
    DECLARE_DYNAMIC(CUniCodeEdit)
public:
    // Unicode mode follows the project's use of Unicode texts.
    CUniCodeEdit();
    ~CUniCodeEdit() override;

    // Switching off destroys the inner editor.
    void SetUnicodeMode(int on);
    int GetUnicodeMode() const { return m_unicodeMode; }
    // Creates the inner editor when needed, then shows the text there.
    void SetWideText(const CStringW& text);
    // The inner editor's text; the empty text without one.
    CStringW GetWideText();

    // Creates (on) or destroys (off) the inner editor; true when it exists
    // afterwards as asked.
    bool EnsureInnerEditor(bool on);
    CUniEdit* GetInnerEditor() const { return m_inner.get(); }
    // The inner editor's window; null when there is none.
    HWND GetInnerHandle() const;

    // Re-creates the Unicode font of the inner editor (when there is one),
    // then follows the terminal-font option.
    void RefreshFonts();
    BOOL DestroyWindow() override;

    // Each goes to the inner editor when there is one, else to the edit.
    void SetFocus();
    BOOL EnableWindow(BOOL enable = TRUE);
    void InvalidateRect(BOOL erase = TRUE);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end);
    void DeleteSelection();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The inner editor's key-downs, focus loss, left button releases and
    // double clicks, before the inner editor handles them: true keeps them
    // from it.
    virtual bool OnInnerEditorMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        (void)message, (void)wParam, (void)lParam;
        return false;
    }

private:
    // The window that takes what the edit is asked to do.
    CWnd* Target();
    void PlaceInnerEditor();

    CStringW m_wideText;
    CFont m_unicodeFont;
    int m_unicodeMode = 0;
    bool m_innerCreated = false;
    std::unique_ptr<CUniEdit> m_inner;
    CStringW m_innerData;
    // The text limit given to the edit (0: none).
    int m_textLimit = 0;
};

// Moves 16-bit text between a member and the edit, only in Unicode mode.
void DDX_UniText(CDataExchange* dx, int id, CStringW& text, CUniCodeEdit& edit);
