#pragma once
// Firebird's own tools for the tests: isql-fb as a child process, the
// installation folder, and the database creation statement of our databases.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testkit {

struct IsqlResult {
    int ExitCode = -1;
    std::string Output;  // stdout and stderr, Windows-1250 bytes
};

// Login handed to isql-fb through ISC_USER / ISC_PASSWORD, never on its
// command line.
struct FirebirdLogin {
    std::string User = "SYSDBA";
    std::string Password;
};

// The lock folder the embedded engine of this user takes, as the bridge
// chooses it: empty for Firebird's own /tmp/firebird.
std::string EmbeddedLockFolder();

// Runs script (Windows-1250 bytes) with isql-fb on database (empty: the
// script opens or creates its own). Stops at the first error.
IsqlResult RunIsql(const std::string& database, const std::string& script,
                   const FirebirdLogin& login = {},
                   const std::map<std::string, std::string>& extraEnv = {});

// Same, but a non-zero exit raises std::runtime_error with the output.
std::string RunIsqlOrThrow(const std::string& database, const std::string& script,
                           const FirebirdLogin& login = {},
                           const std::map<std::string, std::string>& extraEnv = {});

// The CREATE DATABASE statement of our databases: WIN1250 with the Czech
// collation as the default of every text column.
std::string CreateDatabaseStatement(const std::string& target);

// The Czech WIN1250 collation whose order matches the system's Firebird order.
inline constexpr const char* kCzechCollation = "PXW_CSY";

// Firebird's installation folder (plugins, intl, firebird.msg); the
// KEL_FIREBIRD_ROOT variable overrides it.
std::filesystem::path FirebirdRoot();

// The server-side functions script installed beside the programs.
std::filesystem::path ServerFunctionsScript();

// Starts program (searched on PATH when it has no folder) with args and the
// environment of this process overridden by env; stdout and stderr go to
// outputFile. With dieWithParent the child is killed when this process ends,
// so that a crashed test leaves no server behind. Returns the process id.
int SpawnChild(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env,
               const std::filesystem::path& outputFile, bool dieWithParent = false);
// Waits for the child; its exit code, or 128 + signal number.
int WaitChild(int pid);
// Runs a child to its end.
int RunChild(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env,
             const std::filesystem::path& outputFile);

}  // namespace testkit
