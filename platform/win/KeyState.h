#pragma once
// Keyboard state by virtual-key code.
//
// The windowing layer knows which keys are down and installs a provider; until
// it does (and in programs without windows) every key is up.

#include "WinTypes.h"

#include <functional>

// Virtual-key codes the system asks about. Digits and letters are their
// ASCII codes ('0'..'9', 'A'..'Z').
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_NUMPAD9 = 0x69;

// Answers for one virtual key: the high bit (a negative value) when the key is
// down, bit 0 when a toggle key is on.
using TKeyStateProvider = std::function<SHORT(int virtualKey)>;

SHORT GetKeyState(int virtualKey);
// Installs the provider; an empty one leaves every key up again.
void SetKeyStateProvider(TKeyStateProvider provider);
