#include "ui/framework/UnicodeTextFont.h"

#include "platform/base/Profile.h"
#include "platform/ui/Gdi.h"

#include <cstring>

namespace {

UnicodeFontChooser unicodeTextFontChooser = nullptr;

} // namespace

void SetUnicodeFontChooser(UnicodeFontChooser chooser) { unicodeTextFontChooser = chooser; }

CString GetUnicodeTextFontFace()
{
    CString face = GetProfileString("General", "UnicodeFontFaceName", "");
    if (face.IsEmpty() && unicodeTextFontChooser)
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
