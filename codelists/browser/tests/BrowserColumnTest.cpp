// A grid column of a code-list kind on the real fronts: the test program's
// start installs the code-list lookups as the program's does, which gives the
// column its lookup as it gives the code-list edits theirs, so F5 in the cell opens the real browser over
// the list of the work context, an unknown value is offered as a new entry,
// and the search dialog's code-list button opens the value column's list.
#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "KelSpeedButton.h"
#include "fCisZobr.h"
#include "fHledani.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using browserkit::BrowserTest;

class BrowserColumn : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        Grid = new TColumnsGrid(Host.get());
        Grid->SetName("grMeny");
        Grid->SetParent(Host.get());
        Grid->SetBounds(10, 80, 360, 150);
        TStringList Names;
        Names.Add("KDME");
        Names.Add("NZKDME");
        Grid->SetListColumn(&Names);
        Grid->AppendRecord(-1, false);
        Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing});
        Column = Grid->GetColumn(0);
    }
    // The editor shown over the code cell with Text typed into it.
    void Type(const std::string& Text) {
        Grid->SetFocus();
        Grid->SetCol(Grid->FixedCols());
        Grid->SetRow(Grid->FixedRows());
        Grid->SetEditorMode(true);
        Wait(10);
        testkit::TypeText(Text);
        Wait(10);
    }
    // The list the shown browser reads: the environment's open list, named
    // by its physical table.
    std::string BrowserList() const {
        if (!Front->Browser() || !CiselnikEnvironment())
            return {};
        return CiselnikEnvironment()->CurrentListName;
    }
    // Runs Steps once a browser of the first front is shown, then closes it.
    void WhileShown(const std::function<void()>& Steps) {
        QTimer::singleShot(60, [this, Steps] {
            Wait(20);
            if (Front->Browser()) {
                Steps();
                Key(Qt::Key_Escape);
            }
            if (TfZobrazeniCiselnikuA* Shown = Front->Browser(); Shown && Shown->InModalLoop())
                Shown->SetModalResult(mrCancel);
        });
    }
    TColumnsGrid* Grid = nullptr;
    TGridGColumn* Column = nullptr;
};

TEST_F(BrowserColumn, TheColumnOfACodeListKindHasTheFirstFront) {
    ASSERT_EQ(Column->ActionCode(), TActionCode::acKDME);
    ASSERT_NE(Column->Engine(), nullptr) << "the installer made the column's lookup";
    EXPECT_EQ(Column->Ciselnik()->TableCode(), "KDME");
    EXPECT_EQ(Grid->GetColumn(1)->Engine(), nullptr) << "a name has no code list";
}

TEST_F(BrowserColumn, F5OpensTheRealBrowserOverTheCompanysList) {
    Type("E");
    std::string List;
    std::vector<std::string> Codes;
    std::string Caption;
    WhileShown([&] {
        List = BrowserList();
        Codes = ShownCodes();
        Caption = Front->Browser()->Caption();
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR")) {
            Wait(200);
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            screen.toImage().save(QString::fromLocal8Bit(dir) + u"/grid-column-browser.png"_qs);
        }
    });
    testkit::KeyClick(Qt::Key_F5);
    Wait(20);
    EXPECT_EQ(List, "KDME");
    EXPECT_FALSE(Codes.empty()) << "the currencies of company 1";
    EXPECT_EQ(Caption.rfind(Column->CodeListCaption, 0), 0u) << Caption;
    EXPECT_EQ(Front->Browser(), nullptr) << "closed after Esc";
    EXPECT_EQ(Grid->GetCells(Grid->FixedCols(), Grid->FixedRows()), "E") << "Esc puts the typed text back";
}

TEST_F(BrowserColumn, AnUnknownCodeIsOfferedAsANewEntry) {
    Type("XYZ");
    EXPECT_TRUE(Column->ListCheckPending) << "no currency begins with XYZ";
    Dialogs.Answer(mrNo);
    testkit::KeyClick(Qt::Key_Tab);
    Wait(20);
    ASSERT_EQ(Dialogs.Boxes().size(), 1u);
    EXPECT_EQ(Dialogs.Boxes()[0].Text, "Položka v číselníku nenalezena. Mohu založit?");
    EXPECT_EQ(Grid->Col(), Grid->FixedCols()) << "the value stays not valid";
    EXPECT_TRUE(Column->ListCheckPending);
}

TEST_F(BrowserColumn, TheSearchDialogsButtonOpensTheValueColumnsList) {
    std::string List;
    bool Enabled = false;
    QTimer::singleShot(50, [&] {
        TfrmHledej* Dialog = nullptr;
        for (int I = 0; I < Screen->FormCount() && !Dialog; ++I)
            Dialog = dynamic_cast<TfrmHledej*>(Screen->Forms(I));
        ASSERT_NE(Dialog, nullptr);
        Wait(30);
        Enabled = Dialog->btnCis->Enabled();
        WhileShown([&] { List = BrowserList(); });
        Dialog->btnCis->Click();
        Wait(20);
        Dialog->btnStorno->Click();
    });
    ShowGridSearch(1, Grid, {"KDME"}, true, 24, "KAR", "01");
    EXPECT_TRUE(Enabled) << "the value column of a code-list kind enables it";
    EXPECT_EQ(List, "KDME");
}

}  // namespace
