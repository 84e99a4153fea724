/*
 * Supplies the tokens that StepTokens picks for step 600.
 */
#include "uDefTokens.h"

namespace {
#include "uDefMacros.h"
#include "Step600.inc"
#include "uDefUnmacros.h"
}  // namespace

std::span<const TDefToken> SeedRowTokens() { return kSeedRows; }
