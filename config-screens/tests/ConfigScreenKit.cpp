/*
 * Starts and stops the configuration screens for a test program, and lets tests seed parameters,
 * open a screen and check what was stored. Values are written through the configuration object but
 * read back from table CFDX with plain SQL, so checks see the database rows themselves. One
 * ScreenAddress serves both the Store helpers and OpenGroup.
 */
#include "ConfigScreenKit.h"

#include "BtnActionCode.h"
#include "FFrmBase.h"
#include "PlaceControl.h"
#include "ShippedTexts.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "uCfgScreens.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace testkit {

void StartConfigScreens() {
    OpenShippedTexts();
    InitializeDictionaries();
    InitializeModuleWindows();  // change notices and read codes reach the module windows
    InitializeConfigScreens();
}

void StopConfigScreens() { FinalizeConfigScreens(); }

ModuleWindow::ModuleWindow(TComponent* AOwner) : TFrmBase(AOwner, 502) {
    Edit = PlaceControl<TEdit>(this, this, "edKod", 10, 10, 100, 21);
}

void ModuleWindow::GetConfigScreenParamsEx(int& GroupId, std::string& DE, int& Year,
                                           std::array<std::string, 6>& Texts, TConfigScreenChanged& OnChanged) {
    GroupId = Group;
    DE = "PDU";
    Year = Year_;
    Texts = {"R1", "OPERAC", "01", "02", "TPDK1", "UN001"};
    // The callback keeps a bare this, so the window must outlive whatever still holds the
    // callback.
    OnChanged = [this](PIDG Descriptor) { Stored.push_back(Descriptor); };
}

void ConfigScreenTest::SetUp() {
    // The database is renewed first, so that the base class's set-up runs on the fresh copy.
    RenewWorkDatabase();
    WorkContextTest::SetUp();
}

std::string ConfigScreenTest::StoredText(PIDG Descriptor) {
    return WorkRows("SELECT DX FROM CFDX WHERE IDG = " + std::to_string(Descriptor->Id));
}

int ConfigScreenTest::StoredRows(PIDG Descriptor) {
    // COUNT(*) gives one row even when nothing matches, so stoi gets "0" rather than an empty
    // text.
    return std::stoi(WorkRows("SELECT COUNT(*) FROM CFDX WHERE IDG = " + std::to_string(Descriptor->Id)));
}

// RA, RS and UN of the address are not used here; a value that depends on them has to be stored
// through ParamEx.
void ConfigScreenTest::StoreInteger(PIDG Descriptor, const ScreenAddress& At, int Value) {
    Config()->Param(Descriptor, At.IDM, At.DE, At.RR, At.RD, At.OP).SetAsInteger(Value);
}

void ConfigScreenTest::StoreBoolean(PIDG Descriptor, const ScreenAddress& At, bool Value) {
    Config()->Param(Descriptor, At.IDM, At.DE, At.RR, At.RD, At.OP).SetAsBoolean(Value);
}

void ConfigScreenTest::StoreString(PIDG Descriptor, const ScreenAddress& At, const std::string& Value) {
    Config()->Param(Descriptor, At.IDM, At.DE, At.RR, At.RD, At.OP).SetAsString(Value);
}

void ConfigScreenTest::RegisterWorkContext() {
    // Called for its effect on the store; the result is dropped, as is the series below.
    Config()->GetWorkstationId();
    std::string series;
    Config()->GetAddressSeries(series);
}

void OpenGroup(const ScreenAddress& At, const TConfigScreenChanged& OnValueStored) {
    Config()->ShowConfigScreen(At.IDM, At.DE, At.RR, At.RD, At.OP, At.RA, At.RS, "", At.UN, OnValueStored);
}

void SaveClientPicture(TCustomForm* Form, const std::string& Name) {
    // Pending events are handled first, so a page or text changed just before is in the picture.
    Pump();
    const auto image = Form->GetFormImage();
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), Form->ClientWidth());
    EXPECT_EQ(image->Height(), Form->ClientHeight());
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        image->SaveToFile(std::string(dir) + "/" + Name);
}

void Escape(TControl* Control) { KeyClick(Control, Qt::Key_Escape); }

void CtrlEnter(TControl* Control) { KeyClick(Control, Qt::Key_Return, ModCtrl); }

}  // namespace testkit
