/*
 * Compares the SQL that TSqlWriter makes from a schema model for SQLBase and for Firebird. A
 * writer is set up with a model, an engine, a company and a year, and the last two go into the
 * physical names in its statements. SmallModel() supplies two handmade tables, small enough to
 * compare whole statements word for word. The last test takes the full model instead and checks
 * each name for length and for repeats.
 */
#include "DbBuildErrors.h"
#include "DbDemoData.h"
#include "DbSqlWriter.h"
#include "KelErrors.h"
#include "uScrDf.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Leaves Type at its default, which the writer spells as VARCHAR.
TColumnSpec Text(const char* name, int width, bool notNull = false) {
    TColumnSpec column;
    column.Name = name;
    column.Width = width;
    column.NotNull = notNull;
    return column;
}

// Sets no width, as the types used with it are written without one.
TColumnSpec Typed(const char* name, TSqlType type, bool notNull = false) {
    TColumnSpec column;
    column.Name = name;
    column.Type = type;
    column.NotNull = notNull;
    return column;
}

// A parent of kind 1 and a child of kind 2 with a default, a cascading and
// an emptying reference, a descending index and a mixed-case column.
TSchemaModel SmallModel() {
    TSchemaModel model;
    // The number behind the name is the table's kind: 1 puts only the company into the physical
    // name, 2 the company and the year.
    TTableSpec parent{"KDZV", 1, {Text("KDZV", 2, true), Text("NZZV", 30)}, {}, {"KDZV"}, {}};
    parent.Indexes.push_back({1, true, {"KDZV"}, "A"});
    TColumnSpec ss = Text("SS", 4, true);
    // Only the kind of default is set. The writer spells Text as DEFAULT ' ' and Integer as
    // DEFAULT 0.
    ss.Default = TColumnDefault::TKind::Text;
    TColumnSpec count = Typed("CSDK", TSqlType::Integer, true);
    count.Default = TColumnDefault::TKind::Integer;
    TTableSpec child{"HKAS",
                     2,
                     {Text("RD", 2, true), count, ss, Typed("DMSP", TSqlType::Date), Typed("UHTU", TSqlType::Float),
                      Text("PlKa", 1), Text("KDZV", 2), Typed("INFO", TSqlType::LongText)},
                     {},
                     {"RD", "CSDK"},
                     {}};
    child.Indexes.push_back({0, true, {"RD", "CSDK"}, "AA"});
    child.Indexes.push_back({1, false, {"RD", "CSDK"}, "DD"});
    // The last number picks the delete rule: 1 gives ON DELETE CASCADE, 2 ON DELETE SET NULL. The
    // first one goes into the constraint name, so FK3 and FK7 can both stand on the column KDZV.
    child.References.push_back({3, "KDZV", {"KDZV"}, 1});
    child.References.push_back({7, "KDZV", {"KDZV"}, 2});
    model.Tables = {parent, child};
    model.Views = {"VDRDK_1", "VRVYDKAS1"};
    return model;
}

TEST(SqlWriter, CreatesTablesWithKeysAndReferencesInside) {
    const TSchemaModel model = SmallModel();
    const TSqlWriter sqlbase(model, TSqlEngine::SqlBase, 1, 2008);
    EXPECT_EQ(sqlbase.CreateTable(model.Tables[0]),
              "CREATE TABLE KDZV001 (KDZV VARCHAR(2) NOT NULL, NZZV VARCHAR(30), "
              "CONSTRAINT PK_KDZV001 PRIMARY KEY (KDZV))");
    // Company 1 and year 2008 turn HKAS into HKAS00108, while the parent it refers to is KDZV001.
    // The column PlKa comes out in capitals.
    EXPECT_EQ(sqlbase.CreateTable(model.Tables[1]),
              "CREATE TABLE HKAS00108 (RD VARCHAR(2) NOT NULL, CSDK INTEGER DEFAULT 0 NOT NULL, "
              "SS VARCHAR(4) DEFAULT ' ' NOT NULL, DMSP DATE, UHTU DOUBLE PRECISION, PLKA VARCHAR(1), "
              "KDZV VARCHAR(2), INFO LONG VARCHAR, CONSTRAINT PK_HKAS00108 PRIMARY KEY (RD, CSDK), "
              "CONSTRAINT FK3_HKAS00108 FOREIGN KEY (KDZV) REFERENCES KDZV001 (KDZV) ON DELETE CASCADE, "
              "CONSTRAINT FK7_HKAS00108 FOREIGN KEY (KDZV) REFERENCES KDZV001 (KDZV) ON DELETE SET NULL)");

    const TSqlWriter firebird(model, TSqlEngine::Firebird, 1, 2008);
    // Against SQLBase, Firebird gets a collation on each VARCHAR column, a text blob for the long
    // text and the extra computed column IDROW.
    EXPECT_EQ(firebird.CreateTable(model.Tables[1]),
              "CREATE TABLE HKAS00108 (RD VARCHAR(2) NOT NULL COLLATE PXW_CSY, CSDK INTEGER DEFAULT 0 NOT NULL, "
              "SS VARCHAR(4) DEFAULT ' ' NOT NULL COLLATE PXW_CSY, DMSP DATE, UHTU DOUBLE PRECISION, "
              "PLKA VARCHAR(1) COLLATE PXW_CSY, KDZV VARCHAR(2) COLLATE PXW_CSY, INFO BLOB SUB_TYPE TEXT, "
              "IDROW COMPUTED BY (RDB$DB_KEY), CONSTRAINT PK_HKAS00108 PRIMARY KEY (RD, CSDK), "
              "CONSTRAINT FK3_HKAS00108 FOREIGN KEY (KDZV) REFERENCES KDZV001 (KDZV) ON DELETE CASCADE, "
              "CONSTRAINT FK7_HKAS00108 FOREIGN KEY (KDZV) REFERENCES KDZV001 (KDZV) ON DELETE SET NULL)");
}

TEST(SqlWriter, OrdersIndexesAsEachEngineSpellsIt) {
    const TSchemaModel model = SmallModel();
    // SQLBase marks each column as descending, while Firebird gives one direction to the whole
    // index, so DD becomes two DESC in the first and a single DESCENDING in the second. The index
    // name ends in U or I, for unique or not, and the index number.
    EXPECT_EQ(TSqlWriter(model, TSqlEngine::SqlBase, 1, 2008).CreateIndexes(model.Tables[1]),
              (std::vector<std::string>{"CREATE UNIQUE INDEX HKAS00108_U0 ON HKAS00108 (RD, CSDK)",
                                        "CREATE INDEX HKAS00108_I1 ON HKAS00108 (RD DESC, CSDK DESC)"}));
    EXPECT_EQ(TSqlWriter(model, TSqlEngine::Firebird, 1, 2008).CreateIndexes(model.Tables[1]),
              (std::vector<std::string>{"CREATE UNIQUE INDEX HKAS00108_U0 ON HKAS00108 (RD, CSDK)",
                                        "CREATE DESCENDING INDEX HKAS00108_I1 ON HKAS00108 (RD, CSDK)"}));
}

TEST(SqlWriter, NamesFollowTheCompanyAndYear) {
    const TSchemaModel model = SmallModel();
    const TSqlWriter writer(model, TSqlEngine::SqlBase, 12, 2011);
    // The company is padded to three digits and the year cut to its last two, so 12 and 2011 add
    // 01211.
    EXPECT_EQ(writer.PhysicalName("HKAS"), "HKAS01211");
    EXPECT_EQ(writer.PhysicalName("KDZV"), "KDZV012");
    // SmallModel() has no table SEJP, and a name the model does not know comes back unchanged.
    EXPECT_EQ(writer.PhysicalName("SEJP"), "SEJP");
    EXPECT_EQ(writer.Insert("KDZV", {"KDZV", "NZZV"}), "INSERT INTO KDZV012 (KDZV, NZZV) VALUES (:1, :2)");
    // Company 0 and year 3001 are refused by the constructor, before any SQL is asked for.
    EXPECT_THROW(TSqlWriter(model, TSqlEngine::SqlBase, 0, 2008), EScript);
    EXPECT_THROW(TSqlWriter(model, TSqlEngine::SqlBase, 1, 3001), EScript);
}

TEST(SqlWriter, GivesBothViewsAndRefusesOthers) {
    const TSchemaModel model = SmallModel();
    const TSqlWriter writer(model, TSqlEngine::Firebird, 1, 2008);
    EXPECT_EQ(writer.CreateView("VDRDK_1"),
              "CREATE VIEW VDRDK_100108 (DRDK, DE, RD, NZRD, II) AS SELECT K.DRDK, S.DE, S.RD, S.NZRD, S.II "
              "FROM RD00108 S LEFT OUTER JOIN DRDK00108 K ON K.DE = S.DE AND K.RD = S.RD");
    EXPECT_EQ(writer.CreateView("VRVYDKAS1"),
              "CREATE VIEW VRVYDKAS100108 (RD, CSDK, KDDP, SZDP, ZDTU, DPTU) AS SELECT RD, CSDK, KDDP, SZDP, "
              "SUM(ZDTU), SUM(DPTU) FROM RKAS00108 GROUP BY RD, CSDK, KDDP, SZDP");
    // A try block instead of EXPECT_THROW, because the error's Code is checked as well. FAIL()
    // ends the test if nothing is thrown.
    try {
        writer.CreateView("VDRDK");
        FAIL() << "no SQL for VDRDK";
    } catch (const EKel& error) {
        EXPECT_EQ(error.Code, errBuildScript);
    }
}

TEST(SqlWriter, RefusesAReferenceWithoutAMatchingKey) {
    TSchemaModel model = SmallModel();
    // The key of KDZV is one column, so a reference over RD and KDZV has nothing to pair its
    // second column with.
    model.Tables[1].References.push_back({9, "KDZV", {"RD", "KDZV"}, 0});
    try {
        TSqlWriter(model, TSqlEngine::SqlBase, 1, 2008).CreateTable(model.Tables[1]);
        FAIL() << "two columns against a key of one";
    } catch (const EKel& error) {
        EXPECT_EQ(error.Code, errBuildScript);
    }
}

// Firebird takes names of at most 31 characters, and a name may stand only
// once in a database; the views' tables must exist.
TEST(SqlWriter, EveryNameOfTheFullScriptIsUniqueAndShortEnoughForFirebird) {
    const TSchemaModel model = BuildSchemaModel(DemoRows());
    // Company 999 and year 2099 give the suffix its full five digits, as in HKAS99999.
    const TSqlWriter writer(model, TSqlEngine::Firebird, 999, 2099);
    std::set<std::string> names;
    auto add = [&](const std::string& name) {
        EXPECT_LE(name.size(), 31u) << name;
        EXPECT_TRUE(names.insert(name).second) << name;
    };
    for (const TTableSpec& table : model.Tables) {
        const std::string physical = writer.PhysicalName(table.Name);
        add(physical);
        // The PK_ and FK names are put together here in the pattern CreateTable uses, not asked
        // from the writer. If that pattern changes, this test has to follow, or it measures names
        // that no statement contains.
        if (!table.Key.empty())
            add("PK_" + physical);
        for (const TReferenceSpec& reference : table.References)
            add("FK" + std::to_string(reference.Number) + "_" + physical);
        for (const TIndexSpec& index : table.Indexes)
            add(writer.IndexName(table, index));
        EXPECT_NO_THROW(writer.CreateTable(table)) << table.Name;
    }
    for (const std::string& view : model.Views) {
        add(writer.PhysicalName(view));
        EXPECT_NO_THROW(writer.CreateView(view));
    }
    // The tables that the two view statements read in their FROM and JOIN parts.
    for (const char* used : {"RD", "DRDK", "RKAS"})
        EXPECT_NE(model.FindTable(used), nullptr) << used;
}

}  // namespace
