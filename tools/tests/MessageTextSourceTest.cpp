// The source of the numbered texts and the tables written from it: what the
// source refuses, and the tables as our reader and an independent dBASE
// reader (python3-dbf) read them.
#include "MessageTextSource.h"

#include "ChildProcess.h"
#include "Cp1250.h"
#include "DbfTable.h"
#include "KelTexts.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The source is UTF-8; narrow literals here are Windows-1250.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(MessageTextSource, ReadsNumberedLinesAndSkipsCommentsAndBlankLines) {
    // The numbers come out of order, and the line for 40 ends in CR LF, yet its text is plain Ano,
    // so the CR belongs to the line end. The doubled backslash in 1503 puts a backslash and an r
    // into the source, not a control character.
    const auto texts = ParseMessageTexts(Utf8(
        u8"# Yes and No\n"
        u8"40\tAno\r\n"
        u8"\n"
        u8"2\tNe\n"
        u8"1275\t jejichž částky\n"
        u8"1503\tprvní řádek\\rdruhý\n"
        u8"7\t\n"));
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts.at(40), "Ano");
    EXPECT_EQ(texts.at(2), "Ne");
    EXPECT_EQ(texts.at(1275), " jejichž částky") << "a leading blank kept, in Windows-1250";
    EXPECT_EQ(texts.at(1503), "první řádek\\rdruhý") << "the backslash-r stays for the catalogue";
    EXPECT_EQ(texts.at(7), "");
}

TEST(MessageTextSource, RefusesWhatTheTablesCouldNotHoldWithItsLine) {
    struct Case {
        const char* Name;
        std::string Source;
        int Line;
        // A part of the message that must occur in what(), not the whole text.
        const char* Says;
    } const cases[] = {
        {"no tab", "1\tJedna\n2 Dva\n", 2, "no tab"},
        {"no number", "x\tText\n", 1, "no text number"},
        {"a number with letters", "12a\tText\n", 1, "no text number"},
        {"an empty number", "\tText\n", 1, "no text number"},
        {"number zero", "0\tText\n", 1, "start at 1"},
        {"a negative number", "-5\tText\n", 1, "start at 1"},
        {"a number twice", "5\tPet\n# again\n5\tPet znovu\n", 3, "given twice"},
        {"a character Windows-1250 lacks", Utf8(u8"9\tЖ\n"), 1, "Windows-1250 lacks"},
        {"no UTF-8", "9\t\xE8\n", 1, "Windows-1250 lacks"},
        {"a control character", "9\ta\tb\n", 1, "control character"},
        {"a trailing blank", "9\tStop \n", 1, "ends in a blank"},
        {"longer than a field", "9\t" + std::string(255, 'x') + "\n", 1, "longer than 254"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ParseMessageTexts(c.Source);
            // ADD_FAILURE notes the failure and goes on, so one accepted source does not keep the
            // remaining cases from running.
            ADD_FAILURE() << "accepted";
        } catch (const EMessageTextSource& e) {
            EXPECT_EQ(e.Line(), c.Line);
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
        }
    }
    // 254 bytes of Windows-1250 fit, though the UTF-8 line is longer.
    std::string longest;
    // Each letter takes two bytes in UTF-8 and one, 0xE8, in Windows-1250. The 508 bytes of source
    // thus shrink to 254, so the limit must be measured after the conversion.
    for (int i = 0; i < 254; ++i)
        longest += Utf8(u8"č");
    EXPECT_EQ(ParseMessageTexts("9\t" + longest + "\n").at(9), std::string(254, '\xE8'));
}

class TextTables : public ::testing::Test {
protected:
    // GetText reads through tables and a cache that outlive a single test. They are closed and
    // cleared here, before the destructor of Dir runs, so that no file in the folder is still open
    // and no text of one test turns up in the next.
    void TearDown() override {
        FirstTextTable().Close();
        SecondTextTable().Close();
        ClearTextCache();
    }
    testkit::TempDir Dir;
};

TEST_F(TextTables, RecordNHoldsTextNAndTheSecondTableTheTextsAbove50000) {
    const auto texts = ParseMessageTexts(Utf8(
        u8"3\tTři\n"
        u8"1\tJedna\n"
        u8"50000\tPoslední první tabulky\n"
        u8"50002\tDruhý druhé tabulky\n"));
    WriteMessageTextTables(texts, Dir.Path().string());
    TDbfTable first, second;
    first.Open((Dir.Path() / kFirstTextTableFile).string());
    second.Open((Dir.Path() / kSecondTextTableFile).string());
    // The highest number sets the record count, so three texts up to 50000 make 50000 records. In
    // the second table a text stands at its number less 50000: 50002 goes to record 2, and record
    // 1 is left blank.
    EXPECT_EQ(first.RecordCount(), 50000);
    EXPECT_EQ(second.RecordCount(), 2);
    ASSERT_EQ(first.Fields().size(), 1u);
    EXPECT_EQ(first.Fields()[0].Name, "TXT");
    EXPECT_EQ(first.Fields()[0].Type, 'C');
    // The field is as wide as the longest text in the table, counted in bytes of Windows-1250,
    // which is how this literal is stored.
    EXPECT_EQ(first.Fields()[0].Length, static_cast<int>(std::string("Poslední první tabulky").size()));
    struct Case {
        TDbfTable* Table;
        int Record;
        const char* Text;
    } const cases[] = {
        {&first, 1, "Jedna"},   {&first, 2, ""},       {&first, 3, "Tři"}, {&first, 4, ""},
        {&first, 50000, "Poslední první tabulky"}, {&second, 1, ""}, {&second, 2, "Druhý druhé tabulky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Record);
        ASSERT_TRUE(c.Table->GoToRecord(c.Record));
        // Numbers without a text, such as 2 and 4, are ordinary blank records and not deleted
        // ones.
        EXPECT_FALSE(c.Table->Deleted());
        // The field is stored as TXT but asked for in small letters, so the lookup must ignore
        // case.
        EXPECT_EQ(c.Table->FieldValue("txt"), c.Text);
    }
}

TEST_F(TextTables, WithoutTextsAboveFiftyThousandTheSecondTableIsEmpty) {
    WriteMessageTextTables(ParseMessageTexts("40\tAno\n"), Dir.Path().string());
    TDbfTable first, second;
    first.Open((Dir.Path() / kFirstTextTableFile).string());
    second.Open((Dir.Path() / kSecondTextTableFile).string());
    // A single text with the number 40 still needs 40 records, the first 39 of them blank. The
    // second table is written as well, with no record in it.
    EXPECT_EQ(first.RecordCount(), 40);
    EXPECT_EQ(second.RecordCount(), 0);
    // The catalogue reads them as it reads any table.
    OpenTextTables(Dir.Path().string());
    EXPECT_EQ(GetText(40), "Ano");
    EXPECT_EQ(GetText(39), "");
}

// Our reader could share a mistake with our writer: python3-dbf, which
// writes the reader's fixtures, reads the written tables too.
TEST_F(TextTables, AnIndependentDbaseReaderReadsThem) {
    const auto texts = ParseMessageTexts(Utf8(u8"1\tPrvní\n4\tŘádek\\rdruhý\n50001\tZa hranicí\n"));
    WriteMessageTextTables(texts, Dir.Path().string());
    // Prints one line for each file: the code page, the record count and the texts joined by bars.
    // rstrip takes off the blanks that fill a dBASE character field to its width.
    const char* script = R"(
import sys, dbf
for name in sys.argv[1:]:
    t = dbf.Table(name)
    t.open()
    print(t.codepage.name, len(t), '|'.join(r.txt.rstrip() for r in t))
    t.close()
)";
    testkit::ProgramOptions options;
    options.Arguments = {"-c", script, (Dir.Path() / kFirstTextTableFile).string(),
                         (Dir.Path() / kSecondTextTableFile).string()};
    // Needs Python at this path with the dbf module installed. Without the module the script ends
    // with an error, and the next line shows its error output.
    const testkit::ProgramRun run = testkit::RunProgram("/usr/bin/python3", options);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Records 2 and 3 are blank, which leaves three bars in a row between texts 1 and 4. Text
    // 50001 is the only record of the second table.
    EXPECT_EQ(run.Out, Utf8(u8"cp1250 4 První|||Řádek\\rdruhý\ncp1250 1 Za hranicí\n"));
}

TEST_F(TextTables, AFolderThatCannotBeWrittenLeavesNoTable) {
    const std::string missing = (Dir.Path() / "none").string();
    // The writer throws for a folder that does not exist and does not create it.
    EXPECT_THROW(WriteMessageTextTables(ParseMessageTexts("1\tJedna\n"), missing), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "none"));
    // A table written again replaces the old one whole.
    WriteMessageTextTables(ParseMessageTexts("1\tJedna\n2\tDva\n"), Dir.Path().string());
    // Written with fewer texts than before, so a count of 1 proves that record 2 of the earlier
    // table is gone.
    WriteMessageTextTables(ParseMessageTexts("1\tJen jedna\n"), Dir.Path().string());
    TDbfTable first;
    first.Open((Dir.Path() / kFirstTextTableFile).string());
    EXPECT_EQ(first.RecordCount(), 1);
    ASSERT_TRUE(first.GoToRecord(1));
    EXPECT_EQ(first.FieldValue("TXT"), "Jen jedna");
    // No file with the added ending .part may stay behind beside the finished table.
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / (std::string(kFirstTextTableFile) + ".part")));
}

}  // namespace
