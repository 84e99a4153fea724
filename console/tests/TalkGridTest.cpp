// The console's grid output: a SELECT shows its rows in the database grid,
// each column its own values, and a long result arrives in the background
// while the window goes on answering.
#include "TalkWindowFixture.h"

#include "ActionCode.h"
#include "CGDbGrid.h"
#include "DataEntryMessages.h"
#include "Grids__gcolumn.h"
#include "WinWindow.h"
#include "uTCiseln.h"
#include "StdCtrls.h"
#include "TextInk.h"
#include "Timers.h"
#include "cQueryG.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace talktest;

class TalkGrid : public TalkWindow {
protected:
    bool GridOutput() const override { return true; }

    // A cell's client area without its lines, in the grid's picture.
    static QRect CellArea(TGDbGrid* Grid, int ACol, int ARow) {
        const TRect R = Grid->CellRect(ACol, ARow);
        return QRect(R.Left, R.Top, R.Width(), R.Height());
    }
    // Pixels the text takes in the grid's font.
    static int TextWidthIn(TGDbGrid* Grid, const std::string& Text) {
        Grid->Canvas()->Font()->Assign(Grid->Font());
        return Grid->Canvas()->TextWidth(Text);
    }

    // The first data column of every data row.
    std::vector<std::string> Column(int Index) const {
        std::vector<std::string> Values;
        TGDbGrid* Grid = form->grdOut;
        for (int R = Grid->FixedRows(); R < Grid->RowCount(); ++R)
            Values.push_back(Grid->GetCells(Grid->FixedCols() + Index, R));
        return Values;
    }
};

// The console creates no code-list environment: a column of a code-list
// kind gets its lookup on the shared front, and opening its list answers
// with the engine's numbered error instead of doing nothing.
TEST_F(TalkGrid, ACodeListColumnReachesTheEngineWhichHasNoEnvironment) {
    const BuiltDemo demo;
    ASSERT_EQ(PressF2({"DEMO", demo.Folder(), ""}).Count, 1);
    const Lines out = Run("select DRDK as KDME, NZRD from VDRDK_100108 where DRDK is not null order by DRDK");
    EXPECT_TRUE(out.empty()) << out.front();
    TGDbGrid* Grid = form->grdOut;
    ASSERT_EQ(Grid->ColumnCount(), 2);
    TGridGColumn* Column = Grid->GetColumn(0);
    ASSERT_EQ(Column->ActionCode(), TActionCode::acKDME);
    ASSERT_NE(Column->Engine(), nullptr);
    EXPECT_EQ(Column->Ciselnik()->TableCode(), "KDME");
    EXPECT_EQ(Grid->GetColumn(1)->Engine(), nullptr);
    Grid->SetFocus();
    Grid->SetCol(Grid->FixedCols());
    // What a code-list button sends to the focused control.
    std::string told;
    try {
        Grid->Perform(WM_CODELISTOPEN, 0, 0);
    } catch (const std::exception& e) {
        told = e.what();
    }
    EXPECT_NE(told.find("Chyba 21140"), std::string::npos) << told;
}

TEST_F(TalkGrid, ReadmeStatementShowsItsRowsInTheGridAndAsText) {
    ASSERT_TRUE(gridOutputAtStart);
    const BuiltDemo demo;
    ASSERT_EQ(PressF2({"DEMO", demo.Folder(), ""}).Count, 1);
    const Lines text = Run(kReadmeStatement);
    EXPECT_TRUE(text.empty()) << "grid output prints no rows";
    TGDbGrid* Grid = form->grdOut;
    ASSERT_TRUE(Grid->Visible());
    EXPECT_FALSE(form->meOut->Visible());
    ASSERT_EQ(Grid->ColumnCount(), 3);
    EXPECT_EQ(Grid->GetColumn(0)->FieldName, "DRDK");
    EXPECT_EQ(Grid->RowCount() - Grid->FixedRows(), 22);
    std::string kinds;
    for (const std::string& kind : Column(0))
        kinds += kind.substr(0, 2) + " ";
    EXPECT_EQ(kinds, "BE BV DL EM FP FV JD KP KV MZ OD OP OV OZ PK PR PU PV UD VY ZF ZP ");
    EXPECT_EQ(Column(2)[0], "Výpisy účtu v EUR");
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        form->GetFormImage()->SaveToFile(std::string(dir) + "/keltalk-grid.png");

    // Unchecked: the same statement prints its text, the grid goes.
    form->chkGrid->SetChecked(false);
    const Lines out = Run(kReadmeStatement);
    ASSERT_EQ(out.size(), 25u);
    EXPECT_EQ(out[24], "Rows fetched 22");
    EXPECT_FALSE(Grid->Visible());
    EXPECT_TRUE(form->meOut->Visible());
    // And checked again, the grid builds its columns anew.
    form->chkGrid->SetChecked(true);
    EXPECT_TRUE(Run(kReadmeStatement).empty());
    EXPECT_TRUE(Grid->Visible());
    EXPECT_EQ(Grid->RowCount() - Grid->FixedRows(), 22);
    form->Query->SetActive(false);
}

TEST_F(TalkGrid, JoinWithTwoIdColumnsShowsEachColumnsOwnValues) {
    OnDemo({"CREATE TABLE JOINED (ID INTEGER, NAME VARCHAR(10))", "INSERT INTO JOINED VALUES (1, 'one')",
            "INSERT INTO JOINED VALUES (2, 'two')", "INSERT INTO JOINED VALUES (11, 'eleven')",
            "INSERT INTO JOINED VALUES (12, 'twelve')"});
    ConnectToDemo();
    Run("select A.ID, B.ID, B.NAME from JOINED A, JOINED B where B.ID = A.ID + 10 order by A.ID");
    ASSERT_TRUE(form->grdOut->Visible());
    ASSERT_EQ(form->grdOut->ColumnCount(), 3);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"11", "12"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"eleven", "twelve"}));
    form->Query->SetActive(false);
}

// A column titled by the price kind CENA, whose kind gives it only the
// width of its title, widens to the prices it shows: each in the kind's
// format with all its digits, whole, no ellipsis.
TEST_F(TalkGrid, PricesOfAThousandAndMoreShowEveryDigit) {
    const BuiltDemo demo;
    ASSERT_EQ(PressF2({"DEMO", demo.Folder(), ""}).Count, 1);
    TGDbGrid* Grid = form->grdOut;
    std::map<int, std::string> Drawn;
    Grid->OnBeforeWriteText = [&](TObject*, std::string& Text, const TRect&, int ACol, int ARow, TCanvas*,
                                  TAlignment&) {
        if (ACol == Grid->FixedCols() + 1 && ARow >= Grid->FixedRows())
            Drawn[ARow] = Text;
    };
    const Lines Out = Run("select CSSZ, CSSZ * 1000 as CENA from KDCSSZ001 order by CSSZ");
    ASSERT_TRUE(Grid->Visible()) << (Out.empty() ? std::string() : Out.front());
    ASSERT_EQ(Grid->ColumnCount(), 2);
    EXPECT_EQ(Grid->GetColumn(1)->ActionCode(), TActionCode::acCENA);
    EXPECT_GT(Grid->GetColumn(1)->DisplayWidth(), Grid->ColumnWidth(0, "CENA")) << "wider than its title";
    Grid->Repaint();
    const QImage Picture = testkit::Grab(Grid);
    const std::vector<std::string> Rates = Column(0);
    ASSERT_FALSE(Rates.empty());
    int Checked = 0;
    for (int R = Grid->FixedRows(); R < Grid->RowCount(); ++R) {
        const auto It = Drawn.find(R);
        if (It == Drawn.end())
            continue;  // below the window
        const std::string& Rate = Rates[static_cast<std::size_t>(R - Grid->FixedRows())];
        // The rate times a thousand, with the kind's two decimals.
        std::string Number = Rate;
        std::replace(Number.begin(), Number.end(), ',', '.');
        char Buffer[64];
        std::snprintf(Buffer, sizeof Buffer, "%.2f", std::stod(Number) * 1000);
        std::string Price = Buffer;
        std::replace(Price.begin(), Price.end(), '.', ',');
        EXPECT_EQ(It->second, Price) << "rate " << Rate;
        const QRect Cell = CellArea(Grid, Grid->FixedCols() + 1, R);
        if (Cell.bottom() < Picture.height() && R != Grid->Row()) {
            EXPECT_FALSE(testkit::EndsInEllipsis(Picture, Cell)) << Price << " marked as cut";
        }
        ++Checked;
    }
    EXPECT_GE(Checked, 3);
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        form->GetFormImage()->SaveToFile(std::string(dir) + "/keltalk-cena.png");
    form->Query->SetActive(false);
}

// 1250000,00 in a CENA column shows whole; the column's border dragged in
// the title row narrows it, and a price it then cuts ends in an ellipsis,
// also in rows read afterwards, which no longer widen it; dragged wider it
// shows them whole again. The mouse goes through the X server there.
TEST_F(TalkGrid, APriceColumnShowsItsPricesWholeAndItsBorderDragsNarrowerAndWider) {
    std::vector<std::string> Statements = {"CREATE TABLE PRICES (ID INTEGER, CENA DECIMAL(15,2))"};
    for (int I = 1; I <= 300; ++I)
        Statements.push_back("INSERT INTO PRICES VALUES (" + std::to_string(I) + ", " +
                             (I == 2 ? std::string("1250000") : I == 250 ? std::string("987654321.5")
                                                                        : std::to_string(I * 10)) +
                             ")");
    OnDemo(Statements);
    ConnectToDemo();
    TGDbGrid* Grid = form->grdOut;
    std::map<int, std::string> Drawn;
    Grid->OnBeforeWriteText = [&](TObject*, std::string& Text, const TRect&, int ACol, int ARow, TCanvas*,
                                  TAlignment&) {
        if (ACol == Grid->FixedCols() + 1 && ARow >= Grid->FixedRows())
            Drawn[ARow] = Text;
    };
    Run("select ID, CENA from PRICES order by ID");
    ASSERT_TRUE(Grid->Visible());
    ASSERT_EQ(Grid->GetColumn(1)->ActionCode(), TActionCode::acCENA);
    testkit::Activate(form.get());
    const int Col = Grid->FixedCols() + 1;
    const int Row = Grid->FixedRows() + 1;  // ID 2: 1250000,00
    const auto Marked = [&] {
        Grid->Repaint();
        testkit::ProcessEvents();
        return testkit::EndsInEllipsis(testkit::Grab(Grid), CellArea(Grid, Col, Row));
    };
    ASSERT_EQ(Grid->GetCells(Col, Row), "1250000,00");
    EXPECT_FALSE(Marked());
    EXPECT_EQ(Drawn[Row], "1250000,00");
    const int Fitted = Grid->GetColWidths(Col);
    EXPECT_GE(Fitted, TextWidthIn(Grid, "1250000,00") + 5);
    const char* Dir = std::getenv("KEL_SCREENSHOT_DIR");
    if (Dir)
        form->GetFormImage()->SaveToFile(std::string(Dir) + "/keltalk-cena-whole.png");

    // The border between CENA and the space after it, in the title row.
    const auto Drag = [&](int By) {
        const TRect Title = Grid->CellRect(Col, 0);
        const int Y = (Title.Top + Title.Bottom) / 2;
        testkit::MouseMoveTo(Grid, Title.Right, Y, false);
        testkit::MousePress(Grid, Title.Right, Y);
        testkit::MouseMoveTo(Grid, Title.Right + By / 2, Y);
        testkit::MouseMoveTo(Grid, Title.Right + By, Y);
        testkit::MouseRelease(Grid, Title.Right + By, Y);
        testkit::ProcessEvents();
    };
    Drag(-(Fitted / 2));
    const int Narrowed = Grid->GetColWidths(Col);
    EXPECT_LT(Narrowed, Fitted * 2 / 3);
    EXPECT_GT(Narrowed, Fitted / 3);
    EXPECT_EQ(Grid->GetColumn(1)->DisplayWidth(), Narrowed);
    EXPECT_TRUE(Marked()) << "a price cut by the narrowed column";
    EXPECT_EQ(Drawn[Row], "1250000,00") << "the value keeps its digits";
    if (Dir)
        form->GetFormImage()->SaveToFile(std::string(Dir) + "/keltalk-cena-dragged.png");
    // Rows read afterwards keep the user's width: record 250 is not in the
    // first window.
    ASSERT_TRUE(Grid->GoToRecord(249));
    EXPECT_EQ(Grid->GetColWidths(Col), Narrowed);
    ASSERT_TRUE(Grid->GoToRecord(0));
    ASSERT_EQ(Grid->GetCells(Col, Row), "1250000,00");
    Drag(Fitted);
    EXPECT_GT(Grid->GetColWidths(Col), Fitted);
    EXPECT_FALSE(Marked()) << "whole again in the widened column";
    form->Query->SetActive(false);
}

// The widest value read so far widens its column, up to a limit: a price
// outside the first window widens it when its row is read, and a text
// longer than the limit leaves the column at the limit with the rest cut.
TEST_F(TalkGrid, ColumnsWidenToTheValuesReadUpToALimit) {
    // CENAMJ is a text kind of no length: its title alone sets its width.
    std::vector<std::string> Statements = {"CREATE TABLE READS (ID INTEGER, CENA DECIMAL(15,2), CENAMJ VARCHAR(254))"};
    for (int I = 1; I <= 300; ++I)
        Statements.push_back("INSERT INTO READS VALUES (" + std::to_string(I) + ", " +
                             (I == 250 ? std::string("9999999999999.99") : std::string("12.5")) + ", '" +
                             (I == 3 ? std::string(120, 'w') : "za kus " + std::to_string(I)) + "')");
    OnDemo(Statements);
    ConnectToDemo();
    TGDbGrid* Grid = form->grdOut;
    Run("select ID, CENA, CENAMJ from READS order by ID");
    ASSERT_TRUE(Grid->Visible());
    ASSERT_EQ(Grid->ColumnCount(), 3);
    const int Limit = Grid->ColumnWidth(TGDbGrid::kFitColumnChars, "");
    TGridGColumn* Cena = Grid->GetColumn(1);
    TGridGColumn* Note = Grid->GetColumn(2);
    ASSERT_EQ(Note->ActionCode(), TActionCode::acCENAMJ);
    const int FirstWindow = Cena->DisplayWidth();
    EXPECT_GE(FirstWindow, TextWidthIn(Grid, "12,50") + 5);
    ASSERT_LT(FirstWindow, TextWidthIn(Grid, "9999999999999,99")) << "the price of row 250 is wider";
    EXPECT_EQ(Note->DisplayWidth(), Limit) << "the long text reaches the limit";
    Grid->Repaint();
    testkit::ProcessEvents();
    EXPECT_TRUE(testkit::EndsInEllipsis(testkit::Grab(Grid), CellArea(Grid, Grid->FixedCols() + 2, Grid->FixedRows() + 2)));
    EXPECT_FALSE(testkit::EndsInEllipsis(testkit::Grab(Grid), CellArea(Grid, Grid->FixedCols() + 2, Grid->FixedRows() + 3)));
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        form->GetFormImage()->SaveToFile(std::string(dir) + "/keltalk-cena-limit.png");
    ASSERT_TRUE(Grid->GoToRecord(249));
    EXPECT_GE(Cena->DisplayWidth(), TextWidthIn(Grid, "9999999999999,99") + 5) << "widened by the row read";
    form->Query->SetActive(false);
}

TEST_F(TalkGrid, HundredThousandRowsArriveWhileTheWindowAnswers) {
    MakeBigTable();
    ConnectToDemo();
    TGDbGrid* Grid = form->grdOut;
    Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goBackgroundFetch});
    // A timer of the window, as a clock or a blinking control has.
    auto* Ticker = new TTimer(form.get());
    Ticker->SetInterval(20);
    QElapsedTimer Clock;
    std::vector<qint64> Ticks;
    Ticker->SetOnTimer([&](TObject*) { Ticks.push_back(Clock.elapsed()); });
    Clock.start();
    Run("select ID, KOD, NAZEV, CENA, POZN from BIG order by ID");
    ASSERT_TRUE(Grid->BackgroundActive());
    const qint64 Started = Clock.elapsed();
    while (Grid->BackgroundActive() && Clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 Ended = Clock.elapsed();
    Ticker->SetEnabled(false);
    ASSERT_FALSE(Grid->BackgroundActive());
    EXPECT_EQ(Grid->RowCount() - Grid->FixedRows(), kBigRows);
    EXPECT_EQ(Grid->GetCells(Grid->FixedCols(), Grid->RowCount() - 1), std::to_string(kBigRows - 1));
    // The longest stretch of the fetch without a tick: from its start to the
    // first tick, between two ticks, from the last tick to its end. A fetch
    // quicker than a few ticks has few or none, and no long stretch either.
    qint64 Longest = 0, Last = Started;
    int During = 0;
    for (qint64 Tick : Ticks)
        if (Tick > Started && Tick < Ended) {
            Longest = std::max(Longest, Tick - Last);
            Last = Tick;
            ++During;
        }
    Longest = std::max(Longest, Ended - Last);
    // 20 ms on an idle machine; a loaded one gets more.
    EXPECT_LT(Longest, 500) << During << " ticks in " << Ended - Started << " ms";
    form->Query->SetActive(false);
}

}  // namespace
