// The sort-order dialog on Qt's offscreen platform, its orders kept in the
// configuration tables of the work database.

#include "DialogRecorder.h"
#include "GuiDriver.h"
#include "HtmlHelp.h"
#include "WinDirs.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "KeyState.h"
#include "Messages.h"
#include "cConfig.h"
#include "cMOQuery.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fMetr.h"
#include "fSort.h"
#include "uMetrLoad.h"
#include "WorkContext.h"
#include "uCfgDef_params.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using testkit::ErrorCode;

// While it lives, the database refuses every new row and every change of
// the table's rows.
class RefusedWrites {
public:
    // The triggers make writes fail inside the database itself, so the dialog's own error path
    // runs. Firebird raises a named exception, which must exist before the triggers that refer to
    // it; the other database raises the failure within the trigger.
    explicit RefusedWrites(const std::string& table) : FTable(testkit::WorkTable(table)) {
        if (testkit::WorkOnFirebird()) {
            testkit::WorkExec("CREATE EXCEPTION REFUSED_WRITE 'refused'");
            for (const char* when : {"INSERT", "UPDATE"})
                testkit::WorkExec(std::string("CREATE TRIGGER REFUSE_") + when + " FOR " + FTable + " BEFORE " +
                                  when + " AS BEGIN EXCEPTION REFUSED_WRITE; END");
        } else {
            for (const char* when : {"INSERT", "UPDATE"})
                testkit::WorkExec(std::string("CREATE TRIGGER REFUSE_") + when + " BEFORE " + when + " ON " +
                                  FTable + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
    }
    // The triggers go first and the exception last, because the triggers still refer to it.
    ~RefusedWrites() {
        for (const char* when : {"INSERT", "UPDATE"})
            testkit::WorkExec(std::string("DROP TRIGGER REFUSE_") + when);
        if (testkit::WorkOnFirebird())
            testkit::WorkExec("DROP EXCEPTION REFUSED_WRITE");
    }
    // A copy would drop the same triggers a second time when it is destroyed.
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

private:
    std::string FTable;
};

// While it lives, the long-text table has no column for the texts.
class MissingLongTextColumn {
public:
    // Dropping the column takes the stored texts with it. The destructor brings back an empty
    // column, so a test must not count on texts stored before this object was made.
    MissingLongTextColumn() { testkit::WorkExec("ALTER TABLE " + Table() + " DROP DXLG"); }
    ~MissingLongTextColumn() {
        testkit::WorkExec("ALTER TABLE " + Table() + " ADD DXLG " +
                          (testkit::WorkOnFirebird() ? "BLOB SUB_TYPE TEXT" : "LONG VARCHAR"));
    }
    MissingLongTextColumn(const MissingLongTextColumn&) = delete;
    MissingLongTextColumn& operator=(const MissingLongTextColumn&) = delete;

private:
    static std::string Table() { return testkit::WorkTable("CFLONGDX"); }
};

// Five columns of the stock-card list, their captions and database names.
const std::vector<std::string> kColumns = {"KDSK", "CNSK", "NZKA", "MJ", "DMDK"};
// The document kind, year and series the stored orders belong to.
const std::string kDE = "SKL";
constexpr int kRR = 24;
const std::string kRD = "01";

class SortDialog : public testkit::WorkContextTest {
protected:
    void SetUp() override {
        testkit::WorkContextTest::SetUp();
        // Clears the order texts here and the names and numbers below, the three parameters the
        // dialog reads, so each test begins without a stored order.
        testkit::WorkExec("DELETE FROM " + testkit::WorkTable("CFLONGDX") + " WHERE IDG = 71");
        testkit::WorkExec("DELETE FROM " + testkit::WorkTable("CFDX") + " WHERE IDG IN (69, 70)");
        InitializeSortDialog();
        // Setup refuses a query without key columns, so the fixture supplies two; tests that need
        // others replace them.
        query.sKeyColumns = "RS,IDKA";
    }
    void TearDown() override {
        // The dialog goes before the configuration context it was made in, and the base class
        // cleans up last.
        dialog.reset();
        fresh.reset();
        testkit::WorkContextTest::TearDown();
    }
    // A fresh configuration object in the same context, its caches empty.
    void FreshConfig(const testkit::WorkContext& context = {}) {
        // The old context is ended before the new one is made. A plain assignment would construct
        // the new one first and then run the old one's destructor on top of it.
        fresh.reset();
        fresh = std::make_unique<testkit::ScopedWorkContext>(context);
    }

    // The dialog as the query's owner makes it, for module 5.
    TfrmSort& Make(const std::vector<std::string>& columns = kColumns) {
        // The dialog keeps pointers to these two members, which is why they belong to the fixture
        // and not to this function.
        order.clear();
        info.clear();
        TForm* form = CreateSortDialog(nullptr, &query, columns, order, info, 5, kDE, kRR, kRD, "");
        // Frees the dialog of an earlier call, so a reference to that one must not be used after a
        // second Make. When creation throws, this line is not reached and the earlier dialog
        // stays.
        dialog.reset(form);
        return *static_cast<TfrmSort*>(form);
    }
    // Made and shown, as the query shows it before its modal loop.
    TfrmSort& Shown(const std::vector<std::string>& columns = kColumns) {
        TfrmSort& d = Make(columns);
        d.Show();
        testkit::WidgetOf(&d)->activateWindow();
        // Several tests ask which list has the focus, and that has an answer once the window is
        // active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(testkit::WidgetOf(&d)));
        return d;
    }
    static int RowOf(TListBox* list, const std::string& caption) {
        return list->Items()->IndexOf(caption);
    }
    static void Select(TListBox* list, std::initializer_list<int> rows) {
        // Starts from an empty selection, because the dialog selects a row itself whenever it sets
        // the focus or moves columns.
        list->ClearSelection();
        for (int row : rows)
            list->SetSelected(row, true);
    }
    // The captions of a list, and with the direction letter on the right.
    static std::string Rows(TListBox* list) {
        // Gives "Datum,Sklad" for the left list and "Sklad+,Skupina-" for the right one, where
        // plus is ascending and minus descending. The list is told by its control name.
        std::string all;
        for (int i = 0; i < list->Items()->Count(); ++i) {
            if (i > 0)
                all += ",";
            all += list->Items()->Strings(i);
            if (list->Name() == "lbRight")
                all += TfrmSort::FieldOf(list, i).Direction == sdAscending ? "+" : "-";
        }
        return all;
    }
    // Chooses KDSK ascending and CNSK descending, the example of the order text.
    static void ChooseExample(TfrmSort& d) {
        Select(d.lbLeft, {RowOf(d.lbLeft, "Sklad")});
        d.Vpravo->Click();
        // The row is looked up again by its caption, since the first move has shifted the numbers
        // in the left list.
        Select(d.lbLeft, {RowOf(d.lbLeft, "Skupina")});
        d.Vpravo->Click();
        // Skupina was appended after Sklad, so it is row 1 of the right list.
        Select(d.lbRight, {1});
        d.Desc->Click();
    }
    static std::string StoredText() {
        return testkit::WorkRows("SELECT DXLG FROM " + testkit::WorkTable("CFLONGDX") + " WHERE IDG = 71");
    }

    TGuptaQuery query{nullptr};
    std::string order, info;
    TUniquePtr<TForm> dialog;
    std::unique_ptr<testkit::ScopedWorkContext> fresh;
};

TEST_F(SortDialog, TheChosenOrderReadsAsTheQueryAppendsIt) {
    TfrmSort& d = Shown();
    EXPECT_EQ(d.Caption(), "Nastavení třídění");
    EXPECT_EQ(d.ClientWidth(), 357);
    EXPECT_EQ(d.ClientHeight(), 251);
    EXPECT_EQ(d.Idm(), 318);
    int help = 0;
    d.GetHelpIdm(help);
    EXPECT_EQ(help, 238);
    EXPECT_EQ(d.lbLeft->ItemHeight(), 13);
    // The columns were given starting with KDSK, whose caption is Sklad; the list shows them
    // sorted by caption.
    EXPECT_EQ(Rows(d.lbLeft), "Datum,Měrná jednotka,Název karty,Sklad,Skupina");
    ChooseExample(d);
    EXPECT_EQ(Rows(d.lbRight), "Sklad+,Skupina-");
    EXPECT_EQ(d.lbJMCF->Caption(), "Sklad,Skupina");
    d.OKBtn->Click();
    EXPECT_EQ(d.ModalResult(), mrOk);
    // The chosen items carry a blank after the direction and the appended key columns do not,
    // which shows where the user's part ends.
    EXPECT_EQ(order, "KDSK ASC ,CNSK DESC ,RS ASC,IDKA ASC");
    EXPECT_EQ(d.RawOrderBy, "KDSK ASC ,CNSK DESC ");
    EXPECT_EQ(info, "Sklad,Skupina");

    // Stored and loaded again by the next dialog of the same module and user.
    d.Perform(WM_SAVESORT, 0, 0);
    EXPECT_EQ(StoredText(), "KDSK ASC ,CNSK DESC ~SORTINFO~Sklad,Skupina");
    // With empty caches the next dialog has to read the order from the database and cannot get it
    // from memory.
    FreshConfig();
    TfrmSort& again = Make();
    // The order is complete as soon as the dialog is made, before it is shown. The query can use
    // it without opening the window.
    EXPECT_EQ(order, "KDSK ASC ,CNSK DESC ,RS ASC,IDKA ASC");
    EXPECT_EQ(info, "Sklad,Skupina");
    EXPECT_EQ(again.LoadedOrderBy, "KDSK ASC ,CNSK DESC ");
    EXPECT_EQ(again.lbJMCF->Caption(), "Třídění: Aktuální nastavení");
    // Showing is what moves the loaded columns to the right, so the lists are compared after it.
    again.Show();
    EXPECT_EQ(Rows(again.lbRight), "Sklad+,Skupina-");
    EXPECT_EQ(Rows(again.lbLeft), "Datum,Měrná jednotka,Název karty");
    // After the stored columns have moved, the selection is back on the first row of the left
    // list.
    EXPECT_TRUE(again.lbLeft->Selected(0));

    // Another user has orders of his own.
    FreshConfig({.User = testkit::kNormalUser});
    // The arguments are the same as before and only the user of the context differs, so the order
    // falls back to the key columns.
    Make();
    EXPECT_EQ(order, "RS ASC,IDKA ASC");
}

// Whether the help of that topic was asked: with the EDH switch the box of
// a missing topic names its number.
bool HelpAsked(const testkit::DialogRecorder& boxes, int topic) {
    const std::string number = std::to_string(topic);
    // Help can answer in two ways, by a window showing the topic's page or by a box saying that
    // the topic is missing. Either one proves which topic was asked, so the test does not depend
    // on installed help pages.
    if (HelpWindowShown() && HelpWindowPage().find(number + ".htm") != std::string::npos)
        return true;
    for (const auto& box : boxes.Boxes())
        if (box.Text == "Nápověda IDM = " + number + " neexistuje!")
            return true;
    return false;
}

// F1 passes the base form's level test 7 above start level 7; the button
// asks at any level.
TEST_F(SortDialog, F1AndTheHelpButtonAskTopic238) {
    // Levels 7 and 8 stand on either side of the limit: F1 is ignored at 7 and answered at 8.
    const struct Case {
        std::int8_t Level;
        bool Asked;
    } cases[] = {{0, false}, {7, false}, {8, true}, {11, true}};
    // The switch makes a missing topic name its number, which HelpAsked looks for in the boxes.
    SetProgramArguments({"keltalk", "-EDH"});
    for (const Case& c : cases) {
        testkit::ScopedWorkContext level({.Level = c.Level});
        // A window left from the previous level would count as an answer to this one.
        CloseHelpWindow();
        testkit::DialogRecorder boxes;
        TfrmSort& d = Shown();
        // The key is sent while a list has the focus, so it has to reach the form by way of key
        // preview.
        d.lbLeft->SetFocus();
        testkit::KeyClick(Qt::Key_F1);
        EXPECT_EQ(HelpAsked(boxes, 238), c.Asked) << "F1 at level " << int(c.Level);
        EXPECT_TRUE(d.Visible()) << "F1 does not close the dialog";
        CloseHelpWindow();
        // Without emptying the record, the box from F1 would pass for the button's answer at
        // levels 8 and 11.
        boxes.Clear();
        d.btnHelp->Click();
        EXPECT_TRUE(HelpAsked(boxes, 238)) << "the button at level " << int(c.Level);
        CloseHelpWindow();
        // The dialog is freed here because the level's context ends with this pass of the loop.
        dialog.reset();
    }
    // The program arguments outlive the test, so the switch is taken away again for the tests that
    // follow.
    SetProgramArguments({"keltalk"});
}

TEST_F(SortDialog, ButtonsCarryTheirKindsAndHints) {
    TfrmSort& d = Make();
    // The hints are the dialog's own and replace those of the button kinds, so each is checked
    // together with its kind.
    struct Case {
        TKelSpeedButton* button;
        TBtnActionCode kind;
        const char* hint;
    } cases[] = {
        {d.VpravoAll, TBtnActionCode::bacPVse, "Vše vpravo"},
        {d.Vpravo, TBtnActionCode::bacP, "Vpravo <Alt>+<Pravá šipka>"},
        {d.Vlevo, TBtnActionCode::bacL, "Vlevo <Alt>+<Levá šipka>"},
        {d.VlevoAll, TBtnActionCode::bacLVse, "Vše vlevo"},
        {d.Nahoru, TBtnActionCode::bacNahoru, "Nahoru <Alt>+<Šipka nahoru>"},
        {d.Dolu, TBtnActionCode::bacDolu, "Dolů <Alt>+<Šipka dolů>"},
        {d.Asc, TBtnActionCode::bacAsc, "Třídit vzestupně.\n\r<Mezerník>"},
        {d.Desc, TBtnActionCode::bacDesc, "Třídit sestupně.\n\r<Mezerník>"},
        {d.OKBtn, TBtnActionCode::bacOK_bmp, "<Ctrl>+<Enter>"},
        {d.CancelBtn, TBtnActionCode::bacStornoBmp, "<Esc>"},
        {d.btnHelp, TBtnActionCode::bacHelp, "Nápověda <F1>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.button->ActionCode(), c.kind) << c.button->Name();
        EXPECT_EQ(c.button->Hint(), c.hint) << c.button->Name();
        // The glyph comes from the kind, so this fails if the glyphs were not registered by
        // InitializeSortDialog.
        EXPECT_NE(c.button->Glyph(), nullptr) << c.button->Name();
    }
    // The dialog sets no caption on this button; the text comes with its kind.
    EXPECT_EQ(d.OKBtn->Caption(), "OK");
    EXPECT_EQ(d.Panel2->Height(), 33);
    EXPECT_EQ(d.lbJMCF->Width(), 241);
    EXPECT_FALSE(d.lbJMCF->AutoSize());
    EXPECT_TRUE(d.lbLeft->Sorted() && !d.lbRight->Sorted());
    EXPECT_TRUE(d.lbLeft->MultiSelect() && d.lbRight->MultiSelect());
    EXPECT_EQ(d.lbRight->DragMode(), dmAutomatic);
    EXPECT_EQ(d.lbRight->Style(), lbOwnerDrawFixed);
}

TEST_F(SortDialog, StoredTextsAndTheKeyColumnsMakeTheOrder) {
    // Each stored text is checked in three places: the order with the keys added, the display
    // text, and the rows that FormShow makes of it. The mark at the very start gives an empty
    // order and is still accepted.
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* keys;
        const char* order;
        const char* info;
        const char* right;  // the right list once shown
    } cases[] = {
        {nullptr, "RS,IDKA", "RS ASC,IDKA ASC", "", ""},
        {"KDSK ASC", "RS,IDKA", "RS ASC,IDKA ASC", "", ""},  // no ~SORTINFO~
        {"KDSK DESC~SORTINFO~Kód", "RS,IDKA", "KDSK DESC,RS ASC,IDKA ASC", "Kód", "Sklad-"},
        {"XYZ ASC ,mj desc ~SORTINFO~x", "IDKA", "XYZ ASC ,mj desc ,IDKA ASC", "x", "Měrná jednotka-"},
        {"KDSK ASC ~SORTINFO~", "KD,IDKA", "KDSK ASC ,IDKA ASC", "", "Sklad+"},  // KD stands in KDSK
        {"~SORTINFO~", "IDKA", "IDKA ASC", "", ""},
    };
    for (const Case& c : cases) {
        testkit::WorkExec("DELETE FROM " + testkit::WorkTable("CFLONGDX") + " WHERE IDG = 71");
        // One fresh configuration before the write and one after it, so that neither the previous
        // case nor this write can answer from a cache.
        FreshConfig();
        if (c.stored)
            Config()->Param(&IDG71, 5, kDE, kRR, kRD, "").SetLongText(0, c.stored);
        FreshConfig();
        query.sKeyColumns = c.keys;
        TfrmSort& d = Shown();
        // The order keeps the stored spelling, as in "mj desc ". The rows are matched in upper
        // case, so MJ is found, while XYZ stays in the order text but gets no row because it is
        // not among the offered columns.
        EXPECT_EQ(order, c.order) << (c.stored ? c.stored : "(nothing)");
        EXPECT_EQ(info, c.info) << (c.stored ? c.stored : "(nothing)");
        EXPECT_EQ(Rows(d.lbRight), c.right) << (c.stored ? c.stored : "(nothing)");
    }
}

TEST_F(SortDialog, AStoredOrderThatIsNoColumnListIsRefused) {
    // Three texts that are more than columns with directions: a second statement, a closing
    // bracket followed by another select, and a function call. The mark is present in each, so the
    // refusal comes from the order part.
    const char* stored[] = {
        "KDSK ASC; DELETE FROM CFDX ~SORTINFO~Kód",
        "KDSK ASC) UNION SELECT 1 FROM CFDX --~SORTINFO~",
        "@UPPER(NZKA) ASC~SORTINFO~x",
    };
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        testkit::WorkExec("DELETE FROM " + testkit::WorkTable("CFLONGDX") + " WHERE IDG = 71");
        FreshConfig();
        Config()->Param(&IDG71, 5, kDE, kRR, kRD, "").SetLongText(0, text);
        FreshConfig();
        // The texts start filled, so the checks below show that the refusal empties them and does
        // not merely leave them empty.
        std::string o = "left over", i = "left over";
        EXPECT_EQ(ErrorCode([&] { dialog.reset(CreateSortDialog(nullptr, &query, kColumns, o, i, 5, kDE, kRR, kRD, "")); }),
                  20107);
        EXPECT_EQ(o, "");
        EXPECT_EQ(i, "");
    }
}

TEST_F(SortDialog, OkWithNothingChosenGivesTheKeyColumnsOnly) {
    TfrmSort& d = Shown();
    d.OKBtn->Click();
    EXPECT_EQ(order, "RS ASC,IDKA ASC");
    EXPECT_EQ(info, "");
    EXPECT_EQ(d.RawOrderBy, "");
    // Cancel keeps what the dialog loaded.
    TfrmSort& other = Shown();
    ChooseExample(other);
    other.CancelBtn->Click();
    EXPECT_EQ(other.ModalResult(), mrCancel);
    // Cancel sets the modal result and leaves the caller's text as loading wrote it, although
    // columns had been chosen in the meantime.
    EXPECT_EQ(order, "RS ASC,IDKA ASC");
}

TEST_F(SortDialog, TheHookRewritesTheOrderBeforeAndAfterTheKeys) {
    TfrmSort& d = Shown();
    std::vector<std::string> seen;
    // The hook is attached after the dialog was made and shown, so it does not see the load; the
    // two recorded calls both come from OK.
    SetSortOrderHook(&d, [&](TObject* sender, std::string& text) {
        EXPECT_EQ(sender, &d);
        seen.push_back(text);
        text = "X" + text;
    });
    ChooseExample(d);
    d.OKBtn->Click();
    // The first call gets the bare choice. The second gets the first call's result with the keys
    // added, which is why the final order starts with two X.
    EXPECT_EQ(seen, (std::vector<std::string>{"KDSK ASC ,CNSK DESC ", "XKDSK ASC ,CNSK DESC ,RS ASC,IDKA ASC"}));
    EXPECT_EQ(order, "XXKDSK ASC ,CNSK DESC ,RS ASC,IDKA ASC");
    // The text kept for saving has no X, so a stored order does not collect the hook's changes
    // from one session to the next.
    EXPECT_EQ(d.RawOrderBy, "KDSK ASC ,CNSK DESC ");
}

TEST_F(SortDialog, ColumnsMoveBetweenTheListsAndUpAndDown) {
    TfrmSort& d = Shown();
    d.VpravoAll->Click();
    EXPECT_EQ(d.lbLeft->Items()->Count(), 0);
    EXPECT_EQ(Rows(d.lbRight), "Datum+,Měrná jednotka+,Název karty+,Sklad+,Skupina+");
    // The first selected row is 3, so the target is 2 and the pair lands on rows 2 and 3, pushing
    // Název karty down to 4.
    Select(d.lbRight, {3, 4});
    d.Nahoru->Click();
    EXPECT_EQ(Rows(d.lbRight), "Datum+,Měrná jednotka+,Sklad+,Skupina+,Název karty+");
    EXPECT_TRUE(d.lbRight->Selected(2) && d.lbRight->Selected(3) && !d.lbRight->Selected(4));
    // The pair now stands on 2 and 3 with target 4. Its first row goes to 4 - 1 = 3, which
    // restores the earlier order.
    d.Dolu->Click();
    d.Dolu->Click();  // already at the end: nothing
    EXPECT_EQ(Rows(d.lbRight), "Datum+,Měrná jednotka+,Název karty+,Sklad+,Skupina+");
    Select(d.lbRight, {0});
    d.Nahoru->Click();  // already first: nothing
    EXPECT_EQ(d.lbRight->Items()->Strings(0), "Datum");
    // Two rows that are not neighbours: deleting them in the wrong sequence would take a different
    // column than the one selected.
    Select(d.lbRight, {0, 2});
    d.Vlevo->Click();
    EXPECT_EQ(Rows(d.lbLeft), "Datum,Název karty");  // the left list keeps its order
    EXPECT_EQ(d.lbJMCF->Caption(), "Měrná jednotka,Sklad,Skupina");
    d.VlevoAll->Click();
    EXPECT_EQ(d.lbRight->Items()->Count(), 0);
    EXPECT_EQ(d.lbJMCF->Caption(), "");
}

TEST_F(SortDialog, DirectionsOfTheSelectedRows) {
    TfrmSort& d = Shown();
    d.VpravoAll->Click();
    Select(d.lbRight, {1, 2});
    d.Desc->Click();
    EXPECT_EQ(Rows(d.lbRight), "Datum+,Měrná jednotka-,Název karty-,Sklad+,Skupina+");
    // One descending and one ascending row are selected, so the double click has to flip each by
    // itself and not set both alike.
    Select(d.lbRight, {2, 3});
    d.lbRightDblClick(d.lbRight);
    EXPECT_EQ(Rows(d.lbRight), "Datum+,Měrná jednotka-,Název karty+,Sklad-,Skupina+");
    Select(d.lbRight, {0, 1});
    d.Asc->Click();
    EXPECT_EQ(Rows(d.lbRight), "Datum+,Měrná jednotka+,Název karty+,Sklad-,Skupina+");
}

TEST_F(SortDialog, RowsDroppedWithinTheRightListMoveAsABlock) {
    TfrmSort& d = Shown();
    d.VpravoAll->Click();
    // A row number equal to the count stands for the empty space under the list: the point is
    // taken 20 pixels below the last row. The handler is called directly, so this test covers the
    // placing and not the mouse.
    const auto dropOn = [&](int row) {
        const TRect r = row < d.lbRight->Items()->Count() ? d.lbRight->ItemRect(row)
                                                          : d.lbRight->ItemRect(row - 1);
        const int y = row < d.lbRight->Items()->Count() ? r.Top + 2 : r.Bottom + 20;
        d.lbRight->OnDragDrop(d.lbRight, d.lbRight, 5, y);
    };
    // For rows 0 and 1 the block starts at 3 - 1 = 2 with target 3. Target 5 is first limited to
    // the last row 4, which gives 4 - 1 = 3. Moving upwards the start is the target itself, so
    // rows 1 and 3 dropped on 0 become 0 and 1.
    struct Case {
        std::initializer_list<int> selected;
        int target;
        const char* rows;
    } cases[] = {
        {{2, 3, 4}, 1, "Dat,Náz,Skl,Sku,Měr"},  // onto the row just above: up by one
        {{2, 3, 4}, 3, "Dat,Měr,Náz,Skl,Sku"},  // onto one of themselves: nothing
        {{0, 1}, 3, "Náz,Skl,Dat,Měr,Sku"},     // the last lands on the target
        {{0, 1}, 5, "Náz,Skl,Sku,Dat,Měr"},     // below the last row: to the end
        {{1, 3}, 0, "Měr,Skl,Dat,Náz,Sku"},     // the rows between close up
    };
    for (const Case& c : cases) {
        // The same start each time: the captions begin Dat Měr Náz Skl Sku.
        d.VlevoAll->Click();
        // Passing through the sorted left list puts the columns back into caption order, whatever
        // the case before did to them.
        d.VpravoAll->Click();
        d.lbRight->ClearSelection();
        for (int row : c.selected)
            d.lbRight->SetSelected(row, true);
        dropOn(c.target);
        std::string initials;
        for (int i = 0; i < d.lbRight->Items()->Count(); ++i)
            initials += (i ? "," : "") + d.lbRight->Items()->Strings(i).substr(0, 3);
        EXPECT_EQ(initials, c.rows) << "target " << c.target;
        // The moved rows stay selected, and so do the rows of the case where nothing moves.
        int selected = 0;
        for (int i = 0; i < d.lbRight->Items()->Count(); ++i)
            selected += d.lbRight->Selected(i) ? 1 : 0;
        EXPECT_EQ(selected, static_cast<int>(c.selected.size())) << "target " << c.target;
    }
}

TEST_F(SortDialog, TheMouseDragsColumnsFromListToList) {
    TfrmSort& d = Shown();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(testkit::WidgetOf(&d)));
    const auto drag = [](TListBox* from, int row, TListBox* to) {
        // The mouse events go to the list's inner widget when it has one, otherwise to the list's
        // own widget.
        QWidget* viewport = static_cast<QWidget*>(testkit::WidgetOf(from)->findChildren<QWidget*>().value(0));
        const TRect r = from->ItemRect(row);
        QWidget* source = viewport ? viewport : testkit::WidgetOf(from);
        const QPoint start(r.Left + 10, r.Top + 5);
        QTest::mousePress(source, Qt::LeftButton, Qt::NoModifier, start);
        // The press and the release go to the same widget, so the target point over the other list
        // is expressed in the coordinates of the source.
        const QPoint target = source->mapFromGlobal(testkit::WidgetOf(to)->mapToGlobal(QPoint(20, 20)));
        // The mouse moves in two steps, first to 30 pixels left of the target and then onto it, as
        // a drag is a path and not a jump.
        QTest::mouseMove(source, target - QPoint(30, 0));
        QTest::mouseMove(source, target);
        QTest::mouseRelease(source, Qt::LeftButton, Qt::NoModifier, target);
    };
    drag(d.lbLeft, RowOf(d.lbLeft, "Název karty"), d.lbRight);
    // A drop moves the selected rows. Showing the dialog had selected the first one, Datum, so
    // this also proves that the press moved the selection to the dragged row.
    EXPECT_EQ(Rows(d.lbRight), "Název karty+");
    drag(d.lbRight, 0, d.lbLeft);
    EXPECT_EQ(d.lbRight->Items()->Count(), 0);
    EXPECT_EQ(d.lbLeft->Items()->Count(), 5);
}

TEST_F(SortDialog, KeysWorkTheListsAndTheButtons) {
    TfrmSort& d = Shown();
    Select(d.lbLeft, {RowOf(d.lbLeft, "Datum"), RowOf(d.lbLeft, "Měrná jednotka"), RowOf(d.lbLeft, "Sklad")});
    d.Vpravo->Click();
    // The cases run on one dialog and build on each other: the lists expected after one case are
    // the start of the next, so their sequence matters. Datum turns descending in the first case
    // and returns as "Datum-" in the last, having kept its direction on the left.
    struct Case {
        const char* what;
        bool rightFocused;
        const char* selected;  // the row selected in the focused list
        Word key;
        TShiftState shift;
        bool consumed;
        const char* right;
        const char* left;
    } cases[] = {
        {"Space toggles", true, "Datum", VK_SPACE, {}, true, "Datum-,Měrná jednotka+,Sklad+",
         "Název karty,Skupina"},
        {"Space on the left is the list's", false, "Název karty", VK_SPACE, {}, false,
         "Datum-,Měrná jednotka+,Sklad+", "Název karty,Skupina"},
        {"Alt+Down moves down", true, "Datum", VK_DOWN, {ssAlt}, true, "Měrná jednotka+,Datum-,Sklad+",
         "Název karty,Skupina"},
        {"Down alone is the list's", true, "Datum", VK_DOWN, {}, false, "Měrná jednotka+,Datum-,Sklad+",
         "Název karty,Skupina"},
        {"Alt+Up moves up", true, "Datum", VK_UP, {ssAlt}, true, "Datum-,Měrná jednotka+,Sklad+",
         "Název karty,Skupina"},
        {"Ctrl+Up is the list's", true, "Datum", VK_UP, {ssCtrl}, false, "Datum-,Měrná jednotka+,Sklad+",
         "Název karty,Skupina"},
        {"Ctrl+Left moves left", true, "Datum", VK_LEFT, {ssCtrl}, true, "Měrná jednotka+,Sklad+",
         "Datum,Název karty,Skupina"},
        {"Alt+Left on the left list only takes the key", false, "Datum", VK_LEFT, {ssAlt}, true,
         "Měrná jednotka+,Sklad+", "Datum,Název karty,Skupina"},
        {"Alt+Shift+Left is the list's", true, "Měrná jednotka", VK_LEFT, {ssAlt, ssShift}, false,
         "Měrná jednotka+,Sklad+", "Datum,Název karty,Skupina"},
        {"Alt+Right moves right", false, "Datum", VK_RIGHT, {ssAlt}, true, "Měrná jednotka+,Sklad+,Datum-",
         "Název karty,Skupina"},
    };
    for (const Case& c : cases) {
        TListBox* focused = c.rightFocused ? d.lbRight : d.lbLeft;
        focused->SetFocus();
        ASSERT_TRUE(focused->Focused()) << c.what;
        // Selecting comes after focusing, since entering a list makes the dialog select the row it
        // remembers there.
        Select(focused, {RowOf(focused, c.selected)});
        // The handler reports a used key by setting it to 0, so it gets a copy and the table stays
        // as it is.
        Word key = c.key;
        d.FormKeyDown(&d, key, c.shift);
        EXPECT_EQ(key == 0, c.consumed) << c.what;
        EXPECT_EQ(Rows(d.lbRight), c.right) << c.what;
        EXPECT_EQ(Rows(d.lbLeft), c.left) << c.what;
    }
}

TEST_F(SortDialog, EscapeCancelsAndCtrlEnterConfirmsThroughTheForm) {
    TfrmSort& d = Shown();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(testkit::WidgetOf(&d)));
    // The key goes to whatever widget has the focus and not to the form, so the test covers the
    // way through key preview to the Cancel button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(d.ModalResult(), mrCancel);
    TfrmSort& other = Shown();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(testkit::WidgetOf(&other)));
    ChooseExample(other);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    // Ctrl+Enter has to do the full work of the OK button, so the order text is checked as well as
    // the result.
    EXPECT_EQ(other.ModalResult(), mrOk);
    EXPECT_EQ(order, "KDSK ASC ,CNSK DESC ,RS ASC,IDKA ASC");
}

TEST_F(SortDialog, RowsShowTheirDirectionsArrow) {
    TfrmSort& d = Shown();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(testkit::WidgetOf(&d)));
    ChooseExample(d);
    d.lbRight->ClearSelection();
    // Entering the left list also clears the selection on the right, so the rows are drawn on
    // their plain background. The short wait lets the repaint happen before the image is taken.
    d.lbLeft->SetFocus();
    QTest::qWait(10);
    auto image = d.GetFormImage();
    // Saving a picture is optional and depends on the environment variable; the checks below use
    // the image in memory.
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        image->SaveToFile(std::string(dir) + "/sortdialog.png");
    const TPoint client = d.ClientToScreen({0, 0});
    // Takes a point relative to a row and converts it by way of the screen into the form's client
    // area, which is what the image shows.
    const auto pixel = [&](TListBox* list, int row, int x, int y) {
        const TRect r = list->ItemRect(row);
        const TPoint p = list->ClientToScreen({r.Left + x, r.Top + y});
        return image->Canvas()->Pixel(p.X - client.X, p.Y - client.Y);
    };
    // The arrow 2 pixels in: up for ascending, down for descending; its red
    // ground shows the row's background.
    EXPECT_EQ(pixel(d.lbRight, 0, 2 + 7, 1), clBlack);
    EXPECT_EQ(pixel(d.lbRight, 0, 2 + 7, 12), clBlack);
    EXPECT_EQ(pixel(d.lbRight, 0, 2 + 7, 3), TColor(0x008000));
    EXPECT_EQ(pixel(d.lbRight, 1, 2 + 7, 12), clBlack);
    EXPECT_EQ(pixel(d.lbRight, 1, 2 + 7, 10), TColor(0x008000));
    // The arrow starts 2 pixels in, so column 1 is plain background. The pixel above the arrow's
    // tip must have the same colour.
    EXPECT_EQ(pixel(d.lbRight, 0, 2 + 7, 0), pixel(d.lbRight, 0, 1, 6));
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 22; ++x)
            ASSERT_NE(pixel(d.lbRight, 0, x, y), clRed) << x << "," << y;
    // The caption starts 6 pixels after the arrow.
    int firstInk = -1;
    // Scans column by column for the first pixel that differs from the background. It starts at
    // 16, well to the right of the arrow's shaft, which was checked at column 9.
    for (int x = 16; x < 40 && firstInk < 0; ++x)
        for (int y = 0; y < 13; ++y)
            if (pixel(d.lbRight, 0, x, y) != pixel(d.lbRight, 0, 1, 6)) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, 22);
    // The upper limit leaves a little room because a letter's first stroke can begin slightly
    // after the text position.
    EXPECT_LE(firstInk, 24);
}

TEST_F(SortDialog, FaultsOfTheColumnsAndTheStore) {
    {
        // The recorder catches the message box, so its text can be checked without anyone closing
        // it.
        testkit::DialogRecorder boxes;
        // The unknown kind gives one message and is skipped, so CNSK after it still arrives. NONE
        // ends the list, so MJ does not.
        TfrmSort& d = Make({"KDSK", "NOSUCHKIND", "CNSK", "NONE", "MJ"});
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, "ActionCode není definován");
        EXPECT_EQ(Rows(d.lbLeft), "Sklad,Skupina");  // NONE ends the columns
    }
    // MZS0 is a known kind without a column name, so it fails with an error where an unknown kind
    // would give a message.
    EXPECT_EQ(ErrorCode([&] { Make({"KDSK", "MZS0"}); }), 20154);
    query.sKeyColumns.clear();
    EXPECT_EQ(ErrorCode([&] { Make(); }), 20164);
    // Key columns are needed again from here on, or each later dialog would stop with 20164 before
    // reaching the configuration.
    query.sKeyColumns = "IDKA";

    // A stored number without a name goes back to order 0.
    Config()->Param(&IDG70, 5, kDE, kRR, kRD, "").SetAsInteger(3);
    Config()->Param(&IDG69, 5, kDE, kRR, kRD, "").SetAsString("");
    FreshConfig();
    TfrmSort& d = Make();
    // The reset shows in the dialog at once. The check through a fresh configuration below proves
    // that the 0 was also written to the database.
    EXPECT_EQ(d.SortNumber, 0);
    EXPECT_EQ(d.lbJMCF->Caption(), "");
    FreshConfig();
    EXPECT_EQ(Config()->Param(&IDG70, 5, kDE, kRR, kRD, "").GetAsInteger(), 0);

    // The store refuses: the dialog's numbers name the step, the cause chained.
    {
        RefusedWrites refused("CFLONGDX");
        // Filled by hand to have something to store, as OK was not clicked in this dialog.
        d.RawOrderBy = "KDSK ASC ";
        EXPECT_EQ(ErrorCode([&] { d.SaveSortOrder(); }), 20106);
    }
    {
        // The number without a name is set up again while writing is still allowed. The refusal
        // then meets the step that puts the 0 back.
        Config()->Param(&IDG70, 5, kDE, kRR, kRD, "").SetAsInteger(3);
        FreshConfig();
        RefusedWrites refused("CFDX");
        EXPECT_EQ(ErrorCode([&] { Make(); }), 20109);
    }
    {
        // The table for names and numbers takes writes again here, so the number left over from
        // the block above can be reset and the load gets as far as the text.
        Config()->Param(&IDG71, 5, kDE, kRR, kRD, "").SetLongText(0, "KDSK ASC ~SORTINFO~Sklad");
        MissingLongTextColumn missing;
        // With the old caches the text might be answered from memory and the missing column would
        // go unnoticed.
        FreshConfig();
        EXPECT_EQ(ErrorCode([&] { Make(); }), 20107);
    }
    FreshConfig();
    EXPECT_EQ(ErrorCode([&] {
                  std::string o, i;
                  // The qualifier 100 already fails in the first read, that of the number and the
                  // name, which has its own error number apart from the text's 20107.
                  dialog.reset(CreateSortDialog(nullptr, &query, kColumns, o, i, 5, kDE, 100, kRD, ""));
              }),
              20108);  // no year 100
}

// The in-memory query shows the dialog, sorts its rows by the choice and has
// the dialog store it.
TEST_F(SortDialog, TheInMemoryQuerySortsByTheChoiceAndStoresIt) {
    TQueryMemOnly mem(nullptr);
    // The column number passed in counts from 1, hence the shift into the array. The names match
    // the key columns and the two columns of ChooseExample, so the order text can be applied to
    // these rows.
    mem.OnGetColumnDescription = [](int no, TDataType& type, int& length, std::string& name, int&, int&) {
        static const char* names[] = {"KDSK", "CNSK", "RS", "IDKA"};
        name = names[no - 1];
        type = no == 4 ? dtInteger : dtString;
        length = 10;
    };
    mem.DefineColumns(4);
    // The last value numbers the rows, so the sequence after sorting can be read off as a string
    // of digits.
    mem.AppendRow({"B", "1", "R1", 1});
    mem.AppendRow({"A", "1", "R1", 2});
    mem.AppendRow({"B", "2", "R1", 3});
    mem.AppendRow({"A", "2", "R1", 4});
    mem.sKeyColumns = "RS,IDKA";
    mem.Execute();
    mem.FetchRow(2);  // IDKA 3
    TfrmSort* shown = nullptr;
    // The query passes its own order and display texts, so the dialog writes its result straight
    // into them. Module 7 keeps this order apart from those of the other tests, which use 5.
    mem.OnSortCreate = [&](TObject* sender, TForm*& form, std::string& orderBy, std::string& sortInfo) {
        form = CreateSortDialog(nullptr, static_cast<TGuptaQuery*>(sender), kColumns, orderBy, sortInfo, 7, kDE, kRR,
                                kRD, "");
        shown = static_cast<TfrmSort*>(form);
    };
    // The user's choice, once the dialog is up in its modal loop.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->FormState().Contains(fsModal));
        ChooseExample(*shown);
        shown->OKBtn->Click();
    });
    EXPECT_TRUE(mem.ExecSortDialog());
    EXPECT_EQ(mem.sOrderBy, "KDSK ASC ,CNSK DESC ,RS ASC,IDKA ASC");
    std::string ids;
    for (int row = 0; row < mem.RowCount(); ++row)
        ids += mem.GetCellText(row, 3);
    // KDSK ascending puts the A rows first, and CNSK descending puts 2 before 1 within them: A2,
    // A1, B2, B1, which are the rows 4, 2, 3, 1.
    EXPECT_EQ(ids, "4231");
    EXPECT_EQ(mem.Columns(3)->AsInteger(), 3);  // the row that was current
    FreshConfig();
    // Read back through a fresh configuration. The stored text holds the two chosen columns
    // without the keys that sOrderBy carries.
    EXPECT_EQ(Config()->Param(&IDG71, 7, kDE, kRR, kRD, "").GetLongText(0),
              "KDSK ASC ,CNSK DESC ~SORTINFO~Sklad,Skupina");
}

// Rows loaded under the program's progress meter: its bar steps with the
// rows and STOP ends the loading after the step under way.
TEST_F(SortDialog, RowsLoadUnderTheProgressMeter) {
    testkit::WorkExec("CREATE TABLE METERED (N INTEGER)");
    for (int i = 0; i < 45; ++i)
        testkit::WorkExec("INSERT INTO METERED VALUES (" + std::to_string(i) + ")");
    TKelDatabase db(nullptr);
    TGuptaQuery source(nullptr);
    source.SetDatabase(&db);
    source.SetSQL("SELECT N FROM METERED ORDER BY N");
    source.Execute();
    TQueryMemOnly mem(nullptr);
    mem.SetDatabase(&db);
    // The in-memory query is prepared with the source's statement, so both have the same single
    // column.
    mem.PrepareSql(source.Sql);
    for (bool stop : {false, true}) {
        // The second pass reuses the query, and rows left from the first would spoil its count.
        mem.ClearRows();
        TMetrGuard metr(ShowMetr(nullptr, 1, "Načítání", 300, true, false));
        // Stop is set before loading begins, so the first step still runs to its end and leaves 3
        // rows. Without it all 45 arrive.
        metr->Stopped = stop;
        TMetrLoadMeter meter(*metr.Get());
        mem.LoadRowsFrom(source, &meter, 1);
        EXPECT_EQ(mem.RowCount(), stop ? 3 : 45);
        EXPECT_EQ(metr->BarMax[0], 45);  // the last range set: the source's rows
    }
}

}  // namespace
