/*
 * Rounds values by a digits code and keeps linked amounts in step. RoundSignificant picks the
 * decimals by magnitude and hands over to RoundValue, which also rounds the cube root used for
 * empty factors. The two recalculating functions change their arguments in place; when the total
 * was edited and no member is zero, they ask a shared hook which one gives way, so it must be
 * filled before such a call.
 */
#include "KelRound.h"

#include "Calcul.h"
#include "Conversions.h"
#include "KelErrors.h"

#include <cmath>

std::function<int()> RecalcProductChoiceHook;
std::function<int()> RecalcSumChoiceHook;

double RoundValue(int digits, double value) {
    switch (digits) {
    // The negative codes scale down, round to a whole number and scale back: 1234 with -2 goes
    // 12.34, 12, 1200.
    case -3: return Calculator().RoundDecimals(0, value / 1000) * 1000;
    case -2: return Calculator().RoundDecimals(0, value / 100) * 100;
    case -1: return Calculator().RoundDecimals(0, value / 10) * 10;
    case 50:
    case 55: return Calculator().RoundByCode(digits, value);
    default:
        if (digits >= 0 && digits <= 13)
            return Calculator().RoundDecimals(static_cast<std::uint8_t>(digits), value);
        throw EKel(24317);
    }
}

double RoundSignificant(double value) {
    // The index of the first threshold exceeded is the number of decimals, so the order must stay
    // descending. 123456.789 passes the ninth, index 8: six whole digits and eight decimals make
    // 14.
    static constexpr double thresholds[] = {9999999999999.9, 999999999999.9, 99999999999.9, 9999999999.9, 999999999.9,
                                            99999999.9,      9999999.9,      999999.9,      99999.9};
    const double m = std::fabs(value);
    int decimals = 9;
    for (int i = 0; i < 9; ++i) {
        if (m > thresholds[i]) {
            decimals = i;
            break;
        }
    }
    return RoundValue(decimals, value);
}

bool SameRoundedFloat(double a, double b) {
    return FloatToStr(RoundSignificant(a)).substr(0, 15) == FloatToStr(RoundSignificant(b)).substr(0, 15);
}

std::string FloatTextToExponent(const std::string& text) {
    if (text.empty())
        return text;
    double value = 0;
    if (!TryStrToFloat(text, value))
        return text;
    return FormatFloat("0E+", value);
}

void RecalcQtyPriceAmount(int mode, double& a, double& b, double& c, double& total) {
    if (a * b * c == total)
        return;
    switch (mode) {
    case 1:
    case 2:
    case 3:
    case 10: total = a * b * c; return;
    case 4: break;
    default: return;
    }
    // A zero total clears the factors, and then no division below applies. With three empty
    // factors the total is spread evenly: 27 gives 3, 3 and 3.
    if (total == 0) {
        a = b = c = 0;
    } else if (a == 0 && b == 0 && c == 0) {
        a = b = c = RoundValue(9, std::cbrt(total));
    } else if (a != 0 && b != 0 && c != 0) {
        if (!RecalcProductChoiceHook)
            throw EKel(20741);
        // The chosen factor is zeroed so that the division below refills it: 2, 3, 4 with total 48
        // and answer 1 gives b = 48 / (2 * 4) = 6. Another answer leaves the values as they were.
        switch (RecalcProductChoiceHook()) {
        case 1: b = 0; break;
        case 2: c = 0; break;
        case 3: a = 0; break;
        default: break;
        }
    }
    // Each branch needs exactly one zero factor, which also keeps the divisors' factors nonzero.
    // With two zeros nothing is computed.
    if (a == 0 && b != 0 && c != 0)
        a = total / (b * c);
    else if (b == 0 && a != 0 && c != 0)
        b = total / (a * c);
    else if (c == 0 && a != 0 && b != 0)
        c = total / (a * b);
}

void RecalcTwoPartSum(int mode, double& a, double& b, double& total) {
    if (a + b == total)
        return;
    switch (mode) {
    case 1:
    case 2: total = a + b; return;
    case 3: break;
    case 10: a = total - b; return;
    default: return;
    }
    if (total == 0) {
        a = b = 0;
    } else if (a != 0 && b != 0) {
        if (!RecalcSumChoiceHook)
            throw EKel(20742);
        // With parts 5 and 3 and a total of 10, answer 1 makes the first part 7 and answer 2 makes
        // the second 5.
        switch (RecalcSumChoiceHook()) {
        case 1: a = 0; break;
        case 2: b = 0; break;
        default: break;
        }
    }
    // When both parts are zero, the second takes the whole total.
    if (b == 0)
        b = total - a;
    else if (a == 0)
        a = total - b;
}
