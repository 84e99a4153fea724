// The price-list header opened by the dispatcher: the number proposed, a
// number taken, the currencies' check, the flags as stored, a name with an
// apostrophe, a row changed by another user, a price list gone meanwhile,
// and the notice byte by byte.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "KelSpeedButton.h"
#include "CQueryZ.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cPduEdit.h"
#include "fNoOprCN.h"
#include "uCisEnv.h"
#include "uModCis.h"
#include "uTCiseln.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>

namespace {

using namespace editorkit;

// The SQL in the helpers and tests spells the series out as '01'. A different value here needs the
// same change there, or the rows and the window would belong to different series.
constexpr const char* kSeries = "01";

// Most tests go through Edit, which opens the window the way the dispatcher does, and compare the
// stored row and the bytes of the notice afterwards. Two tests create the window themselves,
// because they check how ShowModal ends.
class PriceListEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Lists = testkit::WorkTable("SKLCN");
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        environment.StockSeries = kSeries;
        List = ListOf("SKLCN");
        List->SetSelectColumns("IDCN, NZCN");
        List->SetTableTemplate("SKLCN#");
        List->SetOrderBy("IDCN");
        // The browser's list, whose cursor the new row joins.
        environment.OpenList(List.get());
        // The cursor's name exists only once the list is open, so it is read last. The expected
        // notices carry its start.
        Cursor = environment.CurrentList->Query->CursorName;
    }
    // Modify with the steps run on the shown window.
    bool Edit(const std::string& Key, int Mode, const std::function<void(TNoOprCN&)>& Steps) {
        // The watch may call back more than once while the window is up, and this flag keeps the
        // steps to a single run.
        bool ran = false;
        testkit::FormWatch watch([] { return testkit::FindForm<TNoOprCN>(); }, [&](TCustomForm* form) {
            if (ran)
                return true;
            ran = true;
            auto& window = static_cast<TNoOprCN&>(*form);
            Steps(window);
            // A refused save leaves the window open with a result of 0. It is cancelled here,
            // since Modify would otherwise wait on.
            if (window.ModalResult() == 0)
                window.SetModalResult(mrCancel);
            return true;
        });
        TModifyCiselnik modifier(List.get());
        // True does not mean that something was saved: tests whose save is refused and whose
        // window is then cancelled expect true as well. Whether a row was written has to be read
        // from the table.
        return modifier.Modify(Key, Mode, 24, false);
    }
    // The series must already have a price list. On an empty one MAX gives NULL, the text is empty
    // and stoi throws.
    int Greatest() { return std::stoi(Rows("SELECT MAX(IDCN) FROM " + Lists + " WHERE RS = '01'")); }
    // Flva and Fldp hold one letter for each column, A for yes and N for no, and may be shorter
    // than the nine columns. The texts are not escaped, so the name must not hold an apostrophe.
    void AddList(int Number, const std::string& Name, const std::string& Flva, const std::string& Fldp) {
        Exec("INSERT INTO " + Lists + " (IDCN, RS, NZCN, FLVA, FLDP) VALUES (" + std::to_string(Number) + ", '01', '" +
             Name + "', '" + Flva + "', '" + Fldp + "')");
    }
    // Builds the 28 bytes expected in the notice, each field at its fixed offset: the workstation
    // at 8, the series at 12, the number at 16. The cursor's name is cut to six characters for a
    // field of seven bytes at 20, which leaves one byte over.
    std::string Record(int Operation, int Number) const {
        return RecordOf(28, Operation,
                        {{4, 0, "", 1}, {8, 0, "", WorkstationId()}, {12, 3, kSeries}, {16, 0, "", Number},
                         {20, 7, Cursor.substr(0, 6)}});
    }
    std::string Lists;
    std::unique_ptr<TCiselnik> List;
    std::string Cursor;
};

TEST_F(PriceListEditorTest, ANewPriceListGetsTheNextNumberAndItsNameAsTyped) {
    // Read before the window opens, because the save itself raises the greatest number.
    const int next = Greatest() + 1;
    std::string proposed, caption;
    int company = 0;
    EXPECT_TRUE(Edit("", 0, [&](TNoOprCN& window) {
        proposed = window.edIDCN->Text();
        caption = window.Caption();
        company = Config()->GetCompanyId();
        EXPECT_FALSE(window.edRS->Enabled());
        EXPECT_EQ(window.edRS->Text(), kSeries);
        // The apostrophes show that the name reaches the statement in a form that does not end the
        // text early.
        window.edNZCN->SetText("Ceník 'Jaro'");
        window.edDPH[1]->SetChecked(true);
        window.edVa[2]->SetChecked(true);
        window.edKDME[2]->SetText("EUR");
        window.btnOk->Click();
        EXPECT_EQ(window.ModalResult(), mrOk);
    }));
    EXPECT_EQ(proposed, std::to_string(next));
    EXPECT_EQ(caption, "Zadejte číslo a název nového ceníku");
    EXPECT_EQ(company, RequireCiselnikEnvironment().GetCompany());
    // Index 1 of the VAT boxes is the second letter of FLDP, and index 2 of the currency boxes the
    // third letter of FLVA. The columns count from 1, so edKDME[2] is stored as KDME3.
    EXPECT_EQ(Rows("SELECT NZCN, FLDP, FLVA, KDME3 FROM " + Lists + " WHERE RS = '01' AND IDCN = " +
                   std::to_string(next)),
              "Ceník 'Jaro',NANNNNNNN,NNANNNNNN,EUR");
    EXPECT_EQ(NoticesOf(pchCN), std::vector<std::string>{Record(0, next)});
    EXPECT_FALSE(Cursor.empty());
}

TEST_F(PriceListEditorTest, AGivenNumberThatIsTakenIsToldAndNothingIsSaved) {
    const std::string taken = std::to_string(Greatest());
    const std::string before = Rows("SELECT COUNT(*) FROM " + Lists);
    std::string error, proposed;
    bool open = false;
    // Mode 4 also makes a new price list, but proposes the number it was given instead of the next
    // free one.
    EXPECT_TRUE(Edit(taken, 4, [&](TNoOprCN& window) {
        proposed = window.edIDCN->Text();
        window.edNZCN->SetText("Druhý");
        window.btnOk->Click();
        // The label and the open state are read inside the steps, because afterwards the window is
        // closed.
        error = window.lblErr->Caption();
        open = window.ModalResult() == 0 && window.ActiveControl() == window.edIDCN;
    }));
    EXPECT_EQ(proposed, taken);
    EXPECT_EQ(error, "Ceník číslo " + taken + " již existuje !");
    EXPECT_TRUE(open);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Lists), before);
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

TEST_F(PriceListEditorTest, AForeignCurrencyColumnWithoutACurrencyIsRefused) {
    const std::string before = Rows("SELECT COUNT(*) FROM " + Lists);
    EXPECT_TRUE(Edit("", 0, [&](TNoOprCN& window) {
        window.edNZCN->SetText("Valutový");
        // The third column is marked as foreign currency while its currency stays empty. The check
        // works in both directions: a currency in a column that is not marked is refused with the
        // same message.
        window.edVa[2]->SetChecked(true);
        window.btnOk->Click();
        EXPECT_EQ(window.ModalResult(), 0);
    }));
    const std::vector<std::string> texts = BoxTexts();
    // Counts this one message and leaves room for other boxes beside it.
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         "Měna chybně nastavena!\n\rMěna musí být nastavena u sloupců ve valutách Ano.\n\rMěna nesmí "
                         "být nastavena u sloupců ve valutách Ne."),
              1);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Lists), before);
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

// The browser's Modify hands the number: the window reads that price list.
TEST_F(PriceListEditorTest, AStoredShortFlagTextReadsAsNoForTheMissingColumns) {
    // A number above the greatest one is free, so the row added next cannot clash with a stored
    // price list.
    const int number = Greatest() + 5;
    AddList(number, "Krátké", "AN", "A");
    std::string caption;
    std::vector<bool> foreign, vat;
    EXPECT_TRUE(Edit(std::to_string(number), 1, [&](TNoOprCN& window) {
        caption = window.Caption();
        for (int i = 0; i < TNoOprCN::kColumns; ++i) {
            foreign.push_back(window.edVa[static_cast<std::size_t>(i)]->Checked());
            vat.push_back(window.edDPH[static_cast<std::size_t>(i)]->Checked());
        }
        EXPECT_EQ(window.edNZCN->Text(), "Krátké");
        EXPECT_FALSE(window.edIDCN->Enabled());
        // The stored "AN" marks the first column as foreign currency, so it needs a currency
        // before the save can pass.
        window.edKDME[0]->SetText("USD");
        window.btnOk->Click();
    }));
    EXPECT_EQ(caption, "Oprava natavení ceníku číslo " + std::to_string(number));
    EXPECT_EQ(foreign, (std::vector<bool>{true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(vat, (std::vector<bool>{true, false, false, false, false, false, false, false, false}));
    // The short texts are written back in full length: "AN" becomes "ANNNNNNNN" and "A" becomes
    // nine letters too.
    EXPECT_EQ(Rows("SELECT FLVA, FLDP, KDME1 FROM " + Lists + " WHERE RS = '01' AND IDCN = " + std::to_string(number)),
              "ANNNNNNNN,ANNNNNNNN,USD");
    EXPECT_EQ(NoticesOf(pchCN), std::vector<std::string>{Record(1, number)});
}

TEST_F(PriceListEditorTest, ARowChangedByAnotherUserIsReadAgain) {
    const int number = Greatest() + 5;
    AddList(number, "Původní", "N", "N");
    std::string error, reread;
    EXPECT_TRUE(Edit(std::to_string(number), 1, [&](TNoOprCN& window) {
        // The row changes after the window has read it and before OK. The save has to compare with
        // what was loaded, or "Můj" would silently overwrite the other user's name.
        Exec("UPDATE " + Lists + " SET NZCN = 'Cizí' WHERE RS = '01' AND IDCN = " + std::to_string(number));
        window.edNZCN->SetText("Můj");
        window.btnOk->Click();
        error = window.lblErr->Caption();
        reread = window.edNZCN->Text();
        EXPECT_EQ(window.ModalResult(), 0);
    }));
    EXPECT_EQ(error, "Název ceníku " + std::to_string(number) + " změnil jiný uživatel.\n\rZadejte název znovu.");
    EXPECT_EQ(reread, "Cizí");
    EXPECT_EQ(Rows("SELECT NZCN FROM " + Lists + " WHERE RS = '01' AND IDCN = " + std::to_string(number)), "Cizí");
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

// Gone before the window came up: told, closed at once, nothing announced.
TEST_F(PriceListEditorTest, APriceListThatNoLongerExistsClosesTheWindowWithoutANotice) {
    const std::string missing = std::to_string(Greatest() + 50);
    // Created directly and not through Edit, so that the result of ShowModal and the error label
    // can still be read after the window has closed.
    TUniquePtr<TNoOprCN> window(Create<TNoOprCN>(Application));
    window->Mode = 1;
    window->edRS->SetText(kSeries);
    window->edIDCN->SetText(missing);
    window->CursorName = Cursor;
    testkit::FormWatch guard([] { return testkit::FindForm<TNoOprCN>(); }, [](TCustomForm* form) {
        // If the window did stay up, this would end it with mrAbort. The mrCancel expected below
        // can therefore only come from the window closing itself.
        form->SetModalResult(mrAbort);
        return true;
    });
    EXPECT_EQ(window->ShowModal(), mrCancel);
    EXPECT_EQ(window->lblErr->Caption(), "Ceník číslo " + missing + " již neexistuje.");
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

TEST_F(PriceListEditorTest, AWindowWithoutItsContextDoesNotComeUp) {
    struct Case {
        int Mode;
        const char* Series;
        const char* Number;
        bool Cursor;
        // Each case leaves out one thing: the series, the cursor's name, or the number of a price
        // list to change. The second case has no number either, yet it is the cursor that is
        // reported, since a new price list may start without a number.
        int Error;
    } const cases[] = {
        {0, "", "", true, 36703},
        {0, kSeries, "", false, 36705},
        {1, kSeries, "", true, 36704},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Error);
        TUniquePtr<TNoOprCN> window(Create<TNoOprCN>(Application));
        window->Mode = static_cast<Byte>(c.Mode);
        window->edRS->SetText(c.Series);
        window->edIDCN->SetText(c.Number);
        window->CursorName = c.Cursor ? Cursor : "";
        testkit::FormWatch guard([] { return testkit::FindForm<TNoOprCN>(); }, [](TCustomForm* form) {
            // Ends a window that comes up against expectation; the test then fails on the code
            // instead of hanging in ShowModal.
            form->SetModalResult(mrAbort);
            return true;
        });
        // Stays 0 when nothing is thrown, which matches none of the expected codes.
        int code = 0;
        try {
            window->ShowModal();
        } catch (const EKel& e) {
            code = e.Code;
        }
        EXPECT_EQ(code, c.Error);
    }
}

TEST_F(PriceListEditorTest, ADeleteAnsweredNoChangesNothing) {
    const std::string number = std::to_string(Greatest());
    const std::string before = Rows("SELECT COUNT(*) FROM " + Lists);
    TModifyCiselnik modifier(List.get());
    // No answer is prepared for the question, and the test relies on the box then counting as a
    // No. Modify returns false, unlike a cancelled edit.
    EXPECT_FALSE(modifier.Modify(number, 2, 24, true));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Přejete si skutečně vymazat ceník " + number + " ?"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Lists), before);
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

// The header of a new price list. With KEL_SHOT_DIR set the picture goes
// there (README, developer section).
TEST_F(PriceListEditorTest, TheNewPriceListHeaderShows) {
    QImage shot;
    EXPECT_TRUE(Edit("", 0, [&](TNoOprCN& window) {
        window.edNZCN->SetText("Velkoobchod");
        window.edDPH[0]->SetChecked(true);
        window.edVa[3]->SetChecked(true);
        window.edKDME[3]->SetText("EUR");
        // Gives the window time to paint before the picture is taken.
        testkit::Pump(50);
        shot = testkit::Grab(&window);
    }));
    EXPECT_GE(shot.width(), 488);
    EXPECT_GE(shot.height(), 301);
    // Without the variable only the least size of the picture is checked and no file is written.
    if (const char* folder = std::getenv("KEL_SHOT_DIR")) {
        EXPECT_TRUE(shot.save(QString::fromUtf8(folder) + QStringLiteral("/price-list-new.png")));
    }
}

}  // namespace
