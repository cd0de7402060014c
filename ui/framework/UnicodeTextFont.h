#pragma once
// The screen font of 16-bit (Unicode) texts in edits and combo boxes.

class CFont;

// Character sets of a font.
enum : int { ANSI_CHARSET_FONT = 0, DEFAULT_CHARSET_FONT = 1, OEM_CHARSET_FONT = 255 };

// The face of the setting "General" / "UnicodeFontFaceName", else
// "Times New Roman"; 16 pixels high, normal weight, the default character
// set. Replaces whatever the font held.
void CreateUnicodeTextFont(CFont& font);
