// The discount method picker on the work database: the caption with the
// series, the methods in the caller's order, Enter and Esc.

#include "fSelSle.h"

#include "CGDbGrid.h"
#include "Classes.h"
#include "Graphics.h"
#include "GuiDriver.h"
#include "StockTestKit.h"
#include "WorkContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace testkit;

// Column counts from the first column after the fixed ones, and reading starts below the fixed
// rows, so Column 0 is the first data column and headings never get into the result. A grid
// without data rows gives an empty vector.
std::vector<std::string> Rows(TGDbGrid* Grid, int Column) {
    std::vector<std::string> texts;
    for (int row = Grid->FixedRows(); row < Grid->RowCount(); ++row)
        texts.push_back(Grid->GetCells(Grid->FixedCols() + Column, row));
    return texts;
}

class DiscountPicker : public WorkContextTest {
protected:
    void SetUp() override {
        WorkContextTest::SetUp();
        stocktest::MakeProgramDatabase();
    }
    // Runs the picker modally; While runs once it shows and answers it.
    int Run(const std::vector<std::string>& Codes, const std::function<void(TfrmSelSle&)>& While) {
        // The list belongs to the fixture and a test may call Run twice, so the codes of the
        // earlier call have to go first.
        Methods.Clear();
        for (const std::string& code : Codes)
            Methods.Add(code);
        // Each call gets a new form, so a result read afterwards can't be left over from the
        // previous run. The form stays in the fixture after ShowModal returns, which lets the
        // tests read MESL and NZMESL.
        Form.reset(Create<TfrmSelSle>(nullptr));
        Form->RS = "01";
        Form->Methods = &Methods;
        // The watch has to exist before ShowModal, which returns only when the dialog is closed.
        // While must therefore send a key that closes it.
        FormWatch watch([this] { return Form->Visible() ? Form.get() : nullptr; },
                        [&](TCustomForm* form) {
                            Activate(form);
                            While(*Form);
                            return true;
                        });
        return Form->ShowModal();
    }

    // Declared before Form and so destroyed after it, because the form holds a pointer to this
    // list.
    TStringList Methods;
    TUniquePtr<TfrmSelSle> Form;
};

TEST_F(DiscountPicker, ListsTheMethodsInOrderAndEnterPicksTheSecond) {
    std::string caption;
    std::vector<std::string> codes, names;
    const int result = Run({"V5", "XX", "S1"}, [&](TfrmSelSle& form) {
        caption = form.Caption();
        codes = Rows(form.grdMeSl, 0);
        names = Rows(form.grdMeSl, 1);
        form.grdMeSl->SetFocus();
        KeyClick(Qt::Key_Down);
        KeyClick(Qt::Key_Return);
    });
    EXPECT_EQ(caption, "Výběr slevy, řady SKL 01");
    // "XX" gets no row. The other two keep the caller's order; sorted by code, S1 would come
    // before V5.
    EXPECT_EQ(codes, (std::vector<std::string>{"V5", "S1"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Velkoobchod 5 %", "Sleva 10 %"}));
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Form->MESL, "S1");
    EXPECT_EQ(Form->NZMESL, "Sleva 10 %");
}

TEST_F(DiscountPicker, EnterAtOnceAndCtrlEnterAlsoPick) {
    // No arrow key is sent, so Enter takes the row that is current on opening, the first one.
    EXPECT_EQ(Run({"AK", "S1"}, [](TfrmSelSle&) { KeyClick(Qt::Key_Return); }), mrOk);
    EXPECT_EQ(Form->MESL, "AK");
    EXPECT_EQ(Run({"S1"}, [](TfrmSelSle&) { KeyClick(Qt::Key_Return, ModCtrl); }), mrOk);
    EXPECT_EQ(Form->MESL, "S1");
}

// Under an X server with KEL_SCREENSHOT_DIR set, the window is kept as
// discounts.png.
TEST_F(DiscountPicker, ScreenshotOfTwoMethods) {
    int width = 0;
    Run({"V5", "S1"}, [&](TfrmSelSle& form) {
        auto image = form.GetFormImage();
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
            image->SaveToFile(std::string(dir) + "/discounts.png");
        width = image->Width();
        KeyClick(Qt::Key_Escape);
    });
    // The image is as wide as the client area, without the window's frame.
    EXPECT_EQ(width, Form->ClientWidth());
}

TEST_F(DiscountPicker, EscPicksNothing) {
    EXPECT_EQ(Run({"S1", "V5"}, [](TfrmSelSle&) { KeyClick(Qt::Key_Escape); }), mrCancel);
    EXPECT_EQ(Form->MESL, "");
}

}  // namespace
