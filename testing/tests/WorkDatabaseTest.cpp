// The work database as the builder made it: every table of each company and
// year, one type per field, the rows of the work context.

#include "ActionCode.h"
#include "DbDemoData.h"
#include "DbSchemaModel.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "WorkContext.h"
#include "WorkContextDb.h"
#include "uScrDf.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace testkit;

const TSchemaModel& Model() {
    static const TSchemaModel model = BuildSchemaModel(DemoRows());
    return model;
}

int Count(const std::string& from) { return std::stoi(WorkRows("SELECT COUNT(*) FROM " + from)); }

// The rows a physical table was given: its seed rows, the demo rows in
// company 1, and the work context's rows of its company and year.
int RowsGiven(const std::string& table, int company, int year) {
    int rows = 0;
    for (const TSeedRow& row : Model().Rows)
        rows += row.Table == table ? 1 : 0;
    const std::uint8_t kind = TableKind(table);
    if (kind == nkPlain || company == kWorkCompanies[0])
        for (const TSeedRow& row : DemoRows())
            rows += row.Table == table ? 1 : 0;
    for (const TRowsOf& placed : WorkContextRows()) {
        if ((kind != nkPlain && placed.Company != company) || (kind == nkCompanyYear && placed.Year != year))
            continue;
        for (const TSeedRow& row : placed.Rows)
            rows += row.Table == table ? 1 : 0;
    }
    return rows;
}

TEST(WorkDatabase, HoldsEveryTableOfEachCompanyAndYear) {
    std::set<std::string> physical;
    for (const TTableSpec& table : Model().Tables)
        for (int company : kWorkCompanies)
            for (int year : kWorkYears)
                physical.insert(WorkTable(table.Name, company, year));
    for (const std::string& name : physical)
        EXPECT_GE(Count(name), 0) << name;
    EXPECT_EQ(physical.size(), 609u);
    // Seed rows in each company, the year tables in each year.
    for (const char* table : {"CSL001", "CSL002"})
        EXPECT_EQ(Count(table), 280) << table;
    for (const char* table : {"TPDK00123", "TPDK00124", "TPDK00223", "TPDK00224"})
        EXPECT_EQ(Count(table), 41) << table;
    EXPECT_EQ(Count("TIMECONS"), 12);
}

// A company's tables refer to the parents of the same company and year.
TEST(WorkDatabase, ReferencesStayWithinTheirCompanyAndYear) {
    EXPECT_EQ(WorkRows("SELECT NZRD FROM RD00224 WHERE DE = 'VFA' AND RD = 'FV'"), "Faktury vydané");
    // Series OV is company 1's only.
    EXPECT_EQ(Count("RD00124 WHERE RD = 'OV'"), 1);
    EXPECT_THROW(WorkExec("INSERT INTO DRDK00224 (DRDK, DE, RD, II) VALUES ('OV', 'OBV', 'OV', '001')"), ESql382);
    WorkExec("ROLLBACK");
    WorkExec("INSERT INTO DRDK00223 (DRDK, DE, RD, II) VALUES ('KX', 'PKV', 'KV', '001')");
    EXPECT_EQ(Count("DRDK00223 WHERE DRDK = 'KX'"), 1);
    EXPECT_EQ(Count("DRDK00224 WHERE DRDK = 'KX'"), 0);
    WorkExec("DELETE FROM DRDK00223 WHERE DRDK = 'KX'");
}

// The declared types of the database itself, read from the engine's
// catalogue: a field has one type and length in every table.
TEST(WorkDatabase, EveryFieldHasOneTypeInEveryTable) {
    const std::string sql =
        WorkOnFirebird()
            ? "SELECT TRIM(R.RDB$FIELD_NAME), TRIM(R.RDB$RELATION_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
              "F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
              "R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME JOIN RDB$RELATIONS T ON T.RDB$RELATION_NAME = "
              "R.RDB$RELATION_NAME WHERE T.RDB$SYSTEM_FLAG = 0 AND T.RDB$VIEW_BLR IS NULL AND "
              "F.RDB$COMPUTED_BLR IS NULL"
            : "SELECT C.NAME, C.TBNAME, C.COLTYPE, C.LENGTH, C.SCALE, 0 FROM SYSCOLUMNS C, SYSTABLES T WHERE "
              "T.NAME = C.TBNAME AND T.TYPE = 'T'";
    const std::string rows = WorkRows(sql);
    std::map<std::string, std::pair<std::string, std::string>> typeOf;  // field: type, first table
    int columns = 0;
    std::size_t begin = 0;
    while (begin < rows.size()) {
        const std::size_t end = std::min(rows.find(';', begin), rows.size());
        const std::string row = rows.substr(begin, end - begin);
        begin = end + 1;
        const std::size_t first = row.find(','), second = row.find(',', first + 1);
        const std::string field = row.substr(0, first), table = row.substr(first + 1, second - first - 1),
                          type = row.substr(second + 1);
        ++columns;
        const auto [it, isFirst] = typeOf.try_emplace(field, type, table);
        if (!isFirst) {
            EXPECT_EQ(type, it->second.first) << field << " in " << table << " and " << it->second.second;
        }
    }
    EXPECT_GT(columns, 5000);
    // Dates without a column kind are dates, a time stamp is none of text.
    for (const char* date : {"DMMZZA", "UCOBOD", "DMFI"})
        EXPECT_EQ(typeOf.at(date).first, typeOf.at("DMOD").first) << date;
    EXPECT_NE(typeOf.at("DMAK").first, typeOf.at("NZSB").first);
    EXPECT_NE(typeOf.at("DMAK").first, typeOf.at("DMOD").first);
}

// The declared length of every text column of the tables of company 1 and
// year 2024, by physical table and column ("SKLKARS001.NZKA").
std::map<std::string, int> DeclaredTextLengths() {
    const std::string sql =
        WorkOnFirebird()
            ? "SELECT TRIM(R.RDB$RELATION_NAME) || '.' || TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_LENGTH FROM "
              "RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME WHERE "
              "F.RDB$FIELD_TYPE IN (14, 37)"
            : "SELECT C.TBNAME || '.' || C.NAME, C.LENGTH FROM SYSCOLUMNS C WHERE C.COLTYPE IN ('CHAR', 'VARCHAR')";
    std::map<std::string, int> lengths;
    const std::string rows = WorkRows(sql);
    std::size_t begin = 0;
    while (begin < rows.size()) {
        const std::size_t end = std::min(rows.find(';', begin), rows.size());
        const std::string row = rows.substr(begin, end - begin);
        begin = end + 1;
        const std::size_t comma = row.rfind(',');
        lengths[UpperCase(row.substr(0, comma))] = std::stoi(row.substr(comma + 1));
    }
    return lengths;
}

// The database has the builder's text columns, each as long as the column
// kinds of its field say; the stock card's columns have the lengths that
// the card declares.
TEST(WorkDatabase, TextColumnsHaveTheLengthsOfTheirKinds) {
    const std::map<std::string, int> declared = DeclaredTextLengths();
    // Field: the width of its text columns; the fields the builder's list
    // types (tools/DbFieldTypes.inc, each with its reason) are left out.
    std::map<std::string, int> builtWidth;
    int columns = 0;
    for (const TTableSpec& table : Model().Tables) {
        const std::string physical = WorkTable(table.Name, kWorkCompanies[0], kWorkYears[1]);
        for (const TColumnSpec& column : table.Columns) {
            if (column.Type != TSqlType::Text)
                continue;
            ++columns;
            const auto found = declared.find(physical + "." + UpperCase(column.Name));
            if (found == declared.end()) {
                ADD_FAILURE() << physical << "." << column.Name << " is not a text column";
                continue;
            }
            EXPECT_EQ(found->second, column.Width) << physical << "." << column.Name;
            if (!column.Listed)
                builtWidth[UpperCase(column.Name)] = column.Width;
        }
    }
    EXPECT_GT(columns, 2000);
    // The kinds that are not the column's length, and why
    // (dictionaries/ActionCodeTable.md, "Lengths").
    const std::set<std::string> own = {
        // Search texts, compressed or shortened for the look-up.
        "acAD_COMPRESS_ONLY", "acBAUC_RKAD", "acPRBAUC_RKAD", "acNSK_RKAD", "acDIC_RKAD", "acICO_RKAD",
        "acSPECIF_RKAD", "acPODDSL_SHORT",
        // The e-mail settings are no address columns.
        "acEMAIL_ZAL", "acEMAIL_ZAL_HESLO", "acEMAIL_ZAL_UCET", "acEMAIL_ZAL_SERVER"};
    int kinds = 0;
    for (int i = 0; i < ActionCodeTableCount; ++i) {
        TActionCodeInfo info;
        const auto kind = static_cast<TActionCode>(i);
        const std::string name(EnumName(kind));
        if (!GetActionCodeInfo(kind, info) || info.DataType != dtString || info.FieldName.empty() || own.count(name) ||
            name.rfind("acISP", 0) == 0)
            continue;
        const auto built = builtWidth.find(info.FieldName);
        if (built == builtWidth.end())
            continue;  // no table has the field, or not as text
        ++kinds;
        // A text kind without a length gets the longest text.
        const int length = info.MaxLength > 0 ? info.MaxLength : kDefaultTextWidth;
        if (length != built->second)
            ADD_FAILURE() << name << " of " << info.FieldName << ": " << info.MaxLength << ", built " << built->second;
    }
    EXPECT_GT(kinds, 700);
    const struct {
        const char* Column;
        int Length;
    } stockCard[] = {{"KDSK", 6}, {"TIKA0", 20}, {"TIKA1", 20}, {"NZKA", 32}, {"CK", 15}, {"PNKA", 30}};
    for (const auto& c : stockCard) {
        EXPECT_EQ(declared.at(WorkTable("SKLKARS", kWorkCompanies[0], kWorkYears[1]) + "." + c.Column), c.Length)
            << c.Column;
        TActionCodeInfo info;
        ASSERT_TRUE(GetActionCodeInfo(static_cast<TActionCode>(ActionCodeValue(std::string("ac") + c.Column)), info));
        EXPECT_EQ(info.MaxLength, c.Length) << c.Column;
    }
}

// SQLite would take a text into a number column; Firebird would not.
TEST(WorkDatabase, EveryRowOfTheContextFitsItsColumn) {
    for (const TRowsOf& placed : WorkContextRows())
        for (const TSeedRow& row : placed.Rows) {
            const TTableSpec* table = Model().FindTable(row.Table);
            ASSERT_NE(table, nullptr) << row.Table;
            for (std::size_t i = 0; i < row.Columns.size(); ++i) {
                const TColumnSpec* column = table->FindColumn(row.Columns[i]);
                ASSERT_NE(column, nullptr) << row.Table << "." << row.Columns[i];
                EXPECT_TRUE(ValueFitsType(row.Values[i], column->Type)) << row.Table << "." << column->Name;
                if (column->Type == TSqlType::Text) {
                    EXPECT_LE(static_cast<int>(row.Values[i].size()), column->Width) << row.Table << "." << column->Name;
                }
            }
        }
}

TEST(WorkDatabase, UsersGroupsAndGrants) {
    EXPECT_EQ(WorkRows("SELECT IDUZ, JMUZ FROM SEUZ ORDER BY IDUZ"), "1,Správce;7,Novák;8,Host");
    // The base condition of the rights check: a grant to the user or to a
    // group of his.
    auto granted = [](int right, const char* module, int user) {
        return Count("PRAVO P WHERE P.IDP = " + std::to_string(right) + " AND P.DE = '" + module +
                     "' AND ((P.FLSK = 'N' AND P.SKUZ = " + std::to_string(user) +
                     ") OR (P.FLSK = 'A' AND EXISTS (SELECT 1 FROM SKUZ S WHERE S.IDUZ = " + std::to_string(user) +
                     " AND S.IDSK = P.SKUZ)))");
    };
    EXPECT_EQ(granted(1, "SKA", kNormalUser), 1);   // his own
    EXPECT_EQ(granted(5, "SKA", kNormalUser), 1);   // his group's
    EXPECT_EQ(granted(1, "SKC", kNormalUser), 0);   // a group he is not in
    EXPECT_EQ(granted(5, "SKA", kGuestUser), 0);
    EXPECT_EQ(WorkRows("SELECT PRSB, PRRS, PRWS FROM PRAVO WHERE IDP = 1 AND DE = 'SKA'"), "1,01, ");
}

TEST(WorkDatabase, CodeListsOfBothCompanies) {
    const char* tables[] = {"AD", "SKLKARS", "RA", "RS", "RD", "DRDK", "OP", "UR", "RR", "SKLCN", "KDMJ", "KDME", "SB",
                            "SEUZ", "PRAVO", "LUMOXSYS", "KDZE", "KDSK", "CNSK", "SKREPO", "ST", "ZA", "AK"};
    for (const char* table : tables)
        for (int company : kWorkCompanies)
            for (int year : kWorkYears) {
                const int given = RowsGiven(table, company, year);
                EXPECT_EQ(Count(WorkTable(table, company, year)), given) << table << " " << company << " " << year;
                if (std::string(table) != "LUMOXSYS") {
                    EXPECT_GE(given, 2) << table << " " << company << " " << year;
                }
            }
    EXPECT_EQ(WorkRows("SELECT NZKA FROM SKLKARS002 WHERE IDKA = 1"), "Židle dubová");
    EXPECT_EQ(WorkRows("SELECT RRRR, OZUCOB FROM RR002 ORDER BY RRRR"), "2023,A3;2024,A4");
}

}  // namespace
