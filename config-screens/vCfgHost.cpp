/*
 * Lends the panel of a hidden form to a screen while the host keeps a pointer to both. Attach
 * registers the host for their removal notices, Notification clears the pointer of whichever goes
 * first, and the destructor works on what is still set.
 */
#include "vCfgHost.h"

#include "ExtCtrls.h"
#include "FFrmBase.h"

TCfgPanelHost::TCfgPanelHost(TComponent* AOwner) : TComponent(AOwner) {}

TCfgPanelHost::~TCfgPanelHost() {
    if (FForm) {
        if (FPanel)
            FPanel->SetParent(FForm);
        TFrmBase* form = FForm;
        // Both fields are emptied before Free, so removal notices sent while the form goes match
        // nothing in Notification.
        FForm = nullptr;
        FPanel = nullptr;
        form->Free();
    }
}

void TCfgPanelHost::Attach(TFrmBase* Form, TPanel* Panel, TWinControl* Parent, int Left, int Top, int Width,
                           int Height) {
    FForm = Form;
    FForm->SetVisible(false);
    FForm->FreeNotification(this);
    FPanel = Panel;
    FPanel->FreeNotification(this);
    FPanel->SetParent(Parent);
    if (Left > 0)
        FPanel->SetLeft(Left);
    if (Top > 0)
        FPanel->SetTop(Top);
    if (Width > 0)
        FPanel->SetWidth(Width);
    if (Height > 0)
        FPanel->SetHeight(Height);
}

// A parent that goes first takes the panel with it.
void TCfgPanelHost::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FPanel)
        FPanel = nullptr;
    if (AComponent == FForm)
        FForm = nullptr;
}
