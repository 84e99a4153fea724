// Opening lists from the cache and the database, finding codes in them,
// re-reading stale lists, code prefixes and the messages of failed writes.

#include "WorkContext.h"

#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "cMOQuery.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testkit;

// Units of measure with Czech letters beside the demo's own: "ch" sorts
// after "h", "č" after "c" and so on.
const char* const kCzechUnits[] = {"č", "ch", "chl", "cl", "h", "ř", "řez", "š", "šk", "ž", "žok", "z", "i", "dm"};

class OpenLists : public WorkContextTest {
protected:
    static void SetUpTestSuite() {
        RenewWorkDatabase();
        for (const char* unit : kCzechUnits)
            WorkExec(std::string("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('") + unit + "', 'jednotka " + unit + "')");
    }

    TCiselnikEnvironment& Env() { return RequireCiselnikEnvironment(); }

    static std::unique_ptr<TCiselnik> Units(const std::string& direction = "ASC") {
        auto d = std::make_unique<TCiselnik>();
        d->SetTableCode("KDMJ");
        d->SetSelectColumns("KDMJ,NZKDMJ");
        d->SetTableTemplate("KDMJ#");
        d->SetOrderBy("KDMJ");
        d->SetOrderDirection(direction);
        return d;
    }

    // The codes of the open list in its order.
    std::vector<std::string> ListedCodes() {
        std::vector<std::string> codes;
        TGuptaQueryZakl& query = *Env().CurrentList->Query;
        const int rows = query.RowCount();
        for (int row = 0; row < rows; ++row) {
            query.FetchRow(row);
            codes.push_back(query.FieldByName(Env().CurrentList->KeyColumn).GetAsString());
        }
        return codes;
    }
};

TEST_F(OpenLists, TwoDescriptorsOfOneTableShareTheList) {
    auto first = Units();
    auto second = Units();
    Env().OpenList(first.get());
    TCiselnikZaklad* list = Env().CurrentList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Env().CurrentListName, "KDMJ");
    EXPECT_EQ(list->KeyColumn, "KDMJ");
    const int all = Env().GetRecordCount(first.get());
    Env().OpenList(second.get());
    EXPECT_EQ(Env().CurrentList, list);
    EXPECT_EQ(Env().OpenListCount(), 1);
    // Another condition on the second descriptor reads the shared list again.
    second->SetWhere("KDMJ LIKE 'ch%'");
    EXPECT_EQ(Env().GetRecordCount(second.get()), 2);
    EXPECT_EQ(Env().CurrentList, list);
    EXPECT_EQ(list->Where, "KDMJ LIKE 'ch%'");
    // A change of the columns or the order alone reads nothing again.
    first->SetWhere("KDMJ LIKE 'ch%'");
    first->SetOrderBy("NZKDMJ");
    EXPECT_EQ(Env().GetRecordCount(first.get()), 2);
    first->SetWhere("");
    EXPECT_EQ(Env().GetRecordCount(first.get()), all);
}

TEST_F(OpenLists, OrderedSearchFindsEveryCodeInTheEnginesOrder) {
    for (const char* direction : {"ASC", "DESC"}) {
        auto units = Units(direction);
        Env().OpenList(units.get());
        const std::vector<std::string> codes = ListedCodes();
        ASSERT_GE(codes.size(), 20u);
        for (std::size_t row = 0; row < codes.size(); ++row)
            EXPECT_EQ(Env().LocateCode(units.get(), codes[row], false, false), static_cast<int>(row))
                << direction << " " << codes[row];
        for (const char* missing : {"x", "čz", "a", "ža", "chla"})
            EXPECT_EQ(Env().LocateCode(units.get(), missing, false, false), -1) << direction << " " << missing;
        Env().CloseAllLists();
    }
}

TEST_F(OpenLists, PrefixAndSequentialSearch) {
    auto units = Units();
    Env().OpenList(units.get());
    const std::vector<std::string> codes = ListedCodes();
    const auto rowOf = [&](const std::string& code) {
        return static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
    };
    const int kr = Env().LocateCode(units.get(), "kr", true, false);
    EXPECT_EQ(kr, rowOf("krab"));
    EXPECT_EQ(Env().LocateCode(units.get(), "kr", false, false), -1);

    // Sorted by name, the codes are searched row by row.
    auto byName = Units();
    byName->SetOrderBy("NZKDMJ");
    byName->SetSequentialSearch(1);
    byName->SetWhere("KDMJ <> 'g'");
    Env().OpenList(byName.get());
    const std::vector<std::string> named = ListedCodes();
    const auto namedRowOf = [&](const std::string& code) {
        return static_cast<int>(std::find(named.begin(), named.end(), code) - named.begin());
    };
    EXPECT_EQ(Env().LocateCode(byName.get(), "řez", false, false), namedRowOf("řez"));
    EXPECT_EQ(Env().LocateCode(byName.get(), "kr", false, false), -1);
    EXPECT_EQ(Env().LocateCode(byName.get(), "kra", true, false), namedRowOf("krab"));
    byName->SetCompressedSearch(1);
    EXPECT_EQ(Env().LocateCode(byName.get(), "ŘEZ", false, false), namedRowOf("řez"));
    // The key-column override is searched when asked.
    byName->SetKeyColumn("NZKDMJ");
    Env().CloseAllLists();
    EXPECT_EQ(Env().LocateCode(byName.get(), "JEDNOTKA ŽOK", false, true), namedRowOf("žok"));
}

TEST_F(OpenLists, LookupOfOneColumn) {
    auto units = Units();
    std::string name;
    Env().LookupValue(units.get(), "žok", "NZKDMJ", false, name);
    EXPECT_EQ(name, "jednotka žok");
    Env().LookupValue(units.get(), "nic", "NZKDMJ", false, name);
    EXPECT_EQ(name, "");
    Env().LookupValue(units.get(), "nic", "NZKDMJ", true, name);
    Env().OpenList(units.get());
    const std::vector<std::string> codes = ListedCodes();
    std::string firstName;
    Env().LookupValue(units.get(), codes.front(), "NZKDMJ", false, firstName);
    EXPECT_EQ(name, firstName);
}

TEST_F(OpenLists, ChangesDropTheListsOrMarkThemStaleWhileABrowserIsOpen) {
    auto units = Units();
    const int before = Env().GetRecordCount(units.get());
    Env().InvalidateListsOf("kdmj");
    EXPECT_EQ(Env().OpenListCount(), 0);

    EXPECT_EQ(Env().GetRecordCount(units.get()), before);
    WorkExec("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('ar', 'ar')");
    BrowserOpen = true;
    Env().InvalidateListsOf("KDMJ");
    BrowserOpen = false;
    EXPECT_EQ(Env().OpenListCount(), 1);
    EXPECT_TRUE(Env().IsListStale("KDMJ"));
    EXPECT_FALSE(Env().IsListStale("KDME"));
    EXPECT_EQ(Env().GetRecordCount(units.get()), before + 1) << "a stale list is read again at its opening";
    EXPECT_FALSE(Env().IsListStale("KDMJ"));
    WorkExec("DELETE FROM KDMJ WHERE KDMJ = 'ar'");
    Env().InvalidateListsOf("KDMJ");
}

TEST_F(OpenLists, LiteralRowsReplaceOrJoinTheDatabaseRows) {
    auto literal = Units();
    literal->LiteralRows.Add("A;Ano");
    literal->LiteralRows.Add("N;Ne");
    EXPECT_EQ(Env().GetRecordCount(literal.get()), 2);
    std::string name;
    Env().LookupValue(literal.get(), "N", "NZKDMJ", false, name);
    EXPECT_EQ(name, "Ne");
    Env().CloseAllLists();

    auto merged = Units();
    merged->SetMergeLiteralRows(1);
    merged->LiteralRows.Add("chm;literal");
    merged->SetCodeColumn(" KDMJ ");
    auto plain = Units();
    const int rows = Env().GetRecordCount(plain.get());
    Env().CloseAllLists();
    EXPECT_EQ(Env().GetRecordCount(merged.get()), rows + 1);
    Env().OpenList(merged.get());
    const std::vector<std::string> codes = ListedCodes();
    const auto at = std::find(codes.begin(), codes.end(), "chm");
    ASSERT_NE(at, codes.end());
    EXPECT_EQ(*(at - 1), "chl") << "sorted in with the rest";
    EXPECT_EQ(Env().LocateCode(merged.get(), "chm", false, false), at - codes.begin());
}

TEST_F(OpenLists, AFailedOpeningCarriesItsCause) {
    TCiselnik d;
    d.SetTableCode("NIKDE");
    d.SetSelectColumns("A");
    d.SetTableTemplate("NIKDE");
    d.SetOrderBy("A");
    try {
        Env().OpenList(&d);
        FAIL() << "a missing table opened";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 21300);
        std::string codes;
        for (const TErrData& entry : e.Entries)
            codes += std::to_string(entry.Code) + " ";
        EXPECT_NE(codes.find("21301 21300"), std::string::npos) << codes;
        // A missing table is the server's error 601.
        EXPECT_NE(codes.find("601 21033 21301"), std::string::npos) << codes;
        EXPECT_EQ(Env().CurrentListName, "");
    }
    EXPECT_EQ(Env().OpenListCount(), 0);
    d.SetSelectColumns("");
    EXPECT_EQ(ErrorCode([&] { Env().OpenList(&d); }), 21300);
}

TEST_F(OpenLists, CodesThatAreLeftPartsOfOthers) {
    auto d = Units();
    for (const char* row : {"10;deset", "101;sto jedna", "20;dvacet"})
        d->LiteralRows.Add(row);
    struct Case {
        const char* Code;
        const char* Found;
    } const cases[] = {{"1", "10"}, {"10", "10"}, {"1015", "101"}, {"3", ""}, {"", "10"}, {"2", "20"}, {"205", "20"}};
    for (const Case& c : cases) {
        std::string found = "?";
        Env().CheckKeyPrefix(d.get(), c.Code, found);
        EXPECT_EQ(found, c.Found) << c.Code;
    }
}

TEST_F(OpenLists, WriteErrorsTheUserIsTold) {
    struct Case {
        const char* Name;
        std::function<void()> Raise;
        const char* Text;
    } const cases[] = {
        {"805", [] { ThrowSqlErrorByNumber(805, "dup"); }, "Kod již existuje."},
        {"382", [] { ThrowSqlErrorByNumber(382, "parent"); },
         "Některé zadávané hodnoty nemají klíč v nadřazené tabulce (382)."},
        {"341", [] { ThrowSqlErrorByNumber(341, "null"); }, "Nejsou vyplněny všechny položky"},
        {"321", [] { ThrowSqlErrorByNumber(321, "range"); }, "Hodnoty jsou mimo rozsah"},
        {"383", [] { ThrowSqlErrorByNumber(383, "used"); }, "Řádek v číselníku nelze smazat. Kód \"AB\" byl již použit."},
        {"another server error", [] { ThrowSqlErrorByNumber(999, "other"); }, nullptr},
        {"no server error", [] { throw EKel(21044); }, nullptr},
    };
    for (const Case& c : cases) {
        DialogRecorder boxes;
        try {
            c.Raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(Env().ReportSqlError(e, "AB"), c.Text != nullptr) << c.Name;
        }
        if (c.Text) {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.Name;
            EXPECT_EQ(boxes.Boxes()[0].Text, c.Text) << c.Name;
            EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgDlgType::mtInformation);
            EXPECT_EQ(boxes.Boxes()[0].Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK});
        } else {
            EXPECT_TRUE(boxes.Boxes().empty()) << c.Name;
        }
    }
}

}  // namespace
