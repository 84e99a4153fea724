#pragma once
// Rounding of values by the business's rules and the linked amounts of the
// stock-card editor (three factors and their product, two parts and a sum).

#include <functional>
#include <string>

// -3 thousands, -2 hundreds, -1 tens, 0..13 decimals, 50 and 55 half units;
// EKel 24317 for any other digits code.
double RoundValue(int digits, double value);
// To about 14 significant digits (9 decimals at most).
double RoundSignificant(double value);
// Equal once both are rounded to 14 significant digits.
bool SameRoundedFloat(double a, double b);
// "12345" gives "1E+4"; a text that is no number stays as it is.
std::string FloatTextToExponent(const std::string& text);

// Which member to recompute when all of them hold values: for the product 1
// the second factor, 2 the third, 3 the first; for the sum 1 the first
// part, 2 the second. Empty unless a module fills them.
extern std::function<int()> RecalcProductChoiceHook;
extern std::function<int()> RecalcSumChoiceHook;

// Modes 1, 2, 3 and 10: a factor was edited, the total follows; mode 4: the
// total was edited and a factor follows. EKel 20741 when the choice hook is
// needed and empty.
void RecalcQtyPriceAmount(int mode, double& a, double& b, double& c, double& total);
// Modes 1 and 2: a part was edited; 3: the total was edited; 10: the first
// part follows the total. EKel 20742 when the choice hook is needed and empty.
void RecalcTwoPartSum(int mode, double& a, double& b, double& total);
