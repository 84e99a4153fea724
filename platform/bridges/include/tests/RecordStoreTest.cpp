// The bridges' store of kept rows: every record reads back what was written,
// where it was written, across index blocks, chunk ends, huge chunks and
// records larger than any chunk, also when the memory comes again from a
// store that was cleared; and a result like the one before it is written
// into that memory without touching fresh pages.

#include "BryRecords.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    long long rows;
    std::function<std::size_t(long long)> size;  // of each row's record
};

unsigned char Byte(long long row, std::size_t i, int pass) {
    return static_cast<unsigned char>(row * 31 + static_cast<long long>(i) * 7 + pass * 101);
}

// Appends rows records of the case's sizes; written (one entry per row)
// gets where each was written.
void FillInto(bry::RecordStore& store, const Case& c, int pass, std::vector<const char*>& written) {
    for (long long row = 0; row < c.rows; ++row) {
        const std::size_t size = c.size(row);
        // Reserving more than is used, as the bridges reserve a row's bound.
        char* out = store.Reserve(size + 16);
        for (std::size_t i = 0; i < size; ++i)
            out[i] = static_cast<char>(Byte(row, i, pass));
        store.Append(size);
        written[static_cast<std::size_t>(row)] = out;
    }
}

std::vector<const char*> Fill(bry::RecordStore& store, const Case& c, int pass) {
    std::vector<const char*> written(static_cast<std::size_t>(c.rows));
    FillInto(store, c, pass, written);
    return written;
}

// The first row whose record moved or changed, or -1.
long long FirstWrongRow(const bry::RecordStore& store, const Case& c, const std::vector<const char*>& written,
                        int pass) {
    for (long long row = 0; row < c.rows; ++row) {
        const char* record = store.Record(row);
        if (record != written[static_cast<std::size_t>(row)])
            return row;
        const std::size_t size = c.size(row);
        for (std::size_t i = 0; i < size; ++i)
            if (static_cast<unsigned char>(record[i]) != Byte(row, i, pass))
                return row;
    }
    return -1;
}

const Case kCases[] = {
    {"small records over many index blocks", 200000, [](long long row) { return std::size_t(1 + row % 13); }},
    {"empty records", 10000, [](long long) { return std::size_t(0); }},
    {"records that fill chunks to the byte", 1200, [](long long) { return std::size_t(8192 - 16); }},
    {"huge chunks at a million rows", 1000000, [](long long row) { return std::size_t(60 + row % 30); }},
    {"records larger than any chunk between small ones", 6,
     [](long long row) { return row % 2 ? std::size_t(5 * 1024 * 1024 + 3) : std::size_t(10); }},
};

class RecordStoreTest : public testing::TestWithParam<Case> {};

TEST_P(RecordStoreTest, EveryRecordReadsBackWhereItWasWrittenAlsoInMemoryUsedBefore) {
    const Case& c = GetParam();
    bry::RecordStore store;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first fill" : "after Clear");
        const std::vector<const char*> written = Fill(store, c, pass);
        ASSERT_EQ(store.Rows(), c.rows);
        EXPECT_EQ(FirstWrongRow(store, c, written, pass), -1);
        store.Clear();
        EXPECT_TRUE(store.Empty());
        EXPECT_EQ(store.Capacity(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordStoreTest, testing::ValuesIn(kCases), [](const auto& row) {
    std::string name;
    for (const char* p = row.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
});

TEST(RecordStore, AReplacedRowReadsItsNewRecordAndTheOthersStayAsTheyWere) {
    const Case c{"rows", 50000, [](long long row) { return std::size_t(20 + row % 50); }};
    bry::RecordStore store;
    std::vector<const char*> written = Fill(store, c, 0);
    for (long long row = 0; row < c.rows; row += 7) {
        char* out = store.Reserve(c.size(row));
        for (std::size_t i = 0; i < c.size(row); ++i)
            out[i] = static_cast<char>(Byte(row, i, 1));
        store.Replace(row, c.size(row));
        written[static_cast<std::size_t>(row)] = out;
    }
    ASSERT_EQ(store.Rows(), c.rows);
    for (long long row = 0; row < c.rows; ++row) {
        const char* record = store.Record(row);
        ASSERT_EQ(record, written[static_cast<std::size_t>(row)]) << "row " << row;
        const int pass = row % 7 == 0 ? 1 : 0;
        for (std::size_t i = 0; i < c.size(row); ++i)
            ASSERT_EQ(static_cast<unsigned char>(record[i]), Byte(row, i, pass)) << "row " << row;
    }
}

TEST(RecordStore, AMillionRowsHoldLittleMoreThanTheirBytesAndIndex) {
    const Case c{"rows", 1000000, [](long long row) { return std::size_t(60 + row % 30); }};
    bry::RecordStore store;
    Fill(store, c, 0);
    std::size_t bytes = 0;
    for (long long row = 0; row < c.rows; ++row)
        bytes += c.size(row) + sizeof(std::uint64_t);
    // What is over is the unused end of the last chunks, at most a few MB.
    EXPECT_LE(store.Capacity(), bytes + 12u * 1024 * 1024);
    EXPECT_GE(store.Capacity(), bytes);
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

TEST(RecordStore, TheNextResultOfItsSizeTakesNoFreshPages) {
    // Every fresh page costs a fault of its own; a listing run again must
    // not pay them for the small first chunks either.
    const struct Size {
        const char* name;
        long long rows;
    } Sizes[] = {{"small chunks only", 20000}, {"up to huge chunks", 300000}};
    for (const Size& size : Sizes) {
        const Case c{size.name, size.rows, [](long long row) { return std::size_t(40 + row % 50); }};
        std::size_t bytes = 0;
        for (long long row = 0; row < c.rows; ++row)
            bytes += c.size(row) + sizeof(std::uint64_t);
        bry::RecordStore first;
        Fill(first, c, 0);
        first.Clear();
        bry::RecordStore next;
        std::vector<const char*> written(static_cast<std::size_t>(c.rows));
        const long before = MinorFaults();
        FillInto(next, c, 1, written);
        const long faults = MinorFaults() - before;
        EXPECT_EQ(FirstWrongRow(next, c, written, 1), -1) << size.name;
        // The written pages, against the few that the list of written places needs.
        EXPECT_LT(faults, static_cast<long>(bytes / 4096 / 8)) << size.name << ": " << faults << " faults for "
                                                                << bytes / 4096 << " pages of records";
    }
}

}  // namespace
