// The columns grid and its columns as saved layouts see them.

#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "Grids_p.h"

#include <algorithm>

namespace {

// Presents a grid column as a TLayoutColumn by passing the calls on to the column, so changes made
// through it take effect on the column itself. The grid hands these objects out by column index or
// by place in FColumnOrder, and can reorder that list. Marks for columns sized or moved by the
// user are set on the column and read and cleared through the same object.
class TGridColumnLayout : public TLayoutColumn {
public:
    explicit TGridColumnLayout(TGridGColumn* Column) : FColumn(Column) {}

    std::string GetListColumnName() const override { return FColumn->GetListColumnName(); }
    TActionCode ActionCode() const override { return FColumn->ActionCode(); }
    bool Configure() const override { return FColumn->Configure; }
    TDataType DataKind() const override { return FColumn->DataKind; }
    int Index() const override { return FColumn->Index(); }
    int DisplayWidth() const override { return FColumn->DisplayWidth(); }
    void SetDisplayWidth(int Value) override { FColumn->SetDisplayWidth(Value); }
    bool Visible() const override { return FColumn->Visible(); }
    void SetVisible(bool Value) override { FColumn->SetVisible(Value); }
    void SetTitle(const std::string& Value) override {
        if (Value != FColumn->Title())
            FColumn->SetTitle(Value);
    }
    void SetDisplayFormat(const std::string& Value) override { FColumn->SetDisplayFormat(Value); }
    void SetReadOnlyByConfig(bool Value) override { FColumn->SetReadOnlyByConfig(Value); }
    void SetSkip(bool Value) override { FColumn->SetSkip(Value); }
    void MoveToIndex(int NewIndex, bool Notify) override { FColumn->MoveToIndex(NewIndex, Notify); }
    TCfgColumnRec& LayoutRec() override { return FColumn->LayoutRec; }
    int InitialOrder() const override { return FColumn->InitialOrder; }
    void SetInitialOrder(int Value) override { FColumn->InitialOrder = Value; }
    bool ResizedByUser() const override { return FColumn->ResizedByUser; }
    bool MovedByUser() const override { return FColumn->MovedByUser; }
    void ClearUserMarks() override {
        FColumn->ResizedByUser = false;
        FColumn->MovedByUser = false;
    }

private:
    TGridGColumn* FColumn;
};

}  // namespace

// The caller owns the result, which keeps a plain pointer to the column, so the column must
// outlive it.
std::unique_ptr<TLayoutColumn> MakeColumnLayout(TGridGColumn* Column) {
    return std::make_unique<TGridColumnLayout>(Column);
}

TLayoutColumn* TColumnsGrid::LayoutColumn(int Index) {
    TGridGColumn* Column = GetColumn(Index);
    return Column ? Column->Layout() : nullptr;
}

TLayoutColumn* TColumnsGrid::LayoutOrderAt(int Place) {
    if (Place < 0 || Place >= static_cast<int>(FColumnOrder.size()))
        return nullptr;
    return FColumnOrder[Place]->Layout();
}

void TColumnsGrid::MoveInLayoutOrder(TLayoutColumn* Column, int Place) {
    // The search compares addresses, so it relies on Layout() returning the same object for a
    // column each time.
    const auto At = std::ranges::find_if(FColumnOrder, [Column](TGridGColumn* C) { return C->Layout() == Column; });
    if (At == FColumnOrder.end() || Place < 0 || Place >= static_cast<int>(FColumnOrder.size()))
        return;
    // Copied first, as erase invalidates the iterator. Place is the final position: moving A to 2
    // in A B C D leaves B C D and then gives B C A D. The highest Place, size - 1, is the end of
    // the shortened list, where insert is still valid.
    TGridGColumn* Moved = *At;
    FColumnOrder.erase(At);
    FColumnOrder.insert(FColumnOrder.begin() + Place, Moved);
}

void TColumnsGrid::LayoutChanged() {}

void TColumnsGrid::ColumnSizedByUser(int ACol) {
    if (TGridGColumn* Column = ColumnAt(ACol))
        Column->ResizedByUser = true;
}

void TColumnsGrid::ColumnMovedByUser(int ACol) {
    if (TGridGColumn* Column = ColumnAt(ACol))
        Column->MovedByUser = true;
}
