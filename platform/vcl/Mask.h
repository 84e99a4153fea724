#pragma once
// The masked edit: an edit that applies its edit mask (MaskUtils.h) while
// the user types. The caret steps over the mask's literals, a character that
// does not fit its position is refused with a beep, and what is typed
// overwrites. EditText is the text as shown, literals and blanks included;
// Text is what it stands for, with or without the literals as the mask says.

#include "MaskUtils.h"
#include "StdCtrls.h"

#include <string>

class TCustomMaskEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;

    const std::string& EditMask() const { return FEditMask; }
    // Keeps the text: it is shown through the new mask.
    void SetEditMask(const std::string& mask);
    bool IsMasked() const { return !FMask.Empty(); }

    std::string EditText() const;
    void SetEditText(const std::string& text);
    std::string GetText() const override;
    void SetText(const std::string& text) override;

    // True when the edit text may change (not read-only).
    virtual bool EditCanModify() { return !ReadOnly(); }
    // Every position the mask requires is filled.
    bool EditComplete() const;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DefaultHandler(TMessage& message) override;
    void WidgetTextChanged(const TVclKey&, const std::string& text) override;
    void DoEnter() override;

private:
    // The edit text changed by typing: shown, the caret placed, OnChange told.
    void TypedEditText(const std::string& text, int caret);
    // The caret on a position: that character selected, as overwriting shows it.
    void PlaceCaret(int caret);
    void Replace(const std::string& typed);
    void ClearSelected();
    int Caret() const;

    std::string FEditMask;
    TEditMask FMask;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    using TCustomMaskEdit::TCustomMaskEdit;
};
