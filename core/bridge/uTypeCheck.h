#pragma once
// Texts typed or shown by the user against a column data type: whether a
// character may occur in a value, whether a whole text converts, and the
// value text re-formatted by a display format. The separators are those of
// the format settings.

#include "uDataType.h"

#include <string>

// A "." or "," typed into a number becomes the decimal separator in Ch.
bool IsCharValidForType(char& Ch, TDataType Type);
// EKel 24160 for dtTypedBinary, dtLongVarChar and the types above dtDateTime.
bool CheckValueByType(const std::string& Text, TDataType Type, bool Lenient);
// The text unchanged when either is empty or the text does not convert.
std::string FormatValueByType(const std::string& Format, const std::string& Text, TDataType Type);
