/*
 * Keeps one process-wide listener that takes each beep; with none set, false tells the caller
 * nobody heard it.
 */
#include "WinSound.h"

#include <utility>

namespace {

TMessageBeepListener& Listener() {
    static TMessageBeepListener listener;
    return listener;
}

}  // namespace

void SetMessageBeepListener(TMessageBeepListener listener) { Listener() = std::move(listener); }

bool HearMessageBeep(UINT type) {
    if (!Listener())
        return false;
    Listener()(type);
    return true;
}
