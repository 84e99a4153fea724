#pragma once
// The shell's warning box, reached through a procedure variable: the shell
// sits above this layer and fills the variable at start-up. Without it the
// box goes to the dialog service as a plain error box with the same lines.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Font style bits of a line.
inline constexpr std::uint8_t rbsBold = 1;
inline constexpr std::uint8_t rbsItalic = 2;
inline constexpr std::uint8_t rbsUnderline = 4;
inline constexpr std::uint8_t rbsStrikeOut = 8;

// Colours as $BBGGRR values.
inline constexpr std::int32_t rbcBlack = 0x000000;
inline constexpr std::int32_t rbcRed = 0x0000FF;
inline constexpr std::int32_t rbcBlue = 0xFF0000;

// One entry per line in Lines, Tops, FontSizes, Colours and Styles; Buttons
// are the box's button codes (2: OK); Alignment 0 is left; an empty Caption
// keeps the box's own; DefaultButton counts from 1. Returns the modal result.
using TShowRedBoxProc = std::function<int(
    const std::vector<std::string>& Lines, const std::vector<int>& Tops, const std::vector<int>& FontSizes,
    const std::vector<std::int32_t>& Colours, const std::vector<std::uint8_t>& Styles,
    const std::vector<std::uint8_t>& Buttons, int Alignment, const std::string& Caption, int DefaultButton,
    int Height, int Width, bool RedFrame)>;

// Installs the shell's box; an empty procedure restores the dialog service.
void SetShowRedBoxProc(TShowRedBoxProc proc);
const TShowRedBoxProc& ShowRedBoxProc();

// The caption of the box in the dialog service.
inline constexpr const char* RedBoxCaption = "!!!   POZOR   !!!   POZOR   !!!   POZOR   !!!";
