// The rows the SQLite bridge keeps in result-set mode: each value of a real
// statement's row reads back as the statement gave it (texts in
// Windows-1250), and a million rows of a listing cost little more than
// their data.

#include "Cp1250.h"
#include "SbRowStore.h"
#include "SbText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

class Statement {
public:
    explicit Statement(const std::string& sql) {
        sqlite3_open(":memory:", &db_);
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr);
    }
    ~Statement() {
        sqlite3_finalize(stmt_);
        sqlite3_close(db_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* Get() const { return stmt_; }
    bool Step() { return sqlite3_step(stmt_) == SQLITE_ROW; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

struct Case {
    const char* name;
    const char* expression;  // one column's value, as SQL
    int type;
    long long integer;
    double real;
    std::string bytes;  // Windows-1250 text or the blob
};

const Case kCases[] = {
    {"zero", "0", SQLITE_INTEGER, 0, 0, ""},
    {"minus one", "-1", SQLITE_INTEGER, -1, 0, ""},
    {"smallest integer", "-9223372036854775808", SQLITE_INTEGER, std::numeric_limits<long long>::min(), 0, ""},
    {"largest integer", "9223372036854775807", SQLITE_INTEGER, std::numeric_limits<long long>::max(), 0, ""},
    {"real", "-1.25e-7", SQLITE_FLOAT, 0, -1.25e-7, ""},
    {"Czech text", "'Příliš žluťoučký kůň'", SQLITE_TEXT, 0, 0, "Příliš žluťoučký kůň"},
    {"empty text", "''", SQLITE_TEXT, 0, 0, ""},
    {"text Windows-1250 lacks", "'a' || char(8364, 969)", SQLITE_TEXT, 0, 0, "a€?"},
    {"blob with zero bytes", "x'00FF0041'", SQLITE_BLOB, 0, 0, std::string("\0\xFF\0A", 4)},
    {"null", "NULL", SQLITE_NULL, 0, 0, ""},
};

TEST(RowStore, EveryKindOfValueReadsBackAsTheStatementGaveIt) {
    // All cases as the columns of one row, kept twice between other rows.
    std::string columns;
    for (const Case& c : kCases)
        columns += std::string(columns.empty() ? "" : ", ") + c.expression;
    const std::string select = "SELECT " + columns;
    Statement statement(text::Cp1250ToUtf8(select + " UNION ALL SELECT " + columns));
    Statement other("SELECT 'x', 1");
    sb::RowStore store;
    const int count = static_cast<int>(std::size(kCases));
    ASSERT_TRUE(statement.Step());
    store.Append(statement.Get(), count);
    ASSERT_TRUE(other.Step());
    store.Append(other.Get(), 2);
    ASSERT_TRUE(statement.Step());
    store.Append(statement.Get(), count);
    store.AppendText("abc", 3);

    std::vector<sb::StoredValue> values(std::size(kCases));
    for (long long row : {0LL, 2LL}) {
        store.Read(row, values);
        for (std::size_t i = 0; i < std::size(kCases); ++i) {
            const Case& c = kCases[i];
            const sb::StoredValue& v = values[i];
            SCOPED_TRACE(std::string(c.name) + ", row " + std::to_string(row));
            ASSERT_EQ(v.type, c.type);
            if (c.type == SQLITE_INTEGER) {
                EXPECT_EQ(v.integer, c.integer);
            } else if (c.type == SQLITE_FLOAT) {
                EXPECT_EQ(v.real, c.real);
            } else if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
                EXPECT_EQ(std::string(v.bytes, v.length), c.bytes);
            }
        }
    }
    std::vector<sb::StoredValue> one(1);
    store.Read(3, one);
    EXPECT_EQ(std::string(one[0].bytes, one[0].length), "abc");
    EXPECT_EQ(store.Rows(), 4);
}

// A listing's million rows: an integer, a Czech name, a price, a date and a
// real, with the hidden row number result-set mode adds.
TEST(RowStore, AMillionRowsCostAtMostHalfAgainTheirData) {
    Statement statement(text::Cp1250ToUtf8(
        "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < 1000000) "
        "SELECT I, 'Příliš žluťoučký kůň ' || I, I * 1.25, date('2000-01-01', '+' || (I % 3000) || ' days'), "
        "I / 7.0, I + 1 FROM N"));
    sb::RowStore store;
    std::size_t data = 0;
    while (statement.Step()) {
        store.Append(statement.Get(), 6);
        // The data: each value as the text the fetch hands out.
        for (int i = 0; i < 6; ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), i));
            data += sb::Cp1250Length(text, static_cast<std::size_t>(sqlite3_column_bytes(statement.Get(), i)));
        }
    }
    ASSERT_EQ(store.Rows(), 1000000);
    // Reported with the test's results (--gtest_output=xml).
    RecordProperty("kept_bytes", std::to_string(store.Capacity()));
    RecordProperty("data_bytes", std::to_string(data));
    EXPECT_LE(static_cast<double>(store.Capacity()), 1.5 * static_cast<double>(data))
        << store.Capacity() << " bytes kept for " << data << " bytes of data";
}

// Every text value is written through WriteCp1250: at any room it answers
// the whole length and writes the same bytes as the plain conversion, for
// runs of ASCII longer and shorter than its eight-byte steps, letters of
// two and three bytes, characters the code page lacks and broken UTF-8.
TEST(FetchText, WrittenAsTheConversionAtEveryRoom) {
    const std::string texts[] = {
        "",
        "K1",
        "ABCDEFGH",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
        text::Cp1250ToUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy 12345"),
        text::Cp1250ToUtf8("ščřžýáíé€„“–ˇ˘"),
        text::Cp1250ToUtf8("12345678ř12345678"),
        std::string("A\0B", 3),
        "\xD0\x96 \xF0\x9F\x98\x80 end",   // Cyrillic, an emoji
        "\x80lone\xBF",                     // continuation bytes alone
        "cut at the end \xC5",
        "\xC5\x41 not a continuation",
        "\xC0\x80 overlong",
        "\xE2\x82 cut three",
    };
    for (const std::string& utf8 : texts) {
        const std::string whole = sb::ToCp1250(utf8);
        for (std::size_t room = 0; room <= whole.size() + 9; ++room) {
            std::string out(room + 1, '#');
            EXPECT_EQ(sb::WriteCp1250(out.data(), room, utf8.data(), utf8.size()), whole.size()) << utf8;
            const std::size_t written = std::min(room, whole.size());
            EXPECT_EQ(out.substr(0, written), whole.substr(0, written)) << utf8 << " room " << room;
            EXPECT_EQ(out.substr(written), std::string(room + 1 - written, '#')) << utf8 << " room " << room;
        }
    }
}

}  // namespace
