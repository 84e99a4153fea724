/*
 * Exercises the numbered texts that GetText reads from two tables and keeps in a cache, with the
 * tables opened one by one and through OpenTextTables on a folder. Tables and cache outlive a
 * single test, so the fixtures must close and clear them: TextCatalogue does it step by step,
 * TextTablesOfAFolder through CloseTextTables. A DialogRecorder collects the boxes shown for
 * numbers not found, which lets a test tell a silent answer from a reported failure.
 */
#include "DbfTable.h"
#include "DialogRecorder.h"
#include "KelErrors.h"
#include "KelTexts.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

std::string Fixture(const char* name) { return std::string(KEL_DBF_FIXTURES) + "/" + name; }

class TextCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptied before the tables open, because a text cached earlier would be returned without
        // reading these fixtures.
        ClearTextCache();
        FirstTextTable().Open(Fixture("texts1.dbf"));
        SecondTextTable().Open(Fixture("texts2.dbf"));
    }
    void TearDown() override {
        FirstTextTable().Close();
        SecondTextTable().Close();
        ClearTextCache();
    }
};

TEST_F(TextCatalogue, NumbersChooseTableAndRecord) {
    testkit::DialogRecorder boxes;
    // 50000 and 50001 stand on either side of the boundary: the first is the last text of the
    // first table, the second is the first text of the second table.
    struct Case {
        int number;
        const char* text;
    } const cases[] = {
        {1, "První text"},
        {7, "Text 7"},
        {49999, "Text 49999"},
        {50000, "Poslední text první tabulky"},
        {50001, "První text druhé tabulky"},
        {50002, "Smazaný"},
        {50003, "Třetí"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetText(c.number), c.text) << c.number;
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TextCatalogue, BackslashRBecomesLineFeedCarriageReturn) {
    const std::string text = GetText(2);
    EXPECT_EQ(text, "Řádek\n\rdruhý\n\rtřetí");
    // Backslash and r are two characters, and so are the line feed and carriage return that
    // replace them, so the length stays the same.
    EXPECT_EQ(text.size(), std::string("Řádek\\rdruhý\\rtřetí").size());
    // Served from the cache, the text is replaced again.
    EXPECT_EQ(GetText(2), text);
}

TEST_F(TextCatalogue, MissingNumbersShowTheBoxAndGiveNothing) {
    testkit::DialogRecorder boxes;
    // Numbers past the second table and numbers below 1 end alike, with an empty text and one box.
    // Four calls give four boxes, and Boxes()[2] belongs to 0.
    for (int number : {50004, 99999, 0, -3}) {
        EXPECT_EQ(GetText(number), "") << number;
    }
    ASSERT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Text číslo 50004 nenalezen !");
    EXPECT_EQ(boxes.Boxes()[2].Text, "Text číslo 0 nenalezen !");
    // A closed table behaves as one without the record; nothing was cached.
    SecondTextTable().Close();
    boxes.Clear();
    EXPECT_EQ(GetText(50004), "");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(TextCatalogue, TextsAreReadOnceAndCached) {
    testkit::DialogRecorder boxes;
    EXPECT_EQ(GetText(50003), "Třetí");
    // With the table gone the cached text still comes back, without a box.
    SecondTextTable().Close();
    EXPECT_EQ(GetText(50003), "Třetí");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TextCatalogue, TableWithoutTheTextFieldRaises) {
    // Replaces the table SetUp opened. Opening stands outside the try block because the lacking
    // field is expected to raise only when a text is read.
    SecondTextTable().Open(Fixture("notxt.dbf"));
    try {
        GetText(50001);
        ADD_FAILURE() << "no error";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 38002);
    }
}

TEST_F(TextCatalogue, FormattedTexts) {
    EXPECT_EQ(GetTextFmt(4, {12, "skladu"}), "12 položek v skladu");
}

// The tables opened from a folder under the names the build gives them, as
// the programs' start opens them.
class TextTablesOfAFolder : public ::testing::Test {
protected:
    // TearDown runs before the member Dir is destroyed, so the tables are closed while their
    // folder object still exists.
    void TearDown() override { CloseTextTables(); }
    // The fixtures copied in under the names of the catalogue; nullptr
    // leaves a table out, "" puts bytes there that are no dBASE table.
    void Provide(const char* first, const char* second) {
        // copy_file without options refuses to overwrite, so a name must be free before Provide
        // fills it again in the same folder.
        for (auto [fixture, name] : {std::pair{first, kFirstTextTableFile}, std::pair{second, kSecondTextTableFile}}) {
            if (!fixture)
                continue;
            if (*fixture)
                std::filesystem::copy_file(Fixture(fixture), Dir.File(name));
            else
                testkit::WriteFile(Dir.File(name), "no table");
        }
    }
    std::string Path(const char* name) const { return Dir.File(name).string(); }
    // The entries of what opening raised; none when it raised nothing.
    std::vector<TErrData> OpenEntries(const std::string& folder) {
        // Just EKel is turned into entries; an exception of another type escapes and fails the
        // test.
        try {
            OpenTextTables(folder);
        } catch (const EKel& e) {
            return e.Entries;
        }
        return {};
    }
    testkit::TempDir Dir;
};

TEST_F(TextTablesOfAFolder, BothTablesOpenFromTheFolderWithOrWithoutItsSlash) {
    Provide("texts1.dbf", "texts2.dbf");
    for (const std::string& folder : {Dir.Path().string(), Dir.Path().string() + "/"}) {
        SCOPED_TRACE(folder);
        testkit::DialogRecorder boxes;
        EXPECT_TRUE(OpenEntries(folder).empty());
        EXPECT_EQ(GetText(1), "První text");
        EXPECT_EQ(GetText(50001), "První text druhé tabulky");
        EXPECT_TRUE(boxes.Boxes().empty());
        // Without this the second round could answer from the cache and would prove nothing about
        // the folder given with a slash.
        CloseTextTables();
    }
}

// One failing table does not stop the other from being opened. Both are tried, then a single EKel
// carries one entry per failure, the first table's before the second's.
TEST_F(TextTablesOfAFolder, ATableThatCannotBeReadIsNamedAndTheOtherStillAnswers) {
    struct Case {
        const char* Name;
        const char* First;
        const char* Second;
        std::vector<const char*> Named;  // the files the error names, in order
    } const cases[] = {
        {"the first missing", nullptr, "texts2.dbf", {kFirstTextTableFile}},
        {"the second missing", "texts1.dbf", nullptr, {kSecondTextTableFile}},
        {"the first no table", "", "texts2.dbf", {kFirstTextTableFile}},
        {"both missing", nullptr, nullptr, {kFirstTextTableFile, kSecondTextTableFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the previous case left behind; remove reports no error for a file that is
        // absent, as in the first round.
        for (const char* name : {kFirstTextTableFile, kSecondTextTableFile})
            std::filesystem::remove(Dir.File(name));
        Provide(c.First, c.Second);
        const std::vector<TErrData> entries = OpenEntries(Dir.Path().string());
        // Must hold before the loop below uses the same index for both lists; a failed ASSERT
        // leaves the test at once.
        ASSERT_EQ(entries.size(), c.Named.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].Code, 20257);
            EXPECT_EQ(entries[i].Text, "Chyba čtení DBF souboru: " + Path(c.Named[i]));
        }
        // What could be read answers; the rest answers as numbers the
        // catalogue lacks.
        testkit::DialogRecorder boxes;
        EXPECT_EQ(GetText(1), c.First && *c.First ? "První text" : "");
        EXPECT_EQ(GetText(50001), c.Second ? "První text druhé tabulky" : "");
        // The two requests go to one table each, so each table that failed accounts for one box:
        // with both missing there are two entries and two boxes.
        EXPECT_EQ(boxes.Boxes().size(), entries.size());
        CloseTextTables();
    }
}

TEST_F(TextTablesOfAFolder, ClosingForgetsTheTextsRead) {
    Provide("texts1.dbf", "texts2.dbf");
    OpenTextTables(Dir.Path().string());
    EXPECT_EQ(GetText(1), "První text");
    CloseTextTables();
    EXPECT_FALSE(FirstTextTable().Active());
    EXPECT_FALSE(SecondTextTable().Active());
    testkit::DialogRecorder boxes;
    // Closing a table alone leaves its cached texts in service, as TextsAreReadOnceAndCached
    // shows. CloseTextTables drops them too, so number 1 now counts as missing.
    EXPECT_EQ(GetText(1), "");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Text číslo 1 nenalezen !");
}

// The expected texts above are compared byte for byte with those from the tables, so the literals
// need this character set; in UTF-8 the letter č alone would take two bytes.
TEST(TextBytes, CzechLiteralsAreWindows1250) {
    // "Chyba čtení" with č = 0xE8 and í = 0xED.
    EXPECT_EQ(std::string("čtení"), std::string("\xE8" "ten\xED"));
}

}  // namespace
