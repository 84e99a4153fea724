#pragma once
// The program starts itself again, on the current or another database.
//
// The new process runs the program's own file with the arguments
//   -applmt=1879 -database=<name> <the first argument of this run>
// passed as a list (a name with blanks stays one argument), in this
// process's environment and current directory, with no inherited handles.

#include <string>

// The option value that marks a run started by the restart.
inline constexpr int RestartApplmtValue = 1879;

// Starts the new process; EKel 21318 with the system's reason when it could
// not be started.
void StartProgramWithDatabase(const std::string& DatabaseName);

// Starts the program on DatabaseName (empty: the shared connection's
// database), closes every bridge cursor (1 to 255) of this process and asks
// the application to end, with database errors no longer raised for its
// shut-down. EKel 21318 when the new process does not start: this run then
// goes on untouched, its queries usable and its database errors raised as
// before. EKel 21317 (chained) when a cursor fails to close.
void RestartOnDatabase(const std::string& DatabaseName);
// The restart on the current database.
void RestartProgram();
