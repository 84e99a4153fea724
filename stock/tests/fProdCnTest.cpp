// The sale-price lookup on the work database: the discount rules that
// FindDiscountMethod keeps in their order, the window's prices, currencies
// and discounts, its messages, the focus placement and the Ctrl+S key.

#include "fProdCn.h"

#include "CGDbGrid.h"
#include "CGuptaEd.h"
#include "Conversions.h"
#include "DialogRecorder.h"
#include "DiscountRows.h"
#include "FFrmBase.h"
#include "Graphics.h"
#include "GuiDriver.h"
#include "RecordingLookup.h"
#include "StdCtrls.h"
#include "StockTestKit.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "fSelSle.h"
#include "uCfgDef_params.h"
#include "uOpenOrders.h"
#include "uSklFnc.h"
#include "uStockStart.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace testkit;
using namespace stocktest;

const std::string kRS = kPriceSeries;

// Gives each test a fresh work database with the discount rows and a context in the price series.
// The rule tests call FindDiscountMethod directly, the window tests drive the form, and the key
// tests go through the hook of the stock module.
class SalePriceTest : public WorkContextTest {
protected:
    WorkContext TestContext() const override {
        WorkContext context;
        context.Level = 11;
        context.StockSeries = kRS;
        return context;
    }
    void SetUp() override {
        // The database is renewed before the base class sets up its context. The discount rows and
        // the parameters follow once that context stands, as they are written through it.
        RenewWorkDatabase();
        WorkContextTest::SetUp();
        MakeProgramDatabase();
        AddDiscountRows();
        Config()->Param(&IDG129, -1, "", -1, "", "").SetAsString(kRS);
        // Field 1 is the card identifier. Tests that need another starting field change it
        // themselves.
        SetFocusField(1, false);
    }
    void TearDown() override {
        // The open-order queries are released before the base class takes down the context they
        // were used in.
        FreeOpenOrderQueries();
        WorkContextTest::TearDown();
    }
    // The two parameters belong together: IDG603 names the field that gets the focus and IDG604
    // says whether its code list opens at once.
    static void SetFocusField(int Field, bool Open) {
        Config()->Param(&IDG603, 0, "", -1, "", "").SetAsInteger(Field);
        Config()->Param(&IDG604, 0, "", -1, "", "").SetAsBoolean(Open);
    }
};

// ---- the rules ----

class DiscountRules : public SalePriceTest {};

TEST_F(DiscountRules, TheRulesThatFitTheCardAndTheCustomer) {
    // A rule lists its number and method, then the card group, series, address and property.
    // Compare the two rules for the other customer: with series 01 the rule does not fit, without
    // a series it does.
    const struct {
        const char* Name;
        std::vector<TRule> Rules;
        int Card;
        const char* AD;
        bool Found;
        const char* Method;
    } cases[] = {
        {"no rule", {}, kDiscountCard, kCustomer, false, "zz"},
        {"a rule of the card's group", {{1, "P1", "VO"}}, kDiscountCard, "", true, "P1"},
        {"a group rule of another address of the series", {{1, "P1", "VO", "01", kOtherCustomer}}, kDiscountCard,
         kCustomer, false, "zz"},
        {"the same rule without a series", {{1, "P1", "VO", "", kOtherCustomer}}, kDiscountCard, kCustomer, true, "P1"},
        {"a rule of the address", {{1, "C3", "", "01", kAddressCustomer}}, 1, kAddressCustomer, true, "C3"},
        {"a rule of the address without a series", {{1, "C3", "", "", kAddressCustomer}}, 1, kAddressCustomer, true,
         "C3"},
        {"an address rule of another group", {{1, "C3", "MO", "01", kAddressCustomer}}, kDiscountCard,
         kAddressCustomer, false, "zz"},
        {"a rule of the address's property", {{1, "P1", "", "01", "", "B", "VIP"}}, 3, kPropertyCustomer, true, "P1"},
        {"a property the address lacks", {{1, "P1", "", "01", "", "B", "VIP"}}, 3, kAddressCustomer, false, "zz"},
        {"one method twice", {{1, "P1", "VO"}, {2, "P1", "", "01", kAddressCustomer}}, kDiscountCard,
         kAddressCustomer, true, "P1"},
    };
    for (const auto& c : cases) {
        // Rules of the previous case would also fit, so the table is emptied for each one.
        WorkExec("DELETE FROM " + WorkTable("SKLPRSL"));
        AddRules(c.Rules);
        DialogRecorder dialogs;
        TqrWrk work;
        // The starting value shows that the method is left untouched when no rule fits.
        std::string method = "zz";
        EXPECT_EQ(FindDiscountMethod(*work.Query, kRS, "01", method, c.Card, c.AD), c.Found) << c.Name;
        EXPECT_EQ(method, c.Method) << c.Name;
        // No picker may be open, even in the last case: two rules fit there, but both name P1, so
        // there is nothing to choose.
        EXPECT_EQ(FindForm<TfrmSelSle>(), nullptr) << c.Name;
    }
}

// Two methods, the group's first: the picker lists both in that order; its
// OK takes the picked one, Esc leaves the first.
TEST_F(DiscountRules, TwoMethodsAreOfferedInThePicker) {
    // The address rule has the lower number and is added first, yet the group's method is listed
    // first. The order therefore comes from the kind of rule and not from its number.
    AddRules({{5, "C3", "", "01", kAddressCustomer}, {9, "P1", "VO"}});
    for (const bool pick : {true, false}) {
        std::vector<std::string> listed;
        FormWatch watch([] { return FindForm<TfrmSelSle>(); },
                        [&](TCustomForm* form) {
                            auto* picker = static_cast<TfrmSelSle*>(form);
                            Activate(picker);
                            for (int i = 0; i < picker->Methods->Count(); ++i)
                                listed.push_back(picker->Methods->Get(i));
                            // Down moves from P1 to C3 and Return takes it. After Esc the call
                            // still reports a method, the first one.
                            if (pick) {
                                picker->grdMeSl->SetFocus();
                                KeyClick(Qt::Key_Down);
                                KeyClick(Qt::Key_Return);
                            } else {
                                KeyClick(Qt::Key_Escape);
                            }
                            return true;
                        });
        TqrWrk work;
        std::string method;
        EXPECT_TRUE(FindDiscountMethod(*work.Query, kRS, "01", method, kDiscountCard, kAddressCustomer));
        EXPECT_EQ(listed, (std::vector<std::string>{"P1", "C3"}));
        EXPECT_EQ(method, pick ? "C3" : "P1");
    }
}

// ---- the window ----

class SalePriceLookup : public SalePriceTest {
protected:
    // Runs the window modally; Steps run once it shows, and Esc closes it.
    void Run(const std::function<void(TfrmProdCn&)>& Steps) {
        // A new window replaces the one from an earlier call. It stays alive after Run, so a test
        // can still look at its edits.
        Form.reset(Create<TfrmProdCn>(nullptr));
        TfrmProdCn* form = Form.get();
        FormWatch watch([form]() -> TCustomForm* { return form->Visible() ? form : nullptr; },
                        [&](TCustomForm*) {
                            Activate(form);
                            ProcessEvents();
                            Steps(*form);
                            // Esc is sent here and not in the steps. A failed ASSERT returns from
                            // the steps alone, so the window is closed in that case too and
                            // ShowModal ends.
                            KeyClick(Qt::Key_Escape);
                            return true;
                        });
        form->ShowModal();
    }
    // Types the text into the edit and leaves it with Tab.
    static void Enter(TGuptaEdit* Edit, const std::string& Text) {
        // The old text is cleared first, then the new one is typed and left with Tab. The window
        // reacts on leaving, so callers can check the results as soon as this returns.
        Edit->SetFocus();
        ProcessEvents();
        Edit->SetText("");
        Keys(Edit, Text);
        KeyClick(Qt::Key_Tab);
        ProcessEvents();
    }
    // Taking the array by reference fixes its length at kColumns, so an array of another size does
    // not compile.
    static std::vector<std::string> Texts(TGuptaEdit* const (&Edits)[TfrmProdCn::kColumns]) {
        std::vector<std::string> texts;
        for (TGuptaEdit* edit : Edits)
            texts.push_back(edit->GetText());
        return texts;
    }
    // Sets what the window finds as last used: IDG586 is the price list, IDG587 the price column.
    // The window writes them back on close, and LastUsed reads them.
    static void SetLastUsed(int List, int Column) {
        Config()->Param(&IDG586, TfrmProdCn::kPositionId, "", -1, "", "").SetAsInteger(List);
        Config()->Param(&IDG587, TfrmProdCn::kPositionId, "", -1, "", "").SetAsInteger(Column);
    }
    static int LastUsed(PIDG Desc) {
        return Config()->Param(Desc, TfrmProdCn::kPositionId, "", -1, "", "").GetAsInteger();
    }

    // Members are destroyed in reverse order, so the window goes before the recorders it may still
    // refer to.
    RecordingLookups Lookups;
    DialogRecorder Dialogs;
    TUniquePtr<TfrmProdCn> Form;
};

TEST_F(SalePriceLookup, ACardByItsIdentifierWithoutDiscount) {
    // List 1 and column 2 should come up in the window by themselves, and they decide the price
    // checked below.
    SetLastUsed(1, 2);
    Run([](TfrmProdCn& f) {
        EXPECT_EQ(f.ActiveControl(), f.edTIKA1);
        EXPECT_EQ(f.edRS->GetText(), kRS);
        EXPECT_EQ(f.edRA->GetText(), "01");
        EXPECT_EQ(f.edIDCN->GetText(), "1");
        EXPECT_EQ(f.edSLCN->GetText(), "2");
        Enter(f.edTIKA1, "ID-7");
        EXPECT_EQ(f.CardId(), kDiscountCard);
        EXPECT_EQ(f.edNZKA->GetText(), "Lepidlo obklad");
        EXPECT_EQ(f.edTika0->GetText(), "SKP7");
        EXPECT_EQ(f.edCK->GetText(), "CN607");
        EXPECT_EQ(f.edSKREPO->GetText(), "E1");
        EXPECT_EQ(f.edREPO->GetText(), FormatFloat("0.00", 12));
        EXPECT_EQ(f.edKZMJ->GetText(), "8");
        EXPECT_EQ(f.edPredMj->GetText(), "8") << "no open orders";
        // The nine prices of the card. Column 2 is the chosen one, so without a discount the price
        // is the second value, 190.
        EXPECT_EQ(Texts(f.edCEn), (std::vector<std::string>{"200", "190", "170", "160", "150", "140", "130", "120",
                                                            "110"}));
        EXPECT_EQ(f.edKDME[0]->GetText(), "CZK");
        EXPECT_EQ(f.edKDME[1]->GetText(), "EUR");
        EXPECT_EQ(f.edKDME[2]->GetText(), "CZK") << "no currency";
        EXPECT_EQ(f.edCE->GetText(), "190");
        EXPECT_EQ(f.edPopisSL->GetText(), "Bez slevy");
        EXPECT_EQ(f.lbPopisCeny->Caption(), " včetně DPH");
        EXPECT_EQ(f.edCE->Font()->Color(), clBlack);
        EXPECT_EQ(f.edCEn[4]->Font()->Color(), clBlack);
    });
    EXPECT_TRUE(Dialogs.Boxes().empty());
    // Nothing was changed by hand, so closing writes back the same list and column.
    EXPECT_EQ(LastUsed(&IDG586), 1);
    EXPECT_EQ(LastUsed(&IDG587), 2);
}

// The prices show as the price list holds them, every decimal, and the
// column as its number: what each edit draws when it is painted.
TEST_F(SalePriceLookup, PricesAndTheColumnAreDrawnWithTheDigitsTheyHold) {
    WorkExec("UPDATE " + WorkTable("SKLKACN") +
             " SET ZD1 = 1234.5678, ZD2 = 0.0001, ZD3 = 99999999.9999 WHERE IDKA = " + std::to_string(kDiscountCard));
    SetLastUsed(1, 2);
    // Keyed by the edit, so each handler records its own text and a missing key means that the
    // edit was not painted.
    std::map<TGuptaEdit*, std::string> drawn;
    Run([&](TfrmProdCn& f) {
        Enter(f.edTIKA1, "ID-7");
        // The values cover four decimals, the smallest step and eight digits before the comma.
        // Column 4 shows that a whole price gets no added decimals, and edCE repeats column 2.
        const struct {
            TGuptaEdit* Edit;
            const char* Shown;
        } cases[] = {
            {f.edCEn[0], "1234,5678"}, {f.edCEn[1], "0,0001"}, {f.edCEn[2], "99999999,9999"},
            {f.edCEn[3], "160"},       {f.edCE, "0,0001"},     {f.edSLCN, "2"},
        };
        // The handlers are set before the window is grabbed, since painting calls them. Each keeps
        // its own copy of the edit pointer, because the loop variable is gone by then.
        for (const auto& c : cases)
            c.Edit->OnBeforeWriteText = [&drawn, edit = c.Edit](TObject*, TCanvas*, std::string& Text) {
                drawn[edit] = Text;
            };
        // The window as it paints, every edit of it.
        const QImage window = Grab(&f);
        ASSERT_FALSE(window.isNull());
        for (const auto& c : cases) {
            const auto it = drawn.find(c.Edit);
            ASSERT_NE(it, drawn.end()) << c.Edit->Name() << " not painted";
            EXPECT_EQ(it->second, c.Shown) << c.Edit->Name();
            // The text is measured with the edit's own font on a separate canvas; it has to be
            // narrower than the edit, or digits would be cut off.
            TBitmap measure;
            measure.Canvas()->Font()->Assign(c.Edit->Font());
            EXPECT_LT(measure.Canvas()->TextWidth(it->second), c.Edit->ClientWidth()) << c.Edit->Name() << " cut";
        }
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
            f.GetFormImage()->SaveToFile(std::string(dir) + "/sale-price-digits.png");
    });
}

// The two discount kinds, each with its price, percent and description;
// the column the discount chose is not remembered on close.
TEST_F(SalePriceLookup, TheDiscountKindsOfTheCustomer) {
    // The percentage is counted from column 1, which is 200. P1 takes 10 %, leaving 180; C3 takes
    // column 3 at 170, and (200 - 170) / 200 gives 15 %.
    const struct {
        const char* Method;
        const char* Price;
        const char* Percent;
        const char* Column;
        const char* Description;
    } cases[] = {
        {"P1", "180", "10", "1", "Sleva = 10% z 1. sloupce ceníku"},
        {"PX", "0", "100", "1", "Sleva = 100% z 1. sloupce ceníku"},
        {"C3", "170", "15", "3", "Sleva = cena z 3. sloupce ceníku"},
    };
    for (const auto& c : cases) {
        WorkExec("DELETE FROM " + WorkTable("SKLPRSL"));
        AddRules({{1, c.Method, "", "01", kCustomer}});
        // Column 2 is none of the columns the discounts choose, so a discount column stored on
        // close would be noticed.
        SetLastUsed(1, 2);
        Run([&](TfrmProdCn& f) {
            // The customer comes first, so the rule already has its address when the card is
            // entered.
            Enter(f.edAD, kCustomer);
            EXPECT_FALSE(f.edINSTITUCE->GetText().empty()) << c.Method;
            Enter(f.edTIKA1, "ID-7");
            EXPECT_EQ(f.edMESL->GetText(), c.Method);
            EXPECT_FALSE(f.edNZMESL->GetText().empty()) << c.Method;
            EXPECT_EQ(f.edCE->GetText(), c.Price) << c.Method;
            EXPECT_EQ(f.edPRSL->GetText(), c.Percent) << c.Method;
            EXPECT_EQ(f.edSLCN->GetText(), c.Column) << c.Method;
            EXPECT_EQ(f.edPopisSL->GetText(), c.Description) << c.Method;
            EXPECT_TRUE(f.ColumnByDiscount());
        });
        EXPECT_TRUE(Dialogs.Boxes().empty()) << c.Method;
        EXPECT_EQ(LastUsed(&IDG587), 2) << c.Method;
    }
}

// A method whose kind wraps to 0 counts as no discount: the column's price.
TEST_F(SalePriceLookup, AKindOfZeroIsNoDiscount) {
    // The rule fits the card's group, so the method is found, and it is its kind that cancels the
    // discount. The price comes from column 4 and the method field stays empty.
    AddRules({{1, "K0", "VO"}});
    SetLastUsed(1, 4);
    Run([](TfrmProdCn& f) {
        Enter(f.edTIKA1, "ID-7");
        EXPECT_EQ(f.edCE->GetText(), "160");
        EXPECT_EQ(f.edPopisSL->GetText(), "Bez slevy");
        EXPECT_EQ(f.edMESL->GetText(), "");
        EXPECT_FALSE(f.ColumnByDiscount());
    });
}

TEST_F(SalePriceLookup, AMissingPriceListAndACardOutsideIt) {
    // List 9 does not exist. The card is entered all the same, and the label says why there is no
    // price.
    SetLastUsed(9, 1);
    Run([](TfrmProdCn& f) {
        Enter(f.edTIKA1, "ID-7");
        EXPECT_EQ(f.lbPopisCeny->Caption(), "Ceník nenalezen!");
        EXPECT_EQ(f.edCE->GetText(), "");
        Enter(f.edIDCN, "1");
        // The list now exists and the card is found by its code, but it has no price there. This
        // is a separate message, and the price and the columns are empty.
        Enter(f.edCK, "CN603");
        EXPECT_EQ(f.CardId(), 3);
        EXPECT_EQ(f.lbPopisCeny->Caption(), "Karta nenalezena v ceníku!");
        EXPECT_EQ(f.edCE->GetText(), "");
        EXPECT_EQ(f.edCEn[0]->GetText(), "");
    });
}

// Price list 2 has a short FLDP: no colours, no warning; its third currency
// is blank.
TEST_F(SalePriceLookup, AShortFlagTextLeavesTheColoursAndABlankCurrencyIsCzk) {
    SetLastUsed(2, 1);
    Run([](TfrmProdCn& f) {
        // The colour is taken before a card is entered, so the later check does not depend on what
        // the default colour is.
        const TColor plain = f.edCEn[1]->Font()->Color();
        Enter(f.edCK, "CN602");
        EXPECT_EQ(f.CardId(), 2);
        EXPECT_EQ(f.edKDME[2]->GetText(), "CZK");
        EXPECT_EQ(f.edKDME[1]->GetText(), "EUR");
        EXPECT_EQ(f.edCE->GetText(), "5500");
        EXPECT_EQ(f.edCEn[1]->Font()->Color(), plain);
        EXPECT_FALSE(f.caErr->Visible());
    });
    EXPECT_TRUE(Dialogs.Boxes().empty());
}

// A discount column whose VAT basis differs from column 1 is warned of,
// and the price is still shown; the manual column then takes its own price.
TEST_F(SalePriceLookup, ADiscountColumnOfAnotherBasisIsWarnedOf) {
    // FLDP has one letter for each price column. The N in third place makes column 3 a price
    // without VAT, while column 1, the basis of the percentage, includes it.
    WorkExec("UPDATE " + WorkTable("SKLCN") + " SET FLDP = 'AANAAAAAA' WHERE RS = '60' AND IDCN = 1");
    AddRules({{1, "C3", "VO"}});
    Run([](TfrmProdCn& f) {
        Enter(f.edTIKA1, "ID-7");
        // While the discount holds, the label keeps the basis of column 1 although the price comes
        // from column 3; the warning sign and the blue column show the difference.
        EXPECT_EQ(f.edCE->GetText(), "170");
        EXPECT_EQ(f.lbPopisCeny->Caption(), " včetně DPH");
        EXPECT_TRUE(f.caErr->Visible());
        EXPECT_EQ(f.edCEn[2]->Font()->Color(), clBlue);
        // Choosing a column by hand ends the discount. Column 2 gives its own price of 190, and
        // later column 3 gives 170 again, now labelled with its own basis and without a discount
        // text.
        Enter(f.edSLCN, "2");
        EXPECT_FALSE(f.ColumnByDiscount());
        EXPECT_EQ(f.edCE->GetText(), "190");
        EXPECT_EQ(f.lbPopisCeny->Caption(), " včetně DPH");
        Enter(f.edSLCN, "3");
        EXPECT_EQ(f.edCE->GetText(), "170");
        EXPECT_EQ(f.edPopisSL->GetText(), "");
        EXPECT_EQ(f.lbPopisCeny->Caption(), " bez DPH");
        EXPECT_EQ(f.edCE->Font()->Color(), clBlue);
    });
    // One box for the whole run: choosing column 3 by hand later does not repeat the warning.
    ASSERT_EQ(Dialogs.Boxes().size(), 1u);
    EXPECT_EQ(Dialogs.Boxes()[0].Text,
              "POZOR, chybně nastavení cen v ceníku!\n\rRozdílné nastavení sloupců cen s DPH / bez DPH!\n\r"
              "Základní sloupec č.1 má jiné nastavení než sloupce slev!\n\rProcento slevy je chybné!\n\r"
              "Opravte nastavení sloupců v ceníku.");
    EXPECT_EQ(LastUsed(&IDG587), 3) << "the column chosen by hand";
}

// Parameter 603 names the field that gets the focus; with 604 its code
// list opens at once.
TEST_F(SalePriceLookup, TheFocusGoesToTheNamedFieldAndItsListOpens) {
    // Fields 0, 3 and 4 stand for the address, the name and the code of the card. Field 1 is
    // already covered by the tests that start in edTIKA1.
    const struct {
        int Field;
        bool Open;
        const char* Focused;
    } cases[] = {{0, false, "edAD"}, {3, false, "edNZKA"}, {4, true, "edCK"}};
    for (const auto& c : cases) {
        SetFocusField(c.Field, c.Open);
        // The recorder is shared by all the rounds, so the number of runs is compared with the
        // count from before this one.
        const std::size_t before = Lookups.Runs().size();
        std::string focused = "none";
        Run([&](TfrmProdCn& f) {
            TWinControl* active = f.ActiveControl();
            focused = active ? active->Name() : "none";
        });
        EXPECT_EQ(focused, c.Focused) << c.Field;
        ASSERT_EQ(Lookups.Runs().size(), before + (c.Open ? 1 : 0)) << c.Field;
        if (c.Open) {
            // The form outlives Run, so the edit recorded can still be compared with its own.
            EXPECT_EQ(Lookups.Runs().back().Edit, Form->edCK);
        }
    }
}

// A pick in the card's code list gives the card by its record id, and the
// list shows the window's price list and column.
TEST_F(SalePriceLookup, APickedCardAndThePriceListOfTheBrowser) {
    SetLastUsed(1, 5);
    // The recorder gives this pick back when the list opens. Its last value is the record id, by
    // which the window finds the card.
    Lookups.QueuePick({crENTER, "Lepidlo obklad", 0, kDiscountCard});
    Run([](TfrmProdCn& f) {
        f.edNZKA->SetFocus();
        ProcessEvents();
        f.edNZKA->OpenCodeList();
        ProcessEvents();
        // The list gets the window's price list and column, so that it can show the same prices;
        // column 5 then gives 150.
        EXPECT_EQ(f.edNZKA->Ciselnik().PriceListId(), 1);
        EXPECT_EQ(f.edNZKA->Ciselnik().PriceLevel(), 5);
        EXPECT_EQ(f.CardId(), kDiscountCard);
        EXPECT_EQ(f.edCE->GetText(), "150");
    });
}

// Under an X server with KEL_SCREENSHOT_DIR set, the window with a
// discounted price is kept as sale-price.png.
TEST_F(SalePriceLookup, ScreenshotOfADiscountedPrice) {
    AddRules({{1, "P1", "", "01", kCustomer}});
    int width = 0;
    Run([&](TfrmProdCn& f) {
        // The customer is needed before the card here too, so that the picture shows the
        // discounted price.
        Enter(f.edAD, kCustomer);
        Enter(f.edTIKA1, "ID-7");
        auto image = f.GetFormImage();
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
            image->SaveToFile(std::string(dir) + "/sale-price.png");
        width = image->Width();
    });
    // The width is taken inside the run and checked after it, so a run whose steps did not happen
    // fails with 0.
    EXPECT_EQ(width, 574);
}

// ---- Ctrl+S ----

class SalePriceKey : public SalePriceTest {
protected:
    // Runs even when the test stopped early, so the global hook does not reach the next test.
    // After a full run it is the second call of FinalizeStock.
    void TearDown() override {
        FinalizeStock();
        SalePriceTest::TearDown();
    }
};

// Ctrl+S of a module window opens the lookup after the rights; without the
// stock-card right nothing opens.
TEST_F(SalePriceKey, CtrlSOpensTheLookupOnlyWithTheRights) {
    // The hook is empty until InitializeStock sets it and empty again after FinalizeStock, so the
    // key works only in between.
    EXPECT_FALSE(SalePriceLookupHook);
    InitializeStock();
    EXPECT_TRUE(SalePriceLookupHook);
    for (const int user : {kNormalUser, kGuestUser}) {
        // Novák holds the stock cards of series 01; the guest holds nothing.
        ScopedWorkContext context({.Level = 11, .User = user, .StockSeries = "01"});
        DialogRecorder dialogs;
        // A bare module window is enough: the key is handled in the base class, and the lookup is
        // reached through the hook.
        const TUniquePtr<TFrmBase> window(Create<TFrmBase>(nullptr, Word(1)));
        window->SetBounds(0, 0, 300, 200);
        ShowActive(window.get());
        int opened = 0;
        FormWatch watch([] { return FindForm<TfrmProdCn>(); },
                        [&](TCustomForm* form) {
                            ++opened;
                            Activate(form);
                            // The lookup is closed from the watch, so the key click below can
                            // return.
                            KeyClick(Qt::Key_Escape);
                            return true;
                        });
        KeyClick(Qt::Key_S, ModCtrl);
        ProcessEvents();
        EXPECT_EQ(opened, user == kNormalUser ? 1 : 0) << user;
        // The guest gets one message in place of the lookup, so the refusal is visible to the
        // user.
        EXPECT_EQ(dialogs.Boxes().size(), user == kNormalUser ? 0u : 1u) << user;
    }
    FinalizeStock();
    EXPECT_FALSE(SalePriceLookupHook);
}

}  // namespace
