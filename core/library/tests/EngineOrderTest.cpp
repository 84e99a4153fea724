#include "CzCollation.h"
#include "SqlLiterals.h"
#include "WinDirs.h"

#include <gtest/gtest.h>

namespace {

// The forms without a kind follow the kind of this run; the Firebird switch
// decides it where the Firebird client is installed.
TEST(EngineOfThisRun, LiteralsAndCollationFollowGetDbKind) {
    SetProgramArguments({"-FIREBIRD"});
    ASSERT_EQ(GetDbKind(), dbkFirebird);
    EXPECT_EQ(DateToSqlLiteral(EncodeDate(2004, 3, 5)), "cast('2004-03-05' AS DATE)");
    EXPECT_EQ(ExactEqualExpr("A", "B"), " iif( A = B, 1, 0 )");
    EXPECT_EQ(ConnectName("DATA", "", ""), "DATA.FDB");
    EXPECT_EQ(CurrentCzCollation(), TCzCollation::Firebird);
    EXPECT_LT(CzCompareText("abc", "ABC"), 0);  // lower case first on Firebird
    EXPECT_EQ(CollationIndex('a'), 34);
    ResetProgramArguments();
}

}  // namespace
