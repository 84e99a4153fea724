#pragma once
// The search dialog "Hledání": one search value per searchable column of a
// grid; OK moves the grid to the first row, or the first record of its
// query, whose columns hold all the values given. The values of a caller's
// last successful search come back at its next opening for as long as the
// program runs; the start position and the dialog's column layout are kept
// in the configuration store under screen 339.

#include "FFrmBase.h"
#include "Grids_.h"

#include <memory>
#include <string>
#include <vector>

class TBevel;
class TColumnsGrid;
class TGridGColumn;
class TKelSpeedButton;
class TNewCfgGrid;
class TPanel;
class TRadioButton;
class TStringList;

class TfrmHledej : public TFrmBase {
public:
    // The screen number the dialog is made with; its help topic and window
    // position number.
    static constexpr Word kIdm = 54;
    static constexpr int kHelpIdm = 339;

    TfrmHledej(TComponent* AOwner, Word AIdm = kIdm);
    ~TfrmHledej() override;

    TPanel* pnlCli;
    TColumnsGrid* grHld;
    TGridGColumn* grHldHDN;
    TGridGColumn* grHldSLP;
    TPanel* pnlBtt;
    TBevel* Bevel1;
    TRadioButton* rbZac;
    TRadioButton* rbPoz;
    TPanel* pnlBttRgt;
    TKelSpeedButton* btnOK;
    TKelSpeedButton* btnStorno;
    TKelSpeedButton* btnCis;
    TKelSpeedButton* btnClear;
    TKelSpeedButton* btnHelp;
    TNewCfgGrid* CfgGrid;

    // What ShowGridSearch hands over.
    int FSearchId = 0;
    TColumnsGrid* FTargetGrid = nullptr;
    bool FSearchRows = false;
    std::unique_ptr<TStringList> FColumnNames;
    int FShortYear = 0;
    std::string FModule;
    std::string FRA;
    std::string FValueTitle;
    bool FSettingRadio = false;

    // The published handlers.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void btnOKClick(TObject* Sender);
    void btnStornoClick(TObject* Sender);
    void btnClearClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);
    void rbZacClick(TObject* Sender);
    void grHldEnter(TObject* Sender);
    void grHldBeforeSelectCell(TObject* Sender, int ACol, int ARow);
    void grHldBeforeWriteText(TObject* Sender, std::string& DrawText, const TRect& Rect, int ACol, int ARow,
                              TCanvas* Canvas, TAlignment& Alignment);
    void grHldDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState_ State);
    void grHldHDNSetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);

    // The target column of a dialog row, read back from its hidden cell.
    TGridGColumn* TargetColumnOfRow(int ARow) const;
    // The rows' values as the memory keeps them: "949;IDKA~0012;NZKA~ŠROUB".
    std::string SearchEntryText() const;

    // The search run.
    bool GridRowMatches(int TargetRow);
    bool RecordMatches();
    void SearchGridRows();
    void SearchQuery();

    void SetDefaultBounds() override;
    int GetShortYear() override;
    void GetRA(std::string& S) override;
    void BarcodeRead(const std::string& Code) override;
    void GetHelpIdm(int& HelpIdm) override;
    void GetPosOptions(bool& Enabled, int& Id) override;
    void CancelAction() override;
    void OkAction() override;
    void WndProc(TMessage& Message) override;

private:
    void BuildRows();
    void RestoreValues();
    // The value of a dialog row, and whether any row has one.
    std::string RowValue(int ARow) const;
    bool AnyValue() const;
    void SetStartFromBeginning(bool Beginning);
    void FocusTarget();
};

// Opens the dialog modally over Grid for the columns named (ListColumn
// names; blank ones are ignored). Nothing opens while the focused control
// keeps its input.
void ShowGridSearch(int SearchId, TColumnsGrid* Grid, const std::vector<std::string>& Columns, bool SearchRows,
                    int ShortYear, const std::string& Module, const std::string& RA);

// The remembered searches, one entry per search number; null until the
// first dialog is made.
TStringList* SearchValueMemory();
// Frees them, as the program's end does.
void FreeSearchValueMemory();
