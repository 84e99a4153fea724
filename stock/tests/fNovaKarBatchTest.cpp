// The batch save of the stock-card editor on the work database: the fields
// written into the cards of a card list's range, the refusals, the per-card
// Intrastat coefficient, the list's row and marks afterwards, and a failure
// midway that leaves every card as it was.

#include "EditorTestKit.h"

#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "KelErrorCode.h"
#include "cMQuery.h"
#include "cMeDavOp.h"
#include "cOzn.h"
#include "uCfgDef_changes.h"
#include "vlkar.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace {

using namespace testkit;
using namespace stocktest;

class CardBatch : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        AddCard(4, "Komoda", "", "");
        AddCard(5, "Police", "", "");
        WorkExec("UPDATE " + CardTable() + " SET HMBR = 12, HMOB = 2, KFMJIS = 2.5 WHERE RS = '" + kSeries +
                 "' AND IDKA = 2");
        WorkExec("UPDATE " + CardTable() + " SET HMBR = 8, HMOB = 1, KFMJIS = 0 WHERE RS = '" + kSeries +
                 "' AND IDKA = 3");
        Host.reset(Create<TForm>(nullptr));
        Host->SetBounds(0, 0, 900, 500);
        List = new Tvlkar(Host.get());
        List->SetParent(Host.get());
        List->SetAlign(alClient);
        List->HostForm = Host.get();
        List->Setup();
        ShowActive(Host.get());
        List->OpenSeries(kSeries, 0);
    }
    void TearDown() override {
        Form.reset();
        Host.reset();
        EditorTest::TearDown();
    }
    // Marks the cards (rows of the list in card order), or takes the marks.
    void Mark(const std::vector<int>& Cards, bool Value = true) {
        for (int idka : Cards) {
            List->ListQuery()->FetchRow(idka - 1);
            List->Marks()->SetRowMarked(Value);
        }
    }
    std::vector<int> Marked() {
        std::vector<int> cards;
        TMemQuery& list = *List->ListQuery();
        for (std::uint8_t s = list.First(); s == fsRow || s == fsRowStatus2; s = list.FetchNext())
            if (List->Marks()->IsRowMarked())
                cards.push_back(list.FieldByName("IDKA").AsInteger());
        return cards;
    }
    TKartaForm& OpenBatch() {
        TKartaForm& form = Open(kSeries, 2);
        form.BatchList = List->ListQuery();
        form.BatchMarks = List->Marks();
        return form;
    }
    std::string Column(const std::string& Name) {
        std::vector<std::string> values;
        for (int idka = 1; idka <= 5; ++idka)
            values.push_back(StoredCard(kSeries, idka, "@NULLVALUE(" + Name + ",'-')"));
        std::string joined;
        for (const std::string& v : values)
            joined += (joined.empty() ? "" : "|") + v;
        return joined;
    }

    TUniquePtr<TForm> Host;
    Tvlkar* List = nullptr;
};

TEST_F(CardBatch, NothingFilledIsRefusedAndWritesNothing) {
    const std::string names = Column("NZKA");
    OpenBatch();
    std::string error;
    Run([&](TKartaForm& f) {
        Ok(f);
        error = Error(f);
        Esc(f);
    });
    EXPECT_EQ(error, "Nebyl zadán žádný údaj, který má být zapsán do karet.");
    EXPECT_TRUE(Boxes.Boxes().empty()) << "no confirmation";
    EXPECT_EQ(Column("NZKA"), names);
    EXPECT_TRUE(CapturedNotices().empty());
}

TEST_F(CardBatch, TheRangesWriteWhatTheyNameAndTheListKeepsItsRow) {
    struct TCase {
        int Range;
        std::vector<int> Marks;
        const char* Note;  // PNKA of cards 1 to 5 afterwards
        int Count;
    };
    const TCase cases[] = {
        {0, {}, "-|-|-|-|-", 0},
        {0, {2, 4}, "-|x|-|x|-", 2},
        {1, {2, 4}, "x|-|x|-|x", 3},
        {2, {2}, "x|x|x|x|x", 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("range " + std::to_string(c.Range) + ", " + std::to_string(c.Marks.size()) + " marks");
        WorkExec("UPDATE " + CardTable() + " SET PNKA = NULL WHERE RS = '" + kSeries + "'");
        List->OpenSeries(kSeries, 0);
        Mark(c.Marks);
        List->ListQuery()->FetchRow(2);
        Boxes.Clear();
        Boxes.Answer(mrYes);
        OpenBatch();
        Run([&](TKartaForm& f) {
            f.edPNKA->SetText("x");
            f.rdgRozsah->SetItemIndex(c.Range);
            Ok(f);
        });
        EXPECT_EQ(Form->ModalResult(), mrOk);
        EXPECT_EQ(Column("PNKA"), c.Note);
        ASSERT_EQ(Boxes.Boxes().size(), 2u);
        EXPECT_EQ(Boxes.Boxes()[0].Text,
                  "POZOR !\n\rHodnoty zadané v zeleně vyznačených polích budou zapsány do většího množství skladových "
                  "karet! \n\rPřejete si skutečně provést tuto dávkovou operaci ?");
        EXPECT_EQ(Boxes.Boxes()[0].DefaultButton, TMsgDlgBtn::mbNo);
        EXPECT_EQ(Boxes.Boxes()[1].Text,
                  "Zadané hodnoty byly doplněny do " + std::to_string(c.Count) + " skladových karet");
        EXPECT_EQ(List->ListQuery()->RowNo, 3) << "the list stands on its former row";
        EXPECT_EQ(List->grdKar->GridRowToRecNo(List->grdKar->Row()), 2) << "and its grid on that row";
        // The written rows lose their marks; the others keep theirs.
        EXPECT_EQ(Marked(), c.Range == 0 ? std::vector<int>{} : c.Marks);
        Mark(c.Marks, false);
    }
    // No card written, no price-list notice.
    EXPECT_EQ(CapturedNoticeKinds(),
              (std::vector<TParamChanged>{pchKARS, pchKACN, pchKARS, pchKACN, pchKARS, pchKACN, pchKARS}));
}

// The batch takes the mark in force when it runs: after a change of the
// current mark the next batch writes the cards of the new mark.
TEST_F(CardBatch, EachBatchTakesTheMarkInForce) {
    TOzn& marks = *List->Marks();
    const int before = marks.GetMarkNumber();
    Mark({2, 4});
    marks.SetMarkNumber(6);
    Mark({1, 5});
    const char* const notes[] = {"a", "b"};
    const char* const written[] = {"a|-|-|-|a", "a|b|-|b|a"};
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(std::string("mark ") + (turn == 0 ? "6" : "0"));
        if (turn == 1)
            marks.SetMarkNumber(before);
        Boxes.Answer(mrYes);
        OpenBatch();
        Run([&](TKartaForm& f) {
            f.edPNKA->SetText(notes[turn]);
            f.rdgRozsah->SetItemIndex(0);
            Ok(f);
        });
        EXPECT_EQ(Form->ModalResult(), mrOk);
        EXPECT_EQ(Column("PNKA"), written[turn]);
        EXPECT_EQ(Marked(), std::vector<int>{}) << "the written cards lose the mark in force";
    }
    // Each batch took the marks of its own cards and wrote no other row:
    // card 3, never marked, has no mark string still.
    EXPECT_EQ(Column("@SUBSTRING(OZ,0,1) || @SUBSTRING(OZ,6,1)"), "00|00|-|00|00");
}

TEST_F(CardBatch, ClearedFieldsAndFlagsAndNoInTheConfirmation) {
    WorkExec("UPDATE " + CardTable() + " SET PNKA = 'stará', FLSPKA = 'A', FLSPPV = 'A' WHERE RS = '" + kSeries + "'");
    // No: nothing written, the editor stays open.
    Boxes.Answer(mrNo);
    OpenBatch();
    bool stayed = false;
    Run([&](TKartaForm& f) {
        f.edPNKA->SetText("nová");
        f.rdgRozsah->SetItemIndex(2);
        Ok(f);
        stayed = f.ModalResult() == 0;
        Esc(f);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Column("PNKA"), "stará|stará|stará|stará|stará");
    // Delete on an empty field marks it for clearing: NULL in every card;
    // the flag cleared writes "N" into the flag and its dependent.
    Boxes.Answer(mrYes);
    OpenBatch();
    Run([&](TKartaForm& f) {
        f.rdgRozsah->SetItemIndex(2);
        KeyClick(f.edPNKA, Qt::Key_Delete);
        KeyClick(f.edFLSPKA, Qt::Key_Delete);
        EXPECT_TRUE(f.edPNKA->ClearValue);
        Ok(f);
    });
    EXPECT_EQ(Form->ModalResult(), mrOk);
    EXPECT_EQ(Column("PNKA"), "-|-|-|-|-");
    EXPECT_EQ(Column("FLSPKA || FLSPPV"), "NN|NN|NN|NN|NN");
    // FLSPPV "A" alone writes "A" into both.
    Boxes.Answer(mrYes);
    OpenBatch();
    Run([&](TKartaForm& f) {
        f.rdgRozsah->SetItemIndex(2);
        f.edFLSPPV->SetText("A");
        Ok(f);
    });
    EXPECT_EQ(Column("FLSPKA || FLSPPV"), "AA|AA|AA|AA|AA");
}

TEST_F(CardBatch, TheCoefficientFromEachCardsWeights) {
    struct TCase {
        bool Brutto;
        bool Overwrite;
        const char* Coefficients;  // cards 2 and 3
    };
    const TCase cases[] = {{false, false, "2,5|7"}, {true, false, "2,5|8"}, {false, true, "10|7"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Brutto ? "brutto" : "netto") + (c.Overwrite ? ", overwritten" : ""));
        WorkExec("UPDATE " + CardTable() + " SET KFMJIS = CASE IDKA WHEN 2 THEN 2.5 ELSE 0 END WHERE RS = '" +
                 kSeries + "'");
        Boxes.Answer(mrYes);
        OpenBatch();
        Run([&](TKartaForm& f) {
            f.rdgRozsah->SetItemIndex(2);
            f.pgBase->SetActivePage(f.tsDalsi);
            Click(c.Brutto ? f.rbBrutto : f.rbNetto);
            EXPECT_TRUE(f.chkPrepsat->Visible());
            f.chkPrepsat->SetChecked(c.Overwrite);
            Ok(f);
        });
        EXPECT_EQ(StoredCard(kSeries, 2, "KFMJIS") + "|" + StoredCard(kSeries, 3, "KFMJIS"), c.Coefficients);
    }
}

// A database error on the third card: every card stays as it was, the lock
// row too, the marks stay and no notice goes.
TEST_F(CardBatch, AFailureOnTheThirdCardLeavesEveryCardAsItWas) {
    std::string locks;
    Config()->PhysicalTableName("SKLLOCK", -1, locks);
    const std::string lock = WorkRows("SELECT LOCK FROM " + locks);
    WorkExec("UPDATE " + CardTable() + " SET PNKA = 'x' WHERE RS = '" + kSeries + "'");
    // The store refuses the new note for card 3.
    if (WorkOnFirebird())
        WorkExec("ALTER TABLE " + CardTable() + " ADD CONSTRAINT KEL_REFUSE CHECK (IDKA <> 3 OR PNKA <> 'y')");
    else
        WorkExec("CREATE TRIGGER KEL_REFUSE BEFORE UPDATE ON " + CardTable() +
                 " WHEN NEW.IDKA = 3 AND NEW.PNKA = 'y' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    List->OpenSeries(kSeries, 0);
    Mark({1, 2, 3, 4});
    const std::string notes = Column("PNKA");
    Boxes.Answer(mrYes);
    OpenBatch();
    bool failed = false;
    Run([&](TKartaForm& f) {
        f.edPNKA->SetText("y");
        try {
            f.OkAction();
        } catch (const std::exception&) {
            failed = true;
        }
        Esc(f);
    });
    EXPECT_TRUE(failed);
    TqrWrk work;
    work.Query->CommitDatabase();
    EXPECT_EQ(Column("PNKA"), notes);
    EXPECT_EQ(notes, "x|x|x|x|x");
    EXPECT_EQ(WorkRows("SELECT LOCK FROM " + locks), lock);
    EXPECT_EQ(Marked(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(CapturedNotices().empty());
}

// Under an X server with KEL_SCREENSHOT_DIR set, the editor in batch mode
// with a field to write and one to clear is kept as kartaform-batch.png.
TEST_F(CardBatch, ScreenshotOfTheBatchMode) {
    OpenBatch();
    Run([&](TKartaForm& f) {
        f.SetLeft(40);
        f.SetTop(40);
        f.edPNKA->SetText("masiv");
        KeyClick(f.edCK, Qt::Key_Delete);
        Pump(50);
        auto image = f.GetFormImage();
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
            image->SaveToFile(std::string(dir) + "/kartaform-batch.png");
        EXPECT_EQ(image->Width(), f.ClientWidth());
        Esc(f);
    });
}

}  // namespace
