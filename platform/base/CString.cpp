/*
 * Implements the longer string operations for both character widths, printf-style formatting for
 * byte strings, and conversion between UTF-8 and UTF-16. Formatting goes through CFormatV and so
 * does not depend on the process locale. The converters do not fail on malformed input: they put
 * U+FFFD in its place and carry on.
 */
#include "platform/base/CString.h"

#include "platform/base/CLocale.h"

#include <cstdio>

namespace {
template <class Ch>
Ch asciiUpper(Ch c)
{
    // Plain range tests instead of toupper keep the result independent of the locale and leave
    // bytes from 0x80 up unchanged.
    return (c >= 'a' && c <= 'z') ? Ch(c - 'a' + 'A') : c;
}
template <class Ch>
Ch asciiLower(Ch c)
{
    return (c >= 'A' && c <= 'Z') ? Ch(c - 'A' + 'a') : c;
}
template <class Ch>
bool isBlank(Ch c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
} // namespace

template <class Ch>
int CStringT<Ch>::Replace(const Ch* from, const Ch* to)
{
    view_type f(from ? from : empty());
    view_type t(to ? to : empty());
    // An empty pattern would match at every position, so it counts as no change. A null pattern
    // arrives here as empty too.
    if (f.empty())
        return 0;
    int n = 0;
    size_t p = 0;
    while ((p = s_.find(f, p)) != string_type::npos) {
        s_.replace(p, f.size(), t);
        // Resumes behind the inserted text, which is therefore not searched again: replacing "a"
        // with "aa" ends, and "aa" to "b" in "aaa" gives "ba" with a count of 1.
        p += t.size();
        ++n;
    }
    return n;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::MakeUpper()
{
    for (Ch& c : s_)
        c = asciiUpper(c);
    return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::MakeLower()
{
    for (Ch& c : s_)
        c = asciiLower(c);
    return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimLeft()
{
    size_t i = 0;
    while (i < s_.size() && isBlank(s_[i]))
        ++i;
    s_.erase(0, i);
    return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimRight()
{
    size_t n = s_.size();
    // The test of n comes first because n is unsigned and n - 1 would wrap on an empty or
    // all-blank text.
    while (n > 0 && isBlank(s_[n - 1]))
        --n;
    s_.resize(n);
    return *this;
}

template <class Ch>
int CStringT<Ch>::CompareNoCase(const Ch* o) const
{
    view_type b(o ? o : empty());
    size_t n = std::min(s_.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        Ch x = asciiLower(s_[i]), y = asciiLower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With the common part equal, the shorter text sorts first: "ab" before "ABC". A null argument
    // compares as an empty text.
    return s_.size() == b.size() ? 0 : (s_.size() < b.size() ? -1 : 1);
}

template <class Ch>
void CStringT<Ch>::ReleaseBuffer(int newLength)
{
    // A negative length cuts at the first zero, and a text without one keeps its full length. Any
    // other length is clipped to the current size, so this call can shorten the text but not grow
    // it.
    if (newLength < 0) {
        size_t z = s_.find(Ch(0));
        if (z != string_type::npos)
            s_.resize(z);
    } else {
        s_.resize(clip(newLength));
    }
}

// Instantiated after the member definitions above: an explicit
// instantiation only holds the members defined before it.
template class CStringT<char>;
template class CStringT<char16_t>;

// The result is built completely before it is assigned, so an argument may point into this
// string's own text. A formatting error leaves the string empty.
void CString::FormatV(const char* fmt, va_list args) { str() = CFormatV(fmt, args); }

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    str() += CFormatV(fmt, args);
    va_end(args);
}

CString FormatString(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    CString s(CFormatV(fmt, args));
    va_end(args);
    return s;
}

std::string Utf16ToUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra ++i skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t c = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text yields U+FFFD for its lead byte alone; the
            // bytes after it are then decoded one by one.
            if (i + len > s.size()) {
                len = 1;
            } else {
                // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and
                // 4. E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
                c = b & (0x3F >> (len - 1));
                for (size_t k = 1; k < len; ++k) {
                    unsigned char cb = static_cast<unsigned char>(s[i + k]);
                    if ((cb & 0xC0) != 0x80) {
                        c = 0xFFFD;
                        // Consumes only the bytes before the one that broke the sequence, so that
                        // byte is decoded afresh: E2 82 41 gives U+FFFD and then 'A'.
                        len = k;
                        break;
                    }
                    c = (c << 6) | (cb & 0x3F);
                }
            }
        }
        i += len;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            // Four-byte sequences can encode values above 0x10FFFF, which no surrogate pair can
            // hold.
            out += char16_t(c > 0x10FFFF ? 0xFFFD : c);
        }
    }
    return out;
}
