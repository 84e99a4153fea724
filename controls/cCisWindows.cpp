/*
 * Plugs the red warning box and the progress meter into the code-list engine as callbacks.
 */
#include "cCisWindows.h"

#include "MeRedBox.h"
#include "fMetr.h"
#include "uCisWindows.h"

#include <memory>

namespace {

// Passes progress on to bar 1 of a meter window. The guard is asked on each call, and once it
// yields null SetBar does nothing and StepBar returns true.
class TMetrBar final : public TCodeListMeter {
public:
    explicit TMetrBar(TMetr* Meter) : FMeter(Meter) {}
    void SetBar(int Minimum, int Maximum, int Position) override {
        if (TMetr* meter = FMeter.Get())
            meter->SetBar(1, Minimum, Maximum, Position);
    }
    bool StepBar(int Delta) override {
        TMetr* meter = FMeter.Get();
        return meter ? meter->StepBar(1, Delta) : true;
    }

private:
    TMetrGuard FMeter;
};

}  // namespace

void InstallCodeListWindows() {
    TCodeListWindows windows;
    windows.Warning = [](const std::string& Text) {
        TFontStyles bold;
        bold.Include(fsBold);
        // Yes and No with the focus on No; the result is 0 for Yes and 1 for No.
        return MessRedBox(Text, 1, 1, taCenter, bold, 8);
    };
    windows.OpenMeter = [](TComponent* Owner, const std::string& Caption, int Width) -> std::unique_ptr<TCodeListMeter> {
        return std::make_unique<TMetrBar>(ShowMetrForOwner(Owner, 1, Caption, Width, false, false));
    };
    SetCodeListWindows(std::move(windows));
}

void RemoveCodeListWindows() { SetCodeListWindows({}); }
