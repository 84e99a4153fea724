// The address pages under the grid: the full address with its account and
// properties, the supplier's address and the address of the row, each shown
// 200 ms after the current record changed; the street with its house
// number; the switch between the address and its properties, kept for the
// next opening; and the numbered errors of each page.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "Grids__gcolumn.h"
#include "KelErrors.h"
#include "Menus.h"
#include "SqlLiterals.h"
#include "DateTime.h"
#include "KelSpeedButton.h"
#include "cGuptaLa.h"
#include "cGuptaTx.h"
#include "fCisZobr.h"
#include "uCisEnv.h"
#include "uTCiseln.h"
#include "MessageWait.h"
#include "Timers.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtGlobal>
#include <qnamespace.h>

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace browserkit;
using testkit::WorkExec;
using testkit::WorkTable;

// Company 2's addresses of series 01: 200001 with a house number, an account
// with its prefix, notes and two properties; 200002 with neither house
// number nor prefix and no properties. Suppliers of cards 1 and 2: 200002 and
// 200004.
class AddressPages : public CompanyTwoBrowserTest {
protected:
    static void SetUpTestSuite() {
        testkit::RenewWorkDatabase();
        const std::string ad = WorkTable("AD", 2);
        WorkExec("UPDATE " + ad +
                 " SET CSULICE = '12', PRBAUC = '19', BAUC = '123456789', BA = 'Komerční banka', "
                 "ODDELENI = 'Nákup', PRACOVNIK = 'Jan Šťastný', TELEFON = '566 123 456', FAX = '566 123 457', "
                 "NSK = '0100', SPECIF = '77', PNAD1 = 'první poznámka', PNAD2 = 'druhá poznámka' "
                 "WHERE RA = '01' AND AD = '200001'");
        WorkExec("UPDATE " + ad + " SET BAUC = '987654321' WHERE RA = '01' AND AD = '200002'");
        for (const auto& [property, name] : {std::pair{"B", "Barva"}, {"V", "Velikost"}}) {
            WorkExec("INSERT INTO " + WorkTable("VLAD", 2) + " (RA, VLAD, FLUNVL, NZVLAD) VALUES ('01', '" + property +
                     "', 'N', '" + name + "')");
            WorkExec("INSERT INTO " + WorkTable("HOVL", 2) + " (RA, VLAD, HOVL, NZHOVL) VALUES ('01', '" + property +
                     "', 'X" + property + "', 'hodnota')");
            WorkExec("INSERT INTO " + WorkTable("HOVLAD", 2) + " (RA, AD, VLAD, HOVL) VALUES ('01', '200001', '" +
                     property + "', 'X" + property + "')");
        }
        const std::string from = DateToSqlLiteral(EncodeDate(2024, 1, 1));
        WorkExec("INSERT INTO " + WorkTable("ADDO", 2) + " (RS, IDKA, RA, ADDO, DMOD, FLPR) VALUES ('01', 1, '01', "
                 "'200002', " + from + ", 'A')");
        WorkExec("INSERT INTO " + WorkTable("ADDO", 2) + " (RS, IDKA, RA, ADDO, DMOD, FLPR) VALUES ('01', 2, '01', "
                 "'200004', " + from + ", 'N')");
    }
    struct AddressPage {
        std::string Firm, Department, Street, Town, Account, Bank, Note1, Note2;
        std::vector<std::string> Properties;
    };
    AddressPage AddressShown() const {
        TfZobrazeniCiselnikuA* b = Browser();
        AddressPage page{b->gtInstituce->GetText(), b->gtOddeleni->GetText(), b->gtUlice->GetText(),
                         b->gtMesto->GetText(),     b->glBAUC->Caption(),     b->glBA->Caption(),
                         b->glPNAD1->Caption(),     b->glPNAD2->Caption(),    {}};
        TGDbGrid* grid = b->grHOVLAD;
        if (!grid->Empty())
            for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
                page.Properties.push_back(grid->GetColumn(0)->GetCellText(row) + "=" +
                                          grid->GetColumn(1)->GetCellText(row));
        return page;
    }
    struct SupplierPage {
        std::string Firm, Street, Town, Ico;
    };
    SupplierPage SupplierShown() const {
        TfZobrazeniCiselnikuA* b = Browser();
        return {b->glINSTITUCE_ADDO->Caption(), b->glULICE_ADOD->Caption(), b->glMESTO_ADOD->Caption(),
                b->glICO_ADDO->Caption()};
    }
};

TEST_F(AddressPages, TheAddressPageFollowsTheRecord200MsAfterItChanged) {
    using Clock = std::chrono::steady_clock;
    auto addresses = ListOf("AD", "AD,INSTITUCE,MESTO", "AD#", "AD");
    // The grid's record changes, each with the firm the page showed just
    // after it, and the ticks of the browser's page timer, each with the
    // time since the change before it.
    std::vector<std::string> shownAtMove;
    std::vector<long long> tickAfterMs;
    Clock::time_point lastMove = Clock::now();
    // The moves and ticks that each key brought.
    std::vector<std::pair<std::size_t, std::size_t>> perKey;
    AddressPage first, second, gone;
    std::string page;
    Run(addresses.get(), "", [&] {
        TfZobrazeniCiselnikuA* b = Browser();
        page = b->nbDetail->ActivePage();
        const TRecordChanged changed = b->grCiselnik->OnRecordChanged;
        b->grCiselnik->OnRecordChanged = [&, changed](TObject* Sender) {
            lastMove = Clock::now();
            if (changed)
                changed(Sender);
            shownAtMove.push_back(AddressShown().Firm);
        };
        const TNotifyEvent tick = b->Timer1->OnTimer;
        b->Timer1->SetOnTimer([&, tick](TObject* Sender) {
            tickAfterMs.push_back(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastMove).count());
            if (tick)
                tick(Sender);
        });
        // A key moves the record when the grid's own pause after it ends;
        // the page has followed the move once its timer stopped.
        const auto press = [&](int QtKey, int Mods) {
            const std::size_t moves = shownAtMove.size(), ticks = tickAfterMs.size();
            Key(QtKey, Mods);
            EXPECT_TRUE(testkit::RunMessagesUntil(
                [&] { return shownAtMove.size() > moves && !b->Timer1->Enabled(); }, std::chrono::seconds(5)))
                << "the record did not move, or the page did not follow";
            perKey.emplace_back(shownAtMove.size() - moves, tickAfterMs.size() - ticks);
        };
        press(Qt::Key_Home, 2);
        first = AddressShown();
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR")) {
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            screen.toImage().save(QString::fromLocal8Bit(dir) + u"/codelist-browser-address.png"_qs);
        }
        press(Qt::Key_Down, 0);
        second = AddressShown();
        // An address gone from the table after the list was read.
        WorkExec("DELETE FROM " + WorkTable("AD", 2) + " WHERE RA = '01' AND AD = '200003'");
        press(Qt::Key_Down, 0);
        gone = AddressShown();
    });
    // Each key moved the record once, and the page followed once, never
    // sooner than 200 ms after the change (a millisecond for the clocks'
    // rounding); until then it showed the address before.
    EXPECT_EQ(perKey, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {1, 1}, {1, 1}}));
    for (long long ms : tickAfterMs)
        EXPECT_GE(ms, 199);
    ASSERT_EQ(shownAtMove.size(), 3u);
    EXPECT_EQ(shownAtMove[1], first.Firm);
    EXPECT_EQ(shownAtMove[2], second.Firm);
    EXPECT_EQ(page, "DetailAdres");
    EXPECT_EQ(first.Firm, "Dřevovýroba Šťastný s.r.o.");
    EXPECT_EQ(first.Department, "Nákup");
    EXPECT_EQ(first.Street, "Nádražní 12");
    EXPECT_EQ(first.Town, "Žďár nad Sázavou");
    EXPECT_EQ(first.Account, "19-123456789");
    EXPECT_EQ(first.Bank, "Komerční banka");
    EXPECT_EQ(first.Note1, "první poznámka");
    EXPECT_EQ(first.Note2, "druhá poznámka");
    EXPECT_EQ(first.Properties, (std::vector<std::string>{"B=XB", "V=XV"}));
    EXPECT_EQ(second.Firm, "Čalounictví Řezníček");
    EXPECT_EQ(second.Street, "Husova");
    EXPECT_EQ(second.Account, "987654321");
    EXPECT_EQ(second.Note1, "");
    EXPECT_TRUE(second.Properties.empty());
    EXPECT_EQ(gone.Firm, "");
    EXPECT_EQ(gone.Street, "");
    EXPECT_EQ(gone.Account, "");
    EXPECT_TRUE(gone.Properties.empty());
}

TEST_F(AddressPages, TheSwitchTogglesThePagesAndTheNextOpeningKeepsTheLastOne) {
    auto addresses = ListOf("AD_COMPRESS_ONLY", "AD,INSTITUCE,MESTO", "AD#", "AD");
    struct Step {
        const char* Name;
        std::function<void(TfZobrazeniCiselnikuA*)> Press;
        const char* Page;
    } steps[] = {
        {"the address page's button", [](TfZobrazeniCiselnikuA* b) { b->bPrepniDA->Click(); }, "VlastnostiAdres"},
        {"the properties page's button", [](TfZobrazeniCiselnikuA* b) { b->bPrepniVL->Click(); }, "DetailAdres"},
        {"the menu item", [](TfZobrazeniCiselnikuA* b) { b->miPrepni->Click(); }, "VlastnostiAdres"},
    };
    std::vector<std::string> pages;
    Run(addresses.get(), "", [&] {
        for (const Step& step : steps) {
            step.Press(Browser());
            pages.push_back(Browser()->nbDetail->ActivePage());
        }
    });
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(pages[i], steps[i].Page) << steps[i].Name;
    // Freed on the properties page: the next address browser opens there.
    ASSERT_TRUE(Front->CloseBrowser());
    auto again = ListOf("AD", "AD,INSTITUCE,MESTO", "AD#", "AD");
    ASSERT_TRUE(Front->CreateBrowser(again.get()));
    EXPECT_EQ(Browser()->nbDetail->ActivePage(), "VlastnostiAdres");
    Browser()->bPrepniDA->Click();
    ASSERT_TRUE(Front->CloseBrowser());
    ASSERT_TRUE(Front->CreateBrowser(again.get()));
    EXPECT_EQ(Browser()->nbDetail->ActivePage(), "DetailAdres");
}

TEST_F(AddressPages, TheSupplierAndTheRowAddressPagesShowTheAddressOfTheRow) {
    struct Case {
        const char* Code;
        const char* Columns;
        const char* Template;
        const char* OrderBy;
        SupplierPage First, Second;
    } cases[] = {
        // The supplier of the row, in the environment's series.
        {"ADDOOBV", "ADDO,DMOD,FLPR,CNDO", "ADDO#", "ADDO",
         {"Čalounictví Řezníček", "Husova", "Třebíč", "45274649"},
         {"Kování Žižka", "Žižkova", "Jihlava", "63078236"}},
        // The address the row names by its series and code.
        {"ADCN", "RA,AD,INSTITUCE", "AD#", "AD",
         {"Dřevovýroba Šťastný s.r.o.", "Nádražní 12", "Žďár nad Sázavou", "25596641"},
         {"Čalounictví Řezníček", "Husova", "Třebíč", "45274649"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        auto d = ListOf(c.Code, c.Columns, c.Template, c.OrderBy);
        TfZobrazeniCiselnikuA* browser = ShowGranted(d.get());
        EXPECT_EQ(browser->nbDetail->ActivePage(), "AdresaDodavatele");
        Key(Qt::Key_Home, 2);
        Wait(700);
        const SupplierPage first = SupplierShown();
        Key(Qt::Key_Down);
        Wait(700);
        const SupplierPage second = SupplierShown();
        EXPECT_EQ(first.Firm, c.First.Firm);
        EXPECT_EQ(first.Street, c.First.Street);
        EXPECT_EQ(first.Town, c.First.Town);
        EXPECT_EQ(first.Ico, c.First.Ico);
        EXPECT_EQ(second.Firm, c.Second.Firm);
        EXPECT_EQ(second.Street, c.Second.Street);
        CloseShown();
    }
}

TEST_F(AddressPages, APageWithoutItsColumnRaisesItsNumberWithTheCauseChained) {
    struct Case {
        const char* Code;
        const char* Columns;
        const char* Template;
        const char* OrderBy;
        int Error;
    } cases[] = {
        {"AD", "INSTITUCE,MESTO", "AD#", "INSTITUCE", 21198},
        {"ADDOOBV", "DMOD,CNDO", "ADDO#", "DMOD", 21518},
        {"ADCN", "AD,INSTITUCE", "AD#", "AD", 21579},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        auto d = ListOf(c.Code, c.Columns, c.Template, c.OrderBy);
        TfZobrazeniCiselnikuA* browser = ShowGranted(d.get());
        const std::vector<int> chain = ErrorChain([&] { browser->Timer1Timer(browser->Timer1); });
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(chain.back(), c.Error);
        // The grid's column-not-found error is the cause.
        EXPECT_NE(std::find(chain.begin(), chain.end(), 24010), chain.end());
        // The timer is stopped: a failing page waits for the next change.
        EXPECT_FALSE(browser->Timer1->Enabled());
        CloseShown();
    }
}

// Without the properties table the address still shows; the properties
// raise their own number.
class AddressPagesWithoutProperties : public AddressPages {
protected:
    static void SetUpTestSuite() {
        AddressPages::SetUpTestSuite();
        WorkExec("DROP TABLE " + WorkTable("HOVLAD", 2));
    }
    static void TearDownTestSuite() { testkit::RenewWorkDatabase(); }
};

TEST_F(AddressPagesWithoutProperties, ThePropertiesRaise21209AfterTheAddressIsShown) {
    auto addresses = ListOf("AD", "AD,INSTITUCE,MESTO", "AD#", "AD");
    TfZobrazeniCiselnikuA* browser = ShowGranted(addresses.get());
    Key(Qt::Key_Home, 2);
    browser->Timer1->SetEnabled(false);
    const std::vector<int> chain = ErrorChain([&] { browser->Timer1Timer(browser->Timer1); });
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.back(), 21209);
    EXPECT_EQ(browser->gtInstituce->GetText(), "Dřevovýroba Šťastný s.r.o.");
    EXPECT_EQ(browser->glBAUC->Caption(), "19-123456789");
}

}  // namespace
