// The rights catalogues: scopes of the pairs, titles of the rights, the
// module table, and the fixed rights of the built-in administrator.

#include "uPravo.h"

#include "cMOQuery.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// GetScope gives two separate answers: the scope as its result and the right's title through the
// reference. A scope of -1 does not mean an unknown right: 35 on PDA returns -1 yet still fills in
// "Interní export dat".
TEST(PravoCatalog, ScopeOfAPair) {
    struct Case {
        int IDP;
        const char* DE;
        int Scope;
        const char* Title;
    } const cases[] = {
        {12, "PKL", 7, "Smazání importovaného dokladu nebo položky"},
        {1, "PKL", 2, "Vstup do seznamu nebo evidence"},
        {21, "PKL", 10, "Blokování (uzávěrka)"},
        {25, "PKL", 10, "Základní nastavení"},
        {31, "IME", 1, "Speciální"},   // listed, though no module code
        {31, "SIE", 11, "Speciální"},
        {36, "PDA", 1, "Export dat do PDA"},
        {34, "PRI", 7, "Oprava odkazu na číslo daňového dokladu"},
        {2, "SKA", -1, ""},            // a number without a title or pairs
        {1, "pkl", -1, "Vstup do seznamu nebo evidence"},  // codes compare exactly
        {1, "PKL ", -1, "Vstup do seznamu nebo evidence"},
        {35, "PDA", -1, "Interní export dat"},  // a title but no pair
        {5, "PRA", -1, "Vytváření nových dokladů a položek"},
        {0, "AD", -1, ""},
        {37, "AD", -1, ""},
        {-1, "AD", -1, ""},
    };
    TPravo pravo;
    for (const Case& c : cases) {
        // Starts filled so that the rows expecting an empty title, such as 0 on AD, prove that
        // GetScope clears the caller's string.
        std::string title = "old";
        EXPECT_EQ(pravo.GetScope(c.IDP, c.DE, title), c.Scope) << c.IDP << " " << c.DE;
        EXPECT_EQ(title, c.Title) << c.IDP << " " << c.DE;
    }
}

TEST(PravoCatalog, NoPairUsesScope29AndEveryScopeHasItsKinds) {
    TPravo pravo;
    std::set<int> used;
    std::string title;
    for (int idp = 0; idp <= 36; ++idp)
        for (const std::string& de : pravo.ModuleCodes)
            used.insert(pravo.GetScope(idp, de, title));
    // IME is not among the module codes, so the loops above never ask for its pair.
    used.insert(pravo.GetScope(31, "IME", title));
    EXPECT_EQ(used.count(29), 0u);
    // -1 belongs here because the loops also ask pairs without a scope, such as 5 on PRA.
    EXPECT_EQ(used, (std::set<int>{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    struct Case {
        int Scope;
        std::vector<TPravoRP> Kinds;
    } const cases[] = {
        {1, {pWS}},
        {2, {pSB, pRR, pRD, pWS}},
        {5, {pSB, pRS, pWS}},
        {7, {pSB, pRR, pRA, pRD, pTPDK, pWS}},
        {11, {pSB}},
        {29, {pSB, pRR, pRA, pRS, pRD, pTPDK, pWS}},
        {12, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        // One object serves all the rows, so each call has to replace the kinds of the one before.
        // The row for 12 follows the seven kinds of 29 and must bring ParamCount back to 0.
        pravo.SetScopeKinds(c.Scope);
        // A wrong count stops the test here, before the loop compares entries that ParamCount does
        // not cover.
        ASSERT_EQ(pravo.ParamCount, static_cast<int>(c.Kinds.size())) << c.Scope;
        for (std::size_t i = 0; i < c.Kinds.size(); ++i)
            EXPECT_EQ(pravo.ParamKinds[i], c.Kinds[i]) << c.Scope << " " << i;
    }
}

TEST(PravoCatalog, ModuleTableSortedWithoutDuplicates) {
    auto table = CreateModuleTable();
    ASSERT_EQ(table->RowCount(), 82);
    EXPECT_EQ(table->GetCellText(0, 0), "AD");
    EXPECT_EQ(table->GetCellText(81, 0), "ZO");
    std::set<std::string> codes;
    for (int row = 0; row < 82; ++row)
        codes.insert(table->GetCellText(row, 0));
    // The set drops repeats, so 82 codes out of 82 rows means that no code occurs twice.
    EXPECT_EQ(codes.size(), 82u);
    EXPECT_EQ(codes.count("IME"), 0u);
    const int row = table->FindRow("SKQ", 0);
    ASSERT_GE(row, 0);
    EXPECT_EQ(table->GetCellText(row, 1), "Pohyby zásob skladu - speciální operace");

    // A table given again is emptied and filled afresh.
    table->AppendRow({"XX", "navíc"});
    CreateModuleTable(*table);
    EXPECT_EQ(table->RowCount(), 82);
    // FindRow reports a missing value as a negative row.
    EXPECT_LT(table->FindRow("XX", 0), 0);

    TPravo pravo;
    EXPECT_EQ(pravo.ModuleCodes.size(), 82u);
}

// AdminRight decides by the pair, not by either half: PRA is granted with 1 and 7 but refused with
// 5, and 1 is refused on SKA. It is called on the class, so no rights object and no parameter
// values take part.
TEST(PravoCatalog, AdministratorPairs) {
    struct Case {
        int IDP;
        const char* DE;
        bool Granted;
    } const cases[] = {
        {1, "PRA", true},  {1, "WS", true},   {1, "II", true},  {5, "SB", true},   {5, "RR", true},
        {7, "SB", true},   {7, "PRA", true},  {7, "SDB", true}, {11, "WS", true},  {11, "SES", true},
        {31, "AKD", true}, {31, "KFT", true}, {1, "SKA", false}, {5, "PRA", false}, {7, "WS", false},
        {11, "SB", false}, {31, "UDD", false}, {1, "pra", false}, {2, "PRA", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPravo::AdminRight(c.IDP, c.DE), c.Granted) << c.IDP << " " << c.DE;
}

}  // namespace
