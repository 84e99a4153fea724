// The duplicate stock cards: the condition of the series' key settings, the
// dialog with its count and question, the stored card that matches itself,
// and the settings frame.

#include "EditorTestKit.h"

#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "fDuplKa.h"
#include "vKodIdka.h"
#include "vlkar.h"
#include "cMQuery.h"

namespace {

using namespace testkit;
using namespace stocktest;

// Adds cards 20 and 21 to the cards the base fixture stores. They differ in name and TIKA0 and
// both lack a bar code, so a test picks which of them match through the key settings it writes
// first. The check is off until SetKeySettings turns it on.
class Duplicates : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        AddCard(20, "ŽLUŤOUČKÝ KŮŇ", "K-1", "");
        // The quote is doubled for the SQL text. The stored name is O'BRIEN, which a search for
        // o'brien finds.
        AddCard(21, "O''BRIEN", "K-2", "X");
        // An empty string, not NULL, so that the CK = '' half of the empty bar code condition has
        // a row to match.
        WorkExec("UPDATE " + CardTable() + " SET CK = '' WHERE RS = '" + kSeries + "' AND IDKA = 21");
    }
    // ShowDuplicateCards with the dialog answered by Steps; the shown count.
    int Show(const std::string& TIKA0, const std::string& NZKA, const std::string& CK, bool AskSave, bool IsNew,
             const std::function<void(TfrmDuplKa&)>& Steps, std::string* Count = nullptr) {
        // The watch must stand before ShowDuplicateCards is called, because that call does not
        // return until the dialog is closed. With no duplicate to show, Steps never run and Count
        // stays as it was.
        FormWatch watch([] { return FindForm<TfrmDuplKa>(); }, [&, ran = false](TCustomForm* form) mutable {
            // Nested message loops of the steps tick the watch again.
            if (ran)
                return true;
            // Set before Steps runs, since the re-entry happens inside Steps and would otherwise
            // answer the dialog twice.
            ran = true;
            auto& dialog = static_cast<TfrmDuplKa&>(*form);
            // Read before the steps, which close the dialog.
            if (Count)
                *Count = dialog.lbPoc->Caption();
            Steps(dialog);
            return true;
        });
        // The -1 comes back only if the routine leaves the answer unset. The tests below expect 0
        // when there is nothing to report, 1 after Ano and 2 after Escape.
        int answer = -1;
        EXPECT_FALSE(ShowDuplicateCards(kSeries, TIKA0, "", NZKA, CK, AskSave, IsNew, answer));
        return answer;
    }
};

TEST_F(Duplicates, TheConditionOfTheKeyFields) {
    // Both outputs start with wrong values, so the test sees that a switched-off check overwrites
    // them.
    bool enabled = true;
    std::string condition = "x";
    BuildDuplicateCondition(kSeries, "K-1", "", "žluť", "", enabled, condition);
    EXPECT_FALSE(enabled) << "the check is off";
    EXPECT_EQ(condition, "");
    // The flags and lengths run in the order of the key arguments, with NZKA third and CK last.
    // Length 0 compares the whole value, so k-1 becomes = 'K-1'. Length 3 cuts žluť to its first
    // three letters and gives LIKE 'ŽLU%'. An empty CK looks for NULL or an empty string.
    SetKeySettings(kSeries, true, {true, false, true, true}, {0, 0, 3, 0});
    BuildDuplicateCondition(kSeries, "k-1", "", "žluť", "", enabled, condition);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(condition, "(@UPPER(@NULLVALUE(TIKA0,'')) = 'K-1') AND (@UPPER(@NULLVALUE(NZKA,'')) LIKE 'ŽLU%') AND "
                         "(CK IS NULL OR CK = '')");
    // Without a series there are no settings to go by, so the check counts as off.
    BuildDuplicateCondition("", "k-1", "", "žluť", "", enabled, condition);
    EXPECT_FALSE(enabled);
}

TEST_F(Duplicates, APrefixOfThreeLettersMatchesCapitalsWithHacek) {
    SetKeySettings(kSeries, true, {false, false, true, false}, {0, 0, 3, 0});
    std::string count;
    bool asked = false;
    // Only the first three letters count: žluťáska becomes ŽLU and finds card 20, though the rest
    // of the name differs.
    EXPECT_EQ(Show("", "žluťáska", "", true, true,
                   [&](TfrmDuplKa& d) {
                       asked = d.pnDotazNaUloz->Visible();
                       Click(d.btnAno);
                   },
                   &count),
              1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(count, "Poč.dupl.karet: 1");
    EXPECT_EQ(Show("", "zlu", "", true, true, [](TfrmDuplKa& d) { Click(d.btnNe); }), 0) << "no háček, no match";
}

TEST_F(Duplicates, AnApostropheIsComparedAsAValueAndAnEmptyBarCodeMatchesEmptyOnes) {
    SetKeySettings(kSeries, true, {false, false, true, true}, {0, 0, 0, 0});
    std::string count;
    // Both fields must match: card 20 has an empty bar code too but another name, so only card 21
    // is counted.
    EXPECT_EQ(Show("", "o'brien", "", true, true, [](TfrmDuplKa&) { KeyClick(Qt::Key_Escape); }, &count), 2);
    EXPECT_EQ(count, "Poč.dupl.karet: 1");
    SetKeySettings(kSeries, true, {false, false, false, true}, {0, 0, 0, 0});
    int listed = 0;
    EXPECT_EQ(Show("", "", "", false, true,
                   [&](TfrmDuplKa& d) {
                       listed = d.CardList->ListQuery()->RowCount();
                       EXPECT_FALSE(d.pnDotazNaUloz->Visible());
                       // The question's buttons are hidden with it.
                       KeyClick(Qt::Key_Escape);
                   }),
              2);
    EXPECT_EQ(listed, 2) << "the two cards without a bar code";
}

TEST_F(Duplicates, AStoredCardCountsItself) {
    SetKeySettings(kSeries, true, {true, false, false, false}, {0, 0, 0, 0});
    // IsNew is false, so one of the rows found is the card itself. One match therefore means no
    // duplicate and the answer is 0; the second card given K-1 below makes it two, and the dialog
    // opens.
    EXPECT_EQ(Show("K-1", "", "", false, false, [](TfrmDuplKa&) { KeyClick(Qt::Key_Escape); }), 0);
    WorkExec("UPDATE " + CardTable() + " SET TIKA0 = 'K-1' WHERE RS = '" + std::string(kSeries) + "' AND IDKA = 21");
    EXPECT_EQ(Show("K-1", "", "", false, false, [](TfrmDuplKa&) { KeyClick(Qt::Key_Escape); }), 2);
}

TEST_F(Duplicates, TheEditorsButtonAndSave) {
    // Check off: the button is disabled, a new card is saved without a dialog.
    Open(kSeries, 0);
    Run([&](TKartaForm& f) {
        EXPECT_FALSE(f.btnDuplKa->Enabled());
        f.edNZKA->SetText("ŽLUŤOUČKÝ KŮŇ");
        f.edTIKA0->SetText("K-1");
        f.edKDSK->SetText(kStore);
        Ok(f);
    });
    EXPECT_EQ(Form->ModalResult(), mrOk);
    SetKeySettings(kSeries, true, {true, false, false, false}, {0, 0, 0, 0});
    // No duplicates: the box.
    Open(kSeries, 0);
    Run([&](TKartaForm& f) {
        EXPECT_TRUE(f.btnDuplKa->Enabled());
        f.edTIKA0->SetText("NIC");
        Click(f.btnDuplKa);
        Esc(f);
    });
    // The boxes are not cleared in this test, so a single one also shows that the save with the
    // check off raised none.
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Text, "Duplicitní karta nenalezena.");
    // A duplicate and Ne: the card is not saved and the editor stays open.
    Open(kSeries, 0);
    bool stayed = false;
    Run([&](TKartaForm& f) {
        f.edNZKA->SetText("Další kůň");
        // Lower case on purpose: the comparison is made in capitals, so k-1 matches the stored
        // K-1.
        f.edTIKA0->SetText("k-1");
        f.edKDSK->SetText(kStore);
        FormWatch dialog([] { return FindForm<TfrmDuplKa>(); }, [](TCustomForm* form) {
            Click(static_cast<TfrmDuplKa*>(form)->btnNe);
            return true;
        });
        Ok(f);
        // Taken before Esc, which closes the editor and would hide the difference.
        stayed = f.Visible() && f.ModalResult() == 0;
        Esc(f);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM " + CardTable() + " WHERE NZKA = 'Další kůň'"), "0");
}

TEST_F(Duplicates, TheSettingsFrameRefusesACheckWithoutKeyFields) {
    TUniquePtr<TForm> host(Create<TForm>(nullptr));
    auto* frame = new TfrmKodIDKA(host.get());
    frame->SetParent(host.get());
    ShowActive(host.get());
    frame->SetSeries(kSeries);
    EXPECT_FALSE(frame->chkPoJdIdKa->Enabled()) << "view mode";
    frame->btnOprava->Click();
    EXPECT_TRUE(frame->Editing);
    // The check is switched on with no key field chosen. OK must refuse this, stay in edit mode
    // and store nothing; the same OK passes once NZKA is ticked.
    frame->chkPoJdIdKa->SetChecked(true);
    frame->btnOK->Click();
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Text, "Není vybrána položka klíče!");
    EXPECT_TRUE(frame->Editing);
    EXPECT_FALSE(IsCardKeyCheckOn(kSeries));
    frame->chkNzKa->SetChecked(true);
    frame->edNzKaLen->SetText("4");
    bool saved = false;
    frame->OnSettingsSaved = [&] { saved = true; };
    frame->btnOK->Click();
    EXPECT_TRUE(saved);
    EXPECT_FALSE(frame->Editing);
    TCardKeySettings settings;
    ASSERT_TRUE(ReadCardKeySettings(kSeries, settings));
    EXPECT_TRUE(settings.Enabled);
    EXPECT_TRUE(settings.UseNZKA);
    EXPECT_FALSE(settings.UseTIKA0);
    EXPECT_EQ(settings.LenNZKA, 4);
    TCardKeySettings other;
    ASSERT_TRUE(ReadCardKeySettings("60", other));
    EXPECT_FALSE(other.Enabled) << "the settings are the series' own";
}

// A length stored as a text that is no number: the frame shows its default,
// its OK stores the number typed over it, and the editor then saves cards
// of the series, which it refuses while the text stands.
TEST_F(Duplicates, ALengthStoredAsNoNumberIsShownAsItsDefaultAndWrittenOver) {
    SetKeySettings(kSeries, true, {false, false, true, false}, {0, 0, 5, 0});
    // Written straight into the table, past the settings frame. The row with IDG 942 holds the
    // NZKA length, as the read after the frame's OK shows.
    WorkExec("UPDATE CFDX SET DX = 'abc', VE = 3 WHERE IDG = 942");
    const ScopedWorkContext session(TestContext());  // nothing read yet
    std::string refusal;
    // Tries to save a new card and returns how many cards bear that name, as text: "0" when
    // refused, "1" when saved. A refused editor is still open, so it is closed with Esc after its
    // error is read.
    const auto saveNewCard = [&](const std::string& Name) {
        Open(kSeries, 0);
        Run([&](TKartaForm& f) {
            f.edNZKA->SetText(Name);
            f.edTIKA0->SetText("LAV");
            f.edKDSK->SetText(kStore);
            Ok(f);
            refusal = Error(f);
            if (f.ModalResult() == 0)
                Esc(f);
        });
        return WorkRows("SELECT COUNT(*) FROM " + CardTable() + " WHERE NZKA = '" + Name + "'");
    };
    EXPECT_EQ(saveNewCard("Lavice"), "0");
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_NE(Boxes.Boxes().back().Text.find("20029"), std::string::npos) << Boxes.Boxes().back().Text;

    TUniquePtr<TForm> host(Create<TForm>(nullptr));
    auto* frame = new TfrmKodIDKA(host.get());
    frame->SetParent(host.get());
    ShowActive(host.get());
    frame->SetSeries(kSeries);
    EXPECT_TRUE(frame->chkNzKa->Checked());
    EXPECT_EQ(frame->edNzKaLen->GetText(), "0");
    frame->btnOprava->Click();
    frame->edNzKaLen->SetText("3");
    frame->btnOK->Click();
    EXPECT_FALSE(frame->Editing);
    EXPECT_EQ(WorkRows("SELECT DX FROM CFDX WHERE IDG = 942"), "3");

    // The refused attempt stored nothing, so the same name can be used again and the count goes
    // from 0 to 1. The box count stays at 1, the one from the first attempt.
    EXPECT_EQ(saveNewCard("Lavice"), "1");
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(Boxes.Boxes().size(), 1u);
}

// Under an X server with KEL_SCREENSHOT_DIR set, the dialog with two
// duplicates is kept as duplka.png.
TEST_F(Duplicates, ScreenshotWithTwoDuplicates) {
    // Only the bar code is compared, and it is empty, so cards 20 and 21 are both listed.
    SetKeySettings(kSeries, true, {false, false, false, true}, {0, 0, 0, 0});
    Show("", "", "", true, true, [](TfrmDuplKa& d) {
        d.SetLeft(40);
        d.SetTop(40);
        // Lets the move and the painting be handled before the picture is taken.
        Pump(50);
        auto image = d.GetFormImage();
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
            image->SaveToFile(std::string(dir) + "/duplka.png");
        EXPECT_EQ(image->Width(), d.ClientWidth());
        // The dialog must be closed here, or Show would not return.
        Click(d.btnNe);
    });
}

}  // namespace
