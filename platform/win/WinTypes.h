#pragma once
// The few Windows scalar types the system's code is written in.

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;

inline constexpr WORD LOWORD(DWORD value) { return static_cast<WORD>(value & 0xFFFF); }
inline constexpr WORD HIWORD(DWORD value) { return static_cast<WORD>(value >> 16); }
