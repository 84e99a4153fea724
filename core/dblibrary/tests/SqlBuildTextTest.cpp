// The SQL builders that need no database, and the configuration readers.

#include "KelErrorCode.h"
#include "KelErrors.h"
#include "uCfgDef_params.h"
#include "uCfgHooks.h"
#include "uSqlBuild.h"

#include <gtest/gtest.h>

namespace {

using testkit::ErrorCode;

// Lists are split at the commas, and an empty list gives an empty text rather than a lone marker.
TEST(SqlBuild, BindLists) {
    EXPECT_EQ(BindVariableList("A,B"), ":bA,:bB");
    EXPECT_EQ(BindWhereList("A,B"), "A=:bA AND B=:bB");
    EXPECT_EQ(BindVariableList(""), "");
    EXPECT_EQ(BindWhereList(""), "");
    // The second item is " IDKA" with its blank, which therefore shows up twice: as a second blank
    // after AND and inside the marker, between b and the name.
    EXPECT_EQ(BindWhereList("RS, IDKA"), "RS=:bRS AND  IDKA=:b IDKA");  // items as they stand
}

TEST(SqlBuild, DocumentKindFilters) {
    // Rows of the wanted DE win, and a row with a NULL DE stands in only when no row of the same
    // OP has that DE. If OP 5 has a 'PKP' row and a NULL row, only the 'PKP' row passes; if OP 6
    // has just a NULL row, that one passes.
    EXPECT_EQ(BuildDEFilter("FAK", "PKP"),
              "DE='PKP' OR (DE IS NULL AND OP NOT IN (SELECT OP FROM FAK A WHERE A.OP=OP AND DE='PKP'))");
    const std::string f = BuildDEFilter("FAK", "BVY");
    // The same fallback is applied to ATMD on top of the DE filter. That filter is repeated inside
    // the subquery so that a row with ATMD 3 which fails it can't push out the row with a NULL
    // ATMD.
    EXPECT_EQ(BuildDEAtmdFilter("FAK", "BVY", 3),
              "(" + f + ") AND (ATMD=3 OR (ATMD IS NULL AND OP NOT IN (SELECT OP FROM FAK A WHERE A.OP=OP AND ATMD=3 AND (" +
                  f + "))))");
    // Nine characters reach just to the closing quote, enough to see the inner quote doubled.
    EXPECT_EQ(BuildDEFilter("FAK", "X'Y").substr(0, 9), "DE='X''Y'");
}

TEST(SqlBuild, SearchExpressionsEndWithTheFloorColumn) {
    for (const std::string& e : {GetAddressSearchExpr(), GetCardSearchExpr()}) {
        EXPECT_EQ(e.substr(0, 8), "@UPPER( ");
        EXPECT_EQ(e.substr(e.size() - 6), ", FLOR");
    }
    EXPECT_NE(GetAddressSearchExpr().find("as ADCOMP, AD, FLOR"), std::string::npos);
    EXPECT_NE(GetCardSearchExpr().find("AS SKLCOMPRESS, IDKA, KZMJ, FLOR"), std::string::npos);
}

// The statements as the functions run them, on both engines' forms.
TEST(SqlBuild, StatementTexts) {
    // The last argument picks the engine: true gives the Firebird catalogue, where the length sits
    // in RDB$FIELDS and is reached through the column's field source; false gives SYSCOLUMNS.
    EXPECT_EQ(ColumnLengthSql("UR00124", "UC", true),
              "SELECT F.RDB$FIELD_LENGTH  FROM RDB$RELATION_FIELDS R LEFT JOIN RDB$FIELDS F  ON R.RDB$FIELD_SOURCE = "
              "F.RDB$FIELD_NAME  WHERE R.RDB$RELATION_NAME = 'UR00124' AND  R.RDB$FIELD_NAME = 'UC'");
    EXPECT_EQ(ColumnLengthSql("UR00124", "UC", false),
              "SELECT LENGTH FROM SYSCOLUMNS WHERE TBCREATOR='SYSADM' AND TBNAME='UR00124' AND NAME = 'UC'");
    EXPECT_EQ(ColumnLengthSql("UR", "U'C", false),
              "SELECT LENGTH FROM SYSCOLUMNS WHERE TBCREATOR='SYSADM' AND TBNAME='UR' AND NAME = 'U''C'");
    // Values are paired with columns by position and all written as quoted text, including the
    // number-like '9'.
    EXPECT_EQ(InsertValuesSql("AD002", {"RA", "AD", "INSTITUCE"}, {"01", "9", "O'Neill"}),
              "INSERT INTO AD002 (RA, AD, INSTITUCE) VALUES ('01', '9', 'O''Neill')");
    // Only the first key column is selected, since the caller needs to know no more than whether a
    // row came back.
    EXPECT_EQ(KeyValuesSql("AD002", {"RA", "AD"}, {"01", "x'y"}),
              "SELECT RA FROM AD002 WHERE RA = '01' AND AD = 'x''y'");
    EXPECT_EQ(AccountSql("UR00124", "311'00"), "SELECT UC FROM UR00124 WHERE UC = '311''00' ORDER BY UC");
    // The date stays a parameter, :1, while the key is written into the text, with IDCN as a bare
    // number.
    EXPECT_EQ(PriceListStampSql("SKLCN001", "01", 12), "UPDATE SKLCN001 SET DMAKCN = :1 WHERE RS = '01' AND IDCN = 12");
}

// The digits after a known name are three for the company, then two for the year: UR00103 is UR,
// company 1, year 3. The kind goes with the name and not with the digits present, as plain UR is
// still kind 2. An unknown name, or a tail that isn't all digits, leaves everything as it was.
TEST(SqlBuild, SplitsPhysicalTableNames) {
    struct Case {
        const char* physical;
        bool known;
        const char* name;
        int company, kind, year;
    } const cases[] = {
        {"UR00103", true, "UR", 1, 2, 3},
        {"SKLCN012", true, "SKLCN", 12, 1, -9},
        {"UR", true, "UR", -9, 2, -9},
        {"LUMOXSYS", true, "LUMOXSYS", -9, 0, -9},
        {"NEZNAMA00103", false, "NEZNAMA00103", -9, -9, -9},
        {"URxx103", false, "URxx103", -9, -9, -9},
    };
    for (const auto& c : cases) {
        std::string name = c.physical;
        // With -9 set before the call, a -9 expected in the table means that the output was not
        // touched.
        int company = -9, kind = -9, year = -9;
        EXPECT_EQ(SplitPhysicalTableName(-1, name, company, kind, year), c.known) << c.physical;
        EXPECT_EQ(name, c.name) << c.physical;
        EXPECT_EQ(company, c.company) << c.physical;
        EXPECT_EQ(kind, c.kind) << c.physical;
        EXPECT_EQ(year, c.year) << c.physical;
    }
}

// Installs a procedure variable for one test.
template <class T>
struct HookScope {
    // The hook is kept by reference and set to null at the end, not to its earlier value. After an
    // inner scope on the same hook ends, the outer one's procedure is gone too.
    HookScope(T& hook, T value) : hook_(hook) { hook_ = value; }
    ~HookScope() { hook_ = nullptr; }
    T& hook_;
};

// These are globals because the lambdas below become plain function pointers and so can't capture
// anything.
PIDG askedFor = nullptr;
int askedModule = -1;

TEST(SqlBuild, ConfigurationReadersAskTheirParameters) {
    // The plus turns the lambda into a function pointer; without it the two arguments would give T
    // different types and the template wouldn't compile.
    HookScope i(CfgGetIntegerHook, +[](PIDG d, int idm, const std::string& de, int rr, const std::string& rd,
                                      const std::string& op) {
        askedFor = d;
        askedModule = idm;
        EXPECT_TRUE(de.empty() && rd.empty() && op.empty());
        EXPECT_EQ(rr, -1);
        return 2;
    });
    EXPECT_EQ(ChartOfAccountsType(), 2);
    // Addresses are compared, so the reader has to pass the descriptor IDG31 itself, not a copy.
    EXPECT_EQ(askedFor, &IDG31);
    EXPECT_EQ(askedModule, 107);

    HookScope b(CfgGetBooleanHook, +[](PIDG d, int idm, const std::string&, int, const std::string&,
                                      const std::string&) {
        askedFor = d;
        askedModule = idm;
        return true;
    });
    EXPECT_TRUE(UseDemands());
    EXPECT_EQ(askedFor, &IDG861);
    EXPECT_EQ(askedModule, 0);

    // Starting from 5 makes each outcome visible: 40000 when a date is found, 0 when the reader
    // fails.
    TDateTime date = 5;
    {
        HookScope d(CfgGetDateHook, +[](PIDG desc, int, const std::string&, int, const std::string&,
                                       const std::string&) -> TDateTime {
            askedFor = desc;
            return 40000;
        });
        EXPECT_TRUE(OpenOrdersFromDate(date));
        EXPECT_EQ(date, 40000);
        EXPECT_EQ(askedFor, &IDG866);
    }
    {
        // The EKel stops inside OpenOrdersFromDate, which answers false and clears the date.
        // IsEditAllowed, further down, lets the same error through.
        HookScope d(CfgGetDateHook, +[](PIDG, int, const std::string&, int, const std::string&,
                                       const std::string&) -> TDateTime { throw EKel(20085); });
        EXPECT_FALSE(OpenOrdersFromDate(date));
        EXPECT_EQ(date, 0);
    }
    EXPECT_FALSE(OpenOrdersFromDate(date));  // no procedure variable: no date

    HookScope code(InstallationCodeHook, +[](std::string& c) { c = "KEL"; });
    std::string installation;
    GetInstallationCode(installation);
    EXPECT_EQ(installation, "KEL");

    // No company hook is installed yet, which is error 20745; once there is one, its own error
    // 20085 reaches the caller.
    EXPECT_EQ(ErrorCode([] { IsEditAllowed("T", "K", 1); }), 20745);
    HookScope company(CompanyIdHook, +[]() -> int { throw EKel(20085); });
    EXPECT_EQ(ErrorCode([] { IsEditAllowed("T", "K", 1); }), 20085);
}

// The installed rights decide after the company; none installed allows all.
TEST(SqlBuild, EditsAskTheInstalledRights) {
    // Notes what it was asked and allows table AD alone, so a refusal or a permission can be
    // traced to this object.
    struct TRecordingRights : TEditRights {
        bool IsEditAllowed(const std::string& TableName, const std::string& Key, int Number) override {
            Asked = TableName + "|" + Key + "|" + std::to_string(Number);
            return TableName == "AD";
        }
        std::string Asked;
    } rights;
    HookScope company(CompanyIdHook, +[]() -> int { return 1; });
    EXPECT_TRUE(IsEditAllowed("SKA", "01", 7));
    // The pointer is kept, not a copy, so it must be reset before the local object goes out of
    // scope.
    SetEditRights(&rights);
    EXPECT_EQ(GetEditRights(), &rights);
    EXPECT_FALSE(IsEditAllowed("SKA", "01", 7));
    EXPECT_EQ(rights.Asked, "SKA|01|7");
    EXPECT_TRUE(IsEditAllowed("AD", "", 1));
    SetEditRights(nullptr);
    EXPECT_TRUE(IsEditAllowed("SKA", "01", 7));

    // No company: the rights are not asked.
    SetEditRights(&rights);
    HookScope none(CompanyIdHook, +[]() -> int { throw EKel(20085); });
    // The earlier question left "AD||1" here, which would fail the check for an empty text. The
    // table is AD, which these rights would allow, so the error can come only from the company.
    rights.Asked.clear();
    EXPECT_EQ(ErrorCode([] { IsEditAllowed("AD", "", 1); }), 20085);
    EXPECT_TRUE(rights.Asked.empty());
    SetEditRights(nullptr);
}

TEST(SqlBuild, TableNameVariableIsRequired) {
    // The checks for error 20745 depend on no hook being set, so one left by another test stops
    // this test at once.
    ASSERT_EQ(PhysicalTableNameHook, nullptr);
    EXPECT_EQ(ErrorCode([] { RequireTableNameHook(); }), 20745);
    EXPECT_EQ(ErrorCode([] { GetColumnLength("UR", 3, "UC"); }), 20745);
    EXPECT_EQ(ErrorCode([] { BuildInsertSql("UR", 3, {"UC"}, {"1"}, false); }), 20745);
    EXPECT_EQ(ErrorCode([] { SelectRowByKeyValues("UR", 3, {"UC"}, {"1"}); }), 20745);
    PhysicalTableNameHook = [](const std::string& t, int, std::string& r) { r = t; };
    EXPECT_TRUE(RequireTableNameHook());
    // Empty keys and values answer without asking the database: no table
    // of these names exists, and nothing is connected.
    EXPECT_FALSE(SelectRowByKeyValues("UR", 3, {"UC", "RS"}, {"1", ""}));
    EXPECT_FALSE(SelectRowByKeyValues("UR", 3, {"", "RS"}, {"1", "2"}));
    // Lists of different lengths and empty lists count as not found, just like an empty key or
    // value.
    EXPECT_FALSE(SelectRowByKeyValues("UR", 3, {"UC"}, {"1", "2"}));
    EXPECT_FALSE(SelectRowByKeyValues("UR", 3, {}, {}));
    struct Incomplete {
        std::vector<std::string> Columns, Values;
    } const incomplete[] = {{{"UC"}, {""}}, {{""}, {"1"}}, {{"UC", "NZ"}, {"1"}}, {{}, {}}};
    // What the row search answers with false, the insert refuses with an error, even when the last
    // argument is false.
    for (const Incomplete& c : incomplete)
        EXPECT_EQ(ErrorCode([&] { BuildInsertSql("UR", 3, c.Columns, c.Values, false); }), errInsertIncomplete);
    EXPECT_FALSE(AccountExists(3, ""));
    // No scope object guards this hook, so it is cleared by hand; otherwise a repeated run would
    // stop at the first assertion.
    PhysicalTableNameHook = nullptr;
}

}  // namespace
