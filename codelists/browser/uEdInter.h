#pragma once
// The search edit of the code-list overlay: it lies where the calling edit
// was, looks like it, and moves the browser's grid as the user types; the
// navigation keys move the grid, Enter, Ctrl+Enter and Esc end the browsing
// with the result kind the front hands back.

#include "Mask.h"

class TfZobrazeniCiselnikuA;

// The browser the search edit serves; null once that browser is freed.
TfZobrazeniCiselnikuA* CurrentBrowser();

class TEditInternalCiselnik : public TMaskEdit {
public:
    explicit TEditInternalCiselnik(TComponent* AOwner);

    // Serves the browser and takes the text of its calling edit.
    void Bind(TfZobrazeniCiselnikuA* Browser);
    // Looks the text up in the browser's list and moves there.
    bool LocateText();
    // LocateText with one beep per run of misses.
    bool SearchAsTyped();
    // The name never shows as text.
    void SetName(const std::string& NewName) override;

    Byte KeyHandled = 0;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Change() override;
    void WndProc(TMessage& Message) override;

private:
    // After a grid move: the key the browser answers, wholly selected.
    void ShowKey(const std::string& Key);
};
