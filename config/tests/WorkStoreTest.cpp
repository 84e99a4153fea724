// The configuration object in the work context of two companies with two
// years each.

#include "WorkContext.h"

#include "DateTime.h"
#include "cConfig.h"

#include <gtest/gtest.h>

namespace {

using namespace testkit;

// The accounting year is the company's period of the work date, else its
// newest period.
TEST(WorkConfig, AccountingYearFromTheCompanysPeriods) {
    struct Case {
        int Company;
        int Year;
        int Accounting;
    } const cases[] = {{1, 2023, 2023}, {1, 2024, 2024}, {2, 2023, 2023}, {2, 2024, 2024}, {2, 2025, 2024},
                       {1, 2019, 2024}};
    for (const Case& c : cases) {
        ScopedWorkContext context({.Company = c.Company, .Year = c.Year});
        EXPECT_EQ(Config()->GetAccountingYear(), c.Accounting) << c.Company << " " << c.Year;
    }
}

TEST(WorkConfig, SeriesAndPayrollDatesOfEachCompany) {
    for (int company : kWorkCompanies) {
        ScopedWorkContext context({.Company = company});
        std::string address, stock;
        Config()->GetAddressSeries(address);
        Config()->GetStockSeries(stock);
        EXPECT_EQ(address, "01") << company;
        EXPECT_EQ(Config()->AddressSeriesName(), "Základní řada") << company;
        EXPECT_EQ(stock, "01") << company;
        EXPECT_EQ(Config()->GetDMMZUZ(), company == 1 ? EncodeDate(2024, 1, 31) : EncodeDate(2024, 2, 29));
    }
}

class WorkConfigTest : public WorkContextTest {};

// A workstation the database does not know gets the number after the
// highest, once.
TEST_F(WorkConfigTest, RegistersThisWorkstation) {
    const int id = Config()->GetWorkstationId();
    EXPECT_EQ(id, 3);
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM SEWS WHERE IDWS = 3"), "1");
    ScopedWorkContext again({.Company = 2});
    EXPECT_EQ(Config()->GetWorkstationId(), 3);
}

}  // namespace
