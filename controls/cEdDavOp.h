#pragma once
// TGuptaEditDavOpr, the data-bound edit of a batch correction: its
// background tells which fields will be written (mode 1, one record: the
// text differs from the one it had; mode 2, many records: the text is not
// empty, or the empty field is marked red by Delete to be cleared).

#include "CGuptaEd.h"

#include <string>

// The backgrounds of the batch-correction fields.
inline constexpr TColor DavOprNormalColor = clWhite;     // mode 0
inline constexpr TColor DavOprUnchangedColor = clBtnFace;  // nothing will be written
inline constexpr TColor DavOprWrittenColor = clLime;     // the value will be written
inline constexpr TColor DavOprClearedColor = clRed;      // the empty value will be written

class TGuptaEditDavOpr : public TGuptaEdit {
public:
    using TGuptaEdit::TGuptaEdit;

    // 0 normal, 1 correction of one record, 2 of many; other values are only
    // stored. Never changes ClearValue.
    void SetMode(Byte AMode);
    Byte Mode() const { return FMode; }
    const std::string& SavedText() const { return FSavedText; }

    bool ClearValue = false;

protected:
    void Change() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    Byte FMode = 0;
    std::string FSavedText;
};

// The colouring both batch-correction controls share: the background after a
// change (Changed: the content differs from the saved one in mode 1, is not
// empty in mode 2), and after Delete on an empty field in mode 2.
void ColourDavOprChange(TControl* Control, Byte Mode, bool Changed, bool& ClearValue);
void ToggleDavOprClear(TControl* Control, bool& ClearValue);
