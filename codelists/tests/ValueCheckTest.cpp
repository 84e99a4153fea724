// The value-check cache: each list is read once per key and searched in
// memory, and forgotten when its code list changes.

#include "WorkContext.h"

#include "KelErrorCode.h"
#include "uCisEnv.h"
#include "uTstFK.h"

#include <gtest/gtest.h>

namespace {

using namespace testkit;

class ValueChecks : public WorkContextTest {};

TEST_F(ValueChecks, YesNoFlags) {
    struct Case {
        const char* Value;
        bool Valid;
    } const cases[] = {{"", true}, {"A", true}, {"N", true}, {"a", false}, {"X", false}, {"AN", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckATBO(c.Value), c.Valid) << c.Value;
}

TEST_F(ValueChecks, EmptyValuesPassWithoutReading) {
    EXPECT_TRUE(CheckRAExists(1, ""));
    EXPECT_TRUE(CheckKDMJExists(""));
    EXPECT_TRUE(CheckADExists(2, "01", ""));
    EXPECT_EQ(TstFKCacheOrNull(), nullptr);
}

TEST_F(ValueChecks, ListsAreReadOncePerKey) {
    // Company 2 has addresses of its own in series 01, company 1 the demo's.
    EXPECT_TRUE(CheckADExists(2, "01", "200001"));
    EXPECT_FALSE(CheckADExists(1, "01", "200001"));
    EXPECT_EQ(TstFKCache().ReadCount(), 2);
    EXPECT_TRUE(CheckADExists(2, "01", "200005"));
    EXPECT_FALSE(CheckADExists(2, "01", "2000"));
    EXPECT_EQ(TstFKCache().ReadCount(), 2) << "both companies' lists are cached";
    // A series whose text would end the literal is a value like any other.
    EXPECT_FALSE(CheckADExists(2, "0' OR 'A'='A", "200001"));
    EXPECT_TRUE(CheckRAExists(1, "02"));
    EXPECT_FALSE(CheckRAExists(1, "99"));
    EXPECT_TRUE(CheckKDMJExists("bal"));
    EXPECT_FALSE(CheckKDMJExists("BAL"));
    EXPECT_EQ(TstFKCache().ReadCount(), 5);
}

TEST_F(ValueChecks, ForgottenListsAreReadAgain) {
    EXPECT_TRUE(CheckADExists(2, "01", "200001"));
    EXPECT_TRUE(CheckKDMJExists("bal"));
    const int read = TstFKCache().ReadCount();
    // A change of the address list forgets every address list, not the units.
    RequireCiselnikEnvironment().InvalidateListsOf("AD");
    EXPECT_TRUE(CheckADExists(2, "01", "200001"));
    EXPECT_TRUE(CheckKDMJExists("bal"));
    EXPECT_EQ(TstFKCache().ReadCount(), read + 1);
    // A name holding both KDME and RA forgets the currency lists only.
    EXPECT_TRUE(CheckRAExists(1, "02"));
    const int cached = TstFKCache().CachedCount();
    RequireCiselnikEnvironment().InvalidateValueChecks("KDMERA");
    EXPECT_EQ(TstFKCache().CachedCount(), cached);
    TstFKCache().Forget("ra");
    EXPECT_EQ(TstFKCache().CachedCount(), cached - 1);
}

TEST_F(ValueChecks, CodesTheCacheCannotRead) {
    EXPECT_EQ(ErrorCode([] { TstFKCache().Select("UR", "", 1); }), 21484);
}

TEST(CodeReferences, EveryTableIsComplete) {
    EXPECT_EQ(SeriesDeleteTables.size(), 15u);
    EXPECT_EQ(SeriesDeleteTables.back(), "RS");
    EXPECT_EQ(SeriesDocumentTables.size(), 11u);
    EXPECT_EQ(SeriesCopyTables.size(), 14u);
    EXPECT_EQ(AddressReferences.size(), 31u);
    EXPECT_EQ(AddressSeriesReferences.size(), 20u);
    EXPECT_EQ(UnitReferences.size(), 14u);
    EXPECT_EQ(CurrencyReferences.size(), 31u);
    EXPECT_EQ(StockAccountReferences.size(), 1u);
    EXPECT_EQ(MailAccountReferences.size(), 2u);
    for (const TCodeReference& reference : AddressReferences)
        EXPECT_EQ(reference.SeriesColumn, "RA") << reference.Table;
}

}  // namespace
