#pragma once
// Little-endian fields of the client library's records: node headers, data
// blocks and tag records are byte layouts with numbers and zero-ended
// texts at fixed places.

#include "platform/base/CString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

// The node header, 90 bytes.
inline constexpr int kCDENodeName = 0;
inline constexpr int kCDENodeNameSize = 70;
inline constexpr int kCDENodeLevel = 70;
inline constexpr int kCDENodeId = 72;
inline constexpr int kCDENodeClass = 76;
inline constexpr int kCDENodeValue80 = 80;
inline constexpr int kCDENodeValue84 = 84;
inline constexpr int kCDENodeDeleted = 88;
inline constexpr int kCDENodeHeaderSize = 90;

inline int32_t CDEReadInt32(const unsigned char* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

inline int16_t CDEReadInt16(const unsigned char* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

inline void CDEWriteInt32(unsigned char* p, int32_t value)
{
    const auto v = uint32_t(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline void CDEWriteInt16(unsigned char* p, int16_t value)
{
    const auto v = uint16_t(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// A zero-ended text of at most size bytes (a text that fills the field has
// no zero).
inline CString CDEReadText(const unsigned char* p, int at, int size)
{
    const char* s = reinterpret_cast<const char*>(p + at);
    return CString(std::string_view(s, strnlen(s, size_t(size))));
}

// Writes the text cut to size - 1 bytes and its zero.
inline void CDEWriteText(unsigned char* p, int at, int size, std::string_view text)
{
    const size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(p + at, text.data(), n);
    p[at + int(n)] = 0;
}
