// The builder against the real engines, through their bridges. The database
// kind is one per process, so each engine has a test program of its own
// (KEL_BUILD_ON_FIREBIRD).

#include "DbBridge.h"
#include "DbBuildErrors.h"
#include "DbBuilder.h"
#include "DbDemoData.h"
#include "KelErrors.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#if KEL_BUILD_ON_FIREBIRD
#include "FirebirdServer.h"
#endif

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Counts by logical table name, so the expected numbers follow the demo data when rows are added
// or removed.
std::size_t DemoRowsOf(const std::string& table) {
    std::size_t rows = 0;
    for (const TSeedRow& row : DemoRows())
        rows += row.Table == table ? 1 : 0;
    return rows;
}

// The test parameter: the engine to build on and the label that ends the test's name.
struct Engine {
    const char* Name;
    TSqlEngine Kind;
};

void PrintTo(const Engine& engine, std::ostream* os) { *os << engine.Name; }

// Gives each test a fresh folder and options for a demo database named KELTEST in it. Tests change
// options_ before they build, then connect through the report that the build returned.
class DatabaseBuild : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        options_.Engine = GetParam().Kind;
        options_.Name = "KELTEST";
        options_.Directory = dir_.Path().string();
        options_.Demo = true;
    }

    // Uses the connect name from the report instead of composing one, so a wrong name in the
    // report makes the test fail.
    std::unique_ptr<TBridgeSession> Connect(const TBuildReport& report) const {
        const TLogin login = DatabaseLogin(GetParam().Kind);
        return std::make_unique<TBridgeSession>(GetParam().Kind, report.ConnectName, login.User, login.Password);
    }

    // The text after FROM may include a WHERE clause. A result of any other shape than one filled
    // cell gives -1, which no expected count equals.
    static long Count(TBridgeSession& session, const std::string& from) {
        const auto rows = session.Select("SELECT COUNT(*) FROM " + from);
        if (rows.size() != 1 || rows[0].size() != 1 || !rows[0][0])
            return -1;
        return std::stol(*rows[0][0]);
    }

    bool Firebird() const { return GetParam().Kind == TSqlEngine::Firebird; }
    fs::path File() const { return dir_.Path() / (options_.Name + (Firebird() ? ".FDB" : ".db")); }

    // Must stay declared before folder_, whose initializer reads its path; members are also
    // destroyed in reverse, so the setting goes before the folder does.
    testkit::TempDir dir_;
    // The SQLite bridge finds NAME.db in the folder of this setting.
    testkit::ScopedEnv folder_{kSqlBaseDbDirVariable, dir_.Path().string()};
    TBuildOptions options_;
};

TEST_P(DatabaseBuild, MakesTheFullDatabaseOfCompanyOneIn2008) {
    const TBuildReport report = BuildDatabase(options_);
    // These totals are fixed on purpose: a change of the schema or its seed rows has to be
    // repeated here.
    EXPECT_EQ(report.Tables, 313);
    EXPECT_EQ(report.UniqueIndexes, 289);
    EXPECT_EQ(report.Indexes, 100);
    EXPECT_EQ(report.PrimaryKeys, 275);
    EXPECT_EQ(report.References, 329);
    EXPECT_EQ(report.Views, 2);
    EXPECT_EQ(report.SeedRows, 1951);
    EXPECT_EQ(report.DemoRows, static_cast<int>(DemoRows().size()));
    // Server functions are made on Firebird only.
    EXPECT_EQ(report.ServerFunctions, Firebird() ? 12 : 0);
    EXPECT_EQ(fs::absolute(File()), fs::path(report.Database));
    auto session = Connect(report);

    // Every table under its physical name.
    const TSchemaModel model = BuildSchemaModel(DemoRows());
    // options_ names neither company nor year, so the expected names are built for the defaults,
    // company 1 and 2008.
    const TSqlWriter writer(model, options_.Engine, 1, 2008);
    int tables = 0;
    for (const TTableSpec& table : model.Tables) {
        // An empty table is fine here; what counts is that it can be selected under this name.
        EXPECT_GE(Count(*session, writer.PhysicalName(table.Name)), 0) << table.Name;
        ++tables;
    }
    EXPECT_EQ(tables, 313);
    if (Firebird()) {
        // Asks the engine's own catalogue, which would also show a table that the model does not
        // know. VIEW_BLR is filled for views only, so it separates the two counts.
        EXPECT_EQ(Count(*session, "RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"), 313);
        EXPECT_EQ(Count(*session, "RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NOT NULL"), 2);
    }

    struct Rows {
        const char* Table;
        long Count;
    } seeded[] = {{"SEJP", 207},    {"KDZETR", 249}, {"CSL001", 280}, {"CHSL001", 327}, {"KDSADK", 57},
                  {"PLTI", 142},    {"AD001", static_cast<long>(DemoRowsOf("AD"))},  {"DRDK00108", 22}, {"VDRDK_100108 WHERE DRDK IS NOT NULL", 22},
                  {"VRVYDKAS100108", 0}};
    for (const Rows& rows : seeded)
        EXPECT_EQ(Count(*session, rows.Table), rows.Count) << rows.Table;

    // Texts come back as the script gives them, trailing blanks and all.
    const auto padded = session->Select("SELECT NZZV FROM KDZV001 WHERE KDZV='11'");
    ASSERT_EQ(padded.size(), 1u);
    EXPECT_EQ(padded[0][0], std::optional<std::string>("Krácení nemocenské dávky    "));
    const auto czech = session->Select("SELECT NZKDME FROM KDME WHERE KDME='CNY'");
    ASSERT_EQ(czech.size(), 1u);
    EXPECT_EQ(czech[0][0], std::optional<std::string>("Čínský jüan"));

    // Keys and references hold.
    EXPECT_THROW(session->Execute("INSERT INTO KDZV001 (KDZV, TPZV) VALUES ('11', '1')"), ESql805);
    session->Rollback();
    EXPECT_THROW(session->Execute("INSERT INTO DRDK00108 (DRDK, DE, RD) VALUES ('XX', 'VFA', 'QQ')"), ESql382);
    session->Rollback();
    EXPECT_THROW(session->Execute("INSERT INTO KDZV001 (KDZV, NZZV) VALUES ('99', 'bez typu')"), ESql341);
    session->Rollback();

    if (Firebird()) {
        // Tells a start counted from 0 from one counted from 1: the result is "bc", where counting
        // from 1 would give "ab".
        const auto part = session->Select("SELECT psubstring('abcdef', 1, 2) FROM RDB$DATABASE");
        ASSERT_EQ(part.size(), 1u);
        EXPECT_EQ(part[0][0], std::optional<std::string>("bc"));
        // Selecting IDROW fails unless the builder has added that computed column.
        EXPECT_EQ(session->Select("SELECT IDROW, IDKA FROM SKLKARS001").size(), DemoRowsOf("SKLKARS"));
    }
    // Closes the connection, so that the second run meets a database that this test does not hold
    // open.
    session.reset();

    // A second run refuses to touch the database.
    const auto size = fs::file_size(File());
    try {
        BuildDatabase(options_);
        ADD_FAILURE() << "built over an existing database";
    } catch (const EKel& error) {
        EXPECT_EQ(error.Code, errBuildDatabaseExists);
    }
    // An unchanged size and, after connecting again, an unchanged row count show that the refusal
    // came before any change.
    EXPECT_EQ(fs::file_size(File()), size);
    session = Connect(report);
    EXPECT_EQ(Count(*session, "AD001"), static_cast<long>(DemoRowsOf("AD")));
}

#if !KEL_BUILD_ON_FIREBIRD
// The replacing is the same on both engines; one slow Firebird build is enough.
TEST_P(DatabaseBuild, ReplacesAnExistingDatabaseWhenTold) {
    options_.Demo = false;
    // The old file is no database at all, so replacing it must not depend on being able to open
    // it.
    testkit::WriteFile(File(), "not a database");
    options_.Replace = true;
    const TBuildReport report = BuildDatabase(options_);
    EXPECT_EQ(report.DemoRows, 0);
    auto session = Connect(report);
    EXPECT_EQ(Count(*session, "CSL001"), 280);
    EXPECT_EQ(Count(*session, "AD001"), 0);
}


// The SQLite file is built out of sight and moved into place complete: in
// the folder it stands alone, in the mode the system's connections use.
TEST_P(DatabaseBuild, PlacesTheFinishedFileAloneAndInWalMode) {
    options_.Demo = false;
    BuildDatabase(options_);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
        names.push_back(entry.path().filename().string());
    // The list has one entry, so the order in which the folder is read does not matter. Left-over
    // journal or shared-memory files of SQLite would show up here.
    EXPECT_EQ(names, std::vector<std::string>{"KELTEST.db"});
    // Bytes 18 and 19 of the header, the versions to write and to read: 2 is WAL.
    std::ifstream in(File(), std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    // The length is given because the signature's sixteenth byte is a zero, which a plain C string
    // would drop.
    EXPECT_EQ(std::string(header, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

// The file size limit stands in for a full disk: the build fails when the
// pages are written, at its end.
class FileSizeLimit {
public:
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the engine can report.
    explicit FileSizeLimit(rlim_t Bytes) : FHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        // Only the soft limit is lowered; the hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        limit.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Lifts the limit before it restores the handler, so the signal's default action is never in
    // force together with the small limit.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FHandler);
    }
    // A copy would restore the old settings a second time, perhaps while another limit is in
    // force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FHandler)(int);
};

// Neither the file nor the folder it was built in is left, and a database
// that the build was to replace stays as it was.
TEST_P(DatabaseBuild, AFailedBuildLeavesNothingAndKeepsTheDatabaseItWasToReplace) {
    {
        // 256 KiB is less than the database needs. The block ends the limit before the checks and
        // before the next build, which must succeed.
        FileSizeLimit disk(256 * 1024);
        EXPECT_THROW(BuildDatabase(options_), ESqlError);
    }
    EXPECT_TRUE(fs::is_empty(dir_.Path()));

    // The database to keep is built without demo rows and the failing one with them, so the empty
    // AD001 at the end proves that the old database is still there.
    options_.Demo = false;
    const TBuildReport report = BuildDatabase(options_);
    options_.Demo = true;
    options_.Replace = true;
    {
        FileSizeLimit disk(256 * 1024);
        EXPECT_THROW(BuildDatabase(options_), ESqlError);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"KELTEST.db"});
    auto session = Connect(report);
    EXPECT_EQ(Count(*session, "CSL001"), 280);
    EXPECT_EQ(Count(*session, "AD001"), 0);
}

#else
// Only the Firebird build runs a script that can fail halfway.
TEST_P(DatabaseBuild, AFailedBuildLeavesNoDatabase) {
    const fs::path script = dir_.File("broken.sql");
    // The first statement succeeds and the second fails, so the build breaks off when the script
    // has already changed the database.
    testkit::WriteFile(script, "CREATE TABLE KEPT (A INTEGER);\nSELECT NONSENSE FROM NOWHERE;\n");
    options_.ServerFunctions = script.string();
    options_.Demo = false;
    EXPECT_THROW(BuildDatabase(options_), ESqlError);
    EXPECT_FALSE(fs::exists(File()));
}

// The login of the system's connections, for one test.
struct LoginSettings {
    explicit LoginSettings(const testkit::FirebirdLogin& login)
        : User("KEL_DB_USER", login.User), Password("KEL_DB_PASSWORD", login.Password) {}
    testkit::ScopedEnv User;
    testkit::ScopedEnv Password;
};

TEST_P(DatabaseBuild, BuildsAndReplacesOnAServer) {
    testkit::FirebirdServer& server = testkit::FirebirdServer::Shared();
    LoginSettings login(server.Login());
    options_.Address = server.Address();
    // The server creates the file, so it must lie in the server's own folder. File() points into
    // dir_ and does not apply here, hence the separate path.
    options_.Directory = server.DataFolder().string();
    options_.Demo = false;
    const fs::path file = server.DataFolder() / (options_.Name + ".FDB");

    const TBuildReport report = BuildDatabase(options_);
    EXPECT_EQ(report.ConnectName, server.Address() + ":" + options_.Directory + "\\" + options_.Name + ".FDB");
    EXPECT_TRUE(fs::exists(file));
    {
        auto session = Connect(report);
        EXPECT_EQ(Count(*session, "CHSL001"), 327);
        session->Execute("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('xy', 'navíc')");
        session->Commit();
    }
    try {
        BuildDatabase(options_);
        ADD_FAILURE() << "built over the server's database";
    } catch (const EKel& error) {
        EXPECT_EQ(error.Code, errBuildDatabaseExists);
    }
    options_.Replace = true;
    BuildDatabase(options_);
    auto session = Connect(report);
    // The marker is gone and only the five seeded rows remain, so the tables were made anew and
    // not filled on top of the old ones.
    EXPECT_EQ(Count(*session, "KDMJ WHERE KDMJ = 'xy'"), 0);
    EXPECT_EQ(Count(*session, "KDMJ"), 5);
}
#endif

#if KEL_BUILD_ON_FIREBIRD
// Each test program registers just its own engine, and the label gives names such as
// DatabaseBuild.AFailedBuildLeavesNoDatabase/Firebird with the prefix Engines.
INSTANTIATE_TEST_SUITE_P(Engines, DatabaseBuild, ::testing::Values(Engine{"Firebird", TSqlEngine::Firebird}),
                         [](const auto& row) { return std::string(row.param.Name); });
#else
INSTANTIATE_TEST_SUITE_P(Engines, DatabaseBuild, ::testing::Values(Engine{"SqlBase", TSqlEngine::SqlBase}),
                         [](const auto& row) { return std::string(row.param.Name); });
#endif

}  // namespace
