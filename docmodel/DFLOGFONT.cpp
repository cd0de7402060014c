/*
 * Converts between a LOGFONT and the comma-separated text the field stores. Both directions rely
 * on the same item order, so GetLogFont and SetLogFont must be changed together.
 */
#include "docmodel/DFLOGFONT.h"

#include "platform/base/CLocale.h"

#include <cstring>

int DFLOGFONT::GetLogFont(LOGFONT& font, int* size) const
{
    // Zeroed so that items the scan does not reach count as 0: "8,-11,0" gives size 8, height -11
    // and zeros from there on.
    int v[14] = {};
    int n = CSScanF(m_value, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                    &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13]);
    if (size)
        *size = v[0];
    font.lfHeight = v[1];
    font.lfWidth = v[2];
    font.lfEscapement = v[3];
    font.lfOrientation = v[4];
    font.lfWeight = v[5];
    font.lfItalic = BYTE(v[6]);
    font.lfUnderline = BYTE(v[7]);
    font.lfStrikeOut = BYTE(v[8]);
    font.lfCharSet = BYTE(v[9]);
    font.lfOutPrecision = BYTE(v[10]);
    font.lfClipPrecision = BYTE(v[11]);
    font.lfQuality = BYTE(v[12]);
    font.lfPitchAndFamily = BYTE(v[13]);
    // Without any comma ReverseFind gives -1 and the whole text becomes the face name.
    CString face = m_value.Mid(m_value.ReverseFind(',') + 1);
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return n == 14 ? 1 : 0;
}

void DFLOGFONT::SetLogFont(const LOGFONT& font, int size)
{
    char face[LF_FACESIZE];
    std::memcpy(face, font.lfFaceName, LF_FACESIZE);
    // A face name that fills the whole array has no terminator, so the last character is given up
    // for one before formatting.
    face[LF_FACESIZE - 1] = 0;
    m_value = CFormat("%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%s", size, int(font.lfHeight), int(font.lfWidth),
                      int(font.lfEscapement), int(font.lfOrientation), int(font.lfWeight), font.lfItalic,
                      font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision, font.lfClipPrecision,
                      font.lfQuality, font.lfPitchAndFamily, face)
                  .c_str();
}
