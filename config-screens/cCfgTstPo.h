#pragma once
// The two group boxes of the document-number field "Pojem", built in code:
// TCfgTSTPO1, whether the number is checked for its length and for a
// number already used (parameter 800), and TCfgTSTPO2, what may be done
// with the field (801). Both are kept per module, under group id 0.

#include "StdCtrls.h"

#include <string>

class TComboBox;

class TCfgTSTPO1 : public TGroupBox {
public:
    TCfgTSTPO1(TComponent* AOwner, TWinControl* AParent, int ALeft, int ATop, const std::string& ADE, int ARR,
               const std::string& ARD);

    void Load();
    // Stores "1"/"0" for each box; the store writes only a changed text.
    void Save();
    bool GetLengthCheck() const;
    void SetLengthCheck(bool Value);

    std::string DE;
    int RR;
    std::string RD;
    // Fired with the group box as sender when a box is clicked.
    TNotifyEvent OnChange;
    TCheckBox* cbTstPO1_len = nullptr;
    TCheckBox* cbTstPO1_num = nullptr;

private:
    void BuildControls(const std::string& Word);
};

class TCfgTSTPO2 : public TGroupBox {
public:
    TCfgTSTPO2(TComponent* AOwner, TWinControl* AParent, int ALeft, int ATop, const std::string& ADE, int ARR,
               const std::string& ARD);

    void Load();
    // The box's digit, then the list's item index (0 for none).
    void Save();
    bool IsLastOptionSelected() const;

    std::string DE;
    int RR;
    std::string RD;
    // Fired with the group box as sender when the box is clicked or the
    // list's selection changes.
    TNotifyEvent OnChange;
    TLabel* Label = nullptr;
    TCheckBox* CheckBox = nullptr;
    TComboBox* ComboBox = nullptr;

private:
    void BuildControls();
};

// The caption's document word of a module: texts 2092 (VFA), 2093 (PFA),
// 2094 (any other).
std::string NumberCheckWord(const std::string& DE);
