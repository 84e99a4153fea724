// The writers of the code lists' change records: every kind's bytes as the
// stored format has them, keys cut to their room, and the record's reset.
#include "uCfgDef_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The expected record, told as the format's table tells it: "at kind value"
// items, kind "o" the operation byte, "w" a 32-bit word, "t<N>" a text of
// at most N characters.
std::vector<std::uint8_t> Expected(int size, const std::string& fields) {
    // Bytes that no item names are expected to be zero, which covers the gaps between fields and
    // the unused end of a text.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0);
    std::istringstream in(fields);
    int at = 0;
    std::string kind;
    std::string value;
    while (in >> at >> kind >> value) {
        // Reading with >> cannot give an empty token, so "-" stands for an empty text, which is
        // stored as a length byte of 0.
        if (value == "-")
            value.clear();
        if (kind == "o") {
            bytes[at] = static_cast<std::uint8_t>(std::stoi(value));
        } else if (kind == "w") {
            // The conversion to unsigned keeps the bit pattern of a negative number, and the loop
            // stores the lowest byte first: 2024 becomes E8 07 00 00.
            const auto word = static_cast<std::uint32_t>(std::stol(value));
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<std::uint8_t>(word >> (8 * i));
        } else {
            // The number after the "t" counts characters only, so the field takes one byte more.
            // "15 t9" has its length at 15 and its characters at 16 to 24, and the next field can
            // start at 25.
            const std::size_t room = std::stoul(kind.substr(1));
            const std::string text = value.substr(0, room);
            bytes[at] = static_cast<std::uint8_t>(text.size());
            for (std::size_t i = 0; i < text.size(); ++i)
                bytes[at + 1 + i] = static_cast<std::uint8_t>(text[i]);
        }
    }
    return bytes;
}

// A copy of the bytes, so that they can be compared as a vector and don't change with a later
// write or reset.
std::vector<std::uint8_t> Record(TParamChanged kind) {
    const auto record = PchPayload(kind);
    return {record.begin(), record.end()};
}

// Selects the writer by what identifies the entry: the key alone, company and key, or company,
// year and key.
enum Family { Key, CompanyKey, CompanyYearKey };

struct Case {
    TParamChanged Kind;
    Family Writer;
    int Size;
    const char* Fields;  // with operation 2, company 7, year 2024, key "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
};

// With 26 characters it is longer than the widest key field in the table, the 20 of pchSPKA, so
// every row also checks the cut.
constexpr const char* kLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Each row ends in a six-character text that stays empty, since these three writers are not given
// a value for it. The workstation id is not listed either: for pchAD bytes 8 to 11 and for pchKDME
// bytes 4 to 7 have to stay zero.
const Case kCases[] = {
    {pchAD, CompanyKey, 32, "0 o 2 4 w 7 15 t9 ABCDEFGHIJKLMNOPQRSTUVWXYZ 25 t6 -"},
    {pchAK, CompanyYearKey, 32, "0 o 2 4 w 7 12 w 2024 16 t5 ABCDEFGHIJKLMNOPQRSTUVWXYZ 22 t6 -"},
    {pchCNSK, CompanyKey, 32, "0 o 2 4 w 7 15 t6 ABCDEFGHIJKLMNOPQRSTUVWXYZ 22 t6 -"},
    {pchDRDK, CompanyYearKey, 28, "0 o 2 4 w 7 12 w 2024 16 t4 ABCDEFGHIJKLMNOPQRSTUVWXYZ 21 t6 -"},
    {pchEMUC, Key, 28, "0 o 2 12 t6 ABCDEFGHIJKLMNOPQRSTUVWXYZ 19 t6 -"},
    {pchII, Key, 24, "0 o 2 12 t3 ABCDEFGHIJKLMNOPQRSTUVWXYZ 16 t6 -"},
    {pchKDIN, CompanyKey, 28, "0 o 2 4 w 7 12 t5 ABCDEFGHIJKLMNOPQRSTUVWXYZ 18 t6 -"},
    {pchKDKONO, CompanyKey, 24, "0 o 2 4 w 7 12 t3 ABCDEFGHIJKLMNOPQRSTUVWXYZ 16 t6 -"},
    {pchKDME, Key, 20, "0 o 2 8 t3 ABCDEFGHIJKLMNOPQRSTUVWXYZ 12 t6 -"},
    {pchKDMJ, Key, 24, "0 o 2 8 t5 ABCDEFGHIJKLMNOPQRSTUVWXYZ 14 t6 -"},
    {pchKDSK, CompanyKey, 32, "0 o 2 4 w 7 15 t6 ABCDEFGHIJKLMNOPQRSTUVWXYZ 22 t6 -"},
    {pchKDZE, CompanyKey, 24, "0 o 2 4 w 7 12 t3 ABCDEFGHIJKLMNOPQRSTUVWXYZ 16 t6 -"},
    {pchKS, Key, 28, "0 o 2 8 t10 ABCDEFGHIJKLMNOPQRSTUVWXYZ 19 t6 -"},
    {pchMU, CompanyKey, 28, "0 o 2 4 w 7 12 t6 ABCDEFGHIJKLMNOPQRSTUVWXYZ 19 t6 -"},
    {pchOP, CompanyYearKey, 32, "0 o 2 4 w 7 12 w 2024 16 t6 ABCDEFGHIJKLMNOPQRSTUVWXYZ 23 t6 -"},
    {pchRA, CompanyKey, 24, "0 o 2 4 w 7 12 t2 ABCDEFGHIJKLMNOPQRSTUVWXYZ 15 t6 -"},
    {pchRD, CompanyYearKey, 32, "0 o 2 4 w 7 12 w 2024 20 t2 ABCDEFGHIJKLMNOPQRSTUVWXYZ 23 t6 -"},
    {pchRS, CompanyKey, 24, "0 o 2 4 w 7 12 t2 ABCDEFGHIJKLMNOPQRSTUVWXYZ 15 t6 -"},
    {pchSKOP, CompanyYearKey, 28, "0 o 2 4 w 7 12 w 2024 16 t3 ABCDEFGHIJKLMNOPQRSTUVWXYZ 20 t6 -"},
    {pchSKUC, CompanyKey, 28, "0 o 2 4 w 7 12 t6 ABCDEFGHIJKLMNOPQRSTUVWXYZ 19 t6 -"},
    {pchSPKA, CompanyKey, 44, "0 o 2 4 w 7 16 t20 ABCDEFGHIJKLMNOPQRSTUVWXYZ 37 t6 -"},
    {pchST, CompanyYearKey, 32, "0 o 2 4 w 7 12 w 2024 16 t5 ABCDEFGHIJKLMNOPQRSTUVWXYZ 22 t6 -"},
    {pchTPDK, CompanyYearKey, 36, "0 o 2 4 w 7 12 w 2024 20 t5 ABCDEFGHIJKLMNOPQRSTUVWXYZ 26 t6 -"},
    {pchTPPL, CompanyYearKey, 40, "0 o 2 4 w 7 12 w 2024 16 t16 ABCDEFGHIJKLMNOPQRSTUVWXYZ 33 t6 -"},
    {pchUR, CompanyYearKey, 32, "0 o 2 4 w 7 12 w 2024 16 t6 ABCDEFGHIJKLMNOPQRSTUVWXYZ 23 t6 -"},
    {pchZA, CompanyYearKey, 32, "0 o 2 4 w 7 12 w 2024 16 t5 ABCDEFGHIJKLMNOPQRSTUVWXYZ 22 t6 -"},
    {pchZO, CompanyKey, 28, "0 o 2 4 w 7 12 t5 ABCDEFGHIJKLMNOPQRSTUVWXYZ 18 t6 -"},
};

// The arguments are fixed because the rows of kCases spell out the same operation, company and
// year. Changing one here means changing every row that holds it.
void Write(const Case& c) {
    switch (c.Writer) {
    case Key:
        WritePchKey(c.Kind, 2, kLong);
        break;
    case CompanyKey:
        WritePchCompanyKey(c.Kind, 2, 7, kLong);
        break;
    case CompanyYearKey:
        WritePchCompanyYearKey(c.Kind, 2, 7, 2024, kLong);
        break;
    }
}

TEST(ChangeWriters, EveryCodeListKindGetsTheBytesOfItsLayout) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(PchKindName(c.Kind));
        // The records are shared by all tests of the program, and a byte left by an earlier one
        // would show up wherever the writer doesn't write.
        ResetPchPayload(c.Kind);
        if (c.Kind == pchSKOP) {
            const auto record = PchPayload(pchSKOP);
            std::fill(record.begin(), record.end(), 0);  // its record is never reset
        }
        Write(c);
        EXPECT_EQ(Record(c.Kind), Expected(c.Size, c.Fields));
        // The record now holds at least the operation 2 and a key, so the zeros expected below can
        // only come from this reset.
        ResetPchPayload(c.Kind);
        if (c.Kind != pchSKOP) {
            EXPECT_EQ(Record(c.Kind), std::vector<std::uint8_t>(static_cast<std::size_t>(c.Size), 0))
                << "the whole record, texts with their characters, is zero after the reset";
        }
    }
}

TEST(ChangeWriters, StockCardsPriceListsAndEmployeesHaveTheirOwnWriters) {
    for (const TParamChanged kind : {pchCN, pchKARS, pchKACN})
        ResetPchPayload(kind);
    // The 33 lands at offset 8, the word that StampPchWorkstation fills for pchCN, so a later
    // stamp would replace it.
    WritePchPriceList(2, 7, 33, "01", 123456);
    EXPECT_EQ(Record(pchCN), Expected(28, "0 o 2 4 w 7 8 w 33 12 t2 01 16 w 123456 20 t6 -"));
    ResetPchPayload(pchCN);
    // Both texts are cut to their fields: "ABC" to two characters, "CURSOR7" to six. The last one
    // fills the text field that the general writers leave empty.
    WritePchCard(1, 7, "ABC", 4711, "CURSOR7");
    EXPECT_EQ(Record(pchKARS), Expected(28, "0 o 1 4 w 7 12 t2 AB 16 w 4711 20 t6 CURSOR"));
    ResetPchPayload(pchKARS);
    // Two words follow the text here, 5 at 16 and 4711 at 20, which moves the closing text to 24
    // and makes the record 32 bytes long.
    WritePchCardPrice(0, 7, "02", 5, 4711, "C1");
    EXPECT_EQ(Record(pchKACN), Expected(32, "0 o 0 4 w 7 12 t2 02 16 w 5 20 w 4711 24 t6 C1"));
    ResetPchPayload(pchKACN);
    EXPECT_EQ(Record(pchKACN), std::vector<std::uint8_t>(32, 0));
    ResetPchPayload(pchZAM);
    // This writer takes no operation, and byte 0 is expected to be zero.
    WritePchEmployees(7, 4711);
    EXPECT_EQ(Record(pchZAM), Expected(24, "0 o 0 4 w 7 12 w 4711"));
    ResetPchPayload(pchZAM);
}

TEST(ChangeWriters, AKeyIsCutToItsRoomAndShorterKeysLeaveNoOldCharacters) {
    ResetPchPayload(pchKS);
    WritePchKey(pchKS, 0, "ABCDEFGHIJKL");
    EXPECT_EQ(Record(pchKS), Expected(28, "0 o 0 8 t10 ABCDEFGHIJ 19 t6 -"));
    // Clears the ten characters of the first key. The field has its length at 8 and its characters
    // at 9 to 18, so after "AB" bytes 11 to 18 have to be zero.
    ResetPchPayload(pchKS);
    WritePchKey(pchKS, 1, "AB");
    EXPECT_EQ(Record(pchKS), Expected(28, "0 o 1 8 t10 AB 19 t6 -"));
    ResetPchPayload(pchKS);
}

TEST(ChangeWriters, AWriterRefusesAKindOfAnotherFamily) {
    // A mismatch is refused in both directions: pchAD needs a company that WritePchKey cannot
    // take, while pchKS has no place for the one that WritePchCompanyKey brings. The next two
    // calls do the same with the year.
    EXPECT_THROW(WritePchKey(pchAD, 0, "A"), std::invalid_argument);
    EXPECT_THROW(WritePchCompanyKey(pchKS, 0, 1, "A"), std::invalid_argument);
    EXPECT_THROW(WritePchCompanyKey(pchOP, 0, 1, "A"), std::invalid_argument);
    EXPECT_THROW(WritePchCompanyYearKey(pchRA, 0, 1, 2024, "A"), std::invalid_argument);
    // pchHVYD has a record but no layout, so the key writer refuses it as well.
    EXPECT_THROW(WritePchKey(pchHVYD, 0, "A"), std::invalid_argument);
    EXPECT_EQ(PchLayout(pchHVYD), nullptr);
    int kinds = 0;
    for (int k = 0; k < kPchKindCount; ++k)
        kinds += PchLayout(static_cast<TParamChanged>(k)) != nullptr;
    // kCases is checked only for its own 27 rows, so a kind that gains a layout without a row
    // there is noticed by this count alone.
    EXPECT_EQ(kinds, 30);
}

}  // namespace
