// The listing as a reader takes it in: every number with the decimal comma,
// each value in its own column, an amount with the same text on both engines
// and in the grid, and empty statements answered as an empty editor is.
#include "TalkWindowFixture.h"

#include "CGDbGrid.h"
#include "SysStrings.h"

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace talktest;

// The cells of a listed line, cut by the header's underline: each cell ends
// where its underline's "," stands.
std::vector<std::string> Cells(const std::string& underline, const std::string& line) {
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t comma = underline.find(','); comma != std::string::npos;
         comma = underline.find(',', comma + 1)) {
        cells.push_back(from < line.size() ? line.substr(from, comma + 1 - from) : std::string());
        from = comma + 1;
    }
    return cells;
}

// A cell holds its value followed by at least one blank.
std::string Value(const std::string& cell) {
    EXPECT_FALSE(cell.empty());
    EXPECT_EQ(cell.back(), ' ') << "the value runs into the next column: '" << cell << "'";
    return TrimRight(cell);
}

// The values of each line of a listing: header, underline, rows, count.
std::vector<std::vector<std::string>> Listing(const Lines& out) {
    std::vector<std::vector<std::string>> rows;
    if (out.size() < 3) {
        ADD_FAILURE() << "no listing: " << (out.empty() ? std::string() : out.back());
        return rows;
    }
    EXPECT_EQ(out.back().rfind("Rows fetched ", 0), 0u) << out.back();
    for (std::size_t i = 2; i + 1 < out.size(); ++i) {
        std::vector<std::string> row;
        for (const std::string& cell : Cells(out[1], out[i]))
            row.push_back(Value(cell));
        rows.push_back(row);
    }
    return rows;
}

const char* DoubleType() { return "DOUBLE PRECISION"; }

class TalkListing : public TalkWindow {};

TEST_F(TalkListing, EveryNumberOfAListingHasTheDecimalComma) {
    ConnectToDemo();
    ASSERT_EQ(Run(std::string("create table NUMS (D DECIMAL(15,2), D4 DECIMAL(15,4), F ") + DoubleType() +
                  ", CENA DECIMAL(15,2), I INTEGER)"),
              Lines{"Command executed"});
    for (const char* values : {"(1234567.89, -0.0001, 0.1, 1000.50, 7)", "(5, 12345678901.2345, 2.5, 368.25, 8)"})
        ASSERT_EQ(Run(std::string("insert into NUMS (D, D4, F, CENA, I) values ") + values),
                  Lines{"Command executed"});
    const struct {
        const char* Expression;
        const char* Sql;    // the expression over NUMS, or empty for the expression itself
    } cases[] = {
        {"D", ""},         {"D / 3", ""},   {"D * 3", ""},     {"F", ""},           {"F / 2", ""},
        {"F * 2", ""},     {"1.0 / 3", ""}, {"D4 / 3", ""},    {"D4", ""},          {"D + F", ""},
        {"D - 0.5", ""},   {"-D", ""},      {"I / 2", ""},     {"I / 2.0", ""},     {"I * 0.5", ""},
        {"CENA / I", ""},  {"(D + 1) / 4", ""}, {"@abs(D / -3)", ""},
        {"sum(CENA) / 2", "select sum(CENA) / 2 from NUMS"},
        {"avg(CENA)", "select avg(CENA) from NUMS"},
        {"sum(F) / 3", "select sum(F) / 3 from NUMS"},
        {"max(D) / 7", "select max(D) / 7 from NUMS"},
    };
    for (const auto& c : cases) {
        const std::string sql =
            *c.Sql ? std::string(c.Sql) : std::string("select ") + c.Expression + " from NUMS order by I";
        const auto rows = Listing(Run(sql));
        ASSERT_FALSE(rows.empty()) << sql;
        for (const auto& row : rows) {
            ASSERT_EQ(row.size(), 1u) << sql;
            EXPECT_EQ(row[0].find('.'), std::string::npos) << sql << " prints " << row[0];
            EXPECT_FALSE(row[0].empty()) << sql;
        }
    }

    // The figures the listing names, on both engines: the exact numbers of
    // Firebird are cut to their scale, SQLite's quotients are real numbers.
    const auto rows = Listing(Run("select D, D * 3, F, F * 2, D / 5 from NUMS where I = 7"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1234567,89", "3703703,67", "0,1", "0,2",
                                                 kFirebird ? "246913,57" : "246913,578"}));
    const auto total = Listing(Run("select sum(CENA) / 2, avg(CENA) from NUMS"));
    ASSERT_EQ(total.size(), 1u);
    EXPECT_EQ(total[0], (std::vector<std::string>{kFirebird ? "684,37" : "684,375", "684,37"}));
    // An amount divided that the engine keeps as a whole number (5.00) is
    // still divided as an amount.
    const auto five = Listing(Run("select D / 2 from NUMS where I = 8"));
    ASSERT_EQ(five.size(), 1u);
    EXPECT_EQ(five[0][0], kFirebird ? "2,50" : "2,5");
    // Whole numbers divide whole, as both servers divide them.
    EXPECT_EQ(Listing(Run("select I / 2 from NUMS where I = 7"))[0][0], "3");
    EXPECT_EQ(Run("drop table NUMS"), Lines{"Command executed"});
}

// A table of two rows for the computed columns: whole numbers, amounts and
// real numbers.
void CreateComputedTable(const std::function<Lines(const std::string&)>& run) {
    ASSERT_EQ(run(std::string("create table CNUMS (I INTEGER, D DECIMAL(15,2), F ") + DoubleType() + ")"),
              Lines{"Command executed"});
    for (const char* values : {"(7, 1234567.89, 0.1)", "(8, 5, 2.5)"})
        ASSERT_EQ(run(std::string("insert into CNUMS (I, D, F) values ") + values), Lines{"Command executed"});
}

// Columns whose type only the expression tells: each engine prints them
// alike, by the type of their values.
const struct {
    const char* Expression;
    std::vector<std::string> Shown;  // of the rows I = 7 and I = 8
} kComputed[] = {
    {"case when 1 = 1 then 2.5 end", {"2,5", "2,5"}},
    {"case when I = 7 then D else 0 end", {"1234567,89", "0,00"}},
    {"case when I = 7 then 0.5 else I end", {"0,5", "8,0"}},
    {"case I when 8 then null else D end", {"1234567,89", ""}},
    {"case when I = 7 then 'a' else 'bb' end", {"a", "bb"}},
    {"(select max(D) from CNUMS)", {"1234567,89", "1234567,89"}},
    {"(select max(F) from CNUMS)", {"2,5", "2,5"}},
    {"(select count(*) from CNUMS)", {"2", "2"}},
    {"(select sum(D) from CNUMS C2 where C2.I <= CNUMS.I)", {"1234567,89", "1234572,89"}},
    {"cast(I as decimal(10,2))", {"7,00", "8,00"}},
    {"coalesce(D, 0)", {"1234567,89", "5,00"}},
    {"abs(D - 2000000)", {"765432,11", "1999995,00"}},
};

TEST_F(TalkListing, ComputedColumnsPrintByTheTypeOfTheirValues) {
    ConnectToDemo();
    CreateComputedTable([&](const std::string& sql) { return Run(sql); });
    for (const auto& c : kComputed) {
        const std::string sql = std::string("select ") + c.Expression + ", I from CNUMS order by I";
        const Lines out = Run(sql);
        const auto rows = Listing(out);
        ASSERT_EQ(rows.size(), 2u) << sql;
        EXPECT_EQ((std::vector<std::string>{rows[0][0], rows[1][0]}), c.Shown) << sql;
        // The END of a CASE is no name of its column.
        EXPECT_NE(out[0].rfind("END", 0), 0u) << sql << ": " << out[0];
    }
    // Quotients in a computed column are numbers too, whatever their digits.
    for (const char* expression : {"case when I = 7 then D / 3 else 1 end", "(select max(D) / 7 from CNUMS)",
                                   "case when I = 8 then F / 3 end"}) {
        const std::string sql = std::string("select ") + expression + ", I from CNUMS order by I";
        for (const auto& row : Listing(Run(sql)))
            EXPECT_EQ(row[0].find('.'), std::string::npos) << sql << " prints " << row[0];
    }
    EXPECT_EQ(Run("drop table CNUMS"), Lines{"Command executed"});
}

TEST_F(TalkListing, DatesTimesAndAmountsStayInTheirColumns) {
    ConnectToDemo();
    ASSERT_EQ(Run("create table STAMPS (ID INTEGER, DMAK TIMESTAMP, TM TIME, DT DATE, CENA DECIMAL(15,2), "
                  "POZN VARCHAR(5))"),
              Lines{"Command executed"});
    const char* inserts[] = {
        "insert into STAMPS values (1, '29.02.2008 13:05:09', '13:05:09', '29.02.2008', 2.5, 'a')",
        "insert into STAMPS values (2, '31.12.1999 23:59:59', '00:00:01', '01.01.2000', 5, 'bb')",
        "insert into STAMPS values (3, '01.01.2024 00:00:00', '12:00:00', '15.06.2024', 1250000, 'ccc')",
        "insert into STAMPS values (4, NULL, NULL, NULL, -0.5, 'dddd')",
    };
    for (const char* insert : inserts)
        ASSERT_EQ(Run(insert), Lines{"Command executed"}) << insert;
    const Lines out = Run("select ID, DMAK, TM, DT, CENA, POZN from STAMPS order by ID");
    // SQLBase gives the milliseconds as well.
    const std::string fraction = kFirebird ? "" : ".000";
    const std::vector<std::vector<std::string>> expected = {
        {"1", "29.02.2008 13:05:09" + fraction, "13:05:09", "29.02.2008", "2,50", "a"},
        {"2", "31.12.1999 23:59:59" + fraction, "00:00:01", "01.01.2000", "5,00", "bb"},
        {"3", "01.01.2024 00:00:00" + fraction, "12:00:00", "15.06.2024", "1250000,00", "ccc"},
        {"4", "", "", "", "-0,50", "dddd"},
    };
    EXPECT_EQ(Listing(out), expected);
    EXPECT_EQ(Run("drop table STAMPS"), Lines{"Command executed"});
}

// The amounts of a DECIMAL column as the grid shows them: the same text as
// the listing's, on both engines.
class TalkListingGrid : public TalkWindow {
protected:
    bool GridOutput() const override { return true; }
};

TEST_F(TalkListingGrid, AmountsShowInTheGridAsTheListingPrintsThem) {
    ConnectToDemo();
    ASSERT_EQ(Run("create table AMOUNTS (ID INTEGER, HODNOTA DECIMAL(15,2), PODIL DOUBLE PRECISION)"),
              Lines{"Command executed"});
    const struct {
        const char* Value;
        const char* Shown;
    } amounts[] = {{"2.5", "2,50"}, {"5", "5,00"}, {"1250000", "1250000,00"}, {"-0.5", "-0,50"}};
    int id = 0;
    for (const auto& a : amounts)
        ASSERT_EQ(Run("insert into AMOUNTS values (" + std::to_string(++id) + ", " + a.Value + ", " + a.Value + " / 3)"),
                  Lines{"Command executed"});
    const std::string select = "select HODNOTA, PODIL, HODNOTA / 4 from AMOUNTS order by ID";
    EXPECT_TRUE(Run(select).empty());
    TGDbGrid* grid = form->grdOut;
    ASSERT_TRUE(grid->Visible());
    ASSERT_EQ(grid->RowCount() - grid->FixedRows(), 4);
    std::vector<std::vector<std::string>> shown;
    for (int r = 0; r < 4; ++r) {
        shown.emplace_back();
        for (int c = 0; c < 3; ++c)
            shown.back().push_back(Trim(grid->GetCells(grid->FixedCols() + c, grid->FixedRows() + r)));
    }
    form->chkGrid->SetChecked(false);
    const auto listed = Listing(Run(select));
    ASSERT_EQ(listed.size(), 4u);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(listed[static_cast<std::size_t>(r)][0], amounts[r].Shown);
    EXPECT_EQ(shown, listed);
    EXPECT_EQ(Run("drop table AMOUNTS"), Lines{"Command executed"});
}

TEST_F(TalkListingGrid, ComputedColumnsShowInTheGridAsTheListingPrintsThem) {
    ConnectToDemo();
    CreateComputedTable([&](const std::string& sql) { return Run(sql); });
    std::string select = "select ";
    for (const auto& c : kComputed)
        select += std::string(c.Expression) + ", ";
    select += "I from CNUMS order by I";
    EXPECT_TRUE(Run(select).empty());
    TGDbGrid* grid = form->grdOut;
    ASSERT_TRUE(grid->Visible());
    ASSERT_EQ(grid->RowCount() - grid->FixedRows(), 2);
    const int columns = static_cast<int>(std::size(kComputed));
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(Trim(grid->GetCells(grid->FixedCols() + c, grid->FixedRows() + r)),
                      kComputed[c].Shown[static_cast<std::size_t>(r)])
                << kComputed[c].Expression;
    EXPECT_EQ(Run("drop table CNUMS"), Lines{"Command executed"});
}

TEST_F(TalkListing, EmptyStatementsAreAnsweredAsAnEmptyEditorIs) {
    ConnectToDemo();
    // The lines a run added, with the caret where it is after typing them,
    // or at the start of the first line.
    const auto runLines = [&](const Lines& lines, bool caretAtStart) {
        TypeLines(lines);
        if (caretAtStart)
            form->Memo1->SetCaretPos({0, 0});
        const int before = form->meOut->Lines()->Count();
        CtrlEnter();
        // A message line broken before its 50th character goes on after a
        // blank: joined again here.
        std::string text;
        for (int i = before; i < form->meOut->Lines()->Count(); ++i) {
            const std::string line = form->meOut->Lines()->Strings(i);
            text += i > before && line.rfind(' ', 0) == 0 ? line.substr(1) : "|" + line;
        }
        return text;
    };
    const struct {
        Lines Text;
        bool CaretAtStart;
    } cases[] = {
        {{""}, false},      {{";;;"}, false},  {{";;;"}, true},         {{"; ;"}, false},
        {{"; -- x ;"}, false}, {{";"}, false}, {{"  ;  "}, false},     {{"/* nic */ ;"}, false},
        {{";", ";", ";"}, false}, {{"select 1 from KT;", ";"}, false},
    };
    for (const auto& c : cases) {
        const std::string answer = runLines(c.Text, c.CaretAtStart);
        EXPECT_EQ(answer.rfind("|Chyba 1001(", 0), 0u) << c.Text.front() << ": " << answer;
        EXPECT_NE(answer.find("prázdný příkaz"), std::string::npos) << c.Text.front() << ": " << answer;
    }
    // A statement between empty ones runs.
    EXPECT_EQ(Run(";select DRDK from KT where DRDK = 'FV'").back(), "Rows fetched 1");
}

}  // namespace
