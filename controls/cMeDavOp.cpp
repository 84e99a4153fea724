/*
 * Colours a memo by its batch-correction mode and hands its lines out as one string. Entering mode
 * 1 saves the lines, and later changes are compared with that copy; in the other modes it only
 * matters whether there is text.
 */
#include "cMeDavOp.h"

#include "cEdDavOp.h"

TGuptaMemoDavOpr::TGuptaMemoDavOpr(TComponent* AOwner)
    : TMemo(AOwner), FSavedLines(std::make_unique<TStringList>()) {}

TGuptaMemoDavOpr::~TGuptaMemoDavOpr() = default;

void TGuptaMemoDavOpr::SetMode(Byte AMode) {
    FMode = AMode;
    switch (AMode) {
    case 0: SetColor(DavOprNormalColor); break;
    case 1:
        // AddStrings appends, so the lines saved before have to go first.
        FSavedLines->Clear();
        FSavedLines->AddStrings(*Lines());
        SetColor(DavOprUnchangedColor);
        break;
    case 2: SetColor(DavOprUnchangedColor); break;
    }
}

void TGuptaMemoDavOpr::SetValue(const std::string& Value) { SetText(Value); }

std::string TGuptaMemoDavOpr::GetValue() const {
    // Lines "a" and "b" give six characters, as the last line gets its CR LF too; no lines give an
    // empty string.
    std::string value;
    const TStrings* lines = Lines();
    for (int i = 0; i < lines->Count(); ++i)
        value += (*lines)[i] + "\r\n";
    return value;
}

void TGuptaMemoDavOpr::GetValueAndLength(int& Length, std::string& Value) const {
    Value = GetValue();
    Length = static_cast<int>(Value.size());
}

bool TGuptaMemoDavOpr::LinesDifferFromSaved() const {
    const TStrings* lines = Lines();
    if (lines->Count() != FSavedLines->Count())
        return true;
    for (int i = 0; i < lines->Count(); ++i)
        if ((*lines)[i] != (*FSavedLines)[i])
            return true;
    return false;
}

void TGuptaMemoDavOpr::Change() {
    TMemo::Change();
    ColourDavOprChange(this, FMode, FMode == 1 ? LinesDifferFromSaved() : !GetText().empty(), ClearValue);
}

void TGuptaMemoDavOpr::KeyDown(Word& Key, TShiftState Shift) {
    TMemo::KeyDown(Key, Shift);
    // Tested after the base call, so a key handler that zeroes Key also prevents the toggle.
    if (Key == VK_DELETE && FMode == 2 && GetText().empty())
        ToggleDavOprClear(this, ClearValue);
}
