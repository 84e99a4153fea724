// Local sort of the in-memory query: a QuickSort of the visible-row index by
// the columns of sOrderBy, comparing cells in place.

#include "cMOQuery.h"

#include "cMOQuery_compare.h"

#include "ApplicationServices.h"
#include "CzText.h"
#include "Dialogs.h"
#include "KelErrors.h"
#include "uSqlClause.h"

#include <cstring>
#include <utility>

namespace {

// Gives -1, 0 or 1, so Sign(2, 5) is -1. Values that are neither smaller nor greater count as
// equal.
template <class T>
int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// One sort column together with the pivot's value in it. Type decides which of Text, Integer and
// Number is filled and compared.
struct TSortKey {
    int Column = 0;
    TDataType Type = dtString;
    bool Ascending = true;
    // The pivot's value of the key.
    std::string Text;
    int Integer = 0;
    double Number = 0;
};

}  // namespace

// Reorders the record numbers in VisibleRows; the records stay where they are in the pages.
// LoadPivot copies the pivot's values into the keys, and Compare sets a row against those copies.
class TLocalSort {
public:
    TLocalSort(TQueryMemOnly& query, std::vector<TSortKey> keys)
        : FQuery(query), FStore(query.GetStore()), FKeys(std::move(keys)) {}

    // Sorts the positions L to R, both included. Rows with equal keys may change their order. The
    // integers 3, 1, 2 ascending: the pivot is 1, the swap gives 1, 3, 2, and the second pass over
    // the last two positions, with pivot 3, gives 1, 2, 3.
    void QuickSort(int L, int R) {
        // The pointer is kept through the whole sort, so nothing may grow or clear VisibleRows
        // meanwhile.
        std::int32_t* rows = FStore.VisibleRows.Data();
        int I = 0;
        do {
            I = L;
            int J = R;
            // The pivot is held by value because the swaps below may move its row. The recursion
            // overwrites the keys, which does no harm as each pass loads its own pivot.
            LoadPivot((L + R) / 2);
            do {
                // The bounds only matter for comparisons that contradict
                // themselves; a sound order never reaches them.
                while (I < R && Compare(I) > 0)
                    ++I;
                while (J > L && Compare(J) < 0)
                    --J;
                // Both indexes also step on when they meet at one row; otherwise the inner loop
                // would not end there.
                if (I <= J) {
                    if (I != J)
                        std::swap(rows[I], rows[J]);
                    ++I;
                    --J;
                }
            } while (I <= J);
            if (L < J)
                QuickSort(L, J);
            // The right part is done by this loop and the left one by recursion.
            L = I;
        } while (I < R);
    }

private:
    void LoadPivot(int row) {
        for (TSortKey& key : FKeys) {
            switch (key.Type) {
            // Types not listed load nothing, and Compare passes over the same ones.
            case dtString:
            case dtLongVarChar: key.Text = FQuery.GetCellText(row, key.Column); break;
            case dtSmallint:
            case dtInteger: key.Integer = FQuery.GetCellInteger(row, key.Column); break;
            case dtFloat:
            case dtDecimal: key.Number = FQuery.GetCellFloat(row, key.Column); break;
            case dtDate: key.Number = FQuery.GetCellDate(row, key.Column); break;
            case dtTime:
            case dtDateTime: key.Number = FQuery.GetCellDateTime(row, key.Column); break;
            default: break;
            }
        }
    }

    // Positive: the row belongs before the pivot.
    int Compare(int row) {
        // The first key that differs decides; later keys only break ties.
        for (const TSortKey& key : FKeys) {
            int c = 0;
            switch (key.Type) {
            case dtString: {
                int size = 0;
                const char* cell = FStore.ReadCell(row, key.Column, size);
                // Cells are padded with zeros, but a text that fills its cell has no zero at the
                // end, so the search is bounded by the cell's size.
                const int length = static_cast<int>(strnlen(cell, static_cast<std::size_t>(size)));
                c = memquery::CzCompareTexts(cell, length, key.Text.data(), static_cast<int>(key.Text.size()));
                // The text comparison sets the cell against the pivot, the reverse of the
                // positive-is-before rule, so the ascending order turns the sign.
                c = key.Ascending ? -c : c;
                break;
            }
            case dtLongVarChar: {
                // The cell holds just a reference to a long text, so the text has to be fetched
                // through the query.
                const std::string text = FQuery.GetCellText(row, key.Column);
                c = memquery::CzCompareTexts(text.data(), static_cast<int>(text.size()), key.Text.data(),
                                             static_cast<int>(key.Text.size()));
                c = key.Ascending ? -c : c;
                break;
            }
            case dtSmallint:
            case dtInteger: {
                // By sign, so that distant numbers cannot overflow a difference.
                const int n = IntegerOf(row, key.Column);
                // Ascending with pivot 5 and cell 3, Sign(5, 3) is 1 and the row goes before the
                // pivot; descending, Sign(3, 5) is -1.
                c = key.Ascending ? Sign(key.Integer, n) : Sign(n, key.Integer);
                break;
            }
            case dtFloat:
            case dtDecimal:
            case dtDate:
            case dtTime:
            case dtDateTime: {
                const double x = key.Type == dtFloat || key.Type == dtDecimal ? NumberOf(row, key.Column)
                                 : key.Type == dtDate ? FQuery.GetCellDate(row, key.Column)
                                                      : FQuery.GetCellDateTime(row, key.Column);
                c = key.Ascending ? Sign(key.Number, x) : Sign(x, key.Number);
                break;
            }
            default: continue;
            }
            if (c != 0)
                return c;
        }
        return 0;
    }

    // The cell readers' values, read in place where the text allows.
    int IntegerOf(int row, int column) {
        int size = 0;
        const char* cell = FStore.ReadCell(row, column, size);
        int value = 0;
        if (memquery::ReadInteger(cell, static_cast<int>(strnlen(cell, static_cast<std::size_t>(size))), value))
            return value;
        // The pivot was read by this same function, so a text that ReadInteger refuses is still
        // compared by the same reading on both sides.
        return FQuery.GetCellInteger(row, column);
    }
    double NumberOf(int row, int column) {
        int size = 0;
        const char* cell = FStore.ReadCell(row, column, size);
        double value = 0;
        if (memquery::ReadSqlNumber(cell, static_cast<int>(strnlen(cell, static_cast<std::size_t>(size))), value))
            return value;
        return FQuery.GetCellFloat(row, column);
    }

    TQueryMemOnly& FQuery;
    TMemResultSet& FStore;
    std::vector<TSortKey> FKeys;
};

void TQueryMemOnly::SortRows(const std::vector<int>& Keys, const std::string& Directions) {
    // With no rows QuickSort(0, -1) would ask for a pivot at row 0, which does not exist.
    if (RowCount() == 0)
        return;
    std::vector<TSortKey> keys;
    // A -1 ends the list early. Keys 2, 0, -1 with "AD" sort by column 2 ascending, then by column
    // 0 descending; a key without a letter is ascending.
    for (std::size_t i = 0; i < Keys.size() && Keys[i] != -1; ++i) {
        const int column = Keys[i];
        Columns(column);  // a column the query does not have fails here
        const bool ascending = i >= Directions.size() || Directions[i] == 'A';
        TSortKey key;
        key.Column = column;
        key.Type = Store->ColumnType(column);
        key.Ascending = ascending;
        keys.push_back(std::move(key));
    }
    // A query that a filter left closed has no current row to keep.
    std::unique_ptr<TPositionLock> position;
    if (Active)
        position = std::make_unique<TPositionLock>(*this);
    {
        // In read-only mode ReadCell fetches a single field from the page file instead of swapping
        // in a whole page for each row compared.
        TReadOnlyScope readOnly(Store->Page);
        TLocalSort(*this, std::move(keys)).QuickSort(0, RowCount() - 1);
    }
    if (position)
        position->Restore();
}

int TQueryMemOnly::KeyOfColumn(const std::string& Name) { return IndexOfColumn(&FieldByName(Name)); }

// Sorts by the order already in sOrderBy, without a dialog; false means there was none and the
// rows were left as they are.
bool TQueryMemOnly::SortByKeyList() {
    if (sOrderBy.empty())
        return false;
    std::string columns, directions;
    SplitOrderByList(sOrderBy, columns, directions);
    if (directions.size() > 254)
        throw EKel(20306);
    std::vector<int> keys;
    // There is one direction letter for each column, so their number is also the number of names
    // to take from the list.
    for (std::size_t i = 0; i < directions.size(); ++i) {
        std::string name;
        GetListItem(static_cast<int>(i), ',', columns, name);
        keys.push_back(KeyOfColumn(name));
    }
    SortRows(keys, directions);
    return true;
}

// Lets the user choose the order and sorts by it. False means the dialog was cancelled or left no
// order; the rows are then untouched.
bool TQueryMemOnly::ExecSortDialog() {
    TForm* dialog = nullptr;
    if (OnSortCreate)
        OnSortCreate(this, dialog, sOrderBy, sSortInfo);
    // Covers both a missing handler and one that made no dialog.
    if (!dialog)
        throw EKel(20099);
    TDialogScope scope(dialog);
    RowCopy(1).LoadFromQuery();
    if (ApplicationServices().ShowModal(dialog) == mrCancel || sOrderBy.empty())
        return false;
    std::string columns, values, directions;
    // The names come back separated by semicolons here, while SortByKeyList works with commas.
    ParseOrderByList(RowCopy(1), sOrderBy, ';', columns, values, directions);
    if (directions.size() > 254)
        throw EKel(20305);
    std::vector<int> keys;
    for (std::size_t i = 0; i < directions.size(); ++i) {
        std::string name;
        GetListItem(static_cast<int>(i), ';', columns, name);
        keys.push_back(KeyOfColumn(name));
    }
    // Sorting comes before the dialog saves its order, so an order that fails to sort is not
    // stored.
    SortRows(keys, directions);
    // The sort dialog stores the order it was confirmed with.
    ApplicationServices().Perform(dialog, WM_SAVESORT, 0, 0);
    if (OnGridPopulate)
        OnGridPopulate(this, qptSortProc);
    FetchRememberedRowOrFirst();
    return true;
}
