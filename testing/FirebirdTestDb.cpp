/*
 * Creates a database file with the embedded engine and runs scripts on it by its plain path, with
 * the default login. InstallServerFunctions also serves FirebirdServer, which passes it a server
 * address and a login.
 */
#include "FirebirdTestDb.h"

#include <stdexcept>

namespace testkit {

FirebirdTestDb::FirebirdTestDb(const std::string& name, bool serverFunctions) : name_(name) {
    RunIsqlOrThrow("", CreateDatabaseStatement(File().string()));
    if (serverFunctions)
        InstallServerFunctions(File().string());
}

std::filesystem::path FirebirdTestDb::File() const {
    return dir_.File(name_ + ".FDB");
}

IsqlResult FirebirdTestDb::Isql(const std::string& script) const {
    return RunIsql(File().string(), script);
}

std::string FirebirdTestDb::IsqlOrThrow(const std::string& script) const {
    return RunIsqlOrThrow(File().string(), script);
}

void InstallServerFunctions(const std::string& database, const FirebirdLogin& login,
                            const std::map<std::string, std::string>& extraEnv) {
    std::filesystem::path script = ServerFunctionsScript();
    // Checked first, so that a missing script is reported by its path before isql starts.
    if (!std::filesystem::exists(script))
        throw std::runtime_error("missing " + script.string());
    RunIsqlOrThrow(database, "INPUT '" + script.string() + "';", login, extraEnv);
}

}  // namespace testkit
