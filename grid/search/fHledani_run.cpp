// The search run of the dialog: the start checks, the match of one row or
// record against every value given, the scan of the grid's rows and the
// scan of its query's records under a progress meter.

#include "fHledani.h"

#include "CGDataS.h"
#include "CGDbGrid.h"
#include "Conversions.h"
#include "CzText.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelScreen.h"
#include "KelTexts.h"
#include "SysStrings.h"
#include "cMQuery.h"
#include "fMetr.h"
#include "uPeriods.h"

namespace {

// Runs the search behind the OK button and decides whether the dialog may close. btnOKClick checks
// that there is something to look for, then hands over to SearchGridRows or SearchQuery according
// to FSearchRows. Each of them tests one row or record at a time with its own match method, which
// reads the typed values from the dialog's rows and asks that they all agree. A hit moves the
// target grid and sets mrOk, on which FormClose stores the values; without a hit the dialog stays
// open.
bool IsIntegerKind(TDataType Kind) { return Kind == dtSmallint || Kind == dtInteger; }
bool IsNumberKind(TDataType Kind) { return Kind == dtFloat || Kind == dtDecimal; }
// Any other status means that no record was delivered, and the scan treats it as the end.
bool IsRow(std::uint8_t Status) { return Status == 1 || Status == 2; }

// The target's text as the user reads it: upper case and, for the coded
// columns, the display form of the code.
std::string ComparableText(const std::string& Column, const std::string& Text) {
    // The upper-casing matters because the dialog's value column is set to upper case and Pos
    // distinguishes case.
    const std::string upper = CzUpperCase(Text);
    if (Column == "IDDK1")
        return ReplaceCodeYearByPeriodName(upper);
    if (Column == "IDRK1")
        return CodeYearToPeriodName(upper);
    if (Column == "VZEV")
        return DocKeyToDisplay(upper);
    if (Column == "VZPRF")
        return FormatDocKey(upper);
    return upper;
}

// The value of a number column: a period's year for the year columns.
double NumberValue(const std::string& Column, const TGridGColumn& ValueColumn, int Row) {
    // The user types a period name in these two columns, so it is turned into a year before it is
    // compared with the stored number.
    if (Column == "RRRR")
        return PeriodNameToYear(ValueColumn.GetCellText(Row));
    if (Column == "RR")
        return PeriodNameToShortYear(ValueColumn.GetCellText(Row));
    return ValueColumn.GetCellAsFloat(Row);
}

void Tell(int Text, TMsgDlgType Kind) { ShowMessageDlg(GetText(Text), "", Kind, 0, {TMsgDlgBtn::mbOK}); }

// Puts the query's position and its stored records back however the scan ends.
class TScanRestore {
public:
    explicit TScanRestore(TGuptaQueryZakl& Query) : FQuery(Query) {
        FMemory = dynamic_cast<TMemQuery*>(&Query);
        // The pointer is kept only if storing was on, so that Restore does not switch it on for a
        // query that had it off.
        if (FMemory && FMemory->RecordsMemStored)
            FMemory->SetRecordsMemStored(false);
        else
            FMemory = nullptr;
        FQuery.LockPosition(false, FSaved);
        FLocked = true;
    }
    ~TScanRestore() {
        try {
            Restore();
        } catch (const std::exception&) {
            // The scan's own error is the one the user sees.
        }
    }
    void Restore() {
        if (FLocked) {
            // Cleared before the call, so an error in it is not followed by a second attempt from
            // the destructor, which still goes on to the stored records.
            FLocked = false;
            FQuery.LockPosition(true, FSaved);
        }
        if (FMemory) {
            TMemQuery* memory = FMemory;
            FMemory = nullptr;
            memory->SetRecordsMemStored(true);
        }
    }

private:
    TGuptaQueryZakl& FQuery;
    TMemQuery* FMemory = nullptr;
    int FSaved = 0;
    bool FLocked = false;
};

}  // namespace

void TfrmHledej::btnOKClick(TObject*) {
    // Must come first: with no value at all the match methods skip every row and would accept the
    // first record they see.
    if (!AnyValue()) {
        Tell(647, TMsgDlgType::mtWarning);
        return;
    }
    // A grid still busy in the background is not searched; the dialog stays open so the user can
    // try again.
    if (auto* grid = dynamic_cast<TGDbGrid*>(FTargetGrid); grid && grid->BackgroundActive()) {
        ShowMessageDlg(::GetText(580) + "\n\r" + ::GetText(581), "", TMsgDlgType::mtWarning, 0, {TMsgDlgBtn::mbOK});
        return;
    }
    if (FSearchRows)
        SearchGridRows();
    else
        SearchQuery();
}

bool TfrmHledej::GridRowMatches(int TargetRow) {
    for (int row = grHld->FixedRows(); row < grHld->RowCount(); ++row) {
        const std::string value = RowValue(row);
        TGridGColumn* target = TargetColumnOfRow(row);
        // An empty row sets no condition, so it neither passes nor fails the target row.
        if (value.empty() || !target)
            continue;
        const TDataType kind = target->DataKind;
        bool passes = false;
        if (IsIntegerKind(kind)) {
            passes = grHldHDN->GetCellAsInteger(row) == target->GetCellAsInteger(TargetRow);
        } else if (IsNumberKind(kind)) {
            const std::string& format = target->DisplayFormat();
            // Both sides are compared as displayed, so digits the user cannot see do not matter:
            // with the format "0.00", 1.001 and 1.004 are both "1.00" and match.
            passes = FormatFloat(format, NumberValue(target->FieldName, *grHldHDN, row)) ==
                     FormatFloat(format, target->GetCellAsFloat(TargetRow));
        } else if (kind == dtDate) {
            passes = grHldHDN->GetCellAsDate(row) == target->GetCellAsDate(TargetRow);
        } else {
            // The value may stand anywhere in the text: "12" finds "0012", where Pos gives 3.
            passes = Pos(value, ComparableText(target->FieldName, target->GetCellText(TargetRow))) > 0;
        }
        if (!passes)
            return false;
    }
    return true;
}

bool TfrmHledej::RecordMatches() {
    // The static cast relies on SearchQuery, which has already checked the grid's type, its data
    // source and its query.
    TGuptaQueryZakl* query = static_cast<TGDbGrid*>(FTargetGrid)->DataSource()->Query();
    for (int row = grHld->FixedRows(); row < grHld->RowCount(); ++row) {
        const std::string value = RowValue(row);
        TGridGColumn* target = TargetColumnOfRow(row);
        if (value.empty() || !target)
            continue;
        TGuptaColumn& column = query->FieldByName(target->FieldName);
        bool passes = false;
        // The kind comes from the query's column here, not from the grid's column as in
        // GridRowMatches.
        if (IsIntegerKind(column.DataType)) {
            passes = grHldHDN->GetCellAsInteger(row) == column.AsInteger();
        } else if (IsNumberKind(column.DataType)) {
            const std::string& format = target->DisplayFormat();
            passes = FormatFloat(format, NumberValue(column.Name, *grHldHDN, row)) ==
                     FormatFloat(format, column.AsFloat());
        } else if (column.DataType == dtDate) {
            passes = grHldHDN->GetCellAsDate(row) == column.AsDate();
        } else {
            passes = Pos(value, ComparableText(column.Name, column.GetAsString())) > 0;
        }
        if (!passes)
            return false;
    }
    return true;
}

void TfrmHledej::FocusTarget() {
    if (!FTargetGrid->Focused() && FTargetGrid->CanFocus())
        FTargetGrid->SetFocus();
}

void TfrmHledej::SearchGridRows() {
    int found = -1;
    {
        // The inner block ends before any message is shown, so the normal cursor is back by then,
        // also after an error.
        struct Hourglass {
            Hourglass() { SetHourglass(true); }
            ~Hourglass() { SetHourglass(false); }
        } hourglass;
        // Starting one row below the current one lets a repeated search move on: from row 5 it
        // begins at row 6 instead of finding row 5 again.
        const int start = rbPoz->Checked() ? FTargetGrid->Row() + 1 : FTargetGrid->FixedRows();
        for (int row = start; row < FTargetGrid->RowCount() && found < 0; ++row)
            if (GridRowMatches(row))
                found = row;
    }
    if (found < 0) {
        Tell(585, TMsgDlgType::mtInformation);
        return;
    }
    FTargetGrid->SetRow(found);
    FocusTarget();
    SetModalResult(mrOk);
}

void TfrmHledej::SearchQuery() {
    auto* grid = dynamic_cast<TGDbGrid*>(FTargetGrid);
    // The query scan needs a database grid with a query; a plain grid can be searched only by
    // rows.
    if (!grid || !grid->DataSource() || !grid->DataSource()->Query())
        throw EKel(24311);
    TGuptaQueryZakl& query = *grid->DataSource()->Query();
    int found = -1;
    bool stopped = false;
    {
        // Declared before the meter, so if an error leaves the block the meter is closed first and
        // the query restored after it.
        TScanRestore restore(query);
        int total = 0;
        bool atEnd = false;
        if (rbZac->Checked()) {
            total = query.RowCount();
            atEnd = !IsRow(query.First());
        } else {
            atEnd = !IsRow(query.Fetch());
            // From a position the bar covers only the records left: 100 records with RowNo 40 give
            // a total of 60.
            total = query.RowCount() - query.RowNo;
        }
        TMetrGuard meter(ShowMetrForOwner(this, 1, Caption(), 400, true, false));
        meter->SetBar(1, 0, total, 0);
        while (!atEnd) {
            if (RecordMatches()) {
                found = query.RowNo;
                break;
            }
            // False means that the user stopped the scan; this is kept apart from reaching the
            // end, so no "not found" message follows.
            if (!meter->StepBar(1, 1)) {
                stopped = true;
                break;
            }
            atEnd = !IsRow(query.FetchNext());
        }
        // Called openly so that an error here is reported; the destructor would swallow it. The
        // destructor then finds nothing left to do.
        restore.Restore();
        meter.Close();
        Application->ProcessMessages();
    }
    if (found >= 0) {
        // Must follow the restore, which would otherwise put the old position back over the hit.
        // FetchRow gets one less than RowNo, so a hit at RowNo 5 is fetched as 4.
        query.FetchRow(found - 1);
        FocusTarget();
        SetModalResult(mrOk);
    } else if (!stopped) {
        Tell(585, TMsgDlgType::mtInformation);
    }
}
