/*
 * Checks Czech IBANs and account numbers by their remainders modulo 97 and 11, and groups text for
 * display. CheckIban moves the country code and check digits behind the national part and passes
 * the result to IbanMod97. Only when that remainder is 1 does it cut the national part into bank
 * code, prefix and account number; the first part that fails decides the result.
 */
#include "KelAccounts.h"

#include "Conversions.h"
#include "KelErrors.h"
#include "SysStrings.h"

#include <cstdint>

namespace {

// A part of the IBAN counts as a number when it converts. Account numbers
// have ten digits, more than 32 bits hold, so they convert to 64 bits.
bool IsNumber(const std::string& part) {
    std::int64_t value = 0;
    return TryStrToInt64(part, value);
}

}  // namespace

int IbanMod97(const std::string& DigitText) {
    int remainder = 0;
    if (!TryStrToInt(Copy(DigitText, 1, 9), remainder))
        return 0;
    remainder %= 97;
    // The remainder, at most 96, goes in front of the next seven digits, so a piece has at most
    // nine digits and fits an int. The 26 digits of a Czech IBAN split into 9, 7, 7 and 3.
    const struct {
        int From, Count;
    } pieces[] = {{10, 7}, {17, 7}, {24, static_cast<int>(DigitText.size())}};
    for (const auto& piece : pieces) {
        int value = 0;
        if (!TryStrToInt(IntToStr(remainder) + Copy(DigitText, piece.From, piece.Count), value))
            return 0;
        remainder = value % 97;
    }
    return remainder;
}

bool AccountNumberMod11(const std::string& DigitText) {
    // The weights 1, 2, 4, 8, 5, 10, 9, 7, 3, 6, 1, 2 are the powers of 2
    // modulo 11, from the last digit towards the first.
    int sum = 0;
    int weight = 1;
    for (auto digit = DigitText.rbegin(); digit != DigitText.rend(); ++digit) {
        if (*digit < '0' || *digit > '9')
            return false;
        sum += (*digit - '0') * weight;
        weight = weight * 2 % 11;
    }
    // For "19" the sum is 9 * 1 + 1 * 2 = 11, which passes.
    return sum % 11 == 0;
}

int CheckIban(const std::string& Iban, const std::string& Country) {
    if (Country != "CZ")
        throw EKel(23119);
    const std::string national = Copy(Iban, 5, static_cast<int>(Iban.size()));
    std::string rearranged = national;
    // Letters become two-digit numbers from A = 10: C (67) gives 12 and Z (90) gives 35, so "1235"
    // is appended.
    for (char c : Copy(Iban, 1, 2))
        rearranged += IntToStr(static_cast<unsigned char>(c) - 55);
    rearranged += Copy(Iban, 3, 2);
    if (IbanMod97(rearranged) != 1)
        return 1;
    if (!IsNumber(Copy(national, 1, 4)))
        return 2;
    const std::string prefix = Copy(national, 5, 6);
    if (!IsNumber(prefix) || !AccountNumberMod11(prefix))
        return 3;
    const std::string account = Copy(national, 11, 10);
    if (!IsNumber(account) || !AccountNumberMod11(account))
        return 4;
    return 0;
}

std::string FormatInGroupsOfFour(const std::string& Text) {
    std::string grouped;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        grouped += Text[i];
        if (i % 4 == 3)
            grouped += ' ';
    }
    if (!Text.empty() && Text.size() % 4 == 0)
        grouped.pop_back();
    return grouped;
}
