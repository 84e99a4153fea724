// The detail area under the grid: the price of a stock card in a price list
// with its VAT, shown 200 ms after the current record changed; the price
// states; and the page each list shows.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "fCisZobr.h"
#include "uTCiseln.h"

#include <QtGlobal>
#include <qnamespace.h>
#include <gtest/gtest.h>

namespace {

using namespace browserkit;
using testkit::WorkExec;
using testkit::WorkTable;

TEST(CardPrices, StoredWithOrWithoutVat) {
    struct Case {
        const char* Name;
        double Price;
        int Rate;
        bool IncludesVat;
        bool RoundCoefficient;
        double Base, Vat, Total;
    } cases[] = {
        {"without VAT", 100.00, 21, false, true, 100.00, 21.00, 121.00},
        // The coefficient 21/121 rounded to 0.1736 gives 21.01 of 121.00.
        {"with VAT, rounded coefficient", 121.00, 21, true, true, 99.99, 21.01, 121.00},
        {"with VAT, exact coefficient", 121.00, 21, true, false, 100.00, 21.00, 121.00},
        {"rate 0", 50.00, 0, true, true, 50.00, 0.00, 50.00},
        {"without VAT, rate 15", 10.10, 15, false, true, 10.10, 1.52, 11.62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCardPrice price = ComputeCardPrice(c.Price, c.Rate, c.IncludesVat, c.RoundCoefficient);
        // The tolerance only absorbs binary fractions; an amount left unrounded, such as 1.515 for
        // 1.52, fails.
        EXPECT_NEAR(price.Base, c.Base, 1e-9);
        EXPECT_NEAR(price.Vat, c.Vat, 1e-9);
        EXPECT_NEAR(price.Total, c.Total, 1e-9);
    }
}

// The six cards of company 2's series 01 (VAT rate 21). Price list 1 keeps
// level 1 with VAT and in a currency (its one-letter flags); its levels 2
// and 3 count as without. Card 1: 121 with VAT, 100 without, 0; card 2:
// 242, 200, 5.
class PricePage : public BrowserTest {
protected:
    // The prices are written once for the suite, and its tests only read them. The card rows carry
    // 'N' in both flags while the price list carries 'A'; the level 1 case still expects VAT
    // inside the price and a currency, so the flags that count are those of the list.
    static void SetUpTestSuite() {
        testkit::RenewWorkDatabase();
        WorkExec("UPDATE " + WorkTable("SKLCN", 2) + " SET FLVA = 'A', FLDP = 'A' WHERE RS = '01' AND IDCN = 1");
        WorkExec("INSERT INTO " + WorkTable("SKLKACN", 2) +
                 " (RS, IDCN, IDKA, FLVA, FLDP, ZD1, ZD2, ZD3) VALUES ('01', 1, 1, 'N', 'N', 121, 100, 0)");
        WorkExec("INSERT INTO " + WorkTable("SKLKACN", 2) +
                 " (RS, IDCN, IDKA, FLVA, FLDP, ZD1, ZD2, ZD3) VALUES ('01', 1, 2, 'N', 'N', 242, 200, 5)");
    }
    // Must name the same company as the WorkTable calls above, or the browser would look for the
    // prices in other tables than the ones filled.
    testkit::WorkContext TestContext() const override {
        testkit::WorkContext context;
        context.Company = 2;
        return context;
    }
    // Only the price level and the price list vary between the cases. The caller owns the
    // descriptor; the browser is handed the plain pointer.
    static std::unique_ptr<TCiselnik> Cards(int Level, int PriceList) {
        auto d = std::make_unique<TCiselnik>();
        d->SetTableCode("SKLKARSTK0");
        d->SetSelectColumns("IDKA,NZKA,CK");
        d->SetTableTemplate("SKLKARS#");
        d->SetOrderBy("IDKA");
        d->SetOrderDirection("ASC");
        d->SetPriceLevel(Level);
        d->SetPriceListId(PriceList);
        return d;
    }
    // A copy of what the page shows at one moment, so that pages read before and after a move can
    // be compared once the labels have changed.
    struct PageText {
        std::string Caption, Base, Rate, Total;
        bool ValuesVisible = false;
        bool Currency = false;
        TColor BaseColour = clNone;
    };
    // The values follow the order of PageText's members, so a member added there needs its value
    // at the same place here. The visibility of the total stands for that of the other values.
    PageText Page() const {
        TfZobrazeniCiselnikuA* b = Browser();
        return {b->lCena->Caption(),   b->gtZaklad->Caption(), b->gtSZDPH->Caption(),
                b->gtCelkem->Caption(), b->gtCelkem->Visible(), b->lValuta->Visible(),
                b->gtZaklad->Font()->Color()};
    }
};

// Level 2 holds prices without VAT: card 1 gives 100 + 21 = 121, card 2 gives 200 + 42 = 242. The
// page is read three times, around the 200 ms delay, and checked afterwards.
TEST_F(PricePage, ThePageFollowsTheRecord200MsAfterItChanged) {
    auto cards = Cards(2, 1);
    // The rights map names no module for the price lists: granted here.
    TfZobrazeniCiselnikuA* browser = ShowGranted(cards.get());
    const bool notebook = browser->nbDetail->Visible() && browser->nbDetail->ActivePage() == "CenikovaCena";
    // Modifier 2 is Ctrl: Ctrl+Home goes to the first record, card 1, and the long wait lets its
    // page appear.
    Key(Qt::Key_Home, 2);
    Wait(700);
    const PageText late = Page();
    Key(Qt::Key_Down);
    // Half the delay: the record has moved, but the page must still hold card 1.
    Wait(100);
    const PageText early = Page();
    Wait(700);
    const PageText second = Page();
    EXPECT_TRUE(notebook);
    EXPECT_EQ(late.Caption, "Základ");
    EXPECT_EQ(late.Base, "100");
    EXPECT_EQ(late.Rate, "21");
    EXPECT_EQ(late.Total, "121");
    // Not yet 100 ms after the move, then card 2.
    EXPECT_EQ(early.Total, "121");
    EXPECT_EQ(second.Base, "200");
    EXPECT_EQ(second.Total, "242");
}

// In the first case 121 with VAT passes through the rounded coefficient and shows as 99,99. The
// refused cases tell three failures apart by caption: a level outside the list's columns, a list
// without a row for the card, and a list that does not exist.
TEST_F(PricePage, TheLevelsFlagsAndMissingRows) {
    struct Case {
        const char* Name;
        int Level, PriceList;
        const char* Caption;
        // Null means that the value labels are expected to be hidden; total, currency and colour
        // are then not compared.
        const char* Base;
        const char* Total;
        bool Currency;
        TColor BaseColour;
    } cases[] = {
        {"level 1 holds VAT, in a currency", 1, 1, "Základ", "99,99", "121", true, clNavy},
        {"a price of 0 is red", 3, 1, "Základ", "0", "0", false, clRed},
        {"a level above 9 is refused", 10, 1, "Cena v ceníku nenalezena", nullptr, nullptr, false, clNone},
        {"a level below 1 is refused", -1, 1, "Cena v ceníku nenalezena", nullptr, nullptr, false, clNone},
        {"no price row of the card", 1, 2, "Cena nenalezena", nullptr, nullptr, false, clNone},
        {"no such price list", 1, 9, "Karta v ceníku nenalezena", nullptr, nullptr, false, clNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto cards = Cards(c.Level, c.PriceList);
        ShowGranted(cards.get());
        Key(Qt::Key_Home, 2);
        Wait(700);
        const PageText shown = Page();
        EXPECT_EQ(shown.Caption, c.Caption);
        EXPECT_EQ(shown.ValuesVisible, c.Base != nullptr);
        if (c.Base) {
            EXPECT_EQ(shown.Base, c.Base);
            EXPECT_EQ(shown.Total, c.Total);
            EXPECT_EQ(shown.Currency, c.Currency);
            EXPECT_EQ(shown.BaseColour, c.BaseColour);
        }
        // The descriptor's level stays as its owner set it.
        EXPECT_EQ(cards->PriceLevel(), c.Level);
        // Closes the browser while its descriptor still exists; cards is destroyed at the end of
        // each pass.
        CloseShown();
    }
}

// The browser is created through the front but not executed, so page, height and switch must be
// settled by its creation alone.
TEST_F(PricePage, EachListShowsItsPageOrNone) {
    struct Case {
        const char* Code;
        int Level, PriceList;
        bool Shown;
        // Null where no page is expected; the height is then not compared either.
        const char* Page;
        int Height;
        bool Switch;
    } cases[] = {
        {"SKLKARSTK0", 1, 1, true, "CenikovaCena", 30, false},
        {"SKLKARSNZ", 0, 1, false, nullptr, 0, false},
        {"KDDRDO", 0, 0, true, "DetailText", 60, false},
        {"KDTR", 0, 0, true, "DetailText", 90, false},
        {"ADCN", 0, 0, true, "AdresaDodavatele", 90, false},
        {"AD", 0, 0, true, "DetailAdres", 142, true},
        {"TPMX", 0, 0, false, nullptr, 0, false},
        {"KDMJ", 0, 0, false, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        auto d = Cards(c.Level, c.PriceList);
        // Replaces only the table code; columns, template and order stay those of the stock cards,
        // so the code is what selects the page.
        d->SetTableCode(c.Code);
        // Stops the test when creation is refused, since the lines below use the browser's
        // pointer.
        ASSERT_TRUE(Front->CreateBrowser(d.get()));
        TfZobrazeniCiselnikuA* b = Browser();
        EXPECT_EQ(b->nbDetail->Visible(), c.Shown);
        if (c.Page) {
            EXPECT_EQ(b->nbDetail->ActivePage(), c.Page);
            EXPECT_EQ(b->nbDetail->Height(), c.Height);
        }
        EXPECT_EQ(b->miPrepni->Enabled(), c.Switch);
        // Each pass ends its browser before the next one is created and before d is destroyed.
        EXPECT_TRUE(Front->CloseBrowser());
    }
}

}  // namespace
