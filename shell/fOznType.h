#pragma once
// The mark types screen "Označování": the sixteen marks of a table and
// series with their names and owners; the user names them, reserves one for
// himself or releases it, and picks the mark to work with.

#include "FFrmBase.h"

#include <memory>
#include <string>

class TBevel;
class TCheckBox;
class TCustomImageList;
class TGDbGrid;
class TGuptaDataSource;
class TGuptaEdit;
class TGuptaQuery;
class TKelDatabase;
class TKelSpeedButton;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;

class TfrmOznType : public TFrmBase {
public:
    // Table is the physical name of the marked table; an empty RD is "__".
    TfrmOznType(TComponent* AOwner, const std::string& Table, const std::string& RD, int RR, int Count,
                TCustomImageList* Images, int* Mark);
    ~TfrmOznType() override;

    // Screen number of both mark screens.
    static constexpr Word kIdm = 112;

    // The phases: 0 list, 1 edit, 2 OK, 3 cancel, 4 a record was fetched.
    void SetPhase(int P);
    void ButtonClick(TObject* Sender);
    int Phase() const { return FPhase; }
    bool OwnMark() const { return FOwnMark; }
    // Record n of the list is mark n.
    int CurrentRecord() const;

    TPageControl* TabSheet;
    TTabSheet* pgSeznam;
    TTabSheet* pgDetail;
    TGDbGrid* Grid;
    TBevel* bvCislo;
    TLabel* lblCislo;
    TLabel* lblCSOZ;
    TLabel* lblNazev;
    TGuptaEdit* edNZOZ;
    TCheckBox* chkVLOZ;
    TPanel* pnButtons;
    TKelSpeedButton* btnHelp;
    TKelSpeedButton* btnOk;
    TKelSpeedButton* btnStorno;
    TKelSpeedButton* btnOprava;

    void GetHelpIdm(int& HelpIdm) override;
    void GetPosOptions(bool& Enabled, int& Id) override;
    // Ctrl+Enter clicks OK, Esc Storno.
    void OkAction() override;
    void CancelAction() override;

private:
    void FormShow(TObject* Sender);
    // The base form's keys, then Enter that no control used picks the mark.
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void CreateMissingTypes(int From);
    void OpenList();
    void SaveType();
    void RecordFetched();
    int CurrentUser();

    std::string FTable;
    std::string FRD;
    int FRR;
    int FCount;
    TCustomImageList* FImages;
    int* FMark;
    int FPhase = 0;
    bool FOwnMark = false;
    std::unique_ptr<TKelDatabase> Database;
    std::unique_ptr<TGuptaQuery> Query;
    std::unique_ptr<TGuptaQuery> QueryUpdate;
    TUniquePtr<TGuptaDataSource> DataSource;
};

// Shows the screen modally for the physical table name and series (RR is
// the year of the catalogue's physical name); mrOk with Mark set to the
// picked mark, else mrCancel.
int ShowOznType(const std::string& Table, const std::string& RD, int RR, int& Mark, TCustomImageList* Images,
                int Count);
