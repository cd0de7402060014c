#include "ui/shell/ShellTerminalRendering.h"

#include "render/FontCaches.h"
#include "render/TerminalPainter.h"

CTextFont* ShellTerminalRendering::GetTextFont(int height, int width, int spacingX, int spacingY, int first, int last,
                                               int key, int zoom)
{
    return m_textFonts.GetFont(height, width, spacingX, spacingY, first, last, key, zoom);
}

int ShellTerminalRendering::HasTextFont(int key) { return m_textFonts.HasFont(key); }

CFont* ShellTerminalRendering::GetFont(const char* fileName, const char* faceName, int charset)
{
    return m_fonts.GetFont(fileName, faceName, charset);
}

TerminalPainter* ShellTerminalRendering::GetTerminalPainter(const char* name, TerminalPainterFactory factory,
                                                            Terminal* terminal)
{
    return ::GetTerminalPainter(name, factory, terminal);
}

int ShellTerminalRendering::ReleaseTerminalPainter(TerminalPainter* painter)
{
    return ::ReleaseTerminalPainter(painter);
}
