/*
 * Rounds amounts with functions taken from a library loaded at run time. Calculator creates the
 * one TCalcul on first use; its constructor loads the library and looks up three functions, and
 * the methods call through those pointers. Results pass through Checked, and rounding to tens,
 * hundreds or halves works by scaling, rounding to a whole number and scaling back.
 */
#include "Calcul.h"

#include "Conversions.h"
#include "KelErrors.h"
#include "WinError.h"
#include "WinLibrary.h"

#include <cmath>
#include <memory>

namespace {

constexpr const char* LibraryName = "RNDMATH.DLL";

// Through text with 15 significant digits, so that representation noise
// (0.1 + 0.2) does not reach the library. EConvertError for INF and NAN.
double Normalised(double value) { return StrToFloat(FloatToStr(value)); }

// The library answers NaN where the coprocessor would have faulted.
double Checked(double result) {
    if (std::isnan(result))
        throw EInvalidOp("Invalid floating point operation");
    return result;
}

std::unique_ptr<TCalcul>& Instance() {
    static std::unique_ptr<TCalcul> instance;
    return instance;
}

}  // namespace

TCalcul::TCalcul() {
    FLibrary = LoadLibrary(LibraryName);
    if (!FLibrary) {
        const Exception cause(std::string(LibraryName) + ": " + LastLoaderMessage());
        throw EKel(24109, cause);
    }
    FRoundDecimals = reinterpret_cast<TRoundFunc>(GetProcAddress(FLibrary, "RndRoundDecimals"));
    FRoundUnits = reinterpret_cast<TRoundFunc>(GetProcAddress(FLibrary, "RndRoundUnits"));
    FRoundAway = reinterpret_cast<TRoundFunc>(GetProcAddress(FLibrary, "RndRoundAway"));
    if (!FRoundDecimals || !FRoundUnits || !FRoundAway) {
        // The loader's message is taken before FreeLibrary, which could change the last error. The
        // library is freed here because the destructor does not run when the constructor throws.
        const Exception cause(std::string(LibraryName) + ": " + LastLoaderMessage());
        FreeLibrary(FLibrary);
        throw EKel(24109, cause);
    }
}

TCalcul::~TCalcul() {
    if (FLibrary)
        FreeLibrary(FLibrary);
}

double TCalcul::RoundDecimals(std::uint8_t decimals, double value) {
    double normalised = value;
    try {
        normalised = Normalised(value);
    } catch (const EConvertError&) {
        // A value without a decimal text goes to the library as it came.
    }
    try {
        return Checked(FRoundDecimals(normalised, decimals));
    } catch (const std::exception& e) {
        throw EKel(24109, e);
    }
}

double TCalcul::RoundByCode(int code, double value) {
    switch (code) {
    // 1234 becomes 12.34, rounds to 12 and comes back as 1200.
    case -2: return RoundDecimals(0, value / 100) * 100;
    case -1: return RoundDecimals(0, value / 10) * 10;
    case 0:
    case 1:
    case 2: return RoundDecimals(static_cast<std::uint8_t>(code), value);
    case 10: return Checked(FRoundUnits(Normalised(value), 1));
    case 20: return Checked(FRoundUnits(Normalised(value), 0));
    case 50: return RoundHalf(value);
    // 3.2 is 6.4 halves, which goes up to 7 and comes back as 3.5.
    case 55: return Checked(FRoundAway(Normalised(value) / 0.5, 0)) * 0.5;
    default: throw EKel(24118);
    }
}

double TCalcul::RoundHalf(double value) {
    if (value == 0)
        return 0;
    // Below a quarter the library would see less than half of one: 0.1 is 0.2 halves and would
    // round to 0.
    if (value > 0 && value < 0.25)
        return 0.5;
    if (value < 0 && value > -0.25)
        return -0.5;
    return RoundDecimals(0, value / 0.5) * 0.5;
}

TCalcul& Calculator() {
    auto& instance = Instance();
    // The pointer is set only once the constructor has succeeded, so after a failed load it stays
    // empty and the next call tries again.
    if (!instance)
        instance = std::make_unique<TCalcul>();
    return *instance;
}
