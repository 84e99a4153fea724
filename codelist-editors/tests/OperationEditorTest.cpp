// The editors of the operation codes and of the P/V codes: directions by
// register, the tax codes of a P/V code, the rows they load and write, and
// the rename of a code through the operation and register tables.
#include "EditorKit.h"
#include "SchemaRows.h"

#include "CGuptaEd.h"
#include "Forms.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "fMetr.h"
#include "fModOP.h"
#include "fModOPJD.h"
#include "uCodeListEditors.h"
#include "uCisEnv.h"
#include "uOpCodes.h"
#include "uTCiseln.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace editorkit;

// RenameOperationCode takes its values in this order. The list the rename fixture passes has nine
// entries to match, with the new code at position 0 and the name at position 5, so a column added
// here needs a value there too.
const std::vector<std::string> kJduColumns{"OP", "DE", "ATMD", "SZDP", "KDDP", "NZOP", "SKOP", "KDDZ", "KDDC"};

// The tests put rows in with SQL, drive the real form through EditWith and read the stored rows
// back as text. In that text commas part the columns and semicolons the rows, and a NULL leaves
// nothing between its commas, so "PV1,,-1,Bez evidence," is a row without a register and without
// KDDZ.
class OperationEditorTest : public EditorTest {
protected:
    // The VAT-code lists are the company's variant's.
    testkit::WorkContext TestContext() const override { return {.CompanyVariant = 0}; }
    // The VAT-code table read for a list goes before the next test's fresh
    // database.
    void TearDown() override {
        FinalizeCodeListEditors();
        EditorTest::TearDown();
    }
    static std::string Op() { return TableOf("OP"); }
    // An empty de, atmd or kddz is stored as NULL and not as zero-length text, because a row
    // without a register is looked up as NULL. atmd goes into the statement unquoted and must be a
    // number. The other values are quoted but not escaped, so an apostrophe in a name would break
    // the insert.
    static void AddOperation(const std::string& code, const std::string& de, const std::string& atmd,
                             const std::string& name, const std::string& kddz = "") {
        Exec("INSERT INTO " + Op() + " (OP, DE, ATMD, NZOP, KDDZ) VALUES ('" + code + "', " +
             (de.empty() ? "NULL" : "'" + de + "'") + ", " + (atmd.empty() ? "NULL" : atmd) + ", '" + name + "', " +
             (kddz.empty() ? "NULL" : "'" + kddz + "'") + ")");
    }
    // This hides the kit's function of the same name, which is why the kit's one is called with
    // its namespace. The order by DE and ATMD fixes the expected texts: a row without a register
    // comes first, and direction -1 stands before 1.
    static std::string Rows(const std::string& code) {
        return editorkit::Rows("SELECT OP, DE, ATMD, NZOP, KDDZ FROM " + Op() + " WHERE OP = '" + code +
                               "' ORDER BY DE, ATMD");
    }
    // The codes of every table of the P/V code's rename.
    static std::string References() {
        // Builds one entry for each table of the rename, such as "OP:PV1 ". Only PV1 and PV9 are
        // selected, so other codes in the tables do not disturb the comparison, and a table
        // without either code still leaves its name in the text.
        std::string text;
        for (const char* code : OperationRenameCodes())
            text += std::string(code) + ":" +
                    editorkit::Rows("SELECT OP FROM " + TableOf(code) + " WHERE OP IN ('PV1', 'PV9') ORDER BY OP") +
                    " ";
        return text;
    }
    // Fills the register tables alone. The PV1 row of the operation table comes from the rename
    // fixture's SetUp, so that table holds one row whatever the count.
    static void AddReferences(int count) {
        for (const char* code : OperationRegisterCodes())
            AddSchemaRows(code, {{"OP", "'PV1'"}}, count);
    }
};

TEST_F(OperationEditorTest, TheTaxClassificationCodeFollowsTheDirection) {
    // The four codes are stored first, so a refusal below cannot be put down to a code absent from
    // the table.
    for (const char* code : {"3", "4", "-3", "A1"})
        Exec("INSERT INTO KDDC (KDDC, RRRR, NZKDDC) VALUES ('" + std::string(code) + "', 2024, 'Kód')");
    struct Case {
        const char* Direction;
        const char* Code;
        const char* Message;  // nullptr: saved
    };
    // 3 counts as an expense code and 4 as an income code, and the sign does not change the side:
    // -3 is refused for P and accepted for V. An empty code passes, while A1 is refused as not
    // being a number. With an empty direction the form reports only the missing value.
    const Case cases[] = {
        {"V", "4",
         "Pro kód P/V \"X\", který má zadánu hodnotu výdaj\r\nnelze zadat kód daňového členění určené pro příjmy ."},
        {"P", "3",
         "Pro kód P/V \"X\", který má zadánu hodnotu příjem\r\nnelze zadat kód daňového členění určené pro výdaje."},
        {"P", "-3",
         "Pro kód P/V \"X\", který má zadánu hodnotu příjem\r\nnelze zadat kód daňového členění určené pro výdaje."},
        {"V", "-3", nullptr},
        {"P", "4", nullptr},
        {"V", "", nullptr},
        {"P", "A1", "Chyba v kódu daňového členění\r\nKód daňového členění není číslo."},
        {"", "4", "Nejsou vyplněny všechny hodnoty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Direction) + " " + c.Code);
        // A saved case leaves its row behind. Without this delete the next case would no longer
        // add a new code, and Rows("X") could not show that a refused save wrote nothing.
        Exec("DELETE FROM " + Op() + " WHERE OP = 'X'");
        // Messages pile up over the loop, so they are cleared for BoxTexts to hold those of the
        // current case alone.
        Boxes->Clear();
        auto list = ListOf("OPJDU");
        const bool saved = EditWith<TFrmModifyOPJDU>(list.get(), "X", 0, [&](TFrmModifyOPJDU* form) {
            form->edNazev->SetText("Příjem");
            form->edATMD->SetText(c.Direction);
            form->edKDDC->SetText(c.Code);
            form->bOkClick(form->bOk);
        });
        EXPECT_EQ(saved, c.Message == nullptr);
        if (c.Message) {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.Message});
            EXPECT_EQ(Rows("X"), "");
        } else {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
            // The typed letter is stored as a number, V as -1 and P as 1. The case {"V", "-3"}
            // therefore reads back as "JDU,-1,-3", and the one with no code as "JDU,-1,".
            EXPECT_EQ(editorkit::Rows("SELECT DE, ATMD, KDDC FROM " + Op() + " WHERE OP = 'X'"),
                      std::string("JDU,") + (c.Direction[0] == 'V' ? "-1," : "1,") + c.Code);
        }
    }
}

// The list code and the new code are both given in lower case, and both are expected back in upper
// case.
TEST_F(OperationEditorTest, ANewCodeIsSavedWithSevenResultsAndAnnounced) {
    auto list = ListOf("opjdu");
    std::string values;
    std::string caption;
    int help = 0;
    EXPECT_TRUE(EditWith<TFrmModifyOPJDU>(
        list.get(), "pv2", 0,
        [&](TFrmModifyOPJDU* form) {
            caption = form->lPV->Caption() + "|" + form->eDE->Text() + "|" + std::to_string(form->ClientWidth()) + "x" +
                      std::to_string(form->ClientHeight());
            help = form->GetHelpNumber();
            form->edNazev->SetText("Tržby");
            form->edATMD->SetText("P");
            form->edKDDZ->SetText("D");
            form->bOkClick(form->bOk);
        },
        &values));
    EXPECT_EQ(caption, "P/V|JDU|749x110");
    EXPECT_EQ(help, 307);
    // Seven values parted by six semicolons, in an order that fits the first seven entries of
    // kJduColumns. Empty values keep their place, and the last one is empty too. KDDZ is saved but
    // is not among the results, so the D shows only in the row read below.
    EXPECT_EQ(values, "PV2;JDU;1;;;Tržby;");
    EXPECT_EQ(Rows("PV2"), "PV2,JDU,1,Tržby,D");
    EXPECT_EQ(list->TableCode(), "OPJDU");
    ASSERT_EQ(NoticesOf(pchOP).size(), 1u);
    // The first byte of a notice is the operation, and 0 stands for a new row.
    EXPECT_EQ(NoticesOf(pchOP)[0][0], '\0');
}

TEST_F(OperationEditorTest, TheRowOfTheBrowsersDirectionIsLoadedJduFirst) {
    AddOperation("BEZ", "", "1", "Bez jedna");
    AddOperation("BEZ", "", "-1", "Bez minus");
    auto list = ListOf("OPJDU");
    // Opens the code for change under the given browser direction and reads what the form loaded.
    // OK is not pressed, so the rows stay as they are between the calls.
    const auto loaded = [&](int direction) {
        list->SetDirection(direction);
        std::string text;
        EditWith<TFrmModifyOPJDU>(list.get(), "BEZ", 1, [&](TFrmModifyOPJDU* form) {
            text = form->edNazev->Text() + "|" + form->eDE->Text() + "|" + form->edATMD->Text() + "|" +
                   (form->edATMD->ReadOnly() ? "locked" : "open") + "|" + form->LoadedDE + "|" + form->LoadedDirection;
        });
        return text;
    };
    // With no JDU row for the code, the row without a register is taken, chosen by the direction.
    // The register and direction fields stay empty and the direction is locked, but
    // LoadedDirection still remembers V for -1 or P for 1.
    EXPECT_EQ(loaded(-1), "Bez minus|||locked||V");
    EXPECT_EQ(loaded(1), "Bez jedna|||locked||P");
    AddOperation("BEZ", "JDU", "-1", "Jdu minus");
    EXPECT_EQ(loaded(-1), "Jdu minus|JDU|V|open|JDU|V");
    // One JDU row is enough to put the rows without a register out of play, even for the other
    // direction. Direction 1 has no JDU row, so the form comes up with JDU and P filled in, an
    // empty name and nothing remembered as loaded.
    EXPECT_EQ(loaded(1), "|JDU|P|open||") << "no JDU row of that direction";
}

TEST_F(OperationEditorTest, ABankStatementRegisterTakesDebitAndCredit) {
    auto list = ListOf("OPJDU");
    std::string shown;
    EXPECT_TRUE(EditWith<TFrmModifyOPJDU>(list.get(), "BV1", 0, [&](TFrmModifyOPJDU* form) {
        // Setting the register text takes effect at once: BVY turns the caption to C/D, while PKV
        // fills in V and locks the direction.
        form->eDE->SetText("BVY");
        shown = form->lPV->Caption();
        form->eDE->SetText("PKV");
        shown += "|" + form->edATMD->Text() + (form->edATMD->ReadOnly() ? " locked" : "");
        // Going back to BVY has to unlock the direction again, or the C typed next could not stand
        // for the user's own entry.
        form->eDE->SetText("BVY");
        form->edATMD->SetText("C");
        form->edNazev->SetText("Platba");
        form->bOkClick(form->bOk);
    }));
    EXPECT_EQ(shown, "C/D|V locked");
    // C is stored as -1, the same number that V gets for the cash book.
    EXPECT_EQ(Rows("BV1"), "BV1,BVY,-1,Platba,");
}

TEST_F(OperationEditorTest, AChangedTaxProcessingCodeChangesTheOtherJduRowsFirst) {
    AddOperation("PV1", "JDU", "1", "Jedna", "N");
    AddOperation("PV1", "JDU", "1", "Druhá", "N");
    AddOperation("PV1", "JDU", "-1", "Výdaj", "N");
    auto list = ListOf("OPJDU");
    EXPECT_TRUE(EditWith<TFrmModifyOPJDU>(list.get(), "PV1", 1, [&](TFrmModifyOPJDU* form) {
        form->edKDDZ->SetText("D");
        form->bOkClick(form->bOk);
    }));
    // The new KDDZ reaches both rows of the loaded code, register and direction, not just one. The
    // row with direction -1 keeps its N, so the direction limits the update.
    EXPECT_EQ(Rows("PV1"), "PV1,JDU,-1,Výdaj,N;PV1,JDU,1,Jedna,D;PV1,JDU,1,Jedna,D");
}

// The other rows' KDDZ cannot be written: the save stops there and the
// row keeps its name.
TEST_F(OperationEditorTest, AFailedTaxProcessingCodeUpdateStopsTheSave) {
    AddOperation("PV1", "JDU", "1", "Jedna", "N");
    AddOperation("PV1", "JDU", "1", "Druhá", "P");
    // Under this key the two rows differ only by KDDZ, N against P. Giving both of them D makes
    // them equal, so the database refuses the update. The index is made after the rows and holds
    // for them as they stand.
    Exec("CREATE UNIQUE INDEX OP_TEST ON " + Op() + " (OP, DE, ATMD, KDDZ)");
    auto list = ListOf("OPJDU");
    EXPECT_FALSE(EditWith<TFrmModifyOPJDU>(list.get(), "PV1", 1, [&](TFrmModifyOPJDU* form) {
        form->edNazev->SetText("Nová");
        form->edKDDZ->SetText("D");
        form->bOkClick(form->bOk);
    }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kod již existuje."});
    EXPECT_EQ(Rows("PV1"), "PV1,JDU,1,Jedna,N;PV1,JDU,1,Druhá,P");
    // A notice would tell other windows of a change that was not stored, so a refused save must
    // not send one.
    EXPECT_TRUE(NoticesOf(pchOP).empty());
}

// The dispatcher deletes the P/V code's row of the browser's register and
// direction only.
TEST_F(OperationEditorTest, ADeletedCodeTakesOnlyItsRegisterAndDirection) {
    // The two rows that must survive each differ from the deleted one in a single value: one has
    // the other direction, the other has no register. A delete that left out either condition
    // would take one of them as well.
    AddOperation("PV1", "JDU", "1", "Příjem");
    AddOperation("PV1", "JDU", "-1", "Výdaj");
    AddOperation("PV1", "", "-1", "Bez evidence");
    auto list = ListOf("OPJDU");
    list->SetModuleCode("JDU");
    list->SetDirection(-1);
    EXPECT_TRUE(ModifyWith(list.get(), "PV1", 2, false, [](TFrmMainCiselnik*) {}));
    EXPECT_EQ(Rows("PV1"), "PV1,,-1,Bez evidence,;PV1,JDU,1,Příjem,");
    // The list must still carry its own code after the delete, because the caller goes on using
    // the same object.
    EXPECT_EQ(list->TableCode(), "OPJDU");
    EXPECT_EQ(NoticesOf(pchOP).size(), 1u);
}

TEST_F(OperationEditorTest, AChangedDirectionThatExistsIsRefused) {
    AddOperation("PV1", "JDU", "1", "Příjem");
    AddOperation("PV1", "JDU", "-1", "Výdaj");
    auto list = ListOf("OPJDU");
    EXPECT_FALSE(EditWith<TFrmModifyOPJDU>(list.get(), "PV1", 1, [&](TFrmModifyOPJDU* form) {
        // V would turn the row into PV1, JDU, -1, which the second row already is. The form has to
        // find this before it writes, so both rows come back unchanged and no notice goes out.
        form->edATMD->SetText("V");
        form->bOkClick(form->bOk);
    }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kod již existuje."});
    EXPECT_EQ(Rows("PV1"), "PV1,JDU,-1,Výdaj,;PV1,JDU,1,Příjem,");
    EXPECT_TRUE(NoticesOf(pchOP).empty());
}

TEST_F(OperationEditorTest, TheRegisterListIsOneConditionWithNoRegisterAsIsNull) {
    auto list = ListOf("OPJDU");
    std::string where;
    EditWith<TFrmModifyOPJDU>(list.get(), "X", 0, [&](TFrmModifyOPJDU* form) {
        bool stop = false;
        // The handler that prepares the register list is called directly, so the condition can be
        // read without opening the list window.
        form->eDE->OnSetBeforeCiselnik(form->eDE, stop, false);
        where = form->eDE->Ciselnik().Where();
    });
    // A comparison with NULL does not hold in SQL, so rows without a register need their own IS
    // NULL term. The brackets keep the alternatives together if another condition is joined with
    // AND. The leading space is part of the expected text.
    EXPECT_EQ(where, " ( DE = 'JDU' or DE = 'PKP' or DE = 'PKV' or DE = 'BVY' or DE IS NULL )");
}

// The rename runs as the editor's own: both forms keep the rename button
// off, so the test calls it with the editor's columns and values.
class OperationRenameTest : public OperationEditorTest {
protected:
    // The base SetUp goes first because it prepares the database that the insert writes to.
    void SetUp() override {
        OperationEditorTest::SetUp();
        AddOperation("PV1", "JDU", "1", "Příjem");
    }
    // Opens the code for change, answers the question with Yes and runs the rename while a timer
    // looks for the progress window. A stopAt of -1 lets the rename run to its end; 5 presses Stop
    // once the bar has reached 5. What was seen on the way stays in the three members below.
    bool Rename(const std::string& from, const std::string& to, int stopAt = -1) {
        auto list = ListOf("OPJDU");
        bool renamed = false;
        EditWith<TFrmModifyOPJDU>(list.get(), from, 1, [&](TFrmModifyOPJDU* form) {
            Boxes->Answer(mrYes);
            QTimer stop;
            // RenameOperationCode does not return until it is done, so the timer can fire only
            // when the rename itself lets events through. With an interval of 0 it gets its turn
            // each time that happens.
            stop.setInterval(0);
            QObject::connect(&stop, &QTimer::timeout, [&] {
                if (auto* meter = testkit::FindForm<TMetr>()) {
                    MeterSeen = true;
                    // Stop is pressed only once: after that Stopped is set, and further ticks
                    // leave the window alone.
                    if (meter->BarPos[0] >= stopAt && stopAt >= 0 && !meter->Stopped)
                        meter->btnStopClick(nullptr);
                }
            });
            stop.start();
            renamed = form->RenameOperationCode(
                kJduColumns, {to, "JDU", "1", "", "", "Příjem", "", "", ""});
            // The timer ends before the final state is read, so no late tick can touch the
            // progress window.
            stop.stop();
            FormEnabled = form->Enabled();
            // Pending events run first, so a progress window that is only waiting to be deleted
            // does not count as left open.
            testkit::ProcessEvents();
            MeterLeft = testkit::FindForm<TMetr>() != nullptr;
        });
        return renamed;
    }
    bool MeterSeen = false;
    // FormEnabled and MeterLeft start with the values the tests reject. If the steps were not run
    // at all, the checks would fail instead of passing on untouched defaults.
    bool FormEnabled = false;
    bool MeterLeft = true;
};

TEST_F(OperationRenameTest, StopLeavesEveryTableAsItWas) {
    AddReferences(2);
    // The state of all the rename's tables is kept as one text, so the comparison after the stop
    // also catches a table that was changed and not put back.
    const std::string before = References();
    EXPECT_FALSE(Rename("PV1", "PV9", 5));
    EXPECT_TRUE(MeterSeen);
    EXPECT_EQ(References(), before);
    EXPECT_EQ(Rows("PV9"), "");
    EXPECT_EQ(Rows("PV1"), "PV1,JDU,1,Příjem,");
    EXPECT_TRUE(NoticesOf(pchOP).empty());
    EXPECT_TRUE(FormEnabled);
    EXPECT_FALSE(MeterLeft);
}

TEST_F(OperationRenameTest, ARenameMovesTheCodeThroughTheSixteenTables) {
    AddReferences(2);
    ASSERT_TRUE(Rename("PV1", "PV9"));
    std::string expected;
    // The operation table has the single PV1 row from SetUp, the registers two each from
    // AddReferences(2), hence "OP:PV9 " but two codes for the others.
    for (const char* code : OperationRenameCodes())
        expected += std::string(code) + ":" + (std::string(code) == "OP" ? "PV9" : "PV9;PV9") + " ";
    EXPECT_EQ(References(), expected);
    EXPECT_EQ(Rows("PV9"), "PV9,JDU,1,Příjem,");
    EXPECT_TRUE(FormEnabled);
    EXPECT_FALSE(MeterLeft);
    // Exactly one box is expected, the question, so a finished rename adds no message of its own.
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "Přejmenováním kódu P/V \"PV1\" dojde k přejmenování \n\rve všech evidencích a ve "
                             "všech kódech P/V na kód \"PV9\"\n\rPřejete si pokračovat?");
}

TEST_F(OperationRenameTest, AFailingTableLeavesEveryTableAsItWas) {
    // One row for each table, because two PV1 rows in RVFA would already break the unique index
    // created below.
    AddReferences(1);
    // The new code is there already under a key that takes it once.
    AddSchemaRows("RVFA", {{"OP", "'PV9'"}}, 1, 100);
    Exec("CREATE UNIQUE INDEX RVFA00124_TEST ON " + TableOf("RVFA") + " (OP)");
    const std::string before = References();
    EXPECT_FALSE(Rename("PV1", "PV9"));
    EXPECT_EQ(References(), before);
    EXPECT_EQ(Rows("PV9"), "");
    EXPECT_EQ(Rows("PV1"), "PV1,JDU,1,Příjem,");
    // The question has been shown and answered before the tables are touched, so the failure is
    // the last box and not the only one.
    EXPECT_EQ(BoxTexts().back(), "Kod již existuje.");
    EXPECT_TRUE(FormEnabled);
    EXPECT_FALSE(MeterLeft);
}

TEST_F(OperationRenameTest, AnExistingNewCodeOrANoLeavesEverything) {
    AddOperation("PV9", "JDU", "1", "Jiný");
    EXPECT_FALSE(Rename("PV1", "PV9"));
    // The new code is checked before the user is asked: the only box is the refusal, although Yes
    // stands ready, and the progress window does not come up.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kod již existuje."});
    EXPECT_FALSE(MeterSeen);
}

TEST_F(OperationEditorTest, ANewInvoiceOperationHasNoDirection) {
    auto list = ListOf("OP");
    list->SetModuleCode("PFA");
    std::string shown;
    EXPECT_TRUE(EditWith<TFrmModifyOP>(list.get(), "nova", 0, [&](TFrmModifyOP* form) {
        // The register comes from the list's module code. PFA has no direction to enter, so the
        // field is empty and locked, and the row is stored with a NULL direction.
        shown = form->eDE->Text() + "|" + form->edATMD->Text() + "|" + (form->edATMD->ReadOnly() ? "locked" : "open") +
                "|" + form->lPV->Caption() + "|" + std::to_string(form->ClientWidth()) + "x" +
                std::to_string(form->ClientHeight()) + "|" + std::to_string(form->GetHelpNumber());
        form->edNazev->SetText("Nová");
        form->bOkClick(form->bOk);
    }));
    EXPECT_EQ(shown, "PFA||locked|Pohyb|606x110|307");
    EXPECT_EQ(Rows("NOVA"), "NOVA,PFA,,Nová,");
    EXPECT_EQ(NoticesOf(pchOP).size(), 1u);
}

// The register list never offers JDU, whatever the list's own condition;
// the VAT codes are the editor's own list of the register's side.
TEST_F(OperationEditorTest, AnOperationsRegisterIsNeverTheCashBooks) {
    auto list = ListOf("OP");
    list->SetModuleCode("VFA");
    std::string where;
    bool ownList = false;
    EditWith<TFrmModifyOP>(list.get(), "X", 0, [&](TFrmModifyOP* form) {
        bool stop = false;
        // A condition set beforehand has to be kept and extended, not replaced.
        form->eDE->Ciselnik().SetWhere("FLOR IS NULL");
        form->eDE->OnSetBeforeCiselnik(form->eDE, stop, false);
        // The second call repeats what happens when the list is opened again. DE <> 'JDU' must
        // still stand in the condition once.
        form->eDE->OnSetBeforeCiselnik(form->eDE, stop, false);
        where = form->eDE->Ciselnik().Where();
        form->eKDDP->OnSetBeforeCiselnik(form->eKDDP, stop, false);
        TGuptaQueryZakl* first = form->eKDDP->Ciselnik().ExternalQuery();
        form->eKDDP->OnSetBeforeCiselnik(form->eKDDP, stop, false);
        // Both lists are only compared with null. Whether the second call keeps the first list or
        // makes a new one is left open.
        ownList = first != nullptr && form->eKDDP->Ciselnik().ExternalQuery() != nullptr;
    });
    EXPECT_EQ(where, "FLOR IS NULL AND DE <> 'JDU'");
    EXPECT_TRUE(ownList);
}

TEST_F(OperationEditorTest, ABankOperationShowsTheBrowsersDirectionAsDebitOrCredit) {
    auto list = ListOf("OP");
    list->SetModuleCode("BVY");
    list->SetDirection(-1);
    std::string shown;
    // BANKAV comes with the test data, as nothing here inserts it. The browser's direction -1
    // picks its row, which the form shows as C while LoadedATMD keeps the stored number.
    EditWith<TFrmModifyOP>(list.get(), "BANKAV", 1, [&](TFrmModifyOP* form) {
        shown = form->edNazev->Text() + "|" + form->edATMD->Text() + "|" + form->LoadedATMD;
    });
    EXPECT_EQ(shown, "Platba z účtu|C|-1");
}

TEST_F(OperationEditorTest, ARenamedOperationTakesOnlyItsOwnDirectionAlong) {
    AddOperation("X", "PFA", "1", "Jedna");
    // Same code and register with the other direction: the rename must pass over this row.
    AddOperation("X", "PFA", "-1", "Minus");
    for (const char* code : OperationRegisterCodes())
        AddSchemaRows(code, {{"OP", "'X'"}}, 1);
    auto list = ListOf("OP");
    list->SetModuleCode("PFA");
    EXPECT_TRUE(EditWith<TFrmModifyOP>(list.get(), "X", 1, [&](TFrmModifyOP* form) {
        form->bPrejmenovaniClick(form->bPrejmenovani);
        // The rename button opens the way to the new code, which is typed in lower case and stored
        // as Y. The rename itself runs with OK, together with the save.
        form->geKodNEW->SetText("y");
        form->bOkClick(form->bOk);
    }));
    EXPECT_EQ(Rows("X"), "X,PFA,-1,Minus,");
    EXPECT_EQ(Rows("Y"), "Y,PFA,1,Jedna,");
    for (const char* code : OperationRegisterCodes())
        EXPECT_EQ(editorkit::Rows("SELECT OP FROM " + TableOf(code)), "Y") << code;
    EXPECT_TRUE(BoxTexts().empty()) << "no question";
}

}  // namespace
