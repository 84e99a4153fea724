#pragma once
// The row marks screen "Přehled označení označujících řádek": the marks
// that mark one row, with their numbers, names and owners. It changes
// nothing but the catalogue rows it creates when they are missing.

#include "FFrmBase.h"

#include <memory>
#include <string>

class TCustomImageList;
class TGDbGrid;
class TGuptaDataSource;
class TKelSpeedButton;
class TPanel;
class TqrWrk;

class TfrmOznList : public TFrmBase {
public:
    // Table is the physical name of the marked table; an empty RD is "__".
    TfrmOznList(TComponent* AOwner, const std::string& RowMarks, const std::string& Table, const std::string& RD,
                int RR, int Count, TCustomImageList* Images, const int* Mark);
    ~TfrmOznList() override;

    // " AND ( CSOZ=a OR CSOZ=b) " for the marks set in the text, " AND CSOZ=-1 "
    // for none.
    static std::string MarkedFilter(const std::string& RowMarks);
    int CurrentRecord() const;

    TGDbGrid* Grid;
    TPanel* pnButtons;
    TKelSpeedButton* btnHelp;
    TKelSpeedButton* btnStorno;

    void GetHelpIdm(int& HelpIdm) override;
    void GetPosOptions(bool& Enabled, int& Id) override;
    // Esc and Storno close the screen.
    void CancelAction() override;

private:
    void FormShow(TObject* Sender);

    std::string FRowMarks;
    std::string FTable;
    std::string FRD;
    int FRR;
    int FCount;
    TCustomImageList* FImages;
    const int* FMark;
    std::unique_ptr<TqrWrk> Work;
    TUniquePtr<TGuptaDataSource> DataSource;
};

// Shows the screen modally for the row's mark text; mrCancel when closed.
int ShowOznList(const std::string& Table, const std::string& RD, const std::string& RowMarks, int RR, int Count,
                TCustomImageList* Images, int& Mark);
