// TfrmCfg02: the opening and closing texts per document type on "Dle typu
// dokladu", kept as the four grids' rows joined by ";".
#include "fCfgSc02.h"

#include "CGuptaEd.h"
#include "Forms.h"
#include "Graphics.h"
#include "Grids__columnsgrid.h"
#include "KelLook.h"
#include "KelSpeedButton.h"
#include "cConfig.h"
#include "uSqlClause.h"
#include "uTCiseln.h"

namespace {

// The fixed column's look while the grid holds rows.
constexpr TColor kNumberCellColor = RGB(255, 255, 225);

// The text column follows the fixed ones, so with one fixed column it is column 1.
int DataColumn(TColumnsGrid* Grid) { return Grid->FixedCols(); }

}  // namespace

// Works upwards from the last row and stops at the first text, so rows "a", "", "b", "", "" become
// "a", "", "b". The blank row inside stays because it is part of the text's layout.
void TfrmCfg02::TrimTrailingEmptyRows(TColumnsGrid* Grid, int Column) {
    for (int row = Grid->RowCount() - 1; row >= Grid->FixedRows() && !Grid->Empty(); --row) {
        if (!Grid->GetCells(Column, row).empty())
            break;
        Grid->DeleteRecord(row, false);
    }
}

void TfrmCfg02::JoinGridRows(TColumnsGrid* Grid, int Column, std::string& Text) {
    Text.clear();
    if (Grid->Empty())
        return;
    // A separator goes before every row but the first, so "a", "", "b" give "a;;b", which
    // FillTextGrid turns back into three rows.
    for (int row = Grid->FixedRows(); row < Grid->RowCount(); ++row) {
        if (row > Grid->FixedRows())
            Text += ';';
        Text += Grid->GetCells(Column, row);
    }
}

void TfrmCfg02::FillTextGrid(TColumnsGrid* Grid, int Column, const std::string& Text) {
    Grid->ClearRows();
    if (Text.empty())
        return;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = Text.find(';', start);
        Grid->AppendRecord(-1, false);
        // For "a;;b" the pieces start at 0, 2 and 3, and the middle one is empty. At the last
        // piece end is npos, and substr cuts the oversized length at the end of the text.
        Grid->SetCells(Column, Grid->RowCount() - 1, Text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

// The texts go under the type the grids were filled from, and only while
// that type is still the selected one.
void TfrmCfg02::SaveDocTypeTexts() {
    if (TPDK.empty() || FTextsDocType != TPDK)
        return;
    for (const TTextGrid& text : TextGrids()) {
        // Trimming comes before the comparison, so blank rows left at the end don't count as a
        // change. The rows also disappear from the grid on screen.
        TrimTrailingEmptyRows(text.Grid, DataColumn(text.Grid));
        std::string joined;
        JoinGridRows(text.Grid, DataColumn(text.Grid), joined);
        if (ScreenParamEx(text.Descriptor).GetLongText(text.Item) == joined)
            continue;
        ScreenParamEx(text.Descriptor).SetLongText(text.Item, joined);
        // Reported per text, not per parameter: changing both the domestic and the foreign opening
        // text reports IDG174 twice.
        if (OnValueStored)
            OnValueStored(text.Descriptor);
    }
}

void TfrmCfg02::LoadDocTypeTexts() {
    for (const TTextGrid& text : TextGrids())
        FillTextGrid(text.Grid, DataColumn(text.Grid), ScreenParamEx(text.Descriptor).GetLongText(text.Item));
    // Set last, after the four grids are filled. If a fill fails while switching types, this still
    // names the old type, differs from TPDK, and SaveDocTypeTexts stores nothing.
    FTextsDocType = TPDK;
}

// The module code goes into the condition as a literal, whatever it holds.
void TfrmCfg02::edTpDkSetBeforeCiselnik(TObject*, bool&, bool) {
    TCiselnik& list = edTpDk->Ciselnik();
    list.SetDocTypeModule(DE);
    list.SetWhere("DE = " + SqlStringLiteral(DE));
}

void TfrmCfg02::edTpDkValidateOk(const std::string& Text, bool Validating) {
    // Must run before TPDK changes. Going from type A to B, the grids still belong to A and TPDK
    // is still A, so the edits are stored under A; after the assignment the types would differ and
    // the edits would be lost.
    SaveDocTypeTexts();
    TPDK = edTpDk->GetText();
    if (Validating && !Text.empty())
        LoadDocTypeTexts();
}

// ---- the grids ----

void TfrmCfg02::grdUTTUEnter(TObject* Sender) {
    // Opening the editor is posted, not done here, so that it happens after the current focus
    // change has been handled. The message carries the grid's address.
    PostMessage(Handle(), WM_DEFERREDENTER, 0, reinterpret_cast<LPARAM>(Sender));
    btnSmazRadek->SetEnabled(true);
}

void TfrmCfg02::grdUTTUExit(TObject*) { btnSmazRadek->SetEnabled(false); }

void TfrmCfg02::WMDeferredEnter(TMessage& Message) {
    auto* sender = reinterpret_cast<TObject*>(Message.LParam);
    // The address is checked against the four grids before it is cast, since the message arrives
    // later and holds only a number.
    if (!IsTextGrid(sender))
        return;
    auto* grid = static_cast<TColumnsGrid*>(sender);
    if (grid->CanShowEditorAt(grid->Col(), grid->Row()))
        grid->SetEditorMode(true);
}

void TfrmCfg02::WndProc(TMessage& Message) {
    if (Message.Msg == WM_DEFERREDENTER) {
        WMDeferredEnter(Message);
        return;
    }
    TfrmCfgBase::WndProc(Message);
}

void TfrmCfg02::grdUTTUBeforeFillRect(TObject* Sender, int ACol, int, TRect, TCanvas* Canvas) {
    auto* grid = static_cast<TColumnsGrid*>(Sender);
    if (ACol >= grid->FixedCols())
        return;
    // An empty grid still paints a row, so its number cell gets the plain window colours and looks
    // unused.
    Canvas->Brush()->SetColor(grid->Empty() ? clWindow : kNumberCellColor);
    Canvas->Font()->SetColor(grid->Empty() ? clWindowText : clBlack);
}

void TfrmCfg02::grdUTTUBeforeWriteText(TObject* Sender, std::string& DrawText, int ACol, int ARow) {
    auto* grid = static_cast<TColumnsGrid*>(Sender);
    if (ACol >= grid->FixedCols())
        return;
    // Numbers count from 1 at the first data row: with no fixed rows, row 0 shows "1".
    DrawText = grid->Empty() ? std::string() : std::to_string(ARow - grid->FixedRows() + 1);
}

void TfrmCfg02::grdUTTUNewRecord(TObject* Sender, int NewRow) { static_cast<TColumnsGrid*>(Sender)->InvalidateCell(0, NewRow); }

void TfrmCfg02::grdUTTUDelRecord(TObject* Sender, int) {
    auto* grid = static_cast<TColumnsGrid*>(Sender);
    // When one row remains, it may be the blank one of a grid just emptied, so its number cell is
    // repainted to drop the number and the colour.
    if (grid->RowCount() == 1)
        grid->InvalidateCell(0, grid->FixedRows());
}

void TfrmCfg02::grdUTTUQuitGrid(TObject* Sender, bool GoForward_) {
    FocusNextControl(this, static_cast<TWinControl*>(Sender), GoForward_);
}

void TfrmCfg02::btnSmazRadekClick(TObject*) {
    // The focused control decides which of the four grids loses its current row; with the focus
    // elsewhere, or nowhere, nothing is deleted.
    TWinControl* active = ActiveControl();
    if (!IsTextGrid(active))
        return;
    auto* grid = static_cast<TColumnsGrid*>(active);
    if (!grid->Empty())
        grid->DeleteRecord(grid->Row(), true);
}
