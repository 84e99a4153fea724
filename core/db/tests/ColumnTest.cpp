/*
 * Checks how a fetched column turns its text into typed values and which error codes a bad text
 * raises, then the buffers of bind values and the field lookup of a copied row. No database is
 * involved: Column fills a buffer by hand, and the conversions read it back as after a fetch.
 * Tests whose numbers are written with a decimal separator set the global FormatSettings first,
 * since the result depends on it.
 */
#include "CQueryZ.h"
#include "DateTime.h"
#include "FormatSettings.h"
#include "KelErrorCode.h"
#include "KelErrors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// A text column as the bridge leaves it after a fetch; nullopt is NULL.
std::unique_ptr<TGuptaColumn> Column(TDataType type, std::optional<std::string> value, const char* name = "X") {
    // The copy is not checked against the 40 bytes of room, so a longer value needs a larger
    // buffer here. The longest text in use, the Czech sentence below, takes 36 bytes in UTF-8.
    // Without a value FetchedLength keeps its initial state, which the column reads as NULL.
    auto c = std::make_unique<TGuptaColumn>();
    c->Name = name;
    c->DataType = type;
    c->AllocateBuffer(40, 20582, 20583);
    c->DataLength = c->BufferSize;
    if (value) {
        std::memcpy(c->Buffer(), value->data(), value->size());
        c->FetchedLength = static_cast<std::int32_t>(value->size());
    }
    return c;
}

using testkit::ErrorCode;

// NULL raises no conversion error: each accessor falls back to zero, false or empty text, so
// callers that must tell NULL from 0 have to ask IsNull.
TEST(GuptaColumn, NullGivesTheEmptyValueOfEachType) {
    auto c = Column(dtInteger, std::nullopt);
    EXPECT_TRUE(c->IsNull());
    EXPECT_EQ(c->AsInteger(), 0);
    EXPECT_EQ(c->GetAsString(), "");
    EXPECT_EQ(c->AsFloat(), 0.0);
    EXPECT_EQ(c->AsCurrency(), TCurrency{});
    EXPECT_FALSE(c->AsBoolean());
    EXPECT_EQ(c->AsChar(), '\0');
    EXPECT_EQ(c->AsDate(), 0.0);
    EXPECT_EQ(c->AsTime(), 0.0);
}

TEST(GuptaColumn, AssignAsStringWritesGetAsStringsTextIntoTheGivenRoom) {
    TFormatSettingsSaver saver;
    FormatSettings.DecimalSeparator = ',';
    struct Case {
        TDataType type;
        std::optional<std::string> value;
    } const cases[] = {
        {dtString, "Příliš žluťoučký kůň úpěl"}, {dtString, std::nullopt}, {dtInteger, "-42"},
        {dtSmallint, "7"}, {dtFloat, "1234.5"}, {dtDecimal, "-0.25"},
        {dtDecimal, std::nullopt}, {dtDate, "2026-12-16"}, {dtLongVarChar, "dlouhý text"},
    };
    for (const auto& c : cases) {
        auto column = Column(c.type, c.value);
        // The old text is longer than every value, so its storage suffices and an unchanged data
        // pointer proves that nothing was allocated anew.
        std::string text = "an earlier row's text, longer than any value here";
        const char* room = text.data();
        column->AssignAsString(text);
        EXPECT_EQ(text, column->GetAsString()) << c.type << " " << c.value.value_or("NULL");
        // For NULL and the remaining types only the text is compared, not the reuse of the
        // storage.
        if (c.value && (c.type == dtString || c.type == dtInteger || c.type == dtDecimal)) {
            EXPECT_EQ(text.data(), room) << c.type << ": the room is reused";
        }
    }
}

// Text that is neither yes nor no, such as x, counts as false and raises nothing.
TEST(GuptaColumn, Booleans) {
    struct Case {
        std::optional<std::string> value;
        bool expected;
    } const cases[] = {
        {"A", true}, {"a", true}, {"Ano", true}, {"N", false}, {"", false}, {std::nullopt, false}, {"x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Column(dtString, c.value)->AsBoolean(), c.expected) << c.value.value_or("NULL");
}

TEST(GuptaColumn, NumbersAndTheirConversionErrors) {
    TFormatSettingsSaver saver;
    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(Column(dtInteger, "-42")->AsInteger(), -42);
    EXPECT_EQ(Column(dtFloat, "1234.5")->GetAsString(), "1234,5");
    EXPECT_DOUBLE_EQ(Column(dtFloat, "1234.5")->AsFloat(), 1234.5);
    EXPECT_DOUBLE_EQ(Column(dtDecimal, "-0.25")->AsFloat(), -0.25);
    // Currency holds four decimals as a scaled integer: 12.34567 times 10000 is 123456.7, rounded
    // to 123457.
    EXPECT_EQ(Column(dtDecimal, "12.34567")->AsCurrency().Value, 123457);
    EXPECT_DOUBLE_EQ(Column(dtDecimal, "12.34567")->AsCurrency().ToDouble(), 12.3457);

    // Each accessor has its own code for bad text, so callers can tell an integer, a currency and
    // a float failure apart.
    EXPECT_EQ(ErrorCode([] { Column(dtInteger, "12a")->AsInteger(); }), 20002);
    EXPECT_EQ(ErrorCode([] { Column(dtString, "abc")->AsCurrency(); }), 20319);
    try {
        Column(dtString, "abc", "CENA")->AsFloat();
        ADD_FAILURE();
    } catch (const EQueryError& e) {
        EXPECT_EQ(e.Code, 20007);
        // The last entry is the column's own and names value and field; the conversion error that
        // caused it stays in the list.
        EXPECT_EQ(e.Entries.back().Text, "Convert error: value=\"abc\", fieldName: CENA");
        EXPECT_GE(e.Entries.size(), 2u);  // chained to the conversion error
    }
}

TEST(GuptaColumn, Characters) {
    // Ž is two bytes in UTF-8 but one character, returned as its single-byte Windows code 8E. The
    // length limit therefore counts characters, not bytes.
    EXPECT_EQ(Column(dtString, "Ž")->AsChar(), '\x8E');
    EXPECT_EQ(ErrorCode([] { Column(dtString, "AB")->AsChar(); }), 20214);
}

TEST(GuptaColumn, TimesWithMilliseconds) {
    // The digits after the point are a number of milliseconds, not a decimal fraction: .5 means 5
    // ms, not 500.
    EXPECT_DOUBLE_EQ(Column(dtString, "10:20:30.5")->AsTime(), EncodeTime(10, 20, 30, 5));
    EXPECT_DOUBLE_EQ(Column(dtString, "23:59:59")->AsTime(), EncodeTime(23, 59, 59, 0));
    try {
        // Seconds are required; hours and minutes alone raise the same code as values out of range
        // or letters.
        Column(dtString, "10:20", "CAS")->AsTime();
        ADD_FAILURE();
    } catch (const EQueryError& e) {
        EXPECT_EQ(e.Code, 20000);
        EXPECT_EQ(e.Entries.back().Text, "FieldName: CAS");
    }
    EXPECT_EQ(ErrorCode([] { Column(dtString, "25:00:00")->AsTime(); }), 20000);
    EXPECT_EQ(ErrorCode([] { Column(dtString, "aa:bb:cc")->AsTime(); }), 20000);
}

TEST(GuptaColumn, DatesFromText) {
    EXPECT_DOUBLE_EQ(Column(dtString, "09.03.2007")->AsDate(), EncodeDate(2007, 3, 9));
    EXPECT_DOUBLE_EQ(Column(dtString, "09.03.2007 10:20:30")->AsDateTime(),
                     EncodeDate(2007, 3, 9) + EncodeTime(10, 20, 30, 0));
    // A day the month lacks is an error and does not roll over into March.
    EXPECT_EQ(ErrorCode([] { Column(dtString, "31.02.2007")->AsDate(); }), 20001);
}

TEST(GuptaColumn, BufferGrowsAndKeepsItsText) {
    auto c = Column(dtString, "abc");
    // Growing may move the buffer, so pointers taken from Buffer() before the call must not be
    // used after it.
    char* grown = c->EnsureBufferSize(300);
    EXPECT_EQ(c->BufferSize, 300);
    EXPECT_STREQ(grown, "abc");
    EXPECT_EQ(c->EnsureBufferSize(10), grown);  // never shrinks
    EXPECT_EQ(c->BufferSize, 300);
}

TEST(GuptaColumn, ValuesOf256BytesAndMoreAreWhole) {
    // 70000 does not fit into 16 bits: a length cut to a word would leave 4464 bytes.
    const std::string value(70000, 'x');
    auto c = std::make_unique<TGuptaColumn>();
    c->DataType = dtString;
    c->AllocateBuffer(static_cast<int>(value.size()), 20582, 20583);
    std::memcpy(c->Buffer(), value.data(), value.size());
    c->FetchedLength = static_cast<std::int32_t>(value.size());
    EXPECT_FALSE(c->IsNull());
    EXPECT_EQ(c->GetAsString().size(), value.size());
    c->FetchedLength = 256;  // a length that is 0 in its low byte
    EXPECT_FALSE(c->IsNull());
}

TEST(GuptaColumn, FetchStatusAsFetchAnswer) {
    auto c = Column(dtString, "a");
    // Pairs of fetch status and expected kind. The numbers do not run in parallel, as 1 becomes 4,
    // and the status 7 gives 0.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0, 1}, {1, 4}, {2, 2}, {3, 3}, {7, 0}};
    for (auto [status, kind] : cases) {
        c->FetchStatus = status;
        EXPECT_EQ(c->SqlKind(), kind) << int(status);
    }
}

TEST(GuptaColumn, LongColumnsAskTheirHandler) {
    auto c = std::make_unique<TGuptaColumn>();
    c->DataType = dtLongVarChar;
    EXPECT_TRUE(c->IsNull());
    EXPECT_EQ(c->LongData(), nullptr);
    // A long column takes its length from DataLength; FetchedLength is not set in this test.
    c->AllocateBuffer(5, 20579, 20580);
    std::memcpy(c->Buffer(), "hello", 5);
    c->DataLength = 5;
    EXPECT_FALSE(c->IsNull());
    EXPECT_EQ(c->GetAsString(), "hello");
    EXPECT_EQ(c->LongData(), c->Buffer());
    // Once assigned, the handler's text wins over what the buffer still holds.
    c->OnLongText = [](TGuptaColumn*, std::string& text) { text = "from memory"; };
    EXPECT_EQ(c->GetAsString(), "from memory");
}

TEST(BindBuffer, StoreValueKeepsTheBufferForTheSameLength) {
    // The name is stored in upper case, and no buffer exists until the first StoreValue.
    auto b = TBindBuffer::CreateByName("abc", 0);
    EXPECT_EQ(b->Name, "ABC");
    EXPECT_EQ(b->Size, 0);
    EXPECT_EQ(b->Buffer, nullptr);
    b->StoreValue(5);
    char* first = b->Buffer.get();
    std::memcpy(first, "12345", 5);
    // The same length keeps both the address and the bytes, so a pointer taken earlier stays good.
    b->StoreValue(5);
    EXPECT_EQ(b->Buffer.get(), first);
    EXPECT_EQ(b->GetAsString(), "12345");
    // Another length drops the old value: the three bytes are zeros, not 123.
    b->StoreValue(3);
    EXPECT_EQ(b->Size, 3);
    EXPECT_EQ(b->GetAsString(), std::string(3, '\0'));
    auto n = TBindBuffer::CreateByNumber(2, 0);
    EXPECT_EQ(n->Kind, 1);
    EXPECT_EQ(n->Number, 2);
}

// FindField answers null for an unknown name, whereas FieldByName raises an error that carries the
// name.
TEST(ARow, FindsCopiesIgnoringCase) {
    TARow row(nullptr);
    row.Values.push_back(Column(dtString, "x", "NAZEV"));
    EXPECT_EQ(row.FindField("nazev"), row.Fields(0));
    EXPECT_EQ(row.FindField("KOD"), nullptr);
    try {
        row.FieldByName("KOD");
        ADD_FAILURE();
    } catch (const EQueryError& e) {
        EXPECT_EQ(e.Code, 20011);
        EXPECT_EQ(e.Entries.back().Text, "ERROR TARow.FieldByName! FieldName: KOD");
    }
}

}  // namespace
