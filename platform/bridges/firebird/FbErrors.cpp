#include "FbErrors.h"

#include "FbApi.h"

#include <iberror.h>

#include <map>

namespace fbbridge {

namespace {

struct CodeMap {
    long FirebirdCode;
    int SqlBase;
};

// The first code of a failure found here decides; the codes are looked up
// in the order Firebird reports them.
const CodeMap kCodes[] = {
    {isc_unique_key_violation, sqlerr::kDuplicateKey},
    {isc_no_dup, sqlerr::kDuplicateKey},
    {isc_foreign_key_target_doesnt_exist, sqlerr::kMissingParent},
    {isc_foreign_key_references_present, sqlerr::kRowInUse},
    {isc_login, sqlerr::kLogin},
    {isc_lock_conflict, sqlerr::kLockTimeout},
    {isc_update_conflict, sqlerr::kLockTimeout},
    {isc_deadlock, sqlerr::kLockTimeout},
    {isc_lock_timeout, sqlerr::kLockTimeout},
    {isc_dsql_relation_err, sqlerr::kUnknownObject},
    {isc_dsql_field_err, sqlerr::kUnknownObject},
    {isc_dsql_procedure_err, sqlerr::kUnknownObject},
    {isc_dsql_function_err, sqlerr::kUnknownObject},
    {isc_dsql_token_unk_err, sqlerr::kSyntax},
    {isc_command_end_err, sqlerr::kSyntax},
    {isc_command_end_err2, sqlerr::kSyntax},
    {isc_io_error, sqlerr::kDatabaseNotFound},
    {isc_bad_db_format, sqlerr::kDatabaseNotFound},
    {isc_network_error, sqlerr::kDatabaseNotFound},
};

}  // namespace

int SqlBaseNumberOf(const FbFailure& failure) {
    for (long code : failure.Codes) {
        for (const CodeMap& entry : kCodes) {
            if (entry.FirebirdCode == code) {
                // A foreign key failure without its detail code: the kind of
                // statement is not known here, the parent is the usual case.
                return entry.SqlBase;
            }
        }
        if (code == isc_foreign_key)
            return sqlerr::kMissingParent;
    }
    return sqlerr::kGeneral;
}

std::string SqlBaseText(int code) {
    static const std::map<int, std::string> kTexts = {
        {sqlerr::kSyntax, "Příkaz SQL nelze přeložit"},
        {sqlerr::kNotConnected, "Kurzor není připojen k databázi"},
        {sqlerr::kNameTooLong, "Název databáze je příliš dlouhý"},
        {sqlerr::kNoStatement, "Na kurzoru není přeložen žádný příkaz"},
        {sqlerr::kGeneral, "Chyba databázového stroje"},
        {sqlerr::kMissingParent, "Nadřízený řádek neexistuje"},
        {sqlerr::kRowInUse, "Na řádek odkazují podřízené řádky"},
        {sqlerr::kLogin, "Neplatné jméno uživatele nebo heslo"},
        {sqlerr::kUnknownObject, "Neznámá tabulka, pohled nebo sloupec"},
        {sqlerr::kDuplicateKey, "Duplicitní hodnota jedinečného klíče"},
        {sqlerr::kRowChanged, "Řádek byl od načtení změněn nebo smazán"},
        {sqlerr::kNotInResultSet, "Kurzor není v režimu výsledkové sady"},
        {sqlerr::kBadColumn, "Neplatné číslo sloupce"},
        {sqlerr::kBadBind, "Neplatná nebo nenavázaná proměnná"},
        {sqlerr::kDatabaseNotFound, "Databázi nelze otevřít"},
        {sqlerr::kLockTimeout, "Vypršel čas čekání na zámek"},
    };
    auto found = kTexts.find(code);
    return found == kTexts.end() ? "Chyba č. " + std::to_string(code) : found->second;
}

BridgeError ToBridgeError(const FbFailure& failure, const std::string& statement) {
    int code = SqlBaseNumberOf(failure);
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
    return BridgeError(code, SqlBaseText(code) + " (" + failure.Text + ")", position);
}

}  // namespace fbbridge
