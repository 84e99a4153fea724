// The two editors of the transfer bridge: the directions and the
// inversion by register, the required edits, the checks of both
// operations and of a row already there, mode 9's proposal, and the rows
// they write.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "fModOPJD.h"
#include "fModPREO.h"
#include "fModPROP.h"
#include "uPeriods.h"
#include "uTCiseln.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace editorkit;

// Runs the bridge editors modally against three stored operations: HOT in register PKP, ZAL in VFA
// and PV1 in JDU. ShowWith drives an editor from creation to close and Bridges reads back what it
// wrote, so a test supplies the input and the expected row.
class BridgeEditorTest : public EditorTest {
protected:
    // The P/V code editor's VAT-code list is the company's variant's.
    testkit::WorkContext TestContext() const override { return {.CompanyVariant = 0}; }
    void SetUp() override {
        EditorTest::SetUp();
        Period = YearToPeriodName(2024);
        // The name, SZDP and KDDP of HOT are read again in the mode 9 test, where they must appear
        // as the proposal for a new code.
        Exec("INSERT INTO " + TableOf("OP") + " (OP, DE, ATMD, NZOP, SZDP, KDDP) VALUES ('HOT', 'PKP', NULL, "
             "'Hotovost', 21, 'A')");
        Exec("INSERT INTO " + TableOf("OP") + " (OP, DE, ATMD, NZOP) VALUES ('ZAL', 'VFA', NULL, 'Záloha')");
        Exec("INSERT INTO " + TableOf("OP") + " (OP, DE, ATMD, NZOP) VALUES ('PV1', 'JDU', 1, 'Příjem')");
    }
    // The editor made as its creator makes it, the steps run once it is
    // shown; true when it ended with a save.
    template <class TEditor>
    bool ShowWith(int mode, const std::function<void(TEditor*)>& before, const std::function<void(TEditor*)>& steps) {
        // Mode 9 and the editor TFrmModifyPRMUOP work on the list PRMUOP; the reverse editor in
        // other modes gets PRMUOP_EO.
        auto list = ListOf(mode == 9 || std::is_same_v<TEditor, TFrmModifyPRMUOP> ? "PRMUOP" : "PRMUOP_EO");
        std::unique_ptr<TEditor> form(new TEditor(Application, "", list.get(), mode, 24));
        // Values set here are in place before the editor is shown, which lets a test prepare a
        // form the way its creator would.
        before(form.get());
        bool ran = false;
        testkit::FormWatch watch([] { return testkit::FindForm<TEditor>(); },
                                 [&](TCustomForm*) {
                                     // The watch may call back again while the form is open. The
                                     // flag is set before the steps start, so they run once even
                                     // if they raise a message box.
                                     if (ran)
                                         return true;
                                     ran = true;
                                     try {
                                         steps(form.get());
                                     } catch (const std::exception& e) {
                                         // An exception becomes a test failure here instead of
                                         // escaping through the modal loop, and the form can still
                                         // be closed below.
                                         ADD_FAILURE() << "the steps raised: " << e.what();
                                     }
                                     // Steps that leave the dialog open would block ShowModal for
                                     // good, so it is cancelled. This is also why a refused save
                                     // comes back as false.
                                     if (form->ModalResult() == 0)
                                         form->SetModalResult(mrCancel);
                                     return true;
                                 });
        form->ShowModal();
        // Kept in a member because the list is destroyed when this method returns.
        TableCodeAfter = list->TableCode();
        return form->ModalResult() == mrOk;
    }
    // The order of DESR and OPSC makes the text repeatable. An empty table gives an empty string.
    static std::string Bridges() {
        return Rows("SELECT DESR, OPSC, ATMDSC, RRRRSC, DETG, OPTG, ATMDTG, RRRRTG, INRK FROM " + TableOf("PRMUOP") +
                    " ORDER BY DESR, OPSC");
    }
    // Takes the common base form, and leaves the direction edits alone: a test that needs them
    // filled calls eDESRValidateOk or sets them itself.
    void FillSource(TFrmTransferBridge* form, const char* de, const char* op) {
        form->eRRRRSC->SetText(Period);
        form->eDESR->SetText(de);
        form->eOPSC->SetText(op);
    }
    std::string Period;
    std::string TableCodeAfter;
};

TEST_F(BridgeEditorTest, TheSourceRegisterSetsTheDirectionsAndTheInversion) {
    std::string shown;
    ShowWith<TFrmModifyPRMUOP>(0, [](TFrmModifyPRMUOP*) {}, [&](TFrmModifyPRMUOP* form) {
        // Setting the text does not run the validation, so its handler is called directly. The
        // state is appended in a fixed order: both directions, the lock, the label and the
        // inversion. VFA thus gives "VFA:PP,locked,P/V,N".
        const auto accept = [&](const char* de) {
            form->eDESR->SetText(de);
            form->eDESRValidateOk(de, false);
            shown += std::string(de) + ":" + form->eATMDSC->Text() + form->eATMDTG->Text() + "," +
                     (form->eATMDSC->ReadOnly() ? "locked" : "open") + "," + form->lATMDSC->Caption() + "," +
                     form->eINRK->Text() + (form->eINRK->ReadOnly() ? " locked" : "") + " ";
        };
        accept("VFA");
        accept("PFA");
        accept("BVY");
        // BVY leaves the direction open and labels it C/D. Choosing C must turn the target
        // direction from V to P.
        form->eATMDSC->SetText("C");
        form->eATMDSCValidateOk("C", false);
        shown += "C:" + form->eATMDTG->Text() + " ";
        accept("PKP");
    });
    EXPECT_EQ(shown, "VFA:PP,locked,P/V,N PFA:VV,locked,P/V,N BVY:VV,open,C/D,N C:P PKP:PP,locked,P/V,N locked ");
}

TEST_F(BridgeEditorTest, ARegisterOperationBecomesACashBookCode) {
    struct Case {
        const char* Register;
        const char* Operation;
        const char* Inversion;
        const char* Row;
    };
    // The last column is the inversion: N is stored as 1 and A as -1. The directions shown as P
    // are stored as 1.
    for (const Case& c : {Case{"PKP", "HOT", "N", "PKP,HOT,1,2024,JDU,PV1,1,2024,1"},
                          Case{"VFA", "ZAL", "A", "VFA,ZAL,1,2024,JDU,PV1,1,2024,-1"}}) {
        SCOPED_TRACE(c.Register);
        Exec("DELETE FROM " + TableOf("PRMUOP"));
        std::string values;
        EXPECT_TRUE(ShowWith<TFrmModifyPRMUOP>(0, [](TFrmModifyPRMUOP*) {}, [&](TFrmModifyPRMUOP* form) {
            FillSource(form, c.Register, c.Operation);
            form->eDESRValidateOk(c.Register, false);
            // PKP locks the inversion, so the letter is typed for VFA alone.
            if (!form->eINRK->ReadOnly())
                form->eINRK->SetText(c.Inversion);
            form->eRRRRTG->SetText(Period);
            form->eOPTG->SetText("PV1");
            form->bOkClick(form->bOk);
            values = form->ResultValues;
        }));
        EXPECT_EQ(Bridges(), c.Row);
        // The results lack the inversion. The expected text is therefore the row cut at its last
        // comma, with semicolons for the rest: "PKP,HOT,1,2024,JDU,PV1,1,2024,1" becomes
        // "PKP;HOT;1;2024;JDU;PV1;1;2024".
        std::string expected = std::string(c.Row).substr(0, std::string(c.Row).rfind(','));
        std::replace(expected.begin(), expected.end(), ',', ';');
        EXPECT_EQ(values, expected) << "no INRK";
        EXPECT_EQ(TableCodeAfter, "PRMUOP");
    }
    // The same pair again.
    EXPECT_FALSE(ShowWith<TFrmModifyPRMUOP>(0, [](TFrmModifyPRMUOP*) {}, [&](TFrmModifyPRMUOP* form) {
        // This relies on the last pass of the loop having left the row for VFA and ZAL in the
        // table.
        FillSource(form, "VFA", "ZAL");
        form->eDESRValidateOk("VFA", false);
        form->eRRRRTG->SetText(Period);
        form->eOPTG->SetText("PV1");
        form->bOkClick(form->bOk);
    }));
    EXPECT_EQ(BoxTexts().back(), "Zadaná kombinace kódu P/V pro peněžní deník a kódu operace pro evidence \n\r"
                                 "již v převodovém můstku existuje.");
}

TEST_F(BridgeEditorTest, RequiredEditsAndOperationsThatAreNot) {
    struct Case {
        const char* Register;
        const char* Operation;
        bool Target;
        const char* Message;
    };
    // Three cases each leave one required edit empty; the fourth fills all of them but names an
    // operation that is not stored. One message per case shows that the checks stop at the first
    // failure.
    for (const Case& c : {Case{"", "HOT", true, "Hodnota druhu evidence musí být vyplněna."},
                          Case{"PKP", "", true, "Hodnota zdrojové operace musí být vyplněna"},
                          Case{"PKP", "HOT", false, "Hodnota cílového kódu P/V musí být vyplněna"},
                          Case{"PKP", "NIC", true, "Zadaná operace pro evidence neexistuje."}}) {
        Boxes->Clear();
        std::string values;
        EXPECT_FALSE(ShowWith<TFrmModifyPRMUOP>(0, [](TFrmModifyPRMUOP*) {}, [&](TFrmModifyPRMUOP* form) {
            FillSource(form, c.Register, c.Operation);
            form->eRRRRTG->SetText(Period);
            form->eOPTG->SetText(c.Target ? "PV1" : "");
            form->bOkClick(form->bOk);
            values = form->ResultValues;
        }));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.Message});
        EXPECT_EQ(values.find("INRK"), std::string::npos);
        EXPECT_FALSE(values.empty()) << "the results are filled before the checks";
    }
    // None of the refused saves may leave a row behind.
    EXPECT_EQ(Bridges(), "");
}

TEST_F(BridgeEditorTest, ModeNineProposesTheSourceAndSkipsTheChecks) {
    std::string proposal;
    std::string heading;
    EXPECT_TRUE(ShowWith<TFrmModifyPRMUOP>(
        9,
        [&](TFrmModifyPRMUOP* form) {
            FillSource(form, "PKP", "HOT");
            form->eRRRRTG->SetText(Period);
        },
        [&](TFrmModifyPRMUOP* form) {
            // The list behind the target edit carries the proposal: the name, SZDP and KDDP of
            // HOT. The source operation is locked because it comes from the caller, while the
            // target stays open for the user to fill.
            const TCiselnik& codes = form->eOPTG->Ciselnik();
            proposal = codes.PresetName + "|" + codes.PresetSZDP + "|" + codes.PresetKDDP + "|" +
                       std::to_string(codes.LockCode) + "|" + (form->eOPSC->ReadOnly() ? "locked" : "open") + "|" +
                       (form->eOPTG->ReadOnly() ? "locked" : "open");
            heading = form->lText1->Caption() + "|" + form->lText2->Caption();
            // NOVY is not a stored operation. Mode 0 refuses an unknown source operation, but mode
            // 9 saves this unknown target without a message.
            form->eOPTG->SetText("NOVY");
            form->bOkClick(form->bOk);
        }));
    EXPECT_EQ(proposal, "Hotovost|21|A|1|locked|open");
    EXPECT_EQ(heading, "Při přenosu dokladu  do peněžního deníku|nebyl nalezen odpovídající kód P/V v peněžním deníku.");
    // The directions stay empty because neither the preparation nor the steps set them.
    EXPECT_EQ(Bridges(), "PKP,HOT,,2024,JDU,NOVY,,2024,1") << "no check of the new code";
}

// Mode 1: the editor's own row is no duplicate of itself.
TEST_F(BridgeEditorTest, AChangedInversionOfARowIsSaved) {
    // The stored inversion is 1, so the change to A below is visible as -1.
    Exec("INSERT INTO " + TableOf("PRMUOP") + " (DESR, OPSC, ATMDSC, RRRRSC, DETG, OPTG, ATMDTG, RRRRTG, INRK) "
         "VALUES ('VFA', 'ZAL', '1', 2024, 'JDU', 'PV1', '1', 2024, 1)");
    EXPECT_TRUE(ShowWith<TFrmModifyPRMUOP>(
        1,
        [&](TFrmModifyPRMUOP* form) {
            // The edits are filled to match the stored row, since this test builds the form
            // itself. The pair VFA and ZAL is then found in the table, and the duplicate check has
            // to leave out the row being edited.
            FillSource(form, "VFA", "ZAL");
            form->eATMDSC->SetText("P");
            form->eATMDTG->SetText("P");
            form->eRRRRTG->SetText(Period);
            form->eOPTG->SetText("PV1");
        },
        [&](TFrmModifyPRMUOP* form) {
            form->eINRK->SetText("A");
            form->bOkClick(form->bOk);
        }));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Bridges(), "VFA,ZAL,1,2024,JDU,PV1,1,2024,-1");
}

TEST_F(BridgeEditorTest, TheReverseBridgeOffersTheRegistersOfTheCashBooksDirection) {
    std::string where;
    ShowWith<TFrmModifyPRMUEO>(0, [](TFrmModifyPRMUEO*) {}, [&](TFrmModifyPRMUEO* form) {
        // P offers the registers PKP, OPO, BVY and VFA, and V offers PKV, OZA, BVY and PFA. With
        // no direction the filter lists six registers, and BVY is not among them.
        for (const char* direction : {"P", "V", ""}) {
            form->eATMDSC->SetText(direction);
            bool stop = false;
            // The handler that runs before the list opens is called directly; it puts the filter
            // into the list, where it can be read without opening a window.
            form->eDETG->OnSetBeforeCiselnik(form->eDETG, stop, false);
            where += form->eDETG->Ciselnik().Where() + "|";
        }
        bool stop = false;
        // No target register has been chosen, so the handler sets stop and shows the message
        // checked below.
        form->eOPTG->OnSetBeforeCiselnik(form->eOPTG, stop, false);
        where += stop ? "stopped" : "open";
    });
    EXPECT_EQ(where, " DE = 'PKP' or DE = 'OPO' or DE = 'BVY' or DE = 'VFA'|"
                     " DE = 'PKV' or DE = 'OZA' or DE = 'BVY' or DE = 'PFA'|"
                     " DE = 'PFA' or DE = 'VFA' or DE = 'OZA' or DE = 'OPO' or DE = 'PKP' or DE = 'PKV'|stopped");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Hodnota druhu evidence musí být vyplněna"});
}

TEST_F(BridgeEditorTest, ACashBookCodeBecomesAnInvoiceOperationWithoutDirection) {
    std::string shown;
    EXPECT_TRUE(ShowWith<TFrmModifyPRMUEO>(0, [](TFrmModifyPRMUEO*) {}, [&](TFrmModifyPRMUEO* form) {
        shown = form->eDESR->Text() + "|" + std::to_string(form->ClientWidth()) + "x" +
                std::to_string(form->ClientHeight()) + "|" + std::to_string(form->GetHelpNumber());
        form->eRRRRSC->SetText(Period);
        form->eATMDSC->SetText("P");
        form->eOPSC->SetText("PV1");
        form->eRRRRTG->SetText(Period);
        // A direction is entered first so that its removal can be seen: accepting VFA must empty
        // this edit and lock it, which gives the "| locked" at the end of the expected text.
        form->eATMDTG->SetText("P");
        form->eDETG->SetText("VFA");
        form->eDETGValidateOk("VFA", false);
        shown += "|" + form->eATMDTG->Text() + (form->eATMDTG->ReadOnly() ? " locked" : "");
        form->eOPTG->SetText("ZAL");
        form->bOkClick(form->bOk);
    }));
    EXPECT_EQ(shown, "JDU|545x169|612| locked");
    // The direction and the inversion of the target are both empty in the stored row.
    EXPECT_EQ(Bridges(), "JDU,PV1,1,2024,VFA,ZAL,,2024,");
}

// The P/V code editor with a loaded code and the transfer bridge in mode 9.
// With KEL_SHOT_DIR set the pictures go there (README, developer section).
TEST_F(BridgeEditorTest, TheOperationEditorsShowAsOnScreen) {
    const char* folder = std::getenv("KEL_SHOT_DIR");
    // The loaded code gets values in more columns, so the picture shows a filled editor.
    Exec("UPDATE " + TableOf("OP") + " SET SZDP = 21, KDDZ = 'D', KDDC = '4' WHERE OP = 'PV1'");
    auto list = ListOf("OPJDU");
    QImage code;
    EditWith<TFrmModifyOPJDU>(list.get(), "PV1", 1, [&](TFrmModifyOPJDU* form) {
        testkit::Pump(50);
        code = testkit::Grab(form);
    });
    QImage bridge;
    // The steps do not press OK, so ShowWith cancels the form after the picture and nothing is
    // saved.
    ShowWith<TFrmModifyPRMUOP>(
        9,
        [&](TFrmModifyPRMUOP* form) {
            FillSource(form, "PKP", "HOT");
            form->eRRRRTG->SetText(Period);
            form->DocumentText = "PP 1/2024";
        },
        [&](TFrmModifyPRMUOP* form) {
            form->eOPTG->SetText("PV1");
            testkit::Pump(50);
            bridge = testkit::Grab(form);
        });
    // The sizes are lower bounds, so a larger window still passes.
    EXPECT_GE(code.width(), 749);
    EXPECT_GE(code.height(), 110);
    EXPECT_GE(bridge.width(), 603);
    EXPECT_GE(bridge.height(), 168);
    if (folder) {
        EXPECT_TRUE(code.save(QString::fromUtf8(folder) + QStringLiteral("/opjdu.png")));
        EXPECT_TRUE(bridge.save(QString::fromUtf8(folder) + QStringLiteral("/prmuop-mode9.png")));
    }
}

}  // namespace
