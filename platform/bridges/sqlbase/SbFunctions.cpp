// The SQLBase functions, the date arithmetic, the ROWID helpers and the Czech
// order as SQLite functions and collation.

#include "SbFunctions.h"
#include "SbFunctions_p.h"

#include "SbCollation.h"
#include "SbDates.h"
#include "SbDecimal.h"
#include "SbText.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace sb {
namespace fn {

// Text arguments in Windows-1250, results back in UTF-8.
std::string Arg(sqlite3_value* v) {
    // The text call must come before sqlite3_value_bytes: it turns a number into text, and the
    // byte count is then that of the converted form. SQL NULL gives a null pointer and reads as an
    // empty string, so callers that tell the two apart ask IsNull first.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? ToCp1250(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(v)))) : std::string();
}

bool IsNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void ResultText(sqlite3_context* ctx, const std::string& cp1250) {
    std::string utf8 = ToUtf8(cp1250);
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, which it needs because
    // utf8 dies with this function.
    sqlite3_result_text(ctx, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void ResultUtf8(sqlite3_context* ctx, const std::string& utf8) {
    sqlite3_result_text(ctx, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// A number of a value: numbers as they are, texts when they read as numbers.
bool Number(sqlite3_value* v, double& out) {
    // NULL and blobs are no numbers and leave out as it was. A text such as "12abc" answers false
    // after out has already been set to 12, so out counts only when the answer is true.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out = static_cast<double>(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        std::string text = Arg(v);
        std::size_t a = text.find_first_not_of(' ');
        std::size_t b = text.find_last_not_of(' ');
        if (a == std::string::npos)
            return false;
        text = text.substr(a, b - a + 1);
        // std::from_chars takes no leading plus sign.
        if (!text.empty() && text[0] == '+')
            text.erase(0, 1);
        // A decimal comma is read as a point, so "12,5" is 12.5. A text with two separators, such
        // as "1,234,5", stops at the second one and fails the check of the end below.
        for (char& c : text)
            if (c == ',')
                c = '.';
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
    default:
        return false;
    }
}

bool IsInteger(double d) {
    // Below 9e15, which is less than 2^53, a double holds whole numbers exactly and the cast to a
    // 64-bit integer cannot overflow. NaN and infinity fail the first comparison.
    return std::fabs(d) < 9e15 && d == std::trunc(d);
}

void ResultNumber(sqlite3_context* ctx, double d) {
    // Whole results go back as INTEGER and the rest as REAL: 5.0 becomes 5, 2.5 stays 2.5.
    if (IsInteger(d))
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

// A date, time or date-time of a value.
DateKind DateOf(sqlite3_value* v, DateParts& parts) {
    // A number is not taken for a day number here; callers that accept day numbers handle them
    // themselves.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return DateKind::None;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    std::string_view s(text, static_cast<std::size_t>(sqlite3_value_bytes(v)));
    // The ISO form is tried first and the local form gets what it leaves. The view points into
    // SQLite's own buffer, so s must not outlive this call.
    DateKind kind = ParseIso(s, parts);
    return kind != DateKind::None ? kind : ParseLocal(s, parts);
}

}  // namespace fn

namespace {

using namespace fn;

void SysDate(sqlite3_context* ctx, int, sqlite3_value**) {
    // The three clock functions ask Now() at each call and are registered without the
    // deterministic flag, so SQLite does not take repeated calls for one value.
    ResultUtf8(ctx, FormatIso(Now(), DateKind::Date));
}
void SysDateTime(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultUtf8(ctx, FormatIso(Now(), DateKind::DateTime));
}
void SysTime(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultUtf8(ctx, FormatIso(Now(), DateKind::Time));
}

void If(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double c = 0;
    // NULL, a text that is no number and zero all choose the third argument. SQLite has evaluated
    // both branches before this runs, so an error in the branch not chosen still fails the
    // statement.
    bool truth = !IsNull(argv[0]) && Number(argv[0], c) && c != 0;
    sqlite3_result_value(ctx, truth ? argv[1] : argv[2]);
}

void Length(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A blob is measured in bytes, anything else in Windows-1250 characters: "č" counts 1 though
    // it takes two bytes in UTF-8, and the number 12.5 counts 4 through its text.
    if (IsNull(argv[0]))
        sqlite3_result_null(ctx);
    else if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
    else
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(Arg(argv[0]).size()));
}

long IntArg(sqlite3_value* v) {
    double d = 0;
    // The small addition lifts a value just below a whole number, so 2.9999999999 reads as 3.
    // Otherwise it rounds down, -0.5 to -1. NULL and texts that are no numbers read as 0.
    return Number(v, d) ? static_cast<long>(std::floor(d + 1e-9)) : 0;
}

// @SUBSTRING and @MID count from 0.
void Substring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s = Arg(argv[0]);
    long start = IntArg(argv[1]);
    long length = argc > 2 ? IntArg(argv[2]) : static_cast<long>(s.size());
    // A negative start moves to 0 without shortening the length: ("abcdef", -2, 3) gives "abc".
    if (start < 0)
        start = 0;
    // This must come before substr, which throws for a start past the end, and a negative length
    // would turn into a huge unsigned one. A length reaching past the end needs no check, as
    // substr cuts it.
    if (start >= static_cast<long>(s.size()) || length <= 0) {
        ResultText(ctx, "");
        return;
    }
    ResultText(ctx, s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

void UpperFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s = Arg(argv[0]);
    CzUpperInPlace(s);
    ResultText(ctx, s);
}

void LowerFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The inverse of the upper case where it changes a letter.
    static const auto lower = [] {
        std::array<char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<std::size_t>(c)] = static_cast<char>(c);
        // A code that is no other code's upper case keeps itself. Codes run downwards, so if two
        // shared an upper case, the smaller one would be written last and win. The table is built
        // once, at the first call.
        for (int c = 255; c >= 0; --c) {
            char up = CzUpper(static_cast<char>(c));
            if (up != static_cast<char>(c))
                table[static_cast<unsigned char>(up)] = static_cast<char>(c);
        }
        return table;
    }();
    std::string s = Arg(argv[0]);
    for (char& ch : s)
        ch = lower[static_cast<unsigned char>(ch)];
    ResultText(ctx, s);
}

void Round(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    double x = 0;
    if (IsNull(argv[0]) || !Number(argv[0], x)) {
        sqlite3_result_null(ctx);
        return;
    }
    int digits = argc > 1 ? static_cast<int>(IntArg(argv[1])) : 0;
    double r = RoundDecimal(x, digits);
    // With no decimals asked for, a whole result becomes INTEGER; with one or more it stays REAL
    // even when whole, so 2 rounded to two digits is 2.0.
    if (digits <= 0)
        ResultNumber(ctx, r);
    else
        sqlite3_result_double(ctx, r);
}

void Repeat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s = Arg(argv[0]);
    long n = IntArg(argv[1]);
    std::string out;
    // The size is checked before each copy is added, so the result can pass a million characters
    // by less than one copy of s. A count of zero or less gives an empty text.
    for (long i = 0; i < n && out.size() < 1000000; ++i)
        out += s;
    ResultText(ctx, out);
}

void Scan(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Both texts are searched in Windows-1250, so the position counts characters from 0 and fits
    // @SUBSTRING. An empty pattern is found at 0, a missing one answers -1.
    std::size_t at = Arg(argv[0]).find(Arg(argv[1]));
    sqlite3_result_int64(ctx, at == std::string::npos ? -1 : static_cast<sqlite3_int64>(at));
}

// @REPLACE(text, start, length, new): length characters from start (from 0) become new.
void Replace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s = Arg(argv[0]);
    long start = std::max(0L, IntArg(argv[1]));
    long length = std::max(0L, IntArg(argv[2]));
    std::string with = Arg(argv[3]);
    // std::string::replace throws for a start past the end. Held at the size, the new text is
    // appended: ("abc", 10, 2, "X") gives "abcX". A length that is too long is cut by replace
    // itself, and a NULL new text deletes the range.
    if (start > static_cast<long>(s.size()))
        start = static_cast<long>(s.size());
    s.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), with);
    ResultText(ctx, s);
}

void Value(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d = 0;
    if (IsNull(argv[0]) || !Number(argv[0], d))
        sqlite3_result_null(ctx);
    else
        ResultNumber(ctx, d);
}

std::string FormatNumber(double d, int scale) {
    char buffer[64];
    // A negative scale asks for up to 15 significant digits without trailing zeros; otherwise the
    // number gets exactly that many decimals, at most 15: 12.5 at scale 2 is "12.50".
    if (scale < 0)
        std::snprintf(buffer, sizeof buffer, "%.15g", d);
    else
        std::snprintf(buffer, sizeof buffer, "%.*f", std::min(scale, 15), RoundDecimal(d, scale));
    return buffer;
}

void String(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    double d = 0;
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // A text that is no number passes through unchanged, while one that reads as a number is
    // rewritten: "12,50" without a scale becomes "12.5".
    if (!Number(argv[0], d)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    ResultUtf8(ctx, FormatNumber(d, argc > 1 ? static_cast<int>(IntArg(argv[1])) : -1));
}

void DateToChar(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts parts;
    if (IsNull(argv[0]) || DateOf(argv[0], parts) == DateKind::None) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultText(ctx, FormatPicture(parts, Arg(argv[1])));
}

void TimeValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts parts;
    DateKind kind = IsNull(argv[0]) ? DateKind::None : DateOf(argv[0], parts);
    // A date alone has no time to give and answers NULL; a date-time gives its time part.
    // DateValue mirrors this for a time alone.
    if (kind == DateKind::None || kind == DateKind::Date)
        sqlite3_result_null(ctx);
    else
        ResultUtf8(ctx, FormatIso(parts, DateKind::Time));
}

void DateValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts parts;
    DateKind kind = IsNull(argv[0]) ? DateKind::None : DateOf(argv[0], parts);
    if (kind == DateKind::None || kind == DateKind::Time)
        sqlite3_result_null(ctx);
    else
        ResultUtf8(ctx, FormatIso(parts, DateKind::Date));
}

void MakeDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts parts;
    parts.year = static_cast<int>(IntArg(argv[0]));
    parts.month = static_cast<int>(IntArg(argv[1]));
    parts.day = static_cast<int>(IntArg(argv[2]));
    // NULL or unreadable parts arrive here as 0. The parts are checked and not normalised: what
    // ValidDate refuses answers NULL.
    if (!ValidDate(parts.year, parts.month, parts.day))
        sqlite3_result_null(ctx);
    else
        ResultUtf8(ctx, FormatIso(parts, DateKind::Date));
}

template <int Part>
void DatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateParts parts;
    if (IsNull(argv[0]) || DateOf(argv[0], parts) == DateKind::None) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, Part == 0 ? parts.year : Part == 1 ? parts.month : parts.day);
}

void IsNa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, IsNull(argv[0]) ? 1 : 0);
}

// kel_empty(value): the comparison with a zero-length text, which SQLBase
// reads as NULL.
void Empty(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    // A text of blanks is not empty here, unlike in EmptyText of the column conversions, which
    // takes it for NULL.
    sqlite3_result_int(ctx, type == SQLITE_NULL || ((type == SQLITE_TEXT || type == SQLITE_BLOB) &&
                                                    sqlite3_value_bytes(argv[0]) == 0));
}

void Exact(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        // The answer is not NULL even for NULL arguments: two NULLs are equal, one NULL differs
        // from any value.
        sqlite3_result_int(ctx, IsNull(argv[0]) && IsNull(argv[1]) ? 1 : 0);
        return;
    }
    double a = 0, b = 0;
    // One argument that is not a text is enough to compare as numbers, so 5 equals "5,0". Two
    // texts compare character by character, so "5" and "5,0" differ. If either side is no number,
    // the texts decide.
    bool numbers = sqlite3_value_type(argv[0]) != SQLITE_TEXT || sqlite3_value_type(argv[1]) != SQLITE_TEXT;
    if (numbers && Number(argv[0], a) && Number(argv[1], b)) {
        sqlite3_result_int(ctx, a == b ? 1 : 0);
        return;
    }
    sqlite3_result_int(ctx, Arg(argv[0]) == Arg(argv[1]) ? 1 : 0);
}

void Mod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double a = 0, b = 0;
    // Number refuses NULL, so no separate test is needed. A zero divisor answers NULL here,
    // whereas kel_div raises an error.
    if (!Number(argv[0], a) || !Number(argv[1], b) || b == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    // The result takes the sign of the dividend: -7 and 3 give -1.
    ResultNumber(ctx, std::fmod(a, b));
}

void Int(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double a = 0;
    if (!Number(argv[0], a))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::trunc(a)));
}

// Leading and trailing blanks go, runs of blanks inside become one.
void Trim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s = Arg(argv[0]), out;
    for (char c : s) {
        // A blank is dropped at the start or after another blank, so at most one is left at the
        // end and a single pop_back below is enough: "  a   b " becomes "a b " and then "a b".
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    ResultText(ctx, out);
}

void Left(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s = Arg(argv[0]);
    // A negative count becomes 0; cast to an unsigned size it would return the whole text.
    long n = std::max(0L, IntArg(argv[1]));
    ResultText(ctx, s.substr(0, static_cast<std::size_t>(n)));
}

void Right(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s = Arg(argv[0]);
    auto n = static_cast<std::size_t>(std::max(0L, IntArg(argv[1])));
    // Without the comparison, size minus n would wrap below zero for a count longer than the text.
    ResultText(ctx, n >= s.size() ? s : s.substr(s.size() - n));
}

void Char(sqlite3_context* ctx, int, sqlite3_value** argv) {
    long code = IntArg(argv[0]);
    // The code is one Windows-1250 byte. NULL and unreadable arguments arrive as 0 and so answer
    // NULL too.
    if (code <= 0 || code > 255) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultText(ctx, std::string(1, static_cast<char>(code)));
}

void Code(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string s = IsNull(argv[0]) ? std::string() : Arg(argv[0]);
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, static_cast<unsigned char>(s[0]));
}

// Row identity: the row number and a hash of the row's values.
void RowHash(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The start value, the multiplier and the order of the bytes are all part of a ROWID: after a
    // change to any of them, ROWIDs already handed out fail in RowCheck.
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ULL;
        }
    };
    for (int i = 0; i < argc; ++i) {
        int type = sqlite3_value_type(argv[i]);
        unsigned char tag = static_cast<unsigned char>(type);
        // The type goes in before the value, so the integer 1 and the text "1" hash differently,
        // and a NULL, which has no bytes, still leaves its mark.
        mix(&tag, 1);
        if (type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_value_int64(argv[i]);
            mix(&v, sizeof v);
        } else if (type == SQLITE_FLOAT) {
            double v = sqlite3_value_double(argv[i]);
            mix(&v, sizeof v);
        } else if (type != SQLITE_NULL) {
            // The pointer is fetched before the byte count, since the count belongs to the form
            // last asked for.
            const void* bytes = type == SQLITE_BLOB ? sqlite3_value_blob(argv[i]) : sqlite3_value_text(argv[i]);
            mix(bytes, static_cast<std::size_t>(sqlite3_value_bytes(argv[i])));
        }
    }
    // Keeping 32 bits makes the hash fit the eight hexadecimal digits RowId writes and keeps it
    // positive as a signed integer.
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(h & 0xFFFFFFFFULL));
}

void RowId(sqlite3_context* ctx, int, sqlite3_value** argv) {
    char buffer[48];
    // Row 12 with hash 43981 becomes "12:0000ABCD". SplitRowId reads this form back, so the two
    // must change together.
    std::snprintf(buffer, sizeof buffer, "%lld:%08llX", static_cast<long long>(sqlite3_value_int64(argv[0])),
                  static_cast<unsigned long long>(sqlite3_value_int64(argv[1])));
    ResultUtf8(ctx, buffer);
}

bool SplitRowId(sqlite3_value* v, long long& id, unsigned long long& hash) {
    std::string s = Arg(v);
    std::size_t colon = s.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    auto [e1, c1] = std::from_chars(s.data(), s.data() + colon, id);
    auto [e2, c2] = std::from_chars(s.data() + colon + 1, s.data() + s.size(), hash, 16);
    // Both numbers must use up their side of the colon entirely, so stray characters or a missing
    // hash make the ROWID invalid.
    return c1 == std::errc() && e1 == s.data() + colon && c2 == std::errc() && e2 == s.data() + s.size();
}

void RowIdNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    long long id = 0;
    unsigned long long hash = 0;
    // A malformed ROWID gives NULL, which equals no row number, so a search by it finds nothing
    // and raises no error.
    if (SplitRowId(argv[0], id, hash))
        sqlite3_result_int64(ctx, id);
    else
        sqlite3_result_null(ctx);
}

void RowCheck(sqlite3_context* ctx, int, sqlite3_value** argv) {
    long long id = 0;
    unsigned long long hash = 0;
    // The first argument is the hash of the row as it is now, the second the ROWID the caller
    // holds. A malformed ROWID and a changed row end in the same error, which stops the statement.
    if (!SplitRowId(argv[1], id, hash) ||
        hash != static_cast<unsigned long long>(sqlite3_value_int64(argv[0]))) {
        sqlite3_result_error(ctx, "#806", -1);
        return;
    }
    sqlite3_result_int(ctx, 1);
}

// Catalogue helpers: SQLBase's type name, length and scale of a declared type.
struct TypeInfo {
    std::string name;
    int length = 0;
    int scale = 0;
};

TypeInfo Describe(const std::string& declared) {
    std::string up;
    for (char c : declared)
        up += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    int a = 0, b = 0;
    std::size_t open = up.find('(');
    if (open != std::string::npos) {
        // "DECIMAL(12,2)" gives 12 and 2. A number that is not there stays 0, and the tests below
        // put a default in place of a zero length.
        std::sscanf(up.c_str() + open + 1, "%d , %d", &a, &b);
        up = up.substr(0, open);
    }
    // Takes off the blank left by a form such as "DECIMAL (12,2)", which would defeat the exact
    // comparisons below.
    while (!up.empty() && up.back() == ' ')
        up.pop_back();
    // The order of these tests matters, as they look for parts of names: LONG VARCHAR must be
    // caught before VARCHAR, VARCHAR before CHAR, and SMALLINT before INT.
    if (up.find("LONG") != std::string::npos || up == "TEXT" || up == "CLOB" || up == "BLOB")
        return {"LONGVAR", 0, 0};
    if (up.find("VARCHAR") != std::string::npos)
        return {"VARCHAR", a ? a : 254, 0};
    if (up.find("CHAR") != std::string::npos)
        return {"CHAR", a ? a : 1, 0};
    if (up == "SMALLINT")
        return {"SMALLINT", 2, 0};
    if (up.find("INT") != std::string::npos)
        return {"INTEGER", 4, 0};
    if (up == "DECIMAL" || up == "NUMERIC" || up == "DEC")
        return {"DECIMAL", a ? a : 5, b};
    if (up.find("DOUB") != std::string::npos || up.find("FLOA") != std::string::npos || up == "REAL")
        return {"FLOAT", 8, 0};
    if (up == "NUMBER")
        return {"NUMBER", 22, 0};
    if (up == "TIMESTAMP" || up == "DATETIME")
        return {"TIMESTMP", 10, 0};
    if (up == "DATE")
        return {"DATE", 4, 0};
    if (up == "TIME")
        return {"TIME", 3, 0};
    // An unknown type keeps its name in capitals; a column declared without a type counts as
    // VARCHAR.
    return {up.empty() ? "VARCHAR" : up, 254, 0};
}

template <int What>
void TypeOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TypeInfo info = Describe(Arg(argv[0]));
    if (What == 0)
        ResultText(ctx, info.name);
    else
        sqlite3_result_int(ctx, What == 1 ? info.length : info.scale);
}

int CzechCollation(void*, int lenA, const void* a, int lenB, const void* b) {
    // SQLite's texts come with lengths and need not end in a zero byte. Indexes using KELCZ are
    // stored in this order, so a change to the comparison calls for a REINDEX.
    return CzCompareUtf8(static_cast<const char*>(a), static_cast<std::size_t>(lenA), static_cast<const char*>(b),
                         static_cast<std::size_t>(lenB));
}

struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

}  // namespace

int RegisterFunctions(sqlite3* db) {
    // One name may stand here with several argument counts, each a separate SQLite function; the
    // bodies tell them apart by argc. -1 accepts any number of arguments. The entries upper and
    // lower replace SQLite's built-in functions on this connection.
    static const Fn functions[] = {
        {"kel_if", 3, If, true},
        {"kel_length", 1, Length, true},
        {"kel_substring", 3, Substring, true},
        {"kel_substring", 2, Substring, true},
        {"kel_upper", 1, UpperFn, true},
        {"kel_lower", 1, LowerFn, true},
        // The server's UPPER and LOWER know the Czech letters.
        {"upper", 1, UpperFn, true},
        {"lower", 1, LowerFn, true},
        {"kel_round", 2, Round, true},
        {"kel_round", 1, Round, true},
        {"kel_repeat", 2, Repeat, true},
        {"kel_scan", 2, Scan, true},
        {"kel_replace", 4, Replace, true},
        {"kel_value", 1, Value, true},
        {"kel_string", 2, String, true},
        {"kel_string", 1, String, true},
        {"kel_datetochar", 2, DateToChar, true},
        {"kel_timevalue", 1, TimeValue, true},
        {"kel_datevalue", 1, DateValue, true},
        {"kel_date", 3, MakeDate, true},
        {"kel_year", 1, DatePart<0>, true},
        {"kel_month", 1, DatePart<1>, true},
        {"kel_day", 1, DatePart<2>, true},
        {"kel_isna", 1, IsNa, true},
        {"kel_empty", 1, Empty, true},
        {"kel_exact", 2, Exact, true},
        {"kel_mod", 2, Mod, true},
        {"kel_int", 1, Int, true},
        {"kel_trim", 1, Trim, true},
        {"kel_left", 2, Left, true},
        {"kel_right", 2, Right, true},
        {"kel_char", 1, Char, true},
        {"kel_code", 1, Code, true},
        {"kel_sysdate", 0, SysDate, false},
        {"kel_sysdatetime", 0, SysDateTime, false},
        {"kel_systime", 0, SysTime, false},
        {"kel_rowhash", -1, RowHash, true},
        {"kel_rowid", 2, RowId, true},
        {"kel_rowid_id", 1, RowIdNumber, true},
        {"kel_rowcheck", 2, RowCheck, false},
        {"kel_typename", 1, TypeOf<0>, true},
        {"kel_typelength", 1, TypeOf<1>, true},
        {"kel_typescale", 1, TypeOf<2>, true},
    };
    for (const Fn& f : functions) {
        // The deterministic flag lets SQLite compute a call with constant arguments once and use
        // the function in an index, so it belongs only on functions whose result follows from
        // their arguments alone.
        int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        int rc = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
        // What was registered before a failure stays on the connection, so the caller has to treat
        // it as only partly set up.
        if (rc != SQLITE_OK)
            return rc;
    }
    int rc = fn::RegisterValueFunctions(db);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_collation_v2(db, "KELCZ", SQLITE_UTF8, nullptr, CzechCollation, nullptr);
}

namespace {

// A number of at most 15 shortest digits laid out as 15 significant digits
// show it ("%.15g"): by DBL_DIG such digits are the 15 digits of a normal
// number, with the zeros after them dropped. Answers false for longer
// digits.
bool ShortestRealText(double d, std::string& out) {
    // Infinity and NaN leave here too; zero is let through because it is not a normal number
    // either.
    if (!std::isnormal(d) && d != 0)
        return false;  // the digits of a subnormal number hold less
    char text[32];
    // Without a precision, to_chars gives the fewest digits that read back as the same number:
    // 1234.5 comes as "1.2345e+03", that is digits 12345 and exponent 3.
    auto [end, ec] = std::to_chars(text, text + sizeof text, d, std::chars_format::scientific);
    if (ec != std::errc())
        return false;
    const char* c = text;
    const bool negative = *c == '-';
    if (negative)
        ++c;
    char digits[20];
    int count = 0;
    for (; c < end && *c != 'e'; ++c) {
        if (*c == '.')
            continue;
        if (*c < '0' || *c > '9' || count == 15)
            return false;  // inf, nan, or more digits than 15 show
        digits[count++] = *c;
    }
    if (c == end)
        return false;
    int exponent = 0;
    ++c;
    // from_chars reads a minus sign but no plus sign.
    if (*c == '+')
        ++c;
    std::from_chars(c, end, exponent);
    char buffer[40];
    char* o = buffer;
    if (negative)
        *o++ = '-';
    // The same limits as "%.15g": plain notation for exponents from -4 to 14, otherwise the form
    // with E.
    if (exponent >= -4 && exponent < 15) {
        if (exponent >= 0) {
            // Digits 12345 with exponent 3 give "1234", then ".5". Where the digits run out, zeros
            // fill up to the units: digit 1 with exponent 3 gives "1000".
            for (int i = 0; i <= exponent; ++i)
                *o++ = i < count ? digits[i] : '0';
            if (count > exponent + 1) {
                *o++ = '.';
                for (int i = exponent + 1; i < count; ++i)
                    *o++ = digits[i];
            }
        } else {
            *o++ = '0';
            *o++ = '.';
            // Digits 12 with exponent -4 get three zeros after the point: "0.00012".
            for (int i = -1; i > exponent; --i)
                *o++ = '0';
            for (int i = 0; i < count; ++i)
                *o++ = digits[i];
        }
    } else {
        // The exponent as the Firebird bridge writes it: 1E+20.
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            for (int i = 1; i < count; ++i)
                *o++ = digits[i];
        }
        *o++ = 'E';
        *o++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits, as printf writes it: 1E-05.
        if (magnitude < 10)
            *o++ = '0';
        o = std::to_chars(o, buffer + sizeof buffer, magnitude).ptr;
    }
    out.assign(buffer, o);
    return true;
}

// The common case of the above without the digit search: a number between
// 10^-4 and 10^15 that is the nearest one to an amount n / 10^s of at most
// 15 digits (an amount, a rounded value) shows as that amount, the fewest
// decimals that give the number back.
bool AmountRealText(double d, std::string& out) {
    constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double magnitude = std::fabs(d);
    // Written as a negation so that NaN is refused as well. Zero is also refused and is left to
    // ShortestRealText.
    if (!(magnitude >= 1e-4 && magnitude < 1e15))
        return false;
    // Starting without decimals finds the shortest amount first. For 12.5, s = 0 tries 12, which
    // does not give the number back; s = 1 tries 125 / 10, which does.
    for (int s = 0; s < 16; ++s) {
        const double scaled = std::nearbyint(magnitude * powers[s]);
        if (!(scaled < 1e15))
            return false;  // more than 15 digits
        // Both the whole number and the power of ten are exact doubles, so their quotient is the
        // double nearest to the decimal amount. Equality therefore proves that the amount reads
        // back as the same number.
        if (scaled / powers[s] != magnitude)
            continue;
        char text[40];
        char* o = text;
        if (d < 0)
            *o++ = '-';
        char digits[20];
        char* end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(scaled)).ptr;
        const int count = static_cast<int>(end - digits);
        // An amount below one needs zeros after the point: 0.05 has the single digit 5 at s = 2
        // and gets one zero before it.
        if (count <= s) {
            *o++ = '0';
            *o++ = '.';
            for (int i = count; i < s; ++i)
                *o++ = '0';
            o = std::copy(digits, end, o);
        } else {
            // The last s digits are the decimals: 125 at s = 1 is split into "12" and "5".
            o = std::copy(digits, end - s, o);
            if (s > 0) {
                *o++ = '.';
                o = std::copy(end - s, end, o);
            }
        }
        out.assign(text, o);
        return true;
    }
    return false;
}

}  // namespace

std::string FormatReal(double d) {
    std::string shown;
    // The quick form is tried first, then the shortest digits; both give up on numbers needing
    // more than 15 digits. The sum 0.1 + 0.2 is such a number, and the rounding to 15 digits below
    // shows it as "0.3".
    if (AmountRealText(d, shown) || ShortestRealText(d, shown))
        return shown;
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 15);
    if (ec != std::errc())
        return FormatNumber(d, -1);
    // The exponent as the Firebird bridge writes it: 1E+20.
    std::replace(buffer, end, 'e', 'E');
    return std::string(buffer, end);
}

}  // namespace sb
