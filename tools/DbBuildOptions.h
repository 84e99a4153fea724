#pragma once
// The command line of kelbuilddb.

#include "DbBuilder.h"

#include <string>
#include <vector>

struct TCommandLine {
    TBuildOptions Options;
    bool Help = false;
};

// The arguments after the program name; EKel errBuildCommandLine for an
// unknown option, a missing or bad value, or not exactly one database name.
TCommandLine ParseBuildCommandLine(const std::vector<std::string>& Args);

extern const char* const kBuildUsage;
