// The search dialog over a database grid in the work context of the test
// program's engine: the rows built from the grid, the remembered values,
// the start setting, the value column's preparation and list filters, the
// outcome messages, and the matching of both scans.

#include "CGDataS.h"
#include "CGDbGrid.h"
#include "DbfTable.h"
#include "DialogRecorder.h"
#include "Forms.h"
#include "Grids__gcolumn.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fFind.h"
#include "fHledani.h"
#include "CGuptaEd.h"
#include "uCfgDef_params.h"
#include "uTCiseln.h"

#include <QApplication>
#include <QTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The value is a mere carrier: initializing a constant at namespace scope runs the lambda before
// the tests start, so the text table is already open when a dialog or message asks it for a text.
const bool TextsOpen = [] {
    FirstTextTable().Open(std::string(KEL_DBF_FIXTURES) + "/texts1.dbf");
    return true;
}();

// Stock cards of the search: IDKA, NZKA, CENA (money), PX (a whole number).
const std::string& CardTable() {
    // The static local runs the SQL on the first call alone; later calls answer the name, so the
    // table is not created twice although many tests ask for it.
    static const std::string Table = [] {
        const std::string T = "SRCHKA";
        testkit::WorkExec("CREATE TABLE " + T +
                          " (IDKA VARCHAR(10) NOT NULL, NZKA VARCHAR(30), CENA DECIMAL(12,3), PX INTEGER)");
        // Expected numbers in the tests rest on these rows. Under ORDER BY IDKA the record number
        // from 0 is PX - 1, so '0013' is record 3. The name šroub stands at records 2 and 3 and
        // the price 1.0 at records 1 and 2, which lets a test tell the first match from a later
        // one.
        const char* Rows[] = {"('0010', 'matice', 2.5, 1)",  "('0011', 'podložka', 1.0, 2)",
                              "('0012', 'šroub', 1.0, 3)",   "('0013', 'šroub', 7.25, 4)",
                              "('0014', 'hřebík', 1.5, 5)"};
        for (const char* Row : Rows)
            testkit::WorkExec("INSERT INTO " + T + " VALUES " + Row);
        return T;
    }();
    return Table;
}

// A database grid on a shown form over the cards, as the stock-card list has one.
struct CardList {
    // Builds the chain from the data to the screen: database, query, form with its grid, data
    // source. The query is executed before Populate, which fills the grid from it.
    CardList() : Db(std::make_unique<TKelDatabase>(nullptr)), Query(std::make_unique<TGuptaQuery>(nullptr)) {
        Query->SetDatabase(Db.get());
        Query->SetResultSetMode(true);
        Form.reset(Create<TForm>(nullptr));
        Form->SetBounds(20, 20, 520, 300);
        // The form is the grid's owner and frees it, hence the plain pointer; it must not be used
        // after the form is gone.
        Grid = new TGDbGrid(Form.get());
        Grid->SetName("grdKarty");
        Grid->SetParent(Form.get());
        Grid->SetAlign(alClient);
        Grid->Loaded();
        Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goForgetRows});
        Source.reset(Create<TGuptaDataSource>(nullptr));
        Source->SetQuery(Query.get());
        Grid->SetDataSource(Source.get());
        Form->Show();
        Query->SetSQL("SELECT IDKA, NZKA, CENA, PX FROM " + CardTable() + " ORDER BY IDKA");
        Query->Execute();
        Grid->Populate();
        // The column exists only after Populate, because goAutoCreateColumn makes the columns from
        // the query. The two decimals matter to the search: the money cases of the matching test
        // depend on this format.
        Grid->ColumnByName("CENA")->SetDisplayFormat("#0.00");
    }
    // Takes the chain down from the screen to the data: the form with the grid goes while its
    // source still lives, then the source, the query and the database. Leaving it to the members'
    // own destruction would free the source before the form.
    ~CardList() {
        Form.reset();
        Source.reset();
        Query.reset();
        Db.reset();
    }
    // RowNo counts from 1; the tests count records from 0, as the grid's GridRowToRecNo does.
    int QueryRecord() const { return Query->RowNo - 1; }

    std::unique_ptr<TKelDatabase> Db;
    std::unique_ptr<TGuptaQuery> Query;
    TUniquePtr<TForm> Form;
    TGDbGrid* Grid = nullptr;
    TUniquePtr<TGuptaDataSource> Source;
};

// ShowGridSearch does not hand its dialog out, so the tests look it up among the open forms.
// Answers null when none is a search dialog.
TfrmHledej* OpenDialog() {
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (auto* Dialog = dynamic_cast<TfrmHledej*>(Screen->Forms(I)))
            return Dialog;
    return nullptr;
}

class SearchDialog : public testkit::WorkContextTest {
protected:
    // The base comes first: building the card list runs SQL in the work context that it sets up.
    void SetUp() override {
        testkit::WorkContextTest::SetUp();
        List = std::make_unique<CardList>();
    }
    // The reverse of SetUp: the list's query and database are released before the work context
    // goes.
    void TearDown() override {
        List.reset();
        // The remembered values are global and would fill in the rows of the next test's dialog.
        // The pointer can be null, so it is tested first.
        if (SearchValueMemory())
            SearchValueMemory()->Clear();
        testkit::WorkContextTest::TearDown();
    }

    // Opens the dialog and runs Inside while it is shown; a dialog still
    // open afterwards is cancelled. Answers the dialog's modal result.
    int Run(const std::function<void(TfrmHledej&)>& Inside, const std::vector<std::string>& Columns = {"IDKA", "NZKA", "CENA", "PX"},
            bool SearchRows = false, const std::string& Module = "KAR", int SearchId = 949) {
        // Stays -1 when the callback fails before it reads the result, so that cannot pass for a
        // dialog left open, which gives 0.
        int Result = -1;
        // ShowGridSearch is modal and returns after the dialog closes, so the work inside is
        // queued beforehand and runs from the dialog's own event loop. The captured references
        // stay valid because this function waits in that call.
        QTimer::singleShot(0, [&] {
            TfrmHledej* Dialog = OpenDialog();
            ASSERT_NE(Dialog, nullptr);
            Inside(*Dialog);
            // Read before the cancelling click below, so 0 tells the caller that the dialog was
            // still open after Inside. The click is needed for ShowGridSearch to return, and it
            // has the effect of a user's cancel: the values remembered for this search number are
            // forgotten.
            Result = Dialog->ModalResult();
            if (Result == 0)
                Dialog->btnStorno->Click();
        });
        // The 24 and "01" are the year and series that the dialog later gives back to its code
        // lists.
        ShowGridSearch(SearchId, List->Grid, Columns, SearchRows, 24, Module, "01");
        return Result;
    }

    // Finds a row by the list column of the grid column it stands for, starting below the title
    // row. Answers -1 when the dialog has no such row.
    static int RowOf(TfrmHledej& D, const std::string& Column) {
        for (int R = D.grHld->FixedRows(); R < D.grHld->RowCount(); ++R)
            if (D.TargetColumnOfRow(R) && D.TargetColumnOfRow(R)->GetListColumnName() == Column)
                return R;
        return -1;
    }
    static void SetValue(TfrmHledej& D, const std::string& Column, const std::string& Value) {
        const int R = RowOf(D, Column);
        // A failed ASSERT leaves this helper alone; the calling test goes on, with the value not
        // set.
        ASSERT_GE(R, 0) << Column;
        D.grHldHDN->SetCellText(R, Value);
    }
    // A missing row gets a text of its own, so that it is not taken for a row with an empty value.
    static std::string Value(TfrmHledej& D, const std::string& Column) {
        const int R = RowOf(D, Column);
        return R < 0 ? "<no row>" : D.grHldHDN->GetCellText(R);
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> Texts;
        for (const TMessageBoxRequest& Box : Boxes.Boxes())
            Texts.push_back(Box.Text);
        return Texts;
    }

    // Collects the message boxes of the whole test; loops over cases clear it first where they
    // count the boxes of one case.
    testkit::DialogRecorder Boxes;
    std::unique_ptr<CardList> List;
};

// The names are passed in the reverse of the grid's order and with blank ones among them. The rows
// still come out as IDKA, NZKA, PX, and the blanks are dropped.
TEST_F(SearchDialog, RowsFollowTheGridsColumnOrderWithTheirColumns) {
    Run([&](TfrmHledej& D) {
        EXPECT_EQ(D.Caption(), "Hledání");
        // One title row and three rows for the three names that are not blank.
        EXPECT_EQ(D.grHld->RowCount(), 4);
        EXPECT_EQ(D.grHld->GetCells(0, 0), "Položka");
        // The link column is hidden: the indicator and the value column show.
        EXPECT_FALSE(D.grHldSLP->Visible());
        EXPECT_EQ(D.grHld->ColCount(), 2);
        EXPECT_EQ(D.grHldHDN->GridCol(), 1);
        const std::vector<std::string> Expected = {"IDKA", "NZKA", "PX"};
        for (int R = 1; R < D.grHld->RowCount(); ++R) {
            ASSERT_NE(D.TargetColumnOfRow(R), nullptr);
            EXPECT_EQ(D.TargetColumnOfRow(R)->GetListColumnName(), Expected[R - 1]);
            EXPECT_EQ(D.grHldSLP->GetCellText(R), D.TargetColumnOfRow(R)->Name());
        }
        EXPECT_EQ(D.grHld->Row(), 1);
        EXPECT_TRUE(D.grHld->EditorMode());
    }, {"PX", " ", "", "NZKA", "IDKA"});
    // Blank names are passed over silently as long as a real one remains; a list of nothing but
    // blanks is told, as a later test shows.
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// A successful search remembers its values for its number; the next opening
// shows them, and cancelling forgets them.
TEST_F(SearchDialog, ASuccessfulSearchIsRememberedAndACancelledOneForgotten) {
    int Result = Run([&](TfrmHledej& D) {
        SetValue(D, "IDKA", "0012");
        SetValue(D, "NZKA", "ŠROUB");
        D.btnOK->Click();
    });
    EXPECT_EQ(Result, mrOk);
    EXPECT_EQ(List->QueryRecord(), 2);
    ASSERT_NE(SearchValueMemory(), nullptr);
    ASSERT_EQ(SearchValueMemory()->Count(), 1);
    // The entry is the search number followed by column and value pairs, with ~ inside a pair and
    // a semicolon before it. The empty rows CENA and PX leave no pair.
    EXPECT_EQ(SearchValueMemory()->Strings(0), "949;IDKA~0012;NZKA~ŠROUB");

    // The columns differ from the first opening: remembered values go to their rows by column
    // name, and CENA, which had none, stays empty. Nothing is clicked here, so Run cancels the
    // dialog, and that empties the memory checked next.
    Run([&](TfrmHledej& D) {
        EXPECT_EQ(Value(D, "IDKA"), "0012");
        EXPECT_EQ(Value(D, "NZKA"), "ŠROUB");
        EXPECT_EQ(Value(D, "CENA"), "");
        EXPECT_EQ(D.grHld->Row(), RowOf(D, "IDKA"));
    }, {"NZKA", "CENA", "IDKA"});
    EXPECT_EQ(SearchValueMemory()->Count(), 0);

    Run([&](TfrmHledej& D) {
        EXPECT_EQ(Value(D, "IDKA"), "");
        EXPECT_EQ(Value(D, "NZKA"), "");
    });
}

TEST_F(SearchDialog, OtherSearchNumbersKeepTheirOwnValues) {
    Run([&](TfrmHledej& D) {
        SetValue(D, "PX", "4");
        D.btnOK->Click();
    }, {"IDKA", "PX"}, false, "KAR", 12);
    // This opening ends in a cancel, which forgets the values of 949 and must leave those of 12
    // alone; the next opening still finds the 4.
    Run([&](TfrmHledej& D) { EXPECT_EQ(Value(D, "PX"), ""); }, {"IDKA", "PX"}, false, "KAR", 949);
    Run([&](TfrmHledej& D) {
        EXPECT_EQ(Value(D, "PX"), "4");
        SetValue(D, "PX", "5");
        D.btnOK->Click();
    }, {"IDKA", "PX"}, false, "KAR", 12);
    // The second success for number 12 replaces its entry, 4 by 5, and adds no second one.
    ASSERT_EQ(SearchValueMemory()->Count(), 1);
    EXPECT_EQ(SearchValueMemory()->Strings(0), "12;PX~5");
}

// What the user is told when the search cannot run or finds nothing; the
// dialog stays open each time.
TEST_F(SearchDialog, TellsWhyNothingWasFound) {
    // An empty Column leaves the rows blank. The value of the fetch case, 0012, does exist in the
    // table, so its refusal comes from the running fetch and not from a missing match.
    const struct Case {
        const char* Name;
        std::string Column;
        std::string Value;
        bool Fetching;
        std::string Text;
        TMsgDlgType Kind;
    } Cases[] = {
        {"no value", "", "", false, "Text 647", TMsgDlgType::mtWarning},
        {"no match", "NZKA", "VRUT", false, "Text 585", TMsgDlgType::mtInformation},
        {"background fetch", "IDKA", "0012", true, "Text 580\n\rText 581", TMsgDlgType::mtWarning},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Boxes.Clear();
        // The options and the row limit are not set back afterwards, so this case has to stay the
        // last in the table.
        if (C.Fetching) {
            // More rows than the record window: the rest come in the background.
            List->Grid->SetGuptaOptions({goAutoCreateColumn, goBackgroundFetch});
            List->Grid->SetMaxFetchRows(1);
            List->Grid->Populate();
            // Checks the precondition: if the fetch had already ended, the search would simply
            // find the card.
            ASSERT_TRUE(List->Grid->BackgroundActive());
        }
        int Result = Run([&](TfrmHledej& D) {
            if (!C.Column.empty())
                SetValue(D, C.Column, C.Value);
            D.btnOK->Click();
            EXPECT_EQ(D.ModalResult(), 0);
        });
        EXPECT_EQ(Result, 0);
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_EQ(Boxes.Boxes()[0].Text, C.Text);
        EXPECT_EQ(Boxes.Boxes()[0].Kind, C.Kind);
    }
}

// One table for both scans: which card a set of values finds first.
TEST_F(SearchDialog, MatchesEveryValueByItsColumnsKind) {
    // ŠRO fits records 2 and 3, and the first, 2, wins. With the format #0.00 the typed 1,004
    // becomes 1,00 and meets the price 1.0 at record 1, while 1,006 becomes 1,01 and meets none.
    // Several values must hold in the same row: ŠROUB with 7,25 skips record 2 and gives 3, and
    // ŠROUB with PX 1 fails because PX 1 is matice.
    const struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Values;
        int Found;  // record and grid row - 1; -1 nothing
    } Cases[] = {
        {"text inside, Czech upper case", {{"NZKA", "ŠRO"}}, 2},
        {"text part", {{"NZKA", "ŽKA"}}, 1},
        {"money by its format", {{"CENA", "1,004"}}, 1},
        {"money past its format", {{"CENA", "1,006"}}, -1},
        {"whole number", {{"PX", "4"}}, 3},
        {"all values", {{"NZKA", "ŠROUB"}, {"CENA", "7,25"}}, 3},
        {"one fails", {{"NZKA", "ŠROUB"}, {"PX", "1"}}, -1},
        {"code inside", {{"IDKA", "13"}}, 3},
    };
    for (bool Rows : {false, true}) {
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(C.Name) + (Rows ? ", grid rows" : ", query records"));
            Boxes.Clear();
            // Each case starts without the values a found one left.
            if (SearchValueMemory())
                SearchValueMemory()->Clear();
            // Both positions go back to the first record, since a search that finds nothing is
            // expected to leave the query at 0.
            List->Query->FetchRow(0);
            List->Grid->GoToRecord(0);
            int Result = Run([&](TfrmHledej& D) {
                for (const auto& [Column, Value] : C.Values)
                    SetValue(D, Column, Value);
                D.btnOK->Click();
            }, {"IDKA", "NZKA", "CENA", "PX"}, Rows);
            if (C.Found < 0) {
                EXPECT_EQ(Result, 0);
                EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Text 585"});
                EXPECT_EQ(List->QueryRecord(), 0);
            } else {
                EXPECT_EQ(Result, mrOk);
                EXPECT_TRUE(Boxes.Boxes().empty());
                EXPECT_EQ(List->Grid->GridRowToRecNo(List->Grid->Row()), C.Found);
                // The grid's row is checked after both scans, the query's own record just after
                // the scan of the query.
                if (!Rows) {
                    EXPECT_EQ(List->QueryRecord(), C.Found);
                }
            }
        }
    }
}

// Ctrl+PageDown searches after the current position, Ctrl+PageUp from the
// beginning; the choice is kept for the next opening.
TEST_F(SearchDialog, StartPositionByKeysIsKeptInTheConfiguration) {
    // Records 2 and 3 both hold šroub. Standing on 2, a search after the position must give 3,
    // while one from the beginning would give 2 again.
    List->Query->FetchRow(2);
    int Result = Run([&](TfrmHledej& D) {
        SetValue(D, "NZKA", "ŠROUB");
        Word Key = VK_NEXT;
        D.FormKeyDown(&D, Key, TShiftState{ssCtrl});
        // The handler sets the key to 0 to mark it as used up. The same key press also starts the
        // search, as the mrOk below shows without a click on OK.
        EXPECT_EQ(Key, 0);
        EXPECT_TRUE(D.rbPoz->Checked());
    });
    EXPECT_EQ(Result, mrOk);
    EXPECT_EQ(List->QueryRecord(), 3);
    // The stored setting is true for a start from the beginning and false for a start after the
    // current position.
    EXPECT_FALSE(Config()->Param(&IDG196, 339, "", -1, "", "").GetAsBoolean());

    Run([&](TfrmHledej& D) {
        EXPECT_TRUE(D.rbPoz->Checked());
        EXPECT_FALSE(D.rbZac->Checked());
        SetValue(D, "NZKA", "ŠROUB");
        Word Key = VK_PRIOR;
        D.FormKeyDown(&D, Key, TShiftState{ssCtrl});
        EXPECT_TRUE(D.rbZac->Checked());
    });
    // The query stood at 3 from the first search, so coming back to 2 proves that the scan began
    // at the first record.
    EXPECT_EQ(List->QueryRecord(), 2);
    EXPECT_TRUE(Config()->Param(&IDG196, 339, "", -1, "", "").GetAsBoolean());
}

// From the last record or the last row there is nothing after it to test.
TEST_F(SearchDialog, FromThePositionOnTheLastRecordFindsNothing) {
    for (bool Rows : {false, true}) {
        SCOPED_TRACE(Rows ? "grid rows" : "query records");
        Boxes.Clear();
        // The query and the grid are both moved to the last card, because one scan goes by the
        // query's records and the other by the grid's rows.
        List->Query->FetchRow(4);
        List->Grid->GoToRecord(4);
        int Result = Run([&](TfrmHledej& D) {
            D.rbPoz->SetChecked(true);
            // This text is part of every IDKA in the table, so the starting position alone can be
            // the reason for finding nothing.
            SetValue(D, "IDKA", "001");
            D.btnOK->Click();
        }, {"IDKA"}, Rows);
        EXPECT_EQ(Result, 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Text 585"});
        EXPECT_EQ(List->QueryRecord(), 4);
    }
}

// Named columns the grid does not have, or no columns at all, are told;
// the dialog still opens.
TEST_F(SearchDialog, ColumnsTheGridDoesNotHaveAreTold) {
    // Names are compared with their blanks, so "IDKA " is unknown and the message repeats it with
    // the blank. A name given twice gets one row, and its second mention is told as not found. The
    // count of 2 is the title and one row, also when no column is left.
    const struct Case {
        const char* Name;
        std::vector<std::string> Columns;
        std::string Text;
        int Rows;
    } Cases[] = {
        {"trailing blank", {"IDKA", "IDKA "}, "Chyba 24305(Nenalezen sloupec - IDKA )", 2},
        {"twice", {"NZKA", "NZKA"}, "Chyba 24305(Nenalezen sloupec - NZKA)", 2},
        {"none", {" ", ""}, "Chyba 24304", 2},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Boxes.Clear();
        int Rows = 0;
        Run([&](TfrmHledej& D) { Rows = D.grHld->RowCount(); }, C.Columns);
        EXPECT_EQ(Rows, C.Rows);
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        // Tests that the message begins with the expected text; what follows it is not compared.
        EXPECT_EQ(Boxes.Boxes()[0].Text.rfind(C.Text, 0), 0u) << Boxes.Boxes()[0].Text;
    }
}

TEST_F(SearchDialog, AQueryScanNeedsADatabaseGrid) {
    // A grid of columns without a query behind it. It opens the dialog well enough; the refusal
    // comes when OK asks for a scan of query records.
    TUniquePtr<TColumnsGrid> Plain(Create<TColumnsGrid>(List->Form.get()));
    Plain->SetName("grdPlain");
    Plain->SetParent(List->Form.get());
    TStringList Fields;
    Fields.Add("IDKA");
    Plain->SetListColumn(&Fields);
    QTimer::singleShot(0, [&] {
        TfrmHledej* D = OpenDialog();
        ASSERT_NE(D, nullptr);
        SetValue(*D, "IDKA", "1");
        // The handler is called directly so that its error can be caught here and its code read.
        // The dialog stays open after it and has to be cancelled.
        EXPECT_EQ(testkit::ErrorCode([&] { D->btnOKClick(D); }), 24311);
        D->btnStorno->Click();
    });
    ShowGridSearch(1, Plain.get(), {"IDKA"}, false, 24, "KAR", "01");
}

}  // namespace

namespace {

// A plain columns grid whose columns are of the kinds the value column
// treats apart. The VAT-rate kind's list is set up by the company variant.
struct KindGrid {
    // Members are initialized in the order of their declaration, so the company variant is in
    // force before the grid makes its columns, and stays so until the grid is gone.
    explicit KindGrid(TComponent* Owner, TWinControl* Parent)
        : Variant({.CompanyVariant = 0}), Grid(Create<TColumnsGrid>(Owner)) {
        Grid->SetName("grdKinds");
        Grid->SetParent(Parent);
        TStringList Fields;
        for (const char* F : {"TPDK", "OP", "RR", "MUKA", "KDDP", "NZKA"})
            Fields.Add(F);
        Grid->SetListColumn(&Fields);
    }
    testkit::ScopedWorkContext Variant;
    TUniquePtr<TColumnsGrid> Grid;
};

TCiselnik& ValueList(TfrmHledej& D) {
    return *D.grHldHDN->Ciselnik();
}

TEST_F(SearchDialog, TheValueColumnTakesEachRowsKind) {
    KindGrid Kinds(List->Form.get(), List->Form.get());
    // The same column can differ by module: TPDK and OP offer a code list for KAR but not for ECN.
    // RR and MUKA are searched under the kinds ending in _CIS. CodeList tells what the dialog
    // permits; the button and the column also need the kind itself to have a list.
    const struct Case {
        const char* Module;
        const char* Column;
        TActionCode Kind;
        bool CodeList;
    } Cases[] = {
        {"KAR", "TPDK", TActionCode::acTPDK, true},        {"KAR", "OP", TActionCode::acOP, true},
        {"ECN", "TPDK", TActionCode::acTPDK, false},       {"ECN", "OP", TActionCode::acOP, false},
        {"KAR", "RR", TActionCode::acOZUCOB_CIS, true},    {"KAR", "MUKA", TActionCode::acMUKA_CIS, true},
        {"KAR", "KDDP", TActionCode::acKDDP, false},       {"ECN", "NZKA", TActionCode::acNZKA, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Module) + " " + C.Column);
        QTimer::singleShot(0, [&] {
            TfrmHledej* D = OpenDialog();
            ASSERT_NE(D, nullptr);
            const int R = RowOf(*D, C.Column);
            ASSERT_GE(R, 0);
            D->grHld->SetRow(R);
            // Preparing the value column for the row is this handler's work, and the checks below
            // read what it left there.
            D->grHldBeforeSelectCell(D->grHld, D->grHld->Col(), R);
            EXPECT_EQ(D->grHldHDN->ActionCode(), C.Kind);
            EXPECT_EQ(D->grHldHDN->Title(), "Hodnota");
            EXPECT_EQ(D->grHldHDN->InputKind, 15);
            EXPECT_EQ(D->grHldHDN->CharCase, ecUpperCase);
            EXPECT_FALSE(D->grHldHDN->Required);
            TActionCodeInfo Info;
            GetActionCodeInfo(C.Kind, Info);
            EXPECT_EQ(D->grHldHDN->HasCodeList, C.CodeList && Info.HasCodeList);
            EXPECT_EQ(D->btnCis->Enabled(), C.CodeList && Info.HasCodeList);
            // A search value may be just a part of a code, so the list does not validate it, and
            // it offers no adding, changing or deleting of entries.
            EXPECT_TRUE(ValueList(*D).NoValidation());
            EXPECT_TRUE(ValueList(*D).NewDisabled());
            EXPECT_FALSE(ValueList(*D).AllowNew() || ValueList(*D).AllowModify() || ValueList(*D).AllowDelete());
            D->btnStorno->Click();
        });
        ShowGridSearch(2, Kinds.Grid.get(), {"TPDK", "OP", "RR", "MUKA", "KDDP", "NZKA"}, true, 24, C.Module, "01");
    }
}

// The document types and operations offered follow the caller's module; its
// code goes into the list's condition as a literal.
TEST_F(SearchDialog, DocumentTypeAndOperationListsFollowTheModule) {
    KindGrid Kinds(List->Form.get(), List->Form.get());
    // The caller's module goes to DocTypeModule for document types and to ModuleCode for
    // operations. Operations also take entries with no DE, and REZ and PPT narrow the types by
    // SKTPDK but not the operations. In K'R the quote is doubled inside the condition, while the
    // code handed over stays as it was. NZKA is neither kind and sets nothing.
    const struct Case {
        const char* Module;
        const char* Column;
        std::string Where;
        std::string OrderBy;
        std::string TypeDE;
        std::string OperationDE;
    } Cases[] = {
        {"KAR", "TPDK", "DE = 'KAR'", "", "KAR", ""},
        {"PKL", "TPDK", "DE IN ('PKP','PKV')", "TPDK", "PKL", ""},
        {"EVD", "TPDK", "DE IN ('OPO','OZA','PFA','VFA')", "TPDK", "EVD", ""},
        {"REZ", "TPDK", "DE = 'OBD' AND SKTPDK = 'REZ'", "TPDK", "REZ", ""},
        {"PPT", "TPDK", "DE = 'OBV' AND SKTPDK = 'PPT'", "TPDK", "PPT", ""},
        {"K'R", "TPDK", "DE = 'K''R'", "", "K'R", ""},
        {"KAR", "OP", "DE = 'KAR' OR DE IS NULL", "", "", "KAR"},
        {"PKL", "OP", "DE IN ('PKP','PKV') OR DE IS NULL", "OP", "", "PKL"},
        {"EVD", "OP", "DE IN ('OPO','OZA','PFA','VFA') OR DE IS NULL", "OP", "", "EVD"},
        {"REZ", "OP", "DE = 'OBD' OR DE IS NULL", "OP", "", "REZ"},
        {"PPT", "OP", "DE = 'OBV' OR DE IS NULL", "OP", "", "PPT"},
        {"K'R", "OP", "DE = 'K''R' OR DE IS NULL", "", "", "K'R"},
        {"KAR", "NZKA", "", "", "", ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Module) + " " + C.Column);
        QTimer::singleShot(0, [&] {
            TfrmHledej* D = OpenDialog();
            ASSERT_NE(D, nullptr);
            const int R = RowOf(*D, C.Column);
            ASSERT_GE(R, 0);
            D->grHldBeforeSelectCell(D->grHld, D->grHld->Col(), R);
            // Empties the four settings first, so that what is read below can come from the
            // handler alone and not from the earlier preparation of the row.
            for (auto Clear : {&TCiselnik::SetWhere, &TCiselnik::SetOrderBy, &TCiselnik::SetDocTypeModule,
                               &TCiselnik::SetModuleCode})
                (ValueList(*D).*Clear)("");
            bool Break = false;
            D->grHldHDNSetBeforeCiselnik(D->grHldHDN, Break, false);
            EXPECT_EQ(ValueList(*D).Where(), C.Where);
            EXPECT_EQ(ValueList(*D).OrderBy(), C.OrderBy);
            EXPECT_EQ(ValueList(*D).DocTypeModule(), C.TypeDE);
            EXPECT_EQ(ValueList(*D).ModuleCode(), C.OperationDE);
            D->btnStorno->Click();
        });
        ShowGridSearch(3, Kinds.Grid.get(), {"TPDK", "OP", "NZKA"}, true, 24, C.Module, "01");
    }
}

// The dialog answers its code lists' context questions with the caller's
// year and series, and a bar code lands in the current row.
TEST_F(SearchDialog, AnswersTheCallersContextAndTakesBarCodes) {
    Run([&](TfrmHledej& D) {
        // A number comes back as the message's result. A string is written to the caller's buffer
        // instead, with its size in the first parameter and its address in the second.
        EXPECT_EQ(D.Perform(WM_GETCODELISTINT1, 0, 0), 24);
        char Series[11] = {};
        D.Perform(WM_GETCODELISTSTR1, sizeof Series, reinterpret_cast<LPARAM>(Series));
        EXPECT_STREQ(Series, "01");
        D.grHld->SetRow(RowOf(D, "NZKA"));
        D.BarcodeRead("8594001");
        EXPECT_EQ(Value(D, "NZKA"), "8594001");
        // An empty bar code must not wipe the value already in the row.
        D.BarcodeRead("");
        EXPECT_EQ(Value(D, "NZKA"), "8594001");
        Word Key = VK_DELETE;
        D.FormKeyDown(&D, Key, TShiftState{ssCtrl});
        EXPECT_EQ(Value(D, "NZKA"), "");
    });
}

}  // namespace

namespace {

// The width the user gives the value column comes back at the next opening,
// from the layout kept under screen 339.
TEST_F(SearchDialog, TheValueColumnsWidthIsKept) {
    int Width = 0;
    Run([&](TfrmHledej& D) {
        // Any width other than the present one would do; the difference shows that the next
        // opening reads a stored width and not the default.
        Width = D.grHldHDN->DisplayWidth() + 37;
        D.grHldHDN->SetDisplayWidth(Width);
        // Setting the width in code is no drag by the user, so the mark that a drag would leave is
        // set by hand.
        D.grHldHDN->ResizedByUser = true;
    });
    Run([&](TfrmHledej& D) { EXPECT_EQ(D.grHldHDN->DisplayWidth(), Width); });
    EXPECT_NE(testkit::WorkRows("SELECT COUNT(*) FROM CFDXGRID"), "0");
}

}  // namespace

namespace {

// Pictures of both windows as the user sees them, over the card list:
// quickfind.png with the quick find over the title of the sorted column and
// searchdialog.png with the dialog and two values, in the folder that
// KEL_SCREENSHOT_DIR names (drawn by X11 under QT_QPA_PLATFORM=xcb).
QImage GrabScreen(const std::string& File) {
    // Grabs the whole screen and not one window, so the tests can look up pixels by screen
    // coordinates.
    const QImage Shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // Without the variable the picture is still taken and checked, but no file is written.
    if (const char* Dir = std::getenv("KEL_SCREENSHOT_DIR"))
        Shot.save(QString::fromLocal8Bit(Dir) + u'/' + QString::fromLatin1(File.c_str()));
    return Shot;
}

// Goes round several times because handling one event can post others, such as a repaint after a
// resize.
void Settle() {
    for (int I = 0; I < 10; ++I)
        QApplication::processEvents();
}

TEST_F(SearchDialog, ScreenshotOfTheQuickFindOverItsColumn) {
    // The quick find works on the sorted column, so the list is ordered by NZKA here. The old
    // columns are cleared and Populate makes them anew.
    List->Query->SetSQL("SELECT IDKA, NZKA, CENA, PX FROM " + CardTable() + " ORDER BY NZKA");
    List->Grid->ClearColumns();
    List->Query->Execute();
    List->Grid->Populate();
    Settle();
    ShowQuickFind(List->Grid);
    ASSERT_NE(FrmFind, nullptr);
    FrmFind->geFind->SetText("ŠR");
    Settle();
    EXPECT_EQ(List->Query->FieldByName("NZKA").GetAsString(), "šroub");
    // The pixel checked below lies 4 in from the right edge at half height, clear of the short
    // text. A TColor holds blue, green and red from the high byte down, so $FFFF96 is red 96,
    // green FF and blue FF in Qt's order.
    const TRect Bounds = FrmFind->BoundsRect();
    const QImage Shot = GrabScreen("quickfind.png");
    ASSERT_FALSE(Shot.isNull());
    // The edit's light aqua ($FFFF96) right of the typed text.
    EXPECT_EQ(Shot.pixelColor(Bounds.Right - 4, Bounds.Top + Bounds.Height() / 2), QColor(0x96, 0xFF, 0xFF));
    FrmFind->Free();
}

TEST_F(SearchDialog, ScreenshotOfTheDialogWithTwoValues) {
    Run([&](TfrmHledej& D) {
        SetValue(D, "IDKA", "0012");
        SetValue(D, "NZKA", "ŠROUB");
        D.grHld->SetRow(RowOf(D, "NZKA"));
        Settle();
        const QImage Shot = GrabScreen("searchdialog.png");
        ASSERT_FALSE(Shot.isNull());
        const TPoint Origin = D.grHld->ClientToScreen({0, 0});
        // Column 1 is the value column. One pixel is taken just inside its title and one just
        // above the bottom of its first data row, where the two backgrounds must differ.
        const TRect Title = D.grHld->CellRect(1, 0);
        // The title row is the buttons' face, the data rows the window's white.
        EXPECT_NE(Shot.pixelColor(Origin.X + Title.Left + 2, Origin.Y + 2),
                  Shot.pixelColor(Origin.X + Title.Left + 2, Origin.Y + D.grHld->CellRect(1, 1).Bottom - 2));
    });
}

}  // namespace

namespace {

// Ctrl+Enter searches through OK; Esc cancels through Storno, which forgets
// the search's values.
TEST_F(SearchDialog, CtrlEnterSearchesAndEscCancels) {
    int Result = Run([&](TfrmHledej& D) {
        SetValue(D, "PX", "2");
        Word Key = VK_RETURN;
        D.FormKeyDown(&D, Key, TShiftState{ssCtrl});
    });
    EXPECT_EQ(Result, mrOk);
    EXPECT_EQ(List->QueryRecord(), 1);
    ASSERT_EQ(SearchValueMemory()->Count(), 1);
    // Esc has already set the result when Run reads it, so Run adds no cancelling click of its
    // own, and the emptied memory is the work of Esc.
    Result = Run([&](TfrmHledej& D) {
        Word Key = VK_ESCAPE;
        D.FormKeyDown(&D, Key, {});
    });
    EXPECT_EQ(Result, mrCancel);
    EXPECT_EQ(SearchValueMemory()->Count(), 0);
}

}  // namespace
