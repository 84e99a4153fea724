#pragma once
// TfrmCfg04, the column composer of a code list: which columns the address
// book or the stock-card list shows and in which order. The choice is long
// text 0 of one parameter: the column kinds' names without their "ac",
// comma-separated, in display order. Opened by other configuration screens,
// never through the registry.

#include "ActionCode.h"
#include "StdCtrls.h"
#include "fZCfgScr.h"

#include <span>
#include <string>
#include <vector>

class TGuptaEdit;
class THeaderControl;
class THeaderSection;

// The most entries the composer holds.
inline constexpr int MaxComposerColumns = 13;

// The candidates of the next composer, filled by its opener just before it
// creates the screen.
extern std::vector<TActionCode> ComposerCandidates;

// The openers' candidates: the address book's and the stock cards'.
inline constexpr TActionCode AddressBookColumns[] = {
    TActionCode::acAD,     TActionCode::acINSTITUCE, TActionCode::acMESTO,     TActionCode::acODDELENI,
    TActionCode::acULICE,  TActionCode::acPSC,       TActionCode::acSTAT,      TActionCode::acPRACOVNIK,
    TActionCode::acICO,    TActionCode::acDIC,       TActionCode::acBA,        TActionCode::acBAUC,
    TActionCode::acNSK};
inline constexpr TActionCode StockCardColumns[] = {TActionCode::acRS,   TActionCode::acKDSK, TActionCode::acTIKA1,
                                                   TActionCode::acTIKA0, TActionCode::acCNSK, TActionCode::acNZKA,
                                                   TActionCode::acPNKA, TActionCode::acCK};

class TfrmCfg04 : public TfrmCfgBase {
public:
    TfrmCfg04(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TPanel* Panel3;
    TLabel* lblNadpis;
    TPanel* Panel4;
    TPanel* Panel2;
    TPanel* Panel1;
    TPanel* Panel5;
    TKelSpeedButton* btnAno;
    TKelSpeedButton* btnNe;
    TKelSpeedButton* btnNahru;
    TKelSpeedButton* btnDolu;
    TPanel* Panel7;
    THeaderControl* hcVis;
    TListBox* lbVyber;
    TPanel* Panel8;
    TLabel* lbVzor;
    TGuptaEdit* edVzor;

    // One entry of the list: a column kind and whether it is shown.
    struct TEntry {
        TActionCode Kind;
        bool Included;
    };
    int EntryCount() const { return static_cast<int>(FEntries.size()); }
    const TEntry& Entry(int Index) const { return FEntries.at(static_cast<std::size_t>(Index)); }

    // The parameter the screen edits, given by the opener before it shows it.
    void SetListParam(PIDG Descriptor);
    void LoadValues() override;
    // Stores the columns, drops the engine's cached list of the address book
    // (131) or the stock cards (158), then closes; refuses with nothing
    // shown as "Ano", and while the stored text did not fit the list.
    void OkAction() override;

    void LoadColumns();
    // True when at least one entry is shown; then stores them.
    bool SaveColumns();
    void UpdateSample();
    void ToggleEntry(int Index);
    // Moves every selected entry N places up or down, as far as the list's
    // ends allow; they stay selected.
    void MoveSelected(bool Up, int N);
    // A drop from the list onto the entry Target (-1: none).
    void DropOnto(int Target);

    void FormCreate(TObject* Sender) override;
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void btnAnoClick(TObject* Sender);
    void btnNeClick(TObject* Sender);
    void btnNahruClick(TObject* Sender);
    void btnDoluClick(TObject* Sender);
    void lbVyberDblClick(TObject* Sender);
    void lbVyberDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void lbVyberDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void lbVyberDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void hcVisSectionResize(THeaderControl* HeaderControl, THeaderSection* Section);

private:
    void BuildControls();
    void AddEntry(TActionCode Kind, bool Included);
    void MoveEntry(int From, int To);
    // Every selected entry whose flag differs from Included is toggled.
    void SetSelectedIncluded(bool Included);

    std::vector<TEntry> FEntries;
    int FColumn2Left = 0;
    int FColumn2Right = 0;
    PIDG FParam = nullptr;
    // The stored text needed more entries than the list holds: OK would
    // store only the part that was loaded.
    bool FCut = false;
};

// Opens the composer over Candidates for Param with the opener's address
// and change callback, the opener as owner, under Heading; shows it
// modally and frees it.
void RunColumnComposer(TfrmCfgBase* Opener, std::span<const TActionCode> Candidates, PIDG Param,
                       const std::string& Heading);
