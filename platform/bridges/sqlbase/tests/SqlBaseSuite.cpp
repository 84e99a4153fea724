// The bridge suite on both SQLBase-kind bridges over SQLite files.

#include "BridgeSuite.h"
#include "SqliteTestDb.h"

#include <cstdio>

namespace {

// Runs the shared bridge tests on two libraries by describing each as an engine: its login, its
// column types, its way of writing dates and a factory for databases. Each call of the factory
// gives a new object owning its own temporary SQLite database. The two engines differ only in
// name, library and the type code of long columns.
class SqliteDatabase : public brytest::BridgeTestDatabase {
public:
    std::string ConnectName() const override { return db_.Name(); }
    std::string MissingConnectName() const override { return "NOSUCHDB"; }
    std::filesystem::path File() const override { return db_.File(); }

private:
    testkit::SqliteTestDb db_;
};

// Pads with zeros: 2026, 3, 7 gives 2026-03-07, ten characters and the closing zero.
std::string IsoDate(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

brytest::BridgeEngine Engine(const std::string& name, const std::string& library, std::uint8_t longType) {
    brytest::BridgeEngine e;
    e.Name = name;
    e.Library = library;
    e.User = "SYSADM";
    e.Password = "QUELTR";
    e.CreateDatabase = [] { return std::make_unique<SqliteDatabase>(); };
    e.LongTextType = "LONG VARCHAR";
    e.LongColumnType = longType;
    e.DateText = IsoDate;
    return e;
}

}  // namespace

BRY_INSTANTIATE_BRIDGE_SUITE(SqlBase75, Engine("SqlBase75", "BryUGFnc75.dll", bctLongSqlBase));
BRY_INSTANTIATE_BRIDGE_SUITE(SqlBase10, Engine("SqlBase10", "BryUGFnc10.dll", bctLong));
