/*
 * Asks for the connection values in a modal dialog. The constructor builds the controls, FormShow
 * fits them to the database kind, and the buttons do no more than set the modal result.
 * ShowConnectDialog fills the edits, waits for that result and copies the texts back.
 */
#include "fJmDb.h"

#include "Buttons.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "uDbKind.h"

namespace {

// Tops are given 4 below the edit of the same row, which centres a 13 high label on a 21 high
// edit: 8 + (21 - 13) / 2 = 12.
TLabel* RowLabel(TComponent* owner, TWinControl* parent, const char* name, const std::string& text, int top) {
    TLabel* label = PlaceControl<TLabel>(owner, parent, name, 8, top, 52, 13);
    label->SetCaption(text);
    return label;
}

}  // namespace

TfrmDb::TfrmDb(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmDb");
    SetCaption("Databáze");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetClientSize(328, 131);
    OnShow = Handler(this, &TfrmDb::FormShow);

    Label1 = RowLabel(this, this, "Label1", "Databáze", 12);
    edDatabaze = PlaceControl<TEdit>(this, this, "edDatabaze", 64, 8, 121, 21);
    edDatabaze->SetTabOrder(0);
    Label2 = RowLabel(this, this, "Label2", "DbDir", 40);
    edDbDir = PlaceControl<TEdit>(this, this, "edDbDir", 64, 36, 197, 21);
    edDbDir->SetTabOrder(1);
    lbIP = RowLabel(this, this, "lbIP", "IP", 68);
    edIP = PlaceControl<TEdit>(this, this, "edIP", 64, 64, 120, 21);
    edIP->SetTabOrder(2);
    btnOk = PlaceControl<TSpeedButton>(this, this, "btnOk", 64, 98, 75, 25);
    btnOk->SetCaption("Ok");
    btnOk->OnClick = Handler(this, &TfrmDb::btnOkClick);
    btnStorno = PlaceControl<TSpeedButton>(this, this, "btnStorno", 152, 98, 75, 25);
    btnStorno->SetCaption("Strorno");
    btnStorno->OnClick = Handler(this, &TfrmDb::btnStornoClick);
}

void TfrmDb::FormShow(TObject* /*Sender*/) {
    // Hidden edits keep the text set before showing, so on other kinds Ok returns the directory
    // and address unchanged.
    const bool firebird = GetDbKind() == dbkFirebird;
    edDbDir->SetVisible(firebird);
    Label2->SetVisible(firebird);
    edIP->SetVisible(firebird);
    lbIP->SetVisible(firebird);
}

void TfrmDb::btnOkClick(TObject* /*Sender*/) { SetModalResult(mrOk); }

void TfrmDb::btnStornoClick(TObject* /*Sender*/) { SetModalResult(mrCancel); }

bool ShowConnectDialog(std::string& Name, std::string& DbDir, std::string& IP) {
    TUniquePtr<TfrmDb> dialog = CreateUnique<TfrmDb>(nullptr);
    dialog->edDatabaze->SetText(Name);
    dialog->edDbDir->SetText(DbDir);
    dialog->edIP->SetText(IP);
    // Any result but mrOk counts as cancelling, and the caller's strings are not touched.
    if (dialog->ShowModal() != mrOk)
        return false;
    Name = dialog->edDatabaze->Text();
    DbDir = dialog->edDbDir->Text();
    IP = dialog->edIP->Text();
    return true;
}
