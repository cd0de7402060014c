/*
 * Gives a font its cell size, style and resizable form, and moves them through copies, the binary
 * archive and the text archive. The size text, m_width and m_height go together for fixed sizes,
 * but the resizable text names no size, so there the two numbers alone carry it. Code that sets
 * the size text and then the numbers relies on that order. The 3D effect and the shadow share
 * m_effect as effect * 3 + shadow index.
 */
#include "docmodel/DFFont.h"
#include "docmodel/CachedCast.h"

#include "docmodel/DocTerminal.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "strings/services.h"

#include <charconv>

namespace {

int TerminalHasResizableFonts()
{
    DocTerminal* terminal = GetCurrentDocTerminal();
    return terminal && terminal->SupportsResizableFonts() ? 1 : 0;
}

// What the key line's scan "%99[A-Za-z],%ux%u,%u,%u,%u,%u" gives for the
// two forms this program writes, "Face,WxH" and "Face,WxH,r,e,i,u" (plain
// letters and digits, up to nine digits a number), read by hand: a load
// reads a font line for nearly every object. Answers the number of items
// (3 or 7), or 0 for any other text, which the scanner then reads.
int ReadPlainFontLine(std::string_view text, std::string_view& face, unsigned (&numbers)[6])
{
    size_t i = 0;
    while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z')))
        ++i;
    // The scan's face width is 99 too, so a longer name is left to the scanner.
    if (i == 0 || i > 99)
        return 0;
    face = text.substr(0, i);
    auto number = [&](unsigned& value) {
        const size_t start = i;
        value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 9)
            value = value * 10 + unsigned(text[i++] - '0');
        // A tenth digit fails the number, which keeps value at 999999999 or less, without
        // overflow.
        return i > start && !(i < text.size() && text[i] >= '0' && text[i] <= '9');
    };
    // Moves on even when the character differs, so a failed mark must end the parse.
    auto mark = [&](char c) { return i < text.size() && text[i++] == c; };
    if (!mark(',') || !number(numbers[0]) || !mark('x') || !number(numbers[1]))
        return 0;
    // The short form leaves numbers[2] to [5] untouched; the caller has to zero them first.
    if (i == text.size())
        return 3;
    for (int n = 2; n < 6; ++n)
        if (!mark(',') || !number(numbers[n]))
            return 0;
    return i == text.size() ? 7 : 0;
}

} // namespace

CString DFFont::ResizableText() { return LoadResString(IDS_RESIZABLE); }

int DFFont::IsEqual(const DDataField& other) const { return DFFixedFont::IsEqual(other); }

void DFFont::CopyFrom(const DDataField& other)
{
    auto* o = CachedCast<const DFFixedFont>(&other);
    if (!o)
        return;
    // The cell size is the other's below: its size text is not read again.
    if (!CopyWholeParts(*o, false))
        FromString(o->GetText());
    // Comes after the text copy, since FromString may have set the cell size from the size text.
    m_width = o->GetCellWidth();
    m_height = o->GetCellHeight();
    // A plain DFFixedFont has no style, so this field then keeps its own.
    if (auto* f = CachedCast<const DFFont>(&other)) {
        m_effect = f->m_effect;
        m_italic = f->m_italic;
        m_underline = f->m_underline;
    }
}

int DFFont::CheckWithTerminal() const
{
    DocTerminal* terminal = GetCurrentDocTerminal();
    return terminal ? terminal->ValidateFont(*this) : 0;
}

int DFFont::IsValidText(const char* sizeText) const
{
    // The check runs on a copy, so this field stays unchanged; a text without two numbers is
    // tested with the present cell size.
    DFFont probe(*this);
    probe.SetSize(sizeText);
    return probe.CheckWithTerminal() == 0 ? 1 : 0;
}

void DFFont::Serialize(CArchive& ar)
{
    // The base part must come first in both directions. Its load may derive a cell size from the
    // size text, which the stored numbers then replace.
    DFFixedFont::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(m_width) << DWORD(m_height) << LONG(m_effect) << LONG(m_italic) << LONG(m_underline);
    } else {
        DWORD w = 0, h = 0;
        LONG effect = 0, italic = 0, underline = 0;
        ar >> w >> h >> effect >> italic >> underline;
        m_width = w;
        m_height = h;
        m_effect = effect;
        m_italic = italic;
        m_underline = underline;
    }
}

int DFFont::WriteText(TextArchive& ar, int arrayIndex) const
{
    CString value = CFormat("%s,%ux%u", m_face.c_str(), m_width, m_height).c_str();
    // Without resizable fonts on the terminal the style is left out of the line, and reading that
    // line back gives style 0.
    if (TerminalHasResizableFonts())
        value += CFormat(",%u,%u,%u,%u", m_size == ResizableText() ? 1u : 0u, unsigned(m_effect), unsigned(m_italic),
                         unsigned(m_underline))
                     .c_str();
    return ar.WriteString(GetKeyword(), value, arrayIndex);
}

int DFFont::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    CString value;
    if (!ar.ReadString(value))
        return 1;
    // Zeroed so that items the line lacks read as 0: "Standard,8x16" gives no resizable flag and
    // no style.
    unsigned numbers[6] = {};
    std::string_view plainFace;
    if (ReadPlainFontLine(value.view(), plainFace, numbers) > 0) {
        m_face = CString(plainFace);
    } else {
        char face[100] = {};
        if (CSScanF(value, "%99[A-Za-z],%ux%u,%u,%u,%u,%u", face, &numbers[0], &numbers[1], &numbers[2], &numbers[3],
                    &numbers[4], &numbers[5]) < 1)
            return 1; // no face name: the line is damaged, the field stays as it was
        m_face = face;
    }
    const unsigned w = numbers[0], h = numbers[1], resizable = numbers[2], effect = numbers[3], italic = numbers[4],
                   underline = numbers[5];
    m_italic = 0;
    m_underline = 0;
    m_effect = 0;
    m_width = w;
    m_height = h;
    // One value out of range drops the whole style and the resizable flag, while the cell size is
    // still taken. 8 is the highest effect, 2 * 3 + 2.
    bool styleOk = resizable <= 1 && effect <= 8 && italic <= 1 && underline <= 1;
    if (styleOk) {
        m_effect = int(effect);
        m_italic = int(italic);
        m_underline = int(underline);
    }
    // Set directly, as the width and height from the line already hold the size.
    if (styleOk && resizable == 1)
        m_size = ResizableText();
    else {
        // Two numbers of up to 10 digits, the x and the closing zero need 22 characters.
        char size[24];
        char* end = std::to_chars(size, size + 10, w).ptr;
        *end++ = 'x';
        *std::to_chars(end, end + 10, h).ptr = '\0';
        SetSize(size);
    }
    return 1;
}

int DFFont::GetSizeCount() const { return 8 + TerminalHasResizableFonts(); }

// Index 8 follows the eight fixed sizes; GetSizeCount includes it only when the terminal has
// resizable fonts.
CString DFFont::GetSizeName(int n) const { return n == 8 ? ResizableText() : DFFixedFont::GetSizeName(n); }

int DFFont::IsResizable() const { return TerminalHasResizableFonts() && m_size == ResizableText() ? 1 : 0; }

// Answers 1 even when the font is not resizable and nothing was changed.
int DFFont::SetResizableSize(unsigned width, unsigned height)
{
    if (IsResizable()) {
        m_width = width;
        m_height = height;
    }
    return 1;
}

// Replaces the effect and keeps the shadow index: effect 2 on m_effect 1 gives 2 * 3 + 1 = 7.
// Values other than 1 and 2 count as 0.
void DFFont::Set3DEffect(int effect)
{
    int e = effect == 1 || effect == 2 ? effect : 0;
    m_effect = e * 3 + m_effect % 3;
}

int DFFont::GetShadow() const
{
    static const int shadows[] = {0, 3, 4};
    return shadows[m_effect % 3];
}

// Maps 3 and 4 back to indexes 1 and 2, the reverse of GetShadow; shadow 4 on m_effect 7 gives 6 +
// 2 = 8.
void DFFont::SetShadow(int shadow)
{
    int s = shadow == 3 ? 1 : shadow == 4 ? 2 : 0;
    m_effect = m_effect / 3 * 3 + s;
}

// Italic is bit 7, underline bit 6, and the low six bits hold m_effect: italic with effect 7 gives
// 0x87.
int DFFont::GetStyleByte() const { return (m_italic ? 0x80 : 0) | (m_underline ? 0x40 : 0) | (m_effect & 0x3F); }

void DFFont::SetStyleByte(int style)
{
    m_italic = (style & 0x80) ? 1 : 0;
    m_underline = (style & 0x40) ? 1 : 0;
    m_effect = style & 0x3F;
}

int DFFont::GetHeightClass() const { return m_height < 32 ? int(m_height / 8) : 2; }
