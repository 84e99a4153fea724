// Arithmetic of the SQLBase dialect: dates counted in days, exact decimal
// amounts, division that refuses zero, conditions read as yes or no, and
// the conversions of values written into typed columns.

#include "SbDecimal.h"
#include "SbFunctions_p.h"
#include "SbText.h"

#include "BryUGFncTypes.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace sb::fn {
namespace {

// A refusal the bridge maps to its number ("#number text").
void Refuse(sqlite3_context* ctx, int number, const std::string& cp1250) {
    std::string message = "#" + std::to_string(number) + " " + ToUtf8(cp1250);
    sqlite3_result_error(ctx, message.c_str(), static_cast<int>(message.size()));
}

std::string Shown(sqlite3_value* v) {
    std::string text = Arg(v);
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

void ResultDate(sqlite3_context* ctx, double value, DateKind kind) {
    DateParts parts = FromDayNumber(value);
    if (kind == DateKind::Time) {
        parts.year = 1899, parts.month = 12, parts.day = 30;
    }
    ResultUtf8(ctx, FormatIso(parts, kind));
}

// Milliseconds of a duration: a time of day or a number of days.
bool Days(sqlite3_value* v, double& days, bool& fraction) {
    DateParts parts;
    if (DateOf(v, parts) == DateKind::Time) {
        days = ToDayNumber(parts, DateKind::Time);
        fraction = true;
        return true;
    }
    if (!Number(v, days))
        return false;
    fraction = !IsInteger(days);
    return true;
}

void DateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    DateParts parts;
    DateKind kind = DateOf(argv[0], parts);
    sqlite3_value* other = argv[1];
    if (kind == DateKind::None || kind == DateKind::Time) {
        DateParts right;
        DateKind rightKind = DateOf(argv[1], right);
        if (rightKind == DateKind::Date || rightKind == DateKind::DateTime) {
            kind = rightKind;
            parts = right;
            other = argv[0];
        }
    }
    double days = 0;
    bool fraction = false;
    if (kind == DateKind::None || !Days(other, days, fraction)) {
        double a = 0, b = 0;
        if (Number(argv[0], a) && Number(argv[1], b))
            ResultNumber(ctx, a + b);
        else
            sqlite3_result_null(ctx);
        return;
    }
    if (kind == DateKind::Date && fraction)
        kind = DateKind::DateTime;
    double value = ToDayNumber(parts, kind) + days;
    if (kind == DateKind::Time)
        value -= std::floor(value);
    ResultDate(ctx, value, kind);
}

void DateSub(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    DateParts a, b;
    DateKind left = DateOf(argv[0], a);
    DateKind right = DateOf(argv[1], b);
    if (left != DateKind::None && right != DateKind::None && right != DateKind::Time) {
        ResultNumber(ctx, ToDayNumber(a, left) - ToDayNumber(b, right));
        return;
    }
    double days = 0;
    bool fraction = false;
    if (left != DateKind::None && Days(argv[1], days, fraction)) {
        DateKind kind = left == DateKind::Date && fraction ? DateKind::DateTime : left;
        double value = ToDayNumber(a, left) - days;
        if (kind == DateKind::Time)
            value -= std::floor(value);
        ResultDate(ctx, value, kind);
        return;
    }
    double x = 0, y = 0;
    if (Number(argv[0], x) && Number(argv[1], y))
        ResultNumber(ctx, x - y);
    else
        sqlite3_result_null(ctx);
}


// The units of a value at a scale; false for a value that is no number.
bool Units(sqlite3_value* v, int scale, Int128& units) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        units = Rescaled(sqlite3_value_int64(v), 0, scale);
        return true;
    case SQLITE_FLOAT:
        return std::isfinite(sqlite3_value_double(v)) && UnitsOfDouble(sqlite3_value_double(v), scale, units);
    case SQLITE_TEXT:
        return UnitsOfText(Arg(v), scale, units);
    default:
        return false;
    }
}

void ResultUnits(sqlite3_context* ctx, Int128 units, int scale) {
    if (scale == 0 && FitsInt64(units))
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(units));
    else
        sqlite3_result_double(ctx, DoubleOfUnits(units, scale));
}

int ScaleArg(sqlite3_value* v) {
    long long s = sqlite3_value_int64(v);
    return s < 0 ? 0 : s > 18 ? 18 : static_cast<int>(s);
}

// kel_decadd(a, b, scale), kel_decsub(a, b, scale): exact at the scale.
template <bool Add>
void DecimalSum(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    int scale = ScaleArg(argv[2]);
    Int128 a = 0, b = 0;
    if (Units(argv[0], scale, a) && Units(argv[1], scale, b)) {
        ResultUnits(ctx, Add ? a + b : a - b, scale);
        return;
    }
    double x = 0, y = 0;
    if (Number(argv[0], x) && Number(argv[1], y))
        ResultNumber(ctx, Add ? x + y : x - y);
    else
        sqlite3_result_null(ctx);
}

// kel_div(a, b): whole numbers divide whole, as the servers divide them;
// kel_div(a, b, 1): an amount or a real number divided, whole as it may be
// kept (5.00 as 5).
void Divide(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    int ta = sqlite3_value_numeric_type(argv[0]);
    int tb = sqlite3_value_numeric_type(argv[1]);
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER && argc == 2) {
        sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
        if (b == 0) {
            Refuse(ctx, kBryErrOutOfRange, "dělení nulou");
            return;
        }
        if (a == std::numeric_limits<sqlite3_int64>::min() && b == -1)
            sqlite3_result_double(ctx, -static_cast<double>(a));
        else
            sqlite3_result_int64(ctx, a / b);
        return;
    }
    // A text that is no number counts as 0, as in SQLite's own arithmetic.
    double a = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT ? sqlite3_value_double(argv[0]) : 0;
    double b = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT ? sqlite3_value_double(argv[1]) : 0;
    if (b == 0) {
        Refuse(ctx, kBryErrOutOfRange, "dělení nulou");
        return;
    }
    sqlite3_result_double(ctx, a / b);
}

// kel_bool(condition): "A", "N" or NULL.
void Boolean(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (IsNull(argv[0]) || !Number(argv[0], d))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, d != 0 ? "A" : "N", 1, SQLITE_STATIC);
}

// SQLBase takes an empty text for NULL.
bool EmptyText(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_TEXT && Arg(v).find_first_not_of(' ') == std::string::npos;
}

// kel_to_decimal(value, precision, scale)
void ToDecimal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || EmptyText(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    int precision = static_cast<int>(sqlite3_value_int64(argv[1]));
    int scale = ScaleArg(argv[2]);
    Int128 units = 0;
    if (!Units(argv[0], scale, units)) {
        Refuse(ctx, kBryErrOutOfRange, "'" + Shown(argv[0]) + "' není číslo");
        return;
    }
    if (precision > 0 && WholeDigits(units, scale) > precision - scale) {
        Refuse(ctx, kBryErrOutOfRange, Shown(argv[0]) + " přesahuje " + std::to_string(precision) + " číslic");
        return;
    }
    // SQLite keeps the amount as a binary number: one it cannot hold would
    // read back with other last digits.
    if (!HeldExactly(units, scale)) {
        Refuse(ctx, kBryErrOutOfRange, Shown(argv[0]) + " má více platných číslic, než databáze uloží přesně");
        return;
    }
    ResultUnits(ctx, units, scale);
}

void ToInteger(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || EmptyText(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    Int128 units = 0;
    if (!Units(argv[0], 0, units) || !FitsInt64(units)) {
        Refuse(ctx, kBryErrOutOfRange, "'" + Shown(argv[0]) + "' není celé číslo");
        return;
    }
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(units));
}

void ToReal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || EmptyText(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    double d = 0;
    if (!Number(argv[0], d) || !std::isfinite(d)) {
        Refuse(ctx, kBryErrOutOfRange, "'" + Shown(argv[0]) + "' není číslo");
        return;
    }
    sqlite3_result_double(ctx, d);
}

// A date, time or date-time written into a column of that kind: the system's
// texts, or (as SQLBase takes them) day numbers.
template <int Kind>
void ToDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    constexpr DateKind kind = static_cast<DateKind>(Kind);
    if (IsNull(argv[0]) || EmptyText(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    DateParts parts;
    DateKind given = DateKind::None;
    int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_TEXT) {
        given = DateOf(argv[0], parts);
        if (given == DateKind::None)
            given = ParseAny(Arg(argv[0]), parts);
    } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        given = ParseAny(Arg(argv[0]), parts);
    }
    // A date takes no time alone, a time no date alone.
    bool fits = given != DateKind::None && !(kind != DateKind::Time && given == DateKind::Time) &&
                !(kind == DateKind::Time && given == DateKind::Date);
    if (!fits) {
        Refuse(ctx, kBryErrOutOfRange, "'" + Shown(argv[0]) + "' není " +
                                           (kind == DateKind::Date   ? "datum"
                                            : kind == DateKind::Time ? "čas"
                                                                     : "datum a čas"));
        return;
    }
    ResultUtf8(ctx, FormatIso(parts, kind));
}

// SUM and AVG of a decimal column, exact at its scale; AVG is cut to the
// scale, as Firebird cuts it. SQLite aligns an aggregate's memory to 8 only,
// less than Int128 needs: the state is copied in and out of it.
struct DecimalTotal {
    Int128 units;
    long long count;
    int scale;
    bool inexact;  // a value that is no number: the sum is SQLite's own
    double fallback;
};

// The aggregate's memory, its state copied to total (zero on the first
// call); nullptr without memory.
void* LoadTotal(sqlite3_context* ctx, int bytes, DecimalTotal& total) {
    void* room = sqlite3_aggregate_context(ctx, bytes);
    total = DecimalTotal{};
    if (room)
        std::memcpy(&total, room, sizeof total);
    return room;
}

void DecimalStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DecimalTotal total;
    void* room = LoadTotal(ctx, sizeof(DecimalTotal), total);
    if (!room || IsNull(argv[0]))
        return;
    total.scale = ScaleArg(argv[1]);
    Int128 units = 0;
    double d = 0;
    if (Units(argv[0], total.scale, units))
        total.units += units;
    else
        total.inexact = true;
    total.fallback += Number(argv[0], d) ? d : 0;
    ++total.count;
    std::memcpy(room, &total, sizeof total);
}

template <bool Average>
void DecimalFinal(sqlite3_context* ctx) {
    DecimalTotal total;
    if (!LoadTotal(ctx, 0, total) || total.count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (total.inexact) {
        sqlite3_result_double(ctx, Average ? total.fallback / static_cast<double>(total.count) : total.fallback);
        return;
    }
    ResultUnits(ctx, Average ? total.units / total.count : total.units, total.scale);
}

}  // namespace

int RegisterValueFunctions(sqlite3* db) {
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    } const functions[] = {
        {"kel_dateadd", 2, DateAdd},
        {"kel_datesub", 2, DateSub},
        {"kel_decadd", 3, DecimalSum<true>},
        {"kel_decsub", 3, DecimalSum<false>},
        {"kel_div", 2, Divide},
        {"kel_div", 3, Divide},
        {"kel_bool", 1, Boolean},
        {"kel_to_decimal", 3, ToDecimal},
        {"kel_to_integer", 1, ToInteger},
        {"kel_to_real", 1, ToReal},
        {"kel_to_date", 1, ToDate<static_cast<int>(DateKind::Date)>},
        {"kel_to_time", 1, ToDate<static_cast<int>(DateKind::Time)>},
        {"kel_to_timestamp", 1, ToDate<static_cast<int>(DateKind::DateTime)>},
    };
    for (const Fn& f : functions) {
        int rc = sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn,
                                            nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    int rc = sqlite3_create_function_v2(db, "kel_decsum", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                        DecimalStep, DecimalFinal<false>, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_function_v2(db, "kel_decavg", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                      DecimalStep, DecimalFinal<true>, nullptr);
}

}  // namespace sb::fn
