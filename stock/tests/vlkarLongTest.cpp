// The stock-card list frame over a series of 100,000 cards on the work
// database of each engine: the stock value "Kon. st." of every row.

#include "vlkar.h"

#include "CGDbGrid.h"
#include "Conversions.h"
#include "Forms.h"
#include "Grids__gcolumn.h"
#include "GuiDriver.h"
#include "StockTestKit.h"
#include "WorkContext.h"
#include "cMQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace testkit;

// A shown number without its thousands separators.
double Number(const std::string& Shown) {
    std::string digits;
    for (char c : Shown)
        if ((c >= '0' && c <= '9') || c == ',' || c == '-')
            digits += c;
    return StrToFloat(digits);
}

// A series of 100,000 cards whose stock values have eight places: one card
// written, then copied onto the next numbers until the series is full.
class LongCardList : public WorkContextTest {
protected:
    static constexpr const char* kSeries = "91";
    static constexpr int kCards = 100000;
    static double Value(int Card) { return Card * 1.25 + 0.00123456; }
    void SetUp() override {
        WorkContextTest::SetUp();
        stocktest::MakeProgramDatabase();
        const std::string table = WorkTable("SKLKARS");
        WorkExec("INSERT INTO " + WorkTable("RS") + " (RS, FIFO, II, NZRS) VALUES ('" + kSeries +
                 "', 'N', '001', 'Dlouhá řada')");
        WorkExec("INSERT INTO " + table +
                 " (RS, IDKA, NZKA, KDMJ, SZDP, FLAKHI, FLSPKA, SAKA, KZFH, KZMJ, MISAMJ, FLOR) VALUES ('" + kSeries +
                 "', 1, 'Karta', 'ks', 21, 'A', 'N', 'A', 1.25123456, 1, 0, 'N')");
        for (int written = 1; written < kCards; written *= 2) {
            const std::string step = std::to_string(written);
            WorkExec("INSERT INTO " + table +
                     " (RS, IDKA, NZKA, KDMJ, SZDP, FLAKHI, FLSPKA, SAKA, KZFH, KZMJ, MISAMJ, FLOR) SELECT RS, IDKA + " +
                     step + ", NZKA, KDMJ, SZDP, FLAKHI, FLSPKA, SAKA, (IDKA + " + step +
                     ") * 1.25 + 0.00123456, KZMJ, MISAMJ, FLOR FROM " + table + " WHERE RS = '" + kSeries +
                     "' AND IDKA <= " + std::to_string(std::min(written, kCards - written)));
        }
        Host.reset(Create<TForm>(nullptr));
        Host->SetBounds(0, 0, 900, 500);
        Frame = new Tvlkar(Host.get());
        Frame->SetParent(Host.get());
        Frame->SetAlign(alClient);
        Frame->HostForm = Host.get();
        Frame->Setup();
        ShowActive(Host.get());
    }
    void TearDown() override {
        Host.reset();
        WorkContextTest::TearDown();
    }
    static double Rounded(int Card) { return std::round(Value(Card) * 10000) / 10000; }

    TUniquePtr<TForm> Host;
    Tvlkar* Frame = nullptr;
};

// "Kon. st." of every row is the card's stock value to four places (Part
// 11.123): in every row of the list, and in the cells the grid shows at its
// top, in the middle and at the end.
TEST_F(LongCardList, EveryRowShowsItsStockValueToFourPlaces) {
    Frame->OpenSeries(kSeries, 0);
    TMemQuery& list = *Frame->ListQuery();
    TGuptaColumn& cardColumn = list.FieldByName("IDKA");
    TGuptaColumn& valueColumn = list.FieldByName("KZFH");
    int rows = 0, wrong = 0;
    for (std::uint8_t s = list.First(); s == fsRow || s == fsRowStatus2; s = list.FetchNext()) {
        ++rows;
        const int card = cardColumn.AsInteger();
        if (std::abs(valueColumn.AsFloat() - Rounded(card)) > 1e-9 && ++wrong <= 5)
            ADD_FAILURE() << card << ": " << valueColumn.GetAsString();
    }
    EXPECT_EQ(rows, kCards);
    EXPECT_EQ(wrong, 0);
    TGDbGrid* grid = Frame->grdKar;
    TGridGColumn* value = grid->ColumnByName("KZFH");
    TGridGColumn* card = grid->ColumnByName("IDKA");
    EXPECT_EQ(value->Title(), "Kon. st.");
    for (int record : {0, kCards / 2, kCards - 1}) {
        SCOPED_TRACE(record);
        grid->GoToRecord(record);
        Pump(20);
        int shown = 0;
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
            const std::string idka = card->GetCellText(row);
            if (idka.empty())
                continue;
            ++shown;
            const std::string text = value->GetCellText(row);
            EXPECT_FALSE(text.empty()) << idka;
            EXPECT_NEAR(Number(text), Rounded(std::stoi(idka)), 1e-9) << idka << ": " << text;
        }
        EXPECT_GT(shown, 5);
    }
}

}  // namespace
