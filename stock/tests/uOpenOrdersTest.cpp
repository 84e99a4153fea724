// The open order quantities on the work database: the accounting years of
// the company, the relation groups answered, the pieces of SQL text and the
// document key's checks.

#include "uOpenOrders.h"

#include "KelErrorCode.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cMOQuery.h"
#include "DateTime.h"
#include "OrderRows.h"
#include "SqlLiterals.h"
#include "uCfgDef_params.h"
#include "uQueryDf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testkit;
using namespace stocktest;

class OpenOrders : public WorkContextTest {
protected:
    void SetUp() override {
        RenewWorkDatabase();
        WorkContextTest::SetUp();
    }
    void TearDown() override {
        FreeOpenOrderQueries();
        WorkContextTest::TearDown();
    }
};

TEST_F(OpenOrders, TheYearsOfTheCompanyAndTheRelationGroups) {
    TIntDymArray& years = GetAccountingYears();
    ASSERT_EQ(years.Count(), 2);
    EXPECT_EQ(years[0] + years[1], 23 + 24);
    EXPECT_EQ(&GetAccountingYears(), &years);
    double sum = 1;
    EXPECT_FALSE(GetRelationSum('C', 'L', "OBDOD24", 1, 2, sum));
    EXPECT_FALSE(GetRelationSum('A', 'X', "OBDOD24", 1, 2, sum));
    EXPECT_EQ(sum, 1);
    // Both statements run on the engine's tables of each year.
    double quantity = 1;
    EXPECT_FALSE(GetOpenOrderQuantity("01", 1, true, quantity));
    EXPECT_EQ(quantity, 0);
}

TEST_F(OpenOrders, TheKeyAndTheSqlPieces) {
    std::string key;
    MakeDocKey("OBD", "O1", 5, key);
    EXPECT_EQ(key, "OBDO105");
    const struct {
        const char* Kind;
        const char* RD;
        int RR;
        int Code;
    } wrong[] = {{"TPOBD", "OD", 24, 20600}, {"OBD", "O", 24, 20601}, {"OBD", "OD", 100, 20602}, {"OBD", "OD", -1, 20602}};
    for (const auto& w : wrong)
        EXPECT_EQ(ErrorCode([&] { MakeDocKey(w.Kind, w.RD, w.RR, key); }), w.Code) << w.Kind << w.RD << w.RR;
    EXPECT_EQ(SavzGroupTest("r.", 'B', 'U', "="),
              "@SUBSTRING(@NULLVALUE(r.SAVZ || @REPEAT(' ',3 -@length(r.SAVZ) ) ,@REPEAT(' ',3)),1,1)='U'");
    EXPECT_EQ(ErrorCode([] { SavzGroupTest("r.", 'D', 'U', "="); }), 20645);
    EXPECT_EQ(OpenOrdersFromCondition("h."), "") << "no date set";
}

// The order rows of two years for the cards of the marked series, one card
// per rule: each card's balance with and without the issued orders.
class OpenOrderRows : public OpenOrders {
protected:
    void SetUp() override {
        OpenOrders::SetUp();
        for (int year : kWorkYears) {
            AddOrderSeries(year, "OBD", "O1");
            AddOrderSeries(year, "OBD", "O2");
            AddOrderSeries(year, "OBV", "V1");
        }
        const std::string rs = kMarkedSeries;
        const std::string today = SqlDate(15, 6, 2024), dayBefore = SqlDate(14, 6, 2024);
        // Card 1: partly delivered; card 2: fully delivered.
        AddOrderRow(2024, rs, {.CSDK = 1, .IDKA = 1, .MJ = 10});
        AddRelation('A', "OBDO124", 1, 1, 4);
        AddOrderRow(2024, rs, {.CSDK = 2, .IDKA = 2, .MJ = 5});
        AddRelation('A', "OBDO124", 2, 1, 3, 1);
        AddRelation('A', "OBDO124", 2, 1, 2, 2);
        // Cards 3 and 4: reservations valid to the work date and to the day before.
        AddOrderRow(2024, rs, {.Type = "TPREZ", .CSDK = 3, .IDKA = 3, .MJ = 3, .DMSP = today});
        AddOrderRow(2024, rs, {.Type = "TPREZ", .CSDK = 4, .IDKA = 4, .MJ = 3, .DMSP = dayBefore});
        // Card 5: settled in group A, an order is not read, a reservation is.
        AddOrderRow(2024, rs, {.CSDK = 5, .IDKA = 5, .MJ = 2, .SAVZ = "U"});
        AddOrderRow(2024, rs, {.Type = "TPREZ", .CSDK = 6, .IDKA = 5, .MJ = 1, .SAVZ = "U", .DMSP = today});
        // Card 6: no SAVZ, and SAVZ settled in group B only.
        AddOrderRow(2024, rs, {.CSDK = 7, .IDKA = 6, .MJ = 2});
        AddOrderRow(2024, rs, {.CSDK = 7, .IR = 2, .IDKA = 6, .MJ = 2, .SAVZ = " U"}, false);
        // Card 7: an issued order partly received; card 8: one settled in group B.
        AddOrderRow(2024, rs, {.Kind = "OBV", .Type = "TPOBV", .RD = "V1", .CSDK = 1, .IDKA = 7, .MJ = 7});
        AddRelation('B', "OBVV124", 1, 1, 2);
        AddOrderRow(2024, rs, {.Kind = "OBV", .Type = "TPOBV", .RD = "V1", .CSDK = 2, .IDKA = 8, .MJ = 4, .SAVZ = " U"});
        // Card 9: rows of two series with the same number; only O2's is delivered.
        AddOrderRow(2024, rs, {.CSDK = 8, .IDKA = 9, .MJ = 6});
        AddOrderRow(2024, rs, {.RD = "O2", .CSDK = 1, .IDKA = 9, .MJ = 6});
        AddRelation('A', "OBDO224", 1, 1, 6);
        // Card 10: both years count; a relation with the other year's key
        // and this year's number is neither row's.
        AddOrderRow(2023, rs, {.CSDK = 1, .IDKA = 10, .MJ = 3});
        AddOrderRow(2024, rs, {.CSDK = 9, .IDKA = 10, .MJ = 2});
        AddRelation('A', "OBDO123", 9, 1, 1);
        // Card 13: its row is on the right side of a relation; card 14: the
        // other row of the same order, delivered in part.
        AddOrderRow(2024, rs, {.CSDK = 11, .IDKA = 13, .MJ = 4});
        WorkExec("INSERT INTO " + WorkTable("VZTA") +
                 " (IDDK1, CSDK1, IR1, IDDK2, CSDK2, IR2, HO1, HO2) VALUES ('VYDVY24', 1, 1, 'OBDO124', 11, 1, 3, 3)");
        AddOrderRow(2024, rs, {.CSDK = 11, .IR = 2, .IDKA = 14, .MJ = 5}, false);
        AddRelation('A', "OBDO124", 11, 2, 2);
        // Card 11: a cancelled order.
        AddOrderRow(2024, rs, {.CSDK = 10, .IDKA = 11, .MJ = 9, .SS = "S"});
    }
};

TEST_F(OpenOrderRows, OneBalancePerRule) {
    const struct {
        int Card;
        const char* Rule;
        double Received;  // without the issued orders
        double All;
    } cases[] = {
        {1, "a partly delivered order counts its rest", -6, -6},
        {2, "a fully delivered order counts nothing", 0, 0},
        {3, "a reservation to the work date counts", -3, -3},
        {4, "a reservation a day older counts nothing", 0, 0},
        {5, "settled in A: the order is not read, the reservation is", -1, -1},
        {6, "no SAVZ and a mark of another group are read", -4, -4},
        {7, "an issued order counts its part not received", 0, 5},
        {8, "an issued order settled in B is not read", 0, 0},
        {9, "each series has its own document key", -6, -6},
        {10, "the orders of both years, each with its own key", -5, -5},
        {11, "a cancelled order", 0, 0},
        {12, "a card without orders", 0, 0},
        {13, "a relation naming the row on its right side counts nothing", -4, -4},
        {14, "only the row's own relations count, not those of its order's other rows", -3, -3},
    };
    for (const auto& c : cases) {
        double received = 99, all = 99;
        EXPECT_EQ(GetOpenOrderQuantity(kMarkedSeries, c.Card, false, received), c.Received != 0) << c.Rule;
        EXPECT_EQ(received, c.Received) << c.Rule;
        EXPECT_EQ(GetOpenOrderQuantity(kMarkedSeries, c.Card, true, all), c.All != 0) << c.Rule;
        EXPECT_EQ(all, c.All) << c.Rule;
    }
}

// Parameter 866: orders of an earlier document date are left out; 0 reads
// every date.
TEST_F(OpenOrderRows, OrdersBeforeTheConfiguredDateAreLeftOut) {
    Config()->Param(&IDG866, 0, "", -1, "", "").SetAsDate(EncodeDate(2024, 2, 1));
    double quantity = 0;
    GetOpenOrderQuantity(kMarkedSeries, 10, false, quantity);
    EXPECT_EQ(quantity, -2) << "the order of 2023 is older";
    EXPECT_EQ(OpenOrdersFromCondition("h."), " AND h.DMDK>=" + DateToSqlLiteral(EncodeDate(2024, 2, 1)));
    Config()->Param(&IDG866, 0, "", -1, "", "").SetAsDate(0);
    GetOpenOrderQuantity(kMarkedSeries, 10, false, quantity);
    EXPECT_EQ(quantity, -5);
}

}  // namespace
