/*
 * Checks TDbfTable against ready-made fixture tables and against damaged files written into a
 * temporary folder. Most cases use texts2.dbf, which has three fields and three records, the
 * second marked as deleted. The error cases compare the EKel code and, where it helps the user,
 * the text of the newest entry.
 */
#include "DbfTable.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string Fixture(const char* name) { return std::string(KEL_DBF_FIXTURES) + "/" + name; }

using testkit::ErrorCode;

TEST(TDbfTable, ReadsTheHeaderAndFieldsOfAnIndependentWriter) {
    TDbfTable t;
    t.Open(Fixture("texts2.dbf"));
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), 3);
    // The leading 1 is the deletion mark, followed by the widths of the three fields: 56 bytes.
    EXPECT_EQ(t.RecordLength(), 1 + 5 + 40 + 10);
    // The file header, three descriptors of 32 bytes and the terminator byte: 129.
    EXPECT_EQ(t.HeaderLength(), 32 + 3 * 32 + 1);
    ASSERT_EQ(t.Fields().size(), 3u);
    EXPECT_EQ(t.Fields()[1].Name, "TXT");
    EXPECT_EQ(t.Fields()[0].Offset, 1);
    EXPECT_EQ(t.Fields()[1].Offset, 6);
    EXPECT_EQ(t.Fields()[2].Offset, 46);
    EXPECT_EQ(t.Fields()[0].Type, 'N');
}

TEST(TDbfTable, RecordsAreClampedIntoTheTable) {
    TDbfTable t;
    t.Open(Fixture("texts2.dbf"));
    // Each row gives the number asked for and the record that must be read after clamping. Record
    // 2 shows that a deleted record is still delivered with its text, only flagged.
    struct Case {
        int asked, read;
        const char* text;
        bool deleted;
    } const cases[] = {
        {1, 1, "První text druhé tabulky", false},
        {2, 2, "Smazaný", true},
        {3, 3, "Třetí", false},
        {0, 1, "První text druhé tabulky", false},
        {-5, 1, "První text druhé tabulky", false},
        {4, 3, "Třetí", false},
        {1000, 3, "Třetí", false},
    };
    for (const auto& c : cases) {
        // The number asked for is added to each message to tell which row failed.
        ASSERT_TRUE(t.GoToRecord(c.asked)) << c.asked;
        EXPECT_EQ(t.RecNo(), c.read) << c.asked;
        EXPECT_EQ(t.FieldValue("txt"), c.text) << c.asked;
        EXPECT_EQ(t.Deleted(), c.deleted) << c.asked;
    }
    // Numbers are read as text too, trailing blanks removed.
    t.GoToRecord(3);
    // Only the right end is trimmed, so the blanks that align the number in its width of 5 remain.
    EXPECT_EQ(t.FieldValue("Id"), "    3");
    EXPECT_EQ(t.FieldValue("POZN"), "c");
}

TEST(TDbfTable, FieldNamesMatchRegardlessOfCase) {
    TDbfTable t;
    t.Open(Fixture("texts2.dbf"));
    t.GoToRecord(1);
    for (const char* name : {"txt", "TXT", "Txt", "tXt"}) {
        const TDbfField* f = t.FindField(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->Name, "TXT");
        // Positions count from 1, so the second field is 2.
        EXPECT_EQ(t.FieldNo(), 2);
    }
    // A shorter or longer name must not match; the comparison covers the whole name.
    EXPECT_EQ(t.FindField("tx"), nullptr);
    EXPECT_EQ(t.FindField("txt2"), nullptr);
}

TEST(TDbfTable, TrailingBlanksGo) {
    TDbfTable t;
    t.Open(Fixture("texts1.dbf"));
    t.GoToRecord(3);
    // The writer keeps no leading blanks; the field pads with trailing ones.
    EXPECT_EQ(t.FieldValue("txt"), "okraje");
    t.GoToRecord(5);
    EXPECT_EQ(t.FieldValue("txt"), std::string(60, 'x'));
}

TEST(TDbfTable, MissingFieldsAndEmptyTables) {
    TDbfTable t;
    t.Open(Fixture("notxt.dbf"));
    t.GoToRecord(1);
    EXPECT_EQ(ErrorCode([&] { t.FieldValue("txt"); }), 38002);
    // The expectation above already demands the throw, so this block only looks at the entry,
    // which names the field as the caller wrote it.
    try {
        t.FieldValue("txt");
    } catch (const EKel& e) {
        EXPECT_EQ(e.Entries.back().Text, "txt");
    }
    TDbfTable empty;
    empty.Open(Fixture("empty.dbf"));
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_FALSE(empty.GoToRecord(1));
    EXPECT_EQ(empty.FindField("txt"), nullptr);
    EXPECT_EQ(ErrorCode([&] { empty.FieldValue("txt"); }), 38003);
    // A table that was never opened counts no records, so it gives the same code as an empty one.
    TDbfTable closed;
    EXPECT_FALSE(closed.GoToRecord(1));
    EXPECT_EQ(ErrorCode([&] { closed.FieldValue("txt"); }), 38003);
}

TEST(TDbfTable, UnreadableFilesRaiseTheReadError) {
    testkit::TempDir dir;
    const std::string missing = dir.File("chybí.dbf").string();
    EXPECT_EQ(ErrorCode([&] {
                  TDbfTable t;
                  t.Open(missing);
              }),
              20257);
    // Three bytes are fewer than the 32 of the file header, so Open itself fails.
    testkit::WriteFile(dir.File("short.dbf"), "\x03\x01\x02");
    EXPECT_EQ(ErrorCode([&] {
                  TDbfTable t;
                  t.Open(dir.File("short.dbf").string());
              }),
              20257);
    // A table cut short after its header reads its header but not its records.
    std::string bytes = testkit::ReadFile(Fixture("texts2.dbf"));
    // Header 129, one whole record of 56 and 10 bytes of the next: 195 bytes, so record 1 can be
    // read and record 2 cannot.
    bytes.resize(32 + 3 * 32 + 1 + 56 + 10);
    testkit::WriteFile(dir.File("cut.dbf"), bytes);
    TDbfTable t;
    // Succeeds because Open reads no records and does not compare the count with the file's size.
    t.Open(dir.File("cut.dbf").string());
    EXPECT_TRUE(t.GoToRecord(1));
    try {
        t.GoToRecord(2);
        // Without this line the test would pass when nothing is thrown, as the catch block would
        // be skipped.
        ADD_FAILURE() << "no read error";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 20257);
        EXPECT_EQ(e.Entries.back().Text, "Chyba čtení DBF souboru: " + dir.File("cut.dbf").string());
    }
}

}  // namespace
