#pragma once
// The uniqueness check of stock cards per warehouse series: which of the
// fields TIKA0, TIKA1, NZKA and CK make a card unique, each compared whole
// or by its first characters; the settings frame that shows and edits them.

#include "ExtCtrls.h"

#include <functional>
#include <string>

class TCheckBox;
class TGroupBox;
class TGuptaEdit;
class TKelSpeedButton;
class TLabel;

struct TCardKeySettings {
    bool Enabled = false;
    bool UseTIKA0 = false;
    bool UseTIKA1 = false;
    bool UseNZKA = false;
    bool UseCK = false;
    int LenTIKA0 = 0;
    int LenTIKA1 = 0;
    int LenNZKA = 0;
    int LenCK = 0;
};

// The settings of a series; false and nothing read for an empty series. A
// stored text that does not read as its type raises the store's error, or,
// with ShownDefaults, reads as the parameter's default (what a screen shows).
bool ReadCardKeySettings(const std::string& RS, TCardKeySettings& Settings, bool ShownDefaults = false);
// The check is on for the (non-empty) series.
bool IsCardKeyCheckOn(const std::string& RS);

class TfrmKodIDKA : public TPanel {
public:
    explicit TfrmKodIDKA(TComponent* AOwner);

    void SetSeries(const std::string& ARS);
    void Activate();
    void SetViewMode(bool ViewOnly);
    void ClearSettings();
    void ReadCfg();
    void SaveCfg();
    void btnOpravaClick(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void btnStornoClick(TObject* Sender);
    void chkPoJdIdKaClick(TObject* Sender);

    bool Editing = false;
    std::string RS;
    std::function<void()> OnSettingsCancelled;
    std::function<void()> OnSettingsSaved;

    TGroupBox* gbKontrola;
    TCheckBox* chkPoJdIdKa;
    TGuptaEdit* edRS;
    TCheckBox* chkTiKa0;
    TCheckBox* chkTika1;
    TCheckBox* chkNzKa;
    TCheckBox* chkCk;
    TGuptaEdit* edTiKa0Len;
    TGuptaEdit* edTiKa1Len;
    TGuptaEdit* edNzKaLen;
    TGuptaEdit* edCkLen;
    TKelSpeedButton* btnOprava;
    TKelSpeedButton* btnOK;
    TKelSpeedButton* btnStorno;

private:
    TCheckBox* FChecks[4];
    TGuptaEdit* FLengths[4];
};
