// The environment: its year and company, the physical names of the lists,
// the expansion of table templates and the SELECT of a list.

#include "WorkContext.h"

#include "DateTime.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace testkit;

// Checks how a list descriptor and the environment's settings become a year, a company, physical
// table names and SELECT text. A test typically fills a TCiselnik on the stack, makes it current
// with SetCurrentCiselnik, calls GetYear, GetCompany or BuildSelect and compares the result;
// GetTableName and ExpandNames are driven directly through their arguments. The environment holds
// the current descriptor as a pointer, so tests that set one reset it before the descriptor dies.
// Where a test names no year or company, the expected 24 and 1 come from the fixture's context.
class Environment : public WorkContextTest {
protected:
    // Looks the environment up again at each call and raises an error when none is set, so a test
    // that removes the environment cannot go through Env() afterwards.
    TCiselnikEnvironment& Env() { return RequireCiselnikEnvironment(); }
};

TEST_F(Environment, YearsKeepTheirLastTwoDigits) {
    Env().SetYear(2006);
    EXPECT_EQ(Env().Year, 6);
    EXPECT_EQ(Env().GetYear(), 6);
    Env().SetYear(99);
    EXPECT_EQ(Env().GetYear(), 99);
    Env().SetYear(100);
    EXPECT_EQ(Env().GetYear(), 0);
}

TEST_F(Environment, YearAndCompanyOfTheCurrentDescriptor) {
    // FromTable and the two overrides are the input, Year and Company the expected answers.
    // UR00106 reads as UR, company 001, year 06; KDSK002 carries a company only, so its year is 0.
    // A given table name without these parts answers 0 and 0, not the context's values. Only an
    // empty FromTable lets the overrides count (2007 gives 7), and overrides of 0 fall through to
    // the context's 24 and 1.
    struct Case {
        const char* Name;
        const char* FromTable;
        int YearOverride;
        int CompanyOverride;
        int Year;
        int Company;
    } const cases[] = {
        {"a year table of company 1, year 6", "UR00106", 0, 0, 6, 1},
        {"a company table of company 2", "KDSK002", 0, 0, 0, 2},
        {"a plain table", "SEUZ", 0, 0, 0, 0},
        {"a name that is no table", "XYZ", 0, 0, 0, 0},
        {"overrides", "", 2007, 2, 7, 2},
        {"no overrides", "", 0, 0, 24, 1},
    };
    for (const Case& c : cases) {
        TCiselnik d;
        d.SetFromTable(c.FromTable);
        d.YearOverride = c.YearOverride;
        d.CompanyOverride = c.CompanyOverride;
        Env().SetCurrentCiselnik(&d);
        EXPECT_EQ(Env().GetYear(), c.Year) << c.Name;
        EXPECT_EQ(Env().GetCompany(), c.Company) << c.Name;
        // d dies at the end of this pass, so the pointer to it is cleared first.
        Env().SetCurrentCiselnik(nullptr);
    }
}

TEST_F(Environment, FreeingAnyDescriptorLeavesNoCurrentOne) {
    TCiselnik current;
    Env().SetCurrentCiselnik(&current);
    { TCiselnik other; }
    // The freed descriptor was never the current one, yet the pointer is cleared all the same.
    // Code that creates a temporary descriptor must therefore set its current one again
    // afterwards.
    EXPECT_EQ(Env().Current, nullptr);
}

TEST_F(Environment, WithoutAnEnvironmentTheEngineAnswersWithItsNumber) {
    SetCiselnikEnvironment(nullptr);
    EXPECT_EQ(CiselnikEnvironment(), nullptr);
    EXPECT_EQ(ErrorCode([] { RequireCiselnikEnvironment(); }), 21140);
    // A descriptor freed with no environment asks nothing of it.
    { TCiselnik d; }
}

TEST_F(Environment, PhysicalNamesOfTheLists) {
    Env().AddressSeries = "02";
    Env().StockSeries = "01";
    // The arguments 21, VFA, FV and TRZBA come back joined as the suffix 21VFAFVTRZBA in the
    // longer names below; some lists take only 21VFA.
    Env().SetConfigContext(nullptr, 21, "VFA", 24, "FV", "TRZBA");
    // The table code decides which parts are appended. AD takes company 001, address series 02 and
    // the long suffix, while AD_COMPRESS_ONLY leaves the company out. SKLKARS takes company 001,
    // stock series 01 and the short suffix. UR takes company and year, and NIKDE comes back
    // unchanged.
    struct Case {
        const char* TableCode;
        const char* Name;
    } const cases[] = {
        {"KDME", "KDME"},
        {"UR", "UR00124"},
        {"SEUZ", "SEUZ"},
        {"ad", "AD00102" "21VFAFVTRZBA"},
        {"AD_COMPRESS_ONLY", "AD_COMPRESS_ONLY02" "21VFAFVTRZBA"},
        {"SKLKARS", "SKLKARS001" "01" "21VFA"},
        {"SKLKARSTK0", "SKLKARSTK001" "21VFA"},
        {"SKLSPKA", "SKLSPKA001" "01" "21VFAFVTRZBA"},
        {"NIKDE", "NIKDE"},
    };
    for (const Case& c : cases) {
        TCiselnik d;
        d.SetTableCode(c.TableCode);
        std::string name;
        Env().GetTableName(UpperCase(c.TableCode), &d, name);
        EXPECT_EQ(name, c.Name) << c.TableCode;
    }
    std::string plain;
    // Without a descriptor the name is still built, from the code and the context's company.
    Env().GetTableName("KDSK", nullptr, plain);
    EXPECT_EQ(plain, "KDSK001");
}

TEST_F(Environment, TheCallerMayNameTheCompany) {
    std::string name;
    Env().OnGetCompany = [](int& company) { company = 2; };
    Env().GetTableName("KDSK", nullptr, name);
    EXPECT_EQ(name, "KDSK002");
    // The callback's exception must not leave GetTableName. As name still holds KDSK002 from the
    // call before, reading KDSK001 also proves that the string was written anew.
    Env().OnGetCompany = [](int&) { throw EKel(1); };
    Env().GetTableName("KDSK", nullptr, name);
    EXPECT_EQ(name, "KDSK001") << "the configured company when asking fails";
}

TEST_F(Environment, NoCompanyNoName) {
    // A company of 0 has to end in error 21288 instead of a name such as KDSK000.
    Config()->SetCompanyId(0);
    std::string name;
    EXPECT_EQ(ErrorCode([&] { Env().GetTableName("KDSK", nullptr, name); }), 21288);
}

TEST_F(Environment, TemplatesExpandEveryMarkedName) {
    // The # marks a name to expand and is dropped even when the list has nothing to append, as
    // KDME# gives KDME. Text around the marked names, brackets and aliases included, is kept.
    struct Case {
        const char* Template;
        const char* Expanded;
    } const cases[] = {
        {"KDME#", "KDME"},
        {"UR# u, KDSK# k", "UR00124 u, KDSK001 k"},
        {"SEUZ", "SEUZ"},
        {"SEUZ#", "SEUZ"},
        {"NIKDE#", "NIKDE"},
        {"(KDSK#)", "(KDSK001)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string expanded;
        Env().ExpandNames(c.Template, 1, expanded, 24);
        EXPECT_EQ(expanded, c.Expanded) << c.Template;
    }
    // No fixed buffer: a template of 70,000 characters comes back whole.
    std::string longTemplate(70000, ' ');
    // The marked name stands at the very end, so a cut anywhere in the text would lose it. Company
    // 2 is passed as an argument and gives KDSK002 although the context's company is 1.
    longTemplate += "KDSK#";
    std::string expanded;
    Env().ExpandNames(longTemplate, 2, expanded, 24);
    EXPECT_EQ(expanded, std::string(70000, ' ') + "KDSK002");
}

struct SelectCase {
    const char* Name;
    const char* TableCode;
    const char* Where;
    bool ShowArchived;
    const char* Series;
    const char* Sql;
};

TEST_F(Environment, TheSelectOfAList) {
    // The template is KDME# in all cases, so only the table code can bring in the extra filters:
    // RA for addresses, RS for stock cards and price lists. The archive filter also accepts a null
    // FLOR, because in SQL a comparison with null is not true and such rows would drop out. The
    // caller's condition is put in parentheses only when a filter follows it. The series 0' is
    // written as '0''' with its quote doubled.
    const SelectCase cases[] = {
        {"the units", "KDME", "", false, "01", "SELECT KDME,NZKDME FROM KDME ORDER BY KDME ASC"},
        {"archived rows change nothing outside addresses and cards", "KDME", "", true, "01",
         "SELECT KDME,NZKDME FROM KDME ORDER BY KDME ASC"},
        {"a condition", "KDME", "KDME <> 'CZK'", false, "01",
         "SELECT KDME,NZKDME FROM KDME WHERE KDME <> 'CZK' ORDER BY KDME ASC"},
        {"addresses", "AD", "ICO IS NOT NULL", false, "01",
         "SELECT KDME,NZKDME FROM KDME WHERE ( ICO IS NOT NULL ) AND  RA = '01' and  ( FLOR != 'A' or FLOR IS NULL ) "
         "ORDER BY KDME ASC"},
        {"addresses with the archive", "AD", "", true, "01",
         "SELECT KDME,NZKDME FROM KDME WHERE  RA = '01' ORDER BY KDME ASC"},
        {"an OR stays inside its parentheses", "AD", " KDCL IS NULL OR KDCL = 'B'", true, "01",
         "SELECT KDME,NZKDME FROM KDME WHERE (  KDCL IS NULL OR KDCL = 'B' ) AND  RA = '01' ORDER BY KDME ASC"},
        {"a series cannot end its literal", "AD", "", true, "0'",
         "SELECT KDME,NZKDME FROM KDME WHERE  RA = '0''' ORDER BY KDME ASC"},
        {"stock cards", "SKLKARSTK1", "", false, "01",
         "SELECT KDME,NZKDME FROM KDME WHERE  RS = '01' and  ( FLOR != 'A' or FLOR IS NULL ) ORDER BY KDME ASC"},
        {"price lists by series", "SKLCN_X", "", false, "02",
         "SELECT KDME,NZKDME FROM KDME WHERE  RS = '02' ORDER BY KDME ASC"},
    };
    for (const SelectCase& c : cases) {
        TCiselnik d;
        d.SetTableCode(c.TableCode);
        d.SetSelectColumns("KDME,NZKDME");
        d.SetTableTemplate("KDME#");
        d.SetOrderBy("KDME");
        d.SetOrderDirection("ASC");
        d.SetWhere(c.Where);
        d.SetShowArchived(c.ShowArchived);
        // Both series get the same value, so the expected text shows the column chosen, RA or RS,
        // but not which of the two settings supplied the value.
        Env().AddressSeries = c.Series;
        Env().StockSeries = c.Series;
        Env().SetCurrentCiselnik(&d);
        std::string sql;
        Env().BuildSelect(sql);
        EXPECT_EQ(sql, c.Sql) << c.Name;
        Env().SetCurrentCiselnik(nullptr);
    }
}

// The list of a table of one company, read under the company of the context.
TEST_F(Environment, TheSelectOfACompanysList) {
    TCiselnik d;
    d.SetTableCode("KDSK");
    d.SetSelectColumns("KDSK,NZKDSK");
    d.SetTableTemplate("KDSK#");
    d.SetOrderBy("KDSK");
    d.SetOrderDirection("ASC");
    Env().SetCurrentCiselnik(&d);
    std::string sql;
    Env().BuildSelect(sql);
    EXPECT_EQ(sql, "SELECT KDSK,NZKDSK FROM KDSK001 ORDER BY KDSK ASC");
    // The name is resolved again at each BuildSelect, so the override takes effect on the same
    // descriptor, and sql is replaced, not appended to.
    d.CompanyOverride = 2;
    Env().BuildSelect(sql);
    EXPECT_EQ(sql, "SELECT KDSK,NZKDSK FROM KDSK002 ORDER BY KDSK ASC");
    Env().SetCurrentCiselnik(nullptr);
}

TEST_F(Environment, FullSqlAndExplicitTablesAndMissingParts) {
    TCiselnik d;
    Env().SetCurrentCiselnik(&d);
    std::string sql;
    // An empty descriptor is reported for its columns first (21117). Once columns and table are
    // there, the missing order column gives 21119.
    EXPECT_EQ(ErrorCode([&] { Env().BuildSelect(sql); }), 21117);
    d.SetSelectColumns("IDUZ,JMUZ");
    d.SetTableTemplate("SEUZ");
    EXPECT_EQ(ErrorCode([&] { Env().BuildSelect(sql); }), 21119);
    d.SetOrderBy("JMUZ");
    Env().BuildSelect(sql);
    // No direction was set, which leaves the trailing space after JMUZ.
    EXPECT_EQ(sql, "SELECT IDUZ,JMUZ FROM SEUZ ORDER BY JMUZ ");
    // An explicit table wins over the template, and FullSql below wins over all the parts and is
    // returned as it stands.
    d.SetFromTable("KDSK002");
    Env().BuildSelect(sql);
    EXPECT_EQ(sql, "SELECT IDUZ,JMUZ FROM KDSK002 ORDER BY JMUZ ");
    d.FullSql = "SELECT 1 FROM LUMOXSYS";
    Env().BuildSelect(sql);
    EXPECT_EQ(sql, "SELECT 1 FROM LUMOXSYS");
    Env().SetCurrentCiselnik(nullptr);
}

TEST_F(Environment, RecyclingFeesValidAtADate) {
    TCiselnik d;
    // For this code BuildSelect writes the whole statement itself, so no columns, template or
    // order are set. The not exists part keeps the newest DMOD of a SKREPO: of rows dated 2023 and
    // 2024 only the latter stays. A null DMOD counts as 1 January 1900.
    d.SetTableCode("SKREPO");
    Env().SetCurrentCiselnik(&d);
    std::string sql;
    Env().BuildSelect(sql);
    const std::string table = WorkTable("SKREPO");
    const std::string n = WorkOnFirebird() ? "cast('1900-01-01' AS DATE)" : "1.1.1900";
    EXPECT_EQ(sql, "select A.SKREPO AS SKREPO, A.REPOMJ AS REPOMJ_CIS, A.NZREPO AS NZREPO, A.DMOD AS DMOD from " + table +
                       " a where not exists( select  b.DMOD from " + table + " b where @nullvalue( b.DMOD, " + n +
                       " ) > @nullvalue( a.DMOD, " + n + " ) AND a.SKREPO = b.SKREPO ) order by 1");
    // The date must bound both a and b. With fees dated 1.1.2024 and 1.6.2024, the bound on a
    // drops June; without the bound on b, June would still push January out and no fee would be
    // left.
    d.SetValidDate(EncodeDate(2024, 3, 1));
    Env().BuildSelect(sql);
    const std::string v = WorkOnFirebird() ? "cast('2024-03-01' AS DATE)" : "1.3.2024";
    EXPECT_NE(sql.find("where @nullvalue( a.DMOD, " + n + " ) <= " + v + " and not exists("), std::string::npos) << sql;
    EXPECT_NE(sql.find("b where @nullvalue( b.DMOD, " + n + " ) <= " + v + " and @nullvalue( b.DMOD"), std::string::npos)
        << sql;
    Env().SetCurrentCiselnik(nullptr);
}

}  // namespace
