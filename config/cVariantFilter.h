#pragma once
// The KDZKDP code list shows only the kinds of the company's variant.

#include <string>

// Where with the variant's condition joined once: every lookup asks again,
// and the list's SQL must not grow with each of them. A variant other than
// 0 or 1 raises EKel(UnknownVariantError).
std::string WithCompanyVariantCondition(const std::string& Where, int UnknownVariantError);
