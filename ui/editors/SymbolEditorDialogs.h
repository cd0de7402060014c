#pragma once
// The two small dialogs of the symbol bitmap editor: the text of the text
// tool with its font, and the new size of the picture.

#include "platform/base/GdiTypes.h"
#include "platform/ui/Dialog.h"

class CDiaSymbEdText : public CDialog {
    DECLARE_DYNAMIC(CDiaSymbEdText)
public:
    enum : UINT { IDD = 386 };
    enum : int { IDC_TEXT = 296, IDC_FONT = 781, IDC_TEXT_GROUP = 304 };
    // The flags of the font choice: screen fonts, starting from the font
    // given, ANSI character sets only.
    enum : DWORD { kFontFlags = 0x441 };

    explicit CDiaSymbEdText(CWnd* parent = nullptr);

    void SetFont(LONG height, LONG width, LONG escapement, LONG orientation, LONG weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 const char* face1, const char* face2 = "", const char* face3 = "", const char* face4 = "");
    void SetFont(const LOGFONT& font) { m_font = font; }
    const CString& GetText() const { return m_text; }
    void GetFont(LOGFONT* font) const { *font = m_font; }
    const LOGFONT& GetFont() const { return m_font; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Takes the text.
    void OnOK() override;
    void OnFont();

    // The start font of the text tool.
    static LOGFONT DefaultFont();

private:
    CString m_text;
    LOGFONT m_font;
};

class CDiaSymbEdResize : public CDialog {
    DECLARE_DYNAMIC(CDiaSymbEdResize)
public:
    enum : UINT { IDD = 383 };
    enum : int { IDC_WIDTH_LABEL = 870, IDC_HEIGHT_LABEL = 871, IDC_WIDTH = 528, IDC_HEIGHT = 529 };

    explicit CDiaSymbEdResize(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // A size outside 1 .. the display's size is corrected in the edits,
    // with "Invalid size.", and the dialog stays open.
    void OnOK() override;

    unsigned m_width = 0;
    unsigned m_height = 0;
};
