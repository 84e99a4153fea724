#pragma once
// The overlay of the code-list browser: a borderless window laid exactly
// over the calling edit, holding the search edit and the hidden buttons of
// the browser's commands; and the placement of a drop-down window under or
// above its anchor control.

#include "Forms.h"

class TEditInternalCiselnik;
class TKelSpeedButton;
class TfZobrazeniCiselnikuA;

class TfCiselnikInvisible : public TForm {
public:
    explicit TfCiselnikInvisible(TComponent* AOwner);

    // Looks like and serves the browser's calling edit.
    void Attach(TfZobrazeniCiselnikuA* ABrowser);
    // A code read by the bar-code reader reaches the module window beneath.
    void ForwardText(const std::string& Text);

    void FormCreate(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void bNovaClick(TObject* Sender);
    void bOpravaClick(TObject* Sender);
    void bSmazClick(TObject* Sender);
    void bPrepniClick(TObject* Sender);
    void bHelpClick(TObject* Sender);

    TEditInternalCiselnik* edCiselnik;
    TKelSpeedButton* bNova;
    TKelSpeedButton* bOprava;
    TKelSpeedButton* bSmaz;
    TKelSpeedButton* bPrepni;
    TKelSpeedButton* bHelp;
    TfZobrazeniCiselnikuA* Browser = nullptr;
};

// Places Form under its anchor when the anchor lies in the upper half of
// the desktop's client rectangle, else above it, shortened to fit.
void PlaceDropDown(TCustomForm* Form, int Height, HWND AnchorHandle, const TRect& Desktop);
// The same on the screen's desktop.
void PlaceDropDown(TCustomForm* Form, int Height, HWND AnchorHandle);
