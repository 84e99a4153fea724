#pragma once
// Tells whether a component has been freed, for code that holds a pointer to
// it across calls that may free it.

#include "Classes.h"

class TFreeWatch final : public TComponent {
public:
    explicit TFreeWatch(TComponent* watched) : TComponent(nullptr), FWatched(watched) {
        if (watched)
            watched->FreeNotification(this);
    }
    TComponent* Watched() const { return FWatched; }
    bool Gone() const { return FWatched == nullptr; }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == FWatched)
            FWatched = nullptr;
    }

private:
    TComponent* FWatched;
};
