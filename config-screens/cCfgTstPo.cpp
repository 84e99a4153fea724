/*
 * Builds two group boxes of document-number settings and keeps each as a short text of digits, one
 * character per control. The constructors take the module and its qualifiers, which Load and Save
 * later use to address parameters 800 and 801. Constructing a box does not read the stored value,
 * so the owner calls Load before the controls show it and Save to keep the changes. User changes
 * reach the owner through OnChange.
 */
#include "cCfgTstPo.h"

#include "Graphics.h"
#include "KelFiles.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "cConfig.h"

namespace {

// The parameter under group id 0 and the box's qualifiers, with no OP.
TConfigOvl& BoxParam(PIDG Descriptor, const std::string& DE, int RR, const std::string& RD) {
    // Loading and storing both go through here, so a box cannot read under one set of qualifiers
    // and write under another.
    return Config()->Param(Descriptor, 0, DE, RR, RD, "");
}

// A missing character reads as off, so an empty stored text clears both boxes of TCfgTSTPO1.
bool DigitOn(const std::string& Text, std::size_t Index) { return Index < Text.size() && Text[Index] == '1'; }

// A digit character as its value; 0 when missing or no digit.
int DigitAt(const std::string& Text, std::size_t Index) {
    if (Index >= Text.size() || Text[Index] < '0' || Text[Index] > '9')
        return 0;
    return Text[Index] - '0';
}

template <class T>
T* PlaceScaled(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
               int Height) {
    // Callers pass unscaled positions and sizes; scaling them beforehand would apply the factor
    // twice.
    return PlaceControl<T>(Owner, Parent, Name, ScalePixels(Left), ScalePixels(Top), ScalePixels(Width),
                           ScalePixels(Height));
}

void PlaceGroupBox(TGroupBox* Box, TWinControl* Parent, int Left, int Top, int Width, int Height) {
    Box->SetParent(Parent);
    Box->SetBounds(ScalePixels(Left), ScalePixels(Top), ScalePixels(Width), ScalePixels(Height));
    // Controls inside take over the parent's font by default, which is why the build methods set
    // clWindowText on each control they place.
    Box->Font()->SetColor(clNavy);
}

}  // namespace

std::string NumberCheckWord(const std::string& DE) {
    if (DE == "VFA")
        return ::GetText(2092);
    if (DE == "PFA")
        return ::GetText(2093);
    return ::GetText(2094);
}

// ---- TCfgTSTPO1 ----

TCfgTSTPO1::TCfgTSTPO1(TComponent* AOwner, TWinControl* AParent, int ALeft, int ATop, const std::string& ADE,
                       int ARR, const std::string& ARD)
    : TGroupBox(AOwner), DE(ADE), RR(ARR), RD(ARD) {
    PlaceGroupBox(this, AParent, ALeft, ATop, 425, 66);
    const std::string word = NumberCheckWord(DE);
    std::string caption = GetTextFmt(2098, {word});
    if (DE == "EPU")
        caption += " " + ::GetText(2127);
    SetCaption(caption + ":");
    BuildControls(word);
}

void TCfgTSTPO1::BuildControls(const std::string& Word) {
    // OnChange is looked up when the click comes, not when the lambda is made, so a handler
    // assigned after construction still fires.
    const TNotifyEvent changed = [this](TObject*) {
        if (OnChange)
            OnChange(this);
    };
    cbTstPO1_len = PlaceScaled<TCheckBox>(this, this, "cbTstPO1_len", 20, 20, 380, 17);
    cbTstPO1_len->Font()->SetColor(clWindowText);
    cbTstPO1_len->SetCaption(GetTextFmt(2099, {Word}));
    cbTstPO1_len->SetTabOrder(0);
    cbTstPO1_len->OnClick = changed;
    cbTstPO1_num = PlaceScaled<TCheckBox>(this, this, "cbTstPO1_num", 20, 40, 380, 17);
    cbTstPO1_num->Font()->SetColor(clWindowText);
    cbTstPO1_num->SetCaption(GetTextFmt(2100, {Word}));
    cbTstPO1_num->SetTabOrder(1);
    cbTstPO1_num->OnClick = changed;
}

void TCfgTSTPO1::Load() {
    // Character 0 is the length check and character 1 the check for a used number: "10" turns on
    // the first box only.
    const std::string stored = BoxParam(&IDG800, DE, RR, RD).GetAsString();
    cbTstPO1_len->SetChecked(DigitOn(stored, 0));
    cbTstPO1_num->SetChecked(DigitOn(stored, 1));
}

void TCfgTSTPO1::Save() {
    std::string text;
    text += cbTstPO1_len->Checked() ? '1' : '0';
    text += cbTstPO1_num->Checked() ? '1' : '0';
    BoxParam(&IDG800, DE, RR, RD).SetAsString(text);
}

bool TCfgTSTPO1::GetLengthCheck() const { return cbTstPO1_len->Checked(); }

void TCfgTSTPO1::SetLengthCheck(bool Value) {
    // A box already in the wanted state is left alone, so repeating a value sets nothing off.
    if (cbTstPO1_len->Checked() != Value)
        cbTstPO1_len->SetChecked(Value);
}

// ---- TCfgTSTPO2 ----

TCfgTSTPO2::TCfgTSTPO2(TComponent* AOwner, TWinControl* AParent, int ALeft, int ATop, const std::string& ADE,
                       int ARR, const std::string& ARD)
    : TGroupBox(AOwner), DE(ADE), RR(ARR), RD(ARD) {
    PlaceGroupBox(this, AParent, ALeft, ATop, 425, 80);
    SetCaption(::GetText(2101) + " " + ::GetText(2127) + ":");
    BuildControls();
}

void TCfgTSTPO2::BuildControls() {
    const TNotifyEvent changed = [this](TObject*) {
        if (OnChange)
            OnChange(this);
    };
    CheckBox = PlaceScaled<TCheckBox>(this, this, "cbTstPO2", 20, 25, 165, 17);
    CheckBox->SetCaption(::GetText(2102));
    CheckBox->Font()->SetColor(clWindowText);
    CheckBox->SetTabOrder(0);
    CheckBox->OnClick = changed;
    Label = PlaceScaled<TLabel>(this, this, "lblTstPO2", 20, 50, 180, 13);
    Label->SetCaption(::GetText(2103) + ":");
    Label->Font()->SetColor(clWindowText);
    ComboBox = PlaceScaled<TComboBox>(this, this, "cmbTstPO2", 205, 46, 190, 21);
    ComboBox->SetStyle(csDropDownList);
    ComboBox->Font()->SetColor(clWindowText);
    // The item index is the text number less 2104, and Save stores that index. A text inserted in
    // the middle would shift the meaning of stored digits.
    for (int text = 2104; text <= 2107; ++text)
        ComboBox->Items()->Add(::GetText(text));
    ComboBox->SetTabOrder(1);
    ComboBox->OnChange = changed;
}

void TCfgTSTPO2::Load() {
    const std::string stored = BoxParam(&IDG801, DE, RR, RD).GetAsString();
    // Any digit from 1 to 9 checks the box, though Save writes only 1. "13" checks it and selects
    // index 3; a missing second digit selects the first item.
    CheckBox->SetChecked(DigitAt(stored, 0) != 0);
    ComboBox->SetItemIndex(DigitAt(stored, 1));
}

void TCfgTSTPO2::Save() {
    std::string text;
    text += CheckBox->Checked() ? '1' : '0';
    const int index = ComboBox->ItemIndex();
    // No selection (-1) is stored as 0 and so comes back as the first item. One character holds
    // the index, which works up to 9.
    text += index > 0 ? static_cast<char>('0' + index) : '0';
    BoxParam(&IDG801, DE, RR, RD).SetAsString(text);
}

// Index 3 is text 2107, the end of the list filled in BuildControls; the two must change together.
bool TCfgTSTPO2::IsLastOptionSelected() const { return ComboBox->ItemIndex() == 3; }
