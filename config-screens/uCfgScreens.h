#pragma once
// The screen registry behind TConfig::ShowConfigScreen: the group table
// (group id -> screen number -> screen class and the factory of the class),
// the class table that the start fills from it (screen number -> factory),
// the modal run, and the configuration screens' part of the program's start.

#include "cConfigScreen.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

class TComponent;
class TfrmCfgBase;

// Makes the screen of a screen number with the arguments of
// TfrmCfgBase's CreateScreen.
using TConfigScreenFactory = TfrmCfgBase* (*)(TComponent* AOwner, int ScreenNo, int IDM, const std::string& DE,
                                              int RR, const std::string& RD, const std::string& OP,
                                              const std::string& RA, const std::string& RS,
                                              const std::string& TPDK, const std::string& UN,
                                              const TConfigScreenChanged& OnValueStored);
template <class T>
TfrmCfgBase* MakeConfigScreen(TComponent* AOwner, int ScreenNo, int IDM, const std::string& DE, int RR,
                              const std::string& RD, const std::string& OP, const std::string& RA,
                              const std::string& RS, const std::string& TPDK, const std::string& UN,
                              const TConfigScreenChanged& OnValueStored);

// One row of the registry: group ids, screen number, and the class of the
// screen with the factory that makes it. A row of several group ids and one
// class gives every group that class and the row's screen number; a row
// with one class per group id gives them the screen numbers from ScreenNo
// on, in the same order. A row without group ids stands for every other
// group.
struct TConfigGroupRow {
    static constexpr int kScreenOfGroupId = -1;         // the screen number is the group id
    std::array<int, 9> GroupIds = {};                   // 0 after the last
    int ScreenNo;
    std::array<std::string_view, 9> Classes = {};       // empty after the last
    std::array<TConfigScreenFactory, 9> Factories = {};  // one per class
};

// The start's refusals of a registry table.
inline constexpr int errCfgScreenWithoutFactory = 29101;  // a class without its factory, or the reverse
inline constexpr int errCfgScreenTwoClasses = 29102;      // two classes under one screen number

// The table as the registry reads it, every row and the closing "any other".
std::span<const TConfigGroupRow> ConfigGroupTable();

// What the table gives a group id: 0 and "TfrmCfg01" for one it lacks.
struct TConfigGroupEntry {
    int ScreenNo;
    std::string_view ClassName;
};
TConfigGroupEntry LookupConfigGroup(int GroupId);

// The class table: filled from the registry by InitializeConfigScreens; a
// screen number without a class of its own opens the placeholder TfrmCfg01.
void RegisterConfigScreenClass(int ScreenNo, TConfigScreenFactory Factory);
// Checks a registry table whole, then registers the factory of every class
// under its screen numbers: EKel 29101 for a class without its factory,
// 29102 for two classes under one number; a refused table registers nothing.
void RegisterConfigGroupTable(std::span<const TConfigGroupRow> Table);
TConfigScreenFactory ConfigScreenClass(int ScreenNo);
bool HasConfigScreenClass(int ScreenNo);

// TConfig.ShowConfigScreen's steps: the screen number of the group, the
// screen of that number created without owner with the arguments handed
// on unchanged, and the modal run, which frees the screen in every case.
// An error of the construction reaches the caller.
void ShowConfigScreenOfGroup(int IDM, const std::string& DE, int RR, const std::string& RD, const std::string& OP,
                             const std::string& RA, const std::string& RS, const std::string& TPDK,
                             const std::string& UN, const TConfigScreenChanged& OnValueStored);
TfrmCfgBase* CreateConfigScreen(int ScreenNo, int IDM, const std::string& DE, int RR, const std::string& RD,
                                const std::string& OP, const std::string& RA, const std::string& RS,
                                const std::string& TPDK, const std::string& UN,
                                const TConfigScreenChanged& OnValueStored);
// Shows the screen modally and frees it, also when an error leaves the run.
void RunConfigScreen(TfrmCfgBase* Screen);

// The start: the posting screens' cells checked (EKel 29103), the class
// table from the registry (29101, 29102), the configuration object's registry entry
// (ShowConfigScreenProc) and the module windows' F9 (ConfigScreenHook).
// Called by the program's start, never by a static initializer.
void InitializeConfigScreens();
// Empties both procedure variables and the class table.
void FinalizeConfigScreens();

#include "Classes.h"

template <class T>
TfrmCfgBase* MakeConfigScreen(TComponent* AOwner, int ScreenNo, int IDM, const std::string& DE, int RR,
                              const std::string& RD, const std::string& OP, const std::string& RA,
                              const std::string& RS, const std::string& TPDK, const std::string& UN,
                              const TConfigScreenChanged& OnValueStored) {
    return Create<T>(AOwner, ScreenNo, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN, OnValueStored);
}
