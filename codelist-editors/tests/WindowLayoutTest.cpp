// The entry editors drawn on the X server and looked at by the layout
// check: every editor of the dispatcher's table as the dispatcher opens it
// for a new entry (the suppliers' one on a card, the kinds of the other
// registers on a series), the price-list window and the chart of accounts. Pictures go to the folder KEL_SCREENSHOT_DIR names, when
// it is set.

#include "EditorKit.h"
#include "GuiDriver.h"
#include "WindowLayoutKit.h"
#include "uCisEnv.h"
#include "uModCis.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class WindowLayout : public editorkit::EditorTest {
protected:
    void SetUp() override {
        if (!testkit::OnXServer())
            GTEST_SKIP() << "the windows are looked at as the X server draws them";
        editorkit::EditorTest::SetUp();
        FStarted = true;
    }
    void TearDown() override {
        if (FStarted)
            editorkit::EditorTest::TearDown();
    }

private:
    bool FStarted = false;
};

TEST_F(WindowLayout, EveryEntryEditorAsTheDispatcherOpensIt) {
    testkit::WindowFaults faults;
    // The VAT-code edits of the operation editors read the company's variant.
    testkit::ScopedWorkContext variant({.CompanyVariant = 0});
    // The suppliers' editors work on a card of a stock series (and an address).
    const int card = std::stoi(editorkit::Rows("SELECT MIN(IDKA) FROM " + testkit::WorkTable("SKLKARS") +
                                               " WHERE RS = '01'"));
    const std::string address = editorkit::Rows("SELECT MIN(AD) FROM " + testkit::WorkTable("AD") + " WHERE RA = '01'");
    // The kinds of the other registers are given to a series that exists.
    const std::string series = editorkit::Rows("SELECT MIN(DE || RD) FROM " + editorkit::TableOf("RD") +
                                               " WHERE DE <> 'PDU'");
    const std::string priceList = editorkit::Rows("SELECT MIN(IDCN) FROM " + testkit::WorkTable("SKLCN") +
                                                  " WHERE RS = '01'");
    for (const TDispatchRow& row : DispatchTable()) {
        // The price lists and the chart of accounts have windows of their own.
        const bool ownWindow = row.Step == TDispatchStep::PriceList || row.Step == TDispatchStep::ChartOfAccounts;
        if (!row.Factory && !ownWindow)
            continue;
        std::string codes = row.Codes;
        std::string code = codes.substr(0, codes.find(','));
        SCOPED_TRACE(code);
        auto list = editorkit::ListOf(code);
        list->ContextRA = list->ContextRS = "01";
        list->CardId = card;
        // A new entry with the code edit open: every control of the editor
        // shows, and no list is read for a proposed code.
        std::string key;
        int mode = ownWindow ? 0 : 6;
        if (row.Step == TDispatchStep::PriceList) {
            // A price list changed: a new one needs the list's open cursor.
            key = priceList;
            mode = 1;
        } else if (std::string(row.Editor) == "TFrmModifyADDO") {
            key = address;
            mode = 4;
        } else if (std::string(row.Editor) == "TFrmModifyDRDKEvid") {
            list->SetSelectColumns("DE || RD AS DERD, NZRD");
            list->SetCodeColumn("DERD");
            list->SetTableTemplate("RD#");
            list->SetOrderBy("DE, RD");
            key = series;
            mode = 0;
        }
        faults.CheckWhileShown(code, [&] {
            TModifyCiselnik modifier(list.get());
            modifier.Modify(key, mode, RequireCiselnikEnvironment().GetYear(), false);
        });
    }
    faults.Expect();
}

}  // namespace
