#include "fMetr.h"

#include "Conversions.h"
#include "FreeWatch.h"
#include "PlaceControl.h"

#include <utility>

namespace {

TPanel* Strip(TComponent* owner, TWinControl* parent, const char* name, TRect bounds, TAlign align) {
    TPanel* p = PlaceControl<TPanel>(owner, parent, name, bounds);
    p->SetBevelOuter(bvNone);
    p->SetAlign(align);
    return p;
}

TProgressBar* ProgressBar(TComponent* owner, TWinControl* parent, const char* name, int top) {
    TProgressBar* b = PlaceControl<TProgressBar>(owner, parent, name, Bounds(16, top, 330, 16));
    b->SetMin(0);
    b->SetMax(100);
    b->SetAlign(alTop);
    return b;
}

// Holds a flag set while it lives.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

TMetr* CreateMetr(TComponent* owner, Byte bars, const std::string& caption, int width, bool showStop,
                  bool confirmStop, bool ownerOnly) {
    TMetr* m = Create<TMetr>(owner);
    switch (bars) {
    case 1: m->SetHeight(112); break;
    case 2: m->SetHeight(144); break;
    case 3: m->SetHeight(176); break;
    case 4: m->SetHeight(208); break;
    default: break;
    }
    m->SetWidth(width);
    m->btnSTOP->SetLeft((m->Width() - m->btnSTOP->Width()) / 2 - 2);
    m->ConfirmStop = confirmStop;
    if (!showStop) {
        int strip = m->pStop->Height() - 1;
        m->pAll->SetHeight(m->pAll->Height() - strip);
        m->SetHeight(m->Height() - strip);
        m->pStop->Hide();
    }
    m->OwnerForm = owner;
    m->OwnerOnly = ownerOnly;
    m->DisableWindows();
    m->Stopped = false;
    m->SetCaption(caption);
    m->Show();
    // Painted at once: the operation's loop is what keeps it alive.
    Application->ProcessMessages();
    return m;
}

}  // namespace

TMetr::TMetr(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Metr");
    SetBorderStyle(bsSingle);
    SetBorderIcons({});
    SetClientSize(362, 205);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    OnKeyDown = Handler(this, &TMetr::FormKeyDown);
    OnClose = Handler(this, &TMetr::FormClose);
    OnCloseQuery = Handler(this, &TMetr::FormCloseQuery);

    pAll = Strip(this, this, "pAll", Bounds(0, 154, 362, 51), alBottom);
    Panel1 = Strip(this, this, "Panel1", Bounds(0, 0, 362, 154), alClient);
    Panel1->SetBorderWidth(16);
    // Bars and spacers stack from the top in the order of their tops.
    Metr1 = ProgressBar(this, Panel1, "Metr1", 16);
    Panel4 = Strip(this, Panel1, "Panel4", Bounds(16, 32, 330, 16), alTop);
    Metr2 = ProgressBar(this, Panel1, "Metr2", 48);
    Panel3 = Strip(this, Panel1, "Panel3", Bounds(16, 64, 330, 16), alTop);
    Metr3 = ProgressBar(this, Panel1, "Metr3", 80);
    Panel6 = Strip(this, Panel1, "Panel6", Bounds(16, 96, 330, 16), alTop);
    Metr4 = ProgressBar(this, Panel1, "Metr4", 112);

    pStop = Strip(this, pAll, "pStop", Bounds(0, 16, 362, 35), alBottom);
    lbl = PlaceControl<TLabel>(this, pAll, "lbl", Bounds(0, 0, 362, 16));
    lbl->SetAutoSize(false);
    lbl->SetAlign(alClient);
    lbl->SetAlignment(taCenter);
    lbl->SetCaption("");
    btnSTOP = PlaceControl<TButton>(this, pStop, "btnSTOP", Bounds(144, 4, 75, 25));
    btnSTOP->SetCaption("STOP");
    btnSTOP->SetHint("Přerušení běhu procesu");
    btnSTOP->SetDefault(true);
    btnSTOP->OnClick = Handler(this, &TMetr::btnStopClick);
    btnSTOP->OnKeyDown = Handler(this, &TMetr::btnSTOPKeyDown);

    // Shown, the window is painted whole: the steps of the timer's first
    // turn wait for it.
    FRepaintTimer = Create<TTimer>(this);
    FRepaintTimer->SetInterval(kMetrRepaintMs);
    FRepaintTimer->SetOnTimer(Handler(this, &TMetr::RepaintTimer));
}

TMetr::~TMetr() {
    // Freed with its owner before the operation closed it: the windows
    // behind it must not stay disabled.
    EnableWindows();
}

TProgressBar* TMetr::Bar(Byte bar) const {
    switch (bar) {
    case 2: return Metr2;
    case 3: return Metr3;
    case 4: return Metr4;
    default: return Metr1;
    }
}

int TMetr::Shown(Byte bar) const {
    bool stored = bar >= 1 && bar <= 4;
    int pos = stored ? BarPos[bar - 1u] : 0, max = stored ? BarMax[bar - 1u] : 0;
    // Multiply-divide in 64 bits; a maximum of 0 gives -1, shown as empty.
    int scaled = MulDiv(pos, Bar(bar)->Max(), max);
    return scaled < 0 ? 0 : scaled;
}

void TMetr::ShowPosition(Byte bar) {
    Bar(bar)->SetPosition(Shown(bar));
    if (bar >= 1 && bar <= 4)
        FHeld[bar - 1u] = false;
}

void TMetr::ShowStep(Byte bar) {
    // A bar drawn is a synchronous paint of the window: a step within the
    // time of the last one waits for it, unless it ends the range.
    if (bar >= 1 && bar <= 4 && FRepaintTimer->Enabled()) {
        TProgressBar* b = Bar(bar);
        if (int shown = Shown(bar); shown > b->Min() && shown < b->Max()) {
            FHeld[bar - 1u] = true;
            return;
        }
    }
    ShowPosition(bar);
    FRepaintTimer->SetEnabled(true);
}

void TMetr::RepaintTimer(TObject*) {
    bool held = false;
    for (Byte bar = 1; bar <= 4; ++bar)
        if (FHeld[bar - 1u]) {
            held = true;
            ShowPosition(bar);
        }
    // Idle once a whole turn went by without a step held back.
    if (!held)
        FRepaintTimer->SetEnabled(false);
}

void TMetr::SetBar(Byte bar, int minimum, int maximum, int position) {
    bool stored = bar >= 1 && bar <= 4;
    TProgressBar* b = Bar(bar);
    b->SetMin(minimum);
    if (stored)
        BarMax[bar - 1u] = maximum;
    b->SetMax(maximum);
    if (stored)
        BarPos[bar - 1u] = position;
    ShowPosition(bar);
}

bool TMetr::StepBar(Byte bar, int delta) {
    if (bar >= 1 && bar <= 4)
        BarPos[bar - 1u] += delta;
    ShowStep(bar);
    // Where a click on STOP or a key reaches the meter.
    Application->ProcessMessages();
    return !Stopped;
}

void TMetr::btnStopClick(TObject*) {
    Stopped = true;
    if (ConfirmStop &&
        Application->MessageBox("Opravdu přerušit proces ?", "Dotaz", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
            IDNO)
        Stopped = false;
}

void TMetr::btnSTOPKeyDown(TObject* Sender, Word& Key, TShiftState) {
    if (Key == VK_ESCAPE)
        btnStopClick(Sender);
}

void TMetr::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (Key == VK_F4 && Shift.Contains(ssAlt))
        Key = 0;
}

void TMetr::Close() {
    TFlagScope closing(FClosingByOperation);
    TForm::Close();
}

void TMetr::FormCloseQuery(TObject*, bool& CanClose) {
    // The window manager's close would free the meter under the operation
    // that still steps it.
    CanClose = FClosingByOperation || Application->Terminated();
}

void TMetr::FormClose(TObject*, TCloseAction& Action) {
    EnableWindows();
    Action = caFree;
}

void TMetr::DisableWindows() {
    auto disable = [this](TCustomForm* form) {
        form->SetEnabled(false);
        FDisabled.push_back(std::make_unique<TFreeWatch>(form));
    };
    TCustomForm* main = Application->MainForm();
    if (!OwnerOnly && main && main != this) {
        disable(main);
        // The module windows: every form shown besides the main form and
        // the meter, the last one first.
        for (int i = Screen->FormCount() - 1; i >= 0; --i) {
            TCustomForm* form = Screen->Forms(i);
            if (form != this && form != main && (form->Visible() || form->FormStyle() == fsMDIChild))
                disable(form);
        }
    } else if (auto* form = dynamic_cast<TCustomForm*>(OwnerForm); form && form != this) {
        disable(form);
    }
}

void TMetr::EnableWindows() {
    std::vector<std::unique_ptr<TFreeWatch>> disabled = std::move(FDisabled);
    for (const auto& watch : disabled)
        if (auto* form = dynamic_cast<TCustomForm*>(watch->Watched()))
            form->SetEnabled(true);
}

TMetr* ShowMetr(TComponent* owner, Byte bars, const std::string& caption, int width, bool showStop,
                bool confirmStop) {
    return CreateMetr(owner, bars, caption, width, showStop, confirmStop, false);
}

TMetr* ShowMetrForOwner(TComponent* owner, Byte bars, const std::string& caption, int width, bool showStop,
                        bool confirmStop) {
    return CreateMetr(owner, bars, caption, width, showStop, confirmStop, true);
}

// ---- TMetrGuard ----

TMetrGuard::TMetrGuard(TMetr* metr) : FWatch(std::make_unique<TFreeWatch>(metr)) {}

TMetrGuard::~TMetrGuard() { Close(); }

TMetr* TMetrGuard::Get() const { return static_cast<TMetr*>(FWatch->Watched()); }

void TMetrGuard::Close() {
    TMetr* metr = Get();
    if (!metr)
        return;
    // Closed once: the meter goes with the next messages.
    FWatch = std::make_unique<TFreeWatch>(nullptr);
    metr->Close();
}
