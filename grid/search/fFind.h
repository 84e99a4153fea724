#pragma once
// The quick find: a one-edit window over the title cell of the column a
// database grid's query is sorted on (or a small tool window near the grid
// when that cell cannot be shown whole). What is typed is searched in the
// query's order, and the grid follows to the first row that matches.
//
// The window is a top-level window without a frame placed at screen
// coordinates, so that it covers the title cell exactly; the programs run on
// X11 where such a placement holds. One window exists at a time.

#include "FFrmBase.h"

class TGDbGrid;
class TGuptaColumn;
class TGuptaEdit;

class TFrmFind : public TFrmBase {
public:
    // The screen number of the window.
    static constexpr Word kIdm = 51;

    explicit TFrmFind(TComponent* AOwner);
    ~TFrmFind() override;

    TGuptaEdit* geFind;

    // The published handlers.
    void geFindChange(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void InternalFind();
    void FormResize(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FindClose();
    void FormDestroy(TObject* Sender);
    void FormDeactivate(TObject* Sender);

    void BarcodeRead(const std::string& Code) override;
    void WndProc(TMessage& Message) override;

    int Searching() const { return FSearching; }
    bool CloseWanted() const { return FCloseWanted; }
    bool RestoreRow() const { return FRestoreRow; }

private:
    // The search key of the typed text, by the searched column's name.
    std::string SearchKey(const std::string& Text) const;
    void PutBackStartRow();

    int FSearching = 0;
    bool FCloseWanted = false;
    bool FRestoreRow = false;
};

// Opens the quick find over Grid. EKel 23025 without a grid, 23026 without a
// data source, 23027 without a query; nothing when the window is open.
// 23028 when the query is sorted by nothing, 23038 when the searched column
// has no title; the window is freed again on every failure.
void ShowQuickFind(TGDbGrid* Grid);

// The state of the window, one window at a time.
extern TFrmFind* FrmFind;
extern TGDbGrid* FindGrid;
extern TGuptaColumn* FindQueryColumn;
extern bool FindAscending;
extern int FindStartRow;
extern int FindHeight;
