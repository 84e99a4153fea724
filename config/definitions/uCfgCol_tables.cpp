// Default layouts of grid columns, as data.

#include "uCfgCol.h"

#include <array>

namespace {

#include "uCfgCol_tables.inc"

}  // namespace

std::span<const TDefaultColumnKey> DefaultColumnsHighKeys() { return HighKeys; }
std::span<const TDefaultColumnKey> DefaultColumnsLowKeys() { return LowKeys; }
std::span<TCfgColumnRec> DefaultColumnsGeneric() { return Generic; }
