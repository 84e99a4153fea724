#pragma once
// Builds a form's controls as its designer laid them out: each one owned,
// named, on its parent, at its bounds.

#include "Controls.h"

template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const char* name, const TRect& bounds) {
    auto* control = new T(owner);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
}

template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height) {
    return PlaceControl<T>(owner, parent, name, Bounds(left, top, width, height));
}
