#pragma once
// SQL literals in the connected engine's form, number texts with "." as the
// decimal separator, and the name a database is connected by.
//
// Kind 5 (Firebird) gets the Firebird form; every other kind the SQLBase
// form, except the timestamp, which has a form of its own on Oracle. The
// forms without a kind ask GetDbKind at each call.

#include "DateTime.h"
#include "uDbKind.h"

#include <cstdint>
#include <string>

// "NULL" for 0; 5.3.2004 on SQLBase, cast('2004-03-05' AS DATE) on Firebird.
std::string DateToSqlLiteral(TDateTime date);
std::string DateToSqlLiteral(TDateTime date, TDbKind kind);
// "NULL" for 0; 5.3.2004 7:5:9 on SQLBase, TO_TIMESTAMP('...','DD.MM.RRRR
// HH24:MI:SS') on Oracle, cast('2004-03-05 7:5:9' AS TIMESTAMP) on Firebird.
std::string DateTimeToSqlLiteral(TDateTime value);
std::string DateTimeToSqlLiteral(TDateTime value, TDbKind kind);
// A date typed with any of the separators . / - , \ ; EConvertError when it
// is no date of the short date format.
std::string DateTextToSqlLiteral(const std::string& text);
std::string DateTextToSqlLiteral(const std::string& text, TDbKind kind);
// An expression that is 1 when the SQL expressions a and b are exactly equal.
// The operands are SQL text of the calling code and go in as they are.
std::string ExactEqualExpr(const std::string& a, const std::string& b);
std::string ExactEqualExpr(const std::string& a, const std::string& b, TDbKind kind);
// " IDROW, " on Firebird, else empty.
std::string RowIdSelectPrefix();
std::string RowIdSelectPrefix(TDbKind kind);

// 15 significant digits with "." as the decimal separator.
std::string FloatToSqlText(double number);
std::string DecimalSeparatorToDot(const std::string& text);
std::string DotToDecimalSeparator(std::string text);
// DotToDecimalSeparator on the text itself.
void DotToDecimalSeparatorInPlace(std::string& text);
void DotToDecimalSeparatorInPlace(char* text, std::size_t size);
// EConvertError when the text is no number.
double SqlFloatTextToFloat(const std::string& text);
// day.month.year with "." always; 0 for "" and "NULL"; EConvertError
// "Input parametr is not date".
TDateTime SqlDateTextToDate(const std::string& text);
// Up to four numbers: hours, minutes, seconds, milliseconds.
TDateTime TimeTextToTime(const std::string& text);
// The number at or after position (from 1), at most three digits; position
// ends on the first character not taken. 0 at the end of the text.
std::uint16_t ReadNumberAt(const std::string& text, int& position);

// On Firebird [address:][directory\]name.FDB; the name on the other kinds.
std::string ConnectName(const std::string& name, const std::string& address, const std::string& directory);
std::string ConnectName(const std::string& name, const std::string& address, const std::string& directory,
                        TDbKind kind);
