#pragma once
// Compiled-in default layouts of grid columns, and the choice of the default
// that a grid column takes while the configuration tables hold none for it.
//
// Defaults are keyed by the grid-layout descriptor's number, the module
// number and the column name, in two tables asked in turn. The records are
// writable: the selection marks the one it hands out, and callers copy it.

#include "uCfgDef.h"

#include <cstdint>
#include <span>
#include <string>

// One ordered list of a module: the first entry whose column name equals the
// name asked for wins; the fallback, where there is one, takes any other name.
struct TDefaultColumnList {
    std::span<TCfgColumnRec> Entries;
    TCfgColumnRec* Fallback = nullptr;
};

struct TDefaultColumnKey {
    std::uint32_t Descriptor;  // number of the grid-layout descriptor
    std::int32_t ModuleNo;
    const TDefaultColumnList* List;
};

// The keys of either table, ordered by descriptor and module number.
std::span<const TDefaultColumnKey> DefaultColumnsHighKeys();
std::span<const TDefaultColumnKey> DefaultColumnsLowKeys();
// The names that apply to every descriptor and module, below a module's list.
std::span<TCfgColumnRec> DefaultColumnsGeneric();

// The record of the high table (descriptors 1 and 60, modules from 5001), or
// nullptr. Names compare exactly, case and length included.
TCfgColumnRec* DefaultColumnsHigh(PIDG Descriptor, int ModuleNo, const std::string& ColumnName);

// The record of the low table, or nullptr: a module's entry outranks its
// list's fallback, and both outrank a generic entry.
TCfgColumnRec* DefaultColumnsLow(PIDG Descriptor, int ModuleNo, const std::string& ColumnName);

// The default of a grid column: the high table, else the low table, else the
// descriptor's own default record. The record is marked in place: its
// DisplayFormat becomes "Default" and its Title empty. A descriptor that is
// no grid layout has no column record; it gets the standard record unmarked.
// Never fails.
TCfgColumnRec& SelectDefaultColumn(PIDG Descriptor, int ModuleNo, const std::string& ColumnName);
