#include "uModuleWindows.h"

#include "FFrmBase.h"
#include "Forms.h"
#include "Menus.h"

std::vector<TCustomForm*> MdiChildrenOf(const TCustomForm* Frame) {
    std::vector<TCustomForm*> children;
    if (!Frame || Frame->FormStyle() != fsMDIForm)
        return children;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TCustomForm* form = Screen->Forms(i); form->FormStyle() == fsMDIChild)
            children.push_back(form);
    return children;
}

void MergeChildMenus(TCustomForm* Frame, TMenuItem* WindowMenu) {
    if (!WindowMenu)
        return;
    WindowMenu->SetEnabled(!MdiChildrenOf(Frame).empty());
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
