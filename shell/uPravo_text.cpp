// The texts of the rights check: parameter errors, parameter labels and the
// access-denied message.

#include "uPravo_text.h"

#include "KelErrors.h"
#include "KelMessages.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "cMOQuery.h"

namespace {

// Line breaks of the system's messages: LF then CR.
const char* const kBreak = "\n\r";

}  // namespace

// Value is quoted as given and its length is counted in bytes. ParamName must not be null, as it
// is appended to a std::string.
std::string RightsParamError(RightsParamFault Fault, int IDP, const char* ParamName, const std::string& Value,
                             int MaxLength) {
    const std::string length = std::to_string(Value.size());
    std::string head;
    // MaxLength is read for the two length faults alone; the type faults leave it out of the text.
    switch (Fault) {
    case RightsParamFault::WrongLength:
        head = std::string(" Chybná délka parametru!") + kBreak + " Předávaná délka: " + length + kBreak +
               " Očekávaná délka: " + std::to_string(MaxLength);
        break;
    case RightsParamFault::NotInteger:
        head = " Parametr není typu integer!";
        break;
    case RightsParamFault::NotText:
        head = " Parametr není typu string!";
        break;
    case RightsParamFault::TooLong:
        head = std::string(" Délka parametru převyšuje povolenou délku!") + kBreak + " Předávaná délka: " + length +
               kBreak + " Max povolená délka: " + std::to_string(MaxLength);
        break;
    }
    return head + kBreak + " Právo: " + std::to_string(IDP) + kBreak + " Parametr: " + ParamName + kBreak +
           " Hodnota parametru: \"" + Value + "\"";
}

const char* RightsParamLabel(TPravoRP Kind) {
    switch (Kind) {
    case pWS:
        return " Stanici: ";
    case pSB:
        return " Subjekt: ";
    case pRR:
        return " Rok: ";
    case pRD:
        return " RD: ";
    case pRA:
        return " RA: ";
    case pRS:
        return " RS: ";
    case pTPDK:
        return " TPDK: ";
    }
    // Reached for a value outside the enumerators alone.
    return "";
}

std::string TPravo::DenialText(int IDP, const std::string& DE) {
    int userId = 0;
    std::string userName;
    Config()->GetUser(userId, userName);
    // GetScope fills ActionTitle before it searches the scopes, so the title is replaced even when
    // the pair has none and -1 comes back.
    const int scope = GetScope(IDP, DE, ActionTitle);
    SetScopeKinds(scope);
    // SetScopeKinds leaves no parameters for -1, so a pair without a scope ends here with -1 in
    // the text of error 20224.
    if (ParamCount == 0)
        throw EKel(20224, "Rozsah platnosti IDRP č." + std::to_string(scope));

    std::string moduleTitle;
    // A module missing from the table leaves its title empty, and the message then keeps a blank
    // line there.
    const int row = Modules->FindRow(UpperCase(Trim(DE)), 0);
    if (row >= 0)
        moduleTitle = Modules->GetCellText(row, 1);
    // An empty ParamText adds no line at all, while " Rok: 2024" becomes "Rok: 2024." and a break.
    const std::string params = ParamText.empty() ? std::string() : TrimLeft(ParamText + "." + kBreak);
    return std::string("P Ř Í S T U P   N E N Í   P O V O L E N !     ") + kBreak + kBreak + "Právo: " +
           ActionTitle + "." + kBreak + TrimLeft(moduleTitle) + kBreak + params + "Pro uživatele: " + userName + ".";
}

// When DenialText raises, no dialog appears.
void TPravo::ShowDenial(int IDP, const std::string& DE) {
    ShowMessageDlg(DenialText(IDP, DE), "", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
}
