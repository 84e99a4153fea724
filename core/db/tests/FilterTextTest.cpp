// How a filter and an order are woven into the statement text.

#include "cQueryG.h"

#include <gtest/gtest.h>

namespace {

// The old condition and the filter each get parentheses, so an OR in one cannot swallow the other.
// The filter goes in before GROUP BY and ORDER BY, a new order replaces the old one, and ORDER BY
// inside a quoted text is not taken for a clause.
TEST(FilterText, FilterAndOrderJoinTheStatement) {
    struct Case {
        const char* sql;
        const char* where;
        const char* order;
        // Compared character by character, so the doubled spaces are part of the expected text.
        const char* result;
    } const cases[] = {
        {"SELECT A FROM T", "", "", "SELECT A FROM T"},
        {"SELECT A FROM T", "B=1", "", "SELECT A FROM T WHERE B=1"},
        {"SELECT A FROM T WHERE X=1 OR Y=2 ORDER BY A", "B=1", "",
         "SELECT A FROM T  WHERE (X=1 OR Y=2) AND (B=1) ORDER BY A"},
        {"SELECT A FROM T WHERE X=1 ORDER BY A", "B=1 OR C=2", "",
         "SELECT A FROM T  WHERE (X=1) AND (B=1 OR C=2) ORDER BY A"},
        {"SELECT A, COUNT(*) FROM T GROUP BY A ORDER BY A", "A>0", "",
         "SELECT A, COUNT(*) FROM T  WHERE A>0 GROUP BY A  ORDER BY A"},
        {"SELECT A FROM T ORDER BY A", "", "B DESC, A", "SELECT A FROM T  ORDER BY B DESC, A"},
        {"SELECT A FROM T WHERE X=1 ORDER BY A", "", "B", "SELECT A FROM T  WHERE X=1  ORDER BY B"},
        {"SELECT A, COUNT(*) FROM T GROUP BY A ORDER BY A", "A>0", "2 DESC",
         "SELECT A, COUNT(*) FROM T   WHERE A>0  GROUP BY A   ORDER BY 2 DESC"},
        {"SELECT A FROM T WHERE S='ORDER BY' ORDER BY A", "B=1", "",
         "SELECT A FROM T  WHERE (S='ORDER BY') AND (B=1) ORDER BY A"},
    };
    for (const auto& c : cases) {
        TGuptaQuery q(nullptr);
        q.SetSQL(c.sql);
        q.sWhere = c.where;
        q.sOrderBy = c.order;
        std::string text;
        // No database is bound: the text is built without a connection.
        q.GetSql(text);
        EXPECT_EQ(text, c.result) << c.sql << " | " << c.where << " | " << c.order;
    }
}

}  // namespace
