/*
 * Connects the layers beneath to the shell by handing them functions to call, all installed by one
 * call of InitializeShell.
 */
#include "uShellInit.h"

#include "FFrmBase.h"
#include "Grids_.h"
#include "KelScreen.h"
#include "cMOQuery.h"
#include "cHint.h"
#include "fRedBox2.h"

void InstallGridHintBubble() {
    // ShowHintBubble gets the kind as a Byte, so values from 0 to 255 pass unchanged.
    SetGridHintBubbleHooks({[](TWinControl* Control, int Kind) { ShowHintBubble(Control, static_cast<Byte>(Kind)); },
                            [] { HideHintBubble(); }});
}

void InstallMemQueryWindowHooks() {
    MemQueryHourglassHook = &SetHourglass;
    AfterFilterDialogHook = &ResendActiveModuleWindowSize;
}

void InitializeShell() {
    InstallRedBoxHook();
    InitializeModuleWindows();
    InstallGridHintBubble();
    InstallMemQueryWindowHooks();
}
