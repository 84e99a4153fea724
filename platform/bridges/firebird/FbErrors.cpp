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

}  // namespace

int SqlBaseNumberOf(const FbFailure& failure, bool deleting) {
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
    static const std::map<int, std::string> kTexts = {
        {kBryErrDbNameTooLong, "Název databáze je příliš dlouhý"},
        {kBryErrNotCompiled, "Příkaz není přeložen"},
        {kBryErrOutOfRange, "Hodnota je příliš dlouhá nebo mimo rozsah"},
        {kBryErrNotNull, "Sloupec musí mít hodnotu"},
        {kBryErrNoParent, "Nadřízený řádek neexistuje"},
        {kBryErrRowInUse, "Na řádek odkazují jiné řádky"},
        {kBryErrLogin, "Databáze neexistuje nebo bylo odmítnuto přihlášení"},
        {kBryErrNoTable, "Tabulka nebo pohled neexistuje"},
        {kBryErrNoColumn, "Sloupec neexistuje"},
        {kBryErrDuplicateKey, "Duplicitní hodnota jedinečného klíče"},
        {kBryErrRowChanged, "Řádek byl od načtení změněn nebo smazán"},
        {kBryErrSyntax, "Chyba syntaxe příkazu SQL"},
        {kBryErrBind, "Proměnná bez hodnoty nebo s nevhodným typem"},
        {kBryErrInvalidCursor, "Neplatný kurzor"},
        {kBryErrNoStatement, "Kurzor nemá příkaz ani výsledek"},
        {kBryErrResultSet, "Kurzor není v režimu výsledkové sady nebo řádek neexistuje"},
        {kBryErrLongValue, "Chyba při čtení dlouhé hodnoty"},
        {kBryErrClientFile, "Chyba souboru příkazu LOAD/UNLOAD"},
        {kBryErrLocked, "Data drží jiný proces"},
        {kBryErrIo, "Soubor databáze nelze číst nebo zapisovat"},
        {kBryErrPicture, "Hodnota neodpovídá masce"},
        {kBryErrEngine, "Chyba databázového stroje"},
    };
    auto found = kTexts.find(code);
    return found == kTexts.end() ? "Chyba č. " + std::to_string(code) : found->second;
}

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
    return BridgeError(code, SqlBaseText(code) + " (" + failure.Text + ")", position);
}

}  // namespace fbbridge
