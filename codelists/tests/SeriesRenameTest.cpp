// A stock series renamed with its stock tables, the documents that point to
// its cards and its cards themselves: all or nothing, with the question of
// a long rename, the meters and the refusals.

#include "WorkContext.h"

#include "CodeListRows.h"
#include "CodeListWindowsAnswer.h"
#include "DialogRecorder.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace testkit;
using Texts = std::vector<std::string>;

// Compared in full with the text of the box, the line break in its \n\r order included.
const char* const kLongRenameQuestion = "Přejmenování kódu může trvat pomerně dlouhou dobu.\n\rPřejete si pokračovat?";

// What a series rename may touch: the series of both companies, the cards
// and stock tables by series, and the documents' series.
std::string StockState() {
    // Each result is prefixed with its query, so a failed comparison shows which table differs.
    // The ORDER BY clauses keep the text independent of the order in which the database returns
    // rows. SKLCN001 is compared by its count per series only.
    std::string state;
    for (const char* sql : {
             "SELECT RS, NZRS FROM RS001 ORDER BY RS",
             "SELECT RS, IDKA, CNSK, KDSK FROM SKLKARS001 ORDER BY RS, IDKA",
             "SELECT RS, CNSK FROM CNSK001 ORDER BY RS, CNSK",
             "SELECT RS, KDSK FROM KDSK001 ORDER BY RS, KDSK",
             "SELECT RS, COUNT(*) FROM SKLCN001 GROUP BY RS ORDER BY RS",
             "SELECT RS, IDKA FROM SKLPRSL001 ORDER BY IDPRSL",
             "SELECT RS, IDKA FROM RDOD00123 ORDER BY IR",
             "SELECT RS, IDKA FROM RDOD00124 ORDER BY IR",
             "SELECT RS, NZRS FROM RS002 ORDER BY RS",
             "SELECT RS, IDKA FROM SKLKARS002 ORDER BY RS, IDKA",
             "SELECT RS, IDKA FROM RDOD00224 ORDER BY IR",
         })
        state += std::string(sql) + ": " + WorkRows(sql) + "\n";
    return state;
}

// A delivery note of the year with one line on a card of series 01.
void AddDeliveryNote(int company, int year, int card) {
    // The year tables are named by company and two-digit year: company 1 and 2023 give "00123", so
    // the rows go to RD00123, HDOD00123 and RDOD00123.
    const std::string suffix = (company == 1 ? "001" : "002") + std::to_string(year % 100);
    const std::string date = DateToSqlLiteral(EncodeDate(year, 3, 1));
    // The document type is added only when the year's table lacks it, so a type that is already
    // there is not inserted twice.
    if (WorkRows("SELECT COUNT(*) FROM RD" + suffix + " WHERE DE = 'DOD' AND RD = 'DL'") == "0")
        WorkExec("INSERT INTO RD" + suffix + " (DE, RD, II, NZRD) VALUES ('DOD', 'DL', '001', 'Dodací listy')");
    WorkExec("INSERT INTO HDOD" + suffix +
             " (RA, RD, ATRV, CSDK, DE, DMDK, DMSP, KDCL, KDZKDP, KDZKUH, SADK, SS) VALUES ('01', 'DL', 'N', 1, "
             "'DOD', " + date + ", " + date + ", 'A', '1', '0', '0', '0')");
    // RS and IDKA together point to the card; this pair is what a series rename has to carry over.
    // CSDK ties the line to the header above, whose number is fixed at 1, so the tests add one
    // note per company and year.
    WorkExec("INSERT INTO RDOD" + suffix +
             " (ATVZSK, RD, CSDK, CSRK, IR, AR, SVDP, SVMJ, SVVA, CSSR, RS, IDKA) VALUES ('N', 'DL', 1, 1, 1, 'A', 0, 0, "
             "0, 1, '01', " + std::to_string(card) + ")");
}

class SeriesRenames : public CodeListWrites {
protected:
    // The stock-series editor's call after the code was changed.
    bool Rename(const std::string& from, const std::string& to, const std::string& tableCode = "RS") {
        // The columns stay those of a stock series whatever list is opened. That lets the refusals
        // test pass another table code through the same call. A refusal shown to the user comes
        // back as false, while a failed statement leaves as an EKel exception.
        auto d = List(tableCode);
        return Env().RenameCodeByForeignKeys(nullptr, d.get(), {"RS", "FIFO", "II", "NZRS"},
                                             {to, "N", "001", "Přejmenovaná"}, true, from, true, true);
    }
    // Series 01 in use: documents of both years and a price list point to
    // its cards; company 2 has a delivery note of its own series 01.
    static void UseSeriesOne() {
        // Each reference uses a different card (5, 7 and 9 in company 1), so the expected rows
        // tell which table a wrong value came from.
        AddDeliveryNote(1, 2023, 5);
        AddDeliveryNote(1, 2024, 7);
        AddDeliveryNote(2, 2024, 1);
        WorkExec("INSERT INTO SKLPRSL001 (IDPRSL, RS, IDKA, CNSK) VALUES (1, '01', 9, "
                 "(SELECT MIN(CNSK) FROM CNSK001 WHERE RS = '01'))");
    }
};

TEST_F(SeriesRenames, TheSeriesMovesWithItsStockTablesDocumentsAndCards) {
    UseSeriesOne();
    // Kept only to show that StockState notices a rename. The tests of refusals and rollbacks rely
    // on its equality, which would prove nothing if it missed the change.
    const std::string before = StockState();
    // The series itself is left out of the selected columns, so the text read under '01' can be
    // compared as it stands with the text read under the new code.
    const std::string cards = WorkRows("SELECT IDKA, CNSK, KDSK FROM SKLKARS001 WHERE RS = '01' ORDER BY IDKA");
    const std::string stock = WorkRows("SELECT CNSK FROM CNSK001 WHERE RS = '01' ORDER BY CNSK") + "|" +
                              WorkRows("SELECT KDSK FROM KDSK001 WHERE RS = '01' ORDER BY KDSK") + "|" +
                              WorkRows("SELECT COUNT(*) FROM SKLCN001 WHERE RS = '01'");
    const std::string otherCompany = WorkRows("SELECT RS, NZRS FROM RS002 ORDER BY RS") + "|" +
                                     WorkRows("SELECT RS, IDKA FROM SKLKARS002 ORDER BY RS, IDKA") + "|" +
                                     WorkRows("SELECT RS, IDKA FROM RDOD00224");
    // Created before the rename so that it receives the warnings and meters raised while the
    // rename runs.
    RenameWindows windows;
    // The apostrophe of the new code is doubled in every statement.
    ASSERT_TRUE(Rename("01", "0'"));
    EXPECT_TRUE(FBoxes.Boxes().empty()) << "119 cards ask nothing";
    EXPECT_TRUE(windows.Warnings.empty());
    EXPECT_NE(StockState(), before);

    // The price series is filtered out. The renamed row comes first because the apostrophe sorts
    // before the digits.
    EXPECT_EQ(WorkRows("SELECT RS, NZRS FROM RS001 WHERE RS <> '" + std::string(kPriceSeries) + "' ORDER BY RS"),
              "0',Přejmenovaná;02,Sklad materiálu;80,Sklad označování");
    EXPECT_EQ(WorkRows("SELECT IDKA, CNSK, KDSK FROM SKLKARS001 WHERE RS = '0''' ORDER BY IDKA"), cards);
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM SKLKARS001 WHERE RS = '01'"), "0");
    EXPECT_EQ(WorkRows("SELECT CNSK FROM CNSK001 WHERE RS = '0''' ORDER BY CNSK") + "|" +
                  WorkRows("SELECT KDSK FROM KDSK001 WHERE RS = '0''' ORDER BY KDSK") + "|" +
                  WorkRows("SELECT COUNT(*) FROM SKLCN001 WHERE RS = '0'''"),
              stock);
    EXPECT_EQ(WorkRows("SELECT RS, IDKA FROM RDOD00123") + "|" + WorkRows("SELECT RS, IDKA FROM RDOD00124") + "|" +
                  WorkRows("SELECT RS, IDKA FROM SKLPRSL001"),
              "0',5|0',7|0',9")
        << "the documents of every year of the company point to the new series";
    EXPECT_EQ(WorkRows("SELECT RS, NZRS FROM RS002 ORDER BY RS") + "|" +
                  WorkRows("SELECT RS, IDKA FROM SKLKARS002 ORDER BY RS, IDKA") + "|" +
                  WorkRows("SELECT RS, IDKA FROM RDOD00224"),
              otherCompany)
        << "company 2's series 01 is another series";

    // An assertion, because both meters are indexed below. The order matters too: the old codes
    // are deleted after the rename has run, under a second meter.
    ASSERT_EQ(windows.Meters.size(), 2u);
    EXPECT_EQ(windows.Meters[0].Caption, "Přejmenování kódu");
    EXPECT_EQ(windows.Meters[1].Caption, "Mazání starých kódů");
    EXPECT_EQ(windows.Meters[0].Width, 400);
    EXPECT_EQ(windows.Meters[1].Width, 400);
    // Series 01 has 119 cards, so the maximum is 119 + 14 = 133. The count of steps is checked
    // only from below, at one per card.
    EXPECT_EQ(windows.Meters[1].Maximum, 119 + 14) << "a step per card and per table";
    EXPECT_GE(windows.Meters[1].Steps, 119);
}

// On SQLite a key is named after its parent, so the cards' key of every
// table comes under one name: only the document's own columns may shape
// its UPDATE, not those of another table keyed on the cards.
TEST_F(SeriesRenames, AnotherTablesKeyOnTheCardsLeavesTheDocumentsUpdateAlone) {
    UseSeriesOne();
    // The table stays empty, since its key definition alone is what matters. Its columns RSX and
    // IDKAX do not occur in the document tables, so an UPDATE that took them over would fail.
    WorkExec("CREATE TABLE KARTYX001 (RSX VARCHAR(2), IDKAX INTEGER, "
             "CONSTRAINT FK_KARTYX001 FOREIGN KEY (RSX, IDKAX) REFERENCES SKLKARS001 (RS, IDKA))");
    RenameWindows windows;
    ASSERT_TRUE(Rename("01", "0X"));
    EXPECT_EQ(WorkRows("SELECT RS, IDKA FROM RDOD00124") + "|" + WorkRows("SELECT RS, IDKA FROM SKLPRSL001"),
              "0X,7|0X,9");
}

struct LongCase {
    const char* Name;
    int Cards;
    bool Yes;  // the answer to the question, when asked
    // Separate from Yes, because the answer counts only when the question is asked: with 800 cards
    // the prepared answer is no and the rename still goes through.
    bool Asked;
    bool Renamed;
};

// GoogleTest finds this overload by the type's namespace and prints the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const LongCase& c, std::ostream* os) { *os << c.Name; }

class LongSeriesRenames : public SeriesRenames, public ::testing::WithParamInterface<LongCase> {};

// Series 80 holds 801 cards.
TEST_P(LongSeriesRenames, TheQuestionComesFromTheEightHundredAndFirstCard) {
    const LongCase& c = GetParam();
    // Removing one card puts the series exactly on the limit: 801 - 1 = 800 asks nothing, 801
    // asks.
    if (c.Cards == 800)
        WorkExec("DELETE FROM SKLKARS001 WHERE RS = '80' AND IDKA = 801");
    ASSERT_EQ(WorkRows("SELECT COUNT(*) FROM SKLKARS001 WHERE RS = '80'"), std::to_string(c.Cards));
    const std::string before = StockState();
    // Set even when no question is expected. In the case of 800 cards the answer is no, so a
    // question asked by mistake would also stop the rename and show up in its result.
    FBoxes.Answer(c.Yes ? mrYes : mrNo);
    RenameWindows windows;
    EXPECT_EQ(Rename("80", "81"), c.Renamed);
    ASSERT_EQ(FBoxes.Boxes().size(), c.Asked ? 1u : 0u);
    if (c.Asked) {
        const TMessageBoxRequest& box = FBoxes.Boxes()[0];
        EXPECT_EQ(box.Text, kLongRenameQuestion);
        EXPECT_EQ(box.Caption, "Informace");
        EXPECT_EQ(box.Kind, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(box.Buttons, (std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
    }
    // The question comes before the first meter opens, so a no leaves neither a changed row nor a
    // window behind.
    if (!c.Renamed) {
        EXPECT_EQ(StockState(), before);
        EXPECT_TRUE(windows.Meters.empty()) << "declined before anything was written";
        return;
    }
    // The count under 81 equals the count that was under 80, and the 119 cards of series 01 stay
    // where they were.
    EXPECT_EQ(WorkRows("SELECT RS, COUNT(*) FROM SKLKARS001 WHERE RS <> '" + std::string(kPriceSeries) +
                       "' GROUP BY RS ORDER BY RS"),
              "01,119;81," + std::to_string(c.Cards));
    EXPECT_EQ(WorkRows("SELECT RS FROM RS001 WHERE RS <> '" + std::string(kPriceSeries) + "' ORDER BY RS"),
              "01;02;81");
}

// The generator uses Name as part of the test's name, where GoogleTest accepts only letters,
// digits and underscores; a name with spaces would be rejected.
INSTANTIATE_TEST_SUITE_P(Cards, LongSeriesRenames,
                         ::testing::Values(LongCase{"EightHundredAskNothing", 800, false, false, true},
                                           LongCase{"EightHundredOneAndNo", 801, false, true, false},
                                           LongCase{"EightHundredOneAndYes", 801, true, true, true}),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST_F(SeriesRenames, AStopOfEitherMeterChangesNothing) {
    struct Case {
        const char* Meter;
        int Steps;
    };
    UseSeriesOne();
    // Taken once for both cases. The second case starts from the same data because the stop in the
    // first one has to undo everything.
    const std::string before = StockState();
    // The delete meter's tenth step falls among the cards deleted one by one.
    for (const Case& c : {Case{"Přejmenování kódu", 3}, Case{"Mazání starých kódů", 10}}) {
        SCOPED_TRACE(c.Meter);
        RenameWindows windows;
        // The stop is bound to a caption, so in the second case the rename meter runs to its end
        // and the steps are counted on the delete meter alone.
        windows.StopAfter(c.Steps, c.Meter);
        EXPECT_FALSE(Rename("01", "0X"));
        EXPECT_EQ(StockState(), before);
        ASSERT_FALSE(windows.Meters.empty());
        // The last meter opened is the one that was stopped. In the first case this also means
        // that the delete meter was not reached.
        EXPECT_EQ(windows.Meters.back().Caption, c.Meter);
        EXPECT_EQ(windows.Meters.back().Steps, c.Steps) << "nothing ran after the stop";
    }
}

TEST_F(SeriesRenames, RefusalsWriteNothing) {
    struct Case {
        const char* Name;
        const char* TableCode;
        const char* NewCode;
        const char* Text;
        const char* Caption;
    };
    // The two lower-case rows show that the table code is compared without regard to case: "rs" is
    // taken as the stock series and gets as far as the test for an existing code, while "kdku" is
    // refused as another list.
    const Case cases[] = {
        {"an existing code is not merged", "RS", "80", "Kód již existuje. Sloučení kódu nelze provést.", "Informace"},
        {"another code list", "KDZE", "0X", "Nesprávné volání přejmenování kódu číselníku.", "Chyba"},
        {"another code list in lower case", "kdku", "0X", "Nesprávné volání přejmenování kódu číselníku.", "Chyba"},
        {"the series in lower case", "rs", "02", "Kód již existuje. Sloučení kódu nelze provést.", "Informace"},
    };
    UseSeriesOne();
    const std::string before = StockState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorder belongs to the fixture and keeps its boxes between cases, so it is emptied
        // before exactly one is expected.
        FBoxes.Clear();
        RenameWindows windows;
        EXPECT_FALSE(Rename("01", c.NewCode, c.TableCode));
        ASSERT_EQ(FBoxes.Boxes().size(), 1u);
        EXPECT_EQ(FBoxes.Boxes()[0].Text, c.Text);
        EXPECT_EQ(FBoxes.Boxes()[0].Caption, c.Caption);
        EXPECT_EQ(FBoxes.Boxes()[0].Kind, TMsgDlgType::mtInformation);
        EXPECT_TRUE(windows.Meters.empty());
        EXPECT_EQ(StockState(), before);
    }
}

TEST_F(SeriesRenames, ARenameToEmptyAsksAndEndsInTheInsertsRefusal) {
    UseSeriesOne();
    const std::string before = StockState();
    // One recorder serves both attempts, so its warnings add up: one after the declined attempt,
    // two after the confirmed one.
    RenameWindows windows;
    windows.Answer(false);
    EXPECT_FALSE(Rename("01", ""));
    ASSERT_EQ(windows.Warnings.size(), 1u);
    EXPECT_EQ(windows.Warnings[0].substr(0, 64),
              "\n\r!!! P O Z O R !!!\n\r\n\r!!! Přejmenováváte kód \"01\"  na prázdnou ");
    EXPECT_TRUE(FBoxes.Boxes().empty());

    // Confirming the warning lets the rename go on to its insert, which refuses the empty key with
    // a message and an exception. The declined attempt above returned false without either.
    windows.Answer(true);
    try {
        Rename("01", "");
        ADD_FAILURE() << "the empty code was written";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 21030);
        std::vector<int> chain;
        for (const TErrData& entry : e.Entries)
            chain.push_back(entry.Code);
        // The entries run from the cause to the outermost error: 21031 from the insert, then 21030
        // from the rename, which is also the exception's own code.
        EXPECT_EQ(chain, (std::vector<int>{21031, 21030})) << "the refusal chained before the rename's error";
    }
    EXPECT_EQ(windows.Warnings.size(), 2u);
    ASSERT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(FBoxes.Boxes()[0].Text, "Není vyplněn klíčový sloupec.");
    EXPECT_EQ(StockState(), before);
}

TEST_F(SeriesRenames, AFailingDeleteUndoesEverything) {
    // A table outside the engine's lists holds a row of the series, so the
    // series row cannot be deleted at the end.
    UseSeriesOne();
    // By the time the series row is deleted, the copies under the new code exist and the old cards
    // are gone, so the rollback has the whole rename to undo.
    WorkExec("INSERT INTO MUKA001 (RS, MUKA) VALUES ('01', 'M1')");
    const std::string before = StockState();
    RenameWindows windows;
    try {
        Rename("01", "0X");
        ADD_FAILURE() << "the rename succeeded";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 21030);
        // A lower bound, as the rename adds its own entry to whatever the database's error
        // brought.
        EXPECT_GE(e.Entries.size(), 2u) << "the server's error chained";
    }
    EXPECT_EQ(StockState(), before) << "compared row by row";
    // States the half-done result directly: no card may be left under the new series.
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM SKLKARS001 WHERE RS = '0X'"), "0");
}

}  // namespace
