/*
 * Runs a private Firebird server as a child process and gives tests databases on it. The
 * constructor makes the password, lets Prepare lay out the folder and the security database once,
 * then calls Start, which picks a port, writes the final configuration and polls until a
 * connection succeeds. The folder, login, port and process id are shared by the methods; Running
 * and Stop both reap the process and then set the id to -1. Database calls go through isql with
 * the address that Remote builds and the login made at the start.
 */
#include "FirebirdServer.h"

#include "FirebirdTestDb.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testkit {

namespace {

// Counts for one call of Start; the constructor makes up to three, so a server that runs but
// accepts nothing delays the failure by about a minute.
constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kStopTimeout = std::chrono::seconds(10);

std::string ServerProgram() {
    if (const char* program = std::getenv("KEL_FIREBIRD_SERVER"))
        return program;
    return "/usr/sbin/firebird";
}

std::string MakePassword() {
    if (const char* password = std::getenv("KEL_FB_SERVER_PASSWORD"))
        return password;
    // Letters and digits easily confused in print (l, I, O, 0, 1) are left out. There is no quote
    // character either, so a made-up password fits unescaped into the quoted SQL in Prepare.
    static const char kChars[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device device;
    // Both bounds are inclusive and sizeof counts the closing NUL: 57 characters give a size of
    // 58, so the indexes run from 0 to 56.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kChars) - 2);
    std::string password;
    for (int i = 0; i < 16; ++i)
        password += kChars[pick(device)];
    return password;
}

// A port that was free a moment ago; the server's start tells whether it still is.
int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("no free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

// Tests only that something listens on the port: the connection is closed at once, with no
// Firebird login tried.
bool Accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Serves the constructor's error message, where a missing output file should give an empty text
// and not a second exception.
std::string ReadIfExists(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    return ReadFile(path);
}

}  // namespace

FirebirdServer::FirebirdServer() {
    login_.Password = MakePassword();
    Prepare();
    // Each attempt asks for a new port, so a port taken by another process between the probe and
    // the server's own bind costs one attempt, not the whole start.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (Start())
            return;
    }
    throw std::runtime_error("Firebird server did not start: " + ReadIfExists(dir_.File("server.out")));
}

FirebirdServer::~FirebirdServer() {
    Stop();
}

FirebirdServer& FirebirdServer::Shared() {
    // Built on the first call. If the constructor throws, the static stays unmade and the next
    // call tries again.
    static FirebirdServer server;
    return server;
}

std::string FirebirdServer::Address() const {
    return "127.0.0.1/" + std::to_string(port_);
}

std::filesystem::path FirebirdServer::DataFolder() const {
    return dir_.File("data");
}

std::string FirebirdServer::Remote(const std::filesystem::path& file) const {
    return Address() + ":" + file.string();
}

// The server reads firebird.conf, plugins.conf and databases.conf from the
// folder that FIREBIRD names; plugins, character sets and messages are
// linked in from the installation.
void FirebirdServer::Prepare() {
    const std::filesystem::path& folder = dir_.Path();
    std::filesystem::path root = FirebirdRoot();
    for (const char* item : {"plugins", "firebird.msg", "UDF"}) {
        if (std::filesystem::exists(root / item))
            std::filesystem::create_symlink(root / item, folder / item);
    }
    // The character sets module is looked for under the root and refuses to
    // load through a link, so it is copied.
    std::filesystem::create_directory(folder / "intl");
    for (const char* item : {"libfbintl.so", "fbintl.conf"}) {
        if (std::filesystem::exists(root / "intl" / item))
            std::filesystem::copy_file(root / "intl" / item, folder / "intl" / item);
    }
    std::filesystem::create_directory(folder / "lock");
    std::filesystem::create_directory(folder / "tmp");
    std::filesystem::create_directory(DataFolder());
    if (std::filesystem::exists(root / "plugins.conf"))
        std::filesystem::copy_file(root / "plugins.conf", folder / "plugins.conf");
    else
        WriteText(folder / "plugins.conf", "");
    WriteText(folder / "databases.conf", "");
    // The port is filled in by Start.
    WriteText(folder / "firebird.conf", "");

    // The security database gets its SYSDBA through the embedded engine
    // reading this folder's configuration.
    std::filesystem::path security = folder / "security3.fdb";
    WriteText(folder / "firebird.conf", "SecurityDatabase = " + security.string() + "\n");
    // The same three variables that Start gives the server, so both engines read the same
    // configuration and keep their lock and temporary files in this folder.
    std::map<std::string, std::string> env = {{"FIREBIRD", folder.string()},
                                              {"FIREBIRD_LOCK", (folder / "lock").string()},
                                              {"FIREBIRD_TMP", (folder / "tmp").string()}};
    // The database name is empty because the script itself creates the file; the next call can
    // then open it by its path.
    RunIsqlOrThrow("", "CREATE DATABASE '" + security.string() + "';", {}, env);
    // The password must be the one in login_, since the later calls through the server log in with
    // it.
    RunIsqlOrThrow(security.string(),
                   "CREATE USER SYSDBA PASSWORD '" + login_.Password + "' USING PLUGIN Srp; COMMIT;", {},
                   env);
}

bool FirebirdServer::Start() {
    const std::filesystem::path& folder = dir_.Path();
    port_ = FreeLoopbackPort();
    // Replaces the file from Prepare as a whole, so the security database has to be named again
    // beside the port.
    WriteText(folder / "firebird.conf",
              "RemoteServicePort = " + std::to_string(port_) +
                  "\n"
                  "RemoteBindAddress = 127.0.0.1\n"
                  "ServerMode = Super\n"
                  "SecurityDatabase = " +
                  (folder / "security3.fdb").string() +
                  "\n"
                  "TempDirectories = " +
                  (folder / "tmp").string() + "\n");
    std::map<std::string, std::string> env = {{"FIREBIRD", folder.string()},
                                              {"FIREBIRD_LOCK", (folder / "lock").string()},
                                              {"FIREBIRD_TMP", (folder / "tmp").string()}};
    pid_ = SpawnChild(ServerProgram(), {}, env, folder / "server.out", true);
    auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // A server that has already exited, for instance because its port was taken, ends the
        // attempt here without waiting for the deadline.
        if (!Running())
            return false;
        if (Accepts(port_))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The process still runs but never accepted; it has to be gone before another attempt starts a
    // server on the same folder.
    Stop();
    return false;
}

bool FirebirdServer::Running() const {
    if (pid_ <= 0)
        return false;
    int status = 0;
    // With WNOHANG, 0 means the child still runs. Its pid means it has ended and is now reaped,
    // and -1 means there is no such child to wait for. In the last two cases the id is dropped,
    // because the system may reuse the number and Stop would then signal a stranger.
    if (waitpid(pid_, &status, WNOHANG) == 0)
        return true;
    pid_ = -1;
    return false;
}

// Asks with SIGTERM, looks every 10 ms whether the process has ended, and kills it after
// kStopTimeout. A repeated call does nothing, so the destructor may follow an explicit Stop.
void FirebirdServer::Stop() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            // This wait may block: SIGKILL cannot be caught or ignored, and the ended child must
            // still be reaped.
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

// The server creates the file, but the plain path is returned. Isql and IsqlOrThrow expect that
// form and call Remote themselves; an address already made by Remote would be prefixed twice.
std::filesystem::path FirebirdServer::CreateDatabase(const std::string& name, bool serverFunctions) const {
    std::filesystem::path file = DataFolder() / (name + ".FDB");
    RunIsqlOrThrow("", CreateDatabaseStatement(Remote(file)), login_);
    if (serverFunctions)
        InstallServerFunctions(Remote(file), login_);
    return file;
}

IsqlResult FirebirdServer::Isql(const std::filesystem::path& file, const std::string& script) const {
    return RunIsql(Remote(file), script, login_);
}

std::string FirebirdServer::IsqlOrThrow(const std::filesystem::path& file, const std::string& script) const {
    return RunIsqlOrThrow(Remote(file), script, login_);
}

}  // namespace testkit
