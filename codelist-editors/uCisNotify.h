#pragma once
// The change of a code-list entry announced to the open windows and the
// other workstations.

#include "uCfgDef_changes.h"

#include <string>

// The kind's record filled with the operation, the company and four-digit
// year where the kind has them (from the code-list environment) and the
// key, then the configuration's notice.
void NotifyCodeListChange(TParamChanged Kind, std::uint8_t Operation, const std::string& Key);
