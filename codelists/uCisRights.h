#pragma once
// The rights check the code lists ask: the composition root installs the
// application shell's check here, so that the engine needs no more of the
// shell than these two answers.

#include "Variant.h"

#include <functional>
#include <string>
#include <vector>

struct TCodeListRights {
    // The shell's CheckRight: true when the current user holds the right for
    // the module and the context values; a refusal shows its message there.
    std::function<bool(int IDP, const std::string& DE, const std::vector<Variant>& Params)> CheckRight;
    // The scope number of the right and module, -1 when the pair has none.
    std::function<int(int IDP, const std::string& DE)> ScopeOf;
    // Whether the rights know the module at all.
    std::function<bool(const std::string& DE)> KnowsModule;
};

// Installs the check (an empty one: none). While none is installed every
// code-list right that needs a check is refused.
void SetCodeListRights(TCodeListRights Rights);
const TCodeListRights& CodeListRights();
