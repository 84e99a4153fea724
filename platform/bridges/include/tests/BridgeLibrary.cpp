/*
 * Loads a bridge library by name and fills a table of function pointers from its exports, once per
 * name; later calls return the same table.
 */
#include "BridgeLibrary.h"

#include "WinLibrary.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace brytest {

const BridgeLibrary& LoadBridge(const std::string& windowsName) {
    static std::map<std::string, std::unique_ptr<BridgeLibrary>> loaded;
    auto& slot = loaded[windowsName];
    if (slot)
        return *slot;
    HMODULE module = LoadLibrary(windowsName);
    if (!module)
        throw std::runtime_error("cannot load " + windowsName);
    // The slot is filled only after every export is bound. A missing one throws while the slot is
    // still empty, so the next call tries again instead of returning a half-bound table.
    auto library = std::make_unique<BridgeLibrary>();
#define BRY_BIND_SLOT(name)                                                          \
    library->name = reinterpret_cast<TBry_##name>(GetProcAddress(module, #name));    \
    if (!library->name)                                                              \
        throw std::runtime_error(windowsName + " lacks the export " #name);
    BRY_EXPORTS(BRY_BIND_SLOT)
#undef BRY_BIND_SLOT
    slot = std::move(library);
    return *slot;
}

}  // namespace brytest
