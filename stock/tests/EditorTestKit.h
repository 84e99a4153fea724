#pragma once
// What the tests of the stock-card editor and its dialogs share: an editor
// opened by the opening contract and run modally with the user's steps,
// the stored columns of a card and the series' key settings.

#include "fNovaKar.h"

#include "CGuptaEd.h"
#include "DialogRecorder.h"
#include "Forms.h"
#include "GuiDriver.h"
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

// A series without cards.
inline constexpr const char* kEmptySeries = "70";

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
        WorkContextTest::SetUp();
        MakeProgramDatabase();
        testkit::RenewWorkDatabase();
    }
    void TearDown() override {
        Form.reset();
        WorkContextTest::TearDown();
    }
    // The editor as an opener sets it up.
    TKartaForm& Open(const std::string& RS, Byte Mode, int CardId = 0) {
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
                                 [&](TCustomForm*) {
                                     Steps(*form);
                                     return true;
                                 });
        return Form->ShowModal();
    }
    static void Ok(TKartaForm& Editor) { testkit::Click(Editor.btnOk); }
    static void Esc(TKartaForm&) { testkit::KeyClick(Qt::Key_Escape); }
    static std::string Error(TKartaForm& Editor) { return Editor.pnErr->Caption(); }

    testkit::DialogRecorder Boxes;
    TUniquePtr<TKartaForm> Form;
};

}  // namespace stocktest
