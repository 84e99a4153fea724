// The rights of the code lists: the module of a table code and the check of
// an editing action through the installed rights check.

#include "uCisEnv.h"

#include "KelConvert.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "uCisRights.h"

#include <algorithm>
#include <initializer_list>

namespace {

TCodeListRights& Installed() {
    static TCodeListRights rights;
    return rights;
}

struct TModuleMap {
    std::initializer_list<const char*> TableCodes;
    const char* Module;
};

// Table codes to rights modules, tested in this order. The address lists of
// the browser are the address book's; the institution codes are the module
// KIN's (no module KDIN exists to check).
const TModuleMap kModuleMap[] = {
    {{"DRDK", "DRDKEVID", "DRDKPDU"}, "DRD"},
    {{"RD", "TGRD"}, "RD"},
    {{"KDME"}, "KME"},
    {{"KDMJ"}, "KMJ"},
    {{"UR"}, "UCR"},
    {{"TPPL"}, "TPL"},
    {{"KDIN_CIS"}, "KIN"},
    {{"CNSK"}, "CNS"},
    {{"KDSK"}, "KDS"},
    {{"TPDK"}, "TP"},
    {{"SKLKARS"}, "SKA"},
    {{"SKLSPKA"}, "SPK"},
    {{"SKLCN"}, "SKC"},
    {{"AD_LOCAL", "AD_COMPRESS_ONLY"}, "AD"},
    {{"CPP", "KDPZ", "KDRNSA", "KDZV", "KDVM"}, "MZD"},
};

// Right numbers of the actions 0 to 6.
constexpr int kRights[] = {1, 5, 7, 9, 11, 13, 12};

enum class TContext { AddressSeries, StockSeries, Year, Company, Workstation, PayrollYear };

struct TModuleContext {
    std::initializer_list<const char*> Modules;
    std::initializer_list<TContext> Values;
};

const TModuleContext kContexts[] = {
    {{"AD"}, {TContext::Company, TContext::AddressSeries, TContext::Workstation}},
    {{"CNS", "SKA", "SPK", "KDS", "SKC"}, {TContext::Company, TContext::StockSeries, TContext::Workstation}},
    {{"AK", "OP", "ST", "TP", "UCR", "ZA", "DRD", "RD", "TPL"},
     {TContext::Company, TContext::Year, TContext::Workstation}},
    {{"RA", "RS", "II", "MU", "ZO", "KIN"}, {TContext::Company, TContext::Workstation}},
    {{"KME", "KMJ", "KS"}, {TContext::Workstation}},
    {{"MZD"}, {TContext::Company, TContext::PayrollYear, TContext::Workstation}},
};

const TModuleContext* ContextOf(const std::string& module) {
    for (const TModuleContext& context : kContexts)
        for (const char* m : context.Modules)
            if (module == m)
                return &context;
    return nullptr;
}

}  // namespace

void SetCodeListRights(TCodeListRights Rights) { Installed() = std::move(Rights); }

const TCodeListRights& CodeListRights() { return Installed(); }

void TCiselnikEnvironment::GetRightsModule(const std::string& TableCode, std::string& Module) {
    Module = TableCode;
    for (const TModuleMap& row : kModuleMap)
        for (const char* code : row.TableCodes)
            if (TableCode == code)
                Module = row.Module;
}

bool TCiselnikEnvironment::CheckRight(const std::string& Module, std::uint8_t Action) {
    std::string module = UpperCase(Module);
    if (Action > 6)
        throw EKel(21302);
    int right = kRights[Action];
    // A payroll list named by its own code is the payroll's.
    if (module == "KDPZ")
        module = "MZD";
    if (module == "KDIN")
        module = "KIN";
    if (module == "MZD" && (right == 5 || right == 7 || right == 9 || right == 11))
        right = 15;
    if (module.empty())
        throw EKel(21237);
    if ((module == "DRD" || module == "TP" || module == "RD") && Action == 3)
        return false;
    const TCodeListRights& rights = Installed();
    // A list whose code names no module of the rights is guarded by no right.
    if (rights.KnowsModule && !rights.KnowsModule(module))
        return true;
    const TModuleContext* context = ContextOf(module);
    // A module the rights know no context for is no module to grant.
    if (!context)
        return false;
    if (!rights.CheckRight)
        return false;
    // Renaming and batch changes of a module without such a right are refused.
    if ((right == 9 || right == 13) && rights.ScopeOf && rights.ScopeOf(right, module) < 0)
        return false;
    std::vector<Variant> values;
    for (TContext value : context->Values) {
        switch (value) {
        case TContext::AddressSeries:
            values.emplace_back(AddressSeries);
            break;
        case TContext::StockSeries:
            values.emplace_back(StockSeries);
            break;
        case TContext::Year:
            values.emplace_back(GetYear());
            break;
        case TContext::Company:
            values.emplace_back(GetCompany());
            break;
        case TContext::Workstation:
            values.emplace_back(WorkstationId());
            break;
        case TContext::PayrollYear:
            values.emplace_back(TwoDigitYear(PayrollMonth()));
            break;
        }
    }
    return rights.CheckRight(right, module, values);
}
