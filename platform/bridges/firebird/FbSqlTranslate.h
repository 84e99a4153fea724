#pragma once
// The bridge's own translation of a statement before Firebird prepares it:
// SQLBase bind variables (:1, :NAME) become positional parameters, ROWID
// becomes the row's database key, record version and a hash of its values,
// so that a row changed since it was read is told apart, and an INTO clause of
// a SELECT is taken out and its variable names kept.
//
// The scan is literal-aware: nothing inside quotes or comments changes.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fbbridge {

// Which part of a bound value a positional parameter receives.
enum class BindPart {
    Whole,
    RowIdKey,      // the database key of a ROWID value
    RowIdVersion,  // the record version of a ROWID value
    RowIdHash,     // the hash of the row's values in a ROWID value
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
    // Select-list items that were ROWID: each became the output columns
    // key, version and (when the table's columns are known) the row hash,
    // which the bridge reports as one.
    std::vector<int> RowIdItems;
    // The statement changes rows named by a ROWID condition: no row
    // affected means the row changed since it was read.
    bool RowIdChecked = false;
    // SQLBase's LOAD and UNLOAD, which the bridge runs itself: the file, on
    // the client (the program reads and writes it) or here, and the tables
    // or the select whose rows an UNLOAD writes.
    bool Load = false;
    bool Unload = false;
    std::string File;
    bool OnClient = true;
    std::vector<std::string> Tables;
    std::string Select;
    // The first table a statement names, upper case.
    std::string FirstTable;

    // Where each piece of Sql came from: (offset in Sql, offset in the
    // statement as given), in order.
    std::vector<std::pair<int, int>> Origins;

    // The offset in the statement as given of an offset in Sql.
    int OriginalPosition(int position) const;
};

// The columns of a table (upper case as the catalogue keeps them), empty
// when it is unknown.
using ColumnLookup = std::function<std::vector<std::string>(const std::string& table)>;

// With castParams every bind variable becomes CAST(? AS VARCHAR(8191)), for
// the places where Firebird cannot tell a parameter's type by itself.
TranslatedSql TranslateSql(const std::string& sql, const ColumnLookup& columns = {}, bool castParams = false);

// Output alias of the row hash column.
inline constexpr const char* kRowHashAlias = "KEL$ROWHASH";

// A ROWID as the bridge hands it out: 16 hex digits of the database key,
// "-", the record version, and "-" with the row hash when there is one.
struct RowIdValue {
    std::string KeyHex;
    long long Version = 0;
    bool HasHash = false;
    long long Hash = 0;
};
std::string FormatRowId(const unsigned char key[8], long long version, const long long* hash);
// False when the text is no ROWID.
bool ParseRowId(const std::string& text, RowIdValue& value);

}  // namespace fbbridge
