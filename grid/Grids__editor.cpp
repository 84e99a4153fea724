// The in-place editor: placed over the current cell and widened across the
// following columns when its text outgrows the cell; navigation keys go to
// the grid, pastes are checked against the current column.
#include "Grids_p.h"

#include "Clipbrd.h"
#include "Forms.h"
#include "KelErrors.h"
#include "KelInputKinds.h"
#include "WinFocus.h"
#include "WinWindow.h"
#include "uTypeCheck.h"

#include <chrono>

// Edits the current cell in place: the control takes its mask, text and length limit from the
// grid, is laid over the cell by UpdateLoc, and reports changes through EditChanged. Keys pass the
// grid's handlers first, and one set to 0 on the way does not reach the edit control. KeyPress
// measures the text together with the coming character and, when that does not fit, keeps the
// character in FPendingKey for UpdateLoc to count. The filling, placing, hiding and key methods
// use FGrid without a test, so the grid must be set before them.
std::int64_t GridMessageTime() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TInplaceEdit_::TInplaceEdit_(TComponent* AOwner) : TMaskEdit(AOwner) {
    SetCtl3D(false);
    SetTabStop(false);
    SetBorderStyle(bsNone);
    SetVisible(false);
}

TInplaceEdit_::~TInplaceEdit_() = default;

void TInplaceEdit_::UpdateContents() {
    // Raised for the whole fill, so that the Change calls caused by SetText do not reach
    // FGrid->EditChanged.
    TFlagScope Updating(FUpdatingContents);
    // The old text goes before the mask changes; otherwise the new cell's mask would meet the
    // former cell's text.
    SetText("");
    SetEditMask(FGrid->GetEditMask(FGrid->Col(), FGrid->Row()));
    // The whole text arrives; the limit applies to what is typed next.
    SetMaxLength(0);
    SetText(FGrid->GetEditText(FGrid->Col(), FGrid->Row()));
    SetMaxLength(FGrid->GetEditLimit());
}

// The edit control keeps its text 2 pixels from the edges and scrolls the
// caret into view by itself.
void TInplaceEdit_::BoundsChanged() {}

void TInplaceEdit_::UpdateLoc(const TRect& Loc, bool Redraw) {
    // A rectangle starting at 0 although there are fixed columns or rows, or one higher than its
    // row, is no place for the editor: with a row height of 20, a Loc of height 25 hides it.
    if (Loc.IsEmpty() || (FGrid->FixedCols() > 0 && Loc.Left == 0 && Loc.Right > Loc.Left) ||
        (FGrid->FixedRows() > 0 && Loc.Top == 0 && Loc.Bottom > Loc.Top) ||
        FGrid->GetRowHeights(FGrid->Row()) < Loc.Bottom - Loc.Top) {
        Hide();
        return;
    }
    HandleNeeded();
    Redraw = Redraw || !Visible();
    // Repaints the area the editor is about to leave; the call after BoundsChanged covers the new
    // one.
    InvalidateEdit();
    char Pending = 0;
    // The typed character is not in Text() yet. It is counted once and the flag dropped, so later
    // calls measure the text alone.
    if (FPendingKeyFlag) {
        FPendingKeyFlag = false;
        Pending = FPendingKey;
    }
    int Width = 0;
    if (FGrid->CellTextFits(Text(), Pending, Width, Loc)) {
        SetBoundsRect(Loc);
    } else {
        int EndCol = 0;
        // The text has to reach Loc.Left + Width, for example 100 + 130 = 230. The search starts
        // at the column after the current one, and the editor widens to the edge it returns; its
        // height stays that of the cell.
        const int Right = FGrid->ColRightEdgeAt(FGrid->Col() + 1, FGrid->Row(), Loc.Left + Width, EndCol);
        SetBounds(Loc.Left, Loc.Top, Right - Loc.Left, Loc.Bottom - Loc.Top);
    }
    SetVisible(true);
    BoundsChanged();
    if (Redraw)
        InvalidateEdit();
    if (FGrid->Focused())
        ::SetFocus(Handle());
}

void TInplaceEdit_::Hide() {
    if (!HandleAllocated() || !Visible())
        return;
    InvalidateEdit();
    // The grid takes the focus first: a focused editor that is hidden hands
    // it to the next control of the form, and the grid, losing it, would
    // close its editor.
    if (Focused())
        ::SetFocus(FGrid->Handle());
    SetBounds(0, 0, 0, 0);
    SetVisible(false);
}

void TInplaceEdit_::InvalidateEdit() {
    Invalidate();
    FGrid->InvalidateClientRect(BoundsRect());
}

void TInplaceEdit_::Deselect() {
    SetSelStart(static_cast<int>(Text().size()));
}

bool TInplaceEdit_::EditCanModify() { return FGrid->CanEditModify(); }

// Both caret tests want an empty selection, so an arrow key pressed over selected text stays in
// the editor. In an empty cell both are true and either arrow leaves it.
bool TInplaceEdit_::CaretAtStart() const { return SelStart() == 0 && SelLength() == 0; }

bool TInplaceEdit_::CaretAtEnd() const {
    return SelStart() == static_cast<int>(Text().size()) && SelLength() == 0;
}

void TInplaceEdit_::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_DELETE)
        HideGridHintBubble();
    try {
        // A handler that sets Key to 0 ends the matter: no case below matches 0, and the test
        // after the switch returns.
        FGrid->EditorKeyDown(Key, Shift, Text());
    } catch (const std::exception& e) {
        throw EKel(24001, e);
    }
    auto SendToGrid = [&] {
        FGrid->KeyDown(Key, Shift);
        // Cleared after the grid has acted, so that neither OnKeyDown nor the edit control handles
        // the same key again.
        Key = 0;
    };
    const bool Ctrl = Shift.Contains(ssCtrl);
    const bool NoModifier = !Shift.Contains(ssShift) && !Ctrl && !Shift.Contains(ssAlt);
    switch (Key) {
    case VK_TAB:
        if (!Shift.Contains(ssAlt))
            SendToGrid();
        break;
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: SendToGrid(); break;
    case VK_LEFT:
        if (CaretAtStart())
            SendToGrid();
        break;
    case VK_RIGHT:
        if (CaretAtEnd())
            SendToGrid();
        break;
    case VK_HOME:
        if (Ctrl || CaretAtStart())
            SendToGrid();
        break;
    case VK_END:
        if (Ctrl || CaretAtEnd())
            SendToGrid();
        break;
    case VK_INSERT:
        // Plain Insert belongs to the grid. Shift+Insert is a paste and is dropped when the cell
        // may not be modified.
        if (NoModifier)
            SendToGrid();
        else if (Shift == TShiftState{ssShift} && !FGrid->CanEditModify())
            Key = 0;
        break;
    case VK_DELETE:
        if (!FGrid->CanEditModify())
            Key = 0;
        break;
    }
    if (Key == 0)
        return;
    if (FGrid->OnKeyDown)
        FGrid->OnKeyDown(FGrid, Key, Shift);
    if (Key != 0)
        TMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEdit_::KeyPress(char& Key) {
    FGrid->KeyPress(Key);
    // Taken as unsigned, a character such as 0xE9 is 233 and counts as printable; as a signed char
    // it would be negative and slip under the limit of 32.
    auto Code = static_cast<unsigned char>(Key);
    if (Code >= 32 && !FGrid->CanEditAcceptKey(Key)) {
        Key = 0;
        MessageBeep();
    }
    // Read again, because Key may be 0 by now or replaced by another character.
    Code = static_cast<unsigned char>(Key);
    switch (Code) {
    case 9:
    case 10:
    case 27: Key = 0; break;
    case 13:
        // Enter toggles between the whole text selected and the caret at its end.
        if (SelStart() == 0 && SelLength() == static_cast<int>(Text().size()))
            Deselect();
        else
            SelectAll();
        Key = 0;
        break;
    default:
        // Backspace (8), Ctrl+V (22) and Ctrl+X (24) change the text and so need the check below;
        // other control characters go straight to the edit control.
        if (Code != 8 && Code != 22 && Code != 24 && Code < 32)
            break;
        if (!FGrid->CanEditModify()) {
            Key = 0;
            break;
        }
        {
            const TRect Bounds = BoundsRect();
            const std::string Whole = Text();
            // A fully selected text will be replaced by the key, so only the new character is
            // measured. A partial selection still counts as the whole text.
            const std::string Kept = SelLength() == static_cast<int>(Whole.size()) ? std::string() : Whole;
            // A text at its length limit takes no more characters.
            const char Pending =
                MaxLength() > 0 && static_cast<int>(Kept.size()) < MaxLength() ? Key : static_cast<char>(0);
            int Width = 0;
            if (!FGrid->CellTextFits(Kept, Pending, Width, Bounds)) {
                // Both are set before the move, because the character enters the text only in
                // TMaskEdit::KeyPress below.
                FPendingKeyFlag = true;
                FPendingKey = Key;
                Move(Bounds);
            }
        }
        break;
    }
    if (Key != 0)
        TMaskEdit::KeyPress(Key);
}

void TInplaceEdit_::KeyUp(Word& Key, TShiftState Shift) { FGrid->KeyUp(Key, Shift); }

void TInplaceEdit_::DblClick() { FGrid->DblClick(); }

void TInplaceEdit_::Change() {
    TMaskEdit::Change();
    // Filling the editor for a cell is no change of the cell.
    if (!FUpdatingContents)
        FGrid->EditChanged();
}

LRESULT TInplaceEdit_::DialogCode() const {
    // As a multi-line edit it wants Enter and Esc too.
    LRESULT Code = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    if (FGrid && FGrid->Options().Contains(goTabs))
        Code |= DLGC_WANTTAB;
    return Code;
}

void TInplaceEdit_::Paste(TMessage& Message) {
    if (!EditCanModify())
        return;
    // The middle button pastes the text selected elsewhere, checked alike.
    const std::string Pasted =
        Message.WParam == PASTE_SELECTION ? Clipboard()->SelectionText() : Clipboard()->AsText();
    TCustomGrid_::TColumnTraits Traits;
    if (!Pasted.empty() && FGrid->GetColumnTraits(FGrid->Col(), Traits)) {
        // Only the pasted piece is tested, first its characters and then its value as a whole, not
        // the text it will form with what the cell already holds.
        if (!TextAllowedForKind(Pasted, Traits.CharClass) ||
            (CheckedDataKind(Traits.DataKind) && !CheckValueByType(Pasted, Traits.DataKind, false))) {
            MessageBeep();
            return;
        }
    }
    FGrid->BeforePaste();
    TMaskEdit::WndProc(Message);
}

void TInplaceEdit_::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        // The grid stays the form's active control while its editor has the focus.
        if (TCustomForm* Form = GetParentForm(this))
            Form->SetFocusedControl(FGrid);
        return;
    case WM_KILLFOCUS:
        // WParam names the window that receives the focus, so the flag is set only when focus goes
        // from the editor to its own grid.
        if (FGrid->HandleAllocated() && reinterpret_cast<HWND>(Message.WParam) == FGrid->Handle())
            FGrid->FFocusFromEditor = true;
        break;
    case WM_LBUTTONDOWN:
        // A press soon enough after FClickTime becomes a double click: with a limit of 500 ms, one
        // 300 ms later does. The time is then zeroed, so the next press is not measured against it
        // again.
        if (GridMessageTime() - FClickTime < static_cast<std::int64_t>(GetDoubleClickTime()))
            Message.Msg = WM_LBUTTONDBLCLK;
        FClickTime = 0;
        break;
    case WM_MOUSEWHEEL:
        if (FGrid->HandleAllocated())
            SendMessage(FGrid->Handle(), WM_MOUSEWHEEL, Message.WParam, Message.LParam);
        break;
    case WM_PASTE: Paste(Message); return;
    case WM_CUT:
    case WM_CLEAR:
        // Cut and clear can arrive as messages without any key press, so the test in KeyPress does
        // not cover them.
        if (!EditCanModify())
            return;
        break;
    case CM_SHOWINGCHANGED: return;
    }
    TMaskEdit::WndProc(Message);
}
