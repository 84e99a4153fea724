#pragma once
// Builds a form's controls as its designer laid them out.

#include "Controls.h"

// A control owned by owner, named, on parent at bounds.
template <class T>
T* Place(TComponent* owner, TWinControl* parent, const char* name, TRect bounds) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBoundsRect(bounds);
    return c;
}
