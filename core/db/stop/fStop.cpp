/*
 * Builds the stop window and makes it available to the queries through StopWindowFactory. A query
 * reaches the form through the TQueryStopWindow adapter: WaitForStart tells whether the window is
 * needed at all, ShowStopModal then runs it. Two flags carry the state: the timer sets TimerFired,
 * and WM_STATEMENTENDED sets Finished. The STOP button merely ends the modal loop, so breaking the
 * statement is left to the caller.
 */
#include "fStop.h"

#include "CQueryZ_thread.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"

#include <memory>

namespace {

TLabel* PlaceLabel(TfrmStop* form, const char* name, int left, int top, const std::string& caption, TColor color,
                   TFontStyles style) {
    // The empty size is filled in by AutoSize once font and caption are set.
    auto* label = PlaceControl<TLabel>(form, form, name, Bounds(left, top, 0, 0));
    label->SetAutoSize(true);
    label->Font()->SetColor(color);
    label->Font()->SetStyle(style);
    label->SetCaption(caption);
    return label;
}

// The query's view of its window.
class TStopWindow : public TQueryStopWindow {
public:
    // The form has no owner, so it lives exactly as long as this adapter.
    TStopWindow() : FForm(CreateUnique<TfrmStop>(nullptr)) {}
    HWND StopHandle() override { return FForm->Handle(); }
    bool WaitForStart() override { return FForm->WaitForStart(); }
    int ShowStopModal() override { return FForm->ShowModal(); }
    void SetStopModalResult(int Value) override { FForm->SetModalResult(Value); }

private:
    TUniquePtr<TfrmStop> FForm;
};

std::unique_ptr<TQueryStopWindow> MakeStopWindow(TGuptaQueryZakl& /*Query*/) {
    return std::make_unique<TStopWindow>();
}

}  // namespace

void InitializeStopWindow() { StopWindowFactory = &MakeStopWindow; }

TfrmStop::TfrmStop(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmStop");
    SetCaption("Server process");
    SetBorderIcons({});
    SetClientSize(254, 121);
    SetColor(cl3DLight);
    SetPosition(poScreenCenter);
    SetScaled(false);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);

    Bevel1 = PlaceControl<TBevel>(this, this, "Bevel1", Bounds(3, 5, 248, 44));
    Bevel1->SetShape(bsBottomLine);
    Bevel1->SetStyle(bsRaised);
    Label1 = PlaceLabel(this, "Label1", 8, 7, "Čekejte prosím, server pracuje.", clBlack, {fsBold});
    Label1->Font()->SetHeight(-13);
    Label5 = PlaceLabel(this, "Label5", 10, 26, "Dobu čekání nelze stanovit.", clWindowText, {});
    Label2 = PlaceLabel(this, "Label2", 11, 61, "Tlačítko STOP:", clRed, {fsBold, fsUnderline});
    btnStop = PlaceControl<TKelSpeedButton>(this, this, "btnStop", Bounds(191, 53, 48, 21));
    // As the designer stored them: the hint first, then the kind, whose
    // own hint and hint display take its place.
    btnStop->SetHint("Přerušení serveru");
    btnStop->SetActionCode(TBtnActionCode::bacStop);
    btnStop->OnClick = Handler(this, &TfrmStop::btnStopClick);
    Label4 = PlaceLabel(this, "Label4", 22, 79, "Zruší provedené změny a aplikace se restartuje.", clRed, {});
    Label3 = PlaceLabel(this, "Label3", 23, 95, "Použijte jenom v krajním případě !", clRed, {});

    // The four seconds run from the making of the window, not from its showing.
    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");
    Timer1->SetInterval(4000);
    Timer1->SetOnTimer(Handler(this, &TfrmStop::Timer1Timer));
}

void TfrmStop::Timer1Timer(TObject* /*Sender*/) { TimerFired = true; }

void TfrmStop::btnStopClick(TObject* /*Sender*/) { SetModalResult(2); }

void TfrmStop::WndProc(TMessage& message) {
    // The answer tells the sender whether the timer had fired before the statement ended.
    if (message.Msg == WM_STATEMENTENDED) {
        Finished = true;
        message.Result = TimerFired ? 1 : 0;
        return;
    }
    TForm::WndProc(message);
}

bool TfrmStop::WaitForStart() {
    for (;;) {
        TMsg msg;
        // The filter leaves mouse, keyboard and paint messages queued, while the null window lets
        // timers of other windows run too.
        while (PeekMessage(msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
            DispatchMessage(msg);
        // Checked before TimerFired, so a statement that ends in the same round as the tick shows
        // no window.
        if (Finished)
            return false;
        if (TimerFired)
            return true;
        // The statement's hand-over marks the window finished from here.
        AwaitHandOver();
    }
}
