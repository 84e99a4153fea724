/*
 * Finds the discount method for a card and customer by collecting candidate rules and then
 * narrowing them. The candidates come from the card's price group, then the address, then the
 * address's properties, and this order decides which method is the first one. A second pass over
 * the rules stored with RA drops the candidates whose other fields do not fit. What is left is
 * reduced to different methods, and the picker opens only if several remain. All statements share
 * one query, so each result is read to its end or closed before the next statement starts.
 */
#include "uSklFnc.h"

#include "Classes.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "fSelSle.h"
#include "uQueryDf.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

std::string Table(const std::string& Logical) {
    std::string Name;
    Config()->PhysicalTableName(Logical, -1, Name);
    return Name;
}

// The candidate rules: ids and their methods, each id once.
struct TCandidates {
    // Ids and Methods run in parallel: the same index is the same rule, so entries are added to
    // both and removed through Erase.
    std::vector<int> Ids;
    std::vector<std::string> Methods;

    void Erase(std::size_t At) {
        Ids.erase(Ids.begin() + static_cast<std::ptrdiff_t>(At));
        Methods.erase(Methods.begin() + static_cast<std::ptrdiff_t>(At));
    }
};

using TBinds = std::vector<std::pair<const char*, std::string>>;

// Runs the statement with its bind variables; Row is called for every row.
template <typename TRow>
void ForEachRow(TGuptaQuery& Query, const std::string& Sql, const TBinds& Binds, TRow Row) {
    // Row is called while the result is still open, so it must not run another statement on Query;
    // it may only read fields and store them.
    Query.SetSQL(Sql);
    Query.Prepare();
    for (const auto& [name, value] : Binds)
        Query.ParamByName(name).SetAsString(value);
    for (std::uint8_t Status = Query.Execute(); IsRow(Status); Status = Query.FetchNext())
        Row();
}

void AppendRules(TGuptaQuery& Query, const std::string& Condition, const TBinds& Binds, TCandidates& Candidates) {
    ForEachRow(Query, "SELECT MESL,IDPRSL FROM " + Table("SKLPRSL") + " WHERE RS=:bRS AND " + Condition, Binds,
               [&] {
                   const int id = Query.FieldByName("IDPRSL").AsInteger();
                   // A rule can be found by group and again by address or property; it keeps the
                   // place of its first find.
                   if (std::find(Candidates.Ids.begin(), Candidates.Ids.end(), id) != Candidates.Ids.end())
                       return;
                   Candidates.Ids.push_back(id);
                   Candidates.Methods.push_back(Query.FieldByName("MESL").GetAsString());
               });
}

}  // namespace

bool FindDiscountMethod(TGuptaQuery& Query, const std::string& RS, const std::string& RA, std::string& MESL, int IDKA,
                        const std::string& AD) {
    TCandidates Candidates;
    std::vector<std::pair<std::string, std::string>> Properties;
    std::string CNSK;
    Query.SetSQL("SELECT CNSK FROM " + Table("SKLKARS") + " WHERE RS=:bRS AND IDKA=:bIDKA");
    Query.Prepare();
    Query.ParamByName("bRS").SetAsString(RS);
    Query.ParamByName("bIDKA").SetAsInteger(IDKA);
    // With no card row CNSK stays empty: no group rules are collected, and the later pass then
    // accepts only rules without a group.
    if (IsRow(Query.Execute()))
        CNSK = Query.FieldByName("CNSK").GetAsString();
    Query.SetOpen(false);
    if (!CNSK.empty())
        AppendRules(Query, "CNSK=:bCNSK", {{"bRS", RS}, {"bCNSK", CNSK}}, Candidates);
    // Without both RA and AD the customer is unknown; Properties stays empty and only the group's
    // rules can be candidates.
    if (!RA.empty() && !AD.empty()) {
        AppendRules(Query, "AD=:bAD AND (RA=:bRA OR RA IS NULL)", {{"bRS", RS}, {"bAD", AD}, {"bRA", RA}},
                    Candidates);
        ForEachRow(Query, "SELECT VLAD,HOVL FROM " + Table("HOVLAD") + " WHERE RA=:bRA AND AD=:bAD",
                   {{"bRA", RA}, {"bAD", AD}}, [&] {
                       std::string VLAD = Query.FieldByName("VLAD").GetAsString();
                       std::string HOVL = Query.FieldByName("HOVL").GetAsString();
                       // Only complete pairs are kept, so a rule with just one of VLAD and HOVL
                       // filled can never match one.
                       if (!VLAD.empty() && !HOVL.empty())
                           Properties.emplace_back(std::move(VLAD), std::move(HOVL));
                   });
        // Runs after the property rows have all been read, since AppendRules puts a new statement
        // on the same query.
        for (const auto& [VLAD, HOVL] : Properties)
            AppendRules(Query, "RA=:bRA AND VLAD=:bVLAD AND HOVL=:bHOVL",
                        {{"bRS", RS}, {"bRA", RA}, {"bVLAD", VLAD}, {"bHOVL", HOVL}}, Candidates);
    }
    if (!Candidates.Ids.empty()) {
        // The rules of the address series: a candidate stays only when its
        // own address, property and group fit this card and customer.
        ForEachRow(Query, "SELECT IDPRSL,AD,VLAD,HOVL,CNSK FROM " + Table("SKLPRSL") + " WHERE RS=:bRS AND RA=:bRA",
                   {{"bRS", RS}, {"bRA", RA}}, [&] {
                       const auto at = std::find(Candidates.Ids.begin(), Candidates.Ids.end(),
                                                 Query.FieldByName("IDPRSL").AsInteger());
                       if (at == Candidates.Ids.end())
                           return;
                       const std::string ruleAD = Query.FieldByName("AD").GetAsString();
                       const std::string VLAD = Query.FieldByName("VLAD").GetAsString();
                       const std::string HOVL = Query.FieldByName("HOVL").GetAsString();
                       const std::string ruleCNSK = Query.FieldByName("CNSK").GetAsString();
                       // An empty field in a rule sets no limit. A property must match as a pair:
                       // a customer with (A,1) and (B,2) does not fit a rule with (A,2).
                       const bool address = ruleAD.empty() || ruleAD == AD;
                       const bool property = (VLAD.empty() && HOVL.empty()) ||
                                             std::find(Properties.begin(), Properties.end(),
                                                       std::pair{VLAD, HOVL}) != Properties.end();
                       const bool group = ruleCNSK.empty() || ruleCNSK == CNSK;
                       // Erasing here is sound because the loop walks the query's rows, not the
                       // vectors, and the position is searched anew for each row.
                       if (!(address && property && group))
                           Candidates.Erase(static_cast<std::size_t>(at - Candidates.Ids.begin()));
                   });
    }
    Query.SetOpen(false);
    if (Candidates.Ids.empty())
        return false;
    // Taken before the duplicates go; index 0 is never erased below, so this stays the first
    // method offered.
    MESL = Candidates.Methods.front();
    // Runs from the end so that erasing does not shift entries still to be checked. D1, D2, D1
    // loses index 2, as D1 is found before it, then keeps D2 and ends as D1, D2.
    for (std::size_t i = Candidates.Methods.size(); i-- > 1;)
        if (std::find(Candidates.Methods.begin(), Candidates.Methods.begin() + static_cast<std::ptrdiff_t>(i),
                      Candidates.Methods[i]) != Candidates.Methods.begin() + static_cast<std::ptrdiff_t>(i))
            Candidates.Erase(i);
    if (Candidates.Methods.size() > 1) {
        TStringList Methods;
        for (const std::string& method : Candidates.Methods)
            Methods.Add(method);
        // Picker holds a pointer to Methods; declared after it, the form is destroyed first and
        // never outlives the list.
        const TUniquePtr<TfrmSelSle> Picker(Create<TfrmSelSle>(nullptr));
        Picker->RS = RS;
        Picker->Methods = &Methods;
        if (Picker->ShowModal() == mrOk)
            MESL = Picker->MESL;
    }
    return true;
}
