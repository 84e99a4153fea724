#pragma once
// Keys pressed and released through the X server of the display, as a
// keyboard types them (the XTest extension). Kept apart from the class
// library's headers, whose Screen and Time the X headers also name.

#include <memory>

class TXKeyboard {
public:
    TXKeyboard();
    ~TXKeyboard();
    TXKeyboard(const TXKeyboard&) = delete;
    TXKeyboard& operator=(const TXKeyboard&) = delete;

    bool Open() const;
    // Control held while the key is typed: 'v', or '\r' for Enter.
    void CtrlKey(char key);

private:
    struct TDisplay;
    std::unique_ptr<TDisplay> FDisplay;
};
