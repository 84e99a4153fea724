/*
 * Finds the cells of the fixed-width posting text and decodes it by position. The readers check
 * each position against the length, so a start past the end gives false or 0 instead of an
 * exception.
 */
#include "uAutUctCfg.h"

#include "Conversions.h"

int AutoUctCellPosition(int Cell) {
    if (Cell < kAutoUctFlagCells)
        return Cell + 1;
    // Cell 52 starts at 53 and cell 75 at 53 + 3 * 23 = 122, filling the text up to 124.
    return kAutoUctFlagCells + 1 + 3 * (Cell - kAutoUctFlagCells);
}

int AutoUctCellWidth(int Cell) { return Cell < kAutoUctFlagCells ? 1 : 3; }

bool AutoUctFlagAt(std::string_view Text, int Position) {
    return Position >= 1 && Position <= static_cast<int>(Text.size()) &&
           Text[static_cast<std::size_t>(Position - 1)] == 'A';
}

int AutoUctNumberAt(std::string_view Text, int Position, bool Blank) {
    std::string cell;
    if (Position >= 1 && Position <= static_cast<int>(Text.size()))
        cell = std::string(Text.substr(static_cast<std::size_t>(Position - 1), 3));
    // Must come before the conversion, which would turn the blanks into 0.
    if (Blank && cell == "   ")
        return -1;
    int value = 0;
    if (!TryStrToInt(cell, value))
        return 0;
    return value;
}

TAutoUctCfgRec DecodeAutoUctText(std::string_view Text) {
    TAutoUctCfgRec rec;
    for (int i = 0; i < kAutoUctFlagCells; ++i)
        rec.Flags[static_cast<std::size_t>(i)] = AutoUctFlagAt(Text, i + 1);
    for (int j = 0; j < 4; ++j)
        rec.Partners[static_cast<std::size_t>(j)] = AutoUctNumberAt(Text, 53 + 3 * j, true);
    for (int k = 0; k < 20; ++k)
        rec.Numbers[static_cast<std::size_t>(k)] = AutoUctNumberAt(Text, 65 + 3 * k, false);
    return rec;
}
