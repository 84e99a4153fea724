#pragma once
// Exact decimal amounts over SQLite's numbers: a value as a whole number of
// units of its scale (12.34 at scale 2 is 1234), rounded half away from zero
// from its decimal text, and back to the number nearest to that decimal.

#include <string>
#include <string_view>

namespace sb {

__extension__ using Int128 = __int128;

// The units of a decimal text ("-12.345", "1e3", "0,5"); false when the text
// is no number or too large.
bool UnitsOfText(std::string_view text, int scale, Int128& units);
// The units of a binary number, read as its shortest decimal text (the text
// it was written as, for every number a user or a program writes).
bool UnitsOfDouble(double value, int scale, Int128& units);
// The number nearest to the decimal.
double DoubleOfUnits(Int128 units, int scale);
// Digits of the whole part.
int WholeDigits(Int128 units, int scale);
// The units at another scale, cut toward zero (scale down) or exact.
Int128 Rescaled(Int128 units, int from, int to);
// Whether units fit a 64-bit integer.
bool FitsInt64(Int128 units);
// Whether the number SQLite keeps for the decimal (ResultUnits) reads back
// with the same digits, at its scale and as text: a whole amount that the
// binary number holds, any other of at most 15 significant digits, as many
// as SQLBase's decimals have.
bool HeldExactly(Int128 units, int scale);
// Whether the binary number of a decimal text has the text's value: true
// for every text of up to 15 significant digits.
bool DoubleKeepsText(std::string_view text, double value);

// The number rounded half away from zero at places decimals (a negative
// count rounds to tens, hundreds, ...), on its shortest decimal, the digits
// it was written with: 2.675 at 2 is 2.68 although its binary number lies
// below the half. Answers the number nearest to the rounded decimal; more
// than 15 places, an infinity and NaN leave the number as it is.
double RoundDecimal(double value, int places);

}  // namespace sb
