// TfrmCfg02: the screen's values loaded and stored, and the "Pojem" tab by
// module.
#include "fCfgSc02.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "Conversions.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "cCfgTstPo.h"
#include "cConfig.h"

namespace {

struct TBooleanParam {
    PIDG Descriptor;
    // A pointer to member lets one static table serve each instance of the screen; it is resolved
    // with this->*param.Box.
    TCheckBox* TfrmCfg02::* Box;
};

// The boolean parameters of "Základní" in the order they are stored; 834
// follows the preset quantity.
constexpr TBooleanParam kBooleans[] = {{&IDG19, &TfrmCfg02::chkIDG19_1},   {&IDG21, &TfrmCfg02::chkIDG21_1},
                                       {&IDG4, &TfrmCfg02::chkIDG4_1},     {&IDG637, &TfrmCfg02::chkIDG637_1},
                                       {&IDG660, &TfrmCfg02::chkIDG660_1}, {&IDG834, &TfrmCfg02::chkIDG834_1}};

// The code-list pairs in the order they are stored.
constexpr int kFlagSaveOrder[] = {110, 9, 33, 34, 35, 36, 102, 114, 115, 116, 117, 303};

// The numbered texts of "Pojem" by module: the tab, the group box, the
// three boxes and the note; 0 leaves the design text.
struct TNumberTabTexts {
    const char* DE;
    // Text numbers that SetNumbered passes to GetText. The members must stay in this order,
    // because the rows of kNumberTabs are filled by position.
    int Tab, Group, Number, Total, Address, Info;
};
// A row here also decides that the tab is shown: AdaptNumberTab hides it for a module without one.
// VFA, OPO and EPU change just the tab's caption.
constexpr TNumberTabTexts kNumberTabs[] = {
    {"PFA", 2223, 1449, 1451, 1453, 1454, 1455}, {"OZA", 2094, 1450, 1452, 1453, 1454, 1455},
    {"VFA", 2224, 0, 0, 0, 0, 0},                {"OPO", 2094, 0, 0, 0, 0, 0},
    {"EPU", 2094, 0, 0, 0, 0, 0}};

void SetNumbered(TControl* Control, int Text) {
    if (Text != 0)
        Control->SetCaption(GetText(Text));
}

// Loading and saving must ask the same question: for other modules the three boxes are neither
// filled from IDG506 nor written to it.
bool KeepsNumberCheckParams(const std::string& DE) { return DE == "PFA" || DE == "OZA"; }

// A position past the end reads as off, so an empty or shortened stored text leaves the remaining
// boxes unticked.
bool DigitOn(const std::string& Text, std::size_t Index) { return Index < Text.size() && Text[Index] == '1'; }

}  // namespace

TConfigOvl& TfrmCfg02::ScreenParamEx(PIDG Descriptor) {
    return Config()->ParamEx(Descriptor, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN);
}

void TfrmCfg02::StoreChangedString(PIDG Descriptor, const std::string& Text) {
    StoreChangedText(ScreenParam(Descriptor), Descriptor, Text);
}

// Writes and notifies only on a real difference, so an untouched value is neither stored again nor
// reported. The callback runs after the write and may be unset.
void TfrmCfg02::StoreChangedText(TConfigOvl& Param, PIDG Descriptor, const std::string& Text) {
    if (Param.GetAsString() == Text)
        return;
    Param.SetAsString(Text);
    if (OnValueStored)
        OnValueStored(Descriptor);
}

void TfrmCfg02::LoadValues() {
    for (const TBooleanParam& param : kBooleans) {
        TCheckBox* box = this->*param.Box;
        box->SetChecked(ScreenParam(param.Descriptor).GetAsBoolean());
        box->SetCaption(std::string(param.Descriptor->Name));
    }
    edIDG41_1->SetText(FloatToStr(ScreenParam(&IDG41).GetAsFloat()));
    lblDG41_1->SetCaption(std::string(IDG41.Name));
    for (const TFlagRow& row : FlagRows)
        row.Second->SetCaption(std::string(row.Descriptor->Name));
    for (const TFlagRow& row : FlagRows)
        LoadFlagRow(row.Descriptor, row.First, row.Second);
    AdaptNumberTab();
    if (KeepsNumberCheckParams(DE))
        LoadNumberCheckParams();
    UpdateCopyTextOptions();
}

void TfrmCfg02::AdaptNumberTab() {
    for (const TNumberTabTexts& texts : kNumberTabs) {
        if (DE != texts.DE)
            continue;
        SetNumbered(ts3, texts.Tab);
        SetNumbered(GroupBoxPO, texts.Group);
        SetNumbered(cbPO_Pojem, texts.Number);
        SetNumbered(cbPO_Castka, texts.Total);
        SetNumbered(cbPO_Adresa, texts.Address);
        SetNumbered(lblPO_Info, texts.Info);
        return;
    }
    ts3->SetEnabled(false);
    ts3->SetVisible(false);
    ts3->SetTabVisible(false);
}

// The position decides the box: "101" ticks cbPO_Pojem and cbPO_Adresa and clears cbPO_Castka.
// SaveNumberCheckParams has to write the same order.
void TfrmCfg02::LoadNumberCheckParams() {
    const std::string stored = ScreenParam(&IDG506).GetAsString();
    cbPO_Pojem->SetChecked(DigitOn(stored, 0));
    cbPO_Castka->SetChecked(DigitOn(stored, 1));
    cbPO_Adresa->SetChecked(DigitOn(stored, 2));
}

// A value that is no number stops the save there: what was stored before
// it stays stored and the screen stays open.
void TfrmCfg02::SaveValues() {
    // Stops at IDG834, the last row, because that one is stored after the quantity; a row added
    // behind it would be loaded but not saved here.
    for (const TBooleanParam& param : kBooleans) {
        if (param.Descriptor == &IDG834)
            break;
        StoreChangedBoolean(param.Descriptor, (this->*param.Box)->Checked());
    }
    // Compared as text in the format LoadValues used, so a 2 retyped as 02 counts as a change and
    // is stored again.
    if (edIDG41_1->GetText() != FloatToStr(ScreenParam(&IDG41).GetAsFloat())) {
        // StrToFloat throws on an empty text, so a cleared box is stored as 0.
        if (edIDG41_1->GetText().empty())
            edIDG41_1->SetText("0");
        const double quantity = StrToFloat(edIDG41_1->GetText());
        ScreenParam(&IDG41).SetAsFloat(quantity);
        if (OnValueStored)
            OnValueStored(&IDG41);
    }
    StoreChangedBoolean(&IDG834, chkIDG834_1->Checked());
    // The outer loop fixes the order whatever order FlagRows has; a row whose Id is missing from
    // kFlagSaveOrder is not stored.
    for (int idg : kFlagSaveOrder)
        for (const TFlagRow& row : FlagRows)
            if (static_cast<int>(row.Descriptor->Id) == idg)
                SaveFlagPair(row.Descriptor, row.First->Checked(), row.Second->Checked());
    if (FNumberCheck)
        FNumberCheck->Save();
    SaveDocTypeTexts();
    SaveOwnValues();
    if (KeepsNumberCheckParams(DE))
        SaveNumberCheckParams();
}

// Both boxes become one two-letter text: First ticked and Second unticked give "AN".
void TfrmCfg02::SaveFlagPair(PIDG Descriptor, bool First, bool Second) {
    std::string flags;
    flags += First ? 'A' : 'N';
    flags += Second ? 'A' : 'N';
    StoreChangedString(Descriptor, flags);
}

void TfrmCfg02::SaveNumberCheckParams() {
    std::string digits;
    for (TCheckBox* box : {cbPO_Pojem, cbPO_Castka, cbPO_Adresa})
        digits += box->Checked() ? '1' : '0';
    StoreChangedString(&IDG506, digits);
}
