#pragma once
// Helpers shared by the sources of the grid unit.

#include "FlagScope.h"
#include "Grids_.h"
#include "Grids__cellstore.h"

// The first cell shown when Last is to be the last fully visible one; Last
// itself when even it does not fit.
int CalcMaxCell(const TGridAxisDrawInfo& Axis, int Last);

// Value kept within Low .. High; Low wins when the range is empty.
inline int ClampToRange(int Value, int Low, int High) {
    if (Value > High)
        Value = High;
    if (Value < Low)
        Value = Low;
    return Value;
}

[[noreturn]] void InvalidGridOp(const char* Message);
inline constexpr const char* SIndexOutOfRange = "Grid index out of range";
inline constexpr const char* SFixedColTooBig = "Fixed column count must be less than column count";
inline constexpr const char* SFixedRowTooBig = "Fixed row count must be less than row count";
inline constexpr const char* STooManyDeleted = "Too many rows or columns deleted";
inline constexpr const char* SGridTooLarge = "Grid too large for operation";

// Milliseconds of a steady clock, for the editor's double-click test.
std::int64_t GridMessageTime();
// The kinds whose texts convert (CheckValueByType knows them); texts of the
// other kinds are taken as typed.
inline bool CheckedDataKind(TDataType Kind) { return Kind <= dtTime || Kind == dtDateTime; }

// The list error's text, with the index that was refused.
inline std::string ListIndexError(int Index) { return "List index out of bounds (" + std::to_string(Index) + ")"; }

class TCodeListOwner;
class TGridGColumn;
class TLayoutColumn;
// The column as saved layouts see it; the column owns it.
std::unique_ptr<TLayoutColumn> MakeColumnLayout(TGridGColumn* Column);
// The column as the column-kind code-list set-up sees its owners; the column
// owns it.
std::unique_ptr<TCodeListOwner> MakeColumnCodeListOwner(TGridGColumn* Column);

template <class TFill>
void TColumnsGrid::SetCellsInPlace(int ACol, int ARow, TFill&& Fill) {
    // The row's and the column's views are made when they are asked for.
    FCellRows->EnsureRow(ARow, ColCount())->PutInPlace(ACol, Fill);
    if (!FBulkFill)
        UpdateCell(ACol, ARow);
}
