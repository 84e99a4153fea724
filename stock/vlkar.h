#pragma once
// Tvlkar, the stock-card list frame: the cards of one warehouse series in a
// database grid with the computed columns (average price, quantity below
// the minimum, weight and volume), the totals of quantity and value, the
// archive switch, row marks, filter, sort, search, quick find and the
// user's column layout. A change of the current row reaches the host after
// a pause of 800 ms; a double click reports a pick.

#include "ExtCtrls.h"
#include "uCfgDef.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCheckBox;
class TEdit;
class TForm;
class TGDbGrid;
class TGridGColumn;
class TGuptaDataSource;
class TGuptaEdit;
class TKelDatabase;
class TKelSpeedButton;
class TLabel;
class TMemQuery;
class TMenuItem;
class TNewCfgGrid;
class TOzn;
class TPopupMenu;
class TTimer;
class TqrWrk;

using TCardChangedEvent = std::function<void(const std::string& RS, int IDKA)>;

// The factories of the filter form and of the long-text search windows
// belong to modules that this program does not hold; they stay empty here,
// and without them the filter ends in the missing filter form's error and
// the two long-text searches do nothing.
using TCardFilterFormFactory = std::function<TForm*(TObject* Frame, std::string& Where, std::string& FilterInfo,
                                                     TOzn* Marks, int Year, int& Count, TMemQuery* List)>;
using TCardFilterHelpProc = std::function<void(TForm* Filter, int HelpContext)>;
using TCardLongTextWindowFactory = std::function<TForm*(TForm* Host, TMemQuery* List, const std::string& Column,
                                                         const std::string& Caption)>;
extern TCardFilterFormFactory CardFilterFormFactory;
extern TCardFilterHelpProc CardFilterHelpProc;
extern TCardLongTextWindowFactory CardLongTextWindowFactory;

class Tvlkar : public TPanel {
public:
    static constexpr int kIdm = 949;
    static constexpr int kLayoutYear = 70;
    static constexpr int kMaxSearchColumns = 255;
    static constexpr int kRowChangePause = 800;

    explicit Tvlkar(TComponent* AOwner);
    ~Tvlkar() override;

    // After the host set the parent: colours, the layout, the query's
    // dialogs, the series edit by the right 15 "RS".
    void Setup();
    // The cards of RS; IDKA >= 1 becomes the current row when listed.
    void OpenSeries(const std::string& RS, int IDKA);
    // No totals, archived cards listed.
    void SetDuplicateMode();
    // The cards of RS that satisfy the caller's condition (its values
    // quoted by the caller); an empty condition does nothing, Count 0.
    void ListMatching(const std::string& RS, const std::string& Condition, int& Count);
    // The frame's series and the current row's card, -1 for none.
    void GetCurrentCard(std::string& RS, int& IDKA);
    void RecalcTotals();
    // The first occurrence of MJNDMI, HMNE and ROOB becomes its position in
    // the select list, since the server sorts computed columns by position.
    void ReplaceSortAliases(TObject* Sender, std::string& OrderBy);
    // "Hledej v přehledu karet": the grid search over the bound columns;
    // EKel 0 for more than 255.
    void SearchInList();
    // The list statement of the series as OpenSeries builds it.
    std::string ListSql() const;

    const std::string& RS() const { return FRS; }
    TMemQuery* ListQuery() const { return FList; }
    // The row marks of the list.
    TOzn* Marks() const { return FOzn; }

    TPanel* pnGrid;
    TGDbGrid* grdKar;
    TPopupMenu* PopupMenu1;
    TPanel* pnBottom;
    TLabel* lbRS;
    TGuptaEdit* edRS;
    TPanel* pnSum;
    TLabel* lbSumKZMJ;
    TEdit* edSumKZMJ;
    TLabel* lbSumKZFH;
    TEdit* edSumKZFH;
    TCheckBox* chkARCH;
    TKelSpeedButton* btnHledej;
    TKelSpeedButton* btnOmez;
    TKelSpeedButton* btnRazeni;
    TKelSpeedButton* btnNajdi;
    TPopupMenu* popHledej;
    TTimer* Timer1;
    // Counts the rest of the list's result after its first rows are shown.
    TTimer* CountTimer;

    TNotifyEvent OnCardPicked;
    TCardChangedEvent OnCardChanged;
    // The owner of the search windows.
    TForm* HostForm = nullptr;

private:
    void CreateColumns();
    void ReadLongTexts(int IDKA, std::string& Info, std::string& Note);
    void grdKarRecordChanged(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void CountTimerTimer(TObject* Sender);
    void grdKarDblClick(TObject* Sender);
    void grdKarInternalAfterFetch(TObject* Sender, int ARow);
    void grdKarBeforeFillRect(TObject* Sender, int ACol, int ARow, TCanvas* Canvas);
    void edRSValidateOk(const std::string& Text, bool Validating);
    void chkARCHClick(TObject* Sender);
    void btnOmezClick(TObject* Sender);
    void btnRazeniClick(TObject* Sender);
    void btnNajdiClick(TObject* Sender);
    void btnHledejClick(TObject* Sender);
    void OpenLongTextSearch(int Which);
    void CreateFilterForm(TObject* Sender, TForm*& Form, std::string& Where, int& Count, std::string& Info);
    void CreateSortForm(TObject* Sender, TForm*& Form, std::string& OrderBy, std::string& SortInfo);
    void GridLayoutParams(PIDG& IDG, int& Idm, std::string& Dre, int& Year, std::string& Rada,
                          std::string& KOp);
    void OznKarConfigParam(int& Idm, std::string& DE, int& RR, std::string& RD, std::string& Op);
    bool LongTextsShown() const;
    int CurrentIDKA();
    // The card's row in the list from a count of the cards before it, -1
    // when the list's order is not the card number.
    int PlaceOfCard(int IDKA);

    TForm* FSearchWindows[2] = {nullptr, nullptr};
    int FIDKA = 0;
    std::unique_ptr<TqrWrk> FWork;
    std::unique_ptr<TKelDatabase> FDatabase;
    TMemQuery* FList = nullptr;
    TGuptaDataSource* FSource = nullptr;
    TOzn* FOzn = nullptr;
    TGridGColumn* FColOZ = nullptr;
    TGridGColumn* FColINOD = nullptr;
    TGridGColumn* FColINPN = nullptr;
    TGridGColumn* FColFLOR = nullptr;
    TNewCfgGrid* FLayouts = nullptr;
    std::string FRS;
    bool FDuplicateMode = false;
};
