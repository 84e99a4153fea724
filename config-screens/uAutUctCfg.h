#pragma once
// The posting text of the automatic-posting screens: 52 flag cells of one
// character ("A" on, "N" off, "*" not used) in 13 rows of 4 columns, then
// 24 number cells of three characters (digits with leading zeros, "   "
// for no partner, "***" not used) in 6 rows of 4 columns, 124 characters
// in all. The screens carry it as 76 cells in this order.

#include "KelScreen.h"

#include <array>
#include <string>
#include <string_view>

inline constexpr int kAutoUctCells = 76;
inline constexpr int kAutoUctFlagCells = 52;
inline constexpr int kAutoUctTextLength = 124;

// What a stored text gives the edits.
struct TAutoUctCfgRec {
    std::array<bool, 52> Flags{};   // cell = "A"
    std::array<int, 4> Partners{};  // number row 1; -1 for three blanks
    std::array<int, 20> Numbers{};  // number rows 2 to 6, row by row
};

// The cell of flag row Row (1 to 13) or number row Row (1 to 6) and
// column Column (1 to 4), as an index of the 76 cells.
constexpr int AutoUctFlagCell(int Row, int Column) { return 4 * (Row - 1) + Column - 1; }
constexpr int AutoUctNumberCell(int Row, int Column) { return kAutoUctFlagCells + 4 * (Row - 1) + Column - 1; }
// Where the cell stands in the text (from 1) and how many characters it has.
int AutoUctCellPosition(int Cell);
int AutoUctCellWidth(int Cell);

// Whether the character at Position (from 1) is "A"; past the end it is not.
bool AutoUctFlagAt(std::string_view Text, int Position);
// The three characters from Position as a number: -1 for three blanks when
// Blank allows it, 0 for anything that is no number (a text that ends
// before them included).
int AutoUctNumberAt(std::string_view Text, int Position, bool Blank);

TAutoUctCfgRec DecodeAutoUctText(std::string_view Text);

// The cell fillers of the cells a screen does not show.
inline std::string LVN() { return "*"; }
inline std::string LVA() { return "A"; }
inline std::string IVN() { return "***"; }

// The hourglass while a posting text is read or stored.
class TPostingHourglass {
public:
    TPostingHourglass() { SetHourglass(true); }
    ~TPostingHourglass() { SetHourglass(false); }
    TPostingHourglass(const TPostingHourglass&) = delete;
    TPostingHourglass& operator=(const TPostingHourglass&) = delete;
};
