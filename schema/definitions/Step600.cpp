#include "uDefTokens.h"

std::span<const TDefToken> SeedRowTokens() { return {}; }
