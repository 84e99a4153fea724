#pragma once
// TfrmStop, the stop window of a statement running on the statement thread:
// made with the statement, shown when it still runs after four seconds,
// closed by the statement's end (modal result 1) or by STOP (2).

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <string>

class TKelSpeedButton;

class TfrmStop : public TForm {
public:
    explicit TfrmStop(TComponent* AOwner);

    TBevel* Bevel1;
    TLabel* Label1;
    TLabel* Label5;
    TLabel* Label2;
    TKelSpeedButton* btnStop;
    TLabel* Label4;
    TLabel* Label3;
    TTimer* Timer1;

    void Timer1Timer(TObject* Sender);
    void btnStopClick(TObject* Sender);
    // Takes and runs the waiting timer messages, and nothing else, until the
    // statement ended (false) or the timer fired (true). Between rounds it
    // sleeps on the hand-over instead of spinning.
    bool WaitForStart();

    bool TimerFired = false;
    bool Finished = false;

protected:
    void WndProc(TMessage& message) override;
};

// The stop windows of the queries come from this unit from now on; part of
// the program's start.
void InitializeStopWindow();
