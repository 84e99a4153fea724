// The messages of a failed code-list write, and the lookup of codes that
// are left parts of one another.

#include "uCisEnv.h"

#include "KelErrors.h"
#include "KelMessages.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uTCiseln.h"

namespace {

// The title argument is empty and OK is the sole button, so the box only informs and returns no
// choice to the caller.
void ShowWriteError(const std::string& text) { ShowMessageDlg(text, "", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK}); }

}  // namespace

// The exception's class, not its text, picks the message. True means the user has been shown a
// box; false means nothing was shown and the caller still has to deal with the error. Code is used
// only in the 383 wording.
bool TCiselnikEnvironment::ReportSqlError(const std::exception& E, const std::string& Code) {
    if (dynamic_cast<const ESql805*>(&E))
        ShowWriteError("Kod již existuje.");
    else if (dynamic_cast<const ESql382*>(&E))
        ShowWriteError("Některé zadávané hodnoty nemají klíč v nadřazené tabulce (382).");
    else if (dynamic_cast<const ESql341*>(&E))
        ShowWriteError("Nejsou vyplněny všechny položky");
    else if (dynamic_cast<const ESql321*>(&E))
        ShowWriteError("Hodnoty jsou mimo rozsah");
    else if (dynamic_cast<const ESql383*>(&E))
        ShowWriteError("Řádek v číselníku nelze smazat. Kód \"" + Code + "\" byl již použit.");
    else
        return false;
    return true;
}

// Fills Found with a stored code that starts with Code, or else with the longest stored code that
// is a left part of it; Found stays empty when there is neither. For 123, a stored 1234 is taken
// before 12, and 12 before 1.
void TCiselnikEnvironment::CheckKeyPrefix(TCiselnik* Ciselnik, const std::string& Code, std::string& Found) {
    Found.clear();
    Current = Ciselnik;
    std::string table;
    GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
    if (!Ciselnik->FromTable().empty())
        table = Ciselnik->FromTable();
    if (table != CurrentListName)
        OpenList(Ciselnik);
    const auto foundAt = [this, &Found](int row) {
        try {
            TGuptaQueryZakl& query = *CurrentList->Query;
            query.FetchRow(row);
            Found = query.FieldByName(CurrentList->KeyColumn).GetAsString();
        } catch (const std::exception&) {
            throw EKel(21037);
        }
    };
    int row = LocateCode(Ciselnik, Code, true, false);
    if (row >= 0) {
        foundAt(row);
        return;
    }
    // The unsigned n stops at 1, so it cannot wrap, and an empty Code skips the loop.
    for (std::size_t n = Code.size(); n >= 1; --n) {
        row = LocateCode(Ciselnik, Code.substr(0, n), false, false);
        if (row >= 0) {
            foundAt(row);
            return;
        }
    }
}
