// The code lists ask the rights check once the program's start installed it:
// their module and context values reach the grants of PRAVO.

#include "uPravo.h"

#include "DialogRecorder.h"
#include "WorkContext.h"
#include "uCisEnv.h"
#include "uCisRights.h"

#include <gtest/gtest.h>

namespace {

using namespace testkit;

// The tests here only read grants, so the work database is not renewed. The rights are installed
// after the base set-up and removed before its tear-down.
class PravoCodeLists : public WorkContextTest {
protected:
    WorkContext TestContext() const override { return {.User = kNormalUser}; }
    void SetUp() override {
        WorkContextTest::SetUp();
        InitializeRights();
    }
    void TearDown() override {
        FinalizeRights();
        WorkContextTest::TearDown();
    }
};

TEST_F(PravoCodeLists, CodeListsAskTheRights) {
    struct Case {
        const char* Name;
        int User;
        const char* Module;
        const char* StockSeries;
        bool Allowed;
    } const cases[] = {
        {"a list without restrictions", kNormalUser, "KMJ", "01", true},
        {"stock cards of his series", kNormalUser, "SKA", "01", true},
        {"stock cards of another series", kNormalUser, "SKA", "02", false},
        {"the guest", kGuestUser, "KMJ", "01", false},
    };
    DialogRecorder boxes;
    for (const Case& c : cases) {
        ScopedWorkContext context({.User = c.User});
        TCiselnikEnvironment& env = RequireCiselnikEnvironment();
        // CheckRight is given only a module and a number, so the stock series has to reach the
        // check through the environment. It is set after the switch of context, on the environment
        // fetched for that row's user.
        env.StockSeries = c.StockSeries;
        EXPECT_EQ(env.CheckRight(c.Module, 0), c.Allowed) << c.Name;
    }
    EXPECT_EQ(CodeListRights().ScopeOf(12, "PKL"), 7);
}

TEST_F(PravoCodeLists, WithoutTheRightsEveryCodeListRightIsRefused) {
    // With nothing installed the code lists refuse, while the library's IsEditAllowed then allows
    // every edit.
    FinalizeRights();
    EXPECT_FALSE(RequireCiselnikEnvironment().CheckRight("KMJ", 0));
    // The same question is granted again, and TearDown finds rights to finalize.
    InitializeRights();
    EXPECT_TRUE(RequireCiselnikEnvironment().CheckRight("KMJ", 0));
}

}  // namespace
