// Text columns of our Firebird databases sort as the system's Firebird
// order says, so that local sorting and searching agree with ORDER BY.

#include "CzCollation.h"
#include "FirebirdTestDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Each group's words as Firebird's ORDER BY orders them, in one isql run.
std::vector<std::vector<std::string>> FirebirdOrder(const testkit::FirebirdTestDb& db,
                                                    const std::vector<std::vector<std::string>>& groups) {
    std::string script = "CREATE TABLE W (G INTEGER, N INTEGER, T VARCHAR(40)); COMMIT;";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::size_t i = 0; i < groups[g].size(); ++i)
            script += "INSERT INTO W VALUES (" + std::to_string(g) + ", " + std::to_string(i) + ", '" +
                      groups[g][i] + "');";
    }
    script += "COMMIT; SET HEADING OFF; SELECT G, N FROM W ORDER BY G, T;";
    std::istringstream out(db.IsqlOrThrow(script));
    std::vector<std::vector<std::string>> order(groups.size());
    std::size_t g = 0;
    std::size_t n = 0;
    while (out >> g >> n)
        order.at(g).push_back(groups.at(g).at(n));
    return order;
}

std::vector<std::string> SystemOrder(std::vector<std::string> words) {
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return CzCompareText(a.c_str(), b.c_str(), TCzCollation::Firebird) < 0;
    });
    return words;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words)
        text += w + " ";
    return text;
}

TEST(CzechCollation, OrderByAgreesWithTheSystemsFirebirdOrder) {
    testkit::FirebirdTestDb db;
    const std::vector<std::vector<std::string>> groups = {
        // ch between h and i
        {"ikona", "chata", "hora", "Chata", "CHATA", "hrad", "cizí", "i"},
        // lower case before upper case, decided only by case
        {"ABC", "abc", "Abc", "aBc"},
        // č after c, accents after the base letter, accents only where the rest is equal
        {"čas", "cesta", "dáma", "dama", "damy", "Dáma", "cz"},
        // ř, š, ž are letters of their own
        {"řeka", "reka", "ryba", "šála", "sála", "syn", "žába", "zima", "ťuk", "tuk"},
        // digits and punctuation before letters
        {"a1", "a-b", "a b", "ab", "A1", "1a"},
        {"Příliš", "žluťoučký", "kůň", "úpěl", "ďábelské", "ódy", "Úhel", "uhel", "ucho", "účet"},
    };
    std::vector<std::vector<std::string>> server = FirebirdOrder(db, groups);
    for (std::size_t g = 0; g < groups.size(); ++g)
        EXPECT_EQ(Joined(server[g]), Joined(SystemOrder(groups[g])));
}

}  // namespace
