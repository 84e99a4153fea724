// The bridge's own rewriting of a statement, its connect names and the
// texts of fetched values.

#include "FbConnectName.h"
#include "FbLockFolder.h"
#include "FbSqlTranslate.h"
#include "FbValues.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <pwd.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace {

using fbbridge::BindPart;
using fbbridge::TranslateSql;

// Checks the rewritten text together with the list of what feeds each "?", since the order of that
// list is all that ties a value to its place. In the third case :2, :1, :2 becomes three "?" fed
// by N2 N1 N2, so a variable used twice is listed twice.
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
        // a time written the SQLBase way, without quotes, is a time
        {"UPDATE T SET TM=10:20:30 WHERE A=:1", "UPDATE T SET TM='10:20:30' WHERE A=?", "N1"},
        {"SELECT A FROM T WHERE TM < 7:05", "SELECT A FROM T WHERE TM < '7:05'", ""},
        {"SELECT A FROM T WHERE A IN (1,:2)", "SELECT A FROM T WHERE A IN (1,?)", "N2"},
    };
    for (const Case& c : cases) {
        fbbridge::TranslatedSql t = TranslateSql(c.sql);
        EXPECT_EQ(t.Sql, c.expected) << c.sql;
        std::string params;
        // Writes the references as one text to compare, "N1 N2" for numbers and ":BA :BB" for
        // names. Names come back in capitals, and a "?" already in the statement is numbered by
        // its place.
        for (const fbbridge::BindRef& ref : t.Params)
            params += (params.empty() ? "" : " ") + (ref.ByName ? ":" + ref.Name : "N" + std::to_string(ref.Number));
        EXPECT_EQ(params, c.params) << c.sql;
    }
}

TEST(FbTranslate, ProcedureBodiesKeepTheirVariables) {
    // In these bodies a colon marks a local variable of the procedure, not a value to bind, so the
    // text must pass through unchanged. The last body is in small letters, so the keywords have to
    // be recognised in either case.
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
    // Only the clause itself goes and the blanks around it stay, hence the two spaces before WHERE
    // and the one at the end of the third case. The names are returned in capitals and in the
    // order written, wherever the clause stands.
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

TEST(FbTranslate, RowIdBecomesKeyVersionAndHash) {
    // Only T and "Mixed" have known columns.
    fbbridge::ColumnLookup columns = [](const std::string& table) {
        // The lookup compares exactly, so the translator has to pass "Mixed" without its quotes
        // but with its case kept. An empty list means the columns are not known.
        if (table == "T")
            return std::vector<std::string>{"A", "B"};
        if (table == "Mixed")
            return std::vector<std::string>{"X"};
        return std::vector<std::string>{};
    };
    // The column's number is part of the hashed text, because XOR would otherwise cancel two equal
    // values: with A and B both 'x' the hash would be 0, as it would for both 'y'. A NULL in
    // column n counts as -n, so it too depends on its place.
    const std::string hashT = "BIN_XOR(COALESCE(HASH('1:' || \"A\"), -1), COALESCE(HASH('2:' || \"B\"), -2))";
    // The same hash with the table's alias before each column. A table of one column, as "Mixed"
    // below, needs no BIN_XOR.
    const std::string hashX = "BIN_XOR(COALESCE(HASH('1:' || x.\"A\"), -1), COALESCE(HASH('2:' || x.\"B\"), -2))";
    // The field items holds the places, from 0, where ROWID stands in the select list. The field
    // checked is true for an UPDATE or DELETE that names its row by ROWID, and false for a SELECT
    // with the very same condition.
    struct Case {
        std::string sql;
        std::string expected;
        std::vector<int> items;
        bool checked;
    } cases[] = {
        {"SELECT ROWID, A FROM T", "SELECT RDB$DB_KEY, RDB$RECORD_VERSION, " + hashT + " AS \"KEL$ROWHASH\", A FROM T",
         {0}, false},
        {"SELECT A, x.ROWID FROM T x", "SELECT A, x.RDB$DB_KEY, x.RDB$RECORD_VERSION, " + hashX +
                                           " AS \"KEL$ROWHASH\" FROM T x", {1}, false},
        {"SELECT m.ROWID FROM \"Mixed\" AS m",
         "SELECT m.RDB$DB_KEY, m.RDB$RECORD_VERSION, COALESCE(HASH('1:' || m.\"X\"), -1) AS \"KEL$ROWHASH\" "
         "FROM \"Mixed\" AS m", {0}, false},
        // a table whose columns are unknown goes without the hash
        {"SELECT ROWID FROM U", "SELECT RDB$DB_KEY, RDB$RECORD_VERSION FROM U", {0}, false},
        {"UPDATE T SET A=1 WHERE ROWID = '8000000001000000-7-42'",
         "UPDATE T SET A=1 WHERE (RDB$DB_KEY = x'8000000001000000' AND RDB$RECORD_VERSION = 7 AND " + hashT +
             " = 42)", {}, true},
        {"DELETE FROM U WHERE ROWID = '8000000001000000-7'",
         "DELETE FROM U WHERE (RDB$DB_KEY = x'8000000001000000' AND RDB$RECORD_VERSION = 7)", {}, true},
        // a ROWID without the hash its table needs, or no ROWID at all, names no row
        {"DELETE FROM T WHERE ROWID = '8000000001000000-7'", "DELETE FROM T WHERE (1 = 0)", {}, true},
        {"DELETE FROM T WHERE ROWID = 'garbage'", "DELETE FROM T WHERE (1 = 0)", {}, true},
        {"SELECT A FROM U WHERE ROWID = '8000000001000000-7'",
         "SELECT A FROM U WHERE (RDB$DB_KEY = x'8000000001000000' AND RDB$RECORD_VERSION = 7)", {}, false},
        {"SELECT A FROM T ORDER BY ROWID", "SELECT A FROM T ORDER BY RDB$DB_KEY", {}, false},
        {"SELECT 'ROWID' FROM T", "SELECT 'ROWID' FROM T", {}, false},
    };
    for (const Case& c : cases) {
        fbbridge::TranslatedSql t = TranslateSql(c.sql, columns);
        EXPECT_EQ(t.Sql, c.expected) << c.sql;
        EXPECT_EQ(t.RowIdItems, c.items) << c.sql;
        EXPECT_EQ(t.RowIdChecked, c.checked) << c.sql;
    }
    // A bound ROWID is one variable for the caller but three "?" for the server. Part tells which
    // piece of the value each takes, and the hash still refers to variable 2.
    fbbridge::TranslatedSql bound = TranslateSql("UPDATE T SET A=:1 WHERE ROWID = :2", columns);
    EXPECT_EQ(bound.Sql, "UPDATE T SET A=? WHERE (RDB$DB_KEY = ? AND RDB$RECORD_VERSION = ? AND " + hashT + " = ?)");
    ASSERT_EQ(bound.Params.size(), 4u);
    EXPECT_EQ(bound.Params[0].Part, BindPart::Whole);
    EXPECT_EQ(bound.Params[1].Part, BindPart::RowIdKey);
    EXPECT_EQ(bound.Params[2].Part, BindPart::RowIdVersion);
    EXPECT_EQ(bound.Params[3].Part, BindPart::RowIdHash);
    EXPECT_EQ(bound.Params[3].Number, 2);
}

TEST(FbTranslate, RowIdTextRoundTrips) {
    // The eight bytes are written as 16 hexadecimal digits in the order they stand: 80 first, AB
    // last.
    const unsigned char key[8] = {0x80, 0, 0, 0, 1, 0, 0, 0xAB};
    long long hash = -1234567890123LL;
    std::string id = fbbridge::FormatRowId(key, 1234, &hash);
    // The first of the two hyphens in a row separates the fields, the second is the minus sign of
    // the hash. A parser that simply splits at hyphens would lose it.
    EXPECT_EQ(id, "80000000010000AB-1234--1234567890123");
    fbbridge::RowIdValue value;
    ASSERT_TRUE(fbbridge::ParseRowId(id, value));
    EXPECT_EQ(value.KeyHex, "80000000010000AB");
    EXPECT_EQ(value.Version, 1234);
    EXPECT_TRUE(value.HasHash);
    EXPECT_EQ(value.Hash, hash);
    // Passing nullptr leaves the hash out of the text. The same value object is used again, so
    // parsing has to set HasHash back from true to false.
    ASSERT_TRUE(fbbridge::ParseRowId(fbbridge::FormatRowId(key, 5, nullptr), value));
    EXPECT_FALSE(value.HasHash);
    // In turn: empty, no version, a version without digits, a letter that is no hexadecimal digit,
    // something after the version, a hash without digits, and a hash too large for 64 bits.
    for (const char* bad : {"", "80000000010000AB", "80000000010000AB-", "8000000001000ZAB-1", "80000000010000AB-1x",
                            "80000000010000AB-1-", "80000000010000AB-1-99999999999999999999"})
        EXPECT_FALSE(fbbridge::ParseRowId(bad, value)) << bad;
}

// A name is remote when a host stands before the colon, but one letter, as in C:, is a drive. The
// colons inside [::1] belong to the address. A local name gets forward slashes throughout, and a
// relative one goes below the folder given as second argument.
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
        // For a remote name the server's kind of path decides: "/var/db\DATA.FDB" gets a slash
        // before the file name, while "C:\FDB\DATA.FDB" and a share's path keep their backslashes.
        fbbridge::ConnectTarget target = fbbridge::ParseConnectName(c.name, "/srv/data");
        EXPECT_EQ(target.Remote, c.remote) << c.name;
        EXPECT_EQ(target.FirebirdName(), c.firebird) << c.name;
    }
}

TEST(FbValues, TextsOfStoredValues) {
    // Used again for every value. Each function returns the length it wrote, and only that many
    // characters are compared, so the rest of an earlier, longer text does no harm.
    char out[64];
    // 17 November 1858 is day 0
    EXPECT_EQ(std::string(out, fbbridge::FormatDate(0, out)), "17.11.1858");
    int day = fbbridge::DayNumberOfDate(2004, 3, 5);
    EXPECT_EQ(std::string(out, fbbridge::FormatDate(day, out)), "05.03.2004");
    EXPECT_EQ(std::string(out, fbbridge::FormatDate(fbbridge::DayNumberOfDate(2000, 2, 29), out)), "29.02.2000");
    EXPECT_EQ(std::string(out, fbbridge::FormatDate(fbbridge::DayNumberOfDate(1899, 12, 30), out)), "30.12.1899");
    EXPECT_EQ(std::string(out, fbbridge::FormatTime(0, out)), "00:00:00");
    // Times count in ten-thousandths of a second: 07:05:09 is 25509 seconds, or 255090000, and the
    // further 2500 are a quarter of a second, written ".250". A time without a fraction, as the
    // one above, gets no point.
    EXPECT_EQ(std::string(out, fbbridge::FormatTime((7 * 3600 + 5 * 60 + 9) * 10000 + 2500, out)), "07:05:09.250");
    EXPECT_EQ(std::string(out, fbbridge::FormatTimestamp(day, (23 * 3600 + 59 * 60 + 59) * 10000, out)),
              "05.03.2004 23:59:59");
    // The scale is a power of ten, so 12345 with -2 is 123.45. The edges are -5 with -2, where the
    // sign must survive a whole part of 0, and INT64_MIN, whose positive counterpart does not fit
    // in 64 bits.
    struct Scaled {
        int64_t value;
        int scale;
        const char* text;
    } scaled[] = {{12345, -2, "123.45"}, {-5, -2, "-0.05"}, {0, -3, "0.000"}, {7, 0, "7"},
                  {INT64_MIN, 0, "-9223372036854775808"}, {-12345, -4, "-1.2345"}};
    for (const Scaled& s : scaled)
        EXPECT_EQ(std::string(out, fbbridge::FormatScaled(s.value, s.scale, out)), s.text);
    // At most 15 significant digits, without trailing zeros: 100 stays "100", a third stops after
    // fifteen 3s, and 1e20 is long enough to need the exponent.
    struct Float {
        double value;
        const char* text;
    } floats[] = {{0.1, "0.1"}, {1234.5, "1234.5"}, {-2.5, "-2.5"}, {100, "100"}, {1.0 / 3, "0.333333333333333"},
                  {1e20, "1E+20"}, {0, "0"}};
    for (const Float& f : floats)
        EXPECT_EQ(std::string(out, fbbridge::FormatDouble(f.value, out)), f.text);
}

// Every double as "%.15G" writes it: short and long digits, both sides of
// the switch to the exponent, rounding up to a new power of ten, subnormals.
TEST(FbValues, DoublesAreWrittenAsPrintfWritesFifteenDigits) {
    // Chosen around the places where the form changes: "%.15G" takes the exponent below 1e-4 and
    // from 1e15 up, judged after rounding. So 999999999999999.5, which rounds up to a new power of
    // ten, is written 1E+15.
    std::vector<double> values = {0.0, -0.0, 1, -1, 0.5, 1e-4, 9.99999e-5, 1e-5, 1.5e-5, 123456789012345.0,
                                  1e15, 999999999999999.0, 9999999999999995.0, 1e16, 0.1 + 0.2, 1.0 / 3, 2.0 / 3,
                                  1e100, -1.25e-100, 1e-300, 1.7976931348623157e308, 2.2250738585072014e-308,
                                  4.9406564584124654e-324, 1e-310, 123.456, 0.000123456789012345678, 99.99999999999999,
                                  0.99999999999999994, 5e-5, 12345678901234567890.0, 123456789012345.5,
                                  1.0000000000000004, 0.30000000000000004, 9.999999999999999e22, 999999999999999.5,
                                  0.0001234567890123455, 2.5e-5, 1.5, 1e-4 * 3};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(53);
    // Each round adds a random bit pattern, which reaches all sizes and both signs, then a whole
    // number of at most a billion either way divided by a power of two up to 2048, and last a
    // number divided by 7, whose digits mostly do not end.
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Some bit patterns are infinities or NaN, which this comparison leaves out.
        if (std::isfinite(value))
            values.push_back(value);
        // Values as amounts have them: few digits, a fraction.
        values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 2000000000) - 1000000000) /
                         (1 << (random() % 12)));
        values.push_back(static_cast<double>(random() % 100000000) / 7.0);
    }
    char out[64];
    char expected[64];
    int wrong = 0;
    for (double value : values) {
        // The C library is the reference here. Its decimal point follows the process's locale, so
        // the comparison counts on one that writes a point.
        std::snprintf(expected, sizeof expected, "%.15G", value);
        const std::string got(out, static_cast<std::size_t>(fbbridge::FormatDouble(value, out)));
        // Every mismatch is counted but only the first ten are printed, so a broken formatter does
        // not flood the log. The hexadecimal form shows the exact double.
        if (got != expected && ++wrong <= 10)
            ADD_FAILURE() << std::hexfloat << value << ": " << got << " against " << expected;
    }
    EXPECT_EQ(wrong, 0);
}

// The embedded engine's lock folder is one only this user owns and enters.
TEST(FbLockFolder, OnlyAFolderOfTheUsersOwnIsTaken) {
    namespace fs = std::filesystem;
    testkit::TempDir dir;
    // Only named here, not made: OwnLockFolder has to create it.
    const std::string fresh = dir.File("fresh").string();
    const std::string mine = dir.File("mine").string();
    const std::string open = dir.File("open").string();
    const std::string link = dir.File("link").string();
    const std::string file = dir.File("file").string();
    const std::string victim = dir.File("victim").string();
    ASSERT_EQ(mkdir(mine.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // The umask takes bits away from what mkdir is given, so only chmod makes the folder surely
    // open to everyone.
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(mkdir(victim.c_str(), 0700), 0);
    // The link leads to a folder that would be taken under its own name, so it can only be refused
    // for being a link.
    fs::create_directory_symlink(victim, link);
    testkit::WriteFile(file, "x");
    struct Case {
        std::string folder;
        bool taken;
        const char* said;  // why it is not
    } const cases[] = {
        {fresh, true, ""},
        {mine, true, ""},
        {open, false, "přístupná i jiným"},
        {link, false, "není složka"},
        {file, false, "není složka"},
        {dir.File("missing/below").string(), false, "No such file"},
    };
    for (const Case& c : cases) {
        std::string reason;
        // A folder that does not exist is made, but not its parents: "missing/below" fails with
        // the system's own error text.
        std::string chosen = fbbridge::OwnLockFolder({c.folder}, reason);
        EXPECT_EQ(chosen, c.taken ? c.folder : std::string()) << c.folder;
        // A taken folder has an empty text in said, which find meets in any reason, so for those
        // cases this check always passes.
        EXPECT_NE(reason.find(c.said), std::string::npos) << c.folder << ": " << reason;
    }
    struct stat info {};
    ASSERT_EQ(stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "made for the user alone";
    ASSERT_EQ(stat(victim.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder a link names is left alone";
    // The first usable of several is taken; when none is, every reason is told.
    std::string reason;
    // The folder open to others comes first and is refused, so the search has to go on to the
    // second instead of giving up.
    EXPECT_EQ(fbbridge::OwnLockFolder({open, mine}, reason), mine);
    EXPECT_EQ(fbbridge::OwnLockFolder({open, link}, reason), "");
    EXPECT_NE(reason.find(open), std::string::npos);
    EXPECT_NE(reason.find(link), std::string::npos);
    // Only root may give a folder away to another user, so this part runs for root alone.
    if (geteuid() == 0) {
        // A folder another user owns, as root makes it.
        const std::string theirs = dir.File("theirs").string();
        ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_EQ(fbbridge::OwnLockFolder({theirs}, reason), "");
        EXPECT_NE(reason.find("patří jinému"), std::string::npos) << reason;
    }
}

// The standard folder as found is used only when it is the packages' own
// (root's or the firebird account's, written by no one else) or this
// user's; a folder anyone may write, or a link, is passed over.
TEST(FbLockFolder, TheStandardFolderIsUsedOnlyWhenItIsTrusted) {
    testkit::TempDir dir;
    const std::string mine = dir.File("mine").string();
    const std::string open = dir.File("open").string();
    const std::string link = dir.File("link").string();
    ASSERT_EQ(mkdir(mine.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // The sticky bit, as on /tmp, keeps users from removing each other's files but still lets
    // anyone create some, so the folder must be refused all the same.
    ASSERT_EQ(chmod(open.c_str(), 01777), 0);
    // Leads to the folder accepted below under its own name, so the refusal is due to the link
    // alone.
    std::filesystem::create_directory_symlink(mine, link);
    std::string reason;
    EXPECT_TRUE(fbbridge::TrustedStandardFolder(mine, reason)) << reason;
    EXPECT_FALSE(fbbridge::TrustedStandardFolder(open, reason));
    EXPECT_NE(reason.find("zapisovatelná i jiným"), std::string::npos) << reason;
    EXPECT_FALSE(fbbridge::TrustedStandardFolder(link, reason));
    EXPECT_NE(reason.find("není složka"), std::string::npos) << reason;
    // A folder that does not exist is refused as well; its reason is not compared.
    EXPECT_FALSE(fbbridge::TrustedStandardFolder(dir.File("missing").string(), reason));
    // Returns null when the computer has no such account. The record lies in storage that a later
    // account lookup may overwrite, so both its numbers are used up in the chown below, before the
    // bridge is called again.
    const passwd* service = getpwnam("firebird");
    // What follows needs root for chown and the firebird account as an owner. Elsewhere the test
    // ends here and counts as passed.
    if (geteuid() != 0 || !service)
        return;
    // As root makes them: the packages' folder, and another user's.
    const std::string packages = dir.File("packages").string();
    ASSERT_EQ(mkdir(packages.c_str(), 0770), 0);
    ASSERT_EQ(chown(packages.c_str(), service->pw_uid, service->pw_gid), 0);
    EXPECT_TRUE(fbbridge::TrustedStandardFolder(packages, reason)) << reason;
    // The owner stays the same and only the mode changes, so a fitting owner alone does not make a
    // folder acceptable.
    ASSERT_EQ(chmod(packages.c_str(), 0777), 0);
    EXPECT_FALSE(fbbridge::TrustedStandardFolder(packages, reason)) << "written by anyone";
    const std::string theirs = dir.File("theirs").string();
    // With 0755 only the owner may write, so the refusal below can come only from who owns the
    // folder.
    ASSERT_EQ(mkdir(theirs.c_str(), 0755), 0);
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(fbbridge::TrustedStandardFolder(theirs, reason));
    EXPECT_NE(reason.find("patří jinému"), std::string::npos) << reason;
}

}  // namespace
