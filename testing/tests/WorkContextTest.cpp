// The work context: what a test gets, what a scope changes and puts back.

#include "WorkContext.h"

#include "DateTime.h"
#include "KelErrors.h"
#include "cConfig.h"
#include "uAppStart.h"
#include "uCfgHooks.h"
#include "uPeriods.h"

#include <gtest/gtest.h>

namespace {

using namespace testkit;

// Returns the name that the hook makes of a table in the current context: RR becomes RR001 in
// company 1 and RR002 in company 2. The default of -1 serves tables asked for without a year.
std::string Physical(const std::string& table, int year = -1) {
    std::string name;
    PhysicalTableNameHook(table, year, name);
    return name;
}

class WorkContextOfATest : public WorkContextTest {};

TEST_F(WorkContextOfATest, StartsInCompanyOneIn2024AsTheAdministrator) {
    TConfig& config = *Config();
    EXPECT_EQ(config.GetCompanyId(), 1);
    EXPECT_EQ(config.GetWorkDate(), EncodeDate(2024, 6, 15));
    EXPECT_EQ(config.GetAccountingYear(), 2024);
    int user = 0;
    std::string name;
    config.GetUser(user, name);
    EXPECT_EQ(user, kAdminUser);
    EXPECT_EQ(name, "Správce");
    EXPECT_FALSE(AppStart().IsLevel(7));
    EXPECT_EQ(GetApplicationKind(), 0);
    // The default context sets no variant, and reading it throws instead of returning 0. That
    // keeps it apart from a variant of 0, which the scope test below sets and reads.
    EXPECT_THROW(config.GetCompanyVariant(), ESbNotSet);
    EXPECT_EQ(Physical("RR"), "RR001");
    EXPECT_EQ(Physical("UR", 124), "UR00124");
    EXPECT_TRUE(CapturedNotices().empty());
}

// The notices of the configuration object reach the capture, which a test
// starts without what setting its context announced.
TEST_F(WorkContextOfATest, CapturesTheConfigurationsNotices) {
    Config()->SetWorkDate(EncodeDate(2024, 7, 1));
    Config()->NotifyChange(pchKDMJ);
    // The comparison covers order and number: one notice from the new work date, then the one
    // passed to NotifyChange.
    EXPECT_EQ(CapturedNoticeKinds(), (std::vector<TParamChanged>{pchSelDate, pchKDMJ}));
    EXPECT_EQ(CapturedNotices()[0].Payload, "");
    EXPECT_EQ(CapturedNotices()[1].Payload.size(), 24u);
}

TEST_F(WorkContextOfATest, AScopeSetsAnotherContextAndPutsTheFirstBack) {
    {
        // Lives in a block of its own because the checks after it need its destructor to have run.
        // Level 8 satisfies IsLevel(7) but not IsLevel(11), while the first context does not
        // satisfy even 7.
        ScopedWorkContext second({.Level = 8, .Company = 2, .Year = 2023, .User = kNormalUser, .CompanyVariant = 0,
                                  .ApplicationKind = 4});
        TConfig& config = *Config();
        EXPECT_EQ(config.GetCompanyId(), 2);
        EXPECT_EQ(config.GetAccountingYear(), 2023);
        EXPECT_EQ(config.GetCompanyVariant(), 0);
        int user = 0;
        std::string name;
        config.GetUser(user, name);
        EXPECT_EQ(name, "Novák");
        EXPECT_TRUE(AppStart().IsLevel(7));
        EXPECT_FALSE(AppStart().IsLevel(11));
        EXPECT_EQ(GetApplicationKind(), 4);
        EXPECT_EQ(Physical("RR"), "RR002");
        // The payroll dates of company 2, read from SB.
        EXPECT_EQ(config.GetDMMZZA(), EncodeDate(2024, 2, 1));
        EXPECT_EQ(CurrentWorkContext().Company, 2);
    }
    TConfig& config = *Config();
    EXPECT_EQ(config.GetCompanyId(), 1);
    EXPECT_EQ(config.GetAccountingYear(), 2024);
    // A date kept from company 2 would still read 1 February here.
    EXPECT_EQ(config.GetDMMZZA(), EncodeDate(2024, 1, 1));
    EXPECT_FALSE(AppStart().IsLevel(7));
    EXPECT_EQ(GetApplicationKind(), 0);
    EXPECT_EQ(CurrentWorkContext().Company, 1);
}

TEST_F(WorkContextOfATest, ARenewedDatabaseForgetsWhatATestWrote) {
    // The row is deleted so that only a renewed database can return it below. The statement names
    // the physical table of company 2 while company 1 is still current.
    WorkExec("DELETE FROM RA002 WHERE RA = '02'");
    ScopedWorkContext second({.Company = 2, .Year = 2023});
    const std::string before = WorkDatabaseName();
    RenewWorkDatabase();
    // The renewal changes the database's name, so a name fetched earlier must not be used
    // afterwards.
    EXPECT_NE(WorkDatabaseName(), before);
    EXPECT_EQ(WorkRows("SELECT NZRA FROM RA002 WHERE RA = '02'"), "Mzdový adresář");
    // The context in force is that of the inner scope, and it has to survive the change of
    // database.
    EXPECT_EQ(Config()->GetCompanyId(), 2);
    EXPECT_EQ(Config()->GetAccountingYear(), 2023);
}

// The periods read from the changed database are not those of the fresh one.
TEST_F(WorkContextOfATest, ARenewedDatabaseIsReadAfresh) {
    WorkExec("UPDATE RR001 SET OZUCOB = 'X4' WHERE RRRR = 2024");
    // This read also gives a cache the chance to hold X4, which the read after the renewal would
    // then return.
    EXPECT_EQ(YearToPeriodName(2024), "X4");
    RenewWorkDatabase();
    EXPECT_EQ(YearToPeriodName(2024), "24");
}

// A statement run directly after a renewal writes to the fresh database,
// where the next read finds it, not to the one before.
TEST_F(WorkContextOfATest, StatementsAfterARenewalWriteTheFreshDatabase) {
    WorkExec("UPDATE KDMJ SET NZKDMJ = 'před' WHERE KDMJ = 'kg'");
    RenewWorkDatabase();
    // The text written before the renewal is gone and the fresh database's own value is back.
    EXPECT_EQ(WorkRows("SELECT NZKDMJ FROM KDMJ WHERE KDMJ = 'kg'"), "kilogram");
    WorkExec("UPDATE KDMJ SET NZKDMJ = 'po' WHERE KDMJ = 'kg'");
    EXPECT_EQ(WorkRows("SELECT NZKDMJ FROM KDMJ WHERE KDMJ = 'kg'"), "po");
}

// Uses TEST without the fixture, so no context surrounds the scope and its end must leave no
// configuration object at all.
TEST(WorkContextScope, WithoutAnotherContextLeavesNoneBehind) {
    {
        ScopedWorkContext context({.Company = 2, .Year = 2024, .WorkDate = EncodeDate(2024, 12, 31), .User = 0});
        EXPECT_EQ(Config()->GetWorkDate(), EncodeDate(2024, 12, 31));
        int user = 0;
        std::string name;
        // With User 0 there is no user to report, and GetUser throws instead of filling in its
        // arguments.
        EXPECT_THROW(Config()->GetUser(user, name), EConfigError);
    }
    EXPECT_EQ(ConfigOrNull(), nullptr);
    EXPECT_EQ(CurrentWorkContext().Company, 0);
    // A work date outside the accounting year is refused with an exception, and the check below
    // shows that the failed constructor leaves no configuration behind.
    EXPECT_THROW(ScopedWorkContext({.Year = 2024, .WorkDate = EncodeDate(2023, 12, 31)}), std::invalid_argument);
    EXPECT_EQ(ConfigOrNull(), nullptr);
}

// A part of the context that a later subsystem adds, here one that records.
TEST(WorkContextScope, PartsFollowTheContext) {
    // Static, so that the two callbacks reach it without a capture and it still exists should they
    // be called after this test.
    static std::vector<std::string> heard;
    AddWorkContextPart(
        "recorder", [](const WorkContext& c) { heard.push_back("company " + std::to_string(c.Company)); },
        [] { heard.push_back("cleared"); });
    {
        ScopedWorkContext first({.Company = 1});
        ScopedWorkContext second({.Company = 2});
    }
    // Scopes end in reverse order: leaving the second announces company 1 again, and leaving the
    // first, with nothing around it, clears the part.
    EXPECT_EQ(heard, (std::vector<std::string>{"company 1", "company 2", "company 1", "cleared"}));
}

}  // namespace
