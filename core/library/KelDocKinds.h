#pragma once
// Families of the three-letter document kinds ("PKP", "VFA", "BVY" ...).

#include <string>

// -1 for a cash receipt (PKP), 1 for a cash payment (PKV), letter case
// ignored; EKel 20629 for every other kind, the till (PKL) too.
int CashDocSign(const std::string& DocKind);
// PKP, PKV or PKL, letter case ignored.
bool IsCashDocKind(const std::string& DocKind);
// The side of the books a kind stands on: "U" or "P". Compared exactly:
// EKel 24531 for the empty kind, 24533 for PKL, BVY and JDU (both sides),
// 24065 for any other kind.
char DocKindSideLetter(const std::string& DocKind);
// The kind that holds the kind's documents: PKP and PKV are the till's
// (PKL), REZ an order received (OBD), PPT an order issued (OBV), PRS a
// transfer (PRE); every other kind is its own.
std::string DocKindGroup(const std::string& DocKind);
