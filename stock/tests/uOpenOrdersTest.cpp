// The open order quantities on the work database: the accounting years of
// the company, the relation groups answered, the pieces of SQL text and the
// document key's checks.

#include "uOpenOrders.h"

#include "KelErrorCode.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cMOQuery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testkit;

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

}  // namespace
