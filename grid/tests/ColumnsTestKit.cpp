/*
 * Builds a form with one columns grid and brings it into the states tests start from. Lay has to
 * come before Fill, which goes through the laid-out columns and makes each text from a field name
 * and a row number. RefusalProbes listens through hooks that are shared rather than owned by a
 * grid.
 */
#include "ColumnsTestKit.h"

#include "WinSound.h"

namespace gridkit {

ColumnsForm::ColumnsForm(int Width, int Height) : Host(Width, Height) {
    Host.Form->SetName("frm");
    // The form is passed as the owner and frees the grid, so ColumnsForm keeps a plain pointer and
    // never deletes it.
    Grid = new TColumnsGrid(Host.Form.get());
    Grid->SetName("gr");
    Grid->SetParent(Host.Form.get());
    Grid->SetBounds(0, 0, Width, Height);
}

void ColumnsForm::Lay(std::initializer_list<const char*> Names) {
    TStringList List;
    for (const char* Name : Names)
        List.Add(Name);
    Grid->SetListColumn(&List);
}

std::vector<std::string> ColumnsForm::Names() const {
    std::vector<std::string> Result;
    for (int I = 0; I < Grid->ListColumn()->Count(); ++I)
        Result.push_back(Grid->ListColumn()->Get(I));
    return Result;
}

void ColumnsForm::Fill(int Count) {
    for (int R = 1; R <= Count; ++R)
        Grid->AppendRecord(-1, false);
    for (int R = 1; R <= Count; ++R)
        for (int I = 0; I < Grid->ColumnCount(); ++I)
            Grid->SetCells(Grid->FixedCols() + I, R, Grid->GetColumn(I)->FieldName + std::to_string(R));
}

void ColumnsForm::StartEditing() {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing});
    Host.Activate();
    Grid->SetFocus();
    Pump();
}

void EditCell(TColumnsGrid* Grid, int ACol, int ARow, const std::string& Text) {
    Grid->FocusCell(ACol, ARow, true);
    Grid->SetCells(ACol, ARow, Text);
    Grid->SetEditorMode(true);
    Grid->InplaceEditor()->SetSelStart(static_cast<int>(Text.size()));
    Pump();
}

RefusalProbes::RefusalProbes() {
    SetGridHintBubbleHooks({[this](TWinControl*, int Kind) { Bubbles.push_back(Kind); }, [this] { ++BubblesClosed; }});
    SetMessageBeepListener([this](UINT) { ++Beeps; });
}

RefusalProbes::~RefusalProbes() {
    // The hooks hold this object's address, so they must be gone before it is.
    SetGridHintBubbleHooks({});
    SetMessageBeepListener(nullptr);
}

}  // namespace gridkit
