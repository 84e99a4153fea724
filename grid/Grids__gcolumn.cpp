// The plain column object of a columns grid.
#include "Grids_p.h"

#include "KelInputKinds.h"

TGridGColumn::TGridGColumn(TComponent* AOwner) : TComponent(AOwner) {}

TGridGColumn::~TGridGColumn() = default;

TGridGColumn* TGridGColumn::CreateForGrid(TComponent* AOwner, TColumnsGrid* Grid, const std::string& FieldName,
                                          int Index) {
    auto* Column = Create<TGridGColumn>(AOwner);
    try {
        Column->FieldName = FieldName;
        Column->SourceFieldName = FieldName;
        Column->Index = Index;
        Column->SetStringGrid_(Grid);
        TFlagScope Renaming(Column->Renaming);
        Column->SetName(Grid->ColumnComponentName(FieldName));
    } catch (...) {
        Column->Free();
        throw;
    }
    return Column;
}

void TGridGColumn::SetName(const std::string& NewName) { ChangeName(NewName); }

void TGridGColumn::SetStringGrid_(TColumnsGrid* Grid) {
    if (FStringGrid_ == Grid)
        return;
    if (FStringGrid_)
        RemoveFreeNotification(FStringGrid_);
    FStringGrid_ = Grid;
    if (Grid)
        FreeNotification(Grid);
}

void TGridGColumn::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FStringGrid_)
        FStringGrid_ = nullptr;
}

void TGridGColumn::SetDisplayWidth(int Value) {
    if (Value == FDisplayWidth)
        return;
    FDisplayWidth = Value;
    if (FStringGrid_ && FVisible && !FStringGrid_->ComponentState().Contains(csLoading))
        FStringGrid_->SetColWidths(FStringGrid_->FixedCols() + Index, Value);
    if (OnChangeDisplayWidth)
        OnChangeDisplayWidth(this, this);
    if (FStringGrid_ && FStringGrid_->OnChangeColumnDisplayWidth)
        FStringGrid_->OnChangeColumnDisplayWidth(FStringGrid_, this);
}

void TGridGColumn::SetVisible(bool Value) {
    if (Value == FVisible)
        return;
    FVisible = Value;
    if (FStringGrid_ && !FStringGrid_->ComponentState().Contains(csLoading))
        FStringGrid_->ShowColumn(this, Value);
    if (OnChangeVisible)
        OnChangeVisible(this, this);
    if (FStringGrid_)
        FStringGrid_->DoChangeColumnVisible(this);
}

void TGridGColumn::SetTitle(const std::string& Value) {
    FTitle = Value;
    if (FStringGrid_ && !FStringGrid_->ComponentState().Contains(csLoading))
        FStringGrid_->SetColumnTitle(FStringGrid_->FixedCols() + Index, Value);
}

void TGridGColumn::SetLong(bool Value) {
    FLong = Value;
    if (FStringGrid_)
        FStringGrid_->FindLongColumn();
}

void TGridGColumn::SetDisplayFormat(const std::string& Value) {
    if (Value == FDisplayFormat)
        return;
    FDisplayFormat = Value;
    if (OnChangeDisplayFormat)
        OnChangeDisplayFormat(this, this);
    if (FStringGrid_ && FStringGrid_->OnChangeColumnDisplayFormat)
        FStringGrid_->OnChangeColumnDisplayFormat(FStringGrid_, this);
}

void TGridGColumn::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    TitleAlignment = Value;
}

std::string TGridGColumn::GetCellText(int ARow) const {
    return FStringGrid_ ? FStringGrid_->GetCells(FStringGrid_->FixedCols() + Index, ARow) : std::string();
}

std::string TGridGColumn::GetCellDisplayText(int ARow) const {
    const std::string Text = GetCellText(ARow);
    return NoDisplayFormat ? Text : FormatValue(FDisplayFormat, Text);
}

std::string TGridGColumn::FormatValue(const std::string&, const std::string& Text) const { return Text; }

void TGridGColumn::ValidateCellText(const std::string&, bool&) {}

bool TGridGColumn::EditTextStep(const std::string&) { return false; }

bool TGridGColumn::AcceptsKey(char& Key) const {
    return CharAllowedForKind(Key, InputKind) != '\0';
}

bool TGridGColumn::IsCurrentValueValid() { return true; }

void TGridGColumn::ResetEntryState() {
    EntryText.clear();
    CodeListButtonPressed = false;
}
