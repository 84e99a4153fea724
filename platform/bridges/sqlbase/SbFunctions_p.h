#pragma once
// What the SQLite functions of the bridge share: their arguments read as
// the system's texts, numbers and dates, and their results.

#include "SbDates.h"

#include <string>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace sb::fn {

// Text arguments in Windows-1250, results back in UTF-8.
std::string Arg(sqlite3_value* v);
bool IsNull(sqlite3_value* v);
void ResultText(sqlite3_context* ctx, const std::string& cp1250);
void ResultUtf8(sqlite3_context* ctx, const std::string& utf8);
// A number of a value: numbers as they are, texts when they read as numbers.
bool Number(sqlite3_value* v, double& out);
bool IsInteger(double d);
void ResultNumber(sqlite3_context* ctx, double d);
// A date, time or date-time of a value.
DateKind DateOf(sqlite3_value* v, DateParts& parts);

// The arithmetic, conversions and decimal aggregates (SbFunctions_values).
int RegisterValueFunctions(sqlite3* db);

}  // namespace sb::fn
