#pragma once
// The tape calculator: numbers typed line by line into a one-column grid,
// each line with its operator, result lines with running totals. The tape
// outlives the window for the rest of the process.

#include "FFrmBase.h"

#include <string>
#include <vector>

class TColumnsGrid;
class TGridGColumn;
class TGuptaEdit;
class TImageList;
class TKelSpeedButton;
class TLabel;
class TPanel;

inline constexpr Word CalculatorIdm = 74;

// One line of the tape.
struct TInfoRec {
    int Kind = -1;  // -1 entry, 0 +, 1 -, 2 *, 3 /, 4 result
    std::string Text;
    bool Current = false;
};

// The tape of the process, one record per grid row.
std::vector<TInfoRec>& KalkLines();

// The form whose active control the calculator exports into; set by
// nothing in the system.
extern TCustomForm* KalkTargetForm;

class TfrmKalk : public TFrmBase {
public:
    explicit TfrmKalk(TComponent* AOwner);

    TPanel* Panel2;
    TKelSpeedButton* btnHelp;
    TKelSpeedButton* btnExport;
    TKelSpeedButton* edSmaz;
    TPanel* Panel1;
    TLabel* Label1;
    TGuptaEdit* edPDM;
    TPanel* Panel3;
    TColumnsGrid* Grid;
    TGridGColumn* GridKalk;
    TImageList* ImageList1;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormKeyPress(TObject* Sender, char& Key);
    void btnExportClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);
    void edSmazClick(TObject* Sender);
    void edPDMChange(TObject* Sender);

    // The data column's display format of the decimal places.
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    TCustomForm* TargetForm() const { return FTargetForm; }
    TWinControl* TargetControl() const { return FTargetControl; }

    void SetDefaultBounds() override;
    void GetHelpIdm(int& HelpIdm) override;
    void GetPosOptions(bool& Enabled, int& Id) override;
    void CancelAction() override;
    void OkAction() override;
    bool CanNavigate(Word Key) override;

private:
    void BuildControls();
    void BuildMarkImages();
    void GridGetMark(int Row, bool& Marked, int& ImageIndex);
    void GridIfShowEditor(int Row, bool& Show);
    void GridBeforeFillRect(int ACol, int ARow, TCanvas* Canvas);
    void GridBeforeWriteText(std::string& DrawText, int ACol, int ARow);

    // The tape.
    void AddLine(int Op, bool Append);
    void SetLineOperator(int Op);
    void OperatorKey(int Op);
    bool RecalcFrom();
    bool RecalcBlock(int Row);
    int BlockStart(int Row) const;
    int BlockLast(int Row) const;
    int BlockResult(int Row) const;
    void SaveLines();
    bool RestoreLines();
    void ClearTape();
    void NewTape();
    void LoadDecimals();
    void SaveDecimals();
    bool IsResultLine(int Row) const;
    std::string LineText(int Row) const;
    int DataCol() const;
    // Boxes of the calculator's own: the window does not close under them.
    int OwnBox(const std::string& Text);
    void ReportOwnError();

    std::string FDisplayFormat;
    TCustomForm* FTargetForm = nullptr;
    TWinControl* FTargetControl = nullptr;
    int FOwnDialogs = 0;
};
