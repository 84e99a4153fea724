#pragma once
// The red warning box for serious confirmations: a text and one, two or
// three buttons; it can only be left through a button.

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <string>

class TMessRedBox : public TForm {
public:
    explicit TMessRedBox(TComponent* AOwner);

    TPanel* Panel2;
    TLabel* lbText;
    TPanel* pnlTools;
    TButton* btnAno;
    TButton* btnNe;
    TButton* btnStorno;
    TImage* Image1;

    std::string MessageText;
    // 0 OK only; 1 Yes and No; 2 Yes, No and Cancel.
    Byte ButtonSet = 0;
    // 0 the first button, 1 No, 2 Cancel (when shown).
    Byte FocusButton = 0;
    bool AnoPressed = false;
    bool NePressed = false;
    bool StornoPressed = false;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void btnAnoClick(TObject* Sender);
    void btnNeClick(TObject* Sender);
    void btnStornoClick(TObject* Sender);
};

// The box while MessRedBox shows it, else null.
TMessRedBox* MessRedBoxForm();

// Shows the box modally: 0 when Yes (or OK) was pressed, 1 for No, 2 for
// Cancel; EKel 24121 when it ended without a button. A font size above 0
// replaces the designed one. The box is freed in every case.
Byte MessRedBox(const std::string& text, Byte buttonSet, Byte focusButton, TAlignment alignment,
                TFontStyles fontStyle, int fontSize);
