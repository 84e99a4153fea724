#pragma once
// The schema definition script: numbered steps 550 to 600, each a fixed run
// of definition calls with literal arguments, kept as data and walked here.

#include "uDefTarget.h"

inline constexpr int FirstDefinitionStep = 550;
inline constexpr int LastDefinitionStep = 600;

// Runs the steps First..Last in ascending order on Target; steps without
// calls (597, 598) are skipped.
void RunDefinitionSteps(TDefinitionTarget& Target, int First = FirstDefinitionStep, int Last = LastDefinitionStep);
void RunDefinitionStep(TDefinitionTarget& Target, int Step);
