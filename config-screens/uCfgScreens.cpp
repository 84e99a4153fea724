/*
 * Leads from a configuration group to its screen and runs that screen modally. The start checks
 * the group table, fills the map of screen numbers and factories from it, and sets the two
 * procedure variables through which the screens are opened. A call then takes the screen number
 * from the group table, the factory from the map and the new screen from the factory. The end of
 * the program clears the variables and the map again.
 */
#include "uCfgScreens.h"

#include "FCFGSC43.h"
#include "FFrmBase.h"
#include "KelErrors.h"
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
#include "fCfgUct.h"
#include "fCfgUd.h"
#include "fCfgZv.h"
#include "fZCfgScr.h"

#include <map>

namespace {

// The factory of a class as a constant, so that it can stand in a constexpr table row.
template <class T>
constexpr TConfigScreenFactory Screen = &MakeConfigScreen<T>;

// The order of the rows matters: the lookup takes the first match, and a row without group ids
// matches everything, so no row after it is reached.
constexpr TConfigGroupRow kGroupTable[] = {
#include "uCfgScreens_groups.inc"
};

// The map is built on the first call, so its use does not depend on the order in which static
// objects are initialized.
std::map<int, TConfigScreenFactory>& ClassTable() {
    static std::map<int, TConfigScreenFactory> table;
    return table;
}

// Counts up to the first empty name, or all nine when none is empty.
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
        // An empty first id marks the row for any other group.
        if (row.GroupIds[0] == 0)
            return {row.ScreenNo, row.Classes[0]};
        for (std::size_t i = 0; i < row.GroupIds.size() && row.GroupIds[i] != 0; ++i) {
            if (row.GroupIds[i] != GroupId)
                continue;
            if (row.ScreenNo == TConfigGroupRow::kScreenOfGroupId)
                return {GroupId, row.Classes[0]};
            // With ScreenNo 40 and three classes, the third group id (i = 2) gets screen 42 and
            // the third class. With a single class all three would get screen 40.
            if (ClassCount(row) > 1)
                return {row.ScreenNo + static_cast<int>(i), row.Classes[i]};
            return {row.ScreenNo, row.Classes[0]};
        }
    }
    return {0, "TfrmCfg01"};
}

// A second registration under the same number replaces the first.
void RegisterConfigScreenClass(int ScreenNo, TConfigScreenFactory Factory) { ClassTable()[ScreenNo] = Factory; }

// The whole table is checked before a class is registered: a refused table
// leaves the class table as it was.
void RegisterConfigGroupTable(std::span<const TConfigGroupRow> Table) {
    struct TNumbered {
        std::string_view ClassName;
        TConfigScreenFactory Factory;
    };
    // Collects the result apart from the class table, so an error thrown halfway changes nothing
    // there.
    std::map<int, TNumbered> numbered;
    for (const TConfigGroupRow& row : Table) {
        const int classes = ClassCount(row);
        const std::string where = std::to_string(row.GroupIds[0]) + ": ";
        if (classes == 0)
            throw EKel(errCfgScreenWithoutFactory, where);
        // Compares both ways: a class needs a factory, and a factory beyond the last class is
        // refused too.
        for (std::size_t i = 0; i < row.Factories.size(); ++i)
            if ((static_cast<int>(i) < classes) != (row.Factories[i] != nullptr))
                throw EKel(errCfgScreenWithoutFactory, where + std::string(row.Classes[i]));
        // Each group's screen number and class, as LookupConfigGroup gives them.
        auto add = [&](int Number, std::size_t Class) {
            // Reached when a row has several classes but fewer than its group ids: with three ids
            // and two classes, index 2 is refused.
            if (static_cast<int>(Class) >= classes)
                throw EKel(errCfgScreenWithoutFactory, where + std::to_string(Number));
            const TNumbered screen{row.Classes[Class], row.Factories[Class]};
            // An existing entry is not overwritten. Groups may share a number as long as both the
            // class name and the factory agree.
            const auto [it, added] = numbered.emplace(Number, screen);
            if (!added && (it->second.ClassName != screen.ClassName || it->second.Factory != screen.Factory))
                throw EKel(errCfgScreenTwoClasses, std::to_string(Number) + ": " + std::string(it->second.ClassName) +
                                                       ", " + std::string(screen.ClassName));
        };
        if (row.GroupIds[0] == 0)
            add(row.ScreenNo, 0);
        for (std::size_t i = 0; i < row.GroupIds.size() && row.GroupIds[i] != 0; ++i) {
            if (row.ScreenNo == TConfigGroupRow::kScreenOfGroupId)
                add(row.GroupIds[i], 0);
            else if (classes > 1)
                add(row.ScreenNo + static_cast<int>(i), i);
            else
                add(row.ScreenNo, 0);
        }
    }
    for (const auto& [number, screen] : numbered)
        RegisterConfigScreenClass(number, screen.Factory);
}

bool HasConfigScreenClass(int ScreenNo) { return ClassTable().contains(ScreenNo); }

TConfigScreenFactory ConfigScreenClass(int ScreenNo) {
    // Searching with find does not insert an entry, as the index operator would, so
    // HasConfigScreenClass stays correct.
    const auto& table = ClassTable();
    if (auto it = table.find(ScreenNo); it != table.end())
        return it->second;
    return &MakeConfigScreen<TfrmCfg01>;
}

TfrmCfgBase* CreateConfigScreen(int ScreenNo, int IDM, const std::string& DE, int RR, const std::string& RD,
                                const std::string& OP, const std::string& RA, const std::string& RS,
                                const std::string& TPDK, const std::string& UN,
                                const TConfigScreenChanged& OnValueStored) {
    // Without an owner nothing else frees the screen, so the caller must, as RunConfigScreen does.
    return ConfigScreenClass(ScreenNo)(nullptr, ScreenNo, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN, OnValueStored);
}

void RunConfigScreen(TfrmCfgBase* Screen) {
    const TUniquePtr<TfrmCfgBase> owned(Screen);
    owned->ShowModal();
}

void ShowConfigScreenOfGroup(int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                             const std::string& RA, const std::string& RS, const std::string& TPDK,
                             const std::string& UN, const TConfigScreenChanged& OnValueStored) {
    // Only the number is taken from the lookup; the class comes from the registered factory.
    const int screenNo = LookupConfigGroup(IDM).ScreenNo;
    RunConfigScreen(CreateConfigScreen(screenNo, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN, OnValueStored));
}

void InitializeConfigScreens() {
    CheckCfgUctMembers();
    // Both checks come before the procedure variables are set, so an error here leaves them as
    // they were.
    RegisterConfigGroupTable(kGroupTable);
    ShowConfigScreenProc = &ShowConfigScreenOfGroup;
    ConfigScreenHook = &ConfigScreenOfWindow;
}

void FinalizeConfigScreens() {
    // The ways in are closed before the table is emptied, so no call through them can find it
    // empty and get the placeholder.
    ConfigScreenHook = nullptr;
    ShowConfigScreenProc = nullptr;
    ClassTable().clear();
}
