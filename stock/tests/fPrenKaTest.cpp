// Copying into a new stock card: the copy mode and its question, the
// answer kept for mode 4, Esc, and the picker of a source card.

#include "EditorTestKit.h"

#include "CGDbGrid.h"
#include "KelSpeedButton.h"
#include "fGlobKar.h"
#include "fPrenKa.h"
#include "vlkar.h"

namespace {

using namespace testkit;
using namespace stocktest;

// The settings are read and written under the editor's own module key. IDG432 holds the copy mode
// and IDG416 the answer that mode 4 remembers.
TConfigOvl& CopyParam(PIDG Desc) { return Config()->Param(Desc, TKartaForm::kCfgModule, "", -1, "", ""); }

// The shared helper sets the mode, opens a new card on card 2, answers the question if it comes
// and returns the name shown. That name tells whether the card was copied: it is card 2's name or
// empty.
class Copying : public EditorTest {
protected:
    // A new card opened on card 2 of the series with the copy mode; Question
    // answers the question when it comes. The new card's name as shown.
    std::string OpenOnCurrent(int CopyMode, const std::function<void(TfrmPrenKa&)>& Question) {
        CopyParam(&IDG432).SetAsInteger(CopyMode);
        // Reset because a test may call this several times. FocusedYes is not reset, so it means
        // something only when Asked is true.
        Asked = false;
        // The watch is in place before the editor opens, because the question comes up before the
        // steps below can run.
        FormWatch question([] { return FindForm<TfrmPrenKa>(); }, [&](TCustomForm* form) {
            Asked = true;
            auto& dialog = static_cast<TfrmPrenKa&>(*form);
            // The focused button is noted before the answer closes the dialog.
            FocusedYes = dialog.ActiveControl() == dialog.btnYes;
            Question(dialog);
            return true;
        });
        Open(kSeries, 0, 2);
        std::string name;
        Run([&](TKartaForm& f) {
            name = f.edNZKA->GetText();
            EXPECT_TRUE(f.btnCfg->Visible());
            // Leaving with Esc keeps the copied card out of the database, so each call finds the
            // same cards.
            Esc(f);
        });
        return name;
    }
    bool Asked = false;
    bool FocusedYes = false;
};

const char* const kCard2 = "Stůl jídelní rozkládací";

// Mode 0 copies and mode 1 leaves the card empty, both without asking. The answers passed in do
// nothing because no dialog should come.
TEST_F(Copying, ModesWithoutAQuestion) {
    EXPECT_EQ(OpenOnCurrent(0, [](TfrmPrenKa&) {}), kCard2);
    EXPECT_FALSE(Asked);
    EXPECT_EQ(OpenOnCurrent(1, [](TfrmPrenKa&) {}), "");
    EXPECT_FALSE(Asked);
}

TEST_F(Copying, TheQuestionPreselectsByTheMode) {
    struct TCase {
        int Mode;
        bool LastAnswer;
        bool Yes;
    };
    // Modes 2 and 3 get a last answer opposite to the button they preselect, which shows that only
    // mode 4 uses it. The unknown mode 7 still asks, with No preselected, and is stored unchanged.
    for (const TCase c : {TCase{2, false, true}, TCase{3, true, false}, TCase{4, false, false}, TCase{4, true, true},
                          TCase{7, false, false}}) {
        SCOPED_TRACE(c.Mode);
        CopyParam(&IDG416).SetAsBoolean(c.LastAnswer);
        EXPECT_EQ(OpenOnCurrent(c.Mode, [](TfrmPrenKa& d) { Click(d.btnNe); }), "");
        EXPECT_TRUE(Asked);
        EXPECT_EQ(FocusedYes, c.Yes);
        EXPECT_EQ(CopyParam(&IDG432).GetAsInteger(), c.Mode) << "the mode is kept";
    }
}

TEST_F(Copying, Mode4KeepsTheAnswer) {
    CopyParam(&IDG416).SetAsBoolean(false);
    // The focus starts on No because the kept answer is false. Clicking Yes turns it to true, so
    // the next opening starts on Yes.
    EXPECT_EQ(OpenOnCurrent(4, [](TfrmPrenKa& d) { Click(d.btnYes); }), kCard2);
    EXPECT_FALSE(FocusedYes);
    EXPECT_TRUE(CopyParam(&IDG416).GetAsBoolean());
    EXPECT_EQ(OpenOnCurrent(4, [](TfrmPrenKa&) { KeyClick(Qt::Key_Return, ModCtrl); }), kCard2);
    EXPECT_TRUE(FocusedYes);
}

TEST_F(Copying, EscCopiesAndStoresNothing) {
    // The kept answer starts as true, so an Esc that was stored as No would show.
    CopyParam(&IDG416).SetAsBoolean(true);
    EXPECT_EQ(OpenOnCurrent(4, [](TfrmPrenKa&) { KeyClick(Qt::Key_Escape); }), "");
    EXPECT_TRUE(Asked);
    EXPECT_TRUE(CopyParam(&IDG416).GetAsBoolean());
    EXPECT_EQ(CopyParam(&IDG432).GetAsInteger(), 4);
}

TEST_F(Copying, ATickedBoxStopsTheQuestion) {
    struct TCase {
        int Mode;
        bool Yes;
        int Stored;
    };
    // With the box ticked, mode 2 becomes 0 and mode 3 becomes 1 whatever button is clicked. Mode
    // 4 follows the answer: Yes gives 0, No gives 1.
    for (const TCase c : {TCase{2, false, 0}, TCase{3, true, 1}, TCase{4, true, 0}, TCase{4, false, 1}}) {
        SCOPED_TRACE(c.Mode);
        bool clear = false;
        OpenOnCurrent(c.Mode, [&](TfrmPrenKa& d) {
            clear = !d.chkDoNeZobr->Checked();
            d.chkDoNeZobr->SetChecked(true);
            Click(c.Yes ? d.btnYes : d.btnNe);
        });
        EXPECT_TRUE(clear) << "the box starts clear";
        EXPECT_EQ(CopyParam(&IDG432).GetAsInteger(), c.Stored);
    }
    EXPECT_EQ(OpenOnCurrent(1, [](TfrmPrenKa&) {}), "");
    EXPECT_FALSE(Asked);
}

TEST_F(Copying, ThePickerCopiesACardOfAnotherSeriesAndStornoChangesNothing) {
    Open(kEmptySeries, 0);
    std::string afterStorno, afterPick;
    Run([&](TKartaForm& f) {
        EXPECT_TRUE(f.edKopiruj->Enabled());
        f.edNZKA->SetText("vlastní");
        {
            // Each watch lives in its own block, so the one that cancels is gone before the picker
            // opens again.
            FormWatch picker([] { return FindForm<TfrmGlobKar>(); }, [](TCustomForm* form) {
                Click(static_cast<TfrmGlobKar*>(form)->btnStorno);
                return true;
            });
            Click(f.edKopiruj);
        }
        afterStorno = f.edNZKA->GetText();
        {
            FormWatch picker([] { return FindForm<TfrmGlobKar>(); }, [](TCustomForm* form) {
                auto* p = static_cast<TfrmGlobKar*>(form);
                EXPECT_FALSE(p->pnKar->Visible()) << "the detail starts hidden";
                // The picker is moved to another series than the editor's, with card 3 as the
                // source.
                p->CardList->OpenSeries(kSeries, 3);
                Click(p->btnKopiruj);
                return true;
            });
            Click(f.edKopiruj);
        }
        afterPick = f.edNZKA->GetText();
        EXPECT_EQ(f.edCK->GetText(), "DV1003");
        // An empty row id and number 0 mean that the card is still a new one; the values were
        // copied, but not the identity of the source.
        EXPECT_EQ(f.RowId, "");
        EXPECT_EQ(f.CardId, 0);
        Esc(f);
    });
    EXPECT_EQ(afterStorno, "vlastní");
    EXPECT_EQ(afterPick, "Skříň šatní");
}

TEST(CopyMode, CollapsesOnlyWhenTheUserStopsTheQuestion) {
    // Without the tick the mode stays 2. With it, 2 turns into 0 even when the answer was No,
    // while mode 4 turns into 0 or 1 by the answer.
    EXPECT_EQ(CollapsedCopyMode(2, false, true), 2);
    EXPECT_EQ(CollapsedCopyMode(2, true, false), 0);
    EXPECT_EQ(CollapsedCopyMode(3, true, true), 1);
    EXPECT_EQ(CollapsedCopyMode(4, true, true), 0);
    EXPECT_EQ(CollapsedCopyMode(4, true, false), 1);
}

}  // namespace
