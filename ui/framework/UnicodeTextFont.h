#pragma once
// The screen font of 16-bit (Unicode) texts in edits, combo boxes and lists.

#include "platform/base/CString.h"

class CFont;
struct LOGFONT;

// Character sets of a font.
enum : int { ANSI_CHARSET_FONT = 0, DEFAULT_CHARSET_FONT = 1, OEM_CHARSET_FONT = 255 };

// Lets the user choose the Unicode font and answers the face then stored
// in the settings ("Times New Roman" when there is still none). The main
// frame offers its font choice here.
using UnicodeFontChooser = CString (*)();
void SetUnicodeFontChooser(UnicodeFontChooser chooser);

// The face of the setting "General" / "UnicodeFontFaceName"; when there is
// none, the user is asked (when a chooser is offered, and never while a
// window paints), else "Times New Roman".
CString GetUnicodeTextFontFace();

// The logical Unicode font of that face: 16 pixels high, normal weight,
// the default character set (the face cut to what the font holds).
void MakeUnicodeTextLogFont(LOGFONT& lf, const CString& face);

// Makes font the Unicode font (replacing whatever it held).
void CreateUnicodeTextFont(CFont& font);
