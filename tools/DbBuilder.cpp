/*
 * Builds a complete database from the schema model, on SQLite or on Firebird. BuildDatabase checks
 * the options, makes one SQL writer for each company and year, settles the bridge and prepares an
 * empty database; BuildContents then creates tables, indexes and views and inserts the rows
 * through one session. WritersOfKind decides in how many copies a table exists, and both the
 * definitions and the rows go by it. SQLite files are built aside and moved into place; Firebird
 * ones are created by its own tools and, if local, removed after a failed build. InsertBuiltRows
 * adds rows to a database already there.
 */
#include "DbBuilder.h"

#include "BryUGFncTypes.h"
#include "DbBridge.h"
#include "DbBuildErrors.h"
#include "DbDemoData.h"
#include "DbIsqlScript.h"
#include "FileNames.h"
#include "KelErrors.h"
#include "SqlBaseFiles.h"
#include "SqlLiterals.h"
#include "WinLibrary.h"
#include "uScrDf.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ProgramFolder() {
    std::string folder = ExtractFilePath(GetModuleFileName(nullptr));
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? "." : folder;
}

// A variable set to an empty text counts as not set, so the defaults of the callers apply to it as
// well.
std::optional<std::string> Environment(const char* name) {
    if (const char* value = std::getenv(name))
        if (*value)
            return std::string(value);
    return std::nullopt;
}

// Stops a build before any file is touched. Table names can carry company and year, so a company
// given twice, or two years alike in their last two digits such as 2008 and 2108, would ask for
// the same table twice.
void CheckOptions(const TBuildOptions& Options) {
    const std::size_t longest = Options.Engine == TSqlEngine::SqlBase ? 8 : 31;
    bool plain = !Options.Name.empty() && Options.Name.size() <= longest;
    for (char c : Options.Name)
        plain = plain && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!plain)
        throw EKel(errBuildCommandLine, "database name '" + Options.Name + "': 1 to " + std::to_string(longest) +
                                            " letters, digits or _");
    if (Options.Companies.empty() || Options.Years.empty())
        throw EKel(errBuildCommandLine, "no company or no year");
    for (std::size_t i = 0; i < Options.Companies.size(); ++i) {
        const int company = Options.Companies[i];
        if (company < 1 || std::count(Options.Companies.begin(), Options.Companies.begin() + static_cast<std::ptrdiff_t>(i), company))
            throw EKel(errBuildCommandLine, "company " + std::to_string(company));
    }
    // Physical names carry the last two digits of a year.
    for (std::size_t i = 0; i < Options.Years.size(); ++i)
        if (std::count_if(Options.Years.begin(), Options.Years.begin() + static_cast<std::ptrdiff_t>(i),
                          [&](int year) { return year % 100 == Options.Years[i] % 100; }))
            throw EKel(errBuildCommandLine, "year " + std::to_string(Options.Years[i]));
    if (!Options.Address.empty() && Options.Engine != TSqlEngine::Firebird)
        throw EKel(errBuildCommandLine, "a server address is for Firebird only");
    if (!Options.Address.empty() && Options.Directory.empty())
        throw EKel(errBuildCommandLine, "a database on a server needs its directory there");
}

std::string DatabaseFolder(const TBuildOptions& Options) {
    return Options.Directory.empty() ? DefaultDatabaseFolder(Options.Engine) : Options.Directory;
}

std::string LocalFileName(const TBuildOptions& Options) {
    const char* extension = Options.Engine == TSqlEngine::SqlBase ? ".db" : ".FDB";
    return (fs::path(DatabaseFolder(Options)) / (Options.Name + extension)).string();
}

// What Firebird is asked to create: the local file, or the file on the server.
std::string FirebirdTarget(const TBuildOptions& Options) {
    if (Options.Address.empty())
        return fs::absolute(LocalFileName(Options)).string();
    const std::string& dir = Options.Directory;
    // The server's system is told from the directory text: a backslash or a drive colon means
    // Windows. So srv with D:\data gives srv:D:\data\NAME.FDB, and /data gives srv:/data/NAME.FDB;
    // a separator already at the end is not doubled.
    const bool windows = dir.find('\\') != std::string::npos || (dir.size() >= 2 && dir[1] == ':');
    const bool ends = !dir.empty() && (dir.back() == '/' || dir.back() == '\\');
    return Options.Address + ":" + dir + (ends ? "" : windows ? "\\" : "/") + Options.Name + ".FDB";
}

// Inside single quotes the shell takes every character as it stands except the quote itself, which
// closes, is escaped and opens again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// SQL doubles a quote within a literal: it's becomes 'it''s'.
std::string SqlQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// Sets an environment variable for the child processes of one call.
class TEnvironmentOverride {
public:
    // The old value is read in the initializer list, before the body overwrites it. Only the
    // pointer Name is kept, so the text must outlive the object.
    TEnvironmentOverride(const char* Name, const std::string& Value) : FName(Name), FPrevious(Environment(Name)) {
        setenv(Name, Value.c_str(), 1);
    }
    ~TEnvironmentOverride() {
        // Puts the old value back; a variable that was unset, or empty, is removed again.
        if (FPrevious)
            setenv(FName, FPrevious->c_str(), 1);
        else
            unsetenv(FName);
    }
    TEnvironmentOverride(const TEnvironmentOverride&) = delete;
    TEnvironmentOverride& operator=(const TEnvironmentOverride&) = delete;

private:
    const char* FName;
    std::optional<std::string> FPrevious;
};

// A folder of the builder's own, removed with all it holds when it goes: in
// the temporary folder, or beside a database while it is built.
class TScratchFolder {
public:
    explicit TScratchFolder(const fs::path& Parent = fs::temp_directory_path(),
                            const std::string& Prefix = "kelbuilddb-") {
        std::random_device random;
        // create_directory answers false for a name that exists, so a folder of someone else is
        // not adopted but another number tried, up to 100 times.
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path candidate = Parent / (Prefix + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                FPath = candidate;
                return;
            }
        }
        throw EKel(errBuildDatabaseFile, "no folder of the builder's own in " + Parent.string());
    }
    ~TScratchFolder() {
        std::error_code error;  // a leftover folder is harmless
        fs::remove_all(FPath, error);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

// Runs one of Firebird's own tools, which alone can create and drop a
// database and set its forced writes: the bridge only attaches to existing
// databases.
void RunFirebirdTool(const char* Variable, const char* Program, const std::vector<std::string>& Args,
                     const std::string& What) {
    TScratchFolder scratch;
    const fs::path output = scratch.Path() / "output.txt";
    const std::string program = Environment(Variable).value_or(Program);
    const TLogin login = DatabaseLogin(TSqlEngine::Firebird);
    // The tools take the login from these variables, so it does not appear among the arguments;
    // the old values return when the call ends.
    TEnvironmentOverride user("ISC_USER", login.User), password("ISC_PASSWORD", login.Password);
    std::string command = ShellQuoted(program);
    for (const std::string& arg : Args)
        command += " " + ShellQuoted(arg);
    // Standard error follows standard output into the file, so the order of the two redirections
    // matters, and the empty input keeps a tool from waiting at a prompt.
    command += " > " + ShellQuoted(output.string()) + " 2>&1 < /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::ifstream in(output, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string said = text.str();
        while (!said.empty() && (said.back() == '\n' || said.back() == '\r'))
            said.pop_back();
        throw EKel(errBuildCreateTool, What + ": " + program + " " + (said.empty() ? "failed" : said));
    }
}

void RunIsql(const std::string& Script, const std::string& What) {
    TScratchFolder scratch;
    const fs::path input = scratch.Path() / "script.sql";
    // The stream is a temporary and closes at the end of this statement, so the script is written
    // out before isql-fb opens it.
    std::ofstream(input, std::ios::binary) << Script << "\n";
    // With -b the tool stops at the first error and ends with a failure status, which
    // RunFirebirdTool needs to notice it.
    RunFirebirdTool("KEL_ISQL", "isql-fb", {"-q", "-b", "-ch", "WIN1250", "-i", input.string()}, What);
}

// Forced writes are off while the database is built (every structure change
// is a commit) and on again for its use.
void SetForcedWrites(const std::string& Target, bool On) {
    RunFirebirdTool("KEL_GFIX", "gfix", {"-write", On ? "sync" : "async", Target}, "forced writes");
}

// WIN1250 with the Czech collation as every text column's default. The
// small page of the engine's older releases keeps the file small; the
// longest key of the definitions fits a quarter of it.
std::string CreateDatabaseSql(const std::string& Target) {
    return "CREATE DATABASE " + SqlQuoted(Target) + " PAGE_SIZE 4096 DEFAULT CHARACTER SET WIN1250 COLLATION " +
           kFirebirdCollation + ";";
}

// Tries a connection that the session's destructor closes at once. Only ESql401 is taken to mean
// that the database is absent; another SQL error passes on to the caller and is not mistaken for a
// free name.
bool FirebirdDatabaseAnswers(const TBuildOptions& Options) {
    const TLogin login = DatabaseLogin(Options.Engine);
    try {
        TBridgeSession probe(Options.Engine, BuildConnectName(Options), login.User, login.Password);
        return true;
    } catch (const ESql401&) {
        return false;  // no such database
    }
}

// The last three suffixes are side files that SQLite may keep beside a database; what is not there
// is skipped.
void RemoveLocalFiles(const std::string& File) {
    std::error_code error;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        if (fs::exists(File + suffix, error) && !fs::remove(File + suffix, error))
            throw EKel(errBuildDatabaseFile, "cannot remove " + File + suffix + ": " + error.message());
}

// Makes the empty Firebird database the bridge then attaches to; answers
// what a failure must remove again (empty for a database on a server).
std::string CreateEmptyFirebirdDatabase(const TBuildOptions& Options) {
    // The files of a server cannot be looked at from here, so a connection tells whether the
    // database exists, and isql-fb drops it.
    if (!Options.Address.empty()) {
        if (FirebirdDatabaseAnswers(Options)) {
            if (!Options.Replace)
                throw EKel(errBuildDatabaseExists,
                           BuildConnectName(Options) + " exists (--replace removes it first)");
            RunIsql("CONNECT " + SqlQuoted(FirebirdTarget(Options)) + ";\nDROP DATABASE;", "drop");
        }
        RunIsql(CreateDatabaseSql(FirebirdTarget(Options)), "create");
        SetForcedWrites(FirebirdTarget(Options), false);
        return {};
    }
    const std::string file = LocalFileName(Options);
    std::error_code error;
    fs::create_directories(DatabaseFolder(Options), error);
    if (error)
        throw EKel(errBuildDatabaseFile, "cannot create the folder " + DatabaseFolder(Options) + ": " + error.message());
    if (fs::exists(file, error)) {
        if (!Options.Replace)
            throw EKel(errBuildDatabaseExists, file + " exists (--replace removes it first)");
        RemoveLocalFiles(file);
    }
    RunIsql(CreateDatabaseSql(FirebirdTarget(Options)), "create");
    SetForcedWrites(FirebirdTarget(Options), false);
    return file;
}

std::uint8_t BindType(TSqlType Type) {
    switch (Type) {
    case TSqlType::Text: return bbtString;
    case TSqlType::SmallInt: return bbtSmallint;
    case TSqlType::Integer: return bbtInteger;
    case TSqlType::Float: return bbtFloat;
    case TSqlType::Decimal: return bbtDecimal;
    case TSqlType::Date: return bbtDate;
    case TSqlType::Time: return bbtTime;
    case TSqlType::Timestamp: return bbtDateTime;
    case TSqlType::LongText: return bbtLongVarChar;
    }
    return bbtString;
}

// Inserts the rows, one prepared statement for each run of rows of one
// table and column list.
int InsertRows(TBridgeSession& Session, const TSqlWriter& Writer, const TSchemaModel& Model,
               const std::vector<TSeedRow>& Rows) {
    const TSeedRow* prepared = nullptr;
    std::vector<TSqlType> types;
    std::vector<TBindValue> values;
    for (const TSeedRow& row : Rows) {
        // Compares with the row the current statement was prepared for. Two rows of table A with
        // columns X, Y and then one of A with X alone need two statements, as the column list is
        // part of the INSERT.
        if (!prepared || prepared->Table != row.Table || prepared->Columns != row.Columns) {
            const TTableSpec* table = Model.FindTable(row.Table);
            if (!table)
                throw EKel(errBuildScript, "rows of undefined table " + row.Table);
            types.clear();
            for (const std::string& name : row.Columns) {
                const TColumnSpec* column = table->FindColumn(name);
                if (!column)
                    throw EKel(errBuildScript, "rows of " + row.Table + " name column " + name);
                types.push_back(column->Type);
            }
            Session.Prepare(Writer.Insert(row.Table, row.Columns));
            prepared = &row;
        }
        values.clear();
        // types runs parallel to the row's columns, so a row may have no more values than columns.
        for (std::size_t i = 0; i < row.Values.size(); ++i)
            values.push_back({BindValueText(row.Values[i], types[i]), BindType(types[i])});
        Session.ExecutePrepared(values);
    }
    return static_cast<int>(Rows.size());
}

std::string ServerFunctionsScript(const TBuildOptions& Options) {
    const std::string file =
        Options.ServerFunctions.empty() ? ProgramFolder() + "/sql/ServerFunctions.sql" : Options.ServerFunctions;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw EKel(errBuildServerFunctions, "cannot read " + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the script statement by statement and tells them apart by their first word in capitals.
// COMMIT goes through the session; the others are executed, but only CREATE, DECLARE and RECREATE
// count, so CREATE, COMMIT, GRANT gives 1.
int DeclareServerFunctions(TBridgeSession& Session, const std::string& Script) {
    int declared = 0;
    for (const std::string& statement : SplitIsqlScript(Script)) {
        std::string word = statement.substr(0, statement.find_first_of(" \t\r\n"));
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "COMMIT") {
            Session.Commit();
            continue;
        }
        Session.Execute(statement);
        if (word == "CREATE" || word == "DECLARE" || word == "RECREATE")
            ++declared;
    }
    if (declared == 0)
        throw EKel(errBuildServerFunctions, "the script declares no function");
    Session.Commit();
    return declared;
}

// Adds to several counters in place, so Report has to come in with zeros. The figures describe the
// model, each table once, while BuildContents counts the physical tables.
void CountStructure(const TSchemaModel& Model, TBuildReport& Report) {
    std::set<std::string> seedTables;
    for (const TSeedRow& row : Model.Rows)
        seedTables.insert(row.Table);
    Report.Tables = static_cast<int>(Model.Tables.size());
    Report.Views = static_cast<int>(Model.Views.size());
    Report.SeedTables = static_cast<int>(seedTables.size());
    for (const TTableSpec& table : Model.Tables) {
        for (const TIndexSpec& index : table.Indexes)
            ++(index.Unique ? Report.UniqueIndexes : Report.Indexes);
        Report.PrimaryKeys += table.Key.empty() ? 0 : 1;
        Report.References += static_cast<int>(table.References.size());
        for (const TColumnSpec& column : table.Columns) {
            Report.UntypedColumns += column.HasKind ? 0 : 1;
            Report.RetypedColumns += column.Retyped ? 1 : 0;
            Report.WidenedColumns += column.Widened ? 1 : 0;
            Report.UnifiedColumns += column.Unified ? 1 : 0;
        }
    }
}

// The writers of the companies and years in which a table of the naming
// kind is made: one for kind 0, one per company for kind 1, one per company
// and year for kind 2. Demo rows go to the first company only.
std::vector<const TSqlWriter*> WritersOfKind(const std::vector<TSqlWriter>& Writers, const TBuildOptions& Options,
                                             int Kind, bool FirstCompanyOnly) {
    std::vector<const TSqlWriter*> chosen;
    const std::size_t years = Options.Years.size();
    // Writers are laid out by company, then year, as BuildDatabase fills them. For companies 1, 2
    // and years 2023, 2024 the position c * years + y makes a plain table use writer 0, a company
    // table 0 and 2, and a table of company and year 0 to 3; with FirstCompanyOnly the last is 0
    // and 1. The pointers hold as long as Writers is not changed.
    for (std::size_t c = 0; c < Options.Companies.size(); ++c) {
        for (std::size_t y = 0; y < years; ++y) {
            if (Kind == nkPlain ? (c > 0 || y > 0) : Kind == nkCompany ? y > 0 : false)
                continue;
            chosen.push_back(&Writers[c * years + y]);
        }
        if (FirstCompanyOnly)
            break;
    }
    return chosen;
}

int InsertRowsEverywhere(TBridgeSession& Session, const std::vector<TSqlWriter>& Writers, const TBuildOptions& Options,
                         const TSchemaModel& Model, const std::vector<TSeedRow>& Rows, bool FirstCompanyOnly) {
    // Rows of one table stay together, so that one prepared statement
    // serves each run of them in every company and year.
    int inserted = 0;
    for (std::size_t begin = 0; begin < Rows.size();) {
        std::size_t end = begin;
        // Only neighbours form a run: rows of A, A, B, A give three, inserted in that order. The
        // test is true at begin, so each round moves on by at least one row.
        while (end < Rows.size() && Rows[end].Table == Rows[begin].Table)
            ++end;
        const std::vector<TSeedRow> run(Rows.begin() + static_cast<std::ptrdiff_t>(begin),
                                        Rows.begin() + static_cast<std::ptrdiff_t>(end));
        const int kind = TableKind(Rows[begin].Table);
        // Each writer stands for another physical table, so 3 seed rows of a company table count
        // as 6 with two companies.
        for (const TSqlWriter* writer : WritersOfKind(Writers, Options, kind, FirstCompanyOnly))
            inserted += InsertRows(Session, *writer, Model, run);
        begin = end;
    }
    return inserted;
}

void BuildContents(const TBuildOptions& Options, const TSchemaModel& Model, const std::vector<TSqlWriter>& Writers,
                   const std::string& Functions, TBuildReport& Report) {
    const bool firebird = Options.Engine == TSqlEngine::Firebird;
    const TLogin login = DatabaseLogin(Options.Engine);
    // Opened through the name in Report, which the caller has to set first; work left uncommitted
    // by a throw is rolled back when the session goes.
    TBridgeSession session(Options.Engine, Report.ConnectName, login.User, login.Password);
    if (!firebird) {
        // Nothing else sees the SQLite file while it is built, and a file
        // that fails is removed: no journal, no wait for the disk, the lock
        // taken once. The whole database fits the connection's page cache,
        // so that each page is written once, at the commit.
        session.Execute("PRAGMA synchronous = OFF");
        session.Execute("PRAGMA locking_mode = EXCLUSIVE");
        session.Execute("PRAGMA journal_mode = OFF");
        // A negative size is in KiB for SQLite, so this allows 64 MiB.
        session.Execute("PRAGMA cache_size = -65536");
    }
    for (const TTableSpec& table : Model.Tables) {
        // Indexes follow their table at once, and the table is counted for each writer: with two
        // companies and two years a table of both adds 4.
        for (const TSqlWriter* writer : WritersOfKind(Writers, Options, table.Kind, false)) {
            session.Execute(writer->CreateTable(table));
            for (const std::string& index : writer->CreateIndexes(table))
                session.Execute(index);
            ++Report.PhysicalTables;
        }
    }
    // Views come after the last table, since they select from tables that Firebird requires to
    // exist by then.
    for (const std::string& view : Model.Views)
        for (const TSqlWriter* writer : WritersOfKind(Writers, Options, TableKind(view), false))
            session.Execute(writer->CreateView(view));
    // Firebird takes rows into a table only once its definition is
    // committed; SQLite builds the whole database in one transaction.
    if (firebird) {
        session.Commit();
        Report.ServerFunctions = DeclareServerFunctions(session, Functions);
    }
    Report.SeedRows = InsertRowsEverywhere(session, Writers, Options, Model, Model.Rows, false);
    if (Options.Demo)
        Report.DemoRows = InsertRowsEverywhere(session, Writers, Options, Model, DemoRows(), true);
    // Makes the rows lasting on both engines, and for SQLite the tables with them. It also has to
    // come before the journal mode below, which SQLite does not switch to WAL within a
    // transaction.
    session.Commit();
    // The mode the system's connections run in, in the file's header.
    if (!firebird)
        session.Execute("PRAGMA journal_mode = WAL");
}

// The SQLite database is built in a folder of its own beside its place,
// where no connection of the system looks for it, and moved there once
// complete; a failure removes the folder and all in it.
void BuildSqliteDatabase(const TBuildOptions& Options, const TSchemaModel& Model,
                         const std::vector<TSqlWriter>& Writers, TBuildReport& Report) {
    const std::string file = LocalFileName(Options);
    std::error_code error;
    fs::create_directories(DatabaseFolder(Options), error);
    if (error)
        throw EKel(errBuildDatabaseFile, "cannot create the folder " + DatabaseFolder(Options) + ": " + error.message());
    // Refused before the work starts. With Replace the old file stays until the new one is
    // complete, so a build that fails on the way leaves it untouched.
    if (fs::exists(file, error) && !Options.Replace)
        throw EKel(errBuildDatabaseExists, file + " exists (--replace removes it first)");
    sqlbase::KeepHeapWhileBuilding();
    // The name starts with a dot and ends in a random number, as in .NAME.build-123, so that two
    // builds in one folder keep apart.
    const TScratchFolder building(DatabaseFolder(Options), "." + Options.Name + ".build-");
    const std::string built = (building.Path() / fs::path(file).filename()).string();
    try {
        sqlbase::CreateBuiltDatabaseFile(built);
    } catch (const std::exception& e) {
        throw EKel(errBuildDatabaseFile, e.what());
    }
    {
        // The SQLite bridge finds NAME.db in its database folder.
        TEnvironmentOverride folder(kSqlBaseDbDirVariable, fs::absolute(building.Path()).string());
        // The session inside is closed before this returns, so this connection no longer holds the
        // file when it is moved.
        BuildContents(Options, Model, Writers, {}, Report);
    }
    // What the old database's journal holds must not meet the new file.
    if (Options.Replace)
        RemoveLocalFiles(file);
    try {
        sqlbase::PlaceBuiltDatabaseFile(built, file);
    } catch (const std::exception& e) {
        throw EKel(errBuildDatabaseFile, e.what());
    }
}

}  // namespace

// User and password fall back one by one, so setting KEL_DB_USER alone keeps the engine's default
// password. The bridge sessions and the Firebird tools both get their login here.
TLogin DatabaseLogin(TSqlEngine Engine) {
    const bool firebird = Engine == TSqlEngine::Firebird;
    return {Environment("KEL_DB_USER").value_or(firebird ? "SYSDBA" : "SYSADM"),
            Environment("KEL_DB_PASSWORD").value_or(firebird ? "vorpaldun" : "QUELTR")};
}

std::string DefaultDatabaseFolder(TSqlEngine Engine) {
    const char* variable = Engine == TSqlEngine::SqlBase ? kSqlBaseDbDirVariable : kFirebirdDbDirVariable;
    return Environment(variable).value_or(ProgramFolder() + "/data");
}

std::string BuildConnectName(const TBuildOptions& Options) {
    // The SQLBase name is made without a folder: the folder variable tells the bridge where to
    // look, so callers set it before they connect.
    if (Options.Engine == TSqlEngine::SqlBase)
        return ConnectName(Options.Name, "", "", dbkSqlBase10);
    // A folder on a server is passed as given, since making it absolute here would resolve it
    // against this machine.
    const std::string directory =
        Options.Address.empty() ? fs::absolute(DatabaseFolder(Options)).string() : Options.Directory;
    return ConnectName(Options.Name, Options.Address, directory, dbkFirebird);
}

TBuildReport BuildDatabase(const TBuildOptions& Options) {
    CheckOptions(Options);
    // The demo rows go into the model even when Options.Demo is off, and InsertBuiltRows does the
    // same, so that both work from the same columns.
    const TSchemaModel model = BuildSchemaModel(DemoRows());
    // Names checked before a file is made.
    std::vector<TSqlWriter> writers;
    // Company outside, year inside: WritersOfKind reckons positions by this order, so with two
    // years the writer of the second company's second year is number 3, counted from 0.
    for (int company : Options.Companies)
        for (int year : Options.Years)
            writers.emplace_back(model, Options.Engine, company, year);
    TBuildReport report;
    CountStructure(model, report);
    report.ConnectName = BuildConnectName(Options);
    report.Database = Options.Engine == TSqlEngine::Firebird ? FirebirdTarget(Options)
                                                             : fs::absolute(LocalFileName(Options)).string();

    // Read before anything is created, so that a missing script stops early.
    const std::string functions =
        Options.Engine == TSqlEngine::Firebird ? ServerFunctionsScript(Options) : std::string();
    // Done before any file is made, so that a missing client or a process bound to the other
    // engine leaves nothing behind.
    SelectBridge(Options.Engine);
    if (Options.Engine == TSqlEngine::SqlBase) {
        BuildSqliteDatabase(Options, model, writers, report);
        return report;
    }
    const std::string made = CreateEmptyFirebirdDatabase(Options);
    try {
        BuildContents(Options, model, writers, functions, report);
        // Comes after BuildContents has returned, with its session closed and the rows committed.
        // Without ForcedWrites the database keeps the asynchronous setting it was given at its
        // creation.
        if (Options.ForcedWrites)
            SetForcedWrites(FirebirdTarget(Options), true);
    } catch (...) {
        // The session is gone by now through the unwinding, so the file can be removed. For a
        // server made is empty and no local path is touched.
        if (!made.empty()) {
            std::error_code error;  // the failure itself is what the caller must hear of
            fs::remove(made, error);
        }
        throw;
    }
    return report;
}

// Adds rows to a database built earlier, in one transaction: a failure on the way rolls them back
// when the session goes. Each company and year in Rows must be one that the database was built
// for, since the table names come from them.
int InsertBuiltRows(const TBuildOptions& Options, const std::vector<TRowsOf>& Rows) {
    const TSchemaModel model = BuildSchemaModel(DemoRows());
    SelectBridge(Options.Engine);
    // Declared before the session, so that it is undone after the session has closed. Left empty
    // for Firebird, whose connect name is given the folder.
    std::optional<TEnvironmentOverride> folder;
    if (Options.Engine == TSqlEngine::SqlBase)
        folder.emplace(kSqlBaseDbDirVariable, fs::absolute(DatabaseFolder(Options)).string());
    const TLogin login = DatabaseLogin(Options.Engine);
    TBridgeSession session(Options.Engine, BuildConnectName(Options), login.User, login.Password);
    int inserted = 0;
    for (const TRowsOf& rows : Rows)
        inserted += InsertRows(session, TSqlWriter(model, Options.Engine, rows.Company, rows.Year), model, rows.Rows);
    session.Commit();
    return inserted;
}

std::string ReportText(const TBuildOptions& Options, const TBuildReport& Report) {
    const bool firebird = Options.Engine == TSqlEngine::Firebird;
    std::string text = "Databáze " + Options.Name + " vytvořena: " + Report.Database + "\n";
    auto listed = [](const std::vector<int>& numbers) {
        std::string joined;
        for (int number : numbers)
            joined += (joined.empty() ? "" : ", ") + std::to_string(number);
        return joined;
    };
    // The labels follow the number of entries: one company gives "firma 1", two give "firmy 1, 2",
    // and the years go the same way.
    text += std::string("Stroj: ") + (firebird ? "Firebird" : "SQLBase (SQLite)") +
            (Options.Companies.size() > 1 ? ", firmy " : ", firma ") + listed(Options.Companies) +
            (Options.Years.size() > 1 ? ", roky " : ", rok ") + listed(Options.Years) + "\n";
    text += "Tabulky: " + std::to_string(Report.Tables) + " (" + std::to_string(Report.PhysicalTables) +
            " pro firmy a roky), jedinečné indexy: " +
            std::to_string(Report.UniqueIndexes) + ", ostatní indexy: " + std::to_string(Report.Indexes) +
            ", primární klíče: " + std::to_string(Report.PrimaryKeys) + ", reference: " +
            std::to_string(Report.References) + ", pohledy: " + std::to_string(Report.Views) + "\n";
    text += "Výchozí řádky: " + std::to_string(Report.SeedRows) + " v " + std::to_string(Report.SeedTables) +
            " tabulkách";
    if (Options.Demo)
        text += ", ukázkové řádky: " + std::to_string(Report.DemoRows);
    text += "\n";
    if (firebird)
        text += "Funkce serveru: " + std::to_string(Report.ServerFunctions) + "\n";
    text += "Sloupce bez druhu (typ ze seznamu): " + std::to_string(Report.UntypedColumns) +
            ", s typem podle hodnot skriptu: " + std::to_string(Report.RetypedColumns) +
            ", rozšířené podle řádků: " + std::to_string(Report.WidenedColumns) +
            ", s typem pole z jiných tabulek: " + std::to_string(Report.UnifiedColumns) + "\n";
    return text;
}
