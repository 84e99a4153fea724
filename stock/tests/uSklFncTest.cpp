// The warehouse function library on the work database: the change notices'
// recorded bytes, a card's membership in the price lists of its group and
// the moves between groups, the argument check, and that none of the
// routines commits.

#include "uSklFnc.h"

#include "DialogRecorder.h"
#include "SysUtils.h"
#include "WorkContext.h"
#include "cQueryG.h"
#include "uCfgDef_changes.h"
#include "uQueryDf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace {

using namespace testkit;

const std::string kRS = kPriceSeries;

// The lists holding the card, in ascending order and joined by semicolons, as in "1;2"; empty text
// when the card is in none. The ORDER BY is what makes the text comparable.
std::string CardLists(int IDKA) {
    return WorkRows("SELECT IDCN FROM " + WorkTable("SKLKACN") + " WHERE RS = '" + kRS +
                    "' AND IDKA = " + std::to_string(IDKA) + " ORDER BY IDCN");
}

// FLVA, FLDP and the nine prices of the card's row in the price list.
std::string CardRow(int IDCN, int IDKA) {
    // Columns are joined by commas, and a price without a value leaves an empty place:
    // "N,N,,,,,,,,," is a row with two flags and nine empty prices. A card not in the list gives
    // empty text.
    return WorkRows("SELECT FLVA, FLDP, ZD1, ZD2, ZD3, ZD4, ZD5, ZD6, ZD7, ZD8, ZD9 FROM " + WorkTable("SKLKACN") +
                    " WHERE RS = '" + kRS + "' AND IDCN = " + std::to_string(IDCN) +
                    " AND IDKA = " + std::to_string(IDKA));
}

// The change date of the price list, 0 when it has none.
TDateTime PriceListStamp(int IDCN) {
    TqrWrk work;
    work.Query->SetSQL("SELECT DMAKCN FROM " + WorkTable("SKLCN") + " WHERE RS = '" + kRS +
                       "' AND IDCN = " + std::to_string(IDCN));
    const std::uint8_t status = work.Query->Execute();
    // A list that can't be read gives -1, so a test expecting 0 can't pass just because the row is
    // missing.
    if (status != fsRow && status != fsRowStatus2)
        return -1;
    TGuptaColumn& column = work.Query->FieldByName("DMAKCN");
    const TDateTime stamp = column.IsNull() ? 0 : column.AsDate();
    work.Query->SetOpen(false);
    return stamp;
}

// The rollback goes through a query object of its own, yet it also undoes what the routines wrote
// through theirs: the work queries share one transaction.
void RollbackWork() {
    TqrWrk work;
    work.Query->Rollback();
}

// A view into the notice's payload, not a copy, so the notice must outlive it.
std::span<const std::uint8_t> Bytes(const CapturedNotice& Notice) {
    return {reinterpret_cast<const std::uint8_t*>(Notice.Payload.data()), Notice.Payload.size()};
}

// A text is stored as a length byte at At followed by its characters: "LSTKAR" at 20 has 6 in byte
// 20 and its letters in bytes 21 to 26. The cast to unsigned keeps a length above 127 from turning
// negative.
std::string ShortText(const CapturedNotice& Notice, int At) {
    const auto length = static_cast<unsigned char>(Notice.Payload[static_cast<std::size_t>(At)]);
    return Notice.Payload.substr(static_cast<std::size_t>(At) + 1, length);
}

class WarehouseFunctions : public WorkContextTest {
protected:
    void TearDown() override {
        // The routines leave their changes uncommitted, so they are undone here, before the base
        // class takes the work context down.
        RollbackWork();
        WorkContextTest::TearDown();
    }
};

TEST_F(WarehouseFunctions, CardNoticeRecordsItsLayout) {
    NotifyCardChange(1, kRS, 0, "LSTKAR01");
    NotifyCardChange(0, "601", 17, "");
    ASSERT_EQ(CapturedNotices().size(), 2u);
    const CapturedNotice& many = CapturedNotices()[0];
    EXPECT_EQ(many.Kind, pchKARS);
    ASSERT_EQ(many.Payload.size(), 28u);
    EXPECT_EQ(many.Payload[0], 1);
    EXPECT_EQ(GetPchWord(Bytes(many), 4), 1);
    EXPECT_EQ(ShortText(many, 12), kRS);
    EXPECT_EQ(GetPchWord(Bytes(many), 16), 0);
    // The eight characters passed in are cut to six.
    EXPECT_EQ(ShortText(many, 20), "LSTKAR");
    const CapturedNotice& one = CapturedNotices()[1];
    EXPECT_EQ(one.Payload[0], 0);
    // The series is cut as well: "601" is recorded as the text of kRS.
    EXPECT_EQ(ShortText(one, 12), kRS);
    EXPECT_EQ(GetPchWord(Bytes(one), 16), 17);
    EXPECT_EQ(ShortText(one, 20), "");
}

TEST_F(WarehouseFunctions, PriceListNoticeForAllListsAndCards) {
    NotifyPriceListCardChange(2, kRS, -1, "CURSOR", -1);
    NotifyPriceListCardChange(0, kRS, 3, "", 5);
    ASSERT_EQ(CapturedNotices().size(), 2u);
    const CapturedNotice& all = CapturedNotices()[0];
    EXPECT_EQ(all.Kind, pchKACN);
    // This layout has a list number at 16 and the card at 20, so its text starts at 24, four bytes
    // later than in the card notice, and the whole is four bytes longer.
    ASSERT_EQ(all.Payload.size(), 32u);
    EXPECT_EQ(all.Payload[0], 2);
    EXPECT_EQ(GetPchWord(Bytes(all), 4), 1);
    EXPECT_EQ(ShortText(all, 12), kRS);
    // -1 stands for all lists or all cards and must come back from the bytes as a negative number.
    EXPECT_EQ(GetPchWord(Bytes(all), 16), -1);
    EXPECT_EQ(GetPchWord(Bytes(all), 20), -1);
    EXPECT_EQ(ShortText(all, 24), "CURSOR");
    const CapturedNotice& one = CapturedNotices()[1];
    EXPECT_EQ(GetPchWord(Bytes(one), 16), 3);
    EXPECT_EQ(GetPchWord(Bytes(one), 20), 5);
    EXPECT_EQ(ShortText(one, 24), "");
}

TEST_F(WarehouseFunctions, AddKarToCNRefusesBadArguments) {
    struct Case {
        const char* Name;
        const char* RS;
        int IDCN;
        int IDKA;
    } const cases[] = {
        {"one-character series", "6", 1, 3}, {"three-character series", "600", 1, 3}, {"no series", "", 1, 3},
        {"price list 0", "60", 0, 3},        {"negative price list", "60", -1, 3},   {"card 0", "60", 1, 0},
    };
    for (const Case& c : cases) {
        try {
            AddKarToCN(nullptr, c.RS, c.IDCN, true, c.IDKA);
            // Without this line a call that throws nothing would pass unnoticed.
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Chyba parametrů v uSklFnc.AddKarToCN") << c.Name;
        }
    }
    // The arguments must be refused before anything is written or announced.
    EXPECT_EQ(CardLists(3), "");
    EXPECT_TRUE(CapturedNotices().empty());
}

TEST_F(WarehouseFunctions, OneCardInAndOutOfOnePriceList) {
    AddKarToCN(nullptr, kRS, 2, true, 3);
    EXPECT_EQ(CardRow(2, 3), "N,N,,,,,,,,,");
    ASSERT_EQ(CapturedNoticeKinds(), std::vector<TParamChanged>{pchKACN});
    EXPECT_EQ(CapturedNotices()[0].Payload[0], 0);
    EXPECT_EQ(GetPchWord(Bytes(CapturedNotices()[0]), 16), 2);
    EXPECT_EQ(GetPchWord(Bytes(CapturedNotices()[0]), 20), 3);
    ClearCapturedNotices();

    // Adding a card leaves the list's change date alone; only the removals below set it.
    EXPECT_EQ(PriceListStamp(2), 0);
    TqrWrk writer;
    DelKarFromCN(writer.Query.get(), kRS, 2, true, 3);
    // The false argument suppresses the notice, which is why two removals leave a single one. Card
    // 2 stays in list 2, since only the named list is touched.
    DelKarFromCN(writer.Query.get(), kRS, 1, false, 2);
    EXPECT_EQ(CardLists(3), "");
    EXPECT_EQ(CardLists(2), "2");
    EXPECT_EQ(PriceListStamp(2), Date());
    EXPECT_EQ(PriceListStamp(1), Date());
    ASSERT_EQ(CapturedNotices().size(), 1u);
    EXPECT_EQ(CapturedNotices()[0].Payload[0], 2);
}

TEST_F(WarehouseFunctions, DelKarFromCNPreparesOnceOnOneQuery) {
    TqrWrk writer;
    DelKarFromCN(writer.Query.get(), kRS, 1, false, 1);
    const std::string statement = writer.Query->Sql;
    ASSERT_TRUE(writer.Query->IsCompiled());
    // Setting the statement again would make new bind buffers.
    const TBindBuffer* series = writer.Query->FindBindByName("bRS");
    // The pointer serves as the mark of an unchanged statement: the second call may only fill in
    // new values, so the same buffer must be found again.
    ASSERT_NE(series, nullptr);
    DelKarFromCN(writer.Query.get(), kRS, 1, false, 4);
    EXPECT_EQ(writer.Query->Sql, statement);
    EXPECT_EQ(writer.Query->FindBindByName("bRS"), series);
    // List 1 starts with cards 1, 2 and 4; both calls took effect, though the statement was
    // prepared once.
    EXPECT_EQ(WorkRows("SELECT IDKA FROM " + WorkTable("SKLKACN") + " WHERE RS = '" + kRS + "' AND IDCN = 1"), "2");
}

TEST_F(WarehouseFunctions, GroupsInPriceLists) {
    EXPECT_TRUE(IsGroupInPriceLists(kRS, "MO"));
    EXPECT_TRUE(IsGroupInPriceLists(kRS, "VO"));
    EXPECT_FALSE(IsGroupInPriceLists(kRS, "NA"));
    EXPECT_FALSE(IsGroupInPriceLists("01", "MO"));
    // The quotes are part of the group code looked up, and no group has such a code.
    EXPECT_FALSE(IsGroupInPriceLists(kRS, "' OR '"));
}

TEST_F(WarehouseFunctions, MoveToAGroupOfAnotherPriceList) {
    MoveKarBetweenGroups(kRS, "MO", "EX", 1);
    EXPECT_EQ(CardLists(1), "3");
    // The card gets a fresh row in list 3; the prices it had in list 1 are not carried over.
    EXPECT_EQ(CardRow(3, 1), "N,N,,,,,,,,,");
    // The list that lost the card is dated, the one that gained it is not.
    EXPECT_EQ(PriceListStamp(1), Date());
    EXPECT_EQ(PriceListStamp(3), 0);
    EXPECT_TRUE(CapturedNotices().empty());
}

TEST_F(WarehouseFunctions, MoveWithinOnePriceListKeepsTheRowAndPrices) {
    const std::string before = CardRow(1, 1);
    // Asserted first, so that the comparisons below can't succeed on two empty texts.
    ASSERT_EQ(before, "N,A,150,145,140,135,130,125,120,115,110");
    // MO is only in list 1, VO in lists 1 and 2, so the move may only add a row to list 2.
    // Removing the card from list 1 and adding it again would lose its prices and date the list.
    MoveKarBetweenGroups(kRS, "MO", "VO", 1);
    EXPECT_EQ(CardRow(1, 1), before);
    EXPECT_EQ(CardLists(1), "1;2");
    EXPECT_EQ(PriceListStamp(1), 0);

    // Back again: list 2 lets it go, list 1 keeps it still.
    MoveKarBetweenGroups(kRS, "VO", "MO", 1);
    EXPECT_EQ(CardRow(1, 1), before);
    EXPECT_EQ(CardLists(1), "1");
    EXPECT_EQ(PriceListStamp(2), Date());
}

TEST_F(WarehouseFunctions, GroupInNoPriceListIsNeitherAskedNorChanged) {
    DialogRecorder boxes;
    OfferAddKarToGroupPriceLists(kRS, "NA", 3);
    MoveKarBetweenGroups(kRS, "NA", "", 3);
    // A move to the same group must not remove the card and add it again: list 1 stays undated.
    MoveKarBetweenGroups(kRS, "MO", "MO", 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(CardLists(3), "");
    EXPECT_EQ(CardLists(1), "1");
    EXPECT_EQ(PriceListStamp(1), 0);
}

TEST_F(WarehouseFunctions, OfferAsksAndAddsOnYes) {
    DialogRecorder boxes;
    // The answer is set before the call that opens the box.
    boxes.Answer(mrNo);
    OfferAddKarToGroupPriceLists(kRS, "VO", 3);
    EXPECT_EQ(CardLists(3), "");
    boxes.Answer(mrYes);
    OfferAddKarToGroupPriceLists(kRS, "VO", 3);
    EXPECT_EQ(CardLists(3), "1;2");
    // The question came both times, so the first call added nothing because of the answer No.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Přidat kartu do ceníků, které obsahují skupinu \"VO\"?");
    EXPECT_EQ(boxes.Boxes()[0].DefaultButton, TMsgDlgBtn::mbYes);
}

TEST_F(WarehouseFunctions, NoneOfTheRoutinesCommits) {
    AddKarToGroupPriceLists(kRS, "VO", 6);
    DelKarFromGroupPriceLists(kRS, "EX", 5);
    MoveKarBetweenGroups(kRS, "MO", "EX", 4);
    AddKarToCN(nullptr, kRS, 3, true, 3);
    DelKarFromCN(nullptr, kRS, 1, true, 1);
    // The changes are visible before the rollback, which shows that the routines did write and
    // that the check below isn't met by idle calls.
    EXPECT_EQ(CardLists(6), "1;2");
    RollbackWork();
    // These are the rows the test database starts with: cards 1, 2 and 4 in list 1, card 2 in list
    // 2 and card 5 in list 3. A commit inside any of the five routines would leave a difference
    // here.
    EXPECT_EQ(WorkRows("SELECT IDCN, IDKA FROM " + WorkTable("SKLKACN") + " WHERE RS = '" + kRS +
                       "' ORDER BY IDCN, IDKA"),
              "1,1;1,2;1,4;2,2;3,5");
    // The change dates belong to the same transaction and disappear with the rows' changes.
    EXPECT_EQ(PriceListStamp(1), 0);
    EXPECT_EQ(PriceListStamp(3), 0);
}

}  // namespace
