/*
 * Turns the one stored value of a Variant into whichever type the caller asks for. FType decides
 * which field counts: FInteger for Boolean and integer, FDouble for floating number and date,
 * FText for text. Texts go through the Try routines, and a value with no reading ends in
 * CannotConvert, which throws EVariantError naming both types. AsInteger builds on AsInt64, and
 * AsDate on AsDouble for everything but text, so the rules of the one carry over to the other.
 */
#include "Variant.h"

#include "Conversions.h"
#include "SysExceptions.h"

#include <cmath>
#include <limits>

namespace {

const char* TypeName(Variant::TVarType type) {
    switch (type) {
    case Variant::varEmpty: return "Empty";
    case Variant::varBoolean: return "Boolean";
    case Variant::varInteger: return "Integer";
    case Variant::varDouble: return "Double";
    case Variant::varDate: return "Date";
    case Variant::varString: return "String";
    }
    // Reached only when the tag holds a number outside the enumeration.
    return "Unknown";
}

// The run time rounds a floating number to an integer half to even.
bool RoundToInt64(double value, std::int64_t& result) {
    if (!std::isfinite(value))
        return false;
    // Follows the current floating-point rounding mode, by default to nearest with ties to even:
    // 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // The bounds are -2^63 and 2^63. The lower one fits an int64 and passes, the upper one is one
    // too large and is refused. Past them the cast below would be undefined.
    if (rounded < -9.2233720368547758e18 || rounded >= 9.2233720368547758e18)
        return false;
    result = static_cast<std::int64_t>(rounded);
    return true;
}

}  // namespace

Variant Variant::FromDate(TDateTime value) {
    Variant v;
    v.FType = varDate;
    // Dates share FDouble with plain floating numbers; only the tag makes AsString write a date.
    v.FDouble = value;
    return v;
}

void Variant::CannotConvert(const char* target) const {
    throw EVariantError(std::string("Could not convert variant of type (") + TypeName(FType) + ") into type (" +
                        target + ")");
}

bool Variant::AsBoolean() const {
    switch (FType) {
    case varEmpty: return false;
    case varBoolean:
    case varInteger: return FInteger != 0;
    case varDouble:
    case varDate: return FDouble != 0;
    case varString: {
        if (FText == "True" || FText == "true" || FText == "TRUE")
            return true;
        if (FText == "False" || FText == "false" || FText == "FALSE")
            return false;
        // Other texts count as numbers, so "0" is false and "2" is true. A spelling such as "tRUE"
        // matches neither way and raises the error.
        double number = 0;
        if (TryStrToFloat(FText, number))
            return number != 0;
        CannotConvert("Boolean");
    }
    }
    return false;
}

std::int64_t Variant::AsInt64() const {
    switch (FType) {
    case varEmpty: return 0;
    // The run time's True is -1 as a number.
    case varBoolean: return FInteger != 0 ? -1 : 0;
    case varInteger: return FInteger;
    case varDouble:
    case varDate: {
        std::int64_t result = 0;
        if (!RoundToInt64(FDouble, result))
            CannotConvert("Int64");
        return result;
    }
    case varString: {
        std::int64_t result = 0;
        // Whole numbers are read as integers first, because a double would lose the low digits of
        // long ones. Only then is a fraction read and rounded, so 2.5 as text gives 2.
        if (TryStrToInt64(FText, result))
            return result;
        double number = 0;
        if (TryStrToFloat(FText, number) && RoundToInt64(number, result))
            return result;
        CannotConvert("Int64");
    }
    }
    return 0;
}

int Variant::AsInteger() const {
    const std::int64_t value = AsInt64();
    // A text such as "3000000000" passes AsInt64 and is refused here, instead of being cut to 32
    // bits.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        CannotConvert("Integer");
    return static_cast<int>(value);
}

double Variant::AsDouble() const {
    switch (FType) {
    case varEmpty: return 0;
    case varBoolean: return FInteger != 0 ? -1 : 0;
    case varInteger: return static_cast<double>(FInteger);
    case varDouble:
    case varDate: return FDouble;
    case varString: {
        double number = 0;
        if (TryStrToFloat(FText, number))
            return number;
        CannotConvert("Double");
    }
    }
    return 0;
}

TDateTime Variant::AsDate() const {
    // Empty gives day 0 and True gives -1, as in AsDouble, which throws only for text.
    if (FType != varString)
        return AsDouble();
    TDateTime value = 0;
    // A text that reads both as a date and as a number is taken as the date.
    if (TryStrToDateTime(FText, value))
        return value;
    double number = 0;
    if (TryStrToFloat(FText, number))
        return number;
    CannotConvert("Date");
}

std::string Variant::AsString() const {
    switch (FType) {
    case varEmpty: return std::string();
    case varBoolean: return FInteger != 0 ? "True" : "False";
    case varInteger: return IntToStr(FInteger);
    case varDouble: return FloatToStr(FDouble);
    case varDate: return DateTimeToStr(FDouble);
    case varString: return FText;
    }
    return std::string();
}
