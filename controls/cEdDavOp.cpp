/*
 * Colours a batch-correction field by what will be written, from the mode, the text and the clear
 * mark.
 */
#include "cEdDavOp.h"

void ColourDavOprChange(TControl* Control, Byte Mode, bool Changed, bool& ClearValue) {
    if (Mode != 1 && Mode != 2)
        return;
    if (Changed) {
        Control->SetColor(DavOprWrittenColor);
        // New content cancels the mark, so emptying the field again shows it as unchanged, not as
        // cleared.
        ClearValue = false;
    } else {
        Control->SetColor(ClearValue ? DavOprClearedColor : DavOprUnchangedColor);
    }
}

void ToggleDavOprClear(TControl* Control, bool& ClearValue) {
    ClearValue = !ClearValue;
    Control->SetColor(ClearValue ? DavOprClearedColor : DavOprUnchangedColor);
}

void TGuptaEditDavOpr::SetMode(Byte AMode) {
    FMode = AMode;
    switch (AMode) {
    case 0: SetColor(DavOprNormalColor); break;
    case 1:
        // Change compares later text with this copy in mode 1.
        FSavedText = GetText();
        SetColor(DavOprUnchangedColor);
        break;
    case 2: SetColor(DavOprUnchangedColor); break;
    }
}

void TGuptaEditDavOpr::Change() {
    const std::string text = GetText();
    ColourDavOprChange(this, FMode, FMode == 1 ? text != FSavedText : !text.empty(), ClearValue);
    TGuptaEdit::Change();
}

void TGuptaEditDavOpr::KeyDown(Word& Key, TShiftState Shift) {
    // The base runs first and may change Key, which is tested only afterwards. A second Delete
    // takes the mark back.
    TGuptaEdit::KeyDown(Key, Shift);
    if (Key == VK_DELETE && FMode == 2 && GetText().empty())
        ToggleDavOprClear(this, ClearValue);
}
