#include "uShellInit.h"

#include "FFrmBase.h"
#include "fRedBox2.h"

void InitializeShell() {
    InstallRedBoxHook();
    InitializeModuleWindows();
}
