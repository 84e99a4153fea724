// The checks of the address and operation-code editors on the work
// database: invoicing addresses, operations by code, register and
// direction, their names, KDDZ and rewrite, and transfer rules.

#include "WorkContext.h"

#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testkit;

// OP00124 holds TRZBA (PKP, 1), VYDAJ (PKV, -1), BANKAP (BVY, 1), BANKAV
// (BVY, -1) and OBECNA (no register, no direction).
class OperationChecks : public WorkContextTest {
protected:
    static void SetUpTestSuite() {
        RenewWorkDatabase();
        WorkExec("INSERT INTO OP00124 (OP, NZOP, DE, ATMD, KDDZ) VALUES ('PRIJEM', 'Příjem', 'JDU', 1, 'A')");
        WorkExec("INSERT INTO OP00124 (OP, NZOP, DE, ATMD, KDDZ) VALUES ('PRIJEM', 'Příjem jiný', 'JDU', 1, 'A')");
        WorkExec("INSERT INTO OP00124 (OP, NZOP, DE, ATMD, KDDZ) VALUES ('VYDEJ', 'Výdej', 'JDU', -1, 'A')");
        WorkExec("INSERT INTO OP00124 (OP, NZOP, DE, ATMD, KDDZ) VALUES ('VYDEJ', 'Výdej jiný', 'JDU', -1, 'B')");
        WorkExec("INSERT INTO OP00124 (OP, NZOP, DE, ATMD) VALUES ('ZALOHA', 'Záloha', 'VFA', NULL)");
        WorkExec("INSERT INTO OP00124 (OP, NZOP, DE, ATMD) VALUES ('VOLNA', 'Volná', NULL, 1)");
        WorkExec("INSERT INTO PRMUOP001 (RRRRSC, OPSC, DESR, ATMDSC, RRRRTG, OPTG, DETG, ATMDTG) VALUES "
                 "(2024, 'BANKAP', 'BVY', '1', 2025, 'OBECNA', 'PDU', NULL)");
    }
    TCiselnikEnvironment& Env() { return RequireCiselnikEnvironment(); }
    static std::unique_ptr<TCiselnik> List(const std::string& tableCode) {
        auto d = std::make_unique<TCiselnik>();
        d->SetTableCode(tableCode);
        return d;
    }
    DialogRecorder FBoxes;
};

TEST_F(OperationChecks, DirectionLetters) {
    struct Case {
        const char* Letter;
        const char* ATMD;
    };
    for (const Case& c : {Case{"C", "-1"}, Case{"V", "-1"}, Case{"D", "1"}, Case{"P", "1"}, Case{"p", ""},
                          Case{"", ""}, Case{"X", ""}, Case{"PP", ""}}) {
        std::string atmd = "x";
        Env().DirectionToATMD(c.Letter, atmd);
        EXPECT_EQ(atmd, c.ATMD) << c.Letter;
    }
}

TEST_F(OperationChecks, OperationsOfAKindAndTheirNames) {
    struct Case {
        const char* Name;
        const char* OP;
        const char* DE;
        const char* ATMD;
        bool Exists;
        const char* OperationName;
    };
    const Case cases[] = {
        {"register and direction", "BANKAP", "BVY", "1", true, "Příjem na účet"},
        {"typed in lower case", "bankap", "BVY", "1", true, "Příjem na účet"},
        {"the other direction", "BANKAP", "BVY", "-1", false, ""},
        {"an operation of every register serves JDU", "OBECNA", "JDU", "", true, ""},
        {"and needs no register", "OBECNA", "", "", true, "Obecná operace"},
        {"invoices ignore the direction", "OBECNA", "VFA", "1", true, ""},
        {"their own operation", "ZALOHA", "VFA", "-1", true, "Záloha"},
        {"a direction of a kind without one", "TRZBA", "PKP", "1", false, ""},
        {"another register", "BANKAP", "PKP", "1", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Env().OperationExistsForKind(24, c.OP, c.DE, c.ATMD), c.Exists);
        std::string name = "x";
        Env().GetOperationName(24, c.OP, c.DE, c.ATMD, name);
        EXPECT_EQ(name, c.OperationName);
    }
    // Another year of the company has its own operations.
    EXPECT_FALSE(Env().OperationExistsForKind(23, "ZALOHA", "VFA", ""));
    // A direction is written as a numeral: any other text is refused.
    EXPECT_EQ(ErrorCode([&] { Env().OperationExistsForKind(24, "BANKAP", "BVY", "1 OR 1 = 1"); }), 21408);
    std::string name;
    EXPECT_EQ(ErrorCode([&] { Env().GetOperationName(24, "BANKAP", "BVY", "1)", name); }), 21409);
    EXPECT_EQ(ErrorCode([&] { Env().OperationExistsForKind(9, "BANKAP", "BVY", "1"); }), 21408)
        << "a year the database does not hold";
}

TEST_F(OperationChecks, AnOperationOfTheList) {
    auto d = List("op");
    EXPECT_TRUE(Env().OperationExists(d.get(), "bankav", "BVY", "-1"));
    EXPECT_FALSE(Env().OperationExists(d.get(), "BANKAV", "BVY", "1"));
    EXPECT_FALSE(Env().OperationExists(d.get(), "OBECNA", "JDU", "")) << "no register is not every register here";
    EXPECT_TRUE(Env().OperationExists(d.get(), "OBECNA", "", ""));
    EXPECT_EQ(ErrorCode([&] { Env().OperationExists(d.get(), "OBECNA", "", "-"); }), 21210);
}

TEST_F(OperationChecks, KddzOfTheBookkeepingRows) {
    struct Case {
        const char* OP;
        const char* ATMD;
        const char* KDDZ;
        bool Differs;
    };
    for (const Case& c : {Case{"PRIJEM", "1", "A", false}, Case{"PRIJEM", "1", "B", true},
                          Case{"VYDEJ", "-1", "A", true}, Case{"VYDEJ", "-1", "B", true},
                          Case{"PRIJEM", "-1", "B", false}, Case{"prijem", "1", "B", false}}) {
        EXPECT_EQ(Env().OperationKddzDiffers(c.OP, c.ATMD, c.KDDZ), c.Differs)
            << c.OP << " " << c.ATMD << " " << c.KDDZ;
    }
}

TEST_F(OperationChecks, AnOperationRowIsRewrittenByItsKey) {
    auto d = List("OP");
    const std::vector<std::string> columns = {"OP", "DE", "ATMD", "NZOP", "OZ", "SZDP", "KDDP", "SKOP", "KDDZ"};
    ASSERT_TRUE(Env().UpdateOperationRow(d.get(), columns, {"BANKAV", "BVY", "-1", "Platba", "", "21", "", "", "B"},
                                         true, true, "BANKAV", "BVY", "-1"));
    std::string sql;
    Env().WorkQuery->GetSql(sql);
    const std::string empty = WorkOnFirebird() ? "NULL" : "''";
    EXPECT_EQ(sql, "UPDATE OP00124 SET ATMD = '-1', NZOP = 'Platba', OZ = " + empty + ", SZDP = '21', KDDP = " + empty +
                       ", SKOP = " + empty + ", KDDZ = 'B' WHERE OP = 'BANKAV' AND DE = 'BVY' AND ATMD = -1");
    EXPECT_EQ(WorkRows("SELECT NZOP, KDDZ FROM OP00124 WHERE OP = 'BANKAV'"), "Platba,B");
    EXPECT_EQ(WorkRows("SELECT NZOP FROM OP00124 WHERE OP = 'BANKAP'"), "Příjem na účet");

    // An operation without a register: DE IS NULL; the column list ends at
    // its first empty name.
    ASSERT_TRUE(Env().UpdateOperationRow(d.get(), {"OP", "DE", "ATMD", "NZOP", "", "KDDZ"},
                                         {"VOLNA", "", "1", "Volná nová", "", "Z"}, true, true, "VOLNA", "", "1"));
    Env().WorkQuery->GetSql(sql);
    EXPECT_EQ(sql, "UPDATE OP00124 SET ATMD = '1', NZOP = 'Volná nová' WHERE OP = 'VOLNA' AND DE IS NULL AND ATMD = 1");
    EXPECT_EQ(WorkRows("SELECT NZOP, KDDZ FROM OP00124 WHERE OP = 'VOLNA'"), "Volná nová,");

    const std::string rows = WorkRows("SELECT OP, NZOP FROM OP00124 ORDER BY OP, NZOP");

    EXPECT_EQ(ErrorCode([&] { Env().UpdateOperationRow(d.get(), columns, {"BANKAV"}, true, true, "BANKAV", "BVY", "-1"); }),
              21120);
    EXPECT_EQ(ErrorCode([&] {
                  Env().UpdateOperationRow(d.get(), columns, {"BANKAV", "BVY", "-1", "x", "", "", "", "", "B"}, true,
                                           true, "BANKAV", "BVY", "-1; DELETE FROM OP00124");
              }),
              21043);
    EXPECT_EQ(WorkRows("SELECT OP, NZOP FROM OP00124 ORDER BY OP, NZOP"), rows);
}

TEST_F(OperationChecks, TransferRules) {
    struct Case {
        const char* Name;
        int SourceYear;
        const char* SourceATMD;
        int TargetYear;
        const char* TargetDE;
        bool Found;
    };
    const Case cases[] = {
        {"the rule", 2024, "1", 2025, "PDU", true},
        {"another source direction", 2024, "-1", 2025, "PDU", false},
        {"no source direction", 2024, "", 2025, "PDU", false},
        {"another source year", 2023, "1", 2025, "PDU", false},
        {"another target register", 2024, "1", 2025, "JDU", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Env().FindTransferBridge(c.SourceYear, "BANKAP", "BVY", c.SourceATMD, c.TargetYear, "OBECNA", c.TargetDE,
                                           ""),
                  c.Found)
            << c.Name;
    EXPECT_FALSE(Env().FindTransferBridge(2024, "BANKAP", "BVY", "1", 2025, "OBECNA", "PDU", "1"))
        << "the target has no direction";
}

class InvoicingAddresses : public WorkContextTest {
protected:
    static void SetUpTestSuite() {
        RenewWorkDatabase();
        // 100002 is invoiced to 100001; 100003 to itself; 100004 only by an
        // address of series 02.
        WorkExec("UPDATE AD001 SET ADFA = '100001' WHERE RA = '01' AND AD = '100002'");
        WorkExec("UPDATE AD001 SET ADFA = '100003' WHERE RA = '01' AND AD = '100003'");
        WorkExec("INSERT INTO AD001 (RA, AD) VALUES ('02', '100004')");
        WorkExec("INSERT INTO AD001 (RA, AD, ADFA) VALUES ('02', '200001', '100004')");
    }
    DialogRecorder FBoxes;
};

TEST_F(InvoicingAddresses, AnAddressThatInvoicesAnotherStays) {
    TCiselnikEnvironment& env = RequireCiselnikEnvironment();
    struct Case {
        const char* Address;
        const char* Series;
        bool Blocks;
    };
    for (const Case& c : {Case{"100001", "01", true}, Case{"100003", "01", false}, Case{"100004", "01", false},
                          Case{"100004", "02", true}, Case{"100002", "01", false}}) {
        FBoxes.Clear();
        EXPECT_EQ(env.TestAD_ADFA(nullptr, {"AD", "RA"}, {c.Address, c.Series}), c.Blocks)
            << c.Address << "/" << c.Series;
        if (c.Blocks) {
            ASSERT_EQ(FBoxes.Boxes().size(), 1u);
            EXPECT_EQ(FBoxes.Boxes()[0].Text,
                      "Řádek v číselníku nelze smazat. Kód \"" + std::string(c.Address) + "\" byl již použit.");
        } else {
            EXPECT_TRUE(FBoxes.Boxes().empty());
        }
    }
}

}  // namespace
