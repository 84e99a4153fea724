// Queries on the work database: the physical tables of two companies and the
// engine's Czech order.

#include "WorkContext.h"

#include "CzCollation.h"
#include "cKelDb.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testkit;

std::vector<std::string> Column0(TGuptaQuery& query) {
    std::vector<std::string> values;
    for (std::uint8_t s = query.Execute(); s == fsRow || s == fsRowStatus2; s = query.Fetch())
        values.push_back(query.Columns(0)->GetAsString());
    return values;
}

TEST(WorkQuery, EachCompanyReadsItsOwnCards) {
    TqrWrk work;
    work.Query->SetSQL("SELECT NZKA FROM " + WorkTable("SKLKARS", 2) + " ORDER BY IDKA");
    const std::vector<std::string> second = Column0(*work.Query);
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second.front(), "Židle dubová");
    work.Query->SetSQL("SELECT COUNT(*) FROM " + WorkTable("SKLKARS", 1) + " WHERE NZKA = 'Židle dubová'");
    EXPECT_EQ(Column0(*work.Query), std::vector<std::string>{"0"});
}

// The engine sorts Czech names as the system's collation does: ch after h,
// č after c, ž last.
TEST(WorkQuery, OrdersCzechNamesAsTheCollation) {
    TqrWrk work;
    work.Query->SetSQL("SELECT INSTITUCE FROM " + WorkTable("AD", 2) + " UNION SELECT NZKA FROM " +
                       WorkTable("SKLKARS", 2) + " ORDER BY 1");
    const std::vector<std::string> names = Column0(*work.Query);
    ASSERT_EQ(names.size(), 11u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CzCompareText(a.c_str(), b.c_str(), CurrentCzCollation()) < 0;
    }));
    EXPECT_EQ(names.back(), "Židle dubová");
    const auto chair = std::find(names.begin(), names.end(), "Čalouněná lavice");
    const auto upholstery = std::find(names.begin(), names.end(), "Čalounictví Řezníček");
    EXPECT_LT(chair, upholstery);
}

}  // namespace
