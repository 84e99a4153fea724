#pragma once
// TGuptaText, the read-only text of a data source's column: a borderless
// masked edit whose text can be selected and copied, painted like the
// data-bound edit. It never writes back.

#include "ActionCode.h"
#include "CGuptaEd.h"
#include "Mask.h"
#include "uQueryDf.h"

#include <string>

class TCustomLabel;
class TGuptaDataSource;

class TGuptaText : public TCustomMaskEdit, public TShownColumnKind {
public:
    explicit TGuptaText(TComponent* AOwner);
    ~TGuptaText() override;

    TActionCode ActionCode() const { return FActionCode; }
    void SetActionCode(TActionCode Kind);
    TGuptaDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TGuptaDataSource* Source);
    TCustomLabel* TitleLabel() const { return FTitleLabel; }
    void SetTitleLabel(TCustomLabel* Label);
    void SetName(const std::string& NewName) override;
    bool PaintsUnfocused() const override { return true; }

    void ClearField(TObject* Sender);
    void ShowField(TObject* Sender);

    TAlignment Alignment = taLeftJustify;
    bool Hot = false;
    THotQueryEvent OnHotQuery;

protected:
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PaintUnfocused(TCanvas* Canvas) override;

private:
    TGuptaDataSource* FDataSource = nullptr;
    TActionCode FActionCode = TActionCode::acUnknown;
    TCustomLabel* FTitleLabel = nullptr;
    TDataSourceLinkRec Link;
};
