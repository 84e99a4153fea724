#pragma once
// A panel whose caption alternates between two texts every half second, on a
// timer of its own window: the sign of a background fetch.

#include "ExtCtrls.h"

#include <string>

class TBlinkPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;

    // The texts of the "on" and the "off" phase. Caption belongs to the
    // timer: whatever is set there is replaced at the next tick.
    std::string CaptionON;
    std::string CaptionOFF;

protected:
    void WndProc(TMessage& message) override;
};
