#pragma once
// The user rights check: a right number (IDP) on a module code (DE), with the
// context values that the pair's scope asks for, against the grants of table
// PRAVO made to the user or to a group of his (table SKUZ). One TPravo per
// process; granted checks are kept in its cache until the rights change.

#include "Variant.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class TQueryMemOnly;

// The kinds of context values, in the order of their restriction columns.
enum TPravoRP : std::uint8_t { pWS, pSB, pRR, pRD, pRA, pRS, pTPDK };
inline constexpr int kPravoKindCount = 7;

// The context values of one check, in the scope's order: integers for the
// workstation, company and year, texts for the series and document type.
using TPravoParams = std::vector<Variant>;

// Silent: a refusal is false. Malformed calls raise (20331, 20087, 20224,
// 20226 to 20229).
bool HasRight(int IDP, const std::string& DE, const TPravoParams& Params);
// As HasRight, but a refusal shows the access-denied message first.
bool CheckRight(int IDP, const std::string& DE, const TPravoParams& Params);

// The module table: DE (3 characters) and its title NZDE (80), sorted by DE
// and open; a given table is closed and emptied first.
std::unique_ptr<TQueryMemOnly> CreateModuleTable();
TQueryMemOnly& CreateModuleTable(TQueryMemOnly& Table);

// The granted checks: right, user, module and parameter key.
class TPravoMem {
public:
    bool IsGranted(int IDP, int IDUZ, const std::string& DE, const std::string& RO) const;
    void Add(int IDP, int IDUZ, const std::string& DE, const std::string& RO);
    void Clear() { FGrants.clear(); }
    int Count() const { return static_cast<int>(FGrants.size()); }

private:
    std::set<std::tuple<int, int, std::string, std::string>> FGrants;
};

// The database side of the rights object: the select of one check, on a
// database object and a query of its own made for it, so that nothing of
// the rights object outlives the shared connection.
class TPavoQuery {
public:
    virtual ~TPavoQuery() = default;

protected:
    // True when the statement with the bind variables bIDP, bIDUZ and bDE
    // fetches a row.
    static bool SelectsRow(const std::string& Sql, int IDP, int IDUZ, const std::string& DE);
};

class TPravo : public TPavoQuery {
public:
    TPravo();
    ~TPravo() override;

    bool Check(int IDP, const std::string& DE, const TPravoParams& Params);
    std::string DenialText(int IDP, const std::string& DE);
    void ShowDenial(int IDP, const std::string& DE);
    // The scope of the pair, -1 when it has none; ActionTitle := the right's title.
    int GetScope(int IDP, const std::string& DE, std::string& Title) const;
    // ParamCount and ParamKinds of the scope; a number without a scope leaves
    // no parameters.
    void SetScopeKinds(int IDRP);
    static void GetRightTitle(int IDP, std::string& Title);
    // The fixed rights of the built-in administrator (user 1).
    static bool AdminRight(int IDP, const std::string& DE);
    // Whether the module catalogue holds the code.
    bool IsModuleCode(const std::string& DE) const;

    // Forgets every granted check: the rights or the users changed.
    void ForgetGrants();
    // Selects run against table PRAVO since the object was made.
    int DatabaseChecks() const { return FDatabaseChecks; }
    // The parameter key of the last check.
    const std::string& LastKey() const { return FLastKey; }

    std::string ActionTitle;
    int ParamCount = 0;
    std::array<TPravoRP, kPravoKindCount> ParamKinds{};
    std::string ParamText;
    std::vector<std::string> ModuleCodes;
    TPravoMem Cache;
    std::unique_ptr<TQueryMemOnly> Modules;

private:
    bool QueryGrant(int IDP, int UserId, const std::string& DE, const std::string& Conditions,
                    const std::string& Key);

    int FDatabaseChecks = 0;
    int FCacheUser = 0;  // the user whose grants the cache holds
    std::string FLastKey;
};

// The rights object, made on first use.
TPravo& GetPravo();
// The rights object when one exists, else nullptr.
TPravo* PravoOrNull();
// Frees the rights object at the end of the program.
void FreePravo();

// The rights' part of the program's start: the grants are forgotten on the
// rights' change notices, and the common library's IsEditAllowed asks this
// check. FinalizeRights undoes it and frees the rights object.
void InitializeRights();
void FinalizeRights();
