/*
 * Runs isql and other programs as child processes and collects their output in a file. RunIsql
 * puts the script in a temporary folder, builds arguments and environment, and goes through
 * RunChild, which is SpawnChild followed by WaitChild. SpawnChild does all work that allocates
 * memory before the fork, since the child may then make only async-signal-safe calls. The
 * remaining functions supply the lock folder, installation paths and the database creation
 * statement.
 */
#include "FirebirdIsql.h"

#include "TempDir.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testkit {

namespace {

// A name containing a slash is returned unchecked; a bad one shows up later as exit code 127 from
// the child.
std::string FindOnPath(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin";
    std::size_t start = 0;
    // The comparison includes the end so that a trailing empty element counts. In "/bin:" the
    // second pass starts at 5, the length, and tries the bare name in the current folder.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    throw std::runtime_error(program + " not found on PATH");
}

// Inherited entries whose key is overridden are left out first, so the child does not see two
// values for it.
std::vector<std::string> BuildEnvironment(const std::map<std::string, std::string>& env) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        std::string item = *entry;
        std::string key = item.substr(0, item.find('='));
        if (!env.count(key))
            result.push_back(item);
    }
    for (const auto& [key, value] : env)
        result.push_back(key + "=" + value);
    return result;
}

// The variable may hold a bare name or a path, as SpawnChild resolves either.
std::string IsqlProgram() {
    if (const char* isql = std::getenv("KEL_ISQL"))
        return isql;
    return "isql-fb";
}

}  // namespace

// The caller has to pass the returned id to WaitChild, or the ended child stays as a zombie. A
// missing program or an output file that cannot be created throws before anything is started.
int SpawnChild(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env,
               const std::filesystem::path& outputFile, bool dieWithParent) {
    std::string resolved = FindOnPath(program);
    std::vector<std::string> envStrings = BuildEnvironment(env);
    // These arrays only point into resolved, args and envStrings, which must stay unchanged until
    // the child has called execve.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(resolved.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& item : envStrings)
        envp.push_back(item.data());
    envp.push_back(nullptr);

    // Close-on-exec keeps the original descriptors out of the new program. The copies made by dup2
    // lack that flag and stay open as 0, 1 and 2.
    int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
        throw std::runtime_error("cannot create " + outputFile.string());
    int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        close(out);
        close(devNull);
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        if (dieWithParent) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the parent ended between fork and prctl, no signal would ever come; a changed
            // parent id reveals that case.
            if (getppid() != parent)
                _exit(127);
        }
        dup2(devNull, 0);
        dup2(out, 1);
        // Both streams share one open file and its position, so their output is interleaved
        // instead of overwritten.
        dup2(out, 2);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    close(out);
    close(devNull);
    return pid;
}

int WaitChild(int pid) {
    int status = 0;
    // A signal may interrupt the wait, which is then repeated; any other error gives -1.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by SIGTERM, number 15, gives 143.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

int RunChild(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env,
             const std::filesystem::path& outputFile) {
    return WaitChild(SpawnChild(program, args, env, outputFile));
}

std::string EmbeddedLockFolder() {
    if (const char* folder = std::getenv("FIREBIRD_LOCK"))
        return folder;
    const char* standard = "/tmp/firebird";
    struct stat info {};
    // The standard folder is fine when it does not exist yet or this user has full access.
    // Otherwise the user gets a folder of their own, such as /tmp/firebird-1000.
    if (stat(standard, &info) != 0 || access(standard, R_OK | W_OK | X_OK) == 0)
        return {};
    std::string own = std::string(standard) + "-" + std::to_string(getuid());
    mkdir(own.c_str(), 0700);
    return own;
}

IsqlResult RunIsql(const std::string& database, const std::string& script,
                   const FirebirdLogin& login, const std::map<std::string, std::string>& extraEnv) {
    // The folder goes away on return, so the output is read into the result before that.
    TempDir work;
    std::filesystem::path input = work.File("script.sql");
    std::filesystem::path output = work.File("output.txt");
    WriteFile(input, script + "\n");
    std::vector<std::string> args = {"-q", "-b", "-ch", "WIN1250", "-i", input.string()};
    if (!database.empty())
        args.push_back(database);
    std::map<std::string, std::string> env = extraEnv;
    std::string lock = EmbeddedLockFolder();
    // A lock folder given by the caller wins over the computed one, while the login set below
    // replaces any in extraEnv.
    if (!lock.empty() && !env.count("FIREBIRD_LOCK"))
        env["FIREBIRD_LOCK"] = lock;
    env["ISC_USER"] = login.User;
    env["ISC_PASSWORD"] = login.Password;
    IsqlResult result;
    result.ExitCode = RunChild(IsqlProgram(), args, env, output);
    result.Output = ReadFile(output);
    return result;
}

std::string RunIsqlOrThrow(const std::string& database, const std::string& script,
                           const FirebirdLogin& login, const std::map<std::string, std::string>& extraEnv) {
    IsqlResult result = RunIsql(database, script, login, extraEnv);
    if (result.ExitCode != 0)
        throw std::runtime_error("isql-fb failed (" + std::to_string(result.ExitCode) + "): " + result.Output);
    return result.Output;
}

// The target goes between single quotes as it is, so it must not contain one.
std::string CreateDatabaseStatement(const std::string& target) {
    return "CREATE DATABASE '" + target + "' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1250 COLLATION " +
           kCzechCollation + ";";
}

std::filesystem::path FirebirdRoot() {
    // The environment variable comes first, then the folder fixed at build time; with neither, the
    // call throws.
    if (const char* root = std::getenv("KEL_FIREBIRD_ROOT"))
        return root;
#ifdef KEL_FIREBIRD_ROOT_DIR
    return KEL_FIREBIRD_ROOT_DIR;
#else
    throw std::runtime_error("Firebird installation folder unknown; set KEL_FIREBIRD_ROOT");
#endif
}

std::filesystem::path ServerFunctionsScript() {
    // The copy the build installs beside the programs, as the database builder finds it.
    return BinDir() / "sql" / "ServerFunctions.sql";
}

}  // namespace testkit
