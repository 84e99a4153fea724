#pragma once
// The windows a rename shows, installed for a test and answered the way a
// user would: the red warning box by its buttons, queued; the progress
// meter watched (caption, range, steps) and, when asked, stopped.

#include "Forms.h"
#include "MeRedBox.h"
#include "cCisWindows.h"
#include "fMetr.h"
#include "uCisWindows.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace testkit {

class RenameWindows {
public:
    struct Meter {
        std::string Caption;
        int Width = 0;
        int Maximum = -1;
        int Steps = 0;
    };

    RenameWindows() : FTimer(CreateUnique<TTimer>(nullptr)) {
        InstallCodeListWindows();
        FReal = CodeListWindows();
        TCodeListWindows watched = FReal;
        watched.OpenMeter = [this](TComponent* Owner, const std::string& Caption, int Width) {
            Meters.push_back({Caption, Width});
            return std::unique_ptr<TCodeListMeter>(
                std::make_unique<Watched>(*this, Meters.size() - 1, FReal.OpenMeter(Owner, Caption, Width)));
        };
        SetCodeListWindows(watched);
        FTimer->SetInterval(5);
        FTimer->SetOnTimer([this](TObject*) { AnswerBox(); });
    }
    ~RenameWindows() { RemoveCodeListWindows(); }
    RenameWindows(const RenameWindows&) = delete;
    RenameWindows& operator=(const RenameWindows&) = delete;

    // Queues the button for the next warning: true "&Ano", false "&Ne";
    // a warning with none queued gets "&Ne".
    void Answer(bool yes) { FAnswers.push_back(yes); }
    // The meter's STOP once it has moved this many steps; only the meter of
    // that caption when one is given.
    void StopAfter(int steps, std::string caption = {}) {
        FStopAfter = steps;
        FStopCaption = std::move(caption);
    }

    std::vector<std::string> Warnings;
    std::vector<Meter> Meters;

private:
    class Watched final : public TCodeListMeter {
    public:
        Watched(RenameWindows& Owner, std::size_t Index, std::unique_ptr<TCodeListMeter> Real)
            : FOwner(Owner), FIndex(Index), FReal(std::move(Real)) {}
        void SetBar(int Minimum, int Maximum, int Position) override {
            FOwner.Meters[FIndex].Maximum = Maximum;
            FReal->SetBar(Minimum, Maximum, Position);
        }
        bool StepBar(int Delta) override {
            Meter& meter = FOwner.Meters[FIndex];
            if (++meter.Steps == FOwner.FStopAfter &&
                (FOwner.FStopCaption.empty() || FOwner.FStopCaption == meter.Caption))
                for (int i = 0; i < Screen->FormCount(); ++i)
                    if (auto* form = dynamic_cast<TMetr*>(Screen->Forms(i)))
                        form->btnStopClick(nullptr);
            return FReal->StepBar(Delta);
        }

    private:
        RenameWindows& FOwner;
        std::size_t FIndex;
        std::unique_ptr<TCodeListMeter> FReal;
    };

    void AnswerBox() {
        TMessRedBox* box = MessRedBoxForm();
        if (!box || !box->Visible())
            return;
        Warnings.push_back(box->MessageText);
        const bool yes = !FAnswers.empty() && FAnswers.front();
        if (!FAnswers.empty())
            FAnswers.pop_front();
        (yes ? box->btnAno : box->btnNe)->Click();
    }

    TCodeListWindows FReal;
    TUniquePtr<TTimer> FTimer;
    std::deque<bool> FAnswers;
    int FStopAfter = -1;
    std::string FStopCaption;
};

}  // namespace testkit
