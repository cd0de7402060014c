#include "ui/framework/UnicodeTextFont.h"

#include "platform/ui/Gdi.h"
#include "platform/ui/WinApp.h"

#include <cstring>

void CreateUnicodeTextFont(CFont& font)
{
    CString face;
    if (CWinApp* app = AfxGetApp())
        face = app->GetProfileString("General", "UnicodeFontFaceName", "");
    if (face.IsEmpty())
        face = "Times New Roman";
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET_FONT;
    std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
}
