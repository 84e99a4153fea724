#pragma once
// The database builder: makes a new database of the information system for
// its companies and years from the definition script (tables, indexes, keys,
// references, views, seed rows), through the bridge library of the engine,
// and declares the server-side functions on Firebird.
//
// The tables of naming kind 0 are made once, those of kind 1 for every
// company, those of kind 2 for every company and year; each gets the seed
// rows of its table. The demo rows go to the first company, in each of its
// years.

#include "DbSqlWriter.h"

#include <string>
#include <vector>

struct TBuildOptions {
    TSqlEngine Engine = TSqlEngine::SqlBase;
    std::string Name;        // the database name: NAME.db or NAME.FDB
    std::string Directory;   // folder of the database; empty: the bridge's database folder
    std::string Address;     // Firebird server; empty: the embedded engine
    std::vector<int> Companies = {1};
    std::vector<int> Years = {2008};  // full years; every company has each
    bool Replace = false;    // an existing database is removed first
    bool Demo = false;       // the demo rows too
    std::string ServerFunctions;  // the functions script; empty: sql/ServerFunctions.sql beside the program
    bool ForcedWrites = true;     // Firebird: writes reach the disk at each commit once built
};

struct TBuildReport {
    std::string Database;    // the file, or what the server was asked to create
    std::string ConnectName;
    int Tables = 0;          // tables of the definitions
    int PhysicalTables = 0;  // made for the companies and years
    int UniqueIndexes = 0;
    int Indexes = 0;
    int PrimaryKeys = 0;
    int References = 0;
    int Views = 0;           // views of the definitions
    int SeedRows = 0;
    int SeedTables = 0;
    int DemoRows = 0;
    int ServerFunctions = 0;
    int UntypedColumns = 0;  // columns without a column kind: typed by the list of such fields
    int RetypedColumns = 0;  // columns whose kind could not hold the script's values
    int WidenedColumns = 0;  // text columns widened to their longest row
    int UnifiedColumns = 0;  // columns that take the type their field needs in another table
};

// The engine becomes the process's database kind (SelectBridge). Raises
// EKel (errBuild...) for bad options, an existing database without
// Replace, a missing bridge or tool, and the bridge's ESqlError for a failed
// statement. A database left half-made by a failure is removed.
TBuildReport BuildDatabase(const TBuildOptions& Options);

// Rows for the tables of one company and year of a database the builder
// made: a table of naming kind 0 takes them as they are, one of kind 1 in
// the company, one of kind 2 in the company and year. Values are written as
// the seed rows are (dates as day.month.year, numbers with "." or ",").
struct TRowsOf {
    int Company = 1;
    int Year = 2008;
    std::vector<TSeedRow> Rows;
};

// Inserts the rows into the database of the options and commits; answers
// the number of rows. The bridge's ESqlError for a row it refuses.
int InsertBuiltRows(const TBuildOptions& Options, const std::vector<TRowsOf>& Rows);

// The report as the builder prints it (Windows-1250).
std::string ReportText(const TBuildOptions& Options, const TBuildReport& Report);

struct TLogin {
    std::string User;
    std::string Password;
};

// The login of the system's connections: the settings KEL_DB_USER and
// KEL_DB_PASSWORD, else the engine's usual login. Never printed.
TLogin DatabaseLogin(TSqlEngine Engine);

// The folder of database files the bridge of the engine uses without a
// directory: its environment setting, else data/ beside the program.
std::string DefaultDatabaseFolder(TSqlEngine Engine);
// The connect name of the database the options describe.
std::string BuildConnectName(const TBuildOptions& Options);

// Environment settings of the bridges' database folders.
inline constexpr const char* kSqlBaseDbDirVariable = "KEL_SQLBASE_DBDIR";
inline constexpr const char* kFirebirdDbDirVariable = "KEL_FB_DATA_DIR";
