// The grid's side of the in-place editor: when it is made, filled, shown
// and hidden and where its text goes; the messages the grid posts to itself
// after focus and size changes; the geometry of the text overflow.
#include "Grids_p.h"

#include "Forms.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelTexts.h"
#include "uTypeCheck.h"

namespace {

// A local static is built at its first use, so hooks can be installed during start-up whatever the
// order in which the units are initialised.
TGridHintBubbleHooks& BubbleHooks() {
    static TGridHintBubbleHooks Hooks;
    return Hooks;
}

// The bubble that tells why a text does not suit the data kind.
int BubbleKindOf(TDataType Kind) {
    // The result picks the text in ShowGridHintBubble: dtDate gives 3 and so text 438. Kinds not
    // listed give 0, for which the control's own hint is shown.
    switch (Kind) {
    case dtSmallint:
    case dtInteger:
    case dtFloat:
    case dtDecimal: return 2;
    case dtDate:
    case dtDateTime: return 3;
    case dtTime: return 4;
    default: return 0;
    }
}

}  // namespace

void SetGridHintBubbleHooks(TGridHintBubbleHooks Hooks) { BubbleHooks() = std::move(Hooks); }

void ShowGridHintBubble(TWinControl* Control, int Kind) {
    if (BubbleHooks().Show) {
        BubbleHooks().Show(Control, Kind);
        return;
    }
    // Slot 0 is a filler that lets Kind index directly; the range test below keeps other kinds
    // away from the table.
    static constexpr int Texts[] = {0, 158, 437, 438, 439, 546};
    std::string Text = Kind >= 1 && Kind <= 5 ? GetText(Texts[Kind]) : Control->Hint();
    MessageBeep();
    if (!Text.empty())
        ShowMessageDlg(Text, "", TMsgDlgType::mtWarning, 0, {TMsgDlgBtn::mbOK});
}

void HideGridHintBubble() {
    if (BubbleHooks().Hide)
        BubbleHooks().Hide();
}

// ---- the editor's life ----

bool TCustomGrid_::CanEditShow() {
    // FEditorMode alone does not show the editor. goAlwaysShowEditor stands in only for the focus
    // condition, and goRowSelect rules the editor out even with goEditing.
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode && !Designing() &&
           HandleAllocated() && (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

// An editor that already stands on the current cell is only placed again, not refilled, so text
// being typed survives the call.
void TCustomGrid_::UpdateEdit() {
    if (!CanEditShow())
        return;
    auto Fill = [this] {
        FInplaceCol = FCurrent.X;
        FInplaceRow = FCurrent.Y;
        FInplaceEdit->UpdateContents();
        // A limit of -1 marks a text that must not be changed; any other value, 0 included, allows
        // it.
        FCanEditModify = FInplaceEdit->MaxLength() != -1;
        FInplaceEdit->SelectAll();
    };
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetGrid(this);
        FInplaceEdit->SetParent(this);
        Fill();
    } else if (FCurrent.X != FInplaceCol || FCurrent.Y != FInplaceRow) {
        // Stores the text in the cell being left. It has to precede Fill, which overwrites the
        // coordinates of that cell.
        HideEdit();
        Fill();
    }
    // Asked again because the steps above run overridable hooks, which may have changed the
    // conditions.
    if (CanEditShow()) {
        FInplaceEdit->ShowAt(CellRect(FCurrent.X, FCurrent.Y));
        TColumnTraits Traits;
        if (GetColumnTraits(FCurrent.X, Traits) && FInplaceEdit->CharCase() != Traits.CharCase)
            FInplaceEdit->SetCharCase(Traits.CharCase);
    }
}

void TCustomGrid_::ShowEditor() {
    // Must come first, since CanEditShow tests it and UpdateEdit would otherwise return at once.
    FEditorMode = true;
    UpdateEdit();
    try {
        ReformatCurrentCell();
        if (FInplaceEdit)
            EditingStarted(GetCells(FCurrent.X, FCurrent.Y));
    } catch (const std::exception& e) {
        // Wraps only failures of the calls in the try block; what UpdateEdit throws goes up
        // unchanged.
        throw EKel(24002, e);
    }
}

// Returns false and changes nothing when the text does not suit the column's kind, so callers must
// heed the result. HideEdit, used on loss of focus, makes no such check.
bool TCustomGrid_::HideEditor() {
    TColumnTraits Traits;
    // An empty text is no value to convert: a number cell may be left empty.
    if (FInplaceEdit && FInplaceCol != -1 && GetColumnTraits(FInplaceCol, Traits) && CheckedDataKind(Traits.DataKind) &&
        !FInplaceEdit->Text().empty() && !CheckValueByType(FInplaceEdit->Text(), Traits.DataKind, false)) {
        // Emptying the text here would lose what was typed: the editor stays
        // open with it and the bubble says why it cannot close.
        ShowGridHintBubble(FInplaceEdit, BubbleKindOf(Traits.DataKind));
        return false;
    }
    // Cleared before hiding, so that an UpdateEdit reached from the text write cannot show the
    // editor again.
    FEditorMode = false;
    HideEdit();
    SetCodeListButtonEnabled(false);
    return true;
}

void TCustomGrid_::SetEditorMode(bool Value) {
    if (!Value) {
        HideEditor();
        return;
    }
    ShowEditor();
    // UpdateEdit selects the whole text when it fills the editor; without this the next typed
    // character would replace it.
    if (FInplaceEdit)
        FInplaceEdit->Deselect();
}

void TCustomGrid_::ShowEditorChar(char Ch) {
    ShowEditor();
    // Posted to the editor's queue instead of handled here. The cast stops sign extension: byte
    // 0xE8 arrives as 232 and not as a huge value.
    if (FInplaceEdit)
        PostMessage(FInplaceEdit->Handle(), WM_CHAR, static_cast<unsigned char>(Ch), 0);
}

void TCustomGrid_::HideEdit() {
    if (!FInplaceEdit)
        return;
    // Has to run while the coordinates still name the cell; once they are -1, UpdateText does
    // nothing.
    UpdateText();
    FInplaceCol = -1;
    FInplaceRow = -1;
    FInplaceEdit->Hide();
}

void TCustomGrid_::UpdateText() {
    if (FInplaceCol != -1 && FInplaceRow != -1 && FInplaceEdit)
        SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
}

// With the coordinates gone, UpdateEdit sees a changed cell and refills the editor from it. Text
// not yet stored is dropped.
void TCustomGrid_::InvalidateEditor() {
    FInplaceCol = -1;
    FInplaceRow = -1;
    UpdateEdit();
}

void TCustomGrid_::EditChanged() {
    if (!FInplaceEdit)
        return;
    UpdateText();
    if (EditTextChanged(FCurrent.X, FCurrent.Y, FInplaceEdit->Text()))
        UpdateText();
}

void TCustomGrid_::CharMessage(TMessage& Message) {
    const auto Ch = static_cast<unsigned char>(Message.WParam & 0xFF);
    // Backspace (8) and characters from 32 up open the editor; others, such as 13 or 27, take the
    // default path.
    if (FOptions.Contains(goEditing) && (Ch == 8 || Ch >= 32) && CanShowEditor(FCurrent.X, FCurrent.Y)) {
        ShowEditorChar(static_cast<char>(Ch));
        return;
    }
    TCustomControl::WndProc(Message);
}

// ---- focus and size ----

void TCustomGrid_::FocusReceived() {
    // Read and cleared at once, so the flag covers a single focus message.
    const bool FromEditor = FFocusFromEditor;
    FFocusFromEditor = false;
    if (FromEditor)
        return;
    InvalidateRect(Selection());
    if (HandleAllocated())
        PostMessage(Handle(), WM_GRIDUPDATEEDIT, 0, 0);
}

void TCustomGrid_::FocusLost(HWND To) {
    // Focus going to the grid's own editor is no loss; hiding here would close the editor just as
    // it is entered.
    if (FInplaceEdit && FInplaceEdit->HandleAllocated() && To == FInplaceEdit->Handle())
        return;
    InvalidateRect(Selection());
    HideEdit();
}

void TCustomGrid_::Resize() {
    TCustomControl::Resize();
    UpdateScrollRange();
    if (HandleAllocated())
        PostMessage(Handle(), WM_GRIDRESIZED, 0, 0);
}

void TCustomGrid_::ResizedMessage() {
    ClampInView(FCurrent);
    const int LastVisibleRow = FTopLeft.Y + VisibleRowCount() - 1;
    if (FCurrent.Y == LastVisibleRow) {
        InvalidateRow(FCurrent.Y);
    } else if (!Focused()) {
        const int LastVisibleCol = FTopLeft.X + VisibleColCount() - 1;
        InvalidateCell(LastVisibleCol, FCurrent.Y);
        InvalidateCell(LastVisibleCol + 1, FCurrent.Y);
    }
}

void TCustomGrid_::FontChanged() {
    if (FInplaceEdit)
        FInplaceEdit->SetFont(Font());
    TCustomControl::FontChanged();
}

// ---- text overflow ----

bool TCustomGrid_::CellTextFits(const std::string& Text, char Ch, int& Width, const TRect& Rect) {
    TCanvas* C = Canvas();
    // The canvas may still carry another font, which would give a wrong width.
    C->Font()->Assign(Font());
    // A #0 of a caller without a pending character adds nothing to the width.
    Width = C->TextWidth(Ch ? Text + Ch : Text) + 4;
    if (Rect.Width() < Width) {
        // Cuts the width off 5 pixels short of the grid's edge: left 100, needed 250 and grid
        // width 300 give 195.
        if (Rect.Left + Width > this->Width())
            Width = this->Width() - Rect.Left - 5;
        return false;
    }
    return true;
}

// With right edges at 50, 100 and 150, a start at column 0 and X 120 give EndCol 2 and 150. The
// search takes in one column past the last full one and settles for it when none reaches X.
int TCustomGrid_::ColRightEdgeAt(int StartCol, int ARow, int X, int& EndCol) const {
    const int Last = LastFullVisibleCol() + 1;
    for (int C = StartCol; C <= Last; ++C) {
        const TRect R = CellRect(C, ARow);
        if (R.Right >= X) {
            EndCol = C;
            return R.Right;
        }
    }
    EndCol = Last;
    return CellRect(Last, ARow).Right;
}

// When the overflow column's text does not fit, the result spans from that column to the row's
// end, whichever ACol was asked for.
TRect TCustomGrid_::OverflowCellRect(int ACol, int ARow) {
    const int O = GetOverflowCol();
    if (O >= FTopLeft.X && O < FColCount) {
        int Width = 0;
        if (!CellTextFits(GetCells(O, ARow), 0, Width, CellRect(O, ARow)))
            return GridRectToScreenRect(TGridRect{O, ARow, FColCount - 1, ARow}, true);
    }
    return CellRect(ACol, ARow);
}

void TCustomGrid_::InvalidateOverflow(int ARow) {
    const int O = GetOverflowCol();
    if (O < FTopLeft.X || O >= FColCount || !HandleAllocated())
        return;
    int Width = 0;
    if (!CellTextFits(GetCells(O, ARow), 0, Width, CellRect(O, ARow)))
        InvalidateRect(TGridRect{O, ARow, FColCount - 1, ARow});
}

void TCustomGrid_::InvalidateAllOverflow() {
    const int O = GetOverflowCol();
    if (O < FTopLeft.X || O >= FColCount)
        return;
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    // The loop ends at the last fully visible row.
    for (int R = FTopLeft.Y; R <= DrawInfo.Vert.LastFullVisibleCell; ++R)
        InvalidateOverflow(R);
}

// ---- messages ----

void TCustomGrid_::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GRIDUPDATEEDIT: UpdateEdit(); return;
    case WM_GRIDRESIZED: ResizedMessage(); return;
    case WM_CHAR: CharMessage(Message); return;
    case WM_SETFOCUS:
        TCustomControl::WndProc(Message);
        FocusReceived();
        return;
    case WM_KILLFOCUS:
        TCustomControl::WndProc(Message);
        FocusLost(reinterpret_cast<HWND>(Message.WParam));
        return;
    case WM_LBUTTONDOWN:
        TCustomControl::WndProc(Message);
        // Tested after the base has handled the press, which may have created the editor.
        if (FInplaceEdit)
            FInplaceEdit->SetClickTime(GridMessageTime());
        return;
    case WM_TIMER:
        if (Message.WParam == 1)
            DragTimer();
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The low word of WParam is the scroll code, the high word the thumb position.
        ModifyScrollBar(Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, static_cast<int>(Message.WParamLo()),
                        static_cast<int>(Message.WParamHi()));
        return;
    case WM_ERASEBKGND:
        // The erased background took the overflowing texts along.
        TCustomControl::WndProc(Message);
        InvalidateAllOverflow();
        return;
    case CM_WANTSPECIALKEY:
        // Claims Enter while editing is on, so that the form's default button does not take it.
        if (FOptions.Contains(goEditing) && Message.WParam == VK_RETURN) {
            Message.Result = 1;
            return;
        }
        break;
    }
    TCustomControl::WndProc(Message);
}
