#pragma once
// The column object behind one data column of a columns grid: the column
// kind it is bound to and what the column-kind dictionary says of it, its
// place, width, visibility and title, its read-only and skip switches, the
// display format of its cells, the steps of editing and validation the grid
// hands to it, and its code list.

#include "CodeListEvents.h"
#include "CodeListLookup.h"
#include "DateTime.h"
#include "Grids_.h"
#include "cCfgGrd.h"
#include "uQueryDf.h"

#include <memory>

class TCiselnik;
class TCodeListOwner;
class TColumnsGrid;
class TGuptaColumn;

using TBeforePostColumn = std::function<void(std::string FieldName, std::string& Value, int ARow)>;
using TEventInsertNewValueCiselnik = std::function<void(TObject* Sender, std::string& strText)>;

class TGridGColumn : public TComponent {
public:
    explicit TGridGColumn(TComponent* AOwner);
    ~TGridGColumn() override;

    // A column of Grid for a field, owned by AOwner (the grid's form), named
    // grid Name + field name, standing at Index and bound to the kind "ac" +
    // field name when there is one.
    static TGridGColumn* CreateForGrid(TComponent* AOwner, TColumnsGrid* Grid, const std::string& FieldName,
                                       int Index);

    // Any text is a column's name: names come from the fields of any SELECT
    // (COUNT(*), blanks), so the identifier rules do not apply. A rename by
    // the user follows in ListColumn (EKel 24105).
    void SetName(const std::string& NewName) override;

    TColumnsGrid* StringGrid_() const { return FStringGrid_; }
    void SetStringGrid_(TColumnsGrid* Grid);
    // FixedCols + Index.
    int GridCol() const;

    // ---- the column kind ----
    TActionCode ActionCode() const { return FActionCode; }
    // Binds the column to the kind as the dictionary describes it; a kind the
    // dictionary does not know is told in a message box and changes nothing.
    void SetActionCode(TActionCode Value);

    // ---- setters that tell the grid and fire the column's events ----
    int DisplayWidth() const { return FDisplayWidth; }
    void SetDisplayWidth(int Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value);
    bool Long() const { return FLong; }
    void SetLong(bool Value);
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& Value);
    TAlignment Alignment() const { return FAlignment; }
    // The title follows the data cells' alignment.
    void SetAlignment(TAlignment Value);
    void SetTitleAlignment(TAlignment Value);
    TColor TitleColor() const { return FTitleColor; }
    void SetTitleColor(TColor Value);
    int Index() const { return FIndex; }
    // EKel 24098 at run time for a hidden column or an index past the
    // visible columns.
    void SetIndex(int Value) { MoveToIndex(Value, true); }
    void MoveToIndex(int NewIndex, bool ByUser);
    void SetSkip(bool Value) { Skip = Value; }
    void SetCodeListEnabled(bool Value) { CodeListEnabled = Value; }
    void SetReadOnlyByConfig(bool Value) { ApplyReadOnly(Value, true); }
    void ApplyReadOnly(bool Value, bool ByConfig);
    void ReleaseReadOnly();

    // ---- cells (grid rows) ----
    std::string GetCellText(int ARow) const;
    void SetCellText(int ARow, const std::string& Text);
    // EKel 24029 (not a number) or 24030.
    int GetCellAsInteger(int ARow) const;
    // EKel 24027 (not a number) or 24028.
    double GetCellAsFloat(int ARow) const;
    // EKel 24307 (not a date) or 24308.
    TDateTime GetCellAsDate(int ARow) const;
    std::string GetCellDisplayText(int ARow) const;
    // The text as Format shows a value of the column's type; the text itself
    // when either is empty or the text does not convert.
    std::string FormatValue(const std::string& Format, const std::string& Text) const;
    // What the grid draws for a cell text before it fits it to the cell:
    // empty for a "0" under WhiteSpaceZero, else formatted unless
    // NoDisplayFormat.
    std::string DrawnText(const std::string& Text) const;
    // EKel 24026.
    std::string GetListColumnName() const;

    // ---- the database grid's query column ----
    void BindQueryColumn();
    void UnbindQueryColumn() { QueryColumn = nullptr; }
    // Writes the cell of the grid row from the bound query column.
    void FillCellFromQuery(int ARow);
    // FillCellFromQuery writes a cell.
    bool FillsFromQuery() const { return QueryColumn && FStringGrid_; }

    // ---- editing and validation ----
    // False drops the typed key; a "." or "," typed into a number becomes
    // the decimal separator.
    bool AcceptsKey(char& Key) const;
    void EditorKeyDown(Word& Key, TShiftState Shift, const std::string& Text);
    void EditingStarted(const std::string& Text);
    // True when the column changed the editor's text.
    bool EditTextStep(const std::string& NewText);
    void ValidateCellText(const std::string& Text, bool& Valid);
    bool ValidateValue(const std::string& Text);
    bool IsCurrentValueValid();
    void ResetEntryState();
    void SetCodeListButtonPressed(bool Value) { CodeListButtonPressed = Value; }
    void ShowBubble(int Kind);

    // ---- the code list ----
    // The lookup component (the code-list edits' kind, made by the maker the
    // program's start installs) and the descriptor of the column's list.
    TCodeListLookup* Engine() const { return FEngine; }
    TCiselnik* Ciselnik() const { return FCiselnik.get(); }
    // The column-kind set-up the code-list edits use; a kind without an
    // entry is told in a message box.
    void SetupCodeList(TActionCode Kind);
    void SetCodeListEngine(TCodeListLookup* Value);
    // Closes the browser and frees the descriptor and the engine.
    void FreeCodeList();
    void CloseCodeListBrowser();
    bool IsBrowserShown() const;
    void SetCodeListButtonEnabled(bool Enable);
    void OpenCodeListByKey();
    void OpenCodeListRequest();
    void OpenCodeList();
    // True stops the action that asked. EKel 24410 for a VAT code list
    // under a company variant other than 0 and 1.
    bool BeforeCodeList(bool IsValidating);
    void GetCodeListContext();
    void ApplyCodeListConfig();
    std::string GetInitialADorIDKA();
    bool LocateValue(const std::string& Text);
    bool IncrementalLocate();
    // True when a new entry was saved; EKel 21020 carrying a failure of the
    // entry editor.
    bool InsertNewCode(const std::string& Text);

    // The column as saved layouts see it.
    TLayoutColumn* Layout() const { return FLayout.get(); }

    // Written directly by the grid, without setters and events.
    void SetDisplayWidthField(int Value) { FDisplayWidth = Value; }
    void SetVisibleField(bool Value) { FVisible = Value; }
    void SetIndexField(int Value) { FIndex = Value; }

    // ---- the fields read and written by the grid and the column's users ----
    std::string FieldName;
    std::string SourceFieldName;
    std::string CodeListCaption;
    TAlignment TitleAlignment = taLeftJustify;
    bool ReadOnly = false;
    bool ReadOnlyByConfig = false;
    bool AdjustDisplayText = false;
    bool WhiteSpaceZero = false;
    bool NoDisplayFormat = false;
    bool Skip = false;
    bool Renaming = false;
    bool Configure = false;
    bool Required = false;
    bool HasCodeList = false;
    int MaxLength = 0;
    TDataType DataKind = dtString;
    TEditCharCase CharCase = ecNormal;
    Byte InputKind = 0;
    std::string TextBeforeCodeList;
    std::string EntryText;
    bool ListCheckPending = false;
    bool CodeListEnabled = true;
    bool CodeListButtonPressed = false;
    bool SavedModified = false;
    Word CodeListKind = 0;
    bool BubbleHints = true;
    std::string InitialADorIDKA;
    // The bound result column of the database grid's query, or null; a
    // column built from a query binds by its place there (QueryColumnIndex),
    // so that a join's second ID shows its own values.
    TGuptaColumn* QueryColumn = nullptr;
    int QueryColumnIndex = -1;
    int SelectedCardId = 0;
    std::string SelectedKey;
    TCiselnikResult CodeListResult = crESC;

    // Kept for the saved layouts: the record applied last, the place in the
    // column order before any layout moved a column, and what the user did.
    TCfgColumnRec LayoutRec{};
    int InitialOrder = -1;
    bool ResizedByUser = false;
    bool MovedByUser = false;

    TGridAfterFetchEvent OnGridAfterFetch;
    TNotifyEvent OnChange;
    TEventValidate OnValidate;
    TEventValidateOk OnValidateOk;
    TEventBeforeShowCiselnik OnBeforeShowCiselnik;
    TEventSetBeforeCiselnik OnSetBeforeCiselnik;
    TEventInitADorIDKA OnInitADorIDKA;
    TEventCloseCiselnik OnCloseCiselnik;
    TEventCloseCiselnik OnCloseCiselnikAfter;
    TEventGetCfgParams OnGetCfgParams;
    TEventInsertNewValueCiselnik OnInsertNewValueCiselnik;
    TNotifyEvent OnChangeDisplayFormat;
    TNotifyEvent OnChangeDisplayWidth;
    TNotifyEvent OnChangeIndex;
    TNotifyEvent OnChangeReadOnly;
    TNotifyEvent OnChangeVisible;
    TBeforePostColumn OnBeforePost;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    bool IsCurrentColumn() const;
    TInplaceEdit_* Editor() const;
    // "Hodnota <Name>.ActionCode  - nenalezena !" and where to enter the kind.
    void TellUnknownKind(const std::string& SourceFiles) const;
    // FillCellFromQuery for a column whose text changes on its way: a
    // handler or a date format.
    void FillCellThroughText(int ARow);

    TColumnsGrid* FStringGrid_ = nullptr;
    // The room of the text a fill from the query reads, kept from row to row.
    std::string FFetchedText;
    TActionCode FActionCode = TActionCode::acUnknown;
    int FIndex = 0;
    int FDisplayWidth = 64;
    bool FVisible = true;
    std::string FTitle = "Unknown";
    bool FLong = false;
    std::string FDisplayFormat;
    TAlignment FAlignment = taLeftJustify;
    TColor FTitleColor = clWindowText;
    std::unique_ptr<TCiselnik> FCiselnik;
    TCodeListLookup* FEngine = nullptr;
    // The column as the column-kind set-up sees its code-list owners.
    std::unique_ptr<TCodeListOwner> FCodeListOwner;
    std::unique_ptr<TLayoutColumn> FLayout;
};
