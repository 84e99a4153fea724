// The tape calculator's window: its controls, its events, the decimal
// places kept in the configuration and the export into the target field.

#include "fKalk.h"

#include "CGuptaEd.h"
#include "Conversions.h"
#include "ExtCtrls.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "ImgList.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "uCfgDef_params.h"

#include <algorithm>

// Builds the calculator window in code, draws the tape and writes the selected number into a
// control of another form. The constructor creates the controls before it attaches the form
// events. Showing refills the grid from KalkLines or starts a new tape, then loads the decimal
// places, which set the column's display format. Grid rows and KalkLines records match by index,
// so the drawing handlers look up a row's operator there. Closing saves tape and places and has
// the window freed; losing the activation closes it too, unless one of its own boxes is open.
TCustomForm* KalkTargetForm = nullptr;

// Kinds change here as the user works, but Text and Current are refreshed only by SaveLines; while
// the window is open, the grid holds the valid texts.
std::vector<TInfoRec>& KalkLines() {
    static std::vector<TInfoRec> lines;
    return lines;
}

namespace {

const char* const DecimalsRangeText = "Poč. des. míst musí být nastaven v rozsahu 0 až 12.";

}  // namespace

TfrmKalk::TfrmKalk(TComponent* AOwner) : TFrmBase(AOwner, CalculatorIdm) {
    SetName("frmKalk");
    SetCaption("Kalkulačka");
    SetBorderIcons({biSystemMenu, biMaximize});
    SetBounds(Left(), Top(), 215, 300);
    BuildControls();
    // Attached after BuildControls, so the SetBounds above cannot run FormResize before the grid
    // exists.
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnDeactivate = [this](TObject* Sender) { FormDeactivate(Sender); };
    OnResize = [this](TObject* Sender) { FormResize(Sender); };
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    OnKeyPress = [this](TObject* Sender, char& Key) { FormKeyPress(Sender, Key); };
}

void TfrmKalk::BuildControls() {
    Panel2 = Create<TPanel>(this);
    Panel2->SetName("Panel2");
    Panel2->SetCaption("");
    Panel2->SetParent(this);
    Panel2->SetAlign(alTop);
    Panel2->SetHeight(28);

    auto button = [this](const char* name, TBtnActionCode kind, int left) {
        auto* b = PlaceControl<TKelSpeedButton>(this, Panel2, name, left, 2, 25, 24);
        b->SetActionCode(kind);
        return b;
    };
    btnHelp = button("btnHelp", TBtnActionCode::bacHelp, 2);
    btnHelp->SetHint("Nápověda <F1>");
    btnExport = button("btnExport", TBtnActionCode::bacExport, 28);
    // Starting at 28, a width of 50 ends at 78, just before edSmaz at 79.
    btnExport->SetWidth(50);
    // Clear of the right panel of the 215-pixel window.
    edSmaz = button("edSmaz", TBtnActionCode::bacSmaz, 79);
    edSmaz->SetWidth(46);
    btnHelp->OnClick = [this](TObject* Sender) { btnHelpClick(Sender); };
    btnExport->OnClick = [this](TObject* Sender) { btnExportClick(Sender); };
    edSmaz->OnClick = [this](TObject* Sender) { edSmazClick(Sender); };

    Panel1 = Create<TPanel>(this);
    Panel1->SetName("Panel1");
    Panel1->SetCaption("");
    Panel1->SetParent(Panel2);
    Panel1->SetAlign(alRight);
    Panel1->SetWidth(80);
    Panel1->SetBevelOuter(bvNone);
    Label1 = Create<TLabel>(this);
    Label1->SetName("Label1");
    Label1->SetParent(Panel1);
    Label1->SetCaption("Des.míst");
    Label1->SetBounds(4, 7, 44, 13);
    edPDM = Create<TGuptaEdit>(this);
    edPDM->SetName("edPDM");
    edPDM->SetParent(Panel1);
    edPDM->SetActionCode(TActionCode::acPDM);
    // The places go up to 12: two characters, whatever the kind's length.
    edPDM->SetMaxLength(2);
    edPDM->SetBounds(50, 3, 25, 21);
    edPDM->SetText("");
    // Attached after the initial SetText, because edPDMChange uses GridKalk and Grid, which are
    // created further down.
    edPDM->OnChange = [this](TObject* Sender) { edPDMChange(Sender); };

    Panel3 = Create<TPanel>(this);
    Panel3->SetName("Panel3");
    Panel3->SetCaption("");
    Panel3->SetParent(this);
    Panel3->SetAlign(alClient);
    Panel3->SetBorderWidth(5);
    Panel3->SetBevelOuter(bvNone);

    ImageList1 = Create<TImageList>(this);
    ImageList1->SetName("ImageList1");
    BuildMarkImages();

    Grid = Create<TColumnsGrid>(this);
    Grid->SetName("Grid");
    Grid->SetParent(Panel3);
    Grid->SetAlign(alClient);
    Grid->SetBorderStyle(bsNone);
    Grid->SetColor(clBtnFace);
    Grid->SetFixedRows(0);
    Grid->SetFixedCols(1);
    Grid->SetColWidths(0, 18);
    {
        // Read, extended and written back, so that the grid's other options stay as they are.
        TGridOptions_ options = Grid->Options();
        Grid->SetOptions(options.Include(goEditing));
    }
    TStringList fields;
    fields.Add("Kalk");
    Grid->SetListColumn(&fields);
    GridKalk = Grid->FindColumn("Kalk");
    // A number column: the decimal places' format applies to the number,
    // not as a text mask.
    GridKalk->SetActionCode(TActionCode::acKalkSum);
    GridKalk->SetTitleColor(clNavy);
    GridKalk->AdjustDisplayText = true;
    GridKalk->SetDisplayWidth(160);
    Grid->OnGetMark = [this](TObject*, int Row, bool& Marked, int& ImageIndex) { GridGetMark(Row, Marked, ImageIndex); };
    Grid->OnIfShowEditor = [this](int, int Row, bool& Show) { GridIfShowEditor(Row, Show); };
    Grid->OnBeforeFillRect = [this](TObject*, int ACol, int ARow, TRect, TCanvas* Canvas) {
        GridBeforeFillRect(ACol, ARow, Canvas);
    };
    Grid->OnBeforeWriteText = [this](TObject*, std::string& DrawText, const TRect&, int ACol, int ARow, TCanvas*,
                                     TAlignment&) { GridBeforeWriteText(DrawText, ACol, ARow); };
}

// One mark per operator: +, -, *, / and =, drawn as small black strokes.
void TfrmKalk::BuildMarkImages() {
    ImageList1->SetWidth(11);
    ImageList1->SetHeight(11);
    // The loop index is the line's Kind and the images are added in that order, so GridGetMark can
    // pass the Kind on as the image index. A further kind needs its picture at the matching
    // position.
    for (int kind = 0; kind <= 4; ++kind) {
        TBitmap picture;
        picture.SetSize(11, 11);
        TCanvas* c = picture.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, 11, 11));
        c->Pen()->SetColor(clBlack);
        c->Pen()->SetWidth(2);
        auto line = [c](int x1, int y1, int x2, int y2) {
            c->MoveTo(x1, y1);
            c->LineTo(x2, y2);
        };
        switch (kind) {
        case 0: line(1, 5, 10, 5); line(5, 1, 5, 10); break;
        case 1: line(1, 5, 10, 5); break;
        case 2: line(2, 2, 9, 9); line(9, 2, 2, 9); break;
        case 3: line(2, 9, 9, 2); break;
        case 4: line(1, 3, 10, 3); line(1, 7, 10, 7); break;
        }
        // White is the mask colour: the background filled above drops out and only the strokes are
        // drawn.
        ImageList1->AddMasked(&picture, clWhite);
    }
}

// ---- base-form settings ----

void TfrmKalk::SetDefaultBounds() { SetBounds(Left(), Top(), 215, 300); }
void TfrmKalk::GetHelpIdm(int& HelpIdm) { HelpIdm = 382; }
void TfrmKalk::GetPosOptions(bool& Enabled, int& Id) {
    Enabled = true;
    Id = 382;
}
void TfrmKalk::CancelAction() { Close(); }
// The export reads the grid's current row, so it has to run before the window closes.
void TfrmKalk::OkAction() {
    btnExport->Click();
    Close();
}

// The grid's editor uses Enter and the arrows for the tape.
bool TfrmKalk::CanNavigate(Word) { return false; }

// ---- events ----

void TfrmKalk::FormCreate(TObject* Sender) {
    TFrmBase::FormCreate(Sender);
    Grid->SetMarkImages(ImageList1);
}

void TfrmKalk::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    // False means that the tape holds no records yet, so it gets its first entry and result line.
    if (!RestoreLines())
        NewTape();
    LoadDecimals();
    btnExport->SetHint("CTRL+ENTER");
    edSmaz->SetHint("F8");
    btnExport->SetActive(true);
    edSmaz->SetActive(true);
    edSmaz->SetCaption("Smaž");
}

void TfrmKalk::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmBase::FormClose(Sender, Action);
    // The grid goes with the window, so its texts have to reach KalkLines now; the next window
    // fills its grid from them.
    SaveLines();
    SaveDecimals();
    Action = caFree;
}

void TfrmKalk::FormActivate(TObject*) {
    // Taken afresh at each activation. Both pointers are borrowed, and the control is the one
    // active in the target form at this moment.
    FTargetForm = KalkTargetForm;
    FTargetControl = FTargetForm ? FTargetForm->ActiveControl() : nullptr;
}

void TfrmKalk::FormDeactivate(TObject*) {
    // The calculator's own boxes take the activation for a moment; closing
    // then would free the window under the code that showed the box.
    if (FOwnDialogs > 0)
        return;
    Close();
}

void TfrmKalk::FormResize(TObject*) {
    if (ComponentState().Contains(csDestroying) || !GridKalk)
        return;
    // The 50 pixels leave room for the mark column, which takes 18, and the rest of the grid. A
    // width of 200 gives 150; anything below 50 gives 0 instead of a negative width.
    GridKalk->SetDisplayWidth(std::max(0, Grid->Width() - 50));
}

void TfrmKalk::btnHelpClick(TObject*) { ShowHelp(); }

void TfrmKalk::edSmazClick(TObject*) { ClearTape(); }

void TfrmKalk::GridGetMark(int Row, bool& Marked, int& ImageIndex) {
    // The grid may ask about a row that has no record in the tape; such a row gets no mark.
    if (Row < 0 || Row >= static_cast<int>(KalkLines().size())) {
        Marked = false;
        return;
    }
    const int kind = KalkLines()[static_cast<std::size_t>(Row)].Kind;
    // Entry lines (-1) have no mark. A result line shows its = only once a total stands in it, so
    // the empty result line of a new tape stays unmarked.
    Marked = kind >= 0 && (kind != 4 || !LineText(Row).empty());
    ImageIndex = kind;
}

// Totals are written by RecalcBlock, so no editor opens on them; FormKeyDown moves typing on such
// a line to a neighbouring one.
void TfrmKalk::GridIfShowEditor(int Row, bool& Show) { Show = !IsResultLine(Row); }

void TfrmKalk::GridBeforeFillRect(int ACol, int ARow, TCanvas* Canvas) {
    // Text in the highlight colour belongs to a selected cell and keeps that colour.
    if (ACol != DataCol() || Canvas->Font()->Color() == clHighlightText)
        return;
    if (IsResultLine(ARow)) {
        Canvas->Font()->SetColor(clRed);
        Canvas->Font()->SetStyle({fsBold});
    } else {
        Canvas->Font()->SetColor(clBlack);
    }
}

// The number as the decimal places show it; other texts as they are.
void TfrmKalk::GridBeforeWriteText(std::string& DrawText, int ACol, int) {
    double value = 0;
    // Only the drawn text changes. With 2 places a cell holding 3.14159 is drawn as 3.14, while
    // totals and export still read 3.14159.
    if (ACol == DataCol() && !FDisplayFormat.empty() && TryStrToFloat(DrawText, value))
        DrawText = FormatFloat(FDisplayFormat, value);
}

// ---- decimal places ----

void TfrmKalk::edPDMChange(TObject*) {
    const std::string text = edPDM->Text();
    int places = 0;
    if (text.empty()) {
        FDisplayFormat.clear();
    } else if (!TryStrToInt(text, places)) {
        // Text that is not an integer leaves the last format in force.
        return;
    } else if (places == 0) {
        FDisplayFormat = "0";
    } else if (places >= 1 && places <= 12) {
        FDisplayFormat = "0." + std::string(static_cast<std::size_t>(places), '0');
    } else {
        // Reached by 13, for example. OwnBox is needed because the message takes the activation,
        // and FormDeactivate would otherwise close the window in the middle of this method.
        OwnBox(DecimalsRangeText);
        edPDM->SetText("2");
        FDisplayFormat = "0.00";
    }
    GridKalk->SetDisplayFormat(FDisplayFormat);
    Grid->Invalidate();
}

void TfrmKalk::LoadDecimals() {
    const int places = Config()->Param(&IDG220, 382, "", 0, "", "").GetAsInteger();
    // SaveDecimals stores -1 for an empty box. It becomes empty text here and is then replaced by
    // 2, so a stored -1 opens with two places.
    edPDM->SetText(places == -1 ? std::string() : std::to_string(places));
    if (edPDM->Text().empty())
        edPDM->SetText("2");
}

void TfrmKalk::SaveDecimals() {
    const std::string text = edPDM->Text();
    int places = -1;
    // An empty box keeps the -1; text that is not an integer leaves the stored value untouched.
    if (!text.empty() && !TryStrToInt(text, places))
        return;
    // The parameter key has to stay the same as in LoadDecimals.
    Config()->Param(&IDG220, 382, "", 0, "", "").SetAsInteger(places);
}

// ---- export ----

void TfrmKalk::btnExportClick(TObject*) {
    if (!FTargetForm || !FTargetControl)
        return;
    std::vector<TWinControl*> controls;
    FTargetForm->GetTabOrderList(controls);
    // The control was noted at activation and may have gone since. It is compared by address only,
    // and the casts below read it only if the form still lists it.
    if (std::find(controls.begin(), controls.end(), FTargetControl) == controls.end())
        return;
    // The cell's own text, not the rounded form in which it is drawn.
    const std::string text = LineText(Grid->Row());
    if (auto* edit = dynamic_cast<TCustomEdit*>(FTargetControl)) {
        if (edit->ReadOnly())
            return;
        edit->SetText(text);
        edit->SetModified(true);
        FTargetForm->BringToFront();
        edit->SetFocus();
    } else if (auto* grid = dynamic_cast<TColumnsGrid*>(FTargetControl)) {
        // A grid as target takes the number only while one of its cells is being edited; otherwise
        // nothing is written.
        if (!grid->EditorMode() || !grid->InplaceEditor())
            return;
        // Goes into the cell under edit, and the editor is then marked as modified, as if the
        // number had been typed.
        grid->SetCells(grid->Col(), grid->Row(), text);
        grid->InplaceEditor()->SetModified(true);
        FTargetForm->BringToFront();
        grid->SetFocus();
    }
}

int TfrmKalk::OwnBox(const std::string& Text) {
    // A count instead of a flag, so that nested boxes keep the window open until the last one has
    // closed.
    ++FOwnDialogs;
    // The destructor lowers the count on every way out, an exception included; a count left above
    // zero would stop FormDeactivate from ever closing the window.
    struct Leave {
        int& Count;
        ~Leave() { --Count; }
    } leave{FOwnDialogs};
    return ShowMessageDlg(Text, "", TMsgDlgType::mtError, 0, {TMsgDlgBtn::mbOK});
}

// To be called from within a catch block: HandleException gets only the sender and relies on the
// exception being handled at that moment.
void TfrmKalk::ReportOwnError() {
    ++FOwnDialogs;
    struct Leave {
        int& Count;
        ~Leave() { --Count; }
    } leave{FOwnDialogs};
    Application->HandleException(this);
}
