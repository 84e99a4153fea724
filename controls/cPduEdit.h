#pragma once
// TPduAutUctEdit, the edit of one configuration value: a Yes/No toggle that
// shows the word for Yes in green and the word for No in red, or a whole
// number from 0 to the width of a column kind. Its value for the
// configuration store is "A"/"N" or a number of at least three digits.

#include "CGuptaEd.h"

#include <string>

class TPduAutUctEdit : public TGuptaEdit {
public:
    explicit TPduAutUctEdit(TComponent* AOwner);

    TActionCode ActionCodeConfig() const { return FActionCodeConfig; }
    void SetActionCodeConfig(TActionCode Kind);
    bool AcX() const { return FAcX; }
    void SetAcX(bool Value);
    bool Check() const { return FCheck; }
    void SetCheck(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    int MaxValue() const { return FMaxValue; }

    void SetYes();
    void SetNo();
    // "A" or "N"; three blanks for an empty value allowed to stay empty;
    // otherwise the number in at least three digits ("000" for a text that
    // is no number).
    std::string GetConfigValue() const;
    void FillMaximum();
    bool IsValid(const std::string& Text) override;
    void SetName(const std::string& NewName) override;

    bool UseCustomColor = false;
    TColor CustomColor = clWindowText;
    std::string YesText;
    std::string NoText;

protected:
    void Loaded() override;
    void CreateWnd() override;
    void KeyPress(char& Key) override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void UpdateDisplay(bool Value);

    TActionCode FActionCodeConfig = TActionCode::acUnknown;
    bool FCheck = false;
    bool FChecked = false;
    bool FAcX = false;
    int FMaxValue = 0;
};
