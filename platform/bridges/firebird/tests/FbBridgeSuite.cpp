// The bridge suite of every bridge library, on Firebird databases of the
// embedded engine.

#include "BridgeSuite.h"
#include "FbSuiteEngine.h"
#include "FirebirdTestDb.h"

namespace {

class EmbeddedDatabase : public brytest::BridgeTestDatabase {
public:
    std::string ConnectName() const override { return db_.File().string(); }
    std::string MissingConnectName() const override { return (db_.Folder() / "MISSING.FDB").string(); }
    std::filesystem::path File() const override { return db_.File(); }

private:
    testkit::FirebirdTestDb db_;
};

brytest::BridgeEngine FirebirdEmbedded() {
    brytest::BridgeEngine engine = fbtest::FirebirdSuiteEngine("FirebirdEmbedded");
    // The login the bridge's settings name for the embedded engine.
    engine.User = "SYSDBA";
    engine.Password = "vorpaldun";
    engine.CreateDatabase = [] { return std::make_unique<EmbeddedDatabase>(); };
    return engine;
}

}  // namespace

BRY_INSTANTIATE_BRIDGE_SUITE(Firebird, FirebirdEmbedded());
