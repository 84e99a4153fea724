#pragma once
// Rounding of amounts through the rounding library RNDMATH.DLL.

#include <cstdint>

struct HINSTANCE__;

class TCalcul {
public:
    // Loads the rounding library; EKel 24109, chained to the loader's
    // explanation, when it or one of its functions is missing.
    TCalcul();
    ~TCalcul();
    TCalcul(const TCalcul&) = delete;
    TCalcul& operator=(const TCalcul&) = delete;

    // To decimals places; a failure of the library is EKel 24109.
    double RoundDecimals(std::uint8_t decimals, double value);
    // -2 hundreds, -1 tens, 0 1 2 decimals, 10 whole units up, 20 whole units
    // down, 50 half units, 55 half units up (see RndMath.h); EKel 24118 for
    // any other code.
    double RoundByCode(int code, double value);
    // To half units; an amount that is not zero never becomes zero.
    double RoundHalf(double value);

private:
    using TRoundFunc = double (*)(double, int);

    HINSTANCE__* FLibrary = nullptr;
    TRoundFunc FRoundDecimals = nullptr;  // ordinal 2
    TRoundFunc FRoundUnits = nullptr;     // ordinal 3
    TRoundFunc FRoundAway = nullptr;      // ordinal 8
};

// The common library's one calculator, created on first use.
TCalcul& Calculator();
