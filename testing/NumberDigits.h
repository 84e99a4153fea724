#pragma once
// Large numbers as the tests of how controls show numbers use them, and the
// check that a shown text keeps a number's digits.

#include <string>
#include <vector>

namespace testkit {

// 10^3 to 10^12, each also negative, and with two and three decimals
// (Czech decimal comma): "1000", "-1000", "1000,25", ... "-1000000000000,375".
std::vector<std::string> LargeNumbers();
// Empty when Shown starts with the value's sign, holds every digit of its
// whole part in order and no exponent or "#"; otherwise what is lost.
std::string LostDigits(const std::string& Value, const std::string& Shown);

}  // namespace testkit
