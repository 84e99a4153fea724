#pragma once
// The bridge's own translation of a statement before Firebird prepares it:
// SQLBase bind variables (:1, :NAME) become positional parameters, ROWID
// becomes the row's database key and record version, and an INTO clause of
// a SELECT is taken out and its variable names kept.
//
// The scan is literal-aware: nothing inside quotes or comments changes.

#include <string>
#include <utility>
#include <vector>

namespace fbbridge {

// Which part of a bound value a positional parameter receives.
enum class BindPart {
    Whole,
    RowIdKey,      // the database key of a ROWID value
    RowIdVersion,  // the record version of a ROWID value
};

struct BindRef {
    bool ByName = false;
    int Number = 0;    // by number: 1, 2, ...
    std::string Name;  // by name: upper case, without the colon
    BindPart Part = BindPart::Whole;
};

struct TranslatedSql {
    std::string Sql;               // the text Firebird prepares
    std::vector<BindRef> Params;   // one entry per "?" in Sql, in order
    std::vector<std::string> Into; // INTO variable names, upper case, without the colon
    // Select-list items that were ROWID: each became two output columns
    // (key, version) that the bridge reports as one.
    std::vector<int> RowIdItems;
    // The statement changes rows named by a ROWID condition: no row
    // affected means the row changed since it was read.
    bool RowIdChecked = false;
    // Where each piece of Sql came from: (offset in Sql, offset in the
    // statement as given), in order.
    std::vector<std::pair<int, int>> Origins;

    // The offset in the statement as given of an offset in Sql.
    int OriginalPosition(int position) const;
};

TranslatedSql TranslateSql(const std::string& sql);

// A ROWID text as the bridge hands it out: 16 hex digits of the database
// key, "-", the record version in decimal.
std::string FormatRowId(const unsigned char key[8], long long version);
// Splits a ROWID text; false when it is not one.
bool ParseRowId(const std::string& text, std::string& keyHex, long long& version);

}  // namespace fbbridge
