// Tvlkar: the list statement, the opening of a series, the totals, the
// sort dialog with its computed columns and the grid search.

#include "vlkar.h"

#include "CGDbGrid.h"
#include "CGuptaEd.h"
#include "Grids__gcolumn.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cMQuery.h"
#include "cQueryG.h"
#include "fHledani.h"
#include "uDbKind.h"
#include "uQueryDf.h"
#include "uSklFnc.h"
#include "uSortDialog.h"
#include "uSqlClause.h"

namespace {

// The columns the sort dialog offers.
const std::vector<std::string> kSortable = {
    "KDSK", "TIKA0", "TIKA1", "CNSK", "SKREPO", "NZKA", "KDMJ", "KZMJ", "KZFH", "IDKA", "CK", "PNKA",
    "FLKASL", "MISAMJ", "MXSAMJ", "MJNDMI", "ST", "ZA", "AK", "HMNE", "HMOB", "HMBR", "ROSI", "ROVY",
    "RODE", "ROOB", "KDZE", "KDKONO", "STZN", "KDKR", "KFMJIS", "SKLUC", "ATPPT", "FLSPKA", "FLMUKA",
};

// Builds the card list's statement and runs it for a whole series or for a caller's condition,
// then derives the totals, the place of a card and the sort positions from it. OpenSeries and
// ListMatching share one order of steps: close, set the text, prepare, bind bRS, execute, fill the
// grid. PlaceOfCard and RecalcTotals reuse the list's WHERE clause in queries of their own, so
// they have to bind bRS again. The rounded value is one constant, so the total adds up the same
// figures that the rows show.
const std::string kRoundedValue = std::string("@ROUND(") + "KZFH" + ",4)";

// The select list in its order; PRUMCE by the engine.
std::vector<std::string> SelectItems() {
    // Value divided by quantity, with 0 for an empty stock: KZFH 100 and KZMJ 8 give 12.5, while
    // KZMJ 0 gives 0 and divides by 1.
    const std::string average =
        GetDbKind() == dbkOracle
            ? " @if(@EXACT(KZMJ,0),0," + kRoundedValue + "/@IF( KZMJ,KZMJ,1) ) AS PRUMCE"
            // The divisor is guarded too: the engines' @IF takes its arguments
            // evaluated, and a stock of 0 would be a division by zero.
            : " @if(" + ExactEqualExpr("KZMJ", "0") + ",0," + kRoundedValue + "/@IF(" + ExactEqualExpr("KZMJ", "0") +
                  ",1,KZMJ)) AS PRUMCE";
    // The order matters beyond display, because ItemPosition turns it into sort positions. A
    // computed item must end in its alias to be found there.
    return {"RS",
            "IDKA",
            "CK",
            "CNSK",
            "SKREPO",
            "FLAKHI",
            "@NULLVALUE(FLSPKA,'N') AS FLSPKA",
            "KDMJ",
            "KDSK",
            kRoundedValue + " AS KZFH",
            "KZMJ",
            "MISAMJ",
            "KZMJ-MISAMJ AS MJNDMI",
            "MXSAMJ",
            "NZKA",
            "OZ",
            "PNKA",
            "TIKA0",
            "TIKA1",
            "UC",
            average,
            "FLKASL",
            "ST",
            "ZA",
            "AK",
            "KDZE",
            "(HMBR-HMOB) as HMNE",
            "HMOB",
            "HMBR",
            "(RODE*ROSI*ROVY) AS ROOB",
            "RODE",
            "ROSI",
            "ROVY",
            "@NULLVALUE(FLMUKA,'N') AS FLMUKA",
            "KDKONO",
            "STZN",
            "KDKR",
            "KFMJIS",
            "@NULLVALUE(ATPPT,'N') AS ATPPT",
            "0 AS MJOBJ",
            "0 AS MJVCOBJ",
            "FLOR"};
}

std::string CardTable() {
    std::string table;
    Config()->PhysicalTableName("SKLKARS", -1, table);
    return table;
}

// The place of the item named Name in the list, counted from 1, the row-id
// column first where the engine has one; 0 when absent.
int ItemPosition(const std::vector<std::string>& Items, const std::string& Name) {
    const int first = RowIdSelectPrefix().empty() ? 1 : 2;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const std::string& item = Items[i];
        // The item must end in Name and be longer, so a bare column does not match. "KZMJ-MISAMJ
        // AS MJNDMI" is the 13th item: position 13, or 14 behind a row-id column.
        if (item.size() > Name.size() && item.compare(item.size() - Name.size(), Name.size(), Name) == 0)
            return first + static_cast<int>(i);
    }
    return 0;
}

bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

}  // namespace

std::string Tvlkar::ListSql() const {
    std::string list;
    for (const std::string& item : SelectItems())
        list += (list.empty() ? "" : ",") + item;
    std::string sql = "SELECT" + RowIdSelectPrefix() + " " + list + " FROM " + CardTable() + " WHERE RS=:bRS";
    // A NULL in FLOR counts as not archived. Without @NULLVALUE the comparison with NULL would not
    // be true, and those cards would drop out.
    if (!chkARCH->Checked())
        sql += " AND (@NULLVALUE(FLOR,'N')<>'A') ";
    return sql;
}

void Tvlkar::OpenSeries(const std::string& RS, int IDKA) {
    // FRS is set before the edit's text, so a validation of that text finds the series unchanged
    // and does not open it again.
    FRS = RS;
    FIDKA = IDKA;
    edRS->SetText(RS);
    // The count is stopped before the cursor it works on is closed, and starts again once the grid
    // shows the new rows.
    CountTimer->SetEnabled(false);
    FList->SetOpen(false);
    FList->SetSQL(ListSql() + " ORDER BY RS,IDKA");
    FList->Prepare();
    FList->ParamByName("bRS").SetAsString(RS);
    FList->sKeyColumns = "RS,IDKA";
    FList->Execute();
    grdKar->Populate();
    CountTimer->SetEnabled(true);
    if (!FDuplicateMode)
        RecalcTotals();
    if (IDKA < 1)
        return;
    int found = -1;
    {
        // The search moves through the list under the lock. The block ends before GoToRecord, so
        // the lock no longer holds when the grid moves to the card.
        TPositionLock position(*FList);
        const int place = PlaceOfCard(IDKA);
        if (place >= 0) {
            // The place is a count, not proof that the card is listed. With cards 5, 8 and 12,
            // card 8 has one before it and stands in row 1; card 9 gives row 2, which holds 12 and
            // is refused.
            if (FList->HasRow(place) && IsRow(FList->FetchRow(place)) && FList->FieldByName("IDKA").AsInteger() == IDKA)
                found = place;
        } else {
            for (std::uint8_t status = FList->First(); IsRow(status); status = FList->FetchNext())
                if (FList->FieldByName("IDKA").AsInteger() == IDKA) {
                    // RowNo counts from 1, the grid's records from 0.
                    found = FList->RowNo - 1;
                    break;
                }
        }
    }
    if (found >= 0)
        grdKar->GoToRecord(found);
}

int Tvlkar::PlaceOfCard(int IDKA) {
    // In the list's own order (by RS, IDKA) a card stands after the listed
    // cards of smaller numbers; another order is searched row by row.
    if (!FList->sOrderBy.empty())
        return -1;
    std::string text, where;
    FList->GetSql(text);
    // The list's own condition is used, so hidden archived cards and filtered ones are not
    // counted. It comes without the word WHERE, as it is put in brackets below to keep an OR
    // inside it apart from the card test.
    if (!ExtractSqlClause(text, where, sckWhere, false))
        return -1;
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetSQL("SELECT COUNT(*) AS PLACE FROM " + CardTable() + " WHERE (" + where + ") AND IDKA<:bIDKA");
    query.Prepare();
    query.ParamByName("bRS").SetAsString(FRS);
    query.ParamByName("bIDKA").SetAsInteger(IDKA);
    // If the count returns no row, the -1 sends OpenSeries to its row-by-row search.
    int place = -1;
    if (IsRow(query.Execute()))
        place = query.FieldByName("PLACE").AsInteger();
    query.SetOpen(false);
    return place;
}

void Tvlkar::ListMatching(const std::string& RS, const std::string& Condition, int& Count) {
    Count = 0;
    if (Condition.empty())
        return;
    FRS = RS;
    edRS->SetText(RS);
    CountTimer->SetEnabled(false);
    FList->SetOpen(false);
    // The brackets keep an OR in the condition from reaching past the series and the archive test.
    FList->SetSQL(ListSql() + " AND (" + Condition + ") ORDER BY RS,IDKA");
    FList->Prepare();
    FList->ParamByName("bRS").SetAsString(RS);
    FList->sKeyColumns = "RS,IDKA";
    FList->Execute();
    grdKar->Populate();
    // The number of rows is taken at once, so CountTimer stays off here.
    Count = FList->RowCount();
}

void Tvlkar::RecalcTotals() {
    std::string text, where;
    FList->GetSql(text);
    // Here the clause keeps its word WHERE, since it is appended to the statement as it stands.
    // Whatever the filter added to it narrows the sums too.
    ExtractSqlClause(text, where, sckWhere, true);
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetSQL(" SELECT SUM(KZMJ) as sumKZMJ, SUM(" + kRoundedValue + ") as sumKZFH" + " FROM " + CardTable() +
                 " " + where);
    query.Prepare();
    query.ParamByName("bRS").SetAsString(FRS);
    // Zeros are shown when the query returns no row.
    double quantity = 0, value = 0;
    if (IsRow(query.Execute())) {
        quantity = query.FieldByName("sumKZMJ").AsFloat();
        value = query.FieldByName("sumKZFH").AsFloat();
    }
    query.SetOpen(false);
    std::string shown;
    FormatByColumnFormat(grdKar, "KZMJ", shown, quantity);
    edSumKZMJ->SetText(shown);
    FormatByColumnFormat(grdKar, "KZFH", shown, value);
    edSumKZFH->SetText(shown);
}

void Tvlkar::ReplaceSortAliases(TObject*, std::string& OrderBy) {
    const std::vector<std::string> items = SelectItems();
    for (const char* name : {"MJNDMI", "HMNE", "ROOB"}) {
        const std::size_t at = OrderBy.find(name);
        // A name that does not occur is passed over. "ROOB,NZKA" becomes "30,NZKA", or "31,NZKA"
        // when the row id comes first.
        if (at != std::string::npos)
            OrderBy.replace(at, std::string(name).size(), std::to_string(ItemPosition(items, name)));
    }
}

void Tvlkar::CreateSortForm(TObject*, TForm*& Form, std::string& OrderBy, std::string& SortInfo) {
    if (!CreateSortDialog)
        return;
    Form = CreateSortDialog(this, FList, kSortable, OrderBy, SortInfo, kIdm, "KAR", kLayoutYear, FRS, "");
    // The order chosen in the dialog passes through ReplaceSortAliases by this hook; without the
    // hook the aliases stay in the text.
    if (Form && SetSortOrderHook)
        SetSortOrderHook(Form, [this](TObject* Sender, std::string& Order) { ReplaceSortAliases(Sender, Order); });
}

void Tvlkar::SearchInList() {
    std::vector<std::string> columns;
    for (int i = 0; i < grdKar->ColumnCount(); ++i) {
        const std::string& field = grdKar->GetColumn(i)->FieldName;
        // Columns without a field, such as the two long texts, cannot be searched here, and the
        // row id and OZ are left out.
        if (!field.empty() && field != "ROWID" && field != "OZ")
            columns.push_back(field);
    }
    if (static_cast<int>(columns.size()) > kMaxSearchColumns)
        throw EKel(0);
    std::string series;
    Config()->GetAddressSeries(series);
    ShowGridSearch(kIdm, grdKar, columns, false, Config()->GetAccountingYear() % 100, "KAR", series);
}
