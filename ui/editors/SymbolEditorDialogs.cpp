/*
 * Runs two modal dialogs, one that takes a text together with a font and one that takes a picture
 * size. What is typed reaches the members when OnOK calls UpdateData, which runs DoDataExchange,
 * so a caller reads the result after the dialog has closed with OK. The font goes another way: it
 * sits in m_font and is replaced whole, by SetFont or by the font dialog. The size dialog closes
 * only when both numbers pass unchanged.
 */
#include "ui/editors/SymbolEditorDialogs.h"

#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FontDialog.h"
#include "project/DMain.h"
#include "strings/symbols.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDiaSymbEdText, CDialog)
IMPLEMENT_DYNAMIC(CDiaSymbEdResize, CDialog)

LOGFONT CDiaSymbEdText::DefaultFont()
{
    LOGFONT font;
    font.lfHeight = 12;
    font.lfWeight = 400;
    font.lfPitchAndFamily = 0x31;
    std::strncpy(font.lfFaceName, "Arial", LF_FACESIZE - 1);
    return font;
}

CDiaSymbEdText::CDiaSymbEdText(CWnd* parent) : CDialog(IDD, parent), m_font(DefaultFont())
{
    CCmdTarget::OnCommand(IDC_FONT, [this] { OnFont(); });
}

// A null face part counts as empty, and a joined name longer than LF_FACESIZE - 1 characters is
// cut to that length.
void CDiaSymbEdText::SetFont(LONG height, LONG width, LONG escapement, LONG orientation, LONG weight, BYTE italic,
                             BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                             BYTE quality, BYTE pitchAndFamily, const char* face1, const char* face2, const char* face3,
                             const char* face4)
{
    LOGFONT font;
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = charSet;
    font.lfOutPrecision = outPrecision;
    font.lfClipPrecision = clipPrecision;
    font.lfQuality = quality;
    font.lfPitchAndFamily = pitchAndFamily;
    // The face comes in parts; together they fill the name.
    CString face = CString(face1 ? face1 : "") + (face2 ? face2 : "") + (face3 ? face3 : "") + (face4 ? face4 : "");
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    m_font = font;
}

BOOL CDiaSymbEdText::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CDiaSymbEdText::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_TEXT, m_text); }

void CDiaSymbEdText::OnOK()
{
    // A failed exchange leaves the dialog open, so the entry can be corrected.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDiaSymbEdText::OnFont()
{
    // The font dialog works on a copy, so a cancel leaves m_font as it was.
    LOGFONT copy = m_font;
    CFontDialog dialog(&copy, kFontFlags, this);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&copy);
    m_font = copy;
}

CDiaSymbEdResize::CDiaSymbEdResize(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDiaSymbEdResize::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CDiaSymbEdResize::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_WIDTH, m_width);
    DDX_Text(dx, IDC_HEIGHT, m_height);
}

void CDiaSymbEdResize::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const unsigned displayWidth = unsigned(GetDisplayWidth());
    const unsigned displayHeight = unsigned(GetDisplayHeight());
    bool corrected = false;
    // With a limit of 320, an entry of 0 becomes 1, 400 becomes 320 and 200 stays. The captured
    // flag gathers the outcome of both calls.
    auto correct = [&corrected](unsigned& value, unsigned limit) {
        if (value == 0) {
            value = 1;
            corrected = true;
        } else if (value > limit) {
            value = limit;
            corrected = true;
        }
    };
    // Both sides are corrected before the message, so it appears once even when both were wrong.
    correct(m_width, displayWidth);
    correct(m_height, displayHeight);
    if (corrected) {
        MessageBoxWithCaption(LoadResString(IDS_INVALID_SIZE), LoadResString(IDS_RESIZE_CAPTION), MB_OK);
        // Writes the corrected members back into the edits; the new size counts only after another
        // OK.
        UpdateData(FALSE);
        return;
    }
    EndDialog(IDOK);
}
