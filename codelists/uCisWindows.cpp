// The windows the engine's renames show, as the program's start installs them.

#include "uCisWindows.h"

namespace {

TCodeListWindows& Installed() {
    static TCodeListWindows windows;
    return windows;
}

}  // namespace

void SetCodeListWindows(TCodeListWindows Windows) { Installed() = std::move(Windows); }

const TCodeListWindows& CodeListWindows() { return Installed(); }

Byte AskCodeListWarning(const std::string& Text) {
    // Without the box nobody agreed: the rename must not go on.
    return Installed().Warning ? Installed().Warning(Text) : Byte(1);
}

std::unique_ptr<TCodeListMeter> OpenCodeListMeter(TComponent* Owner, const std::string& Caption, int Width) {
    return Installed().OpenMeter ? Installed().OpenMeter(Owner, Caption, Width) : nullptr;
}
