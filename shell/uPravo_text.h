#pragma once
// The texts of the rights check: its parameter errors and labels.

#include "uPravo.h"

#include <string>

enum class RightsParamFault { WrongLength, NotInteger, NotText, TooLong };

// The text of EKel 20227, 20228 or 20229 for a parameter of a check.
std::string RightsParamError(RightsParamFault Fault, int IDP, const char* ParamName, const std::string& Value,
                             int MaxLength);
// " Subjekt: " and the others, as the parameter description writes them.
const char* RightsParamLabel(TPravoRP Kind);
