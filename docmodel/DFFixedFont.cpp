#include "docmodel/DFFixedFont.h"
#include "docmodel/CachedCast.h"

#include "docmodel/DocTerminal.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"

#include <cstring>
#include <string_view>

namespace {

constexpr int kMaxPart = 99;

// The text from p up to the next comma or the end, at most kMaxPart
// characters; p moves behind the comma (or to the end).
CString TakePart(const char*& p)
{
    const char* comma = std::strchr(p, ',');
    size_t n = comma ? size_t(comma - p) : std::strlen(p);
    CString part(p, int(n < size_t(kMaxPart) ? n : size_t(kMaxPart)));
    p = comma ? comma + 1 : p + n;
    return part;
}

// "WxH" in plain digits (up to nine each), the form files and dialogs
// hold: read without the C library's scanner, which a load would run for
// every font it copies or fits. Any other text answers false.
bool ReadPlainFixedFontSize(const char* text, unsigned& width, unsigned& height)
{
    auto number = [](const char*& p, unsigned& value) {
        const char* start = p;
        value = 0;
        while (*p >= '0' && *p <= '9' && p - start < 9)
            value = value * 10 + unsigned(*p++ - '0');
        return p > start && !(*p >= '0' && *p <= '9');
    };
    const char* p = text;
    return number(p, width) && *p++ == 'x' && number(p, height);
}

} // namespace

void DFFixedFont::ToString(CString& text) const { text = m_face + "," + m_size; }

void DFFixedFont::FromString(const char* text)
{
    if (!text)
        return;
    bool hasComma = std::strchr(text, ',') != nullptr;
    const char* p = text;
    CString face = TakePart(p);
    if (face.IsEmpty())
        return;
    m_face = face;
    if (!hasComma)
        return;
    CString size = TakePart(p);
    if (!size.IsEmpty())
        SetSize(size);
}

int DFFixedFont::IsEqual(const DDataField& other) const
{
    auto* o = CachedCast<const DFFixedFont>(&other);
    return o && o->GetText() == GetText() ? 1 : 0;
}

bool DFFixedFont::CopyWholeParts(const DFFixedFont& other, bool readSize)
{
    // What reading the other's text does, without joining and splitting
    // it, when both parts come back whole: no comma or zero in them and
    // within the part length. A load copies fonts while it fits texts.
    auto whole = [](const CString& part) {
        if (part.GetLength() > kMaxPart)
            return false;
        for (char c : part.view())
            if (c == ',' || c == '\0')
                return false;
        return true;
    };
    if (other.m_face.IsEmpty() || !whole(other.m_face) || !whole(other.m_size))
        return false;
    m_face = other.m_face;
    if (other.m_size.IsEmpty())
        return true;
    if (readSize)
        SetSize(other.m_size);
    else
        m_size = other.m_size;
    return true;
}

void DFFixedFont::CopyFrom(const DDataField& other)
{
    auto* o = CachedCast<const DFFixedFont>(&other);
    if (o && !CopyWholeParts(*o, true))
        FromString(o->GetText());
}

void DFFixedFont::SetSize(const char* text)
{
    m_size = text ? text : "";
    unsigned w = 0, h = 0;
    if (ReadPlainFixedFontSize(m_size, w, h) || CSScanF(m_size, "%ux%u", &w, &h) == 2) {
        m_width = w;
        m_height = h;
    }
}

CString DFFixedFont::GetSizeName(int n) const
{
    static const char* const names[] = {"5x5", "6x8", "8x8", "8x16", "12x16", "16x8", "16x16", "32x32"};
    return n >= 0 && n < 8 ? CString(names[n]) : CString();
}

int DFFixedFont::CheckWithTerminal() const
{
    DocTerminal* terminal = GetCurrentDocTerminal();
    return terminal ? terminal->ValidateFixedFont(*this) : 0;
}

int DFFixedFont::IsValid() const { return CheckWithTerminal() == 0 ? 1 : 0; }

int DFFixedFont::IsValidText(const char* sizeText) const
{
    DFFixedFont probe(*this);
    probe.SetSize(sizeText);
    return probe.DFFixedFont::CheckWithTerminal() == 0 ? 1 : 0;
}

void DFFixedFont::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_face << m_size;
    } else {
        CString size;
        ar >> m_face >> size;
        SetSize(size);
    }
}

int DFFixedFont::WriteText(TextArchive& ar, int arrayIndex) const
{
    return ar.WriteString(GetKeyword(), GetText(), arrayIndex);
}

int DFFixedFont::ReadText(TextArchive& ar, int arrayIndex)
{
    if (!IsMyLine(ar, arrayIndex))
        return 0;
    CString value;
    if (ar.ReadString(value))
        FromString(value);
    return 1;
}
