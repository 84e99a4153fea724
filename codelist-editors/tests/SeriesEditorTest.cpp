// The address-series and warehouse-series editors: the two characters of
// a code, the proposed installation, the FIFO flag kept by a change, the
// rename of a warehouse series through the tables that refer to it.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "cConfig.h"
#include "fModRA.h"
#include "fModRS.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

// The table names are resolved after the base SetUp, and the tests build their SQL from them.
class SeriesEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Stock = testkit::WorkTable("RS");
        Address = testkit::WorkTable("RA");
    }
    std::string Stock;
    std::string Address;
};

// The name is filled in, so the short code is the only thing left to refuse here.
TEST_F(SeriesEditorTest, AOneCharacterStockSeriesIsRefusedWithAMessage) {
    auto list = ListOf("RS");
    bool open = false;
    // An empty code with mode 6 opens the editor for a new entry; EditWith answers false because
    // the dialog is not accepted.
    EXPECT_FALSE(EditWith<TFrmModifyRS>(list.get(), "", 6, [&](TFrmModifyRS* form) {
        form->edKod->SetText("1");
        form->edNazev->SetText("Jedna");
        form->bOk->Click();
        // Read inside the callback, while the form is there: a modal result of 0 right after the
        // click means OK did not close it, and the focus is back on the code.
        open = form->ModalResult() == 0 && form->ActiveControl() == form->edKod;
    }));
    EXPECT_TRUE(open);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kód číselníku musí mít dva znaky"});
    // Rows gives an empty string when nothing matches, so this proves that no row was written.
    EXPECT_EQ(Rows("SELECT RS FROM " + Stock + " WHERE RS = '1'"), "");
    EXPECT_TRUE(testkit::CapturedNotices().empty());
    EXPECT_EQ(list->TableCode(), "RS");
}

// The same short code as for the stock series, but here the refusal shows only in the focus: the
// list of boxes has to stay empty.
TEST_F(SeriesEditorTest, AOneCharacterAddressSeriesKeepsTheFocusSilently) {
    auto list = ListOf("RA");
    bool open = false;
    EXPECT_FALSE(EditWith<TFrmModifyRA>(list.get(), "", 6, [&](TFrmModifyRA* form) {
        form->edKod->SetText("1");
        form->bOk->Click();
        open = form->ModalResult() == 0 && form->ActiveControl() == form->edKod;
    }));
    EXPECT_TRUE(open);
    EXPECT_TRUE(Boxes->Boxes().empty());
    EXPECT_EQ(Rows("SELECT RA FROM " + Address + " WHERE RA = '1'"), "");
}

// A new series proposes the installation of the configuration; a stored one
// shows its own.
TEST_F(SeriesEditorTest, ANewAddressSeriesProposesTheInstallation) {
    std::string installation;
    // The expected value is read from the configuration and not written down, so the test holds
    // for whatever installation is set there.
    Config()->GetInstallationCode(installation);
    // The installation ZZZ goes in before the series that names it.
    Exec("INSERT INTO " + testkit::WorkTable("II") + " (II, NZII) VALUES ('ZZZ', 'Jiná')");
    Exec("INSERT INTO " + Address + " (RA, II, NZRA) VALUES ('Q1', 'ZZZ', 'Řada')");
    auto list = ListOf("RA");
    std::string proposed;
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyRA>(list.get(), "", 6,
                                       [&](TFrmModifyRA* form) {
                                           // Taken before anything is typed, so it is the editor's
                                           // own proposal.
                                           proposed = form->edII->Text();
                                           // Typed in lower case on purpose: the results, the row
                                           // and the notice have to carry "Q2".
                                           form->edKod->SetText("q2");
                                           form->edNazev->SetText("Druhá");
                                           form->bOk->Click();
                                       },
                                       &values));
    EXPECT_EQ(proposed, installation);
    // The results are code, name and installation joined by semicolons.
    EXPECT_EQ(values, "Q2;Druhá;" + installation);
    std::string stored;
    // The callback only reads and does not press OK, so the edit counts as not accepted and
    // EditWith answers false.
    EXPECT_FALSE(EditWith<TFrmModifyRA>(list.get(), "Q1", 1, [&](TFrmModifyRA* form) { stored = form->edII->Text(); }));
    EXPECT_EQ(stored, "ZZZ");
    // One notice in all: the new series announces itself, the look at Q1 adds nothing. The second
    // argument of RecordOf is 0 for a new entry and 1 in the tests that change one.
    EXPECT_EQ(NoticesOf(pchRA), std::vector<std::string>{RecordOf(24, 0, {{4, 0, "", 1}, {12, 2, "Q2"}})});
}

// A series stored under one character is renamed in the change mode: its
// hidden code edit is not focused and the two characters of the new code
// are what counts.
TEST_F(SeriesEditorTest, AShortAddressSeriesCanBeRenamed) {
    // Written by SQL because the editor itself refuses a code of one character.
    Exec("INSERT INTO " + Address + " (RA, II, NZRA) VALUES ('Q', '001', 'Krátká')");
    auto list = ListOf("RA");
    EXPECT_TRUE(EditWith<TFrmModifyRA>(list.get(), "Q", 1, [&](TFrmModifyRA* form) {
        // The rename button comes first: it opens the edit for the new code, which is then the one
        // whose length is checked, "Q3" with two characters and not the stored "Q".
        form->bPrejmenovani->Click();
        form->geKodNEW->SetText("Q3");
        form->bOk->Click();
    }));
    // The query asks for both codes, so a copy left under "Q" would show as a second row; the name
    // has moved along.
    EXPECT_EQ(Rows("SELECT RA, NZRA FROM " + Address + " WHERE RA IN ('Q', 'Q3')"), "Q3,Krátká");
    // The notice names the old code, "Q", not the new one.
    EXPECT_EQ(NoticesOf(pchRA), std::vector<std::string>{RecordOf(24, 1, {{4, 0, "", 1}, {12, 2, "Q"}})});
}

// The stored code has two characters, so it is the new one that fails the check. The old row must
// still be there under its own code afterwards.
TEST_F(SeriesEditorTest, ARenameToOneCharacterIsRefusedWithTheMessage) {
    Exec("INSERT INTO " + Address + " (RA, II, NZRA) VALUES ('Q1', '001', 'Řada')");
    auto list = ListOf("RA");
    EXPECT_FALSE(EditWith<TFrmModifyRA>(list.get(), "Q1", 1, [&](TFrmModifyRA* form) {
        form->bPrejmenovani->Click();
        form->geKodNEW->SetText("Q");
        form->bOk->Click();
    }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kód číselníku musí mít dva znaky"});
    EXPECT_EQ(Rows("SELECT RA FROM " + Address + " WHERE RA IN ('Q', 'Q1')"), "Q1");
}

// FIFO is written as "N" with a new series; a change leaves the flag set
// elsewhere, while the results still give "N".
TEST_F(SeriesEditorTest, AChangedStockSeriesKeepsItsFifoFlag) {
    // One list serves both runs, first for the new series and then for its change.
    auto list = ListOf("RS");
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyRS>(list.get(), "", 6,
                                       [&](TFrmModifyRS* form) {
                                           // The code goes in as "q1" and is expected back as "Q1"
                                           // from the results and from the table.
                                           form->edKod->SetText("q1");
                                           form->edNazev->SetText("Nová");
                                           form->EditOf("FLZSKA")->SetText("A");
                                           form->edII->SetText("001");
                                           form->bOk->Click();
                                       },
                                       &values));
    // In order: code, name, the FIFO "N", an empty entry, FLZSKA and the installation. The form is
    // given no FIFO value in this test, so the "N" comes from the editor.
    EXPECT_EQ(values, "Q1;Nová;N;;A;001");
    EXPECT_EQ(Rows("SELECT RS, NZRS, FIFO, FLZSKA, II FROM " + Stock + " WHERE RS = 'Q1'"), "Q1,Nová,N,A,001");
    // Set past the editor, so that the table's "A" and the editor's "N" differ and an overwritten
    // flag would be noticed.
    Exec("UPDATE " + Stock + " SET FIFO = 'A' WHERE RS = 'Q1'");
    std::string loaded;
    EXPECT_TRUE(EditWith<TFrmModifyRS>(list.get(), "Q1", 1,
                                       [&](TFrmModifyRS* form) {
                                           // The stored values are taken before the name is
                                           // changed, to show that the change mode loaded them.
                                           loaded = form->edNazev->Text() + "|" + form->EditOf("FLZSKA")->Text();
                                           form->edNazev->SetText("Změněná");
                                           form->bOk->Click();
                                       },
                                       &values));
    EXPECT_EQ(loaded, "Nová|A");
    // The results still say "N" here, while the next query finds "A" in the table: a caller cannot
    // learn the flag from the results.
    EXPECT_EQ(values, "Q1;Změněná;N;;A;001");
    EXPECT_EQ(Rows("SELECT NZRS, FIFO FROM " + Stock + " WHERE RS = 'Q1'"), "Změněná,A");
    // Both runs are announced under the same code, in the order they happened: 0 for the new
    // series, then 1 for its change.
    EXPECT_EQ(NoticesOf(pchRS), (std::vector<std::string>{RecordOf(24, 0, {{4, 0, "", 1}, {12, 2, "Q1"}}),
                                                          RecordOf(24, 1, {{4, 0, "", 1}, {12, 2, "Q1"}})}));
}

// One row in each of two dependent tables carries the series, so a rename that touched only the
// series' own table would leave them under "Q1".
TEST_F(SeriesEditorTest, ARenamedStockSeriesMovesThroughItsTables) {
    // FIFO is "A" here as well, so the rename has to carry over a flag that differs from the "N"
    // of a new series.
    Exec("INSERT INTO " + Stock + " (RS, FIFO, II, NZRS) VALUES ('Q1', 'A', '001', 'Řada')");
    const std::string groups = testkit::WorkTable("CNSK");
    const std::string stores = testkit::WorkTable("KDSK");
    Exec("INSERT INTO " + groups + " (RS, CNSK, NZCNSK) VALUES ('Q1', 'G1', 'Skupina')");
    Exec("INSERT INTO " + stores + " (RS, KDSK, NZKDSK) VALUES ('Q1', 'S1', 'Sklad')");
    // The list is opened under SKLRS and not RS; the code has to be the same again after the
    // rename.
    auto list = ListOf("SKLRS");
    EXPECT_TRUE(EditWith<TFrmModifyRS>(list.get(), "Q1", 1, [&](TFrmModifyRS* form) {
        form->bPrejmenovani->Click();
        form->geKodNEW->SetText("q2");
        // The handler itself: the focused rename edit would first look the
        // new code up in its list.
        form->bOkClick(form->bOk);
    }));
    // Compared with an empty list and not just tested, so that a failure prints the text of the
    // box that came up.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(Rows("SELECT RS, FIFO, NZRS FROM " + Stock + " WHERE RS IN ('Q1', 'Q2')"), "Q2,A,Řada");
    // Looked up by the group's own code, which does not change, so the series column shows where
    // the row went.
    EXPECT_EQ(Rows("SELECT RS FROM " + groups + " WHERE CNSK = 'G1'"), "Q2");
    EXPECT_EQ(Rows("SELECT RS FROM " + stores + " WHERE KDSK = 'S1'"), "Q2");
    EXPECT_EQ(list->TableCode(), "SKLRS");
    // A single notice under the old code covers the rename; the dependent tables add none of this
    // kind.
    EXPECT_EQ(NoticesOf(pchRS), std::vector<std::string>{RecordOf(24, 1, {{4, 0, "", 1}, {12, 2, "Q1"}})});
}

// Mode 7 passes through both constructors and is refused only by the handlers. The forms are
// therefore built directly and the handlers called by hand, without a dialog being run.
TEST_F(SeriesEditorTest, ModeSevenIsRefusedByBoth) {
    auto stock = ListOf("RS");
    auto address = ListOf("RA");
    TFrmModifyRS rs(Application, "", stock.get(), 7, 24);
    TFrmModifyRA ra(Application, "", address.get(), 7, 24);
    // Showing and confirming refuse separately, each with its own number: 21188 and 21189 for the
    // stock series, 21191 and 21192 for the address series. A number thus tells both the editor
    // and the handler.
    EXPECT_EQ(testkit::ErrorCode([&] { rs.FormShow(&rs); }), 21188);
    EXPECT_EQ(testkit::ErrorCode([&] { ra.FormShow(&ra); }), 21191);
    EXPECT_EQ(testkit::ErrorCode([&] { rs.bOkClick(&rs); }), 21189);
    EXPECT_EQ(testkit::ErrorCode([&] { ra.bOkClick(&ra); }), 21192);
    // The help numbers are asked of the same forms, so they do not depend on a successful show.
    EXPECT_EQ(rs.GetHelpNumber(), 310);
    EXPECT_EQ(ra.GetHelpNumber(), 308);
}

}  // namespace
