// FindValue and LocateRow over results the engine ordered.

#include "EngineDb.h"

#include "DateTime.h"
#include "KelErrorCode.h"
#include "Forms.h"
#include "cKelDb.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dbtest::QueryOnDb;
using testkit::ErrorCode;

// Czech words whose order needs the collation: ch after h, č after c,
// accents after their letter, Ř and Š and Ž letters of their own.
const char* const kWords[] = {"Žába", "chata", "Cibule", "čaj", "hrad", "Hrách", "Chrudim", "Ábel", "ahoj",
                              "řeka", "Šimon", "sova", "zebra", "dub", "Eva", "Ivan", "cesta", "chléb"};

// A table of the 18 words in the mixed order of kWords, so that a sorted result can come only from
// the engine. N and D repeat on purpose, which gives the searches runs of equal values to find the
// start of.
struct Words {
    Words() {
        table = dbtest::NewTable("ID INTEGER, W VARCHAR(20), N INTEGER, D DATE");
        int id = 0;
        std::vector<std::string> rows;
        for (const char* w : kWords) {
            ++id;
            // Firebird takes a quoted ISO date, the other engine an unquoted day.month.year. Word
            // 7 gets N = 7 % 4 = 3 and the day 10 + 7 % 5 = 12.
            const std::string date = dbtest::IsFirebird() ? "'2020-01-" + std::to_string(10 + id % 5) + "'"
                                                          : std::to_string(10 + id % 5) + ".1.2020";
            rows.push_back("INSERT INTO " + table + " VALUES (" + std::to_string(id) + ", '" + w + "', " +
                           std::to_string(id % 4) + ", " + date + ")");
        }
        dbtest::Exec(rows);
    }
    // The words as the engine orders them.
    std::vector<std::string> Ordered(const std::string& order) const {
        // The engine's own order serves as the expected result, so no test has to repeat the
        // collation rules in C++.
        std::vector<std::string> all;
        QueryOnDb q;
        q->SetSQL("SELECT W FROM " + table + " ORDER BY " + order);
        for (auto s = q->Execute(); s == fsRow; s = q->Fetch())
            all.push_back(q->Columns(0)->GetAsString());
        return all;
    }
    std::string table;
};

// Returns -1 for a missing word, the same answer FindValue gives for no match. Pass only words
// from kWords, or two misses would compare as equal.
int IndexOf(const std::vector<std::string>& v, const std::string& s) {
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] == s)
            return static_cast<int>(i);
    return -1;
}

TEST(Search, FindValueFindsEveryWordInBothDirections) {
    Words words;
    for (bool ascending : {true, false}) {
        // The last argument of FindValue has to agree with the ORDER BY, since it tells the search
        // which way the values run.
        const std::vector<std::string> order = words.Ordered(ascending ? "W" : "W DESC");
        ASSERT_EQ(order.size(), std::size(kWords));
        QueryOnDb q;
        q->SetSQL("SELECT W FROM " + words.table + " ORDER BY W" + (ascending ? "" : " DESC"));
        q->Execute();
        // The searches start from row 4 in the middle of the result. RowNo 5 after the loop shows
        // that neither hits nor misses move the current row.
        q->FetchRow(4);
        for (const std::string& w : order) {
            EXPECT_EQ(q->FindValue(*q->Columns(0), w, false, false, false, ascending), IndexOf(order, w))
                << w << (ascending ? " asc" : " desc");
        }
        EXPECT_EQ(q->FindValue(*q->Columns(0), "Xaver", false, false, false, ascending), -1);
        EXPECT_EQ(q->RowNo, 5);  // the current row stays
        EXPECT_EQ(q->Columns(0)->GetAsString(), order[4]);
    }
}

TEST(Search, FindValueByPrefixGivesTheFirstMatch) {
    Words words;
    const std::vector<std::string> order = words.Ordered("W");
    QueryOnDb q;
    q->SetSQL("SELECT W FROM " + words.table + " ORDER BY W");
    q->Execute();
    // "ch" is one letter: chata, chléb and Chrudim follow hrad and Hrách.
    const int chata = IndexOf(order, "chata");
    EXPECT_EQ(q->FindValue(*q->Columns(0), "ch", true, true, false, true), chata);
    EXPECT_EQ(q->FindValue(*q->Columns(0), "CH", true, true, false, true), chata);
    EXPECT_EQ(q->FindValue(*q->Columns(0), "chr", true, true, false, true), IndexOf(order, "Chrudim"));
    // "c" has to give cesta: chata sorts later under ch, and čaj begins with a different letter.
    EXPECT_EQ(q->FindValue(*q->Columns(0), "c", true, true, false, true), IndexOf(order, "cesta"));
    EXPECT_EQ(q->FindValue(*q->Columns(0), "ž", true, true, false, true), IndexOf(order, "Žába"));
    EXPECT_EQ(q->FindValue(*q->Columns(0), "q", true, true, false, true), -1);

    QueryOnDb desc;
    desc->SetSQL("SELECT W FROM " + words.table + " ORDER BY W DESC");
    desc->Execute();
    const std::vector<std::string> reversed = words.Ordered("W DESC");
    // In descending order the run of ch words is turned round, so its first row is Chrudim, which
    // is the last one in ascending order.
    EXPECT_EQ(desc->FindValue(*desc->Columns(0), "ch", true, true, false, false), IndexOf(reversed, "Chrudim"));
}

TEST(Search, FindValueOnNumbersAndDates) {
    Words words;
    QueryOnDb q;
    q->SetSQL("SELECT N, D FROM " + words.table + " ORDER BY N, D");
    q->Execute();
    // N is 0 in four rows and 1 in five, so the first 2 stands at row 9. The row before must still
    // hold 1, which proves that the search found the start of the run.
    const int first2 = q->FindValue(*q->Columns(0), "2", false, false, false, true);
    ASSERT_GE(first2, 1);
    q->FetchRow(first2 - 1);
    EXPECT_EQ(q->Columns(0)->AsInteger(), 1);
    q->FetchRow(first2);
    EXPECT_EQ(q->Columns(0)->AsInteger(), 2);
    // Text that cannot be a number is an error, not a miss. The same goes for dates below:
    // 1.1.1990 is a valid date and gives -1, while "zítra" raises 20009.
    EXPECT_EQ(ErrorCode([&] { q->FindValue(*q->Columns(0), "dva", false, false, false, true); }), 20015);

    QueryOnDb dates;
    dates->SetSQL("SELECT D FROM " + words.table + " ORDER BY D");
    dates->Execute();
    EXPECT_EQ(dates->FindValue(*dates->Columns(0), "10.01.2020", false, false, false, true), 0);
    EXPECT_EQ(dates->FindValue(*dates->Columns(0), "1.1.1990", false, false, false, true), -1);
    EXPECT_EQ(ErrorCode([&] { dates->FindValue(*dates->Columns(0), "zítra", false, false, false, true); }), 20009);

    // A result without rows must answer -1 even though there is no row to start from.
    QueryOnDb empty;
    empty->SetSQL("SELECT W FROM " + words.table + " WHERE ID < 0");
    empty->Execute();
    EXPECT_EQ(empty->FindValue(*empty->Columns(0), "a", false, false, false, true), -1);
}

TEST(Search, LocateRowMatchesEveryKey) {
    Words words;
    QueryOnDb q;
    // The directions handed to LocateRow, "DA", mirror this ORDER BY letter for letter. N repeats
    // in four or five rows, so only N and W together name a single row.
    q->SetSQL("SELECT N, W, D FROM " + words.table + " ORDER BY N DESC, W");
    q->Execute();
    std::vector<std::pair<int, std::string>> rows;
    for (auto s = q->First(); s == fsRow; s = q->Fetch())
        rows.emplace_back(q->Columns(0)->AsInteger(), q->Columns(1)->GetAsString());
    q->FetchRow(3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string values = std::to_string(rows[i].first) + ";" + rows[i].second;
        EXPECT_EQ(q->LocateRow("N;W", values, ';', false, "DA"), static_cast<int>(i)) << values;
        // Columns may also be given by their position in the select list, counted from 1.
        EXPECT_EQ(q->LocateRow("1;2", values, ';', false, "DA"), static_cast<int>(i)) << values;
    }
    EXPECT_EQ(q->LocateRow("N;W", "1;Nikdo", ';', false, "DA"), -1);
    // With N descending, the four rows holding 3 come first, and the first of them is row 0. RowNo
    // stays 4 from FetchRow(3), so locating does not move the query either.
    EXPECT_EQ(q->LocateRow("N", "3", ';', false, "D"), 0);
    EXPECT_EQ(q->RowNo, 4);
    // Each kind of bad request has its own code: no columns, two columns with one value, a
    // direction other than A or D, text for a number, an unknown column and text for a date. None
    // of them may pass as -1, which is kept for a row that is not there.
    EXPECT_EQ(ErrorCode([&] { q->LocateRow("", "", ';', false, ""); }), 20018);
    EXPECT_EQ(ErrorCode([&] { q->LocateRow("N;W", "1", ';', false, "DA"); }), 20019);
    EXPECT_EQ(ErrorCode([&] { q->LocateRow("N", "1", ';', false, "X"); }), 20020);
    EXPECT_EQ(ErrorCode([&] { q->LocateRow("N", "jedna", ';', false, "D"); }), 20008);
    EXPECT_EQ(ErrorCode([&] { q->LocateRow("CENA", "1", ';', false, "A"); }), 20012);
    EXPECT_EQ(ErrorCode([&] { q->LocateRow("D", "zítra", ';', false, "A"); }), 20009);
}

TEST(Search, LocateRowIgnoringCase) {
    Words words;
    const std::vector<std::string> order = words.Ordered("W");
    QueryOnDb q;
    q->SetSQL("SELECT W FROM " + words.table + " ORDER BY W");
    q->Execute();
    // Only the fourth argument differs between the two calls: "hrách" reaches the stored "Hrách"
    // when case is ignored and finds nothing otherwise.
    EXPECT_EQ(q->LocateRow("W", "hrách", ';', true, "A"), IndexOf(order, "Hrách"));
    EXPECT_EQ(q->LocateRow("W", "hrách", ';', false, "A"), -1);
}

TEST(Search, AnInterruptibleSearchSurvivesItsQueryBeingFreed) {
    Words words;
    auto q = std::make_unique<QueryOnDb>();
    (*q)->SetSQL("SELECT W FROM " + words.table + " ORDER BY W");
    (*q)->Execute();
    // The hook lambda captures nothing, so it reaches the local q through this static pointer.
    static std::unique_ptr<QueryOnDb>* owner = nullptr;
    owner = &q;
    const TProcessMessagesProc saved = ProcessMessagesHook;
    ProcessMessagesHook = [] { owner->reset(); };  // the window closes meanwhile
    // Taken before the search, because the hook empties q during the call. Once FindValue returns,
    // query points to a freed object and only the result may be looked at.
    TGuptaQuery* query = q->Query.get();
    EXPECT_EQ(query->FindValue(*query->Columns(0), "sova", false, false, true, true), -1);
    // The hook is global, so it is put back before the next test runs. The empty q then confirms
    // that the hook was really called during the search.
    ProcessMessagesHook = saved;
    EXPECT_EQ(q, nullptr);
}

// Tells when the component it watches is freed.
class FreeWatch : public TComponent {
public:
    // Asks the watched component to announce its end to this one. The watch has no owner, so it
    // outlives the form that the test frees.
    explicit FreeWatch(TComponent* watched) : TComponent(nullptr) { watched->FreeNotification(this); }
    bool freed = false;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // The component is not compared, since a watch registers with just one.
        if (operation == opRemove)
            freed = true;
    }
};

TEST(Search, AWindowClosedDuringASearchTakesItsQueryAlong) {
    Words words;
    TForm* form = Create<TForm>(nullptr);
    // The form owns both the database and the query and frees them with itself, so the test
    // deletes neither. After the search returns, form, db and q must not be used.
    auto* db = new TKelDatabase(form);
    auto* q = new TGuptaQuery(form);
    q->SetDatabase(db);
    q->SetSQL("SELECT W FROM " + words.table + " ORDER BY W");
    q->Execute();
    FreeWatch watch(form);
    form->Release();  // freed by the messages the search lets run
    EXPECT_EQ(q->FindValue(*q->Columns(0), "sova", false, false, true, true), -1);
    EXPECT_TRUE(watch.freed);
}

TEST(Search, AnInterruptibleSearchFinishesWithTheTextTypedLast) {
    Words words;
    const std::vector<std::string> order = words.Ordered("W");
    QueryOnDb q;
    q->SetSQL("SELECT W FROM " + words.table + " ORDER BY W");
    q->Execute();
    static TGuptaQuery* query = nullptr;
    static int inner = 0;
    query = q.Query.get();
    // Static variables keep their values between runs in one process, so the counter is reset for
    // a repeated test.
    inner = 0;
    // A key typed while the search runs asks again; the outer search takes it up.
    const TProcessMessagesProc saved = ProcessMessagesHook;
    ProcessMessagesHook = [] {
        // The hook may run many times during one search; the counter lets only the first call ask
        // for another word. That inner call returns -1 at once and leaves its text to the outer
        // search, which answers for "zebra" although it was started with "ahoj".
        if (inner++ == 0) {
            EXPECT_EQ(query->FindValue(*query->Columns(0), "zebra", false, false, true, true), -1);
        }
    };
    EXPECT_EQ(q->FindValue(*q->Columns(0), "ahoj", false, false, true, true), IndexOf(order, "zebra"));
    ProcessMessagesHook = saved;
    EXPECT_FALSE(q->SearchBusy);
}

}  // namespace
