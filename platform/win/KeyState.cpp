/*
 * Passes key queries to one program-wide provider, created on first use so that static
 * initialisers may already install one.
 */
#include "KeyState.h"

#include <utility>

namespace {

TKeyStateProvider& Provider() {
    static TKeyStateProvider provider;
    return provider;
}

}  // namespace

SHORT GetKeyState(int virtualKey) {
    const TKeyStateProvider& provider = Provider();
    return provider ? provider(virtualKey) : SHORT{0};
}

void SetKeyStateProvider(TKeyStateProvider provider) { Provider() = std::move(provider); }
