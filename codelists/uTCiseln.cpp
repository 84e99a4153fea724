/*
 * Passes a descriptor's changes to OnChange and its destruction to an installed hook.
 */
#include "uTCiseln.h"

TDescriptorFreedProc DescriptorFreedHook = nullptr;

TCiselnik::TCiselnik() = default;

TCiselnik::~TCiselnik() {
    if (DescriptorFreedHook)
        DescriptorFreedHook(this);
}

void TCiselnik::Changed() {
    if (OnChange)
        OnChange(this);
}
