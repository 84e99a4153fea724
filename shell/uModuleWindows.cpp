#include "uModuleWindows.h"

#include "FFrmBase.h"
#include "Forms.h"
#include "Menus.h"

// The frame's bar shows the active child's menu merged into its own, and the
// window menu lists the children after its items.
void MergeChildMenus(TCustomForm* Frame, TMenuItem* WindowMenu) {
    if (!WindowMenu)
        return;
    Frame->SetWindowMenu(WindowMenu);
    WindowMenu->SetEnabled(Frame->MDIChildCount() > 0);
}

void NotifyModuleWindows(TParamChanged Kind) {
    const int count = Screen->FormCount();
    for (int i = 0; i < count && i < Screen->FormCount(); ++i)
        if (auto* form = dynamic_cast<TFrmBase*>(Screen->Forms(i)))
            form->ConfigChanged(Kind);
}

void BarcodeToActiveWindow(const std::string& Code) {
    if (auto* form = dynamic_cast<TFrmBase*>(Screen->ActiveForm()))
        form->BarcodeRead(Code);
}
