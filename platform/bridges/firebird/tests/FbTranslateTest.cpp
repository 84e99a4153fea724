// The bridge's own rewriting of a statement, its connect names and the
// texts of fetched values.

#include "FbConnectName.h"
#include "FbSqlTranslate.h"
#include "FbValues.h"

#include <gtest/gtest.h>

namespace {

using fbbridge::BindPart;
using fbbridge::TranslateSql;

TEST(FbTranslate, BindVariablesBecomePositional) {
    struct Case {
        const char* sql;
        const char* expected;
        const char* params;  // N<number> or :<NAME> per "?"
    } cases[] = {
        {"SELECT A FROM T WHERE A = :1 AND B = :2", "SELECT A FROM T WHERE A = ? AND B = ?", "N1 N2"},
        {"UPDATE T SET A=:bA WHERE B=:bB", "UPDATE T SET A=? WHERE B=?", ":BA :BB"},
        {"INSERT INTO T VALUES (:2, :1, :2)", "INSERT INTO T VALUES (?, ?, ?)", "N2 N1 N2"},
        // nothing inside literals, quoted names or comments
        {"SELECT ':1', \"A:1\" FROM T -- :2\nWHERE A = :3 /* :4 */", "SELECT ':1', \"A:1\" FROM T -- :2\nWHERE A = ? /* :4 */",
         "N3"},
        {"SELECT 'it''s :1' FROM T WHERE A=:x", "SELECT 'it''s :1' FROM T WHERE A=?", ":X"},
        {"SELECT CAST('10:20:30' AS TIME) FROM RDB$DATABASE", "SELECT CAST('10:20:30' AS TIME) FROM RDB$DATABASE", ""},
        {"SELECT A FROM T WHERE A = ? OR B = ?", "SELECT A FROM T WHERE A = ? OR B = ?", "N1 N2"},
    };
    for (const Case& c : cases) {
        fbbridge::TranslatedSql t = TranslateSql(c.sql);
        EXPECT_EQ(t.Sql, c.expected) << c.sql;
        std::string params;
        for (const fbbridge::BindRef& ref : t.Params)
            params += (params.empty() ? "" : " ") + (ref.ByName ? ":" + ref.Name : "N" + std::to_string(ref.Number));
        EXPECT_EQ(params, c.params) << c.sql;
    }
}

TEST(FbTranslate, ProcedureBodiesKeepTheirVariables) {
    const char* bodies[] = {
        "CREATE OR ALTER FUNCTION F (X INTEGER) RETURNS INTEGER AS DECLARE Y INTEGER; BEGIN SELECT 1 FROM "
        "RDB$DATABASE INTO :Y; RETURN :Y; END",
        "EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN SELECT COUNT(*) FROM T INTO :N; END",
        "create trigger T1 for T before insert as begin new.A = :x; end",
    };
    for (const char* sql : bodies) {
        fbbridge::TranslatedSql t = TranslateSql(sql);
        EXPECT_EQ(t.Sql, sql);
        EXPECT_TRUE(t.Params.empty());
    }
}

TEST(FbTranslate, IntoClauseIsTakenOut) {
    struct Case {
        const char* sql;
        const char* expected;
        std::vector<std::string> into;
    } cases[] = {
        {"SELECT A, B FROM T INTO :X, :Y WHERE C = 1", "SELECT A, B FROM T  WHERE C = 1", {"X", "Y"}},
        {"SELECT A INTO :bA FROM T", "SELECT A  FROM T", {"BA"}},
        {"SELECT A FROM T WHERE B = :1 INTO :Z", "SELECT A FROM T WHERE B = ? ", {"Z"}},
        // INTO of an INSERT is no INTO clause
        {"INSERT INTO T (A) VALUES (:1)", "INSERT INTO T (A) VALUES (?)", {}},
    };
    for (const Case& c : cases) {
        fbbridge::TranslatedSql t = TranslateSql(c.sql);
        EXPECT_EQ(t.Sql, c.expected) << c.sql;
        EXPECT_EQ(t.Into, c.into) << c.sql;
    }
}

TEST(FbTranslate, RowIdBecomesKeyAndVersion) {
    struct Case {
        const char* sql;
        const char* expected;
        std::vector<int> items;
        bool checked;
    } cases[] = {
        {"SELECT ROWID, A FROM T", "SELECT RDB$DB_KEY, RDB$RECORD_VERSION, A FROM T", {0}, false},
        {"SELECT A, x.ROWID FROM T x", "SELECT A, x.RDB$DB_KEY, x.RDB$RECORD_VERSION FROM T x", {1}, false},
        {"UPDATE T SET A=1 WHERE ROWID = '8000000001000000-7'",
         "UPDATE T SET A=1 WHERE (RDB$DB_KEY = x'8000000001000000' AND RDB$RECORD_VERSION = 7)", {}, true},
        {"DELETE FROM T WHERE ROWID = 'garbage'", "DELETE FROM T WHERE (1 = 0)", {}, true},
        {"SELECT A FROM T WHERE ROWID = '8000000001000000-7'",
         "SELECT A FROM T WHERE (RDB$DB_KEY = x'8000000001000000' AND RDB$RECORD_VERSION = 7)", {}, false},
        {"SELECT A FROM T ORDER BY ROWID", "SELECT A FROM T ORDER BY RDB$DB_KEY", {}, false},
        {"SELECT 'ROWID' FROM T", "SELECT 'ROWID' FROM T", {}, false},
    };
    for (const Case& c : cases) {
        fbbridge::TranslatedSql t = TranslateSql(c.sql);
        EXPECT_EQ(t.Sql, c.expected) << c.sql;
        EXPECT_EQ(t.RowIdItems, c.items) << c.sql;
        EXPECT_EQ(t.RowIdChecked, c.checked) << c.sql;
    }
    fbbridge::TranslatedSql bound = TranslateSql("UPDATE T SET A=:1 WHERE ROWID = :2");
    EXPECT_EQ(bound.Sql, "UPDATE T SET A=? WHERE (RDB$DB_KEY = ? AND RDB$RECORD_VERSION = ?)");
    ASSERT_EQ(bound.Params.size(), 3u);
    EXPECT_EQ(bound.Params[1].Number, 2);
    EXPECT_EQ(bound.Params[1].Part, BindPart::RowIdKey);
    EXPECT_EQ(bound.Params[2].Number, 2);
    EXPECT_EQ(bound.Params[2].Part, BindPart::RowIdVersion);
}

TEST(FbTranslate, RowIdTextRoundTrips) {
    const unsigned char key[8] = {0x80, 0, 0, 0, 1, 0, 0, 0xAB};
    std::string id = fbbridge::FormatRowId(key, 1234);
    EXPECT_EQ(id, "80000000010000AB-1234");
    std::string hex;
    long long version = 0;
    ASSERT_TRUE(fbbridge::ParseRowId(id, hex, version));
    EXPECT_EQ(hex, "80000000010000AB");
    EXPECT_EQ(version, 1234);
    for (const char* bad : {"", "80000000010000AB", "80000000010000AB-", "8000000001000ZAB-1", "80000000010000AB-1x"})
        EXPECT_FALSE(fbbridge::ParseRowId(bad, hex, version)) << bad;
}

TEST(FbConnectName, EmbeddedOrServer) {
    struct Case {
        const char* name;
        bool remote;
        const char* firebird;
    } cases[] = {
        {"DATA.FDB", false, "/srv/data/DATA.FDB"},
        {"/var/db\\DATA.FDB", false, "/var/db/DATA.FDB"},
        {"sub\\DATA.FDB", false, "/srv/data/sub/DATA.FDB"},
        {"10.0.0.5:C:\\FDB\\DATA.FDB", true, "10.0.0.5:C:\\FDB\\DATA.FDB"},
        {"127.0.0.1/3051:/var/db\\DATA.FDB", true, "127.0.0.1/3051:/var/db/DATA.FDB"},
        {"server:\\\\nas\\share\\DATA.FDB", true, "server:\\\\nas\\share\\DATA.FDB"},
        {"[::1]:/db\\X.FDB", true, "[::1]:/db/X.FDB"},
        {"C:\\FDB\\DATA.FDB", false, "C:/FDB/DATA.FDB"},
    };
    for (const Case& c : cases) {
        fbbridge::ConnectTarget target = fbbridge::ParseConnectName(c.name, "/srv/data");
        EXPECT_EQ(target.Remote, c.remote) << c.name;
        EXPECT_EQ(target.FirebirdName(), c.firebird) << c.name;
    }
}

TEST(FbValues, TextsOfStoredValues) {
    char out[64];
    // 17 November 1858 is day 0
    EXPECT_EQ(std::string(out, fbbridge::FormatDate(0, out)), "17.11.1858");
    int day = fbbridge::DayNumberOfDate(2004, 3, 5);
    EXPECT_EQ(std::string(out, fbbridge::FormatDate(day, out)), "05.03.2004");
    EXPECT_EQ(std::string(out, fbbridge::FormatDate(fbbridge::DayNumberOfDate(2000, 2, 29), out)), "29.02.2000");
    EXPECT_EQ(std::string(out, fbbridge::FormatDate(fbbridge::DayNumberOfDate(1899, 12, 30), out)), "30.12.1899");
    EXPECT_EQ(std::string(out, fbbridge::FormatTime(0, out)), "00:00:00");
    EXPECT_EQ(std::string(out, fbbridge::FormatTime((7 * 3600 + 5 * 60 + 9) * 10000 + 2500, out)), "07:05:09.250");
    EXPECT_EQ(std::string(out, fbbridge::FormatTimestamp(day, (23 * 3600 + 59 * 60 + 59) * 10000, out)),
              "05.03.2004 23:59:59");
    struct Scaled {
        int64_t value;
        int scale;
        const char* text;
    } scaled[] = {{12345, -2, "123.45"}, {-5, -2, "-0.05"}, {0, -3, "0.000"}, {7, 0, "7"},
                  {INT64_MIN, 0, "-9223372036854775808"}, {-12345, -4, "-1.2345"}};
    for (const Scaled& s : scaled)
        EXPECT_EQ(std::string(out, fbbridge::FormatScaled(s.value, s.scale, out)), s.text);
    struct Float {
        double value;
        const char* text;
    } floats[] = {{0.1, "0.1"}, {1234.5, "1234.5"}, {-2.5, "-2.5"}, {100, "100"}, {1.0 / 3, "0.333333333333333"},
                  {1e20, "1E+20"}, {0, "0"}};
    for (const Float& f : floats)
        EXPECT_EQ(std::string(out, fbbridge::FormatDouble(f.value, out)), f.text);
}

}  // namespace
