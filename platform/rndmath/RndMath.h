#pragma once
// The rounding library: a shared library of plain C exports, loaded at run
// time by name (RNDMATH.DLL maps to librndmath.so beside the programs).
//
// Each function takes the value at its 15 significant decimal digits, as the
// system shows numbers, rounds it in decimal and returns the nearest double of
// the result, so 2.675 to two places is 2.68 and 1.005 is 1.01. A value that
// is not finite gives NaN, which the caller reports as an invalid operation.
//
// The rounding codes of the system map onto the exports so:
//   codes -2, -1, 0, 1, 2 and 50  RndRoundDecimals (the caller rescales for
//                                 hundreds, tens and halves)
//   code 10                       RndRoundUnits with up = 1: whole units,
//                                 away from zero (0.01 gives 1, -0.01 gives -1)
//   code 20                       RndRoundUnits with up = 0: whole units,
//                                 toward zero (1.99 gives 1, -1.99 gives -1)
//   code 55                       RndRoundAway on the doubled value, 0 places:
//                                 half units, away from zero (1.01 gives 1.5)

#ifdef __cplusplus
extern "C" {
#endif

// To decimals places (0..255), halves away from zero, as Czech accounting
// rounds: 0.5 gives 1, -0.5 gives -1, 0.125 to two places gives 0.13.
double RndRoundDecimals(double value, int decimals);

// To whole units: up nonzero rounds any fraction away from zero, up zero
// drops the fraction.
double RndRoundUnits(double value, int up);

// To decimals places, any remainder away from zero.
double RndRoundAway(double value, int decimals);

#ifdef __cplusplus
}
#endif
