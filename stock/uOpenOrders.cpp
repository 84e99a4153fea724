/*
 * Works out how much of a stock card is bound in open orders, summed over the accounting years of
 * the company. Each year has its own tables, so the statements are built per year and run through
 * a store of named, prepared queries. For each order row the quantity is offset by the sum of its
 * relation rows, which are found through a document key. Received orders count as negative and
 * issued ones as positive. The store and the list of years live until FreeOpenOrderQueries.
 */
#include "uOpenOrders.h"

#include "CQueryZ.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "cConfig.h"
#include "cMOQuery.h"
#include "cQueryG.h"
#include "uSqlBuild.h"
#include "uSqlClause.h"

#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

// Queries and Texts share their keys and have to be emptied together. Years holds good only for
// the company in YearsCompany, where -1 means none read yet.
struct TOpenOrderState {
    std::map<std::string, std::unique_ptr<TqrWrk>> Queries;
    // The statement each query holds prepared.
    std::map<std::string, std::string> Texts;
    std::unique_ptr<TIntDymArray> Years;
    int YearsCompany = -1;
};

TOpenOrderState& State() {
    static TOpenOrderState state;
    return state;
}

bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

// The query of one statement, its text set when it changed; prepared again
// whenever closing it dropped the prepared statement with its variables.
TGuptaQuery& QueryFor(const std::string& Name, const std::string& Sql) {
    // Statements for several years share one name: a new year brings other table names, hence
    // another text, and the query is closed and prepared afresh. The returned reference stays
    // valid while other queries are added, until FreeOpenOrderQueries.
    TOpenOrderState& state = State();
    std::unique_ptr<TqrWrk>& work = state.Queries[Name];
    if (!work) {
        work = std::make_unique<TqrWrk>();
        // Set once, when the query is created, and kept through later changes of its text.
        work->Query->SetResultSetMode(true);
    }
    TGuptaQuery& query = *work->Query;
    if (state.Texts[Name] != Sql) {
        query.SetOpen(false);
        query.SetSQL(Sql);
        state.Texts[Name] = Sql;
    }
    if (!query.IsCompiled())
        query.Prepare();
    return query;
}

std::string Table(const char* Name, int Year) {
    std::string table;
    Config()->PhysicalTableName(Name, Year, table);
    return table;
}

// The price columns both statements show.
const char* const kPriceColumns =
    "r.ZDTU AS ZDTU, r.DPTU AS DPTU, @NULLVALUE(r.ZDTU,0)+@NULLVALUE(r.DPTU,0) AS CETU, r.ZDVA AS ZDVA, "
    "r.DPVA AS DPVA, @NULLVALUE(r.ZDVA,0)+@NULLVALUE(r.DPVA,0) AS CEVA, r.KU AS KU, r.SZDP AS SZDP, "
    "h.CSSM AS CSSM";

std::string OrdersWhere(char Group, const char* Kind, const std::string& Types) {
    // Leaves out rows whose SAVZ holds 'U' at the place of the group; in group A a row of type REZ
    // passes regardless. The inner brackets keep that OR from reaching over the conditions that
    // follow.
    return std::string(" WHERE h.RD=r.RD AND h.CSDK=r.CSDK AND NOT h.SS='S' AND (NOT (") +
           SavzGroupTest("r.", Group, 'U', "=") + ")" + (Group == 'A' ? " OR t.SKTPDK='REZ'" : "") +
           ") AND r.RS=:bRS AND r.IDKA=:bIDKA AND (r.AR='N' OR r.AR='U') AND t.DE='" + Kind + "' AND " + Types +
           " AND t.TPDK=h.TPDK" + OpenOrdersFromCondition("h.");
}

void BindCard(TGuptaQuery& Query, const std::string& RS, int IDKA) {
    Query.ParamByName("bRS").SetAsString(RS);
    Query.ParamByName("bIDKA").SetAsInteger(IDKA);
}

}  // namespace

std::string SavzGroupTest(const std::string& Prefix, char Group, char Value, const std::string& Operator) {
    // Counted from 1, while @SUBSTRING counts from 0, hence the - 1 below: group B reads offset 1.
    // Any other group is refused with an error.
    int position = 0;
    switch (Group) {
    case 'A': position = 1; break;
    case 'B': position = 2; break;
    case 'C': position = 3; break;
    default: throw EKel(20645);
    }
    // Fills SAVZ up to three characters and turns null into three blanks, so the test gives true
    // or false and can be negated. With SAVZ "U" group A reads 'U' and group B a blank.
    const std::string padded = "@NULLVALUE(" + Prefix + "SAVZ || @REPEAT(' '," + "3" + " -@length(" + Prefix +
                               "SAVZ) ) ,@REPEAT(' '," + "3" + "))";
    return "@SUBSTRING(" + padded + "," + std::to_string(position - 1) + ",1)" + Operator + "'" + Value + "'";
}

std::string OpenOrdersFromCondition(const std::string& Prefix) {
    TDateTime from = 0;
    // Without a start date there is no condition at all. Otherwise the text begins with AND, so it
    // can only follow an existing condition.
    if (!OpenOrdersFromDate(from))
        return "";
    return " AND " + Prefix + "DMDK>=" + DateToSqlLiteral(from);
}

std::string BuildReceivedOrdersSql(int RR) {
    // Takes both OBD and REZ rows; the SKTPDK column lets the balance tell them apart.
    return std::string("SELECT r.RD AS RD, r.CSDK AS CSDK, r.IR AS IR, r.MJ AS MJ, r.CSRK AS CSRK, t.SKTPDK AS SKTPDK, "
                       "h.RA AS RA, h.PCAD2 AS PCAD, h.ADOD AS AD, h.DMSP AS DMSP, r.DMSPOD AS DMSPOD, ") +
           kPriceColumns + " FROM " + Table("HOBD", RR) + " h, " + Table("ROBD", RR) + " r, " + Table("TPDK", RR) +
           " t" + OrdersWhere('A', "OBD", "(t.SKTPDK='OBD' OR t.SKTPDK='REZ')");
}

std::string BuildIssuedOrdersSql(int RR) {
    // PCAD3 and ADDO get the same names, PCAD and AD, as their counterparts in the received
    // orders, so both results can be read alike.
    return std::string("SELECT r.RD AS RD, r.CSDK AS CSDK, r.IR AS IR, r.MJ AS MJ, r.CSRK AS CSRK, h.DMSP AS DMSP, "
                       "r.DMSP AS RDMSP, h.PCAD3 AS PCAD, h.RA AS RA, h.ADDO AS AD, t.SKTPDK AS SKTPDK, ") +
           kPriceColumns + " FROM " + Table("HOBV", RR) + " h, " + Table("ROBV", RR) + " r, " + Table("TPDK", RR) +
           " t" + OrdersWhere('B', "OBV", "t.SKTPDK='OBV'");
}

void MakeDocKey(const std::string& Kind, const std::string& RD, int RR, std::string& Key) {
    if (Kind.size() != 3)
        throw EKel(20600);
    if (RD.size() != 2)
        throw EKel(20601);
    if (RR < 0 || RR > 99)
        throw EKel(20602);
    // The key has seven characters: kind OBV, series 80 and year 7 give "OBV8007". The checks
    // above guarantee that length, and RowsWithRelations relies on it when cutting the key.
    Key = Kind + RD + (RR < 10 ? "0" : "") + std::to_string(RR);
}

bool GetRelationSum(char Group, char Side, const std::string& IDDK, int IR, int CSDK, double& Sum) {
    // An unknown group or side gives false and leaves Sum as it was.
    if ((Group != 'A' && Group != 'B') || (Side != 'L' && Side != 'R'))
        return false;
    // The side picks the numbered half of the columns and parameters: 'L' gives HO1 and IDDK1, 'R'
    // gives HO2 and IDDK2.
    const std::string n = Side == 'L' ? "1" : "2";
    TGuptaQuery& query =
        QueryFor(std::string("VZT") + Group + Side,
                 "SELECT SUM(HO" + n + ") AS S FROM " + Table((std::string("VZT") + Group).c_str(), -1) + " WHERE IDDK" +
                     n + "=:bIDDK" + n + " AND CSDK" + n + "=:bCSDK" + n + " AND IR" + n + "=:bIR" + n);
    query.ParamByName("bIDDK" + n).SetAsString(IDDK);
    query.ParamByName("bCSDK" + n).SetAsInteger(CSDK);
    query.ParamByName("bIR" + n).SetAsInteger(IR);
    // The query stays open: closing it would drop the prepared statement,
    // which the next row of an order asks again.
    const bool found = IsRow(query.Execute());
    if (found)
        Sum = query.FieldByName("S").AsFloat();
    return found;
}

namespace {

// An order row by its series, number and row number, as the row read them.
using TOrderRowKey = std::tuple<std::string, int, int>;

// The card's order rows of the year (kind OBD or OBV, table "R" + kind)
// that have relation rows on the left side of the group. For any other row
// GetRelationSum gives 0, which changes no balance: its statement is run
// only for these rows. The key is MakeDocKey's: the kind, the row's series
// and the year in two digits.
std::set<TOrderRowKey> RowsWithRelations(char Group, const std::string& Kind, const std::string& RS, int RR,
                                         int IDKA) {
    // A year without a key: MakeDocKey refuses each row of it, as ever.
    if (RR < 0 || RR > 99)
        return {};
    std::string prefix;
    // The dots hold the place of the series, which the database puts in from each row. For year 7
    // the key is "OBD..07": the first three characters and those from the sixth on become literals
    // around r.RD.
    MakeDocKey(Kind, "..", RR, prefix);
    TGuptaQuery& query = QueryFor(std::string("VZT") + Group + "rows",
                                  "SELECT DISTINCT r.RD AS RD, r.CSDK AS CSDK, r.IR AS IR FROM " +
                                      Table(("R" + Kind).c_str(), RR) + " r, " +
                                      Table((std::string("VZT") + Group).c_str(), -1) +
                                      " v WHERE r.RS=:bRS AND r.IDKA=:bIDKA AND v.IDDK1=" +
                                      SqlStringLiteral(prefix.substr(0, 3)) + " || r.RD || " +
                                      SqlStringLiteral(prefix.substr(5)) + " AND v.CSDK1=r.CSDK AND v.IR1=r.IR");
    BindCard(query, RS, IDKA);
    std::set<TOrderRowKey> rows;
    for (std::uint8_t s = query.Execute(); IsRow(s); s = query.FetchNext())
        rows.emplace(query.FieldByName("RD").GetAsString(), query.FieldByName("CSDK").AsInteger(),
                     query.FieldByName("IR").AsInteger());
    // All rows are in the set by now, so the query can be closed before the caller starts its own.
    query.SetOpen(false);
    return rows;
}

}  // namespace

double GetReceivedOrdersBalance(const std::string& RS, int RR, int IDKA) {
    TGuptaQuery& query = QueryFor("OBD", BuildReceivedOrdersSql(RR));
    BindCard(query, RS, IDKA);
    // Runs under another query name than the order rows, so the card already bound above is not
    // disturbed.
    const std::set<TOrderRowKey> delivered = RowsWithRelations('A', "OBD", RS, RR, IDKA);
    const TDateTime workDate = Config()->GetWorkDate();
    double balance = 0;
    for (std::uint8_t s = query.Execute(); IsRow(s); s = query.FetchNext()) {
        const double mj = query.FieldByName("MJ").AsFloat();
        const std::string type = query.FieldByName("SKTPDK").GetAsString();
        // A reservation without DMSP counts nothing either, while one whose DMSP is the work date
        // itself still counts.
        if (type == "REZ") {
            // An expired reservation counts nothing.
            if (!query.FieldByName("DMSP").IsNull() && workDate <= query.FieldByName("DMSP").AsDate())
                balance -= mj;
        } else if (type == "OBD") {
            // A row of 10 with relations of 4 adds -10 + 4 = -6.
            balance -= mj;
            const std::string rd = query.FieldByName("RD").GetAsString();
            const int ir = query.FieldByName("IR").AsInteger(), csdk = query.FieldByName("CSDK").AsInteger();
            std::string key;
            // Made for every row, even one without relations, so a series that is not two
            // characters long always raises its error.
            MakeDocKey("OBD", rd, RR, key);
            double sum = 0;
            // The set is keyed by series, CSDK, IR, but GetRelationSum takes IR before CSDK. Both
            // are int, so the compiler would not notice a swap.
            if (delivered.count({rd, csdk, ir}) && GetRelationSum('A', 'L', key, ir, csdk, sum))
                balance += sum;
        }
    }
    query.SetOpen(false);
    return balance;
}

double GetIssuedOrdersBalance(const std::string& RS, int RR, int IDKA) {
    TGuptaQuery& query = QueryFor("OBV", BuildIssuedOrdersSql(RR));
    BindCard(query, RS, IDKA);
    const std::set<TOrderRowKey> received = RowsWithRelations('B', "OBV", RS, RR, IDKA);
    double balance = 0;
    for (std::uint8_t s = query.Execute(); IsRow(s); s = query.FetchNext()) {
        // The signs are the reverse of the received orders: a row of 10 with relations of 4 gives
        // 10 - 4 = 6.
        balance += query.FieldByName("MJ").AsFloat();
        const std::string rd = query.FieldByName("RD").GetAsString();
        const int ir = query.FieldByName("IR").AsInteger(), csdk = query.FieldByName("CSDK").AsInteger();
        std::string key;
        MakeDocKey("OBV", rd, RR, key);
        double sum = 0;
        if (received.count({rd, csdk, ir}) && GetRelationSum('B', 'L', key, ir, csdk, sum))
            balance -= sum;
    }
    query.SetOpen(false);
    return balance;
}

TIntDymArray& GetAccountingYears() {
    TOpenOrderState& state = State();
    if (!state.Years)
        state.Years = std::make_unique<TIntDymArray>();
    const int company = Config()->GetCompanyId();
    // The years are read once per company; a year added later is seen only after
    // FreeOpenOrderQueries or a change of company. Callers get a reference to the shared array,
    // whose contents change with the company.
    if (company == state.YearsCompany)
        return *state.Years;
    state.Years->Clear();
    TGuptaQuery& query = QueryFor("RR", "SELECT RR from " + Table("RR", -1));
    for (std::uint8_t s = query.Execute(); IsRow(s); s = query.FetchNext())
        state.Years->Add() = query.FieldByName("RR").AsInteger();
    query.SetOpen(false);
    state.YearsCompany = company;
    return *state.Years;
}

bool GetOpenOrderQuantity(const std::string& RS, int IDKA, bool IncludeIssued, double& Quantity) {
    // Set before anything is read, so no earlier value of the caller enters the sum.
    Quantity = 0;
    TIntDymArray& years = GetAccountingYears();
    for (int i = 0; i < years.Count(); ++i)
        Quantity += GetReceivedOrdersBalance(RS, years[i], IDKA);
    if (IncludeIssued)
        for (int i = 0; i < years.Count(); ++i)
            Quantity += GetIssuedOrdersBalance(RS, years[i], IDKA);
    // False also when the two sides cancel out: -6 received and 6 issued make 0.
    return Quantity != 0;
}

void FreeOpenOrderQueries() {
    TOpenOrderState& state = State();
    // Texts must go with the queries: a text left behind would make QueryFor take a new query for
    // one that already has its statement.
    state.Queries.clear();
    state.Texts.clear();
    state.Years.reset();
    // Reset along with Years, or GetAccountingYears would take the new, empty array for the years
    // of the same company.
    state.YearsCompany = -1;
}
