#pragma once
// The check of a value against one of four code lists, with the system's
// error box when the value is missing.
//
// The lists are looked up in the code-list engine's value-check cache,
// which lies above this library: the engine fills the procedure variables
// below at the program's start. A check that needs an empty one raises
// EKel 20745 with its name.

#include <string>

using TValueInListFunc = bool (*)(const std::string& Value);
using TValueOfCompanyFunc = bool (*)(int Company, const std::string& Value);
using TAddressOfCompanyFunc = bool (*)(int Company, const std::string& Series, const std::string& Code);

extern TValueInListFunc CheckKDMJExistsHook;       // a unit of measure
extern TValueInListFunc CheckATBOHook;             // empty, "A" or "N"
extern TValueOfCompanyFunc CheckRAExistsHook;      // an address series of the company
extern TAddressOfCompanyFunc CheckADExistsHook;    // an address of the company's series

// True when the value is acceptable: found in the code list "KDMJ", "ATBO",
// "RA" (of the current company) or "AD" (of the current company, Value the
// series and Extra the code), or the code list is another. Otherwise shows
// "Neplatná hodnota: '<ShownName>'!" and "Hodnota '<Value>' nebyla nalezena
// v číselníku!" in an error box and answers false.
bool ReportValueNotInCodeList(const std::string& CodeList, const std::string& ShownName, const std::string& Value,
                              const std::string& Extra);
