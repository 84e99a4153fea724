/*
 * Backs the store tests with direct SQL beside the configuration object. SetUp makes the tables
 * first and the object after them, so each test starts without rows or cached values from the one
 * before. The Put helpers write rows the object is not told about, CfdxRows reads them back in a
 * fixed order, and RaisedBy turns a thrown configuration error into plain values to compare.
 */
#include "StoreFixture.h"

#include "SqlLiterals.h"
#include "uSqlClause.h"

namespace cfgtest {

Raised RaisedBy(const std::function<void()>& f) {
    Raised r;
    try {
        f();
    } catch (const EKel& e) {
        r.Code = e.Code;
        // Calling back() on an empty container is undefined, so an error without entries leaves
        // the text empty.
        r.Text = e.Entries.empty() ? std::string() : e.Entries.back().Text;
        r.Message = e.what();
    }
    return r;
}

std::string CfdxRows(int IDG) {
    return testkit::Rows("SELECT DF,VE,DX FROM CFDX WHERE IDG=" + std::to_string(IDG) + " ORDER BY RP,DF");
}

void PutCfdx(int IDG, const std::string& RP, const std::string& DF, const std::string& DX) {
    testkit::Exec("INSERT INTO CFDX (IDG,RP,DF,VE,DX) VALUES (" + std::to_string(IDG) + "," + SqlStringLiteral(RP) +
                  "," + SqlStringLiteral(DF) + "," + std::to_string(DX.size()) + "," + SqlStringLiteral(DX) + ")");
}

void PutPattern(const char* Table, int TP, const std::string& Pattern) {
    testkit::Exec(std::string("INSERT INTO ") + Table + " (TP,PT) VALUES (" + std::to_string(TP) + "," +
                  SqlStringLiteral(Pattern) + ")");
}

void RefuseNewValues() {
    static bool made = false;
    if (made)
        return;
    made = true;
    if (testkit::ConfigOnFirebird()) {
        testkit::Exec("CREATE EXCEPTION CFDX_REFUSED 'refused'");
        testkit::Exec("CREATE TRIGGER CFDX_REFUSE FOR CFDX BEFORE INSERT AS BEGIN "
                      "IF (NEW.DX STARTING WITH 'refused') THEN EXCEPTION CFDX_REFUSED; END");
    } else {
        // Only inserts fire the trigger; an update to such a value still passes.
        testkit::Exec("CREATE TRIGGER CFDX_REFUSE BEFORE INSERT ON CFDX WHEN NEW.DX LIKE 'refused%' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
}

void ConfigStore::SetUp() {
    testkit::CreateSystemTables({"CFDX", "CFDXGRID", "CFLONGDX", "CFPT", "CFDF", "CFLOCK", "SEWS"}, true);
    testkit::FreshConfig();
}

}  // namespace cfgtest
