/*
 * Checks the table of change kinds: their names, which of them carry a record, where that record
 * holds the workstation id, and which bytes a reset zeroes. PchPayload gives writable access to
 * one stored record per kind, so a case changes the bytes through one call and reads them back
 * through the next. The records outlive a test and are not restored here, so each case that looks
 * at bytes first fills them itself.
 */
#include "uCfgDef.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Every byte of the kind's record set to 0xAA.
void Fill(TParamChanged kind) {
    for (std::uint8_t& b : PchPayload(kind))
        b = 0xAA;
}

// The record as text of its bytes: "." for an untouched 0xAA, else the value.
std::string Shape(TParamChanged kind) {
    // One character per byte as long as the values stay below ten: the bytes 2, 0xAA, 0 read
    // "2.0".
    std::string shape;
    for (std::uint8_t b : PchPayload(kind))
        shape += b == 0xAA ? std::string(".") : std::to_string(b);
    return shape;
}

TEST(ChangeKinds, NamesFollowTheOrdinals) {
    struct Case {
        TParamChanged Kind;
        const char* Name;
    } const cases[] = {
        {pchAD, "pchAD"},         {pchHoVlAD, "pchHoVlAD"}, {pchCSl, "pchCSl"},     {pchMZDInit, "pchMZDInit"},
        {pchPravo, "pchPravo"},   {pchSelDate, "pchSelDate"}, {pchSelMesMzd, "pchSelMesMzd"},
        {pchVybKarClose, "pchVybKarClose"}, {pchZV, "pchZV"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PchKindName(c.Kind), c.Name);
    // A name used twice would shrink the set, so its size also proves that the names differ.
    std::set<std::string> names;
    for (int k = 0; k < kPchKindCount; ++k) {
        const std::string name = PchKindName(static_cast<TParamChanged>(k));
        EXPECT_EQ(name.rfind("pch", 0), 0u) << k;
        EXPECT_LE(name.size(), 25u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 75u);
    // The first ordinal past the last kind gets an empty name. With the prefix check in the loop
    // this pins kPchKindCount to 75.
    EXPECT_EQ(PchKindName(static_cast<TParamChanged>(75)), "");
}

TEST(ChangeKinds, NineKindsGoToTheWindowsOnly) {
    const std::set<TParamChanged> windowsOnly = {pchHoVlAD, pchSelDate,  pchSelModul, pchSelMesMzd,  pchSelRA,
                                                 pchSelSB,  pchSelUCO,   pchSelUZ,    pchVybKarClose};
    int recorded = 0;
    for (int k = 0; k < kPchKindCount; ++k) {
        const auto kind = static_cast<TParamChanged>(k);
        EXPECT_EQ(PchHasPayload(kind), !windowsOnly.count(kind)) << PchKindName(kind);
        if (PchHasPayload(kind)) {
            ++recorded;
            EXPECT_GE(PchPayload(kind).size(), 4u);
            EXPECT_LE(PchPayload(kind).size(), static_cast<std::size_t>(kPchPayloadMax));
            // The id is a four-byte word and has to end inside the record: at offset 8 it needs at
            // least 12 bytes.
            EXPECT_LE(PchWorkstationAt(kind) + 4, static_cast<int>(PchPayload(kind).size()));
        } else {
            EXPECT_TRUE(PchPayload(kind).empty());
            EXPECT_EQ(PchWorkstationAt(kind), -1);
        }
    }
    // 75 kinds less the nine listed above.
    EXPECT_EQ(recorded, 66);
    EXPECT_FALSE(PchHasPayload(static_cast<TParamChanged>(200)));
}

// Sizes, the workstation id and the fields reset after a notice, for kinds
// of every shape the table has.
TEST(ChangeKinds, ResetsClearTheirFieldsOnly) {
    struct Case {
        TParamChanged Kind;
        int Size;
        int WorkstationAt;
        const char* AfterReset;
    } const cases[] = {
        // a code list's record: every byte, texts with their characters
        {pchAD, 32, 8, "00000000000000000000000000000000"},
        // b0=2 w4 w8 w12 b16 w20 b24 b25
        {pchHVYD, 32, 8, "2...0000000000000...000000......"},
        // b0 w4 w8 w12 and bytes 16 to 23
        {pchRR, 24, 8, "0...00000000000000000000"},
        // the workstation id at 4
        {pchKDME, 20, 4, "00000000000000000000"},
        // w0 w4
        {pchMZDInit, 8, 4, "00000000"},
        {pchSPKA, 44, 8, "00000000000000000000000000000000000000000000"},
        {pchPravo, 4, 0, "...."},
        {pchSKOP, 28, 8, "............................"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PchKindName(c.Kind));
        EXPECT_EQ(static_cast<int>(PchPayload(c.Kind).size()), c.Size);
        EXPECT_EQ(PchWorkstationAt(c.Kind), c.WorkstationAt);
        // Without the fill, a byte that was already zero would pass as cleared by the reset. The
        // filler also shows a byte set to another value, as the 2 at the start of pchHVYD.
        Fill(c.Kind);
        ResetPchPayload(c.Kind);
        EXPECT_EQ(Shape(c.Kind), c.AfterReset);
    }
}

// pchHoVlAD has no record of its own, yet its reset zeroes the 32 bytes of pchAD. An empty payload
// therefore doesn't mean that a reset has no effect.
TEST(ChangeKinds, HoVlADResetsTheRecordOfAD) {
    Fill(pchAD);
    ResetPchPayload(pchSelDate);
    EXPECT_EQ(Shape(pchAD), std::string(32, '.')) << "a kind without payload resets nothing";
    ResetPchPayload(pchHoVlAD);
    EXPECT_EQ(Shape(pchAD), std::string(32, '0'));
}

TEST(ChangeKinds, FieldsOfARecord) {
    auto record = PchPayload(pchCN);
    std::fill(record.begin(), record.end(), 0);
    PutPchWord(record, 4, 100);
    StampPchWorkstation(pchCN, -2);
    // The 4 is the width of the whole field, length byte included, so three characters fit: bytes
    // 12 to 15 become 3, A, B, C and byte 16 keeps its zero.
    PutPchText(record, 12, 4, "ABCDE");
    EXPECT_EQ(GetPchWord(record, 4), 100);
    EXPECT_EQ(GetPchWord(record, 8), -2);
    const std::vector<std::uint8_t> head(record.begin(), record.begin() + 17);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{0, 0, 0, 0, 100, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 'A', 'B', 'C', 0}))
        << "little-endian words; the text cut to the field";
    // Both writes would end one byte past the 28 of the record: 25 + 4 and 20 + 9 are 29.
    EXPECT_THROW(PutPchWord(record, 25, 1), std::out_of_range);
    EXPECT_THROW(PutPchText(record, 20, 9, "x"), std::out_of_range);
}

}  // namespace
