/*
 * Supplies the versioned steps that StepTokens searches by number.
 */
#include "uDefTokens.h"

namespace {
#include "uDefMacros.h"
#include "Steps550_596.inc"
#include "uDefUnmacros.h"
}  // namespace

std::span<const TDefStep> IncrementalDefinitionSteps() { return kIncrementalSteps; }
