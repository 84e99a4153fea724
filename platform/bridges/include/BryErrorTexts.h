#pragma once
// The texts of the error numbers every bridge answers with: one number, one
// text, the same on every bridge. What failed (a table or column named, the
// engine's own words) follows in parentheses.

#include "BryUGFncTypes.h"

#include <string>

namespace bry {

inline std::string ErrorText(int number) {
    switch (number) {
    case kBryErrDbNameTooLong: return "Název databáze je příliš dlouhý";
    case kBryErrNotCompiled: return "Příkaz není přeložen";
    case kBryErrOutOfRange: return "Hodnota je příliš dlouhá, mimo rozsah nebo jiného typu";
    case kBryErrNotNull: return "Sloupec musí mít hodnotu";
    case kBryErrNoParent: return "Nadřízený řádek neexistuje";
    case kBryErrRowInUse: return "Na řádek odkazují jiné řádky";
    case kBryErrLogin: return "Databáze neexistuje nebo bylo odmítnuto přihlášení";
    case kBryErrNoTable: return "Tabulka nebo pohled neexistuje";
    case kBryErrNoColumn: return "Sloupec neexistuje";
    case kBryErrDuplicateKey: return "Duplicitní hodnota jedinečného klíče";
    case kBryErrRowChanged: return "Řádek byl od načtení změněn nebo smazán";
    case kBryErrSyntax: return "Chyba syntaxe příkazu SQL";
    case kBryErrBind: return "Proměnná bez hodnoty, nad počet proměnných příkazu nebo s nevhodným typem";
    case kBryErrInvalidCursor: return "Neplatný kurzor";
    case kBryErrNoStatement: return "Kurzor nemá příkaz ani výsledek";
    case kBryErrResultSet: return "Kurzor není v režimu výsledkové sady nebo řádek neexistuje";
    case kBryErrLongValue: return "Chyba dlouhé hodnoty";
    case kBryErrClientFile: return "Chyba souboru příkazu LOAD/UNLOAD";
    case kBryErrLocked: return "Data drží jiný proces";
    case kBryErrIo: return "Soubor databáze nelze číst nebo zapisovat";
    case kBryErrPicture: return "Hodnota neodpovídá masce data nebo času";
    case kBryErrEngine: return "Chyba databázového stroje";
    default: return "Chyba č. " + std::to_string(number);
    }
}

// The text of a number with what failed.
inline std::string ErrorMessage(int number, const std::string& detail) {
    return detail.empty() ? ErrorText(number) : ErrorText(number) + " (" + detail + ")";
}

}  // namespace bry
