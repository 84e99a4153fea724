#pragma once
// The sort-order dialog: the columns offered on the left, the chosen order
// on the right with a direction each; the choice becomes the query's ORDER
// BY list and its display text, completed with the query's key columns,
// and is kept in the configuration per module, user, company and the codes
// given.

#include "ExtCtrls.h"
#include "FFrmBase.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "uSortDialog.h"

#include <memory>
#include <string>
#include <vector>

class TGuptaQuery;
struct TIDG;

enum TSortDirection { sdAscending, sdDescending };

// One column of the dialog: the object of its row in either list.
class TSortField : public TObject {
public:
    std::string Name;  // the column's database name, at most 31 characters
    TSortDirection Direction = sdAscending;
};

// A module window of screen number 318 with help topic 238.
class TfrmSort : public TFrmBase {
public:
    explicit TfrmSort(TComponent* AOwner);
    ~TfrmSort() override;

    // Columns are column-kind names without "ac"; EKel 20154 for a kind
    // without a column name, 20164 for a query without key columns.
    void Setup(TGuptaQuery* Query, const std::vector<std::string>& Columns, std::string& OrderBy,
               std::string& SortInfo, int AIdm, const std::string& ADE, int ARR, const std::string& ARD,
               const std::string& AOP);
    // The stored order into the caller's texts; EKel 20107 to 20111.
    void LoadSortOrder();
    // Stores the order of the last OK; EKel 20106.
    void SaveSortOrder();

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void OKBtnClick(TObject* Sender);
    void CancelBtnClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);
    void VpravoClick(TObject* Sender);
    void VpravoAllClick(TObject* Sender);
    void VlevoClick(TObject* Sender);
    void VlevoAllClick(TObject* Sender);
    void NahoruClick(TObject* Sender);
    void DoluClick(TObject* Sender);
    void AscClick(TObject* Sender);
    void DescClick(TObject* Sender);
    void lbLeftClick(TObject* Sender);
    void lbRightClick(TObject* Sender);
    void lbRightDblClick(TObject* Sender);
    void lbLeftEnter(TObject* Sender);
    void lbRightEnter(TObject* Sender);
    void lbLeftDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void lbRightDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void lbLeftDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void lbRightDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void lbLeftDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void lbRightDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void SetFocusLR(bool Left);
    void SetInfoText();

    // The base form's Esc and Ctrl+Enter click the buttons; its help shows
    // topic 238.
    void CancelAction() override;
    void OkAction() override;
    void GetHelpIdm(int& AIdm) override;

    // The field of a row of either list.
    static TSortField& FieldOf(TListBox* List, int Row);
    // Moves the selected rows of the right list so that the first of them
    // lands on Target (upwards) or the last of them (downwards); nothing
    // when Target lies within them.
    void MoveSelectedRightRows(int Target);

    TPanel* Panel1;
    TLabel* Label1;
    TListBox* lbLeft;
    TLabel* Label2;
    TPanel* Panel3;
    TListBox* lbRight;
    TLabel* lbJMCF;
    TKelSpeedButton* VpravoAll;
    TKelSpeedButton* Vpravo;
    TKelSpeedButton* Vlevo;
    TKelSpeedButton* VlevoAll;
    TKelSpeedButton* Nahoru;
    TKelSpeedButton* Dolu;
    TKelSpeedButton* Asc;
    TKelSpeedButton* Desc;
    TPanel* Panel2;
    TKelSpeedButton* OKBtn;
    TKelSpeedButton* CancelBtn;
    TKelSpeedButton* btnHelp;

    int HelpIdm = 238;  // the dialog's help topic
    int SortNumber = 0;
    std::string LoadedOrderBy;
    std::string RawOrderBy;
    std::vector<std::string> KeyColumns;
    TAdjustOrderByEvent OnAdjustOrderBy;

protected:
    void WndProc(TMessage& Message) override;

private:
    void DrawRow(TListBox* List, int Index, const TRect& Rect, TOwnerDrawState State);
    void MoveRows(TListBox* From, TListBox* To, bool SelectedOnly);
    void SetDirections(TSortDirection Direction);
    void ToggleDirections();
    void CompleteWithKeyColumns(std::string& Order) const;
    void CallHook(std::string& Order);

    // The configuration qualifiers of the stored order.
    int FIdm = 0;
    std::string FDE;
    int FRR = 0;
    std::string FRD;
    std::string FOP;
    const TIDG* FDescriptor = nullptr;
    std::string* FOrderBy = nullptr;
    std::string* FSortInfo = nullptr;
    std::unique_ptr<TBitmap> FAscBitmap;
    std::unique_ptr<TBitmap> FDescBitmap;
    int FLeftRow = 0;
    int FRightRow = 0;
    bool FFocusing = false;
    std::vector<std::unique_ptr<TSortField>> FFields;  // the rows' objects
};

// Fills CreateSortDialog and SetSortOrderHook and makes the arrows known;
// the program's start calls it.
void InitializeSortDialog();
