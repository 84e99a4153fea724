#pragma once
// A procedure variable that a call of the library needs: EKel 20745 with its
// name while it is empty.

#include "KelErrors.h"

template <class F>
F RequiredHook(F Hook, const char* Name) {
    if (!Hook)
        throw EKel(20745, Name);
    return Hook;
}
