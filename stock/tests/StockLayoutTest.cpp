// The stock windows drawn on the X server and looked at by the layout
// check: the card list frame and the dialogs it opens (the quick find and
// the search in the list), the stock-card editor
// for a new card, on a card being changed and in batch mode over marked
// cards, the duplicate cards dialog, the editor's settings screen, the
// source card picker and the copy question. Pictures go to the folder
// KEL_SCREENSHOT_DIR names, when it is set.

#include "EditorTestKit.h"

#include "ExtCtrls.h"
#include "WindowLayoutKit.h"
#include "cMQuery.h"
#include "cOzn.h"
#include "fDuplKa.h"
#include "vlkar.h"

#include <gtest/gtest.h>

namespace {

using namespace stocktest;

class WindowLayout : public EditorTest {
protected:
    void SetUp() override {
        if (!testkit::OnXServer())
            GTEST_SKIP() << "the windows are looked at as the X server draws them";
        EditorTest::SetUp();
        FStarted = true;
        // Two cards of one name, for the duplicate cards dialog.
        AddCard(4, "Židle dubová", "", "");
        Host.reset(Create<TForm>(nullptr));
        Host->SetBounds(0, 0, 900, 500);
        List = new Tvlkar(Host.get());
        List->SetParent(Host.get());
        List->SetAlign(alClient);
        List->HostForm = Host.get();
        List->Setup();
        testkit::ShowActive(Host.get());
        List->OpenSeries(kSeries, 0);
        for (int idka : {1, 2}) {
            List->ListQuery()->FetchRow(idka - 1);
            List->Marks()->SetRowMarked(true);
        }
    }
    void TearDown() override {
        if (!FStarted)
            return;
        Form.reset();
        Host.reset();
        EditorTest::TearDown();
    }
    // The editor opened as its opener sets it up and shown modally.
    void ShowEditor(Byte Mode, int CardId, bool Batch = false) {
        Open(kSeries, Mode, CardId);
        if (Batch) {
            Form->BatchList = List->ListQuery();
            Form->BatchMarks = List->Marks();
        }
        Form->ShowModal();
    }

    TUniquePtr<TForm> Host;
    Tvlkar* List = nullptr;

private:
    bool FStarted = false;
};

TEST_F(WindowLayout, TheStockCardListTheEditorInEachModeAndItsDialogs) {
    testkit::WindowFaults faults;
    faults.CheckShownWindow("card-list", Host.get());
    // The dialogs the list's buttons open (the sort dialog has its own
    // window test).
    faults.CheckWhileShown("card-list-quick-find", [&] { testkit::Click(List->btnNajdi); });
    faults.CheckWhileShown("card-list-search", [&] { List->SearchInList(); });
    faults.CheckWhileShown("card-new", [&] { ShowEditor(0, 0); });
    faults.CheckWhileShown("card-change", [&] { ShowEditor(1, 1); });
    faults.CheckWhileShown("card-batch", [&] { ShowEditor(2, 0, true); });
    // The names make cards one: card 4 has the name of card 1.
    SetKeySettings(kSeries, true, {false, false, true, false}, {0, 0, 0, 0});
    Open(kSeries, 1, 1);
    Run([&](TKartaForm& f) {
        faults.CheckWhileShown("card-duplicates", [&] { f.btnDuplKa->Click(); });
        faults.CheckWhileShown("card-settings", [&] { f.btnCfg->Click(); });
        Esc(f);
    });
    // A new card in an empty series copies from a card it picks.
    Open(kEmptySeries, 0);
    Run([&](TKartaForm& f) {
        faults.CheckWhileShown("card-source-picker", [&] { testkit::Click(f.edKopiruj); });
        Esc(f);
    });
    // A new card on a current one asks whether to copy it first.
    Config()->Param(&IDG432, TKartaForm::kCfgModule, "", -1, "", "").SetAsInteger(2);
    faults.CheckWhileShown("card-copy-question", [&] {
        Open(kSeries, 0, 2);
        Run([&](TKartaForm& f) { Esc(f); });
    });
    faults.Expect();
}

}  // namespace
