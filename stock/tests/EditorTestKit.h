#pragma once
// What the tests of the stock-card editor and its dialogs share: an editor
// opened by the opening contract and run modally with the user's steps,
// the stored columns of a card and the series' key settings.

#include "fNovaKar.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "DataEntryMessages.h"
#include "StdCtrls.h"
#include "StockTestKit.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cEdDavOp.h"
#include "uCfgDef_params.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace stocktest {

// A series without cards, and one of three cards made for these tests.
inline constexpr const char* kEmptySeries = "70";
inline constexpr const char* kSeries = "71";
// The warehouse of both series, which a new card must name.
inline constexpr const char* kStore = "S1";

inline std::string CardTable() {
    std::string table;
    Config()->PhysicalTableName("SKLKARS", -1, table);
    return table;
}

// The stored columns of a card, joined by ",".
inline std::string StoredCard(const std::string& RS, int IDKA, const std::string& Columns) {
    return testkit::WorkRows("SELECT " + Columns + " FROM " + CardTable() + " WHERE RS = '" + RS +
                             "' AND IDKA = " + std::to_string(IDKA));
}

inline void SetKeySettings(const std::string& RS, bool Enabled, const std::array<bool, 4>& Use,
                           const std::array<int, 4>& Length) {
    const PIDG flags[] = {&IDG935, &IDG936, &IDG937, &IDG938, &IDG939};
    const PIDG lengths[] = {&IDG940, &IDG941, &IDG942, &IDG943};
    const auto param = [&](PIDG Desc) -> TConfigOvl& {
        return Config()->ParamFor(Desc, -1, -1, Config()->GetCompanyId(), 0, "SKL", -1, "", "", "", RS, "", "");
    };
    param(flags[0]).SetAsBoolean(Enabled);
    for (std::size_t i = 0; i < 4; ++i) {
        param(flags[i + 1]).SetAsBoolean(Use[i]);
        param(lengths[i]).SetAsInteger(Length[i]);
    }
}

class EditorTest : public testkit::WorkContextTest {
protected:
    void SetUp() override {
        testkit::RenewWorkDatabase();
        WorkContextTest::SetUp();
        MakeProgramDatabase();
        std::string series;
        Config()->PhysicalTableName("RS", -1, series);
        std::string stores;
        Config()->PhysicalTableName("KDSK", -1, stores);
        for (const char* rs : {kEmptySeries, kSeries}) {
            testkit::WorkExec("INSERT INTO " + series + " (RS, FIFO, II, NZRS) VALUES ('" + rs +
                              "', 'N', '001', 'Sklad " + rs + "')");
            testkit::WorkExec("INSERT INTO " + stores + " (RS, KDSK, NZKDSK) VALUES ('" + rs + "', '" + kStore +
                              "', 'Hlavní sklad')");
        }
        const char* const cards[][2] = {
            {"Židle dubová", "DV1001"}, {"Stůl jídelní rozkládací", "DV1002"}, {"Skříň šatní", "DV1003"}};
        int idka = 0;
        for (const auto& [name, code] : cards)
            AddCard(++idka, name, "", code);
    }
    static void AddCard(int IDKA, const std::string& NZKA, const std::string& TIKA0, const std::string& CK) {
        const auto text = [](const std::string& value) { return value.empty() ? std::string("NULL") : "'" + value + "'"; };
        testkit::WorkExec("INSERT INTO " + CardTable() +
                          " (RS, IDKA, NZKA, TIKA0, CK, KDMJ, FLAKHI, FLSPKA, SAKA, KZFH, KZMJ) VALUES ('" + kSeries +
                          "', " + std::to_string(IDKA) + ", " + text(NZKA) + ", " + text(TIKA0) + ", " + text(CK) +
                          ", NULL, 'A', 'N', 'A', 0, 0)");
    }
    void TearDown() override {
        Form.reset();
        WorkContextTest::TearDown();
    }
    // The editor as an opener sets it up.
    TKartaForm& Open(const std::string& RS, Byte Mode, int CardId = 0) {
        Form.reset();
        Form.reset(Create<TKartaForm>(Application));
        Form->edRS->SetText(RS);
        Form->Mode = Mode;
        Form->CardId = CardId;
        return *Form;
    }
    // ShowModal; Steps run once the editor shows and must close it.
    int Run(const std::function<void(TKartaForm&)>& Steps) {
        TKartaForm* form = Form.get();
        testkit::FormWatch watch([form]() -> TCustomForm* { return form->Visible() ? form : nullptr; },
                                 [&, ran = false](TCustomForm*) mutable {
                                     // Nested message loops of the steps tick the watch again.
                                     if (ran)
                                         return true;
                                     ran = true;
                                     try {
                                         Steps(*form);
                                     } catch (const std::exception& e) {
                                         ADD_FAILURE() << "the steps raised: " << e.what();
                                     }
                                     // Steps that did not close the editor fail, never hang.
                                     if (form->ModalResult() == 0 && form->Visible()) {
                                         testkit::Pump(20);
                                         if (form->ModalResult() == 0 && form->Visible()) {
                                             ADD_FAILURE() << "the editor stayed open: " << form->pnErr->Caption()
                                                           << (Boxes.Boxes().empty() ? "" : " / " + Boxes.Boxes().back().Text);
                                             form->SetModalResult(mrCancel);
                                         }
                                     }
                                     return true;
                                 });
        return Form->ShowModal();
    }
    // Leaving an edit as Tab does: the form asks it to validate.
    static void Leave(TWinControl* Edit) { Edit->Perform(WM_KEEPKEY, VK_TAB, 0); }
    static void Ok(TKartaForm& Editor) { testkit::Click(Editor.btnOk); }
    static void Esc(TKartaForm& Editor) { testkit::Click(Editor.btnStorno); }
    static std::string Error(TKartaForm& Editor) { return Editor.pnErr->Caption(); }

    testkit::DialogRecorder Boxes;
    TUniquePtr<TKartaForm> Form;
};

}  // namespace stocktest
