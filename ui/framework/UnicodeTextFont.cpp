#include "ui/framework/UnicodeTextFont.h"

#include "platform/base/Profile.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"

#include <cstring>

namespace {

UnicodeFontChooser unicodeTextFontChooser = nullptr;

} // namespace

void SetUnicodeFontChooser(UnicodeFontChooser chooser) { unicodeTextFontChooser = chooser; }

CString GetUnicodeTextFontFace()
{
    CString face = GetProfileString("General", "UnicodeFontFaceName", "");
    // Never from a paint, which cannot wait for the user: the font made
    // there is the stand-in, and the user is asked the next time.
    if (face.IsEmpty() && unicodeTextFontChooser && !IsPaintActive())
        face = unicodeTextFontChooser();
    if (face.IsEmpty())
        face = "Times New Roman";
    return face;
}

void MakeUnicodeTextLogFont(LOGFONT& lf, const CString& face)
{
    lf = LOGFONT();
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET_FONT;
    std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
}

void CreateUnicodeTextFont(CFont& font)
{
    LOGFONT lf;
    MakeUnicodeTextLogFont(lf, GetUnicodeTextFontFace());
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
}
