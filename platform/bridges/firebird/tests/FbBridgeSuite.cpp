// The bridge suite of every bridge library, on Firebird databases of the
// embedded engine.

#include "BridgeSuite.h"
#include "FirebirdTestDb.h"

#include <cstdio>

namespace {

class EmbeddedDatabase : public brytest::BridgeTestDatabase {
public:
    std::string ConnectName() const override { return db_.File().string(); }
    std::string MissingConnectName() const override { return (db_.Folder() / "MISSING.FDB").string(); }

private:
    testkit::FirebirdTestDb db_;
};

brytest::BridgeEngine FirebirdEmbedded() {
    brytest::BridgeEngine engine;
    engine.Name = "FirebirdEmbedded";
    engine.Library = "BryUGFncBRD.dll";
    // The login the bridge's settings name for the embedded engine.
    engine.User = "SYSDBA";
    engine.Password = "vorpaldun";
    engine.CreateDatabase = [] { return std::make_unique<EmbeddedDatabase>(); };
    engine.LongTextType = "BLOB SUB_TYPE TEXT";
    engine.LongColumnType = bctLong;
    engine.DateText = [](int year, int month, int day) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
        return std::string(text);
    };
    return engine;
}

}  // namespace

BRY_INSTANTIATE_BRIDGE_SUITE(Firebird, FirebirdEmbedded());
