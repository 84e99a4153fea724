#pragma once
// Runs a program as a child process and collects what it printed.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

struct ProgramRun {
    int ExitCode = -1;   // -1 when the child did not exit normally
    int Signal = 0;      // the signal that ended it, if one did
    std::string Out;     // standard output
    std::string Err;     // standard error
};

struct ProgramOptions {
    std::vector<std::string> Arguments;                        // arguments 1 to n
    std::map<std::string, std::optional<std::string>> Env;     // changes; nullopt removes
    std::filesystem::path WorkingDir;                          // empty: the caller's
    int TimeoutSeconds = 30;                                   // then the child is killed
};

ProgramRun RunProgram(const std::filesystem::path& program, const ProgramOptions& options);

}  // namespace testkit
