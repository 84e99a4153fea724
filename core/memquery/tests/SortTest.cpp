// The local sort of the in-memory query on each engine's rows.

#include "MemQueryKit.h"

#include "Forms.h"
#include "KelErrorCode.h"
#include "SqlLiterals.h"
#include "KelErrors.h"
#include "Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using memtest::Loaded;
using memtest::NamesTable;
using memtest::Visible;
using testkit::ErrorCode;

std::string SortedBy(TQueryMemOnly& q, const std::string& order, int column) {
    q.sOrderBy = order;
    EXPECT_TRUE(q.SortByKeyList());
    return Visible(q, column);
}

TEST(LocalSort, CzechNamesInTheOrderOfTheEngine) {
    const std::string t = NamesTable({"ikona", "chata", "hora"});
    Loaded m("SELECT ID, NAZEV FROM " + t);
    EXPECT_EQ(SortedBy(m.mem, "NAZEV", 1), "hora,chata,ikona");
    EXPECT_EQ(SortedBy(m.mem, "NAZEV DESC", 1), "ikona,chata,hora");
}

// The same order as the engine's ORDER BY: the library's collation on the
// SQLBase kinds, the database's Czech collation on Firebird. Texts that an
// engine holds equal (Chata and chata) it may give in either order.
TEST(LocalSort, AgreesWithTheEnginesOrderBy) {
    std::vector<std::string> words = {
        "žena", "zebra", "Zdeněk", "řeka", "rak", "Rak", "šum", "sova", "tón", "noc", "čaj", "Čaj", "cukr",
        "chata", "CHATA", "hora", "ikona", "dům", "Ábel", "abeceda", "Abeceda", "ab", "a b", "100", "2", "Ó",
        "óda", "úl", "ůl", "uzel", "ěb", "eb", "Ebena", "x-y", "xy", "čeřen", "cesta",
    };
    // The system's order keeps ď, ť and ň as letters of their own after d,
    // t and n; Firebird's Czech collation (PXW_CSY) takes them as accented
    // d, t and n, so there the two orders differ for them.
    if (!dbtest::IsFirebird())
        words.insert(words.end(), {"ďábel", "ťuk", "ňadro"});
    const std::string t = NamesTable(words);
    Loaded m("SELECT ID, NAZEV FROM " + t);
    EXPECT_EQ(SortedBy(m.mem, "NAZEV", 1), dbtest::Column0("SELECT NAZEV FROM " + t + " ORDER BY NAZEV"));
    EXPECT_EQ(SortedBy(m.mem, "NAZEV DESC", 1), dbtest::Column0("SELECT NAZEV FROM " + t + " ORDER BY NAZEV DESC"));
}

std::string PricesTable() {
    const std::string t = dbtest::NewTable("ID INTEGER, SKUPINA INTEGER, CENA " + dbtest::DecimalType(10, 2) +
                                           ", DATUM DATE, N INTEGER");
    dbtest::Exec({
        "INSERT INTO " + t + " VALUES (1, 2, 10.5, NULL, 2147483647)",
        "INSERT INTO " + t + " VALUES (2, 1, 7, " + DateToSqlLiteral(EncodeDate(2020, 5, 1)) + ", -2147483647)",
        "INSERT INTO " + t + " VALUES (3, 2, 99, " + DateToSqlLiteral(EncodeDate(2019, 5, 1)) + ", 0)",
        "INSERT INTO " + t + " VALUES (4, 1, 8.25, " + DateToSqlLiteral(EncodeDate(2021, 5, 1)) + ", 5)",
        "INSERT INTO " + t + " VALUES (5, 2, 10.5, " + DateToSqlLiteral(EncodeDate(2018, 5, 1)) + ", -5)",
    });
    return t;
}

TEST(LocalSort, KeysOfEveryTypeInTheirDirections) {
    Loaded m("SELECT ID, SKUPINA, CENA, DATUM, N FROM " + PricesTable() + " ORDER BY ID");
    struct Case {
        const char* order;
        const char* ids;
    } cases[] = {
        {"SKUPINA, CENA DESC, ID", "4,2,3,1,5"},
        {"SKUPINA ASC, CENA DESC, ID DESC", "4,2,3,5,1"},
        {"CENA, ID", "2,4,1,5,3"},
        {"DATUM", "1,5,3,2,4"},  // an empty date first
        {"DATUM DESC", "4,2,3,5,1"},
        {"N", "2,5,3,4,1"},  // numbers far apart compare by their sign
        {"N DESC", "1,4,3,5,2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortedBy(m.mem, c.order, 0), c.ids) << c.order;
}

TEST(LocalSort, ThePositionStaysWhereItWas) {
    Loaded m("SELECT ID, SKUPINA, CENA, DATUM, N FROM " + PricesTable() + " ORDER BY ID");
    ASSERT_EQ(m.mem.FetchRow(1), fsRow);
    int fetched = 0;
    TQueryLinkRec link;
    link.RowFetched = [&] { ++fetched; };
    m.mem.AddLink(&link);
    SortedBy(m.mem, "N DESC", 0);
    EXPECT_EQ(m.mem.RowNo, 2);
    EXPECT_EQ(m.mem.Columns(0)->AsInteger(), 4);  // another record at the same place
    EXPECT_EQ(fetched, 0);
    EXPECT_FALSE(m.mem.GetStore().Page.ReadOnly);
    m.mem.RemoveLink(&link);

    // An unknown column changes nothing.
    m.mem.sOrderBy = "N, NIC";
    EXPECT_EQ(ErrorCode([&] { m.mem.SortByKeyList(); }), 20012);
    EXPECT_THROW(m.mem.SortByKeyList(), EQueryError);
    EXPECT_EQ(Visible(m.mem, 0), "1,4,3,5,2");
    m.mem.sOrderBy.clear();
    EXPECT_FALSE(m.mem.SortByKeyList());
    std::string many = "N";
    for (int i = 0; i < 254; ++i)
        many += ",N";
    m.mem.sOrderBy = many;
    EXPECT_EQ(ErrorCode([&] { m.mem.SortByKeyList(); }), 20306);
}

TEST(LocalSort, AnEmptyQueryStaysAsItIs) {
    Loaded m("SELECT ID, SKUPINA FROM " + PricesTable() + " WHERE ID > 99");
    EXPECT_EQ(SortedBy(m.mem, "SKUPINA", 0), "");
    EXPECT_EQ(m.mem.RowNo, 0);
    EXPECT_TRUE(m.mem.Active);
}

TEST(LocalSort, SetAsideRowsKeepTheirPlace) {
    Loaded m("SELECT ID, SKUPINA, CENA, DATUM, N FROM " + PricesTable() + " ORDER BY ID");
    m.mem.sWhere = "SKUPINA = 2";
    m.mem.ApplyLocalFilter();
    // The filter closed the query; the sort has no current row to keep.
    EXPECT_EQ(SortedBy(m.mem, "N", 0), "5,3,1");
    m.mem.GetStore().Unfilter();
    EXPECT_EQ(Visible(m.mem, 0), "5,3,1,4,2");
}

// A sort dialog that the window's event creates: it answers as told and
// counts the orders it was asked to store.
class AnsweringSortDialog : public TForm {
public:
    AnsweringSortDialog(TComponent* owner, int answer, int& saved) : TForm(owner), FAnswer(answer), FSaved(saved) {}
    int ShowModal() override { return FAnswer; }
    void WndProc(TMessage& message) override {
        if (message.Msg == WM_SAVESORT)
            ++FSaved;
        else
            TForm::WndProc(message);
    }

private:
    int FAnswer;
    int& FSaved;
};

TEST(LocalSort, TheSortDialogSortsStoresAndFindsTheRowAgain) {
    Loaded m("SELECT ID, SKUPINA, CENA, DATUM, N FROM " + PricesTable() + " ORDER BY ID");
    ASSERT_EQ(m.mem.FetchRow(3), fsRow);  // ID 4
    int answer = mrOk;
    int saved = 0;
    std::string chosen = "CENA DESC, ID";
    m.mem.OnSortCreate = [&](TObject* sender, TForm*& form, std::string& order, std::string& info) {
        EXPECT_EQ(sender, &m.mem);
        form = Create<AnsweringSortDialog>(nullptr, answer, saved);
        order = chosen;
        info = "Cena";
    };
    std::vector<TQueryProcType> populated;
    m.mem.OnGridPopulate = [&](TObject*, TQueryProcType kind) { populated.push_back(kind); };
    EXPECT_TRUE(m.mem.ExecSortDialog());
    EXPECT_EQ(Visible(m.mem, 0), "3,1,5,4,2");
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(populated, (std::vector<TQueryProcType>{qptSortProc}));
    EXPECT_EQ(m.mem.Columns(0)->AsInteger(), 4);  // the same record, found by its keys
    EXPECT_EQ(m.mem.RowNo, 4);
    EXPECT_EQ(m.mem.sSortInfo, "Cena");

    answer = mrCancel;
    chosen = "ID";
    EXPECT_FALSE(m.mem.ExecSortDialog());
    EXPECT_EQ(Visible(m.mem, 0), "3,1,5,4,2");
    EXPECT_EQ(saved, 1);
    m.mem.OnSortCreate = nullptr;
    EXPECT_EQ(ErrorCode([&] { m.mem.ExecSortDialog(); }), 20099);
}

}  // namespace
