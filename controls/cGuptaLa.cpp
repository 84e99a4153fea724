/*
 * A label that shows one field of a data source. The source's link calls clear the caption or fill
 * it from the fetched row, and at drawing time the value is fitted to the label's width.
 * SetActionCode supplies the data kind, alignment and length used on the way.
 */
#include "cGuptaLa.h"

#include "CGDataS.h"
#include "Graphics.h"

TGuptaLabel::TGuptaLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
    Link.ClearValues = [this](TObject* Sender) { ClearField(Sender); };
    Link.RowFetched = [this](TObject* Sender) { ShowField(Sender); };
    SetColor(clBtnFace);
    SetHeight(13);
    SetAutoSize(false);
    SetParentColor(true);
    // An ampersand in the data is shown as such and not taken for a shortcut mark.
    SetShowAccelChar(false);
}

// The link's callbacks capture this, so the label leaves its source before it goes.
TGuptaLabel::~TGuptaLabel() { SetDataSource(nullptr); }

void TGuptaLabel::SetActionCode(TActionCode Kind) {
    TActionCodeInfo info;
    // On false the label keeps its present kind and settings.
    if (!NewActionCodeInfo(Kind, FActionCode, Name(), info))
        return;
    FActionCode = Kind;
    TakeKind(info);
    CharCaseValue = static_cast<Byte>(info.CharCase);
    SetAlignment(info.Alignment);
    MaxLength = info.MaxLength;
}

void TGuptaLabel::SetDataSource(TGuptaDataSource* Source) { RelinkDataSource(this, Link, FDataSource, Source); }

void TGuptaLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomLabel::Notification(AComponent, Operation);
    // Drops the pointer when the source is removed before the label.
    if (Operation == opRemove && AComponent == FDataSource)
        SetDataSource(nullptr);
}

void TGuptaLabel::SetName(const std::string& NewName) {
    TCustomLabel::SetName(NewName);
    // Naming a control can copy the name into its caption, which must not pass for data.
    SetCaption("");
}

void TGuptaLabel::ClearField(TObject*) { SetCaption(""); }

void TGuptaLabel::ShowField(TObject*) {
    std::string value;
    // Without a fetched text the old caption stays.
    if (FetchedFieldText(FDataSource, FieldName, OnAfterFetch, DataKind, DisplayFormat, value))
        SetCaption(value);
}

std::string TGuptaLabel::GetLabelText() {
    bool clipped = false;
    Canvas()->Font()->Assign(Font());
    std::string shown = FittedValueText(GetText(), DisplayFormat, DataKind, ClientRect().Right, Canvas(), clipped);
    if (OnBeforeWriteText)
        OnBeforeWriteText(this, Canvas(), shown);
    return shown;
}

void TGuptaLabel::DoDrawText(TRect& r, UINT flags) {
    bool clipped = false;
    Canvas()->Font()->Assign(Font());
    // Called only for clipped; the fitted text itself comes from GetLabelText. A mere size
    // calculation skips it.
    if (!(flags & DT_CALCRECT))
        FittedValueText(GetText(), DisplayFormat, DataKind, ClientRect().Right, Canvas(), clipped);
    // A number cut at the edge shows its first digits, whatever the label's
    // alignment.
    if (clipped)
        flags = (flags & ~(DT_RIGHT | DT_CENTER)) | DT_LEFT;
    TCustomLabel::DoDrawText(r, flags);
}

void TGuptaLabel::Paint() {
    TCustomLabel::Paint();
    // Only the designer gets the dotted frame, which makes an empty label visible.
    if (!ComponentState().Contains(csDesigning))
        return;
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetStyle(psDot);
    canvas->Pen()->SetColor(Color());
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(ClientRect());
}
