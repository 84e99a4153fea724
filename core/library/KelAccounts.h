#pragma once
// Checks of Czech bank account numbers and IBANs.

#include <string>

// The remainder modulo 97 of a decimal number of any length, in pieces that
// fit 32 bits; 0 when a piece is no number.
int IbanMod97(const std::string& DigitText);
// The weighted digit sum of an account number or its prefix, from the last
// digit on, is divisible by 11 (the empty text too); false for a character
// that is no digit.
bool AccountNumberMod11(const std::string& DigitText);
// 0 for a sound Czech IBAN; 1 wrong check digits, 2 a bank code that is no
// number, 3 a bad account prefix, 4 a bad account number. EKel 23119 for a
// country other than "CZ".
int CheckIban(const std::string& Iban, const std::string& Country);
// A blank after every four characters, none at the end.
std::string FormatInGroupsOfFour(const std::string& Text);
