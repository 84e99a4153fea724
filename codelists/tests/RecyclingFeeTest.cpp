// The recycling fee of a group at a date, from each company's cached fee
// list.

#include "WorkContext.h"

#include "KelErrorCode.h"
#include "SqlLiterals.h"
#include "cConfig.h"
#include "uCisEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testkit;

const TDateTime kMarch = EncodeDate(2024, 3, 1);
const TDateTime kJuly = EncodeDate(2024, 7, 1);

// The fee goes into the SQL unquoted, so the text NULL stores a missing fee, while the group is
// put in quotes. The company number is appended to a fixed "00", so company 1 writes to SKREPO001.
void AddFee(int company, const std::string& group, const std::string& fee, TDateTime from) {
    WorkExec("INSERT INTO SKREPO00" + std::to_string(company) + " (SKREPO, REPOMJ, NZREPO, DMOD) VALUES ('" + group +
             "', " + fee + ", 'Skupina " + group + "', " + DateToSqlLiteral(from) + ")");
}

class RecyclingFees : public WorkContextTest {
protected:
    void SetUp() override {
        RenewWorkDatabase();
        WorkContextTest::SetUp();
        AddFee(1, "EL", "1.5", EncodeDate(2024, 1, 1));
        AddFee(1, "EL", "2.5", EncodeDate(2024, 6, 1));
        // The only BA row starts in September, so a March date finds the group but no fee in
        // force.
        AddFee(1, "BA", "7", EncodeDate(2024, 9, 1));
        AddFee(1, "PN", "NULL", EncodeDate(2024, 1, 1));
        AddFee(2, "EL", "10", EncodeDate(2024, 1, 1));
        AddFee(2, "EL", "20", EncodeDate(2024, 6, 1));
    }
    TCiselnikEnvironment& Env() { return RequireCiselnikEnvironment(); }
    // The rate call takes no company, so it is chosen in the configuration first and stays chosen
    // afterwards.
    double Rate(int company, const std::string& group, TDateTime date) {
        Config()->SetCompanyId(company);
        return Env().GetSkrepoRate(group, date);
    }
};

TEST_F(RecyclingFees, TheNewestFeeNotAfterTheDate) {
    struct Case {
        const char* Name;
        const char* Group;
        TDateTime Date;
        double Fee;
    };
    // The start date itself counts: on 1 June the fee is already 2.5. A missing row, a NULL fee
    // and an unknown group all give 0.
    const Case cases[] = {
        {"before the change", "EL", kMarch, 1.5},
        {"after the change", "EL", kJuly, 2.5},
        {"on the day of the change", "EL", EncodeDate(2024, 6, 1), 2.5},
        {"every row after the date", "BA", kMarch, 0},
        {"no fee stored", "PN", kMarch, 0},
        {"no such group", "XX", kMarch, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Rate(1, c.Group, c.Date), c.Fee) << c.Name;
}

// The list of a company is cached per company: a call of another company
// at a new date must not leave the first company's list at its old date.
TEST_F(RecyclingFees, EachCompanyHasItsOwnListAndDate) {
    EXPECT_DOUBLE_EQ(Rate(1, "EL", kMarch), 1.5);
    EXPECT_DOUBLE_EQ(Rate(2, "EL", kJuly), 20);
    // Company 2 has just been read for July. If the two shared one date, company 1's March list
    // would pass as current and give 1.5.
    EXPECT_DOUBLE_EQ(Rate(1, "EL", kJuly), 2.5);
    EXPECT_DOUBLE_EQ(Rate(2, "EL", kMarch), 10);
}

TEST_F(RecyclingFees, TheTableIsReadOncePerDate) {
    EXPECT_DOUBLE_EQ(Rate(1, "EL", kMarch), 1.5);
    // Changes only the January row, behind the cache; the June fee of 2.5 stays.
    WorkExec("UPDATE SKREPO001 SET REPOMJ = 9 WHERE SKREPO = 'EL' AND REPOMJ = 1.5");
    EXPECT_DOUBLE_EQ(Rate(1, "EL", kMarch), 1.5) << "the same date searches the cached list";
    EXPECT_DOUBLE_EQ(Rate(2, "EL", kMarch), 10) << "another company has a list of its own";
    EXPECT_DOUBLE_EQ(Rate(1, "EL", kMarch), 1.5) << "and leaves this one cached";
    // July replaces the March list, so the next March call cannot reuse it and finds the 9.
    EXPECT_DOUBLE_EQ(Rate(1, "EL", kJuly), 2.5);
    EXPECT_DOUBLE_EQ(Rate(1, "EL", kMarch), 9) << "another date read the table again";
}

TEST_F(RecyclingFees, NoCompanyChosen) {
    Config()->SetCompanyId(0);
    // An error, not 0, which would look like a group without a fee.
    EXPECT_EQ(ErrorCode([&] { Env().GetSkrepoRate("EL", kMarch); }), 21509);
}

}  // namespace
