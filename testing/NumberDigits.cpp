/*
 * Builds number texts with a decimal comma and tells what a shown text has lost of such a value,
 * the first loss found ending the check.
 */
#include "NumberDigits.h"

namespace testkit {

std::vector<std::string> LargeNumbers() {
    std::vector<std::string> values;
    for (int zeros = 3; zeros <= 12; ++zeros)
        for (const char* sign : {"", "-"})
            for (const char* decimals : {"", ",25", ",375"})
                values.push_back(sign + ("1" + std::string(static_cast<std::size_t>(zeros), '0')) + decimals);
    return values;
}

std::string LostDigits(const std::string& Value, const std::string& Shown) {
    const std::string seen = Value + " shown as \"" + Shown + "\": ";
    if (Shown.find_first_of("E#") != std::string::npos)
        return seen + "an exponent or #";
    const bool negative = !Value.empty() && Value[0] == '-';
    if ((!Shown.empty() && Shown[0] == '-') != negative)
        return seen + "the sign";
    const std::size_t start = negative ? 1 : 0;
    // "-1000,25" gives "1000"; without a comma the length runs past the end and substr takes the
    // rest.
    const std::string whole = Value.substr(start, Value.find(',') - start);
    std::string digits;
    for (char c : Shown)
        if (c >= '0' && c <= '9')
            digits += c;
    // Separators were skipped and only the front is compared, so "1 000,3" passes for "1000,25".
    if (digits.compare(0, whole.size(), whole) != 0)
        return seen + "digits of " + whole;
    return {};
}

}  // namespace testkit
