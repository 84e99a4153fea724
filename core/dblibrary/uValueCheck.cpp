/*
 * Looks a value up in the code list named by its key and reports a miss to the user. Each lookup
 * goes through a procedure variable fetched with RequiredHook at the moment of use, so an empty
 * variable matters only to the lists that need it. The RA and AD lookups also need the current
 * company's number, which is asked for again on every check.
 */
#include "uValueCheck.h"

#include "KelErrors.h"
#include "KelMessages.h"
#include "uCfgHooks.h"
#include "uRequiredHook.h"

TValueInListFunc CheckKDMJExistsHook = nullptr;
TValueInListFunc CheckATBOHook = nullptr;
TValueOfCompanyFunc CheckRAExistsHook = nullptr;
TAddressOfCompanyFunc CheckADExistsHook = nullptr;

namespace {

int CurrentCompany() { return RequiredHook(CompanyIdHook, "CompanyIdHook")(); }

}  // namespace

bool ReportValueNotInCodeList(const std::string& CodeList, const std::string& ShownName, const std::string& Value,
                              const std::string& Extra) {
    // Stays true for a code list that matches no branch, so such a value passes without a lookup
    // or an error box.
    bool found = true;
    if (CodeList == "KDMJ")
        found = RequiredHook(CheckKDMJExistsHook, "CheckKDMJExistsHook")(Value);
    else if (CodeList == "ATBO")
        found = RequiredHook(CheckATBOHook, "CheckATBOHook")(Value);
    else if (CodeList == "RA")
        found = RequiredHook(CheckRAExistsHook, "CheckRAExistsHook")(CurrentCompany(), Value);
    else if (CodeList == "AD")
        found = RequiredHook(CheckADExistsHook, "CheckADExistsHook")(CurrentCompany(), Value, Extra);
    if (found)
        return true;
    ShowErrorMessage("Neplatná hodnota: '" + ShownName + "'!" + "\n\r" + "Hodnota '" + Value +
                         "' nebyla nalezena v číselníku!",
                     "");
    return false;
}
