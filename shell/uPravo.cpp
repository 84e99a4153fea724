// TPravo: the rights check against tables PRAVO and SKUZ, its cache of
// granted checks, and the rights object of the process.

#include "uPravo.h"

#include "Forms.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cMOQuery.h"
#include "cMQuery.h"
#include "uCisRights.h"
#include "uPravo_text.h"
#include "uSqlBuild.h"
#include "uSqlClause.h"

#include <algorithm>

namespace {

std::unique_ptr<TPravo> ThePravo;

struct TKindInfo {
    const char* Name;  // the kind's name without its first letter
    bool IsText;
    int MaxLength;
};
constexpr TKindInfo kKinds[kPravoKindCount] = {
    {"WS", false, 3}, {"SB", false, 3}, {"RR", false, 2}, {"RD", true, 2},
    {"RA", true, 2},  {"RS", true, 2},  {"TPDK", true, 5},
};

struct TScopeKinds {
    int IDRP;
    std::vector<TPravoRP> Kinds;
};
const TScopeKinds kScopeKinds[] = {
    {1, {pWS}},
    {2, {pSB, pRR, pRD, pWS}},
    {3, {pSB, pWS}},
    {4, {pSB, pRR, pWS}},
    {5, {pSB, pRS, pWS}},
    {6, {pSB, pRA, pWS}},
    {7, {pSB, pRR, pRA, pRD, pTPDK, pWS}},
    {8, {pSB, pRR, pRA, pWS}},
    {9, {pSB, pRR, pRD, pTPDK, pWS}},
    {10, {pSB, pRD, pWS}},
    {11, {pSB}},
    {29, {pSB, pRR, pRA, pRS, pRD, pTPDK, pWS}},
};

const TScopeKinds* FindScope(int IDRP) {
    for (const TScopeKinds& scope : kScopeKinds)
        if (scope.IDRP == IDRP)
            return &scope;
    return nullptr;
}

std::string ColumnOf(TPravoRP Kind) { return std::string("pr") + kKinds[Kind].Name; }

// The grants made to the user himself or to a group he belongs to.
const char* const kBaseCondition =
    " WHERE P.IDP = :bIDP AND P.DE = :bDE AND ((P.FLSK = 'N' AND P.SKUZ = :bIDUZ)"
    " OR (P.FLSK = 'A' AND EXISTS (SELECT S.IDSK FROM SKUZ S WHERE S.IDUZ = :bIDUZ AND S.IDSK = P.SKUZ)))";

// The grants are forgotten when the rights, the users or their groups change.
void PravoChangeNotice(TParamChanged Kind) {
    if (ThePravo && (Kind == pchPravo || Kind == pchSEUZ || Kind == pchSESK || Kind == pchSelUZ))
        ThePravo->ForgetGrants();
}

// IsEditAllowed of the common library: the right Number on the module that
// TableName names, with the context values of the pair's scope taken from
// the configuration (Key gives the document series and type). A table that
// names no module is guarded by no right.
class TPravoEditRights : public TEditRights {
public:
    bool IsEditAllowed(const std::string& TableName, const std::string& Key, int Number) override {
        const std::string module = UpperCase(Trim(TableName));
        TPravo& pravo = GetPravo();
        if (!pravo.IsModuleCode(module))
            return true;
        std::string title;
        pravo.SetScopeKinds(pravo.GetScope(Number, module, title));
        TPravoParams params;
        for (int i = 0; i < pravo.ParamCount; ++i)
            params.push_back(ContextValue(pravo.ParamKinds[static_cast<std::size_t>(i)], Key));
        return HasRight(Number, module, params);
    }

private:
    static Variant ContextValue(TPravoRP Kind, const std::string& Key) {
        TConfig& config = *Config();
        std::string series;
        switch (Kind) {
        case pWS:
            return config.GetWorkstationId();
        case pSB:
            return config.GetCompanyId();
        case pRR:
            return config.GetAccountingYear() % 100;
        case pRA:
            config.GetAddressSeries(series);
            return series;
        case pRS:
            config.GetStockSeries(series);
            return series;
        case pRD:
        case pTPDK:
            break;
        }
        return Key;
    }
};

TPravoEditRights EditRights;

}  // namespace

bool TPravoMem::IsGranted(int IDP, int IDUZ, const std::string& DE, const std::string& RO) const {
    return FGrants.count({IDP, IDUZ, DE, RO}) > 0;
}

void TPravoMem::Add(int IDP, int IDUZ, const std::string& DE, const std::string& RO) {
    FGrants.insert({IDP, IDUZ, DE, RO});
}

bool TPavoQuery::SelectsRow(const std::string& Sql, int IDP, int IDUZ, const std::string& DE) {
    TKelDatabase database(nullptr);
    TMemQuery query(nullptr);
    query.SetDatabase(&database);
    query.SetRecordsMemStored(true);
    query.SetName("PravoMem");
    query.SetSQL(Sql);
    query.Prepare();
    query.ParamByName("bIDP").SetAsInteger(IDP);
    query.ParamByName("bIDUZ").SetAsInteger(IDUZ);
    query.ParamByName("bDE").SetAsString(DE);
    const bool found = query.Execute() == fsRow;
    // Read to the end, so that the engine ends the statement and keeps no
    // read of the rights tables open after the check.
    for (std::uint8_t status = found ? fsRow : fsEndOfData; status == fsRow || status == fsRowStatus2;)
        status = query.Fetch();
    query.SetOpen(false);
    return found;
}

TPravo::TPravo() : Modules(CreateModuleTable()) {
    for (int row = 0; row < Modules->RowCount(); ++row) {
        const std::string code = Modules->GetCellText(row, 0);
        if (std::find(ModuleCodes.begin(), ModuleCodes.end(), code) == ModuleCodes.end())
            ModuleCodes.push_back(code);
    }
}

TPravo::~TPravo() = default;

bool TPravo::IsModuleCode(const std::string& DE) const {
    return std::find(ModuleCodes.begin(), ModuleCodes.end(), DE) != ModuleCodes.end();
}

void TPravo::SetScopeKinds(int IDRP) {
    const TScopeKinds* scope = FindScope(IDRP);
    ParamKinds.fill(pWS);
    ParamCount = scope ? static_cast<int>(scope->Kinds.size()) : 0;
    for (int i = 0; i < ParamCount; ++i)
        ParamKinds[static_cast<std::size_t>(i)] = scope->Kinds[static_cast<std::size_t>(i)];
}

void TPravo::ForgetGrants() { Cache.Clear(); }

bool TPravo::Check(int IDP, const std::string& DE, const TPravoParams& Params) {
    if (!IsModuleCode(DE))
        throw EKel(20331, "Právo: DE='" + DE + "' chybí v DEADD");
    const int userId = UserId();
    ParamText.clear();
    if (userId == 1)
        return AdminRight(IDP, DE);
    // Grants of another user never answer this one's checks.
    if (userId != FCacheUser) {
        Cache.Clear();
        FCacheUser = userId;
    }

    const int scope = GetScope(IDP, DE, ActionTitle);
    if (!FindScope(scope))
        throw EKel(20224, "Rozsah platnosti IDRP č." + std::to_string(scope));
    SetScopeKinds(scope);
    if (static_cast<int>(Params.size()) != ParamCount)
        throw EKel(20226);

    std::string conditions;
    std::string key;
    for (int i = 0; i < ParamCount; ++i) {
        const TPravoRP kind = ParamKinds[static_cast<std::size_t>(i)];
        const TKindInfo& info = kKinds[kind];
        const Variant& value = Params[static_cast<std::size_t>(i)];
        if (i > 0 && i < ParamCount - 1)
            ParamText += ", ";
        std::string text;
        if (!info.IsText) {
            if (value.VarType() != Variant::varInteger)
                throw EKel(20227, RightsParamError(RightsParamFault::NotInteger, IDP, info.Name, text, info.MaxLength));
            text = std::to_string(value.AsInt64());
        } else {
            if (value.VarType() != Variant::varString)
                throw EKel(20228, RightsParamError(RightsParamFault::NotText, IDP, info.Name, text, info.MaxLength));
            text = value.AsString();
            if ((kind == pRD || kind == pRA) && text.size() != 2)
                throw EKel(20227, RightsParamError(RightsParamFault::WrongLength, IDP, info.Name, text, info.MaxLength));
        }
        // Texts compare by equality too: a "%" or "_" in a value must not
        // match a grant restricted to another series.
        const std::string column = "P." + ColumnOf(kind);
        const std::string literal = SqlStringLiteral(text);
        conditions += " AND @IF(" + ExactEqualExpr(column, "' '") + ", " + literal + ", " + column + ") = " + literal;
        key += ColumnOf(kind) + text;
        // The workstation is described by its computer name, not its number.
        ParamText += std::string(RightsParamLabel(kind)) + (kind == pWS ? Config()->GetWorkstationName() : Trim(text));
        if (static_cast<int>(text.size()) > info.MaxLength)
            throw EKel(20229, RightsParamError(RightsParamFault::TooLong, IDP, info.Name, text, info.MaxLength));
    }
    // The cache keeps the values as they are, so that "0'" and "0" stay two keys.
    FLastKey = key;
    FLastKey.erase(std::remove(FLastKey.begin(), FLastKey.end(), '\''), FLastKey.end());
    if (Cache.IsGranted(IDP, userId, DE, key))
        return true;
    return QueryGrant(IDP, userId, DE, conditions, key);
}

bool TPravo::QueryGrant(int IDP, int UserId, const std::string& DE, const std::string& Conditions,
                        const std::string& Key) {
    ++FDatabaseChecks;
    const bool granted = SelectsRow("SELECT P.IDP, " + std::to_string(UserId) + " AS IDUZ, P.DE, " +
                                        SqlStringLiteral(FLastKey) + " AS RO FROM PRAVO P" + kBaseCondition + Conditions,
                                    IDP, UserId, DE);
    if (granted)
        Cache.Add(IDP, UserId, DE, Key);
    return granted;
}

TPravo& GetPravo() {
    if (!ThePravo)
        ThePravo = std::make_unique<TPravo>();
    return *ThePravo;
}

TPravo* PravoOrNull() { return ThePravo.get(); }

void FreePravo() { ThePravo.reset(); }

bool HasRight(int IDP, const std::string& DE, const TPravoParams& Params) {
    return GetPravo().Check(IDP, DE, Params);
}

bool CheckRight(int IDP, const std::string& DE, const TPravoParams& Params) {
    TPravo& pravo = GetPravo();
    if (pravo.Check(IDP, DE, Params))
        return true;
    pravo.ShowDenial(IDP, DE);
    if (Application)
        Application->ProcessMessages();
    return false;
}

// The code lists ask the same check, with its message on a refusal.
TCodeListRights CodeListRightsOfTheShell() {
    return {[](int IDP, const std::string& DE, const std::vector<Variant>& Params) {
                return CheckRight(IDP, DE, Params);
            },
            [](int IDP, const std::string& DE) {
                std::string title;
                return GetPravo().GetScope(IDP, DE, title);
            },
            [](const std::string& DE) { return GetPravo().IsModuleCode(DE); }};
}

void InitializeRights() {
    AddChangeListener(PravoChangeNotice);
    SetEditRights(&EditRights);
    SetCodeListRights(CodeListRightsOfTheShell());
}

void FinalizeRights() {
    if (GetEditRights() == &EditRights)
        SetEditRights(nullptr);
    RemoveChangeListener(PravoChangeNotice);
    SetCodeListRights({});
    FreePravo();
}
