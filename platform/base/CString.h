#pragma once
// 8-bit and UTF-16 strings of the platform layer.
//
// CString holds bytes: texts stay in the code page they came in (the ANSI
// page for user texts, the terminal's OEM page for terminal texts); nothing
// here converts. CStringW holds UTF-16 code units (char16_t), never wchar_t.

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

template <class Ch>
class CStringT {
public:
    using string_type = std::basic_string<Ch>;
    using view_type = std::basic_string_view<Ch>;

    CStringT() = default;
    CStringT(const Ch* s) : s_(s ? s : empty()) {}
    CStringT(const Ch* s, int len) : s_(s, s + (len < 0 ? 0 : len)) {}
    CStringT(Ch c, int count = 1) : s_(count < 0 ? 0 : count, c) {}
    CStringT(string_type s) : s_(std::move(s)) {}
    CStringT(view_type s) : s_(s) {}

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }

    Ch GetAt(int i) const { return s_.at(static_cast<size_t>(i)); }
    void SetAt(int i, Ch c) { s_.at(static_cast<size_t>(i)) = c; }
    Ch operator[](int i) const { return GetAt(i); }

    operator const Ch*() const { return s_.c_str(); }
    const Ch* c_str() const { return s_.c_str(); }
    const string_type& str() const { return s_; }
    string_type& str() { return s_; }
    view_type view() const { return s_; }

    CStringT& operator=(const Ch* s)
    {
        s_ = s ? s : empty();
        return *this;
    }
    CStringT& operator=(Ch c)
    {
        s_.assign(1, c);
        return *this;
    }
    CStringT& operator+=(const CStringT& o)
    {
        s_ += o.s_;
        return *this;
    }
    CStringT& operator+=(const Ch* s)
    {
        if (s)
            s_ += s;
        return *this;
    }
    CStringT& operator+=(Ch c)
    {
        s_ += c;
        return *this;
    }

    // Substrings; out-of-range arguments are clipped as the framework did.
    CStringT Left(int n) const { return s_.substr(0, clip(n)); }
    CStringT Right(int n) const
    {
        size_t k = clip(n);
        return s_.substr(s_.size() - k);
    }
    CStringT Mid(int first) const { return s_.substr(clip(first)); }
    CStringT Mid(int first, int n) const { return s_.substr(clip(first), clip(n)); }

    // Searches answer -1 when nothing is found.
    int Find(Ch c, int start = 0) const { return pos(s_.find(c, clip(start))); }
    int Find(const Ch* sub, int start = 0) const { return pos(s_.find(sub, clip(start))); }
    int ReverseFind(Ch c) const { return pos(s_.rfind(c)); }
    int FindOneOf(const Ch* set) const { return pos(s_.find_first_of(set)); }
    CStringT SpanIncluding(const Ch* set) const
    {
        size_t n = s_.find_first_not_of(set);
        return s_.substr(0, n);
    }
    CStringT SpanExcluding(const Ch* set) const
    {
        size_t n = s_.find_first_of(set);
        return s_.substr(0, n);
    }

    // Editing; each answers the new length or the count of changes.
    int Insert(int i, Ch c)
    {
        s_.insert(clip(i), 1, c);
        return GetLength();
    }
    int Insert(int i, const Ch* s)
    {
        s_.insert(clip(i), s);
        return GetLength();
    }
    int Delete(int i, int count = 1)
    {
        if (i >= 0 && i < GetLength() && count > 0)
            s_.erase(size_t(i), size_t(count));
        return GetLength();
    }
    int Remove(Ch c)
    {
        size_t before = s_.size();
        std::erase(s_, c);
        return static_cast<int>(before - s_.size());
    }
    int Replace(Ch from, Ch to)
    {
        int n = 0;
        for (Ch& c : s_)
            if (c == from) {
                c = to;
                ++n;
            }
        return n;
    }
    int Replace(const Ch* from, const Ch* to);

    // ASCII letter case only: texts are 8-bit in a code page, and the
    // framework's own case mapping never touched the upper half.
    CStringT& MakeUpper();
    CStringT& MakeLower();
    CStringT& MakeReverse()
    {
        std::reverse(s_.begin(), s_.end());
        return *this;
    }
    CStringT& TrimLeft();
    CStringT& TrimRight();
    CStringT& Trim()
    {
        TrimRight();
        return TrimLeft();
    }
    CStringT& TrimLeft(Ch c)
    {
        s_.erase(0, s_.find_first_not_of(c));
        return *this;
    }
    CStringT& TrimRight(Ch c)
    {
        s_.erase(s_.find_last_not_of(c) + 1);
        return *this;
    }

    int Compare(const Ch* o) const
    {
        return s_.compare(o ? o : empty()) < 0 ? -1 : s_.compare(o ? o : empty()) > 0 ? 1 : 0;
    }
    int CompareNoCase(const Ch* o) const;

    // Direct access to the characters, as the framework's buffer calls:
    // GetBuffer(n) guarantees room for n characters; ReleaseBuffer(-1) cuts
    // the text at its first zero.
    Ch* GetBuffer(int minLength = 0)
    {
        if (minLength > GetLength())
            s_.resize(size_t(minLength));
        return s_.data();
    }
    Ch* GetBufferSetLength(int len)
    {
        s_.resize(clip(len));
        return s_.data();
    }
    void ReleaseBuffer(int newLength = -1);

    friend CStringT operator+(const CStringT& a, const CStringT& b) { return a.s_ + b.s_; }
    friend CStringT operator+(const CStringT& a, const Ch* b) { return a.s_ + (b ? b : empty()); }
    friend CStringT operator+(const Ch* a, const CStringT& b) { return (a ? a : empty()) + b.s_; }
    friend CStringT operator+(const CStringT& a, Ch b) { return a.s_ + b; }
    friend CStringT operator+(Ch a, const CStringT& b) { return a + b.s_; }
    friend bool operator==(const CStringT& a, const CStringT& b) { return a.s_ == b.s_; }
    friend bool operator==(const CStringT& a, const Ch* b) { return a.s_ == (b ? b : empty()); }
    friend auto operator<=>(const CStringT& a, const CStringT& b) { return a.s_ <=> b.s_; }

private:
    static const Ch* empty()
    {
        static const Ch z[1] = {0};
        return z;
    }
    size_t clip(int n) const
    {
        if (n < 0)
            return 0;
        return static_cast<size_t>(n) > s_.size() ? s_.size() : static_cast<size_t>(n);
    }
    static int pos(size_t p) { return p == string_type::npos ? -1 : static_cast<int>(p); }

    string_type s_;
};

class CString : public CStringT<char> {
public:
    using CStringT<char>::CStringT;
    CString() = default;
    CString(const CStringT<char>& o) : CStringT<char>(o) {}
    CString(const unsigned char* s) : CStringT<char>(reinterpret_cast<const char*>(s)) {}

    // printf-style formatting, independent of the process locale: the
    // decimal separator is always '.'.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
};

class CStringW : public CStringT<char16_t> {
public:
    using CStringT<char16_t>::CStringT;
    CStringW() = default;
    CStringW(const CStringT<char16_t>& o) : CStringT<char16_t>(o) {}
};

// A CString built by printf-style formatting.
CString FormatString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// UTF-8 <-> UTF-16, for texts that meet the screen, files and Qt.
std::string Utf16ToUtf8(std::u16string_view s);
std::u16string Utf8ToUtf16(std::string_view s);

extern template class CStringT<char>;
extern template class CStringT<char16_t>;
