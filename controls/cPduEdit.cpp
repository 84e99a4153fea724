/*
 * Edits one configuration value in either of two forms, a Yes/No word or a number capped at a
 * column kind's maximum length. The setters, loading and renaming all end in UpdateDisplay, which
 * rewrites the text from the state, so a typed number is replaced by 0 or the maximum whenever it
 * runs. In the Yes/No form the keys go through SetYes and SetNo, and GetConfigValue reads the
 * state or the text back for the store.
 */
#include "cPduEdit.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "Forms.h"
#include "KelTexts.h"

namespace {

constexpr TColor YesColor = clGreen;
constexpr TColor NoColor = clRed;

}  // namespace

TPduAutUctEdit::TPduAutUctEdit(TComponent* AOwner) : TGuptaEdit(AOwner) {
    const bool designing = ComponentState().Contains(csDesigning);
    YesText = designing ? "Ano" : ::GetText(40);
    NoText = designing ? "Ne" : ::GetText(2);
}

void TPduAutUctEdit::SetActionCodeConfig(TActionCode Kind) {
    if (Kind == FActionCodeConfig)
        return;
    TActionCodeInfo info;
    if (!GetActionCodeInfo(Kind, info)) {
        ShowMessage("Hodnota " + Name() + ".ActionCode - nenalezena !");
        return;
    }
    FActionCodeConfig = Kind;
    // The kind's text length serves as the largest number: a length of 30 admits 30 but not 31.
    FMaxValue = info.MaxLength;
    UpdateDisplay(FChecked);
}

void TPduAutUctEdit::SetAcX(bool Value) {
    if (Value == FAcX)
        return;
    FAcX = Value;
    UpdateDisplay(FChecked);
}

void TPduAutUctEdit::SetCheck(bool Value) {
    if (Value == FCheck)
        return;
    FCheck = Value;
    UpdateDisplay(FChecked);
}

void TPduAutUctEdit::SetChecked(bool Value) {
    if (Value != FChecked)
        UpdateDisplay(Value);
}

void TPduAutUctEdit::SetYes() {
    SetText(YesText);
    Font()->SetColor(UseCustomColor ? CustomColor : YesColor);
    FChecked = true;
}

void TPduAutUctEdit::SetNo() {
    SetText(NoText);
    Font()->SetColor(UseCustomColor ? CustomColor : NoColor);
    FChecked = false;
}

void TPduAutUctEdit::FillMaximum() { SetText(IntToStr(FMaxValue)); }

void TPduAutUctEdit::UpdateDisplay(bool Value) {
    if (FCheck) {
        SetActionCode(TActionCode::acCFCHECK);
        if (Value)
            SetYes();
        else
            SetNo();
        return;
    }
    // This form leaves FChecked alone, so switching back to Yes/No shows the last answer again.
    SetActionCode(FAcX ? TActionCode::acCFX : TActionCode::acCF);
    SetText(Value ? IntToStr(FMaxValue) : "0");
    Font()->SetColor(clWindowText);
}

std::string TPduAutUctEdit::GetConfigValue() const {
    // Yes is what the edit holds, whichever word the text catalogue gives it.
    if (FCheck)
        return FChecked ? "A" : "N";
    const std::string text = GetText();
    if (FAcX && text.empty())
        return "   ";
    double value = 0;
    if (!TryStrToFloat(text, value))
        return "000";
    // Padded with leading zeros: "7" gives "007", while "1234" stays as it is.
    return FormatFloat("000", value);
}

bool TPduAutUctEdit::IsValid(const std::string& Text) {
    if (!FCheck) {
        if (Text.empty()) {
            if (!FAcX)
                SetText("0");
        } else {
            // A text that is no whole number is refused, not raised.
            int value = 0;
            if (!TryStrToInt(Text, value))
                return false;
            // A number too large is corrected, not refused: with a maximum of 30, "45" becomes
            // "30".
            if (value > FMaxValue)
                FillMaximum();
        }
        // Reads the edit again, because the lines above may have replaced the text that was passed
        // in.
        return TGuptaEdit::IsValid(GetText());
    }
    return TGuptaEdit::IsValid(Text);
}

void TPduAutUctEdit::SetName(const std::string& NewName) {
    TGuptaEdit::SetName(NewName);
    UpdateDisplay(FChecked);
}

void TPduAutUctEdit::Loaded() {
    TGuptaEdit::Loaded();
    UpdateDisplay(FChecked);
}

void TPduAutUctEdit::CreateWnd() {
    TGuptaEdit::CreateWnd();
    if (ComponentState().Contains(csDesigning))
        SetWidth(27);
}

void TPduAutUctEdit::KeyPress(char& Key) {
    // Handled keys are zeroed so that no character lands in the word shown. Enter and Escape pass
    // through to the base; other keys, Backspace included, only beep.
    if (FCheck && !ReadOnly()) {
        switch (Key) {
        case 'A':
        case 'a':
            SetYes();
            Key = 0;
            break;
        case 'N':
        case 'n':
            SetNo();
            Key = 0;
            break;
        case ' ':
            // Goes by the word shown, so a text other than NoText turns to No.
            if (GetText() == NoText)
                SetYes();
            else
                SetNo();
            Key = 0;
            break;
        case '\n':
        case '\r':
        case 27: break;
        default:
            MessageBeep(0);
            Key = 0;
            break;
        }
    } else if (Key == '-') {
        Key = 0;
    }
    TGuptaEdit::KeyPress(Key);
}

void TPduAutUctEdit::KeyDown(Word& Key, TShiftState Shift) {
    // Delete sends no character message, so KeyPress could not stop it from eating into the word.
    if (Key == VK_DELETE && FCheck && !ReadOnly()) {
        MessageBeep(0);
        Key = 0;
    } else if (Key == VK_F5 && !FCheck) {
        FillMaximum();
    }
    TGuptaEdit::KeyDown(Key, Shift);
}
