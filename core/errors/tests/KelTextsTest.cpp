#include "DbfTable.h"
#include "DialogRecorder.h"
#include "KelErrors.h"
#include "KelTexts.h"

#include <gtest/gtest.h>

namespace {

std::string Fixture(const char* name) { return std::string(KEL_DBF_FIXTURES) + "/" + name; }

class TextCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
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
    EXPECT_EQ(text.size(), std::string("Řádek\\rdruhý\\rtřetí").size());
    // Served from the cache, the text is replaced again.
    EXPECT_EQ(GetText(2), text);
}

TEST_F(TextCatalogue, MissingNumbersShowTheBoxAndGiveNothing) {
    testkit::DialogRecorder boxes;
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

TEST(TextBytes, CzechLiteralsAreWindows1250) {
    // "Chyba čtení" with č = 0xE8 and í = 0xED.
    EXPECT_EQ(std::string("čtení"), std::string("\xE8" "ten\xED"));
}

}  // namespace
