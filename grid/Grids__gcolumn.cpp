// The grid column: construction, the binding to a column kind, the setters
// and their events, moving, the read-only state, renaming and cell access.
#include "Grids_p.h"

#include "CQueryZ.h"
#include "Conversions.h"
#include "DateTime.h"
#include "Dialogs.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "MaskUtils.h"
#include "SqlLiterals.h"
#include "SysExceptions.h"
#include "SysStrings.h"
#include "FillCiselnik.h"
#include "uTCiseln.h"
#include "uTypeCheck.h"

namespace {

const std::string LineBreak = "\n\r";

// A failure of a conversion raises the first code, any other the second.
template <class Step>
auto Converted(int ConvertCode, int OtherCode, Step&& Do) {
    // The conversion handler has to stand first, since the general one would catch its exceptions
    // as well. The original exception is passed on as the cause.
    try {
        return Do();
    } catch (const EConvertError& E) {
        throw EKel(ConvertCode, E);
    } catch (const std::exception& E) {
        throw EKel(OtherCode, E);
    }
}

}  // namespace

// MakeColumnCodeListOwner only stores the pointer, so it can be given a column that is still under
// construction.
TGridGColumn::TGridGColumn(TComponent* AOwner)
    : TComponent(AOwner),
      FCiselnik(std::make_unique<TCiselnik>()),
      FCodeListOwner(MakeColumnCodeListOwner(this)),
      FLayout(MakeColumnLayout(this)) {}

TGridGColumn::~TGridGColumn() = default;

TGridGColumn* TGridGColumn::CreateForGrid(TComponent* AOwner, TColumnsGrid* Grid, const std::string& AFieldName,
                                          int AIndex) {
    auto* Column = Create<TGridGColumn>(AOwner);
    try {
        {
            // SetName skips the grid's column list while this flag is up. Without it the naming
            // would fail with 24104, because no grid is attached yet.
            TFlagScope Naming(Column->Renaming);
            Column->SourceFieldName = AFieldName;
            Column->SetName(Grid->ColumnComponentName(AFieldName));
        }
        Column->AdjustDisplayText = true;
        // The fields are written directly and before the grid is attached, so no change events
        // fire and the grid is not touched.
        Column->FIndex = AIndex;
        Column->FDisplayWidth = Grid->DefaultColWidth();
        Column->FTitleColor = clNavy;
        Column->SetStringGrid_(Grid);
        Column->Configure = true;
        // A field of no kind keeps its own name.
        Column->FieldName = AFieldName;
        // The kind is looked up by name: field "ABC" asks for "acABC". Zero or less means that
        // there is none. A kind that is found replaces the FieldName set above with its own.
        const int Kind = ActionCodeValue("ac" + AFieldName);
        if (Kind > 0)
            Column->SetActionCode(static_cast<TActionCode>(Kind));
    } catch (...) {
        // Free also takes the half-built column away from its owner, so a failed creation leaves
        // nothing behind.
        Column->Free();
        throw;
    }
    return Column;
}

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
    if (Operation != opRemove)
        return;
    // Neither grid nor engine is owned here. Clearing the pointers when either is destroyed is
    // what makes the null tests in the other methods reliable.
    if (AComponent == FStringGrid_)
        FStringGrid_ = nullptr;
    if (AComponent == FEngine)
        FEngine = nullptr;
}

// FIndex counts from the first column that is not fixed: with 1 fixed column, index 2 is grid
// column 3. Without a grid it is the index alone.
int TGridGColumn::GridCol() const { return (FStringGrid_ ? FStringGrid_->FixedCols() : 0) + FIndex; }

bool TGridGColumn::IsCurrentColumn() const { return FStringGrid_ && FStringGrid_->Col() == GridCol(); }

TInplaceEdit_* TGridGColumn::Editor() const { return FStringGrid_ ? FStringGrid_->InplaceEditor() : nullptr; }

// ---- the column kind ----

void TGridGColumn::TellUnknownKind(const std::string& SourceFiles) const { TellKindNotFound(Name(), SourceFiles); }

void TGridGColumn::SetActionCode(TActionCode Value) {
    if (Value == FActionCode)
        return;
    TActionCodeInfo Info;
    // Checked before anything is assigned, so an unknown kind leaves the column as it was.
    if (!GetActionCodeInfo(Value, Info)) {
        TellUnknownKind("dictionaries/ActionCodeList.inc" + LineBreak + "dictionaries/ActionCodeTable.inc");
        return;
    }
    FActionCode = Value;
    InputKind = Info.CharClass;
    CharCase = Info.CharCase;
    // Set before SetDisplayFormat, which tests the data type. The kind's own MaxLength is assigned
    // after it and replaces any length taken from the format.
    DataKind = Info.DataType;
    SetDisplayFormat(Info.DisplayFormat);
    Required = Info.Required;
    FieldName = Info.FieldName;
    MaxLength = Info.MaxLength;
    SetTitle(Info.Title);
    CodeListCaption = Info.Description;
    HasCodeList = Info.HasCodeList;
    SetAlignment(Info.Alignment);
    if (HasCodeList)
        SetupCodeList(Value);
}

// ---- setters ----

void TGridGColumn::SetDisplayWidth(int Value) {
    if (Value == FDisplayWidth)
        return;
    FDisplayWidth = Value;
    // A hidden column only remembers its width, and during loading the grid is left alone. The
    // events fire in either case, the column's own before the grid's.
    if (FStringGrid_ && FVisible && !FStringGrid_->ComponentState().Contains(csLoading))
        FStringGrid_->SetColWidths(GridCol(), Value);
    if (OnChangeDisplayWidth)
        OnChangeDisplayWidth(this);
    if (FStringGrid_ && FStringGrid_->OnChangeColumnDisplayWidth)
        FStringGrid_->OnChangeColumnDisplayWidth(FStringGrid_, this);
}

void TGridGColumn::SetVisible(bool Value) {
    if (Value == FVisible)
        return;
    // Stored before ShowColumn, so that the grid already sees the new state when it rearranges its
    // columns.
    FVisible = Value;
    if (FStringGrid_ && !FStringGrid_->ComponentState().Contains(csLoading)) {
        FStringGrid_->ShowColumn(this, Value);
        if (Designing() && FStringGrid_->FixedRows() > 0)
            FStringGrid_->InvalidateCell(GridCol(), 0);
    }
    if (OnChangeVisible)
        OnChangeVisible(this);
    if (FStringGrid_)
        FStringGrid_->DoChangeColumnVisible(this);
}

void TGridGColumn::SetTitle(const std::string& Value) {
    // There is no test for an equal value, so setting the same title again writes it to the grid
    // once more.
    FTitle = Value;
    if (FStringGrid_ && !FStringGrid_->ComponentState().Contains(csLoading))
        FStringGrid_->SetColumnTitle(GridCol(), Value);
}

void TGridGColumn::SetLong(bool Value) {
    if (Value == FLong)
        return;
    FLong = Value;
    if (FStringGrid_ && !Designing())
        FStringGrid_->FindLongColumn();
}

void TGridGColumn::SetDisplayFormat(const std::string& Value) {
    if (Value == FDisplayFormat)
        return;
    FDisplayFormat = Value;
    // The length comes from the format only while none is set: "dd.mm.yyyy" gives 10. A later,
    // longer format does not change it.
    if ((DataKind == dtDate || DataKind == dtTime || DataKind == dtDateTime) && MaxLength == 0 && !Value.empty())
        MaxLength = static_cast<int>(Value.size());
    if (FStringGrid_)
        FStringGrid_->InvalidateCol(GridCol());
    if (OnChangeDisplayFormat)
        OnChangeDisplayFormat(this);
    if (FStringGrid_ && FStringGrid_->OnChangeColumnDisplayFormat)
        FStringGrid_->OnChangeColumnDisplayFormat(FStringGrid_, this);
}

void TGridGColumn::SetAlignment(TAlignment Value) {
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    // The title follows the cells, so a title alignment of its own has to be set after this call.
    SetTitleAlignment(Value);
}

void TGridGColumn::SetTitleAlignment(TAlignment Value) {
    if (Value == TitleAlignment)
        return;
    TitleAlignment = Value;
    if (FStringGrid_ && FStringGrid_->FixedRows() > 0)
        FStringGrid_->InvalidateCell(GridCol(), 0);
}

void TGridGColumn::SetTitleColor(TColor Value) {
    if (Value == FTitleColor)
        return;
    FTitleColor = Value;
    if (FStringGrid_ && FStringGrid_->FixedRows() > 0)
        FStringGrid_->InvalidateCell(GridCol(), 0);
}

void TGridGColumn::MoveToIndex(int NewIndex, bool ByUser) {
    if (NewIndex == FIndex)
        return;
    if (FStringGrid_) {
        TColumnsGrid* Grid = FStringGrid_;
        if (Designing()) {
            // At design time every column that is not fixed is a valid target: 6 columns with 1
            // fixed allow 0 to 4. At run time the range ends with the visible columns, a hidden
            // column cannot be moved, and a violation raises 24098 instead of showing a message.
            if (NewIndex < 0 || NewIndex > Grid->ColCount() - 1 - Grid->FixedCols()) {
                ShowMessage("Index mimo rozsah viditelných sloupců !");
                return;
            }
        } else if (!FVisible || NewIndex < 0 || NewIndex > Grid->VisibleColumnCount() - 1) {
            throw EKel(24098);
        }
        // FIndex still holds the old place, which the grid needs as the source; the new one is
        // stored afterwards.
        Grid->MoveColumn(Grid->FixedCols() + FIndex, Grid->FixedCols() + NewIndex, ByUser);
    }
    FIndex = NewIndex;
    if (OnChangeIndex)
        OnChangeIndex(this);
    if (FStringGrid_ && FStringGrid_->OnChangeColumnIndex)
        FStringGrid_->OnChangeColumnIndex(FStringGrid_, this);
}

void TGridGColumn::ApplyReadOnly(bool Value, bool ByConfig) {
    if (Value != ReadOnly && FEngine && IsCurrentColumn()) {
        try {
            SetCodeListButtonEnabled(!Value);
        } catch (const std::exception& E) {
            throw EKel(24092, E);
        }
    }
    ReadOnly = Value;
    // Remembers a lock set by configuration, which ReleaseReadOnly then leaves in place.
    if (ByConfig)
        ReadOnlyByConfig = Value;
    if (OnChangeReadOnly)
        OnChangeReadOnly(this);
    if (FStringGrid_ && FStringGrid_->OnChangeColumnReadOnly)
        FStringGrid_->OnChangeColumnReadOnly(FStringGrid_, this);
    // What follows concerns only a cell of this column that is being edited now.
    if (!FStringGrid_ || !FStringGrid_->IsEditing() || !IsCurrentColumn())
        return;
    TColumnsGrid* Grid = FStringGrid_;
    // Locking closes an open editor. Unlocking opens one only where the grid allows it and has the
    // focus. Both clear the entry state, so the next edit starts from a fresh base.
    if (Value) {
        if (Grid->EditorMode())
            Grid->SetEditorMode(false);
        ResetEntryState();
    } else if (!Grid->EditorMode() && Grid->CanShowEditorAt(Grid->Col(), Grid->Row())) {
        if (Grid->Focused())
            Grid->SetEditorMode(true);
        ResetEntryState();
    }
}

void TGridGColumn::ReleaseReadOnly() {
    if (!ReadOnlyByConfig)
        ApplyReadOnly(false, false);
}

// ---- renaming ----

void TGridGColumn::SetName(const std::string& NewName) {
    // Copied before ChangeName, since the old name is needed to find the column's entry in the
    // list.
    const std::string OldName = Name();
    ChangeName(NewName);
    if (Renaming || ComponentState().Contains(csLoading) || OldName == NewName)
        return;
    try {
        // Thrown inside the try, so the caller receives it as the cause of a 24105.
        if (!FStringGrid_)
            throw EKel(24104);
        auto WithoutGridName = [this](std::string Text) {
            const std::string& GridName = FStringGrid_->Name();
            // Component names carry the grid's name: in a grid "Grid1", "Grid1ABC" is reduced to
            // "ABC". Only the first occurrence is removed.
            const std::size_t At = GridName.empty() ? std::string::npos : Text.find(GridName);
            if (At != std::string::npos)
                Text.erase(At, GridName.size());
            return Text;
        };
        const std::string OldField = WithoutGridName(OldName);
        TStrings* List = FStringGrid_->ListColumn();
        int Found = -1;
        // Stops at the first entry that matches, ignoring letter case.
        for (int I = 0; I < List->Count() && Found < 0; ++I)
            if (SameText(List->Get(I), OldField))
                Found = I;
        if (Found < 0)
            throw EKel(24104);
        const std::string NewField = WithoutGridName(NewName);
        List->Put(Found, NewField);
        FieldName = NewField;
    } catch (const std::exception& E) {
        throw EKel(24105, E);
    }
}

// ---- cells ----

std::string TGridGColumn::GetCellText(int ARow) const {
    return FStringGrid_ ? FStringGrid_->GetCells(GridCol(), ARow) : std::string();
}

void TGridGColumn::SetCellText(int ARow, const std::string& Text) {
    if (!FStringGrid_)
        return;
    // Read before the write, since the old text is gone afterwards. CellTextChanged is called even
    // for equal texts, with false.
    const std::string Old = GetCellText(ARow);
    FStringGrid_->SetCells(GridCol(), ARow, Text);
    FStringGrid_->CellTextChanged(ARow, Old != Text);
}

int TGridGColumn::GetCellAsInteger(int ARow) const {
    return Converted(24029, 24030, [&] {
        const std::string Text = GetCellText(ARow);
        // An empty cell counts as 0; StrToInt would raise an error on it.
        return Text.empty() ? 0 : StrToInt(Text);
    });
}

double TGridGColumn::GetCellAsFloat(int ARow) const {
    return Converted(24027, 24028, [&] {
        const std::string Text = GetCellText(ARow);
        return Text.empty() ? 0.0 : StrToFloat(Text);
    });
}

TDateTime TGridGColumn::GetCellAsDate(int ARow) const {
    return Converted(24307, 24308, [&] { return TextToDate(GetCellText(ARow)); });
}

std::string TGridGColumn::GetCellDisplayText(int ARow) const {
    const std::string Text = GetCellText(ARow);
    return Text.empty() ? Text : FormatValue(FDisplayFormat, Text);
}

std::string TGridGColumn::GetListColumnName() const {
    try {
        if (!FStringGrid_)
            throw EKel(24010);
        // The index serves as the list position too, so the list has to keep the same order as the
        // columns.
        return FStringGrid_->ListColumn()->Get(FIndex);
    } catch (const std::exception& E) {
        throw EKel(24026, E);
    }
}

std::string TGridGColumn::FormatValue(const std::string& Format, const std::string& Text) const {
    if (Format.empty() || Text.empty())
        return Text;
    // A text that cannot be converted is returned as it is, so one bad value does not stop the
    // drawing of the grid.
    try {
        switch (DataKind) {
            // The value holds no literals; the mask puts them in.
            case dtString: return FormatMaskText(Format + ";0;", Text);
            case dtSmallint:
            case dtInteger: return FormatFloat(Format, StrToInt(Text));
            case dtFloat:
            case dtDecimal: return FormatFloat(Format, StrToFloat(Text));
            case dtDate: return FormatDateTime(Format, TextToDate(Text));
            case dtTime: return FormatDateTime(Format, StrToTime(Text));
            case dtDateTime: return FormatDateTime(Format, TextToDateTime(Text));
            default: return Text;
        }
    } catch (const std::exception&) {
        return Text;
    }
}

std::string TGridGColumn::DrawnText(const std::string& Text) const {
    // The stored text is compared before formatting, so "0" is blank even with a format that would
    // show decimals, while a stored "0.00" is still drawn.
    if (WhiteSpaceZero && Text == "0")
        return {};
    return NoDisplayFormat ? Text : FormatValue(FDisplayFormat, Text);
}

// ---- the database grid's query column ----

void TGridGColumn::BindQueryColumn() {
    // Cleared first, so that no pointer to a field of a former query survives when nothing is
    // found. An index of 0 or more takes precedence over the name.
    QueryColumn = nullptr;
    if (!FStringGrid_)
        return;
    if (QueryColumnIndex >= 0)
        QueryColumn = FStringGrid_->SourceFieldAt(QueryColumnIndex);
    else if (!FieldName.empty())
        QueryColumn = FStringGrid_->SourceField(FieldName);
}

void TGridGColumn::FillCellFromQuery(int ARow) {
    if (!QueryColumn || !FStringGrid_)
        return;
    // Where nothing changes the text on its way, the query writes it into
    // the cell.
    if (!OnGridAfterFetch && DataKind != dtDate)
        FStringGrid_->SetCellsInPlace(FStringGrid_->FixedCols() + FIndex, ARow, [this](TCellText& Text) {
            std::string_view View;
            bool Decimal = false;
            // Without a plain view the value is fetched as a string and stored unchanged. With
            // one, the characters are copied straight into the cell.
            if (!QueryColumn->PlainTextView(View, Decimal)) {
                Text.assign(QueryColumn->GetAsString());
                return;
            }
            Text.assign(View);
            // The replacement keeps the length, so it can be done in the cell itself: with a
            // decimal comma "12.5" becomes "12,5".
            if (Decimal)
                DotToDecimalSeparatorInPlace(Text.data(), Text.size());
        });
    else
        FillCellThroughText(ARow);
}

void TGridGColumn::FillCellThroughText(int ARow) {
    // Taken for the call: a handler that fills a cell of this column
    // meanwhile finds no room, never this text.
    std::string Text = std::move(FFetchedText);
    // QueryColumn and the grid are used without a test here; FillCellFromQuery has checked both.
    QueryColumn->AssignAsString(Text);
    if (OnGridAfterFetch)
        OnGridAfterFetch(FieldName, Text, ARow);
    // Formatted after the handler, which therefore sees the date as the query gave it, and whose
    // own result is formatted as well.
    if (DataKind == dtDate)
        Text = FormatValueByType(FDisplayFormat, Text, dtDate);
    FStringGrid_->SetCells(GridCol(), ARow, Text);
    // Hands the buffer back so that the next row can reuse its memory. If something above throws,
    // only the buffer is lost and the next call starts with an empty one.
    FFetchedText = std::move(Text);
}
