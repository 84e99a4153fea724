#include "FbErrors.h"

#include "FbApi.h"

#include "BryErrorTexts.h"

#include <iberror.h>

#include <map>

namespace fbbridge {

namespace {

struct CodeMap {
    long FirebirdCode;
    int SqlBase;
};

// The first of a failure's codes found here decides, in the order Firebird
// reports them.
const CodeMap kCodes[] = {
    {isc_unique_key_violation, kBryErrDuplicateKey},
    {isc_no_dup, kBryErrDuplicateKey},
    {isc_foreign_key_target_doesnt_exist, kBryErrNoParent},
    {isc_foreign_key_references_present, kBryErrRowInUse},
    {isc_login, kBryErrLogin},
    {isc_lock_conflict, kBryErrLocked},
    {isc_update_conflict, kBryErrLocked},
    {isc_deadlock, kBryErrLocked},
    {isc_lock_timeout, kBryErrLocked},
    {isc_dsql_relation_err, kBryErrNoTable},
    {isc_dsql_procedure_err, kBryErrNoTable},
    {isc_dsql_function_err, kBryErrNoTable},
    {isc_dsql_field_err, kBryErrNoColumn},
    {isc_not_valid, kBryErrNotNull},
    {isc_string_truncation, kBryErrOutOfRange},
    {isc_numeric_out_of_range, kBryErrOutOfRange},
    {isc_arith_except, kBryErrOutOfRange},
    {isc_convert_error, kBryErrOutOfRange},
    {isc_dsql_token_unk_err, kBryErrSyntax},
    {isc_command_end_err, kBryErrSyntax},
    {isc_command_end_err2, kBryErrSyntax},
    {isc_dsql_command_err, kBryErrSyntax},
    {isc_dsql_datatype_err, kBryErrSyntax},
    {isc_io_error, kBryErrIo},
    {isc_bad_db_format, kBryErrIo},
    {isc_network_error, kBryErrLogin},
};

// A missing table decides wherever it stands: a DROP of one reports it
// under the failed metadata update.
const long kMissingTable[] = {isc_dsql_relation_err, isc_dyn_table_not_found, isc_dsql_table_not_found,
                              isc_dyn_view_not_found};

}  // namespace

int SqlBaseNumberOf(const FbFailure& failure, bool deleting) {
    for (long code : failure.Codes)
        for (long missing : kMissingTable)
            if (code == missing)
                return kBryErrNoTable;
    for (long code : failure.Codes) {
        for (const CodeMap& entry : kCodes) {
            if (entry.FirebirdCode == code)
                return entry.SqlBase;
        }
        if (code == isc_foreign_key)
            return deleting ? kBryErrRowInUse : kBryErrNoParent;
    }
    return kBryErrEngine;
}

std::string SqlBaseText(int code) {
    return bry::ErrorText(code);
}

namespace {

// What a failure names, for its number: the table or column, the value that
// did not convert, the token of a syntax error; else Firebird's own words.
std::string NamedIn(const FbFailure& failure, int code) {
    const std::vector<std::string>& names = failure.Strings;
    switch (code) {
    case kBryErrNoTable:
    case kBryErrNoColumn:
    case kBryErrSyntax:
        if (!names.empty())
            return names.back();
        break;
    case kBryErrDuplicateKey:
    case kBryErrNoParent:
    case kBryErrRowInUse:
        if (names.size() >= 2)
            return names[1];
        break;
    case kBryErrNotNull:
    case kBryErrOutOfRange:
        if (!names.empty())
            return names.front();
        break;
    default:
        break;
    }
    return failure.Text;
}

}  // namespace

BridgeError ToBridgeError(const FbFailure& failure, const std::string& statement, bool deleting) {
    int code = SqlBaseNumberOf(failure, deleting);
    int position = -1;
    if (failure.Line > 0 && failure.Column > 0 && !statement.empty()) {
        // Line and column count from 1 over the text as prepared.
        int line = 1;
        std::size_t i = 0;
        while (i < statement.size() && line < failure.Line) {
            if (statement[i++] == '\n')
                ++line;
        }
        position = static_cast<int>(i) + failure.Column - 1;
        if (position > static_cast<int>(statement.size()))
            position = static_cast<int>(statement.size());
    }
    // The system shows only the number's text on Firebird: where the
    // statement failed goes into it.
    std::string detail = NamedIn(failure, code);
    if (failure.Line > 0 && failure.Column > 0)
        detail += (detail.empty() ? "" : ", ") + std::string("řádek ") + std::to_string(failure.Line) + ", sloupec " +
                  std::to_string(failure.Column);
    return BridgeError(code, bry::ErrorMessage(code, detail), position);
}

}  // namespace fbbridge
