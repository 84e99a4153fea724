// Binary searches over an ordered result set: FindValue and LocateRow.

#include "CQueryZ.h"

#include "Conversions.h"
#include "CzCollation.h"
#include "CzText.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "SysStrings.h"
#include "uCmdLine.h"

namespace {

// Both differ from -1, which means not found; FindValue turns all three into -1 for its caller.
constexpr int kInterrupted = -2;
constexpr int kGone = -3;

bool IsTextType(TDataType t) { return t == dtString || t == dtLongVarChar; }

bool IsNumberType(TDataType t) { return t == dtSmallint || t == dtInteger || t == dtFloat || t == dtDecimal; }

double RowNumber(TGuptaColumn& column) {
    const std::string text = column.GetAsString();
    return text.empty() ? 0.0 : SqlFloatTextToFloat(text);
}

int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// What one FindValue probe compares, by the column's type.
class TFindComparer {
public:
    // Converts the sought value once, so a value unfit for the column type fails before a row is
    // fetched. column_ is a reference to the live column, whose content changes with the fetches.
    TFindComparer(TGuptaColumn& column, const std::string& value, bool ignoreCase, bool byPrefix)
        : column_(column), value_(value), ignoreCase_(ignoreCase), byPrefix_(byPrefix) {
        if (byPrefix_) {
            // The prefix length is counted in letters, with the Czech ch as one: "chata" has 5
            // characters but 4 letters.
            letters_ = static_cast<int>(value_.size()) -
                       CountChDigraphs(value_.c_str(), static_cast<int>(value_.size()));
        } else if (IsNumberType(column.DataType)) {
            try {
                number_ = SqlFloatTextToFloat(value_);
            } catch (const std::exception& e) {
                throw EQueryError(20015, e);
            }
        } else if (column.DataType == dtDate) {
            try {
                date_ = TextToDate(value_);
            } catch (const std::exception& e) {
                throw EQueryError(20009, e);
            }
        } else if (!IsTextType(column.DataType)) {
            throw EQueryError(20016);
        }
    }

    // The value against the column's text of a row: below 0 the value is smaller.
    int Compare(const std::string& rowText, int dateError) const {
        if (byPrefix_)
            return CzCompareTextLen(value_.c_str(), rowText.c_str(), letters_);
        if (IsTextType(column_.DataType))
            return CzCompareText(value_.c_str(), rowText.c_str());
        if (IsNumberType(column_.DataType)) {
            double row = 0;
            try {
                row = rowText.empty() ? 0.0 : SqlFloatTextToFloat(rowText);
            } catch (const std::exception& e) {
                throw EQueryError(20015, e);
            }
            return Sign(number_ - row);
        }
        TDateTime row = 0;
        try {
            row = rowText.empty() ? 0 : TextToDate(rowText);
        } catch (const std::exception& e) {
            throw EQueryError(dateError, e);
        }
        return Sign(date_ - row);
    }

    // Reads the row the query stands on, so a fetch has to come first. Just the row text is put in
    // upper case here; SearchRun has already done so with the value.
    std::string RowText() const {
        std::string text = column_.GetAsString();
        if (ignoreCase_ && IsTextType(column_.DataType))
            text = CzUpperCase(text);
        return text;
    }

private:
    TGuptaColumn& column_;
    std::string value_;
    bool ignoreCase_;
    bool byPrefix_;
    int letters_ = 0;
    double number_ = 0;
    TDateTime date_ = 0;
};

}  // namespace

// Returns the number of the first matching row, from 0, or -1. The rows must be sorted by Column
// in the direction that Ascending gives, since SearchRun halves the range. While an interruptible
// search lets messages run, a nested interruptible call just leaves its text in SearchText and
// returns -1; the outer call then starts over with that text, keeping its own column and options.
int TGuptaQueryZakl::FindValue(TGuptaColumn& Column, const std::string& Value, bool IgnoreCase, bool ByPrefix,
                               bool Interruptible, bool Ascending) {
    if (RowCount() == 0)
        return -1;
    SearchText = Value;
    if (SearchBusy && Interruptible)
        return -1;  // the running search picks the new text up
    // The shared flag stays readable after a message handler has destroyed the query; once it is
    // false, no member may be touched.
    const std::shared_ptr<bool> alive = FAlive;
    std::string value = Value;
    int result = -1;
    while (true) {
        SearchBusy = true;
        SearchKeyState = false;
        try {
            result = SearchRun(Column, value, IgnoreCase, ByPrefix, Interruptible, Ascending, alive);
        } catch (...) {
            if (*alive)
                SearchBusy = false;
            throw;
        }
        if (!*alive || result == kGone)
            return -1;  // the query went away while messages ran
        SearchBusy = false;
        if (Interruptible && SearchText != value) {
            value = SearchText;
            continue;
        }
        break;
    }
    return result < 0 ? -1 : result;
}

int TGuptaQueryZakl::SearchRun(TGuptaColumn& Column, const std::string& Value, bool IgnoreCase, bool ByPrefix,
                               bool Interruptible, bool Ascending, const std::shared_ptr<bool>& Alive) {
    const bool prefix = ByPrefix && IsTextType(Column.DataType);
    const std::string value = IgnoreCase ? CzUpperCase(Value) : Value;
    TFindComparer comparer(Column, value, IgnoreCase, prefix);
    const int direction = Ascending ? 1 : -1;

    TPositionLock lock(*this);
    int low = 0;
    int high = RowCount();
    int previous = -1;
    int result = -1;
    while (true) {
        // Positions run from 1 to RowCount, so mid stands for row mid - 1. The search ends when
        // the middle repeats: with 5 rows and a value beyond the last, mid goes 3, 4, 5 and then 5
        // again.
        const int mid = (low + high + 1) / 2;
        if (mid == previous)
            break;
        previous = mid;

        if (Interruptible) {
            // Messages can destroy the query, so Alive is tested before a member is used again,
            // and Abandon is called because there is no query left whose position could be
            // restored.
            if (ProcessMessagesHook)
                ProcessMessagesHook();
            if (!*Alive) {
                lock.Abandon();
                return kGone;
            }
            // Messages may have closed the result or replaced its columns.
            if (!Active || IndexOfColumn(&Column) < 0) {
                result = kInterrupted;
                break;
            }
            // EditKeyDown() true at one probe and false at the next ends the run. FindValue resets
            // SearchKeyState, so the state left by an earlier run does not count.
            const bool keyDown = EditKeyDown();
            const bool released = SearchKeyState && !keyDown;
            SearchKeyState = keyDown;
            if (released) {
                SearchKeyState = false;
                result = kInterrupted;
                break;
            }
        }

        std::string previousText;
        // The row before the middle is read first, and a plain Fetch then steps on to the middle
        // itself; its text serves the duplicate test below.
        if (mid >= 2) {
            FetchRow(mid - 2);
            previousText = comparer.RowText();
            Fetch();
        } else {
            FetchRow(mid - 1);
        }
        // A match whose predecessor also matches counts as too far down, which leads to the first
        // of equal rows. For A, B, B, B, C and the value B, the first probe hits row 2, the next
        // one row 1, and 1 is returned.
        int cmp = direction * comparer.Compare(comparer.RowText(), 20009);
        if (cmp == 0 && mid >= 2 && direction * comparer.Compare(previousText, 20014) == 0)
            cmp = -1;  // an earlier row matches too
        if (cmp == 0) {
            result = mid - 1;
            break;
        }
        if (cmp > 0)
            low = mid;
        else
            high = mid;
    }
    lock.Restore();
    return result;
}

namespace {

// The key of one LocateRow column, converted once.
class TLocateKey {
public:
    TLocateKey(TGuptaColumn& column, const std::string& value, bool ignoreCase, char direction)
        : column_(column), ignoreCase_(ignoreCase), descending_(direction == 'D') {
        const TDataType t = column.DataType;
        if (IsTextType(t)) {
            text_ = ignoreCase ? CzUpperCase(value) : value;
        } else if (IsNumberType(t)) {
            try {
                number_ = SqlFloatTextToFloat(value);
            } catch (const std::exception& e) {
                throw EQueryError(20008, e);
            }
        } else if (t == dtDate || t == dtDateTime || t == dtTime) {
            try {
                number_ = ReadTime(value);
            } catch (const std::exception& e) {
                throw EQueryError(20009, e);
            }
        } else {
            throw EQueryError(20017);
        }
    }

    // The key against the current row of the column: below 0 the key comes first.
    int Compare() const {
        const TDataType t = column_.DataType;
        int cmp = 0;
        if (IsTextType(t)) {
            std::string row = column_.GetAsString();
            if (ignoreCase_)
                row = CzUpperCase(row);
            cmp = CzCompareText(text_.c_str(), row.c_str());
        } else if (IsNumberType(t)) {
            double row = 0;
            try {
                row = RowNumber(column_);
            } catch (const std::exception& e) {
                throw EQueryError(20008, e);
            }
            cmp = Sign(number_ - row);
        } else {
            double row = 0;
            try {
                const std::string text = column_.GetAsString();
                row = text.empty() ? 0 : ReadTime(text);
            } catch (const std::exception& e) {
                throw EQueryError(20009, e);
            }
            cmp = Sign(number_ - row);
        }
        // A descending column has its sign turned, so down the rows the result goes from positive
        // to negative in both directions, and LocateRow can use the same searches for both.
        return descending_ ? -cmp : cmp;
    }

private:
    double ReadTime(const std::string& text) const {
        switch (column_.DataType) {
        case dtDate: return TextToDate(text);
        case dtDateTime: return TextToDateTime(text);
        default: return TimeTextToTime(text);
        }
    }

    TGuptaColumn& column_;
    bool ignoreCase_;
    bool descending_;
    std::string text_;
    double number_ = 0;
};

}  // namespace

// Returns the first row, counted from 0, that equals all the values, or -1. The rows must be
// sorted by the listed columns in their order and directions. Each column narrows low..high to its
// equal rows, within which the next column is sorted. For rows (1,a), (1,b), (2,a), (2,b), (2,b)
// and the key 2, b the range goes from 0..4 to 2..4 and 3..4, and the answer is 3.
int TGuptaQueryZakl::LocateRow(const std::string& AColumns, const std::string& Values, char Separator,
                               bool IgnoreCase, const std::string& Directions) {
    const int count = ListItemCount(Separator, AColumns);
    if (count == 0)
        throw EQueryError(20018);
    // An empty result ends here, before the values and directions are checked.
    const int last = RowCount() - 1;
    if (last < 0)
        return -1;

    TPositionLock lock(*this);
    int low = 0;
    int high = last;
    for (int i = 0; i < count; ++i) {
        std::string item;
        GetListItem(i, Separator, AColumns, item);
        TGuptaColumn* column = nullptr;
        int number = 0;
        // A number from 1 to ColumnCount is a column position; other numbers are looked up as
        // names.
        if (TryStrToInt(Trim(item), number)) {
            column = number >= 1 && number <= ColumnCount() ? Columns(number - 1) : &FieldByName(item);
        } else {
            column = &FieldByName(item);
        }
        std::string value;
        if (!GetListItem(i, Separator, Values, value))
            throw EQueryError(20019);
        const char direction = i < static_cast<int>(Directions.size()) ? Directions[i] : '\0';
        if (direction != 'A' && direction != 'D')
            throw EQueryError(20020);
        const TLocateKey key(*column, value, IgnoreCase, direction);

        // The first row of the range not before the key...
        int lo = low, hi = high + 1;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            FetchRow(mid);
            if (key.Compare() > 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        const int first = lo;
        bool equal = false;
        // When the key comes after the whole range, lo ends at high + 1; that row lies outside the
        // range and must not be compared.
        if (first <= high) {
            FetchRow(first);
            equal = key.Compare() == 0;
        }
        if (!equal) {
            low = -1;
            break;
        }
        // ...and the last one equal to it.
        lo = first;
        hi = high + 1;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            FetchRow(mid);
            // Equal rows move lo on as well here, so it ends one past the last equal row.
            if (key.Compare() >= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        low = first;
        high = lo - 1;
    }
    // Puts back the row position that the probes have moved, also when nothing was found.
    lock.Restore();
    return low;
}
