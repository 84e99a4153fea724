// Text columns of our Firebird databases sort as the system's Firebird
// order says, so that local sorting and searching agree with ORDER BY.

#include "CzCollation.h"
#include "FirebirdTestDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> FirebirdOrder(const testkit::FirebirdTestDb& db, const std::vector<std::string>& words) {
    std::string script = "CREATE TABLE W (N INTEGER, T VARCHAR(40)); COMMIT;";
    for (std::size_t i = 0; i < words.size(); ++i)
        script += "INSERT INTO W VALUES (" + std::to_string(i) + ", '" + words[i] + "');";
    script += "COMMIT; SET HEADING OFF; SELECT N FROM W ORDER BY T;";
    std::istringstream out(db.IsqlOrThrow(script));
    std::vector<std::string> order;
    int n = 0;
    while (out >> n)
        order.push_back(words.at(static_cast<std::size_t>(n)));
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
    for (const auto& words : groups) {
        std::vector<std::string> server = FirebirdOrder(db, words);
        db.IsqlOrThrow("DROP TABLE W; COMMIT;");
        EXPECT_EQ(Joined(server), Joined(SystemOrder(words)));
    }
}

}  // namespace
