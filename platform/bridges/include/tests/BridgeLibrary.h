#pragma once
// A bridge library loaded by its Windows name, with every export bound by
// name as the program binds them. Loaded once per process and kept.

#include "BryUGFncTypes.h"

#include <string>

namespace brytest {

struct BridgeLibrary {
#define BRY_DECLARE_SLOT(name) TBry_##name name = nullptr;
    BRY_EXPORTS(BRY_DECLARE_SLOT)
#undef BRY_DECLARE_SLOT
};

// The library of that name (e.g. "BryUGFnc75.dll"); throws std::runtime_error
// when it cannot be loaded or lacks an export.
const BridgeLibrary& LoadBridge(const std::string& windowsName);

}  // namespace brytest
