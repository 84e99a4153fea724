#pragma once
// Conversions between dates, numbers and text that never fail on text the
// user typed, and dates written as text or SQL literals.

#include "DateTime.h"

#include <string>

// Three runs of digits, day, month and year, whatever separates them; a
// year below 100 through ExpandYear. 0 for the empty text; EKel 36711 when a
// number is missing, 36712 for a day, month or year out of range; a day the
// month lacks raises the date encoder's EConvertError.
TDateTime StrToDateDmy(const std::string& text);
// DD.MM.YYYY and DD.MM.YY with the date separator; empty for 0 and below.
std::string DateToTextY4(TDateTime date);
std::string DateToTextY2(TDateTime date);
// The engine's date literal; empty (not "NULL") for 0 and below.
std::string DateToSqlText(TDateTime date);
// The date's year through YearToTwoDigits.
int TwoDigitYear(TDateTime date);
// 0 for text that does not convert.
double StrToFloatSafe(const std::string& text);
int StrToIntSafe(const std::string& text);
std::string IntToText(int value);
// 15 significant digits, the local decimal separator, no grouping.
std::string FloatToText(double value);
