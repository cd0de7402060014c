#pragma once
// Edits whose text goes to the terminal and is handed out in the OEM code
// page. CVOXEditOem shows terminal text in the terminal's own font while
// the "UseOemFont" option is on (see OemText.h); its window text is then
// already OEM text, and typed characters are turned into OEM characters.

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "ui/framework/OemText.h"

#include <memory>

class CVOXEdit : public CEdit {
    DECLARE_DYNAMIC(CVOXEdit)
public:
    // The edit's text in the OEM code page.
    virtual void GetText(CString& text) const = 0;

    // The edit's text is kept in the OEM code page: it refuses a character
    // that the ANSI or the OEM page lacks.
    int OnCreate() override;
    void PreSubclassWindow() override;

protected:
    // The window text, converted to the OEM code page unless the edit
    // already holds OEM text.
    void GetOemWindowText(CString& text) const;
};

class CVOXEditOem : public CVOXEdit, public COemTextControl {
    DECLARE_DYNAMIC(CVOXEditOem)
public:
    CVOXEditOem();
    ~CVOXEditOem() override;

    void GetText(CString& text) const override;

    // Follows the terminal-font option and the terminal: in terminal-font
    // mode shows the terminal model's font (0 when the model has none, the
    // font then stays); otherwise gives back the edit's own font.
    int ApplyTerminalFont();
    // The terminal model's font is shown and typed characters are
    // converted.
    bool IsTerminalFontShown() const { return m_terminalFont; }

    int OnCreate() override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void TakeOwnFont(const CFont* font);
    void ShowTerminalFont();
    void SetTerminalFontMarker(bool on);

    std::unique_ptr<CFont> m_ownFont;
    bool m_terminalFont = false;
};

class CVOXEditAnsi : public CVOXEdit {
    DECLARE_DYNAMIC(CVOXEditAnsi)
public:
    void GetText(CString& text) const override;
};
