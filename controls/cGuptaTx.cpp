/*
 * Shows one column of the data source's current row in a borderless, read-only edit. The data
 * source reaches it through the two handlers of the link record, which empty the text or fetch and
 * format the value. The column kind set by SetActionCode supplies what both the fetch and the
 * painting need, so it has to be set before a row can be shown properly. Without the focus the
 * text is drawn by the shared value painter.
 */
#include "cGuptaTx.h"

#include "CGDataS.h"
#include "Graphics.h"
#include "StdCtrls.h"

TGuptaText::TGuptaText(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    Link.ClearValues = [this](TObject* Sender) { ClearField(Sender); };
    Link.RowFetched = [this](TObject* Sender) { ShowField(Sender); };
    SetReadOnly(true);
    SetColor(clBtnFace);
    SetBorderStyle(bsNone);
    SetCtl3D(false);
    SetTabStop(false);
    SetHeight(13);
    SetAutoSize(false);
    SetParentColor(true);
}

// Unlinked first, because the handlers held in Link capture this edit.
TGuptaText::~TGuptaText() { SetDataSource(nullptr); }

void TGuptaText::SetActionCode(TActionCode Kind) {
    TActionCodeInfo info;
    // When this returns false, the former kind and format stay in force.
    if (!NewActionCodeInfo(Kind, FActionCode, Name(), info))
        return;
    FActionCode = Kind;
    TakeKind(info);
    SetCharCase(info.CharCase);
    Alignment = info.Alignment;
    SetMaxLength(info.MaxLength);
}

void TGuptaText::SetDataSource(TGuptaDataSource* Source) { RelinkDataSource(this, Link, FDataSource, Source); }

void TGuptaText::SetTitleLabel(TCustomLabel* Label) {
    // The old label is let go before the new one registers, so passing the same label again leaves
    // it registered.
    if (FTitleLabel)
        FTitleLabel->RemoveFreeNotification(this);
    FTitleLabel = Label;
    if (Label) {
        Label->FreeNotification(this);
        Label->SetCaption(Title);
    }
}

void TGuptaText::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomMaskEdit::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FDataSource)
        SetDataSource(nullptr);
    if (AComponent == FTitleLabel)
        FTitleLabel = nullptr;
}

void TGuptaText::SetName(const std::string& NewName) {
    TCustomMaskEdit::SetName(NewName);
    // The VCL may take a new component name over as the text, which would look like a column
    // value.
    SetText("");
}

void TGuptaText::ClearField(TObject*) { SetText(""); }

void TGuptaText::ShowField(TObject*) {
    std::string value;
    // A fetch that reports false leaves the old text standing.
    if (FetchedFieldText(FDataSource, FieldName, OnAfterFetch, DataKind, DisplayFormat, value))
        SetText(value);
}

void TGuptaText::PaintUnfocused(TCanvas* Canvas) {
    TValuePaint look;
    look.Alignment = Alignment;
    look.DisplayFormat = DisplayFormat;
    look.DataKind = DataKind;
    look.Hot = Hot;
    look.HotOnlyUnderline = true;
    look.PasswordChar = PasswordChar();
    look.OnBeforeWriteText = OnBeforeWriteText;
    PaintValueText(this, Canvas, look);
    if (ComponentState().Contains(csDesigning)) {
        Canvas->Pen()->SetStyle(psDot);
        Canvas->Pen()->SetColor(Color());
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Rectangle(ClientRect());
    }
}

void TGuptaText::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_EXIT:
        // The base goes first, so that the focus is gone before the repaint and a centred or
        // right-aligned text is drawn by PaintUnfocused.
        TCustomMaskEdit::WndProc(Message);
        if (Alignment != taLeftJustify && !IsMasked())
            Invalidate();
        return;
    }
    TrackHot(this, Message, Hot, OnHotQuery);
    TCustomMaskEdit::WndProc(Message);
}
