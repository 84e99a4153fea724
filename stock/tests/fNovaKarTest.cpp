// The stock-card editor on the work database: the opening contract, a new
// card with its number, lock row and notice, the refusals, two writers of
// one card, the rollback of a failed save, and the field rules.

#include "EditorTestKit.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "KelErrorCode.h"
#include "KelRound.h"
#include "cMeDavOp.h"
#include "cOzn.h"
#include "cQueryG.h"
#include "fDuplKa.h"
#include "uCfgDef_changes.h"
#include "uTCiseln.h"
#include "uValueCheck.h"

#include <cstdlib>

namespace {

using namespace testkit;
using namespace stocktest;

// Reads the LOCK column as text, under the physical name the configuration gives for SKLLOCK. The
// tests take it before a save and compare afterwards, so what matters is whether it changed, not
// what it holds.
std::string LockValue() {
    std::string table;
    Config()->PhysicalTableName("SKLLOCK", -1, table);
    return WorkRows("SELECT LOCK FROM " + table);
}

class CardEditor : public EditorTest {};

// Each case gives the series, the mode, the card number, which batch objects are supplied and the
// error code expected. In mode 2, for example, marks without a list give 36547 and a list without
// marks gives 36548.
TEST_F(CardEditor, OpeningContractRefusesBeforeAnythingShows) {
    struct TCase {
        const char* RS;
        Byte Mode;
        int CardId;
        bool List;
        bool Marks;
        int Code;
    };
    TGuptaQuery list(nullptr);
    TOzn marks(nullptr);
    const TCase cases[] = {
        {"", 0, 0, false, false, 36537}, {"", 1, 1, false, false, 36537}, {"01", 1, 0, false, false, 36539},
        {"01", 2, 0, false, true, 36547}, {"01", 2, 0, true, false, 36548}, {"01", 3, 0, false, false, 36549},
        {"1", 0, 0, false, false, 20161},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.RS) + " mode " + std::to_string(c.Mode));
        TKartaForm& form = Open(c.RS, c.Mode, c.CardId);
        // The batch objects go in after Open and before Run, because the refusal is expected from
        // Run. A null pointer stands for an object the caller did not supply.
        form.BatchList = c.List ? &list : nullptr;
        form.BatchMarks = c.Marks ? &marks : nullptr;
        bool shown = false;
        // The step closes the window if it comes up after all, so a missing refusal ends as a
        // failed check and not as a modal loop that waits for input.
        EXPECT_EQ(ErrorCode([&] { Run([&](TKartaForm& f) { shown = true, Esc(f); }); }), c.Code);
        EXPECT_FALSE(shown);
        EXPECT_FALSE(form.Visible());
    }
}

TEST_F(CardEditor, BatchModeShowsItsWindowAndChecksTheGivenCodes) {
    TGuptaQuery list(nullptr);
    TOzn marks(nullptr);
    TKartaForm& form = Open(kSeries, 2);
    // The form gets plain pointers to locals of this test, so both objects have to outlive the Run
    // below.
    form.BatchList = &list;
    form.BatchMarks = &marks;
    std::vector<std::string> errors;
    Run([&](TKartaForm& f) {
        EXPECT_EQ(f.Caption(), std::string("Dávková oprava karet skladu ") + kSeries);
        EXPECT_TRUE(f.rdgRozsah->Visible());
        EXPECT_EQ(f.rdgRozsah->ItemIndex(), 0);
        EXPECT_EQ(f.rdgRozsah->Caption(), "Zadané hodnoty zapsat do všech");
        EXPECT_EQ(f.rdgRozsah->Items()->Strings(2), "omezených karet");
        EXPECT_TRUE(f.shSmazat->Visible());
        EXPECT_EQ(f.edNZKA->Mode(), 2);
        // The unit field comes twice. The second text holds an apostrophe, which has to get
        // through the check as data and come back in the message.
        const std::pair<TGuptaEditDavOpr*, const char*> fields[] = {
            {f.edKDSK, "S9"}, {f.edCNSK, "X1"}, {f.edKDMJ, "QQ"}, {f.edKDMJ, "m'"}};
        for (const auto& [edit, text] : fields) {
            edit->SetText(text);
            // An accepted code adds an empty string, so it would show up in the comparison below
            // at its own place. The field is then cleared, so that its error cannot hide the next
            // one.
            errors.push_back(f.ValidateCard() ? "" : Error(f));
            edit->SetText("");
        }
        // A text with a leading blank passes, although S9 alone was refused above, and the field
        // is cut to a single blank.
        f.edKDSK->SetText(" S9");
        EXPECT_TRUE(f.ValidateCard());
        EXPECT_EQ(f.edKDSK->GetText(), " ");
        f.edKDSK->SetText(kStore);
        EXPECT_TRUE(f.ValidateCard());
        Esc(f);
    });
    // The messages come in the order of the table. The unit typed as m' is reported as M', so the
    // text has been put in upper case by the time it is checked.
    EXPECT_EQ(errors, (std::vector<std::string>{"Zadaný kód skladu S9 neexistuje",
                                                "Zadaná ceníková skupina X1 neexistuje",
                                                "Zadaná měrná jednotka QQ neexistuje",
                                                "Zadaná měrná jednotka M' neexistuje"}));
}

TEST_F(CardEditor, FirstCardOfAnEmptySeriesAfterTheRequiredFields) {
    // Taken before the editor opens; the check at the end needs the value from before the save.
    const std::string lock = LockValue();
    Open(kEmptySeries, 0);
    std::vector<std::string> errors;
    const int result = Run([&](TKartaForm& f) {
        EXPECT_EQ(f.Caption(), std::string("Zadejte novou kartu pro řadu skladu ") + kEmptySeries);
        EXPECT_FALSE(f.btnCfg->Visible()) << "no current card";
        EXPECT_EQ(f.edFLSPKA->GetText(), "N");
        // The name is on the other page. Leaving that page first shows that the refused OK brings
        // the user back to the page with the missing field.
        f.pgBase->SetActivePage(f.tsDalsi);
        Ok(f);
        errors.push_back(Error(f));
        EXPECT_EQ(f.pgBase->ActivePage(), f.tsZakl);
        // With the name filled in, the next OK gets as far as the second required field, so each
        // OK reports one missing value at a time.
        f.edNZKA->SetText("Hřebík 40 mm");
        Ok(f);
        errors.push_back(Error(f));
        f.edTIKA0->SetText("H40");
        f.edKDSK->SetText(kStore);
        // The flag field is given a letter that is neither A nor N; the stored row below holds N
        // for it.
        f.edFLMUKA->SetText("x");
        // The last line has no line end here. The stored text gets one, because a changed long
        // text is written line by line with CR LF after each.
        f.meINOD->SetValue("Balení po 100 ks\r\nPozor na rez");
        f.edHMBR->SetText("2,5");
        Ok(f);
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"Název karty je povinný údaj", "Označení(SKP) karty je povinný údaj"}));
    ASSERT_EQ(result, mrOk);
    // The series has no cards, so numbering starts at 1.
    EXPECT_EQ(Form->CardId, 1);
    // The values are joined by commas, and the weight 2,5 has a decimal comma of its own. Nine
    // columns therefore read as ten pieces, the last two of which are HMBR.
    EXPECT_EQ(StoredCard(kEmptySeries, 1, "NZKA,TIKA0,FLSPKA,FLMUKA,FLAKHI,SAKA,KZFH,KZMJ,HMBR"),
              "Hřebík 40 mm,H40,N,N,A,A,0,0,2,5");
    EXPECT_EQ(StoredCard(kEmptySeries, 1, "INOD"), "Balení po 100 ks\r\nPozor na rez\r\n");
    EXPECT_EQ(StoredCard(kEmptySeries, 1, "FLOR"), "");
    EXPECT_NE(LockValue(), lock) << "the lock row was flipped";
    // This has to stop the test on failure, since the next line takes the first notice by index.
    ASSERT_EQ(CapturedNoticeKinds(), std::vector<TParamChanged>{pchKARS});
    EXPECT_EQ(static_cast<unsigned char>(CapturedNotices()[0].Payload[0]), 0u) << "Operation 0";
}

// An empty warehouse and an empty unit pass: Tab leaves each
// of them, and OK saves the card without them.
TEST_F(CardEditor, TabLeavesAnEmptyWarehouseAndUnitAndOkSavesTheCard) {
    Open(kEmptySeries, 0);
    // Collects the names of the edits that still have the focus after Tab; an empty list means
    // that Tab left both.
    std::vector<std::string> stayed;
    // The starting text differs from the expected empty error, so the check fails if the steps do
    // not reach the line that reads it.
    std::string error = "not run";
    const int result = Run([&](TKartaForm& f) {
        f.edNZKA->SetText("Šroub M6");
        f.edTIKA0->SetText("M6");
        // The window is activated first, because the key clicks and the focus changes below depend
        // on it being the active one.
        testkit::Activate(&f);
        for (TGuptaEditDavOpr* edit : {f.edKDSK, f.edKDMJ}) {
            edit->SetText("");
            edit->SetFocus();
            ProcessEvents();
            KeyClick(Qt::Key_Tab, ModNone, "\t");
            ProcessEvents();
            if (f.ActiveControl() == edit)
                stayed.push_back(edit->Name());
        }
        error = Error(f);
        // OK is pressed with the focus back in the empty unit, so the save also starts from the
        // field whose check is in question.
        f.edKDMJ->SetFocus();
        ProcessEvents();
        Ok(f);
    });
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(stayed.empty()) << stayed.front();
    EXPECT_EQ(error, "");
    ASSERT_EQ(result, mrOk);
    // Both codes are empty, which leaves the two commas at the end of the row.
    EXPECT_EQ(StoredCard(kEmptySeries, 1, "NZKA,TIKA0,KDSK,KDMJ"), "Šroub M6,M6,,");
}

TEST_F(CardEditor, TheNextNumberOfASeriesAndTheSecondOfTwoWritersIsRefused) {
    Open(kSeries, 0);
    // Another workstation saves its card under the same number while this
    // editor checks the unit, after it took the number.
    bool other = false;
    // The hook is global. Its old value is kept here and put back after Run, so later tests do not
    // insert a foreign card.
    const auto saved = CheckKDMJExistsHook;
    // The replacement serves as the moment in between: it inserts card 4, the number the editor
    // has already taken, and then accepts the unit so that the save goes on to the clash.
    CheckKDMJExistsHook = [](const std::string&) {
        AddCard(4, "Cizí karta", "", "");
        return true;
    };
    Run([&](TKartaForm& f) {
        f.edNZKA->SetText("Lavice");
        f.edTIKA0->SetText("L1");
        f.edKDSK->SetText(kStore);
        f.edKDMJ->SetText("ks");
        Ok(f);
        // Set once OK has returned; the check after Run shows that the steps got this far.
        other = true;
        EXPECT_EQ(Error(f), "Karta již existuje!");
        // The refused editor keeps number 4 and does not move on to the next free one by itself.
        EXPECT_EQ(f.CardId, 4);
        Esc(f);
    });
    CheckKDMJExistsHook = saved;
    EXPECT_TRUE(other);
    // The card written first stays as it was, and the refused save sends no notice.
    EXPECT_EQ(StoredCard(kSeries, 4, "NZKA"), "Cizí karta");
    EXPECT_TRUE(CapturedNotices().empty());
}

TEST_F(CardEditor, ARowChangedByAnotherUserIsShownAsStored) {
    Open(kSeries, 1, 2);
    Run([&](TKartaForm& f) {
        EXPECT_EQ(f.Caption(), "Oprava skladové karty Stůl jídelní rozkládací");
        EXPECT_EQ(f.edCK->GetText(), "DV1002");
        EXPECT_EQ(f.edFlor->Caption(), "Aktivní karta");
        // The row changes behind the editor's back, after it was loaded and before OK, as if from
        // another workstation.
        WorkExec("UPDATE " + CardTable() + " SET NZKA = 'Stůl změněný' WHERE RS = '" + std::string(kSeries) + "' AND IDKA = 2");
        f.edTIKA0->SetText("ST2");
        f.edPNKA->SetText("moje poznámka");
        Ok(f);
        // The refused save reloads the row. The foreign name appears, and the note typed here is
        // gone because the stored one is empty.
        EXPECT_EQ(Error(f), "Kartu změnil jiný uživatel. Opakujte opravu údajů karty.");
        EXPECT_EQ(f.edNZKA->GetText(), "Stůl změněný");
        EXPECT_EQ(f.edPNKA->GetText(), "");
        // Read again, the row saves.
        f.edTIKA0->SetText("ST2");
        // This OK starts from the reloaded row, so it passes and keeps the foreign name beside the
        // new TIKA0.
        Ok(f);
    });
    EXPECT_EQ(Form->ModalResult(), mrOk);
    EXPECT_EQ(StoredCard(kSeries, 2, "NZKA,TIKA0"), "Stůl změněný,ST2");
    // OK was pressed twice, but the refused attempt sent nothing, so there is a single notice.
    EXPECT_EQ(CapturedNoticeKinds(), std::vector<TParamChanged>{pchKARS});
}

// A card saved with its long texts untouched keeps them byte for byte; a
// long text the user changed is stored as its lines, each ending CR LF.
TEST_F(CardEditor, UntouchedLongTextsKeepTheirBytes) {
    // Neither text has the form the editor writes: the first lacks the final CR LF, the second has
    // bare line feeds and an empty line at its end. Rewriting either from its lines would change
    // the bytes.
    const std::string info = "Balení po 100 ks\r\nPozor na rez";
    const std::string note = "řádek jedna\nřádek dvě\n\n";
    WorkExec("UPDATE " + CardTable() + " SET INOD = '" + info + "', INPN = '" + note + "' WHERE RS = '" +
             std::string(kSeries) + "' AND IDKA = 2");
    // The second round starts from what the first one stored, so a change that builds up with each
    // save would show as well.
    for (int save = 0; save < 2; ++save) {
        Open(kSeries, 1, 2);
        Run([&](TKartaForm& f) {
            // Each round changes another field, which gives the save something to write and proves
            // below that it really took place.
            f.edTIKA0->SetText("ST" + std::to_string(save));
            Ok(f);
        });
        EXPECT_EQ(Form->ModalResult(), mrOk);
        EXPECT_EQ(StoredCard(kSeries, 2, "TIKA0"), "ST" + std::to_string(save));
        EXPECT_EQ(StoredCard(kSeries, 2, "INOD"), info) << "save " << save;
        EXPECT_EQ(StoredCard(kSeries, 2, "INPN"), note) << "save " << save;
    }
    std::string typed;
    Open(kSeries, 1, 2);
    Run([&](TKartaForm& f) {
        // Adding a line makes this text a changed one, while INPN stays untouched in the same
        // save.
        f.meINOD->Lines()->Add("V suchu");
        typed = f.meINOD->GetValue();
        Ok(f);
    });
    // The old last line gains the CR LF it lacked and the new line ends with one too. The editor's
    // value and the stored text are the same.
    EXPECT_EQ(typed, "Balení po 100 ks\r\nPozor na rez\r\nV suchu\r\n");
    EXPECT_EQ(StoredCard(kSeries, 2, "INOD"), typed);
    EXPECT_EQ(StoredCard(kSeries, 2, "INPN"), note);
}

TEST_F(CardEditor, AnArchivedCardStaysArchived) {
    // TIKA0 is filled together with the archive flag because the save requires it; without it OK
    // could be refused for another reason.
    WorkExec("UPDATE " + CardTable() + " SET FLOR = 'A', TIKA0 = 'V6' WHERE RS = '" + std::string(kSeries) + "' AND IDKA = 3");
    Open(kSeries, 1, 3);
    Run([&](TKartaForm& f) {
        EXPECT_EQ(f.edFlor->Caption(), "Archivní karta");
        EXPECT_EQ(f.edFlor->Font()->Color(), clRed);
        // A change in an unrelated field makes the card save, and FLOR must still be A afterwards.
        f.edPNKA->SetText("archiv");
        Ok(f);
    });
    EXPECT_EQ(StoredCard(kSeries, 3, "FLOR,PNKA"), "A,archiv");
}

// A unit outside the unit list stops the save after the box; what the user
// typed stays in the editor and nothing is written.
TEST_F(CardEditor, AnUnknownUnitKeepsTheInput) {
    Open(kSeries, 1, 3);
    Run([&](TKartaForm& f) {
        f.edTIKA0->SetText("S3");
        f.edNZKA->SetText("Skříň nová");
        f.edKDMJ->SetText("qq");
        // The refused save must not reload the card: the new name stays as typed, and the unit
        // differs only in being upper case.
        Ok(f);
        EXPECT_EQ(f.edNZKA->GetText(), "Skříň nová");
        EXPECT_EQ(f.edKDMJ->GetText(), "QQ");
        Esc(f);
    });
    // The first box is read by index below, so the test stops here if none came.
    ASSERT_FALSE(Boxes.Boxes().empty());
    EXPECT_EQ(Boxes.Boxes()[0].Kind, TMsgDlgType::mtError);
    // The stored name is the old one, and the comma at the end stands for a unit that is still
    // empty.
    EXPECT_EQ(StoredCard(kSeries, 3, "NZKA,KDMJ"), "Skříň šatní,");
    EXPECT_TRUE(CapturedNotices().empty());
}

// An error the editor does not handle leaves neither the lock flip nor the
// card in the shared transaction for the next commit to take.
TEST_F(CardEditor, AFailedInsertLeavesTheLockRowAndTheCards) {
    const std::string lock = LockValue();
    Open(kEmptySeries, 0);
    Run([&](TKartaForm& f) {
        f.edNZKA->SetText("Dlouhá");
        f.edTIKA0->SetText("D");
        f.edKDSK->SetText(kStore);
        // SQLite refuses a list that cannot be named, Firebird a column
        // the table lost.
        f.AdjustCursorName = "(";
        // The two databases need different faults. Here the table loses a column, so a save that
        // names it fails on Firebird.
        if (WorkOnFirebird())
            WorkExec("ALTER TABLE " + CardTable() + " DROP KFMJIS");
        // SaveNewCard is called directly and not through the button, so that the exception reaches
        // this check.
        EXPECT_ANY_THROW(f.SaveNewCard());
        Esc(f);
    });
    TqrWrk work;
    // This commit goes through the shared transaction. A lock flip or a card left pending by the
    // failed save would be made permanent here and caught by the checks below.
    work.Query->CommitDatabase();
    EXPECT_EQ(LockValue(), lock);
    EXPECT_EQ(StoredCard(kEmptySeries, 1, "NZKA"), "");
    EXPECT_TRUE(CapturedNotices().empty());
}

TEST_F(CardEditor, DuplicateValuesAreToldWhileTyping) {
    struct TCase {
        Byte Mode;
        int Card;
        // A pointer to a member lets the table name the edit before any form exists; it is applied
        // to the open form with f.*c.Edit.
        TGuptaEditDavOpr* TKartaForm::* Edit;
        const char* Text;
        const char* Error;
    };
    // DV1002 is a duplicate for a new card but not for card 2, which owns it. For card 2 the code
    // of card 3, DV1003, is refused.
    const TCase cases[] = {
        {0, 0, &TKartaForm::edCK, "DV1002", "Duplicitní čárový kód: 'DV1002'"},
        {0, 0, &TKartaForm::edNZKA, "Skříň šatní", "Duplicitní název karty: 'Skříň šatní'"},
        {0, 0, &TKartaForm::edCK, "DV9999", ""},
        {1, 2, &TKartaForm::edCK, "DV1002", ""},
        {1, 2, &TKartaForm::edCK, "DV1003", "Duplicitní čárový kód: 'DV1003'"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        Open(kSeries, c.Mode, c.Card);
        std::string error = "not run";
        Run([&](TKartaForm& f) {
            TGuptaEditDavOpr* edit = f.*c.Edit;
            // The text is typed key by key and the field is then left, since the message is
            // expected from the user's own input and not from a save.
            edit->SetFocus();
            edit->SetText("");
            Keys(edit, c.Text);
            Leave(edit);
            error = Error(f);
            Esc(f);
        });
        EXPECT_EQ(error, c.Error);
    }
}

TEST_F(CardEditor, WeightsAndVolumeFollowTheirMembers) {
    Open(kSeries, 1, 1);
    Run([&](TKartaForm& f) {
        f.pgBase->SetActivePage(f.tsDalsi);
        EXPECT_EQ(f.edHMNE->GetText(), "") << "netto 0 is shown empty";
        // The packaging weighs 3, so a gross weight of 10 gives a net weight of 10 - 3 = 7.
        f.edHMOB->SetText("3");
        f.edHMBR->SetFocus();
        Keys(f.edHMBR, "10");
        Leave(f.edHMBR);
        EXPECT_EQ(f.edHMNE->AsFloat(), 7);
        // Gross is emptied so that it can be worked out in turn: net 8 and packaging 3 give 8 + 3
        // = 11.
        f.edHMBR->SetText("");
        f.edHMNE->SetFocus();
        f.edHMNE->SetText("");
        Keys(f.edHMNE, "8");
        Leave(f.edHMNE);
        EXPECT_EQ(f.edHMBR->AsFloat(), 11);
        // Two sizes are set and the third is typed; leaving it gives the volume 2 * 3 * 4 = 24.
        f.edROSI->SetText("2");
        f.edROVY->SetText("3");
        f.edRODE->SetFocus();
        Keys(f.edRODE, "4");
        Leave(f.edRODE);
        EXPECT_EQ(f.edROOB->AsFloat(), 24);
        // All four given: the length follows the volume.
        f.edROOB->SetFocus();
        // With 12 as the volume, the width 2 and the height 3 stay and the length becomes 12 / (2
        // * 3) = 2.
        f.edROOB->SetText("");
        Keys(f.edROOB, "12");
        Leave(f.edROOB);
        EXPECT_EQ(f.edRODE->AsFloat(), 2);
        Esc(f);
    });
    // The hooks are global, so they must be empty again once the editor has closed.
    EXPECT_FALSE(RecalcProductChoiceHook) << "the editor's choice is put back";
    EXPECT_FALSE(RecalcSumChoiceHook);
}

TEST_F(CardEditor, FlagsAndTheirDependents) {
    Open(kEmptySeries, 0);
    Run([&](TKartaForm& f) {
        EXPECT_TRUE(f.edFLSPPV->ReadOnly()) << "FLSPKA N";
        // FLSPPV can be edited only while FLSPKA is A. Going back to N locks it again and also
        // resets its value, so an A cannot remain under a flag that is off.
        f.edFLSPKA->SetText("A");
        EXPECT_FALSE(f.edFLSPPV->ReadOnly());
        f.edFLSPPV->SetText("A");
        f.edFLSPKA->SetText("N");
        EXPECT_EQ(f.edFLSPPV->GetText(), "N");
        f.edNZKA->SetText("Vrut");
        f.edTIKA0->SetText("V");
        f.edKDSK->SetText(kStore);
        // The letter x does not count as A; both flags are stored as N.
        f.edFLSPKA->SetText("x");
        Ok(f);
    });
    EXPECT_EQ(StoredCard(kEmptySeries, 1, "FLSPKA,FLSPPV"), "N,N");
    // Mode 1 enables the dependent only while its flag is A; every value
    // edit turns green when changed.
    WorkExec("UPDATE " + CardTable() + " SET FLSPKA = 'A', FLSPPV = 'A' WHERE RS = '" + std::string(kSeries) + "' AND IDKA = 1");
    // In mode 1 a dependent field is disabled outright, where mode 0 makes it read-only. The row
    // was updated first so that one flag is A while the other pair stays off.
    Open(kSeries, 1, 1);
    Run([&](TKartaForm& f) {
        EXPECT_TRUE(f.edFLSPPV->Enabled());
        EXPECT_FALSE(f.edFLMUKAPV->Enabled());
        EXPECT_EQ(f.edNZKA->Color(), DavOprUnchangedColor);
        f.edNZKA->SetText("Lavice jiná");
        EXPECT_EQ(f.edNZKA->Color(), DavOprWrittenColor);
        EXPECT_EQ(f.meINPN->Mode(), 1);
        Esc(f);
    });
}

TEST_F(CardEditor, CentresJobsAndActionsOfAllYears) {
    Open(kSeries, 0);
    Run([&](TKartaForm& f) {
        bool stop = false;
        // The handler is called directly, which prepares the code list without opening its window.
        f.edSt->OnSetBeforeCiselnik(f.edSt, stop, false);
        const TCiselnik& list = f.edSt->Ciselnik();
        EXPECT_EQ(list.TableCode(), "ST_FNovaKar");
        EXPECT_EQ(list.SelectColumns(), "DISTINCT ST,NZST");
        // The template goes in after FROM, so the second half has to bring its own SELECT
        // DISTINCT. The UNION then drops jobs that occur in both years.
        EXPECT_EQ(list.TableTemplate(),
                  WorkTable("ST", 1, 2023) + " UNION SELECT DISTINCT ST,NZST FROM " + WorkTable("ST", 1, 2024));
        // Sorting is by column position, which refers to the result of the whole union and not to
        // the table of one year.
        EXPECT_EQ(list.OrderBy(), "1");
        Esc(f);
    });
}

TEST_F(CardEditor, TheBarcodeReaderAsksBeforeItReplacesACode) {
    Open(kSeries, 1, 1);
    Run([&](TKartaForm& f) {
        f.BarcodeRead("8590001");
        EXPECT_EQ(f.edCK->GetText(), "DV1001") << "No is the default answer";
        // The answer prepared here is for the next box. The first reading had none, so it fell to
        // the default button and the code stayed.
        Boxes.Answer(mrYes);
        f.BarcodeRead("8590001");
        EXPECT_EQ(f.edCK->GetText(), "8590001");
        // An empty field has nothing to lose, so the code goes in without a question. That is why
        // three readings give two boxes.
        f.edCK->SetText("");
        f.BarcodeRead("8590002");
        EXPECT_EQ(f.edCK->GetText(), "8590002");
        Esc(f);
    });
    ASSERT_EQ(Boxes.Boxes().size(), 2u);
    EXPECT_EQ(Boxes.Boxes()[0].Text, "Přepsat ČR?");
    EXPECT_EQ(Boxes.Boxes()[0].Caption, "Čtečka čarového kód");
    EXPECT_EQ(Boxes.Boxes()[0].DefaultButton, TMsgDlgBtn::mbNo);
}

// A double click on OK, quick enough for the second click to come while
// the first one's save is under way (with the duplicate question asked, in
// its dialog's loop), saves one card.
TEST_F(CardEditor, ADoubleClickOnOkSavesOneCard) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "duplicate question" : "no question");
        SetKeySettings(kSeries, asked, {true, false, false, false}, {0, 0, 0, 0});
        // The bool becomes 0 or 1 in the text, so the rounds use DK-0 and DK-1 and do not collide
        // with each other's cards.
        AddCard(asked ? 40 : 20, "Dvojklik", "DK-" + std::to_string(asked), "");
        const std::string before = WorkRows("SELECT COUNT(*) FROM " + CardTable());
        Open(kSeries, 0);
        int questions = 0;
        // Answers each question, also one that comes after the steps.
        FormWatch dialog([] { return FindForm<TfrmDuplKa>(); }, [&](TCustomForm* form) {
            // Counting the questions shows whether the second click started another save. The
            // watch returns false to stay active, so a second dialog would be counted and answered
            // too.
            ++questions;
            Click(static_cast<TfrmDuplKa*>(form)->btnAno);
            return false;
        });
        Run([&](TKartaForm& f) {
            f.edNZKA->SetText("Věšák " + std::to_string(asked));
            f.edTIKA0->SetText("DK-" + std::to_string(asked));
            f.edKDSK->SetText(kStore);
            const int x = f.btnOk->ClientWidth() / 2, y = f.btnOk->ClientHeight() / 2;
            MousePress(f.btnOk, x, y);
            MouseRelease(f.btnOk, x, y);
            // The last argument marks this press as the second of a double click, sent without
            // waiting for the first save to settle.
            MousePress(f.btnOk, x, y, ModNone, true);
            MouseRelease(f.btnOk, x, y);
            // Events still queued from the second click get time to run before the cards are
            // counted.
            Pump(100);
        });
        EXPECT_EQ(Form->ModalResult(), mrOk);
        EXPECT_EQ(questions, asked ? 1 : 0);
        // One more row than before means one card; the next check makes sure that it is the one
        // typed here.
        EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM " + CardTable()), std::to_string(std::stoi(before) + 1));
        EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM " + CardTable() + " WHERE NZKA = 'Věšák " + std::to_string(asked) + "'"), "1");
    }
    // Both rounds add to the same record, so two notices mean one for each saved card.
    EXPECT_EQ(CapturedNoticeKinds(), (std::vector<TParamChanged>{pchKARS, pchKARS}));
}

// The button of the unit coefficients beside the unit shows its kind's
// picture of two arrows, whole in the button, with the hint of its own.
TEST_F(CardEditor, TheUnitCoefficientButtonShowsItsPicture) {
    Open(kSeries, 1, 1);
    Run([&](TKartaForm& f) {
        TKelSpeedButton* button = f.btnPrepKoef;
        ASSERT_NE(button->Glyph(), nullptr);
        // The picture holds two states side by side, so each is 32 / 2 = 16 pixels wide.
        EXPECT_EQ(button->Glyph()->Width(), 32);
        EXPECT_EQ(button->NumGlyphs(), 2);
        EXPECT_EQ(button->Caption(), "");
        EXPECT_EQ(button->Hint(), "Přepočítací koeficient MJ");
        Pump(50);
        // The button is grabbed as painted, which also catches a picture that is cut off or drawn
        // in its disabled state.
        const QImage picture = Grab(button);
        int navy = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                navy += (picture.pixel(x, y) & 0xFFFFFF) == 0x000080;
        // Two arrows of 19 pixels each: a shaft of 13 and a head of 6 more.
        EXPECT_EQ(navy, 2 * 19) << "the arrows, whole and enabled";
        Esc(f);
    });
}

// Under an X server with KEL_SCREENSHOT_DIR set, the editor on a card is
// kept as kartaform.png.
TEST_F(CardEditor, ScreenshotOfACardBeingChanged) {
    WorkExec("UPDATE " + CardTable() +
             " SET TIKA0 = 'ZD-01', TIKA1 = 'DUB-Z', PNKA = 'masiv', MISAMJ = 5, MXSAMJ = 40 WHERE RS = '" + std::string(kSeries) + "' AND "
             "IDKA = 1");
    Open(kSeries, 1, 1);
    Run([&](TKartaForm& f) {
        f.SetLeft(40);
        f.SetTop(40);
        // A changed field gets the colour of a changed value, so the picture shows both kinds of
        // edit.
        f.edPNKA->SetText("masiv, olejovaný");
        Pump(50);
        // The image is made and its width checked on each run; the environment variable decides
        // only whether it is written to disk.
        auto image = f.GetFormImage();
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
            image->SaveToFile(std::string(dir) + "/kartaform.png");
        EXPECT_EQ(image->Width(), f.ClientWidth());
        Esc(f);
    });
}

}  // namespace
