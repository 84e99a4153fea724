#pragma once
// TGuptaLabel, a label that shows one column of a data source's current row,
// formatted by its column kind; a number too wide for the label is drawn
// from its first digit and cut at the label's edge. It never writes back.

#include "ActionCode.h"
#include "CGuptaEd.h"
#include "StdCtrls.h"
#include "uQueryDf.h"

#include <string>

class TGuptaDataSource;

class TGuptaLabel : public TCustomLabel, public TShownColumnKind {
public:
    explicit TGuptaLabel(TComponent* AOwner);
    ~TGuptaLabel() override;

    TActionCode ActionCode() const { return FActionCode; }
    void SetActionCode(TActionCode Kind);
    TGuptaDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TGuptaDataSource* Source);
    void SetName(const std::string& NewName) override;

    void ClearField(TObject* Sender);
    void ShowField(TObject* Sender);

    int MaxLength = 0;
    Byte CharCaseValue = 0;

protected:
    std::string GetLabelText() override;
    void DoDrawText(TRect& r, UINT flags) override;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TGuptaDataSource* FDataSource = nullptr;
    TActionCode FActionCode = TActionCode::acUnknown;
    TDataSourceLinkRec Link;
};
