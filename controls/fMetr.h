#pragma once
// The progress meter: a small window on top of the others with up to four
// bars, a line of text and STOP, driven by a long operation from its own
// loop. While it is up the windows behind it are disabled.

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Timers.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TFreeWatch;

inline constexpr Cardinal kMetrRepaintMs = 50;

class TMetr : public TForm {
public:
    explicit TMetr(TComponent* AOwner);
    ~TMetr() override;

    TPanel* pAll;
    TPanel* Panel1;
    TPanel* Panel3;
    TPanel* Panel4;
    TPanel* Panel6;
    TPanel* pStop;
    TProgressBar* Metr1;
    TProgressBar* Metr2;
    TProgressBar* Metr3;
    TProgressBar* Metr4;
    TLabel* lbl;
    TButton* btnSTOP;

    TComponent* OwnerForm = nullptr;
    bool Stopped = false;
    bool OwnerOnly = false;
    std::array<int, 4> BarMax{};
    std::array<int, 4> BarPos{};
    bool ConfirmStop = false;

    // A bar's range and position. Bars are 1 to 4; another number moves
    // Metr1 and is not stored.
    void SetBar(Byte bar, int minimum, int maximum, int position);
    // Moves the bar on, lets waiting messages run (STOP among them) and
    // answers whether to go on. The bar is drawn at most once a
    // kMetrRepaintMs: a step within that time is shown when it ends, a
    // step to either end of the range at once.
    bool StepBar(Byte bar, int delta);
    // Ends the meter: the windows it disabled are enabled again and it is
    // freed. Only the operation ends it; other closes are refused.
    void Close();

    void btnStopClick(TObject* Sender);
    void btnSTOPKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);

    // The windows the meter disabled, to be enabled again, in that order.
    void DisableWindows();
    void EnableWindows();

private:
    TProgressBar* Bar(Byte bar) const;
    int Shown(Byte bar) const;
    void ShowPosition(Byte bar);
    void ShowStep(Byte bar);
    void RepaintTimer(TObject* Sender);
    // Runs while steps are held back; each turn shows the held ones.
    TTimer* FRepaintTimer;
    std::array<bool, 4> FHeld{};
    std::vector<std::unique_ptr<TFreeWatch>> FDisabled;
    bool FClosingByOperation = false;
};

// Makes and shows the meter: bars 1 to 4 set the height (112, 144, 176 or
// 208 pixels; others keep the designed one), width the width; without STOP
// the window is shorter by the STOP strip. ShowMetr disables the main form
// and every module window; ShowMetrForOwner only the owner, when a form.
TMetr* ShowMetr(TComponent* owner, Byte bars, const std::string& caption, int width, bool showStop, bool confirmStop);
TMetr* ShowMetrForOwner(TComponent* owner, Byte bars, const std::string& caption, int width, bool showStop,
                        bool confirmStop);

// Holds a meter for an operation and closes it when the operation ends,
// also when it raises; a meter freed meanwhile (with its owner) is left alone.
class TMetrGuard {
public:
    explicit TMetrGuard(TMetr* metr);
    ~TMetrGuard();
    TMetrGuard(const TMetrGuard&) = delete;
    TMetrGuard& operator=(const TMetrGuard&) = delete;

    TMetr* Get() const;
    TMetr* operator->() const { return Get(); }
    // Closes the meter now.
    void Close();

private:
    std::unique_ptr<TFreeWatch> FWatch;
};
