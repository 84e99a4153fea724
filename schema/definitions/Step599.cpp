/*
 * Supplies the tokens that StepTokens picks for step 599.
 */
#include "uDefTokens.h"

namespace {
#include "uDefMacros.h"
#include "Step599.inc"
#include "uDefUnmacros.h"
}  // namespace

std::span<const TDefToken> TableDefinitionTokens() { return kTableDefinitions; }
