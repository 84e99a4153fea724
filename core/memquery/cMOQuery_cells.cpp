// Cells of the in-memory query: a stored cell back as text, number or date.

#include "cMOQuery.h"

#include "Conversions.h"
#include "DateTime.h"
#include "FormatSettings.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "SysStrings.h"
#include "uBridgeCalls.h"
#include "uDbKind.h"

#include <cstring>

namespace {

// Times and date-times are the bridge's binary value on the SQLBase kinds:
// a cell of zero bytes only is empty.
bool AllZero(const char* cell, int size) {
    for (int i = 0; i < size; ++i)
        if (cell[i] != '\0')
            return false;
    // A cell of size zero gets here too and counts as empty.
    return true;
}

}  // namespace

// Size is the cell's stored width and bounds each text read, since a text that fills its cell has
// no closing zero.
std::string TQueryMemOnly::CellTextOf(const char* Cell, int Size, TDataType Type) {
    switch (Type) {
    case dtDate: {
        const std::string raw(Cell, strnlen(Cell, static_cast<std::size_t>(Size)));
        if (raw.empty())
            return std::string();
        const std::string sep(1, FormatSettings.DateSeparator);
        // Both branches give day, month, year; only the stored order differs. Firebird text
        // already has the day first, the other kinds start with the year: "2024-03-05" with "." as
        // separator becomes "05.03.2024". GetCellDate cuts its pieces by these positions, so the
        // layout must change in both places.
        if (GetDbKind() == dbkFirebird)
            return Copy(raw, 1, 2) + sep + Copy(raw, 4, 2) + sep + Copy(raw, 7, 4);
        return Copy(raw, 9, 2) + sep + Copy(raw, 6, 2) + sep + Copy(raw, 1, 4);
    }
    case dtTime:
        // The value is binary and may hold zero bytes among others, so the whole cell is tested
        // instead of measuring it as text.
        if (AllZero(Cell, Size))
            return std::string();
        return bridge::gfSqlExtTimeToPicture(Cell, Size, "hh:mi:ss");
    case dtDateTime:
        if (AllZero(Cell, Size))
            return std::string();
        return bridge::gfSqlExtDateToPicture(Cell, Size, "dd.mm.yyyy") + " " +
               bridge::gfSqlExtTimeToPicture(Cell, Size, "hh:mi:ss") + "." +
               bridge::gfSqlExtTimeToPicture(Cell, Size, "999");
    case dtLongVarChar: {
        TLongTextRef ref;
        // The cell holds only a reference and the text itself lies in the store. The bytes are
        // copied out because a cell need not be aligned for the structure.
        std::memcpy(&ref, Cell, sizeof ref);
        return Store->LongText(ref);
    }
    default: return std::string(Cell, strnlen(Cell, static_cast<std::size_t>(Size)));
    }
}

// Row counts among the visible rows, so a filter or sort changes which record a number means.
std::string TQueryMemOnly::GetCellText(int Row, int Column) {
    int size = 0;
    const char* cell = Store->ReadCell(Row, Column, size);
    return CellTextOf(cell, size, Store->ColumnType(Column));
}

std::string TQueryMemOnly::GetCellTextByName(int Row, const std::string& ColumnName) {
    return GetCellText(Row, IndexOfColumn(&FieldValue(ColumnName)));
}

double TQueryMemOnly::GetCellFloat(int Row, int Column) {
    const std::string text = GetCellText(Row, Column);
    // An empty cell reads as 0, so callers cannot tell it from a stored zero.
    if (text.empty())
        return 0;
    try {
        return SqlFloatTextToFloat(text);
    } catch (const std::exception& e) {
        throw EKel(20526, e);
    }
}

int TQueryMemOnly::GetCellInteger(int Row, int Column) {
    const std::string text = GetCellText(Row, Column);
    if (text.empty())
        return 0;
    try {
        return StrToInt(text);
    } catch (const std::exception& e) {
        throw EKel(20528, e);
    }
}

// Shares the work with GetCellDateTime: plain dates are read here, times and date-times there, and
// each passes on only the other's types, so the calls cannot circle. A date-time keeps its time of
// day in the result.
TDateTime TQueryMemOnly::GetCellDate(int Row, int Column) {
    switch (Store->ColumnType(Column)) {
    case dtDate: {
        const std::string text = Trim(GetCellText(Row, Column));
        if (text.empty())
            return 0;
        try {
            // The separators are skipped by position, so any single character will do:
            // "05.03.2024" gives 2024, 3, 5.
            return EncodeDate(StrToInt(Copy(text, 7, 4)), StrToInt(Copy(text, 4, 2)), StrToInt(Copy(text, 1, 2)));
        } catch (const std::exception& e) {
            throw EKel(20528, e);
        }
    }
    case dtTime:
    case dtDateTime: return GetCellDateTime(Row, Column);
    default: throw EKel(20528);
    }
}

TDateTime TQueryMemOnly::GetCellDateTime(int Row, int Column) {
    const TDataType type = Store->ColumnType(Column);
    if (type == dtDate)
        return GetCellDate(Row, Column);
    if (type != dtTime && type != dtDateTime)
        throw EKel(20528);
    const std::string text = GetCellText(Row, Column);
    if (text.empty())
        return 0;
    try {
        // The date-time text ends in the fraction of a second, after a
        // full stop; it is read as the columns read it.
        return type == dtTime ? StrToTime(text) : TextToDateTime(text);
    } catch (const std::exception& e) {
        throw EKel(20531, text, e);
    }
}

// On false Ref is left as it was; an empty long text still returns true.
bool TQueryMemOnly::LongTextRef(int Row, int Column, TLongTextRef& Ref) {
    if (Store->ColumnType(Column) != dtLongVarChar)
        return false;
    int size = 0;
    const char* cell = Store->ReadCell(Row, Column, size);
    std::memcpy(&Ref, cell, sizeof Ref);
    return true;
}

// Returns the first visible row that matches, or -1.
int TQueryMemOnly::FindRow(const Variant& Value, int Column) {
    const TDataType type = Store->ColumnType(Column);
    TReadOnlyScope readOnly(Store->Page);
    const int count = Store->VisibleRows.Count();
    switch (type) {
    case dtString: {
        // Blanks at both ends are ignored, but case and accents count, unlike in the local filter.
        const std::string wanted = Trim(Value.AsString());
        for (int row = 0; row < count; ++row)
            if (Trim(GetCellText(row, Column)) == wanted)
                return row;
        return -1;
    }
    case dtSmallint:
    case dtInteger:
    case dtFloat:
    case dtDecimal: {
        // The match is exact, with no tolerance. Looking for 0 also stops at an empty cell, and a
        // cell that does not convert ends the search with GetCellFloat's error.
        const double wanted = Value.AsDouble();
        for (int row = 0; row < count; ++row)
            if (GetCellFloat(row, Column) == wanted)
                return row;
        return -1;
    }
    case dtDate: {
        const TDateTime wanted = Value.AsDate();
        for (int row = 0; row < count; ++row)
            if (GetCellDate(row, Column) == wanted)
                return row;
        return -1;
    }
    // Times, date-times and long texts are not searched, which looks to the caller like a value
    // not found.
    default: return -1;
    }
}
