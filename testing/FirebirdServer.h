#pragma once
// A Firebird server of the test's own: the firebird server process of
// Debian's firebird3.0-server, run as the current user on a free loopback
// port, with its own folder, configuration, lock files and security database.
// The SYSDBA password comes from KEL_FB_SERVER_PASSWORD or is made up per run.

#include "FirebirdIsql.h"
#include "TempDir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testkit {

class FirebirdServer {
public:
    // Starts the server and waits until it accepts connections; raises
    // std::runtime_error with the server's output when it cannot start.
    FirebirdServer();
    // Stops the server.
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // One server per test process, started on first use and stopped at exit.
    static FirebirdServer& Shared();

    int Port() const { return port_; }
    // The address as a connect name carries it: host, "/" and port.
    std::string Address() const;
    const FirebirdLogin& Login() const { return login_; }
    // Folder for the databases the server opens.
    std::filesystem::path DataFolder() const;
    // Whether the server process still runs.
    bool Running() const;

    // A database path as a client names it on this server.
    std::string Remote(const std::filesystem::path& file) const;
    // Creates an empty database NAME.FDB in the data folder through the
    // server; returns its file path.
    std::filesystem::path CreateDatabase(const std::string& name, bool serverFunctions = false) const;
    // Runs a script with isql-fb through the server.
    IsqlResult Isql(const std::filesystem::path& file, const std::string& script) const;
    std::string IsqlOrThrow(const std::filesystem::path& file, const std::string& script) const;

    void Stop();

private:
    void Prepare();
    bool Start();

    TempDir dir_;
    FirebirdLogin login_;
    int port_ = 0;
    mutable int pid_ = -1;  // -1 once the process has ended and been waited for
};

}  // namespace testkit
