#pragma once
// The column object behind one data column of a columns grid: what the
// grid reads of a column (index, visibility, width, title, alignment, the
// display switches, read-only state, length and input kind) and the steps
// it asks of it. Here a plain column: its text is shown as stored, its
// checks accept every value and it has no code list; the column bound to a
// column kind and a code list builds on these members.

#include "Grids_.h"

class TColumnsGrid;

class TGridGColumn : public TComponent {
public:
    explicit TGridGColumn(TComponent* AOwner);
    ~TGridGColumn() override;

    // A column of Grid for a field, owned by AOwner (the grid's form), named
    // grid Name + field name and standing at Index.
    static TGridGColumn* CreateForGrid(TComponent* AOwner, TColumnsGrid* Grid, const std::string& FieldName,
                                       int Index);

    // Any text is a column's name: names come from the fields of any SELECT
    // (COUNT(*), blanks), so the identifier rules do not apply.
    void SetName(const std::string& NewName) override;

    TColumnsGrid* StringGrid_() const { return FStringGrid_; }
    void SetStringGrid_(TColumnsGrid* Grid);

    // The setters tell the grid and fire the column's change events.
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

    // The cell texts of a data row of the grid.
    std::string GetCellText(int ARow) const;
    std::string GetCellDisplayText(int ARow) const;
    // The text as the display format shows it; a plain column shows it as stored.
    std::string FormatValue(const std::string& Format, const std::string& Text) const;

    // Steps of editing and validation the grid asks of its columns.
    void ValidateCellText(const std::string& Text, bool& Ok);
    bool EditTextStep(const std::string& Text);
    // False drops the typed key; the column may change it.
    bool AcceptsKey(char& Key) const;
    bool IsCurrentValueValid();
    void SetCodeListButtonPressed(bool Pressed) { CodeListButtonPressed = Pressed; }
    void ResetEntryState();
    void ReleaseReadOnly() { ReadOnly = ReadOnlyByConfig; }
    // The code list: a plain column has none.
    void OpenCodeListRequest() {}
    void OpenCodeListByKey() {}
    bool IsBrowserShown() const { return false; }
    void FreeCodeList() {}

    // Written directly by the grid, without setters and events.
    void SetDisplayWidthField(int Value) { FDisplayWidth = Value; }
    void SetVisibleField(bool Value) { FVisible = Value; }
    int Index = 0;
    bool Renaming = false;
    // Field-like properties the grid reads.
    std::string FieldName;
    std::string SourceFieldName;
    TAlignment TitleAlignment = taLeftJustify;
    TColor TitleColor = clWindowText;
    bool ReadOnly = false;
    bool ReadOnlyByConfig = false;
    bool AdjustDisplayText = false;
    bool WhiteSpaceZero = false;
    bool NoDisplayFormat = false;
    bool Skip = false;
    bool Configure = false;
    bool Required = false;
    int MaxLength = 0;
    TDataType DataKind = dtString;
    TEditCharCase CharCase = ecNormal;
    Byte InputKind = 0;
    bool CodeListButtonPressed = false;
    bool CodeListEnabled = true;
    bool BubbleHints = true;
    std::string EntryText;

    TNotifyEvent OnChange;
    using TColumnEvent = std::function<void(TObject* Sender, TGridGColumn* Column)>;
    TColumnEvent OnChangeDisplayFormat;
    TColumnEvent OnChangeDisplayWidth;
    TColumnEvent OnChangeIndex;
    TColumnEvent OnChangeReadOnly;
    TColumnEvent OnChangeVisible;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TColumnsGrid* FStringGrid_ = nullptr;
    int FDisplayWidth = 64;
    bool FVisible = true;
    std::string FTitle = "Unknown";
    bool FLong = false;
    std::string FDisplayFormat;
    TAlignment FAlignment = taLeftJustify;
};
