#pragma once
// Number conversions of the run time, with the format settings' separators.
// Failures raise EConvertError with the run time's texts.

#include <cstdint>
#include <string>

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal, padded with zeros to digits places.
std::string IntToHex(std::int64_t value, int digits);

// Leading blanks, an optional sign, decimal digits; "$", "x" or "0x" before
// the digits reads hexadecimal (up to the type's width, two's complement).
// Trailing characters and values outside the type's range do not convert.
int StrToInt(const std::string& text);
std::int64_t StrToInt64(const std::string& text);
int StrToIntDef(const std::string& text, int defaultValue);
bool TryStrToInt(const std::string& text, int& value);
bool TryStrToInt64(const std::string& text, std::int64_t& value);

// Blanks around, an optional sign, digits with the decimal separator (no
// thousand separators), an optional exponent.
double StrToFloat(const std::string& text);
double StrToFloatDef(const std::string& text, double defaultValue);
bool TryStrToFloat(const std::string& text, double& value);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// 15 significant digits, trailing zeros dropped; scientific when the value
// has more than 15 integer digits or is below 0.0001.
std::string FloatToStr(double value);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// Picture formats: 0 and # digit places, "." the decimal point, "," anywhere
// turns on thousand separators, E+ E- e+ e- scientific, quoted text kept,
// up to three sections "positive;negative;zero". An empty format is
// FloatToStr's.
std::string FormatFloat(const std::string& format, double value);

// number * numerator / denominator with a 64-bit product, rounded half away
// from zero; -1 when the denominator is 0 or the result overflows.
int MulDiv(int number, int numerator, int denominator);
