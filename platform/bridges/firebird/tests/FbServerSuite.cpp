// The bridge suite of every bridge library against a Firebird server that
// the test starts on loopback, the database named as the system names it:
// address, ":", folder, "\", name.

#include "BridgeSuite.h"
#include "FbSuiteEngine.h"
#include "FirebirdServer.h"

namespace {

class ServerDatabase : public brytest::BridgeTestDatabase {
public:
    ServerDatabase() : file_(Server().CreateDatabase("SUITE" + std::to_string(++counter_))) {}
    std::string ConnectName() const override { return NameOf(file_); }
    std::string MissingConnectName() const override { return NameOf(file_.parent_path() / "MISSING.FDB"); }
    std::optional<std::pair<std::string, std::string>> Login() const override {
        return std::make_pair(Server().Login().User, Server().Login().Password);
    }
    // The server runs on this computer: its file is this one.
    std::filesystem::path File() const override { return file_; }
    static testkit::FirebirdServer& Server() { return testkit::FirebirdServer::Shared(); }

private:
    static std::string NameOf(const std::filesystem::path& file) {
        return Server().Address() + ":" + file.parent_path().string() + "\\" + file.filename().string();
    }
    static inline int counter_ = 0;
    std::filesystem::path file_;
};

brytest::BridgeEngine FirebirdServer() {
    brytest::BridgeEngine engine = fbtest::FirebirdSuiteEngine("FirebirdServer");
    // The server's login is known once it runs (Login of the database).
    engine.CreateDatabase = [] { return std::make_unique<ServerDatabase>(); };
    return engine;
}

}  // namespace

BRY_INSTANTIATE_BRIDGE_SUITE(Server, FirebirdServer());
