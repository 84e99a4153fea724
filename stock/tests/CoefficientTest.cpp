// The unit conversion coefficients on the work database: the related cards
// of a card with their side marks, the pair editor's checks and its update
// of the pair as it is stored, the recalculation choice, and that nothing
// of a refused or failed update stays in the shared transaction.

#include "fIsVZT.h"
#include "fOPrepKf.h"
#include "fPrKf.h"

#include "CGDbGrid.h"
#include "Conversions.h"
#include "DialogRecorder.h"
#include "Graphics.h"
#include "GuiDriver.h"
#include "StockTestKit.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "WorkContext.h"
#include "cQueryG.h"
#include "uDocRel.h"
#include "uQueryDf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

namespace {

using namespace testkit;

const std::string kRS = kPriceSeries;

// The order of the cards matters: (1, 2) and (2, 1) are different rows. -1 stands for a pair that
// is not stored, so a test can tell it from a real coefficient.
double StoredKoef(int IDKA1, int IDKA2) {
    const std::string text = WorkRows("SELECT KOEF FROM " + WorkTable("PRKFMJ") + " WHERE RS1 = '" + kRS +
                                      "' AND IDKA1 = " + std::to_string(IDKA1) + " AND RS2 = '" + kRS +
                                      "' AND IDKA2 = " + std::to_string(IDKA2));
    return text.empty() ? -1 : StrToFloat(text);
}

// The listed rows as "IDKA:SM:KOEF".
std::set<std::string> ListedRows(TfrmOPrepKf& Form) {
    // A set makes the comparison independent of the row order. Each entry joins the card number
    // from the second scrolling column with the cell before it, so card 2 with coefficient 40
    // reads "2:40".
    std::set<std::string> rows;
    TGDbGrid* grid = Form.grKa2;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        const std::string idka = grid->GetCells(grid->FixedCols() + 1, row);
        // A row without a card number is skipped, so a grid that shows only a blank line counts as
        // empty.
        if (!idka.empty())
            rows.insert(idka + ":" + grid->GetCells(grid->FixedCols(), row));
    }
    return rows;
}

// Each test starts on a renewed work database, so it may change coefficients or even a table's
// constraints without affecting the next one. The form is destroyed before the base class tears
// down the context it works in.
class Coefficients : public WorkContextTest {
protected:
    void SetUp() override {
        WorkContextTest::SetUp();
        stocktest::MakeProgramDatabase();
        RenewWorkDatabase();
    }
    void TearDown() override {
        Form.reset();
        WorkContextTest::TearDown();
    }
    TfrmOPrepKf& Open(int IDKA) {
        // The form has no owner; the fixture's pointer frees it, also when a test calls Open again
        // for another card.
        Form.reset(Create<TfrmOPrepKf>(nullptr));
        Form->Init(kRS, IDKA);
        ShowActive(Form.get());
        return *Form;
    }
    // Chooses the listed row of the card.
    void Choose(int IDKA) {
        // If the card is not listed, the current row stays as it was and nothing fails here.
        TGDbGrid* grid = Form->grKa2;
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
            if (grid->GetCells(grid->FixedCols() + 1, row) == std::to_string(IDKA))
                grid->SetRow(row);
    }
    // Oprava with Yes to the warning; Edit answers the pair editor.
    void Change(const std::function<bool(TfrmPrKf&)>& Edit) {
        // The answer and both watches must be in place before the click, because the warning, the
        // editor and the recalculation choice all run inside it. The choice window need not
        // appear: with an unchanged coefficient its watch simply finds nothing.
        Boxes.Answer(mrYes);
        FormWatch editor([] { return FindForm<TfrmPrKf>(); },
                         [&](TCustomForm* form) {
                             Activate(form);  // the keys go to the editor on the X server
                             return Edit(static_cast<TfrmPrKf&>(*form));
                         });
        FormWatch choice([] { return FindForm<TfrmIsVZT>(); }, [](TCustomForm* form) {
            Click(static_cast<TfrmIsVZT*>(form)->btnOK);
            return true;
        });
        Form->btnOprava->Click();
    }
    // The result is true so that a watch can return it as "done". A test that needs the editor
    // again writes "Enter(...), false", which keeps the watch running.
    static bool Enter(TfrmPrKf& Editor, const std::string& Koef) {
        Editor.edKoef->SetText(Koef);
        // On the X server the keys go where its focus is: the editor's.
        Activate(&Editor);
        KeyClick(Qt::Key_Return, ModCtrl);
        return true;
    }

    DialogRecorder Boxes;
    TUniquePtr<TfrmOPrepKf> Form;
};

TEST_F(Coefficients, CardWithoutRelationsHasAnEmptyListAndNoOprava) {
    // Card 5 does occur in PRKFMJ as IDKA1, as MissingCardIsRefused reads, yet it must list
    // nothing, just like card 6.
    for (int card : {6, 5}) {
        Open(card);
        EXPECT_EQ(Form->Source.Edit("IDKA")->GetText(), std::to_string(card));
        EXPECT_TRUE(ListedRows(*Form).empty()) << card;
        EXPECT_FALSE(Form->btnOprava->Enabled()) << card;
    }
}

TEST_F(Coefficients, RelatedCardsOfBothStoredOrientations) {
    Open(1);
    EXPECT_EQ(Form->Caption(), "Přepočítací koeficient MJ");
    EXPECT_EQ(Form->Source.Edit("NZKA")->GetText(), "Cement pytel 25 kg");
    // The stored pairs are (1, 2) with 40 and (3, 1) with 25. Card 1 is on the left of one and on
    // the right of the other, and both coefficients are listed as stored, not inverted.
    EXPECT_EQ(ListedRows(*Form), (std::set<std::string>{"2:40", "3:25"}));
    EXPECT_TRUE(Form->btnOprava->Enabled());
}

// Under an X server with KEL_SCREENSHOT_DIR set, the window is kept as
// coefficients.png.
TEST_F(Coefficients, ScreenshotWithTwoRelatedCards) {
    Open(1);
    Form->SetLeft(40);
    Form->SetTop(40);
    Pump(50);
    auto image = Form->GetFormImage();
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        image->SaveToFile(std::string(dir) + "/coefficients.png");
    EXPECT_EQ(image->Width(), Form->ClientWidth());
    EXPECT_EQ(ListedRows(*Form).size(), 2u);
}

TEST_F(Coefficients, NoToTheWarningChangesNothing) {
    Open(1);
    Boxes.Answer(mrNo);
    bool edited = false;
    // Should the editor open after all, Escape closes it, so the test fails on the flag instead of
    // hanging in a modal loop.
    FormWatch editor([] { return FindForm<TfrmPrKf>(); }, [&](TCustomForm*) {
        edited = true;
        KeyClick(Qt::Key_Escape);
        return true;
    });
    Form->btnOprava->Click();
    Pump(50);
    EXPECT_FALSE(edited);
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Text, "POZOR!\n\rZměna koeficientu MJ může vyvolat změny stavů řádků již "
                                     "vypořádaných!\n\rPřejete si přesto pokračovat? Ano/Ne?");
    EXPECT_EQ(Boxes.Boxes()[0].DefaultButton, TMsgDlgBtn::mbNo);
    EXPECT_EQ(StoredKoef(1, 2), 40);
}

TEST_F(Coefficients, UnchangedCoefficientOpensNoRecalculation) {
    Open(1);
    Choose(2);
    // Calls is compared with its value before the change, so earlier recalculations do not matter.
    const int calls = LastCoefficientRecalc().Calls;
    std::string shown;
    Change([&](TfrmPrKf& editor) {
        shown = editor.edKoef->GetText();
        KeyClick(Qt::Key_Return, ModCtrl);
        return true;
    });
    EXPECT_EQ(shown, "40");
    EXPECT_EQ(LastCoefficientRecalc().Calls, calls);
    EXPECT_EQ(StoredKoef(1, 2), 40);
}

TEST_F(Coefficients, ChangedCoefficientIsStoredRoundedAndAsksHowToRecalculate) {
    Open(1);
    Choose(2);
    const int calls = LastCoefficientRecalc().Calls;
    Change([](TfrmPrKf& editor) { return Enter(editor, "1,123456789"); });
    // The ninth decimal rounds the eighth up from 8 to 9. The unrounded input differs by 1e-9, so
    // the tolerance of 1e-12 would catch a value stored without rounding.
    EXPECT_NEAR(StoredKoef(1, 2), 1.12345679, 1e-12);
    ASSERT_EQ(LastCoefficientRecalc().Calls, calls + 1);
    // Change confirms the choice window without touching it, so mode 0 is what it offers by
    // default.
    EXPECT_EQ(LastCoefficientRecalc().Mode, 0);
    EXPECT_EQ(LastCoefficientRecalc().SourceIDKA, 1);
    EXPECT_EQ(LastCoefficientRecalc().RelatedIDKA, 2);
    EXPECT_EQ(LastCoefficientRecalc().SourceRS, kRS);
    // The list shows the new coefficient.
    EXPECT_EQ(ListedRows(*Form), (std::set<std::string>{"2:1,12345679", "3:25"}));
}

TEST_F(Coefficients, EachSideUpdatesTheSelectedPairAsStored) {
    Open(1);
    struct Case {
        int Listed;
        std::string Card1, Card2;  // the editor's left and right card
        int IDKA1, IDKA2;          // the stored pair
    } const cases[] = {
        {3, "3", "1", 3, 1},  // 'L': the listed card is card 1 of the pair
        {2, "1", "2", 1, 2},  // 'R': the listed card is card 2
    };
    for (const Case& c : cases) {
        Choose(c.Listed);
        std::string left, right;
        Change([&](TfrmPrKf& editor) {
            left = editor.Card1.Edit("IDKA")->GetText();
            right = editor.Card2.Edit("IDKA")->GetText();
            return Enter(editor, "7,5");
        });
        EXPECT_EQ(left, c.Card1) << c.Listed;
        EXPECT_EQ(right, c.Card2) << c.Listed;
        EXPECT_EQ(StoredKoef(c.IDKA1, c.IDKA2), 7.5) << c.Listed;
        // The reversed pair must still be missing: the editor updates the existing row and adds no
        // mirrored one.
        EXPECT_EQ(StoredKoef(c.IDKA2, c.IDKA1), -1) << c.Listed;
    }
}

TEST_F(Coefficients, ZeroShowsBothLinesAndTheEditorStays) {
    double koef = 40;
    int step = 0;
    bool stayed = false;
    FormWatch editor([] { return FindForm<TfrmPrKf>(); }, [&](TCustomForm* form) {
        // The first tick enters the value and returns false, so the watch calls again; the next
        // tick finds whether the editor survived the refusal and closes it. step is raised before
        // Enter runs, so a tick during the message box cannot enter the value twice.
        if (step++ == 0)
            return Enter(static_cast<TfrmPrKf&>(*form), "0"), false;
        stayed = form->Visible();
        Activate(form);
        KeyClick(Qt::Key_Escape);
        return true;
    });
    EXPECT_FALSE(ShowCoefficientEditor(1, 'R', kRS, koef, 2, 1, kRS));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Text,
              "Koeficient není nastaven nebo jeho hodnota je nula.\n\rZadejte hodnotu koeficientu, kde koeficientu <> 0.");
    // koef is passed in and out; after a cancelled edit the caller's value is untouched.
    EXPECT_EQ(koef, 40);
    EXPECT_EQ(StoredKoef(1, 2), 40);
}

TEST_F(Coefficients, PairThatIsNotStoredIsAnErrorAndNothingIsCommitted) {
    // Cards 2 and 3 exist, their pair does not.
    double koef = 2;
    int step = 0;
    bool stayed = false;
    FormWatch editor([] { return FindForm<TfrmPrKf>(); }, [&](TCustomForm* form) {
        if (step++ == 0)
            return Enter(static_cast<TfrmPrKf&>(*form), "3"), false;
        stayed = form->Visible();
        Activate(form);
        KeyClick(Qt::Key_Escape);
        return true;
    });
    EXPECT_FALSE(ShowCoefficientEditor(1, 'R', kRS, koef, 3, 2, kRS));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Text, "Dvojice karet nenalezena!\n\rKoeficient nelze nastavit.");
    // Still three rows, so the refused pair was not inserted either.
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM " + WorkTable("PRKFMJ")), "3");
}

TEST_F(Coefficients, MissingCardIsRefused) {
    double koef = 2;
    int step = 0;
    FormWatch editor([] { return FindForm<TfrmPrKf>(); }, [&](TCustomForm* form) {
        if (step++ == 0)
            return Enter(static_cast<TfrmPrKf&>(*form), "4"), false;
        Activate(form);
        KeyClick(Qt::Key_Escape);
        return true;
    });
    EXPECT_FALSE(ShowCoefficientEditor(1, 'L', kRS, koef, 5, 99, kRS));
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Text, "Karta nenalezena!\n\rKoeficient nelze nastavit.");
    EXPECT_EQ(StoredKoef(99, 5), -1);
    EXPECT_EQ(WorkRows("SELECT KOEF FROM " + WorkTable("PRKFMJ") + " WHERE IDKA1 = 5"), "2");
}

TEST_F(Coefficients, DatabaseErrorRollsBackBeforeItIsShown) {
    if (!WorkOnFirebird())
        GTEST_SKIP() << "a check added to a table is a Firebird statement";
    // The rows already holding 40 and 25 do not stop the new check; it applies to later updates.
    // So 2.5 is accepted below, while the 4 typed in the editor raises the database error.
    WorkExec("ALTER TABLE " + WorkTable("PRKFMJ") + " ADD CONSTRAINT KOEF_LIMIT CHECK (KOEF < 3)");
    // Work of the shared transaction that the failed update must not leave
    // for the next commit.
    {
        TqrWrk work;
        work.Query->SetSQL("UPDATE " + WorkTable("PRKFMJ") + " SET KOEF = 2.5 WHERE IDKA1 = 3");
        work.Query->Execute();
    }
    // The uncommitted 2.5 is visible here, which proves that the pending work exists before the
    // editor fails.
    ASSERT_EQ(StoredKoef(3, 1), 2.5);
    double koef = 2;
    int step = 0;
    std::size_t boxesShown = 0;
    FormWatch editor([] { return FindForm<TfrmPrKf>(); }, [&](TCustomForm* form) {
        if (step++ == 0)
            return Enter(static_cast<TfrmPrKf&>(*form), "4"), false;
        // Counted while the editor is still open, so the error was reported before Escape closed
        // it.
        boxesShown = Boxes.Boxes().size();
        Activate(form);
        KeyClick(Qt::Key_Escape);
        return true;
    });
    EXPECT_FALSE(ShowCoefficientEditor(1, 'R', kRS, koef, 2, 1, kRS));
    EXPECT_EQ(boxesShown, 1u);
    // Back to 25 and not 2.5: the whole shared transaction was rolled back, not just the failed
    // statement.
    EXPECT_EQ(StoredKoef(3, 1), 25);
    EXPECT_EQ(StoredKoef(1, 2), 40);
}

}  // namespace
