// The grid column while its cell is edited: the typed-key filter by value
// type, the keys into the code list, the completion of dates, times and
// slashed numbers while typing, and the validation of a value.
#include "Grids_p.h"

#include "FormatSettings.h"
#include "Forms.h"
#include "KelDates.h"
#include "SysStrings.h"
#include "uTCiseln.h"
#include "uTypeCheck.h"

namespace {

// The cell editor as the time completion reads and writes it.
class TEditorTimeAccess : public TTimeEditAccess {
public:
    explicit TEditorTimeAccess(TInplaceEdit_* Edit) : FEdit(Edit) {}
    std::string GetText() const override { return FEdit->Text(); }
    void SetText(const std::string& Text) override { FEdit->SetText(Text); }
    int GetSelStart() const override { return FEdit->SelStart(); }
    void SetSelStart(int Position) override { FEdit->SetSelStart(Position); }
    void SelectAll() override { FEdit->SelectAll(); }

private:
    TInplaceEdit_* FEdit;
};

void PutCaretAtEnd(TInplaceEdit_* Edit) { Edit->SetSelStart(static_cast<int>(Edit->Text().size())); }

bool IsDigitChar(char Ch) { return Ch >= '0' && Ch <= '9'; }

// Input kind 24: six digits, or a number of six digits, "/" and more.
bool IsSlashedNumberForm(const std::string& Text) {
    // Only length and the presence of a slash are tested: "123456" and "123456/7" pass, while
    // "1234567" and "123456/" with their seven characters do not. Digits are not checked.
    return Text.size() == 6 || (Text.size() >= 8 && Text.find('/') != std::string::npos);
}

}  // namespace

bool TGridGColumn::AcceptsKey(char& Key) const {
    switch (DataKind) {
        case dtSmallint:
        case dtInteger: return Key == '+' || Key == '-' || IsDigitChar(Key);
        case dtFloat:
        case dtDecimal: {
            const char Separator = FormatSettings.DecimalSeparator;
            // The key is replaced in place, so with a decimal comma a typed "." arrives as ",".
            // Where the character stands in the text is not judged here; the whole value is tested
            // in ValidateValue.
            if ((Key == '.' || Key == ',') && Key != Separator)
                Key = Separator;
            return Key == '+' || Key == '-' || IsDigitChar(Key) || Key == 'E' || Key == 'e' || Key == Separator;
        }
        default: return true;
    }
}

void TGridGColumn::EditorKeyDown(Word& Key, TShiftState Shift, const std::string& Text) {
    ApplyCodeListConfig();
    // The key is consumed even when the browser is already open and no second one appears.
    if (FEngine && Key == VK_F5 && Shift.Empty() && CodeListEnabled) {
        OpenCodeListByKey();
        Key = 0;
    }
    // Enter opens the list only from an empty cell; otherwise it keeps its usual meaning. A key
    // zeroed by the branch above does not match here.
    if (FEngine && Key == VK_RETURN && FCiselnik->OpenOnEnter() && Text.empty() && CodeListEnabled) {
        OpenCodeList();
        Key = 0;
    }
}

void TGridGColumn::EditingStarted(const std::string& Text) {
    // The base for every later test of whether the value was changed during this edit.
    EntryText = Text;
    if (FEngine)
        SetCodeListButtonEnabled(true);
    ApplyCodeListConfig();
    // Posted, so that the editor finishes showing before the list opens.
    if (FEngine && FCiselnik->AutoOpen() && Text.empty() && !IsBrowserShown() && CodeListEnabled &&
        FStringGrid_)
        PostMessage(FStringGrid_->Handle(), WM_CODELISTOPEN, 0, 0);
}

bool TGridGColumn::EditTextStep(const std::string& NewText) {
    bool Result = false;
    TInplaceEdit_* Edit = Editor();
    if (FStringGrid_ && Edit) {
        if (DataKind == dtDate && !FDisplayFormat.empty()) {
            // Both early returns of the date branch leave the method, so the lookup and OnChange
            // at its end do not run for that step.
            const int Length = static_cast<int>(Edit->Text().size());
            // Typing in the middle of a date is left as it is.
            if (Length > Edit->SelStart())
                return false;
            std::string Completed = NewText;
            if (!NormalizeDateEditText(FDisplayFormat, Length, Completed, false))
                return false;
            Edit->SetText(Completed);
            PutCaretAtEnd(Edit);
            // A complete date, such as 10 characters for dd.mm.yyyy, is selected whole, so the
            // next key starts a new one.
            if (static_cast<int>(Completed.size()) == MaxLength)
                Edit->SelectAll();
            Result = true;
        } else if (DataKind == dtTime) {
            // Unlike the date, which is completed in a string and then set, the time is completed
            // directly in the editor, text and caret included.
            TEditorTimeAccess Access(Edit);
            if (NormalizeTimeEditText(Access, FDisplayFormat, MaxLength))
                Result = true;
        }
        // Applies when the seventh character was typed at the end: "1234567" becomes "123456/7".
        if (InputKind == 24 && Edit->Text().size() == 7 && Edit->SelStart() == 7 &&
            NewText.find('/') == std::string::npos && NewText.size() >= 7) {
            std::string Slashed = NewText;
            Slashed.insert(6, 1, '/');
            Edit->SetText(Slashed);
            PutCaretAtEnd(Edit);
            Result = true;
        }
    }
    if (!Designing()) {
        // IncrementalLocate reads the grid cell and not NewText, so the typed text must be in the
        // cell before this method is called.
        if (FEngine && !ReadOnly)
            IncrementalLocate();
        if (OnChange)
            OnChange(this);
    }
    return Result;
}

void TGridGColumn::ValidateCellText(const std::string& Text, bool& Valid) {
    Valid = ValidateValue(Text);
    if (Valid && !ReadOnly && OnValidateOk)
        OnValidateOk(Text, Text != EntryText);
    if (Valid && FEngine)
        SetCodeListButtonEnabled(false);
}

bool TGridGColumn::ValidateValue(const std::string& Typed) {
    std::string Text = Typed;
    // Three input kinds keep their outer blanks. For the others the trimmed text is also written
    // back to the cell, and the modified mark is restored so that trimming does not count as an
    // edit.
    if (!Text.empty() && InputKind != 0 && InputKind != 11 && InputKind != 19) {
        const std::string Trimmed = Trim(Text);
        if (Trimmed != Text && FStringGrid_) {
            TInplaceEdit_* Edit = Editor();
            const bool Modified = Edit && Edit->Modified();
            FStringGrid_->SetCells(GridCol(), FStringGrid_->Row(), Trimmed);
            if (Edit)
                Edit->SetModified(Modified);
        }
        Text = Trimmed;
    }
    // Tested before the button and read-only cases: while the browser is open the cell may not be
    // left at all.
    if (IsBrowserShown())
        return false;
    if (CodeListButtonPressed || ReadOnly)
        return true;
    ApplyCodeListConfig();
    if (Required && Text.empty()) {
        ShowBubble(1);
        return false;
    }
    // A lookup that failed during typing is repeated first, and only a code still missing goes to
    // InsertNewCode. When nothing is saved the flag is raised again, so the next attempt to leave
    // the cell repeats the check.
    if (ListCheckPending && !FCiselnik->NewDisabled() && !FCiselnik->NoValidation() && !LocateValue(Text)) {
        const bool Saved = InsertNewCode(Text);
        ListCheckPending = false;
        if (!Saved) {
            ListCheckPending = true;
            return false;
        }
    }
    // Reached with a changed value that is not in the list. False is returned even after a pick,
    // because OpenCodeList has then written the code and moved to the next cell itself. An
    // unchanged or empty value is not looked up.
    if (FEngine && !FCiselnik->NoValidation() && CodeListEnabled && Text != EntryText && !Text.empty() &&
        !LocateValue(Text)) {
        OpenCodeList();
        return false;
    }
    if (!Text.empty()) {
        if (!CheckValueByType(Text, DataKind, false)) {
            switch (DataKind) {
                case dtSmallint:
                case dtInteger:
                case dtFloat:
                case dtDecimal: ShowBubble(2); break;
                case dtDate:
                case dtDateTime: ShowBubble(3); break;
                case dtTime: ShowBubble(4); break;
                default: break;
            }
            return false;
        }
        if (InputKind == 18 && !IsYearInRange(Text)) {
            MessageBeep(0);
            return false;
        }
        if (InputKind == 24 && !IsSlashedNumberForm(Text)) {
            ShowBubble(5);
            return false;
        }
    }
    // Runs last, so it sees values that passed all tests above. An empty text reaches it too,
    // unless the column is required.
    if (OnValidate) {
        bool Res = true;
        OnValidate(this, Text, Text != EntryText, Res);
        if (!Res)
            return false;
    }
    return true;
}

bool TGridGColumn::IsCurrentValueValid() {
    if (!FEngine || !FStringGrid_ || !FStringGrid_->EditorMode() || !CodeListEnabled)
        return true;
    // More than a question: validation may trim the cell, show a bubble or open the code list.
    return ValidateValue(GetCellText(FStringGrid_->Row()));
}

void TGridGColumn::ResetEntryState() {
    // With the base empty, any text that is not empty counts as changed from now on.
    EntryText.clear();
    CodeListButtonPressed = false;
}

void TGridGColumn::ShowBubble(int Kind) {
    if (TInplaceEdit_* Edit = Editor(); Edit && BubbleHints)
        ShowGridHintBubble(Edit, Kind);
}
