/*
 * Serves two fixed string tables from an included data file through read-only references.
 */
#include "uScrSys.h"

namespace {
#include "uScrSys_data.inc"
}  // namespace

const std::array<std::string_view, 3>& SystemTableNames() { return kSystemTableNames; }

const std::array<std::string_view, 14>& ServerFunctionDeclarations() { return kServerFunctionDeclarations; }
