#pragma once
// Error numbers of the database builder.

inline constexpr int errBuildDatabaseExists = 29001;   // the database is there and no replacing was asked
inline constexpr int errBuildCommandLine = 29002;      // an option the builder does not know, or a bad value
inline constexpr int errBuildDatabaseFile = 29003;     // the database file cannot be created or removed
inline constexpr int errBuildBridge = 29004;           // the bridge library cannot be loaded or lacks an export
inline constexpr int errBuildScript = 29005;           // a definition operation a new database does not run
inline constexpr int errBuildServerFunctions = 29006;  // the server-side functions script is missing or broken
inline constexpr int errBuildCreateTool = 29007;       // Firebird's isql-fb could not create the database
