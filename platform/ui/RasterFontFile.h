#pragma once
// Raster font files (a bare ".fnt" of versions 2 and 3) as the font
// libraries below Qt read them best.

#include <QByteArray>

// The font of a raster font file in the text bitmap layout (".bdf"), its
// characters placed at the Unicode points the bytes of the code page
// `textCodePage` stand for: a text held as bytes of that page and shown
// through Unicode finds the glyph of each byte, as a raster font draws a
// byte. Glyphs, cell advances, ascent, size and face name as the file
// holds them. Empty when the bytes are not a raster font file or are
// damaged (a table or bitmap outside the file, no face name).
QByteArray RasterFontFileAsBdf(const QByteArray& fnt, int textCodePage);
