// What gives the focus back to the search edit besides the grid's own
// events: the vertical scrolling of the grid and of the properties grid,
// seen by window hooks, and clicks on the detail area and the archive
// panel; and the order kinds of the payment-order types, which set the
// list's condition.
#include "fCisZobr.h"

#include "CGDataS.h"
#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "PlaceControl.h"
#include "RxWindowHook.h"
#include "StdCtrls.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

namespace {

constexpr int kOrderKindsPage = 5;

// The focus returns after a click or double click on the control.
void ReturnsFocus(TControl* Control, const std::function<void()>& Return) {
    Control->OnClick = [Return](TObject*) { Return(); };
    Control->OnDblClick = [Return](TObject*) { Return(); };
}

}  // namespace

void TfZobrazeniCiselnikuA::BuildDetailFocus() {
    WindowHook = Create<TRxWindowHook>(this);
    WindowHook->SetWinControl(grCiselnik);
    WindowHook->AfterMessage = [this](TObject*, TMessage& Msg, bool&) {
        if (Msg.Msg != WM_VSCROLL)
            return;
        SyncSearchEdit();
        ReturnFocus();
    };
    rxVlastnosti = Create<TRxWindowHook>(this);
    rxVlastnosti->SetWinControl(grHOVLAD);
    rxVlastnosti->AfterMessage = [this](TObject*, TMessage& Msg, bool&) {
        if (Msg.Msg == WM_VSCROLL)
            ReturnFocus();
    };

    TPage* orders = nbDetail->Pages(kOrderKindsPage);
    rbTuzem = PlaceControl<TRadioButton>(this, orders, "rbTuzem", 8, 8, 160, 17);
    rbTuzem->SetCaption("Tuzemské příkazy");
    rbTuzem->SetChecked(true);
    rbZahranicni = PlaceControl<TRadioButton>(this, orders, "rbZahranicni", 8, 28, 160, 17);
    rbZahranicni->SetCaption("Zahraniční příkazy");
    for (TRadioButton* button : {rbTuzem, rbZahranicni})
        button->OnClick = [this](TObject* Sender) { rbKDCLClick(Sender); };

    const std::function<void()> returnFocus = [this] { ReturnFocus(); };
    ReturnsFocus(nbDetail, returnFocus);
    ReturnsFocus(grHOVLAD, returnFocus);
    ReturnsFocus(pArchiv, returnFocus);
    for (int page = 0; page < nbDetail->PageCount(); ++page) {
        TPage* shown = nbDetail->Pages(page);
        // The pages fill the notebook: a click on it lands on them.
        ReturnsFocus(shown, returnFocus);
        for (int i = 0; i < shown->ControlCount(); ++i) {
            TControl* control = shown->Controls(i);
            if (dynamic_cast<TCustomLabel*>(control))
                ReturnsFocus(control, returnFocus);
            // The labels of the address page's bottom panel.
            if (auto* panel = dynamic_cast<TPanel*>(control))
                for (int j = 0; j < panel->ControlCount(); ++j)
                    if (dynamic_cast<TCustomLabel*>(panel->Controls(j)))
                        ReturnsFocus(panel->Controls(j), returnFocus);
        }
    }
}

void TfZobrazeniCiselnikuA::rbKDCLClick(TObject*) {
    if (rbTuzem->Checked())
        FCiselnik->SetWhere(" KDCL IS NULL OR KDCL = 'B'");
    else if (rbZahranicni->Checked())
        FCiselnik->SetWhere(" KDCL = 'B'");
    else
        FCiselnik->SetWhere("");
    if (RebindList())
        BuildColumns();
    ReturnFocus();
}
