#include "uCfgScreens.h"

#include "FCFGSC43.h"
#include "FFrmBase.h"
#include "cConfig.h"
#include "fCfgSc01.h"
#include "fCfgSc03.h"
#include "fCfgSc05.h"
#include "fCfgSc06.h"
#include "fCfgSc07.h"
#include "fCfgSc08.h"
#include "fCfgSc09.h"
#include "fCfgSc10.h"
#include "fCfgSc11.h"
#include "fCfgSc12.h"
#include "fCfgSc13.h"
#include "fCfgSc14.h"
#include "fCfgSc16.h"
#include "fCfgSc15.h"
#include "fCfgSc17.h"
#include "fCfgSc18.h"
#include "fCfgSc30.h"
#include "fCfgSc29.h"
#include "fCfgSc20.h"
#include "fCfgSc21.h"
#include "fCfgSc22.h"
#include "fCfgSc23.h"
#include "fCfgSc24.h"
#include "fCfgSc25.h"
#include "fCfgSc26.h"
#include "fCfgSc27.h"
#include "fCfgSc28.h"
#include "fCfgSc31.h"
#include "fCfgSc32.h"
#include "fCfgSc39.h"
#include "fCfgSc44.h"
#include "fCfgCin.h"
#include "fCfgKdIn.h"
#include "fCfgNem.h"
#include "fCfgOs.h"
#include "fCfgPr.h"
#include "fCfgPrUd.h"
#include "fCfgScVo.h"
#include "fCfgUd.h"
#include "fCfgZv.h"
#include "fZCfgScr.h"

#include <map>

namespace {

constexpr TConfigGroupRow kGroupTable[] = {
#include "uCfgScreens_groups.inc"
};

std::map<int, TConfigScreenFactory>& ClassTable() {
    static std::map<int, TConfigScreenFactory> table;
    return table;
}

int ClassCount(const TConfigGroupRow& Row) {
    int n = 0;
    while (n < static_cast<int>(Row.Classes.size()) && !Row.Classes[static_cast<std::size_t>(n)].empty())
        ++n;
    return n;
}

// The module windows' F9 hands the qualifiers after DE and RR as six texts.
int ConfigScreenOfWindow(int GroupId, const std::string& DE, int Year, const std::array<std::string, 6>& Texts,
                         const TConfigScreenChanged& OnChanged) {
    Config()->ShowConfigScreen(GroupId, DE, Year, Texts[0], Texts[1], Texts[2], Texts[3], Texts[4], Texts[5],
                               OnChanged);
    return 0;
}

}  // namespace

std::span<const TConfigGroupRow> ConfigGroupTable() { return kGroupTable; }

TConfigGroupEntry LookupConfigGroup(int GroupId) {
    for (const TConfigGroupRow& row : kGroupTable) {
        if (row.GroupIds[0] == 0)
            return {row.ScreenNo, row.Classes[0]};
        for (std::size_t i = 0; i < row.GroupIds.size() && row.GroupIds[i] != 0; ++i) {
            if (row.GroupIds[i] != GroupId)
                continue;
            if (row.ScreenNo == TConfigGroupRow::kScreenOfGroupId)
                return {GroupId, row.Classes[0]};
            if (ClassCount(row) > 1)
                return {row.ScreenNo + static_cast<int>(i), row.Classes[i]};
            return {row.ScreenNo, row.Classes[0]};
        }
    }
    return {0, "TfrmCfg01"};
}

void RegisterConfigScreenClass(int ScreenNo, TConfigScreenFactory Factory) { ClassTable()[ScreenNo] = Factory; }

bool HasConfigScreenClass(int ScreenNo) { return ClassTable().contains(ScreenNo); }

TConfigScreenFactory ConfigScreenClass(int ScreenNo) {
    const auto& table = ClassTable();
    if (auto it = table.find(ScreenNo); it != table.end())
        return it->second;
    return &MakeConfigScreen<TfrmCfg01>;
}

TfrmCfgBase* CreateConfigScreen(int ScreenNo, int IDM, const std::string& DE, int RR, const std::string& RD,
                                const std::string& OP, const std::string& RA, const std::string& RS,
                                const std::string& TPDK, const std::string& UN,
                                const TConfigScreenChanged& OnValueStored) {
    return ConfigScreenClass(ScreenNo)(nullptr, ScreenNo, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN, OnValueStored);
}

void RunConfigScreen(TfrmCfgBase* Screen) {
    const TUniquePtr<TfrmCfgBase> owned(Screen);
    owned->ShowModal();
}

void ShowConfigScreenOfGroup(int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                             const std::string& RA, const std::string& RS, const std::string& TPDK,
                             const std::string& UN, const TConfigScreenChanged& OnValueStored) {
    const int screenNo = LookupConfigGroup(IDM).ScreenNo;
    RunConfigScreen(CreateConfigScreen(screenNo, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN, OnValueStored));
}

void InitializeConfigScreens() {
    RegisterConfigScreenClass(0, &MakeConfigScreen<TfrmCfg01>);
    // The document modules' screens.
    RegisterConfigScreenClass(2, &MakeConfigScreen<TfrmCfg03>);
    RegisterConfigScreenClass(3, &MakeConfigScreen<TfrmCfg05>);
    RegisterConfigScreenClass(4, &MakeConfigScreen<TfrmCfg06>);
    RegisterConfigScreenClass(5, &MakeConfigScreen<TfrmCfg07>);
    RegisterConfigScreenClass(6, &MakeConfigScreen<TfrmCfg08>);
    RegisterConfigScreenClass(7, &MakeConfigScreen<TfrmCfg09>);
    RegisterConfigScreenClass(8, &MakeConfigScreen<TfrmCfg10>);
    RegisterConfigScreenClass(9, &MakeConfigScreen<TfrmCfg11>);
    RegisterConfigScreenClass(10, &MakeConfigScreen<TfrmCfg12>);
    RegisterConfigScreenClass(11, &MakeConfigScreen<TfrmCfg13>);
    RegisterConfigScreenClass(12, &MakeConfigScreen<TfrmCfg14>);
    RegisterConfigScreenClass(14, &MakeConfigScreen<TfrmCfg16>);
    RegisterConfigScreenClass(13, &MakeConfigScreen<TfrmCfg15>);
    RegisterConfigScreenClass(15, &MakeConfigScreen<TfrmCfg17>);
    RegisterConfigScreenClass(26, &MakeConfigScreen<TfrmCfg29>);
    RegisterConfigScreenClass(27, &MakeConfigScreen<TfrmCfg30>);
    RegisterConfigScreenClass(32, &MakeConfigScreen<TfrmCfg43>);
    RegisterConfigScreenClass(33, &MakeConfigScreen<TfrmCfg44>);
    RegisterConfigScreenClass(5108, &MakeConfigScreen<TfrmCfgKdIn>);
    RegisterConfigScreenClass(5109, &MakeConfigScreen<TfrmCfgPrUd>);
    RegisterConfigScreenClass(5111, &MakeConfigScreen<TfrmCfgOs>);
    RegisterConfigScreenClass(5112, &MakeConfigScreen<TfrmCfgVo>);
    RegisterConfigScreenClass(5113, &MakeConfigScreen<TfrmCfgCin>);
    RegisterConfigScreenClass(5114, &MakeConfigScreen<TfrmCfgPr>);
    RegisterConfigScreenClass(5115, &MakeConfigScreen<TfrmCfgNem>);
    RegisterConfigScreenClass(5116, &MakeConfigScreen<TfrmCfgZv>);
    for (int screenNo : {5120, 5121, 5123, 5124})
        RegisterConfigScreenClass(screenNo, &MakeConfigScreen<TfrmCfgUd>);
    RegisterConfigScreenClass(5122, &MakeConfigScreen<TfrmCfgPrUd>);
    RegisterConfigScreenClass(16, &MakeConfigScreen<TfrmCfg18>);
    // The automatic-posting screens of the groups 226 to 234, 493 and 494.
    RegisterConfigScreenClass(17, &MakeConfigScreen<TfrmCfg20>);
    RegisterConfigScreenClass(18, &MakeConfigScreen<TfrmCfg21>);
    RegisterConfigScreenClass(19, &MakeConfigScreen<TfrmCfg22>);
    RegisterConfigScreenClass(20, &MakeConfigScreen<TfrmCfg23>);
    RegisterConfigScreenClass(21, &MakeConfigScreen<TfrmCfg24>);
    RegisterConfigScreenClass(22, &MakeConfigScreen<TfrmCfg25>);
    RegisterConfigScreenClass(23, &MakeConfigScreen<TfrmCfg26>);
    RegisterConfigScreenClass(24, &MakeConfigScreen<TfrmCfg27>);
    RegisterConfigScreenClass(25, &MakeConfigScreen<TfrmCfg28>);
    RegisterConfigScreenClass(28, &MakeConfigScreen<TfrmCfg31>);
    RegisterConfigScreenClass(29, &MakeConfigScreen<TfrmCfg32>);
    RegisterConfigScreenClass(30, &MakeConfigScreen<TfrmCfg39>);
    ShowConfigScreenProc = &ShowConfigScreenOfGroup;
    ConfigScreenHook = &ConfigScreenOfWindow;
}

void FinalizeConfigScreens() {
    ConfigScreenHook = nullptr;
    ShowConfigScreenProc = nullptr;
    ClassTable().clear();
}
