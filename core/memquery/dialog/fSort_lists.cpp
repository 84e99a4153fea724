// The sort dialog's two lists: moving columns between them, reordering the
// chosen ones, their directions, drawing a row and the focus.

#include "fSort.h"

#include "KelScreen.h"

#include <algorithm>

namespace {

// A row lifted out of the right list while it is rebuilt. The field pointer is carried along and
// not owned, so the direction stays with its column.
struct TRow {
    std::string Text;
    TObject* Field;
};

// The numbers come out in ascending order. Callers depend on that when they take front() and
// back() as the bounds of the selection and when they delete from the end.
std::vector<int> SelectedRows(TListBox* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->Items()->Count(); ++i)
        if (list->Selected(i))
            rows.push_back(i);
    return rows;
}

}  // namespace

void TfrmSort::MoveRows(TListBox* From, TListBox* To, bool SelectedOnly) {
    std::vector<int> rows;
    if (SelectedOnly) {
        rows = SelectedRows(From);
    } else {
        for (int i = 0; i < From->Items()->Count(); ++i)
            rows.push_back(i);
    }
    // The rows are copied while the source is still whole, so the collected numbers fit. The field
    // objects are shared by pointer, so each column keeps its direction on the way.
    for (int row : rows)
        To->Items()->AddObject(From->Items()->Strings(row), From->Items()->Objects(row));
    // Deleting runs from the bottom up. With rows 0 and 2 chosen, 2 goes first and 0 is still
    // right; the other way round, the old row 2 would already have become row 1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        From->Items()->Delete(*it);
    // The remembered row of the list left behind goes back with each row
    // taken from it.
    int& remembered = From == lbLeft ? FLeftRow : FRightRow;
    remembered = std::max(0, remembered - static_cast<int>(rows.size()));
    if (From->Items()->Count() > 0)
        ++remembered;
}

void TfrmSort::VpravoClick(TObject*) {
    MoveRows(lbLeft, lbRight, true);
    // The focus stays with the list the rows came from, so several columns can be moved one after
    // another. It follows the move because it selects a row among those that remain.
    SetFocusLR(true);
    SetInfoText();
}

void TfrmSort::VlevoClick(TObject*) {
    MoveRows(lbRight, lbLeft, true);
    SetFocusLR(false);
    SetInfoText();
}

void TfrmSort::VpravoAllClick(TObject*) {
    MoveRows(lbLeft, lbRight, false);
    SetInfoText();
}

void TfrmSort::VlevoAllClick(TObject*) {
    MoveRows(lbRight, lbLeft, false);
    SetInfoText();
}

void TfrmSort::MoveSelectedRightRows(int Target) {
    const std::vector<int> selected = SelectedRows(lbRight);
    if (selected.empty() || (Target >= selected.front() && Target <= selected.back()))
        return;
    const int count = lbRight->Items()->Count();
    // Splits the rows into the selected and the others, each in its old sequence. Selected rows
    // that were apart therefore land next to each other.
    std::vector<TRow> moving, staying;
    for (int i = 0; i < count; ++i) {
        TRow row{lbRight->Items()->Strings(i), lbRight->Items()->Objects(i)};
        (lbRight->Selected(i) ? moving : staying).push_back(row);
    }
    const int n = static_cast<int>(moving.size());
    // Upwards the first moved row lands on the target, downwards the last
    // one, and never beyond the end.
    const int first = Target < selected.front() ? Target : std::min(Target, count - 1) - (n - 1);
    // With five rows, rows 0 and 1 selected and Target 3, first is 3 - 1 = 2. The two rows go
    // after two of the three staying ones and end at 2 and 3, the last of them on the target.
    staying.insert(staying.begin() + first, moving.begin(), moving.end());
    TStrings* items = lbRight->Items();
    items->BeginUpdate();
    items->Clear();
    for (const TRow& row : staying)
        items->AddObject(row.Text, row.Field);
    items->EndUpdate();
    // Clearing the list dropped the selection, so the moved rows are selected again. Repeated
    // clicks on the arrow buttons can then carry the same block further.
    lbRight->SetItemIndex(first);
    for (int i = first; i < first + n; ++i)
        lbRight->SetSelected(i, true);
    lbRight->Invalidate();
}

void TfrmSort::NahoruClick(TObject*) {
    const std::vector<int> selected = SelectedRows(lbRight);
    // A block that already holds the first row stays where it is; otherwise the row just above it
    // is the target, which moves the block up by one.
    if (!selected.empty() && selected.front() > 0)
        MoveSelectedRightRows(selected.front() - 1);
    FRightRow = lbRight->ItemIndex();
    SetInfoText();
}

void TfrmSort::DoluClick(TObject*) {
    const std::vector<int> selected = SelectedRows(lbRight);
    if (!selected.empty() && selected.back() < lbRight->Items()->Count() - 1)
        MoveSelectedRightRows(selected.back() + 1);
    FRightRow = lbRight->ItemIndex();
    SetInfoText();
}

void TfrmSort::SetDirections(TSortDirection Direction) {
    for (int row : SelectedRows(lbRight))
        FieldOf(lbRight, row).Direction = Direction;
    // The captions do not change with the direction, so the list has no cause to repaint by itself
    // and the arrows would stay as they were.
    lbRight->Invalidate();
    SetInfoText();
}

void TfrmSort::AscClick(TObject*) { SetDirections(sdAscending); }

void TfrmSort::DescClick(TObject*) { SetDirections(sdDescending); }

void TfrmSort::ToggleDirections() {
    const std::vector<int> selected = SelectedRows(lbRight);
    // Each selected row flips by itself, so a mixed selection stays mixed: ascending and
    // descending become descending and ascending.
    for (int row : selected) {
        TSortField& field = FieldOf(lbRight, row);
        field.Direction = field.Direction == sdAscending ? sdDescending : sdAscending;
    }
    if (!selected.empty())
        lbRight->Invalidate();
}

void TfrmSort::lbRightDblClick(TObject*) { ToggleDirections(); }

void TfrmSort::SetInfoText() {
    std::string text;
    for (int row = 0; row < lbRight->Items()->Count(); ++row) {
        if (row > 0)
            text += ",";
        text += lbRight->Items()->Strings(row);
    }
    std::string shortened;
    // The canvas must carry the label's font before the text is measured, or the shortened text
    // would be fitted to the wrong letter widths.
    lbJMCF->Canvas()->Font()->Assign(lbJMCF->Font());
    ShortenTextToWidth(lbJMCF->Canvas(), text, lbJMCF->Width(), shortened);
    lbJMCF->SetCaption(shortened);
}

void TfrmSort::SetFocusLR(bool Left) {
    // Focusing a list enters it, and entering a list focuses it.
    if (FFocusing)
        return;
    FFocusing = true;
    // Clears the flag on each way out, the early return for an empty list included. A flag left
    // set would turn later focus changes into no-ops.
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{FFocusing};
    TListBox* taken = Left ? lbLeft : lbRight;
    TListBox* other = Left ? lbRight : lbLeft;
    // An empty list has no row to select, so the other one takes over. When both are empty, the
    // count check below ends the call.
    if (taken->Items()->Count() == 0)
        std::swap(taken, other);
    // Selected rows remain in one list at a time, so the move and direction commands do not act on
    // leftovers in the other.
    other->ClearSelection();
    if (taken->CanFocus())
        taken->SetFocus();
    taken->ClearSelection();
    const int count = taken->Items()->Count();
    if (count == 0)
        return;
    int& remembered = taken == lbLeft ? FLeftRow : FRightRow;
    // Moves can leave the remembered row past the end: 4 in a list of four rows becomes 3. The
    // count check above has to come first, since clamping needs an upper bound of at least 0.
    const int row = std::clamp(remembered, 0, count - 1);
    taken->SetItemIndex(row);
    taken->SetSelected(row, true);
}

void TfrmSort::lbLeftEnter(TObject*) { SetFocusLR(true); }

void TfrmSort::lbRightEnter(TObject*) { SetFocusLR(false); }

void TfrmSort::lbLeftClick(TObject*) { FLeftRow = lbLeft->ItemIndex(); }

void TfrmSort::lbRightClick(TObject*) { FRightRow = lbRight->ItemIndex(); }

void TfrmSort::lbLeftDragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
    Accept = Source == lbRight;
}

void TfrmSort::lbRightDragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
    // The right list also accepts its own rows, which reorders them. The left list does not, since
    // its order comes from sorting.
    Accept = Source == lbLeft || Source == lbRight;
}

void TfrmSort::lbLeftDragDrop(TObject*, TObject* Source, int, int) {
    if (Source == lbRight)
        VlevoClick(this);
}

void TfrmSort::lbRightDragDrop(TObject*, TObject* Source, int X, int Y) {
    if (Source == lbLeft) {
        // Columns from the left are appended at the end whatever row they were dropped on; the
        // drop position counts for moves within the right list.
        VpravoClick(this);
        return;
    }
    if (Source != lbRight)
        return;
    // Below the last row counts as one past it.
    MoveSelectedRightRows(lbRight->ItemAtPos({X, Y}, false));
    SetInfoText();
}

void TfrmSort::DrawRow(TListBox* List, int Index, const TRect& Rect, TOwnerDrawState) {
    TCanvas* canvas = List->Canvas();
    // The background is filled before the index check, so a call for a row that does not exist
    // still leaves a clean area and does not look up a field.
    canvas->FillRect(Rect);
    if (Index < 0 || Index >= List->Items()->Count())
        return;
    const TBitmap* arrow = FieldOf(List, Index).Direction == sdAscending ? FAscBitmap.get() : FDescBitmap.get();
    int width = 0;
    if (arrow) {
        // Red is transparent: the row's background shows through.
        canvas->Draw(Rect.Left + 2, Rect.Top, arrow);
        width = arrow->Width();
    }
    canvas->TextOut(Rect.Left + width + 6, Rect.Top, List->Items()->Strings(Index));
}

void TfrmSort::lbLeftDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    DrawRow(lbLeft, Index, Rect, State);
}

void TfrmSort::lbRightDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    DrawRow(lbRight, Index, Rect, State);
}
