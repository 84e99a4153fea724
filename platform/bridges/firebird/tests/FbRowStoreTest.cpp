// The rows result-set mode keeps: each read back into the message as it
// came, NULLs and varying texts included, and a million of them in little
// more than their values' bytes.

#include "FbRowStore.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using fbbridge::FbRowStore;

// A listing's message: an integer, a name of at most 40 bytes, a price in
// hundredths, a date and a real, each with its null flag.
struct Message {
    static constexpr unsigned kId = 0, kIdNull = 4, kName = 6, kNameNull = 48, kPrice = 56, kPriceNull = 64,
                              kDate = 68, kDateNull = 72, kReal = 80, kRealNull = 88, kSize = 90;
    std::vector<unsigned char> bytes = std::vector<unsigned char>(kSize, 0);

    static std::vector<FbRowStore::Field> Layout() {
        return {{SQL_LONG, 4, kId, kIdNull},
                {SQL_VARYING, 40, kName, kNameNull},
                {SQL_INT64, 8, kPrice, kPriceNull},
                {SQL_TYPE_DATE, 4, kDate, kDateNull},
                {SQL_DOUBLE, 8, kReal, kRealNull}};
    }
    template <typename T>
    void Put(unsigned offset, unsigned nullOffset, T value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        SetNull(nullOffset, false);
    }
    void PutName(const std::string& name) {
        const auto used = static_cast<std::uint16_t>(name.size());
        std::memcpy(bytes.data() + kName, &used, sizeof used);
        std::memcpy(bytes.data() + kName + sizeof used, name.data(), name.size());
        SetNull(kNameNull, false);
    }
    void SetNull(unsigned nullOffset, bool null) {
        const std::int16_t flag = null ? -1 : 0;
        std::memcpy(bytes.data() + nullOffset, &flag, sizeof flag);
    }
    bool IsNull(unsigned nullOffset) const {
        std::int16_t flag = 0;
        std::memcpy(&flag, bytes.data() + nullOffset, sizeof flag);
        return flag != 0;
    }
    template <typename T>
    T Get(unsigned offset) const {
        T value{};
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    std::string Name() const {
        const auto used = Get<std::uint16_t>(kName);
        return std::string(reinterpret_cast<const char*>(bytes.data() + kName + 2), used);
    }
};

// The row the table of the benchmarks has at i ("Příliš žluťoučký kůň " and i).
Message RowOf(int i) {
    Message m;
    m.Put<std::int32_t>(Message::kId, Message::kIdNull, i);
    m.PutName("Příliš žluťoučký kůň " + std::to_string(i));
    m.Put<std::int64_t>(Message::kPrice, Message::kPriceNull, std::int64_t{i} * 125);
    m.Put<std::int32_t>(Message::kDate, Message::kDateNull, 51544 + i % 3000);
    m.Put<double>(Message::kReal, Message::kRealNull, i / 7.0);
    return m;
}

TEST(FbRowStore, RowsReadBackAsTheyCameWithNullsAndReplacedRows) {
    FbRowStore store;
    store.SetLayout(Message::Layout());
    struct Case {
        const char* what;
        int id;
        const char* name;      // nullptr: NULL
        bool realNull;
    } const cases[] = {
        {"every value", 1, "Kůň", false},
        {"a NULL name and real", 2, nullptr, true},
        {"an empty name", 3, "", false},
        {"a name of the whole length", 4, "0123456789012345678901234567890123456789", false},
    };
    for (const Case& c : cases) {
        Message m = RowOf(c.id);
        if (c.name)
            m.PutName(c.name);
        else
            m.SetNull(Message::kNameNull, true);
        m.SetNull(Message::kRealNull, c.realNull);
        store.Append(m.bytes.data());
    }
    ASSERT_EQ(store.Rows(), 4);
    // The reading buffer holds another row's bytes: what a row leaves out must not show through.
    Message read = RowOf(999);
    for (int row = 3; row >= 0; --row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.what);
        store.Read(row, read.bytes.data());
        EXPECT_EQ(read.Get<std::int32_t>(Message::kId), c.id);
        EXPECT_EQ(read.IsNull(Message::kNameNull), c.name == nullptr);
        if (c.name) {
            EXPECT_EQ(read.Name(), c.name);
        }
        EXPECT_EQ(read.IsNull(Message::kRealNull), c.realNull);
        if (!c.realNull) {
            EXPECT_EQ(read.Get<double>(Message::kReal), c.id / 7.0);
        }
        EXPECT_EQ(read.Get<std::int64_t>(Message::kPrice), std::int64_t{c.id} * 125);
    }
    // A row read through again takes its new values; its neighbours keep theirs.
    Message changed = RowOf(2);
    changed.PutName("nový název");
    store.Replace(1, changed.bytes.data());
    store.Read(1, read.bytes.data());
    EXPECT_EQ(read.Name(), "nový název");
    EXPECT_FALSE(read.IsNull(Message::kRealNull));
    store.Read(2, read.bytes.data());
    EXPECT_EQ(read.Name(), "");
    EXPECT_EQ(store.Rows(), 4);
    store.Clear();
    EXPECT_EQ(store.Rows(), 0);
}

TEST(FbRowStore, AMillionRowsCostAtMostHalfAgainTheirData) {
    FbRowStore store;
    store.SetLayout(Message::Layout());
    std::size_t data = 0;  // the values' bytes as the engine sends them
    for (int i = 0; i < 1000000; ++i) {
        const Message m = RowOf(i);
        store.Append(m.bytes.data());
        data += 4 + m.Name().size() + 8 + 4 + 8;
    }
    ASSERT_EQ(store.Rows(), 1000000);
    for (int row : {0, 4095, 4096, 654321, 999999}) {
        Message read;
        store.Read(row, read.bytes.data());
        EXPECT_EQ(read.bytes, RowOf(row).bytes) << row;
    }
    // Reported with the test's results (--gtest_output=xml).
    RecordProperty("kept_bytes", std::to_string(store.Capacity()));
    RecordProperty("data_bytes", std::to_string(data));
    EXPECT_LE(static_cast<double>(store.Capacity()), 1.5 * static_cast<double>(data))
        << store.Capacity() << " bytes kept for " << data << " bytes of data";
}

}  // namespace
