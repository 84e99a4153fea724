#pragma once
// TfZobrazeniCiselnikuA, the code-list browser: a module window (screen 21)
// over a database grid of one code list's open query, with an archive
// switch, a detail area under the grid and a popup menu of the entry
// commands. The lookup front makes it, places it over the calling edit and
// shows it modally; the overlay's search edit keeps the focus meanwhile.

#include "FFrmBase.h"
#include "Messages.h"

#include <memory>
#include <string>

class TCheckBox;
class TCiselnik;
class TCiselnikEnvironment;
class TGDbGrid;
class TGuptaDataSource;
class TGuptaLabel;
class TGuptaQuery;
class TGuptaText;
class TKelSpeedButton;
class TLabel;
class TMenuItem;
class TNotebook;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TRxWindowHook;
class TStringList;
class TTimer;
class TfCiselnikInvisible;

inline constexpr UINT WM_CODELISTCLOSE = 1183;
inline constexpr UINT WM_CODELISTSYNCEDIT = 1188;
inline constexpr UINT WM_CODELISTPICK = 1189;
inline constexpr UINT WM_CODELISTSEARCHTEXT = 1201;
inline constexpr UINT WM_CODELISTLOCATECARD = 1204;
inline constexpr UINT WM_CODELISTGOTORECORD = 1205;
inline constexpr UINT WM_CODELISTLOCATEADDRESS = 1206;
inline constexpr UINT WM_CODELISTRESTORERECORD = 1215;

// The qualifiers under which a list's window size and column widths are
// kept: the upper-case table code padded with "X" to 25 characters.
struct TBrowserLayoutKey {
    std::string DE, RD, OP, RA, RS, TPDK, UN;
    int RR = 77;
};
TBrowserLayoutKey BrowserLayoutKey(const std::string& TableCode);

// The five stock-card lists, by their upper-case table code.
bool IsCardListCode(const std::string& Code);

// The price shown on the price page: the stored price with or without VAT.
struct TCardPrice {
    double Base = 0;
    double Vat = 0;
    double Total = 0;
};
TCardPrice ComputeCardPrice(double Price, int Rate, bool IncludesVat, bool RoundCoefficient);

class TfZobrazeniCiselnikuA : public TFrmBase {
public:
    static constexpr Word kIdm = 21;

    TfZobrazeniCiselnikuA(TComponent* AOwner, TCiselnik* Ciselnik);
    // Saves the window size and the column widths of the list.
    ~TfZobrazeniCiselnikuA() override;

    // ---- what the front calls ----
    void SetCallerHandle(HWND Handle) { FSearchHandle = Handle; }
    void SetCallerEdit(TWinControl* Edit) { FCallerEdit = Edit; }
    void SetBrowserCaption(const std::string& Text);
    bool LoadSavedSize(int& Width, int& Height);
    void SaveSize();
    void SetTargetRecord(int RecNo) { FTargetRecord = RecNo; }
    void GoToTargetRecord();
    void SetLocateText(const std::string& Text);
    void SetPresetCode(const std::string& Code) { FPresetCode = Code; }
    void GetResult(Byte& NotFound, Byte& ResultKind, std::string& Code);
    void GetCurrentKey(std::string& Key);
    void GetSelectedAtmd(std::string& Atmd);
    int GetSelectedCardId();

    // ---- what the search edit calls ----
    // Direction 0 Up, 1 Down, 2 Home, 3 End, 4 Page Up, 5 Page Down; EKel
    // 21125 for another.
    void MoveSelection(Byte Direction, std::string& Key);
    void JumpSelection(Byte Direction, std::string& Key);
    void RememberCurrentRecord();
    void ReturnFocus();

    // ---- the slots the browser adds ----
    virtual void UpdateCommands();
    virtual void BuildColumns();
    virtual void BindList();

    // ---- columns ----
    void ApplyLayout();
    void ApplyColumnCaptions();
    void ApplyColumnAlignments();
    void ApplyColumnFormats();
    void ApplyColumnWidths();
    void HideListedColumns();
    bool LoadSavedWidths();
    void SaveWidths();
    void ResetColumns();
    void FillCompressedAddresses();
    void FillCardUnits();

    // ---- commands ----
    void miNOVAClick(TObject* Sender);
    void miOPRAVAClick(TObject* Sender);
    void miSMAZClick(TObject* Sender);
    void miDETAILClick(TObject* Sender);
    void miRefreshClick(TObject* Sender);
    void miPrepniClick(TObject* Sender);
    void miObnovVelikostClick(TObject* Sender);
    void RestoreOriginalSize();

    // ---- detail pages ----
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    // The address and its properties ("AD", "AD_COMPRESS_ONLY"; EKel 21198
    // and 21209), the supplier's address ("ADDOOBV"; 21518) and the address
    // of the row ("ADCN"; 21579).
    void ShowAddressDetail();
    void ShowSupplierAddress();
    void ShowRowAddress();
    void ShowCardPrice();
    void ShowPriceFields();
    void ShowPriceLevelMissing();
    void ShowPriceListMissing();
    void ShowPriceMissing();
    void bPrepniDAClick(TObject* Sender);
    // The order kinds of "TPMX": the list's condition by the checked button.
    void rbKDCLClick(TObject* Sender);

    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void chArchivClick(TObject* Sender);
    void GetMinSize(int& MinHeight, int& MinWidth) override;
    void BarcodeRead(const std::string& Code) override;
    void WndProc(TMessage& Message) override;

    TCiselnik* Ciselnik() const { return FCiselnik; }
    TfCiselnikInvisible* Overlay() const { return FOverlay; }
    HWND SearchHandle() const { return FSearchHandle; }
    TWinControl* CallerEdit() const { return FCallerEdit; }
    int TargetRecord() const { return FTargetRecord; }
    const std::string& PresetCode() const { return FPresetCode; }
    const std::string& LocateText() const { return FLocateText; }
    bool ListBound() const { return FListBound; }
    bool BrowseAllowed() const { return FBrowseAllowed; }
    // Upper-case table code.
    const std::string& ListCode() const { return FCode; }

    TGDbGrid* grCiselnik;
    TGuptaDataSource* dsCiselnik;
    TNotebook* nbDetail;
    TPanel* pArchiv;
    TCheckBox* chArchiv;
    TPopupMenu* pmCiselnik;
    TMenuItem* miNOVA;
    TMenuItem* miOPRAVA;
    TMenuItem* miSMAZ;
    TMenuItem* miDETAIL;
    TMenuItem* miRefresh;
    TMenuItem* miPrepni;
    TMenuItem* miObnovVelikost;
    TTimer* Timer1;
    TTimer* Timer2;
    // The price page.
    TLabel* lCena;
    TLabel* gtZaklad;
    TLabel* lSZDPH;
    TLabel* gtSZDPH;
    TLabel* lCelkem;
    TLabel* gtCelkem;
    TLabel* lValuta;
    // The text page.
    TLabel* lDetailText;
    // The address page: the values of qADPage; the account is filled by code.
    TGuptaText* gtInstituce;
    TGuptaText* gtOddeleni;
    TGuptaText* gtPracovnik;
    TGuptaText* gtUlice;
    TGuptaText* gtPSC;
    TGuptaText* gtMesto;
    TGuptaText* gtICO;
    TGuptaText* gtDIC;
    TGuptaLabel* glBA;
    TGuptaLabel* glBAUC;
    TGuptaLabel* glNSK;
    TGuptaLabel* glSPECIF;
    TGuptaText* gtTelefon;
    TGuptaText* gtFAX;
    TGuptaLabel* glPNAD1;
    TGuptaLabel* glPNAD2;
    TKelSpeedButton* bPrepniDA;
    // The properties page.
    TGDbGrid* grHOVLAD;
    TKelSpeedButton* bPrepniVL;
    // The supplier's page: the values of qADDOPage.
    TGuptaLabel* glINSTITUCE_ADDO;
    TGuptaLabel* glODDELENI_ADDO;
    TGuptaLabel* glPRACOVNIK_ADDO;
    TGuptaLabel* glULICE_ADOD;
    TGuptaLabel* glPSC_ADOD;
    TGuptaLabel* glMESTO_ADOD;
    TGuptaLabel* glICO_ADDO;
    TGuptaLabel* glDIC_ADDO;
    TGuptaLabel* glTELEFON_ADOD;
    TGuptaLabel* glFAX_ADOD;
    TGuptaLabel* glPAND1_ADDO;
    TGuptaLabel* glPNAD2_ADDO;
    // The kinds of payment orders (no list shows the page).
    TRadioButton* rbTuzem;
    TRadioButton* rbZahranicni;
    // See the vertical scrolling of the grid and of the properties grid.
    TRxWindowHook* WindowHook;
    TRxWindowHook* rxVlastnosti;
    TGuptaQuery* qADPage;
    TGuptaQuery* qADDOPage;
    TGuptaQuery* qADVlastnosti;
    TGuptaDataSource* dsADPage;
    TGuptaDataSource* dsADDOPage;
    TGuptaDataSource* dsADVlastnosti;
    TGuptaQuery* qAD;
    TGuptaQuery* qSKL;
    TGuptaQuery* qSKLCN;
    TGuptaQuery* qSKLKACN;
    TGuptaQuery* qSZDPH;
    TGuptaQuery* qSKLMJ;

    // Written by the search edit.
    Byte FNotFound = 0;
    Byte FResultKind = 0;
    bool FFocusLock = false;

protected:
    // The browse right, asked once at creation.
    bool FBrowseAllowed = false;

private:
    void BuildForm();
    void BuildAddressPages();
    // The order kinds' page, and ReturnFocus after a click on the detail area.
    void BuildDetailFocus();
    // The street and its house number, for the street labels.
    void StreetAfterFetch(TGuptaDataSource* Source, const std::string& FieldName, std::string& Value);
    // qADDOPage for the series and the code of an address.
    void ShowAddressOf(const std::string& Series, const std::string& Code);
    void PrepareDetailArea();
    void RecordChanged(TObject* Sender);
    void AfterFetch(TObject* Sender, int ARow);
    void BeforeFillRect(TObject* Sender, int ACol, int ARow, TRect Rect, TCanvas* Canvas);
    void BeforeWriteText(TObject* Sender, std::string& DrawText, const TRect& Rect, int ACol, int ARow,
                         TCanvas* Canvas, TAlignment& Alignment);
    void GridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void GridDblClick(TObject* Sender);
    // Unbinds, opens the list again and binds it; true when it has a query.
    bool RebindList();
    void SyncSearchEdit();
    void PositionAfterChange(const std::string& Key, int RecNo);
    void LocateCardRecord();
    void LocateAddressRecord();
    void RestoreRecord();
    std::string CurrentRowKey();
    std::string CellOfCurrentRow(const std::string& Column);
    bool IsCardList() const;
    bool IsAddressList() const;
    TCiselnikEnvironment& Environment() const;
    // Runs a command through the entry modifier and puts the list back.
    void RunEntryCommand(int Mode);

    TCiselnik* FCiselnik;
    std::string FCode;
    TfCiselnikInvisible* FOverlay = nullptr;
    HWND FSearchHandle = nullptr;
    TWinControl* FCallerEdit = nullptr;
    int FTargetRecord = -1;
    std::string FPresetCode;
    std::string FLocateText;
    int FCardId = 0;
    std::string FSelectedAtmd;
    bool FListBound = false;
    bool FDoubleClicked = false;
    bool FComputedFilled = false;
    std::unique_ptr<TStringList> FColumnNames;
    // The select list qSKL was prepared with.
    std::string FCardSelect;
};

// True from a browser's creation to its destruction (the engine's flag).
bool IsBrowserOpen();
