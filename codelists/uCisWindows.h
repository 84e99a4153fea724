#pragma once
// The windows the engine's long writes show: the red warning box of the
// rename questions and the progress meter. Both live with the data-entry
// controls, above the engine, so the program's start installs them here;
// while none is installed every question is answered "&Ne" and no meter
// is shown.

#include "Classes.h"

#include <functional>
#include <memory>
#include <string>

// One bar of an open meter; the meter closes when the object is freed.
class TCodeListMeter {
public:
    virtual ~TCodeListMeter() = default;
    virtual void SetBar(int Minimum, int Maximum, int Position) = 0;
    // Moves the bar on and lets waiting messages run; false when the user
    // stopped the operation.
    virtual bool StepBar(int Delta) = 0;
};

struct TCodeListWindows {
    // The warning box with "&Ano" and "&Ne", "&Ne" preselected, bold 8-point
    // text centred: 0 for Ano, 1 for Ne; EKel 24121 when it ended without a
    // button.
    std::function<Byte(const std::string& Text)> Warning;
    // A one-bar meter with the caption and width, disabling only the owner
    // (when a form), without a STOP button.
    std::function<std::unique_ptr<TCodeListMeter>(TComponent* Owner, const std::string& Caption, int Width)>
        OpenMeter;
};

void SetCodeListWindows(TCodeListWindows Windows);
const TCodeListWindows& CodeListWindows();

// The warning through the installed box; 1 (Ne) while none is installed.
Byte AskCodeListWarning(const std::string& Text);
// A meter through the installed one; nullptr while none is installed.
std::unique_ptr<TCodeListMeter> OpenCodeListMeter(TComponent* Owner, const std::string& Caption, int Width);
