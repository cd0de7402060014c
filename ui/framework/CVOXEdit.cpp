/*
 * Gives edits that hand out their text in the OEM code page and can show the terminal's font.
 * CVOXEditOem keeps a copy of its own font in m_ownFont and a flag for terminal mode; creation,
 * subclassing and ApplyTerminalFont choose between the two fonts by the same option.
 */
#include "ui/framework/CVOXEdit.h"

#include "platform/base/CodePage.h"

IMPLEMENT_DYNAMIC(CVOXEdit, CEdit)
IMPLEMENT_DYNAMIC(CVOXEditOem, CVOXEdit)
IMPLEMENT_DYNAMIC(CVOXEditAnsi, CVOXEdit)

void CVOXEdit::GetOemWindowText(CString& text) const
{
    text = GetWindowText();
    // Text that is already OEM must not be converted a second time, which would change its
    // non-ASCII letters.
    if (NeedsOemConversion(this))
        text = AnsiToOem(text.c_str());
}

CVOXEditOem::CVOXEditOem() = default;

CVOXEditOem::~CVOXEditOem() = default;

void CVOXEditOem::GetText(CString& text) const { GetOemWindowText(text); }

void CVOXEditOem::TakeOwnFont(const CFont* font)
{
    LOGFONT lf;
    if (!font || !font->GetLogFont(&lf))
        return;
    // A copy made from the description does not depend on how long the source font lives.
    m_ownFont = std::make_unique<CFont>();
    m_ownFont->CreateFontIndirect(&lf);
}

void CVOXEditOem::SetTerminalFontMarker(bool on)
{
    m_terminalFont = on;
    SetOemTyping(this, on);
}

void CVOXEditOem::ShowTerminalFont()
{
    SetTerminalFontMarker(true);
    if (CFont* font = GetTerminalModelFont())
        SetFont(font);
}

int CVOXEdit::OnCreate()
{
    SetEightBitText(this, true, true);
    return CEdit::OnCreate();
}

void CVOXEdit::PreSubclassWindow()
{
    SetEightBitText(this, true, true);
    CEdit::PreSubclassWindow();
}

int CVOXEditOem::OnCreate()
{
    CVOXEdit::OnCreate();
    CWnd* parent = GetParent();
    // An edit created by code starts from its parent's font, while a subclassed control keeps the
    // one it already has.
    TakeOwnFont(parent ? parent->GetFont() : nullptr);
    if (GetUseOemFont())
        ShowTerminalFont();
    else if (m_ownFont)
        SetFont(m_ownFont.get());
    return 0;
}

void CVOXEditOem::PreSubclassWindow()
{
    CVOXEdit::PreSubclassWindow();
    if (!m_ownFont)
        TakeOwnFont(GetFont());
    if (GetUseOemFont())
        ShowTerminalFont();
}

int CVOXEditOem::ApplyTerminalFont()
{
    if (GetUseOemFont()) {
        // The marker is set before the font is looked up, so typed characters are converted even
        // when the model has no font.
        SetTerminalFontMarker(true);
        CFont* font = GetTerminalModelFont();
        if (!font)
            return 0;
        SetFont(font);
        Invalidate();
        return 1;
    }
    // Nothing is touched unless terminal mode was on before.
    if (m_terminalFont) {
        if (m_ownFont)
            SetFont(m_ownFont.get());
        Invalidate();
        SetTerminalFontMarker(false);
    }
    return 1;
}

LRESULT CVOXEditOem::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && m_terminalFont)
        wParam = OemTypedChar(static_cast<unsigned char>(wParam & 0xFF));
    return CVOXEdit::WindowProc(message, wParam, lParam);
}

void CVOXEditAnsi::GetText(CString& text) const { GetOemWindowText(text); }
