/*
 * Lets the user pick and order the columns of a code list in a modal dialog and stores the choice
 * as one comma-separated text. RunColumnComposer fills ComposerCandidates, creates the screen,
 * hands it the parameter and shows it; LoadColumns turns the stored text and the candidates into
 * FEntries. FEntries and the items of lbVyber run in parallel: the same index means the same
 * column, so each change of order has to touch both. Toggling and moving change just this working
 * state and the sample line; OkAction writes it through SaveColumns.
 */
#include "fCfgSc04.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelFiles.h"
#include "KelLook.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "uCisEnv.h"

#include <algorithm>

std::vector<TActionCode> ComposerCandidates;

namespace {

constexpr int kTooManyColumns = 20249;

// Size is the width of a side panel and the height of a top or bottom one; with alClient it is
// ignored, since the panel takes what is left.
TPanel* PlacePanel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align, int Size) {
    auto* panel = Create<TPanel>(Owner);
    panel->SetName(Name);
    panel->SetCaption("");
    panel->SetParent(Parent);
    panel->SetBevelOuter(bvNone);
    panel->SetAlign(Align);
    if (Align == alLeft || Align == alRight)
        panel->SetWidth(Size);
    else if (Align != alClient)
        panel->SetHeight(Size);
    return panel;
}

// The kind's name as the stored text gives it: without its "ac".
std::string StoredName(TActionCode Kind) { return std::string(EnumName(Kind).substr(2)); }

std::string KindCaption(TActionCode Kind) {
    TActionCodeInfo info;
    GetActionCodeInfo(Kind, info);
    return info.Title;
}

}  // namespace

TfrmCfg04::TfrmCfg04(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg04");
    SetCaption("Sestavení číselníku");
    SetClientWidth(370);
    SetClientHeight(290);
    BuildControls();
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
}

void TfrmCfg04::BuildControls() {
    Panel3 = PlacePanel(this, pnBase, "Panel3", alTop, 20);
    lblNadpis = PlaceControl<TLabel>(this, Panel3, "lblNadpis", 17, 3, 300, 13);
    Panel4 = PlacePanel(this, pnBase, "Panel4", alLeft, 13);
    Panel2 = PlacePanel(this, pnBase, "Panel2", alBottom, 14);
    Panel1 = PlacePanel(this, pnBase, "Panel1", alRight, 40);
    Panel5 = PlacePanel(this, Panel1, "Panel5", alBottom, 185);

    struct TButtonRow {
        TKelSpeedButton** Field;
        const char* Name;
        int Top;
        TBtnActionCode Kind;
        const char* Hint;
    };
    const TButtonRow buttons[] = {
        {&btnAno, "btnAno", 32, TBtnActionCode::bacLPosun, "Posun tabulky vlevo"},
        {&btnNe, "btnNe", 55, TBtnActionCode::bacPPosun, "Posun tabulky vpravo"},
        {&btnNahru, "btnNahru", 87, TBtnActionCode::bacNahoru, "Nahoru <Alt>+<Šipka nahoru>"},
        {&btnDolu, "btnDolu", 111, TBtnActionCode::bacDolu, "Dolů <Alt>+<Šipka dolů>"},
    };
    for (const TButtonRow& row : buttons) {
        TKelSpeedButton* button = PlaceControl<TKelSpeedButton>(this, Panel5, row.Name, 8, row.Top, 23, 23);
        button->SetActionCode(row.Kind);
        button->SetHint(row.Hint);
        *row.Field = button;
    }
    btnAno->SetEnabled(false);
    btnNe->SetEnabled(false);
    btnAno->OnClick = [this](TObject* Sender) { btnAnoClick(Sender); };
    btnNe->OnClick = [this](TObject* Sender) { btnNeClick(Sender); };
    btnNahru->OnClick = [this](TObject* Sender) { btnNahruClick(Sender); };
    btnDolu->OnClick = [this](TObject* Sender) { btnDoluClick(Sender); };

    Panel7 = PlacePanel(this, pnBase, "Panel7", alClient, 0);
    hcVis = Create<THeaderControl>(this);
    hcVis->SetName("hcVis");
    hcVis->SetParent(Panel7);
    hcVis->SetHeight(17);
    for (const auto& [text, width] : {std::pair{"Název", 200}, std::pair{"Zařadit", 100}}) {
        THeaderSection* section = hcVis->Sections()->Add();
        section->SetText(text);
        section->SetWidth(width);
    }
    hcVis->OnSectionResize = [this](THeaderControl* Header, THeaderSection* Section) {
        hcVisSectionResize(Header, Section);
    };

    Panel8 = PlacePanel(this, Panel7, "Panel8", alBottom, 51);
    lbVzor = PlaceControl<TLabel>(this, Panel8, "lbVzor", 4, 8, 30, 13);
    lbVzor->SetCaption("Vzor");
    edVzor = PlaceControl<TGuptaEdit>(this, Panel8, "edVzor", 1, 24, 302, 19);
    edVzor->SetTabStop(false);

    lbVyber = Create<TListBox>(this);
    lbVyber->SetName("lbVyber");
    lbVyber->SetParent(Panel7);
    lbVyber->SetAlign(alClient);
    // With owner drawing, lbVyberDrawItem paints both columns; the item text itself holds just the
    // column title.
    lbVyber->SetStyle(lbOwnerDrawFixed);
    lbVyber->SetItemHeight(13);
    lbVyber->SetMultiSelect(true);
    lbVyber->SetDragMode(dmAutomatic);
    lbVyber->OnDblClick = [this](TObject* Sender) { lbVyberDblClick(Sender); };
    lbVyber->OnDrawItem = [this](TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
        lbVyberDrawItem(Control, Index, Rect, State);
    };
    lbVyber->OnDragOver = [this](TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
        lbVyberDragOver(Sender, Source, X, Y, State, Accept);
    };
    lbVyber->OnDragDrop = [this](TObject* Sender, TObject* Source, int X, int Y) {
        lbVyberDragDrop(Sender, Source, X, Y);
    };
}

void TfrmCfg04::FormCreate(TObject* Sender) {
    NoScale = true;
    TFrmBase::FormCreate(Sender);
    lbVyber->SetItemHeight(ScalePixels(13));
}

void TfrmCfg04::SetListParam(PIDG Descriptor) { FParam = Descriptor; }

// LoadColumns runs first because it can throw: the Ano and Ne buttons, disabled in BuildControls,
// then stay off. The sample needs the finished entries.
void TfrmCfg04::LoadValues() {
    LoadColumns();
    btnAno->SetEnabled(true);
    btnNe->SetEnabled(true);
    SetEditReadOnly(edVzor, true);
    UpdateSample();
    if (lbVyber->CanFocus())
        lbVyber->SetFocus();
}

// Appends to FEntries and to the list together to keep their indexes equal. A 14th entry throws
// and leaves the first 13 in place with FCut set, so that OkAction does not replace the stored
// text with a part of it.
void TfrmCfg04::AddEntry(TActionCode Kind, bool Included) {
    if (EntryCount() >= MaxComposerColumns) {
        // What was loaded is not the stored text: OK stays off for this opening.
        FCut = true;
        btnOk->SetEnabled(false);
        throw EKel(kTooManyColumns);
    }
    FEntries.push_back({Kind, Included});
    lbVyber->Items()->Add(KindCaption(Kind));
}

// Stored columns come first, in stored order and shown; candidates missing from them follow as not
// shown. With "MESTO,AD" stored, the address book opens with MESTO and AD on Ano, then its other
// eleven columns on Ne.
void TfrmCfg04::LoadColumns() {
    FEntries.clear();
    lbVyber->Items()->Clear();
    FCut = false;
    const std::string text = ScreenParam(FParam).GetLongText(0);
    // With nothing stored, the candidates are offered in their given order as not shown, so the
    // user has to include one before OK succeeds.
    if (ListItemCount(',', text) == 0) {
        if (static_cast<int>(ComposerCandidates.size()) > MaxComposerColumns) {
            FCut = true;
            btnOk->SetEnabled(false);
            throw EKel(kTooManyColumns);
        }
        for (TActionCode kind : ComposerCandidates)
            AddEntry(kind, false);
        return;
    }
    for (int i = 0, n = ListItemCount(',', text); i < n; ++i) {
        std::string item;
        GetListItem(i, ',', text, item);
        const int kind = ActionCodeValue("ac" + item);
        // A name that matches no known kind is skipped, and so it is missing from the next text
        // stored.
        if (kind < 0)
            continue;
        AddEntry(static_cast<TActionCode>(kind), true);
    }
    for (TActionCode kind : ComposerCandidates) {
        const bool added = std::any_of(FEntries.begin(), FEntries.end(),
                                       [kind](const TEntry& entry) { return entry.Kind == kind; });
        if (!added)
            AddEntry(kind, false);
    }
}

bool TfrmCfg04::SaveColumns() {
    std::string text;
    for (const TEntry& entry : FEntries)
        if (entry.Included)
            text += (text.empty() ? "" : ",") + StoredName(entry.Kind);
    // Nothing is written when no entry is included, so the former choice stays stored; OkAction
    // turns the false into a message.
    if (text.empty())
        return false;
    ScreenParam(FParam).SetLongText(0, text);
    if (OnValueStored)
        OnValueStored(FParam);
    return true;
}

// Both refusals return before the base call, which comes last. FCut is tested here as well as
// disabling btnOk, so a call that does not come from the button cannot store a cut list either.
void TfrmCfg04::OkAction() {
    if (FCut)
        return;
    if (!SaveColumns()) {
        ShowMessageDlg("Nejméně jeden název nastavite na ANO!", "", TMsgDlgType::mtError, 0, {TMsgDlgBtn::mbOK});
        return;
    }
    if (TCiselnikEnvironment* environment = CiselnikEnvironment()) {
        if (FParam->Id == 131)
            environment->ReloadList("AD");
        else if (FParam->Id == 158)
            environment->ReloadList("SKLKARS");
    }
    TfrmCfgBase::OkAction();
}

// Joins the titles of the included entries in list order, while the stored text holds the kind
// names. It has to run after each change of a flag or of the order.
void TfrmCfg04::UpdateSample() {
    std::string sample;
    for (int i = 0; i < EntryCount(); ++i)
        if (FEntries[static_cast<std::size_t>(i)].Included)
            sample += (sample.empty() ? "" : ",") + lbVyber->Items()->Get(i);
    edVzor->SetText(sample);
}

// An index outside the list throws. Only the sample is refreshed here; callers invalidate the list
// box to redraw the Ano or Ne column.
void TfrmCfg04::ToggleEntry(int Index) {
    TEntry& entry = FEntries.at(static_cast<std::size_t>(Index));
    entry.Included = !entry.Included;
    UpdateSample();
}

void TfrmCfg04::SetSelectedIncluded(bool Included) {
    for (int i = 0; i < EntryCount(); ++i)
        if (lbVyber->Selected(i) && FEntries[static_cast<std::size_t>(i)].Included != Included)
            ToggleEntry(i);
    lbVyber->Invalidate();
}

void TfrmCfg04::btnAnoClick(TObject*) { SetSelectedIncluded(true); }
void TfrmCfg04::btnNeClick(TObject*) { SetSelectedIncluded(false); }

void TfrmCfg04::lbVyberDblClick(TObject*) {
    const int index = lbVyber->ItemIndex();
    if (index < 0 || index >= EntryCount())
        return;
    ToggleEntry(index);
    lbVyber->Invalidate();
}

// The list forgets every selection when its items change: the selection
// moves with the entries, as the entries between the two places shift.
void TfrmCfg04::MoveEntry(int From, int To) {
    std::vector<bool> selected(static_cast<std::size_t>(EntryCount()));
    for (int i = 0; i < EntryCount(); ++i)
        selected[static_cast<std::size_t>(i)] = lbVyber->Selected(i);
    // Erasing first makes To the final index in both directions: in A,B,C,D, From 0 and To 2 give
    // B,C,A,D.
    const auto move = [From, To](auto& items) {
        auto value = items[static_cast<std::size_t>(From)];
        items.erase(items.begin() + From);
        items.insert(items.begin() + To, value);
    };
    move(FEntries);
    move(selected);
    lbVyber->Items()->Move(From, To);
    for (int i = 0; i < EntryCount(); ++i)
        if (selected[static_cast<std::size_t>(i)])
            lbVyber->SetSelected(i, true);
}

// Starts at the end the entries move towards, so a moved entry does not cross another selected one
// and the gaps between them stay. In a list of eight with 2 and 3 selected, down by 3 takes 3 to 6
// first, then 2 to 5.
void TfrmCfg04::MoveSelected(bool Up, int N) {
    const int count = EntryCount();
    if (Up) {
        for (int i = 0; i < count; ++i) {
            if (!lbVyber->Selected(i))
                continue;
            // A selected entry already at the top stops the whole move, so the others do not close
            // up against it. N must not exceed the index of the first selected entry.
            if (i == 0 || N <= 0)
                break;
            MoveEntry(i, i - N);
            lbVyber->SetSelected(i, false);
            lbVyber->SetSelected(i - N, true);
        }
    } else {
        for (int i = count - 1; i >= 0; --i) {
            if (!lbVyber->Selected(i))
                continue;
            // The lowest selected entry limits the distance for all: with 8 entries, 5 selected
            // and N at 4, N becomes 2 and keeps that value for the entries above.
            if (i + N >= count)
                N = count - i - 1;
            if (i == count - 1 || N <= 0)
                break;
            MoveEntry(i, i + N);
            lbVyber->SetSelected(i, false);
            lbVyber->SetSelected(i + N, true);
        }
    }
    UpdateSample();
    lbVyber->Invalidate();
}

void TfrmCfg04::btnNahruClick(TObject*) { MoveSelected(true, 1); }
void TfrmCfg04::btnDoluClick(TObject*) { MoveSelected(false, 1); }

void TfrmCfg04::lbVyberDragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
    Accept = Source == lbVyber;
}

void TfrmCfg04::lbVyberDragDrop(TObject*, TObject* Source, int X, int Y) {
    if (Source != lbVyber)
        return;
    // The true makes ItemAtPos return -1 below the last entry, which DropOnto ignores.
    DropOnto(lbVyber->ItemAtPos({X, Y}, true));
}

// A drop onto the selected block itself, its ends included, moves nothing.
void TfrmCfg04::DropOnto(int Target) {
    if (Target < 0)
        return;
    int first = -1, last = -1;
    for (int i = 0; i < EntryCount(); ++i)
        if (lbVyber->Selected(i)) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0 || (first <= Target && Target <= last))
        return;
    // The edge of the block nearer to Target lands on it: with 2 and 3 selected, a drop on 6 moves
    // down by 3 and a drop on 0 moves up by 2.
    if (last < Target)
        MoveSelected(false, Target - last);
    else
        MoveSelected(true, first - Target);
}

void TfrmCfg04::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    if (Key == VK_UP || Key == VK_DOWN) {
        // The set must equal Alt alone; with Shift or Ctrl added nothing moves. Key is cleared so
        // that the list box does not handle the arrow as well, while a plain arrow is left for it.
        if (Shift == TShiftState{ssAlt}) {
            MoveSelected(Key == VK_UP, 1);
            Key = 0;
        }
        return;
    }
    if (Key == VK_INSERT) {
        int first = -1;
        for (int i = 0; i < EntryCount() && first < 0; ++i)
            if (lbVyber->Selected(i))
                first = i;
        if (first >= 0) {
            ToggleEntry(first);
            lbVyber->Invalidate();
            // Steps the selection down, so repeated Insert presses walk through the list; on the
            // last entry the selection stays.
            if (first < EntryCount() - 1) {
                lbVyber->SetSelected(first, false);
                lbVyber->SetSelected(first + 1, true);
            }
        }
        return;
    }
    TFrmBase::FormKeyDown(Sender, Key, Shift);
}

// Takes the column edges from the header on each draw, which is why a resize needs just a repaint.
// Widths of 200 and 100 put the second column between 200 and 300 from the row's left edge, cut
// off at its right edge.
void TfrmCfg04::lbVyberDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* canvas = lbVyber->Canvas();
    FColumn2Left = hcVis->Sections()->Items(0)->Width();
    FColumn2Right = FColumn2Left + hcVis->Sections()->Items(1)->Width();
    canvas->FillRect(Rect);
    if (Index < 0 || Index >= EntryCount())
        return;
    const bool selected = State.Contains(odSelected);
    TRect first = Rect;
    first.Right = std::min(Rect.Right, Rect.Left + FColumn2Left);
    if (!selected)
        canvas->Font()->SetColor(clBlue);
    canvas->TextRect(first, first.Left + 2, first.Top, lbVyber->Items()->Get(Index));
    const bool included = FEntries[static_cast<std::size_t>(Index)].Included;
    if (!selected)
        canvas->Font()->SetColor(included ? clGreen : clRed);
    TRect second = Rect;
    second.Left = Rect.Left + FColumn2Left;
    second.Right = std::min(Rect.Right, Rect.Left + FColumn2Right);
    canvas->TextRect(second, second.Left + 2, second.Top, included ? "Ano" : "Ne");
}

void TfrmCfg04::hcVisSectionResize(THeaderControl*, THeaderSection*) { lbVyber->Invalidate(); }

void RunColumnComposer(TfrmCfgBase* Opener, std::span<const TActionCode> Candidates, PIDG Param,
                       const std::string& Heading) {
    // The candidates and the parameter have to be in place before ShowModal, since loading uses
    // both and FParam starts as null.
    ComposerCandidates.assign(Candidates.begin(), Candidates.end());
    const TUniquePtr<TfrmCfg04> composer(Create<TfrmCfg04>(
        Opener, Opener->ScreenNo, Opener->IDM, Opener->DE, Opener->RR, Opener->RD, Opener->OP, Opener->RA, Opener->RS,
        Opener->TPDK, Opener->UN, Opener->OnValueStored));
    composer->lblNadpis->SetCaption(Heading);
    composer->SetListParam(Param);
    composer->ShowModal();
}
