#pragma once
// The fixed-width integer names the program's data layouts are written in.
// LONG is 32 bits here, as in every stored form (a C++ long is 64 bits on
// this platform).

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
