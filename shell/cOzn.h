#pragma once
// TOzn, the row marking of one table shown in a database grid: sixteen
// marks per row in the text column OZ ("1" marked, "0" not, one character
// per mark), the current mark number kept in the configuration, the mark
// catalogue SEOZ that names the marks and may reserve one for its owner, a
// glyph per mark in the grid's indicator column, and a popup menu of the
// mass commands.

#include "Classes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCustomImageList;
class TGDbGrid;
class TGuptaColumn;
class TGuptaQuery;
class TGuptaQueryZakl;
class TImageList;
class TMenuItem;
class TPopupMenu;

// Supplies the configuration qualifiers of the window; RR is also the year
// of the physical table names.
using TConfigParam = std::function<void(TObject* Sender, int& Idm, std::string& DE, int& RR, std::string& RD,
                                        std::string& Op)>;
// An extra condition (without WHERE) on the rows the mass commands change.
using TAddWhere = std::function<void(TObject* Sender, std::string& AddWhere)>;
using TOznSetMark = std::function<void(TObject* Sender, int RowBegin, int RowEnd)>;
// Builds the WHERE text of a marking statement.
using TMarkWhereProc = std::function<std::string()>;

class TOzn : public TComponent {
public:
    static constexpr int kMarkCount = 16;

    // EKel 20064 when a glyph is missing.
    explicit TOzn(TComponent* AOwner);
    ~TOzn() override;

    // ---- the virtual operations, in slot order ----
    // Marked rows of the grid's selection; EKel 20070 without an active grid query.
    virtual int CountMarked();
    // The physical name of a table for the year OnConfigParam gives; EKel 20157, 20066.
    virtual std::string PhysicalName(const std::string& Name);
    // True when another user than the current one owns the mark.
    virtual bool IsBlockedByOwner(int MarkNumber, const std::string& RD);
    // Begin -1: every row of Where; -2: every fetched row one by one; else
    // toggles the records Begin .. End (RowBegin .. RowEnd).
    virtual void ApplyMark(bool Value, int Begin, int End, const TMarkWhereProc& Where);
    virtual void MarkAll(bool Value);
    virtual void MarkRestricted(bool Value);
    virtual void ShowMenu();
    // Mode -1 none, 0 unmarked rows, 1 marked rows; Prefix goes before OZ.
    virtual void GetMarkFilter(int Mode, const std::string& Prefix, std::string& Filter);

    // ---- binding ----
    const std::string& TableName() const { return FTableName; }
    void SetTableName(const std::string& Value);
    const std::vector<std::string>& KeyColumns() const { return FKeyColumns; }
    // The grid belongs to its owner; nullptr unbinds.
    void SetGrid(TGDbGrid* Grid);
    TGDbGrid* Grid() const { return FGrid; }

    // ---- the current row and the current mark ----
    bool IsRowMarked();
    // The OZ column of a query of the marked table, whose text on each
    // record tells its marks also while the query's position is locked and
    // the grid does not follow it; EKel 20166 when the query has none.
    static TGuptaColumn& MarkColumn(TGuptaQueryZakl& Query);
    // Whether the mark string OZ has the mark Number set.
    static bool IsMarkSet(const std::string& OZ, int Number);
    void SetRowMarked(bool Value);
    // The records of the grid query (numbers from 0) get the mark in force
    // set to Value unless marking is blocked: one prepared statement run
    // with each record's keys, changing only a record whose state differs,
    // one commit, and the grid filled again when a row changed.
    void SetRecordsMarked(const std::vector<int>& Records, bool Value);
    int GetMarkNumber();
    void SetMarkNumber(int Value);  // EKel 20067 without OnConfigParam
    // Toggles the records A .. B (in either order) unless marking is blocked.
    void ToggleRange(int A, int B);
    // Shows a message and answers true when marking is blocked.
    bool CheckBlocked();

    // ---- the menu ----
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    TMenuItem* MenuItem(int Tag) const;
    void MenuClick(TObject* Sender);
    void ChangeMarkType();
    void ShowRowMarks();
    // The wording of the count message.
    static std::string CountText(int Count);

    // ---- grid hooks ----
    void GetRowMark(TObject* Sender, int ARow, bool& Marked, int& ImageIndex);
    void GridSetMark(TObject* Sender, int RowBegin, int RowEnd);
    bool IsGridRowMarked(int ARow);

    // The WHERE of the grid's statement with its bound values written in;
    // empty when it has none.
    std::string GetGridWhere();
    // " WHERE " and the key columns against the parameters :5, :6, ...
    std::string KeyWhere() const;
    TCustomImageList* Images() const;
    bool Restricted() const { return FRestricted; }
    bool BlockedByOwner() const { return FBlockedByOwner; }
    // The own query, made on first use on the grid query's database.
    TGuptaQuery& OwnQuery();

    // Availability of the seven menu commands, by Tag.
    bool CommandAvailable(int Tag) const { return FAvailable[Tag]; }
    void SetCommandAvailable(int Tag, bool Value);

    bool Enabled = true;
    std::string JoinPrefix;
    TConfigParam OnConfigParam;
    TOznSetMark GridMark;
    TOznSetMark GridMarkEx;
    TAddWhere OnAddWhere;
    TNotifyEvent OnBindBeforeE;
    TNotifyEvent OnAfterPopupMenu;
    TNotifyEvent OnSelectOzn;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TQualifiers {
        int Idm = 0;
        std::string DE;
        int RR = 0;
        std::string RD;
        std::string Op;
    };
    TQualifiers Qualifiers(int ErrorCode);
    TGuptaQuery& GridQuery();  // EKel 20065
    TGuptaQuery* ActiveGridQuery();
    std::string AllRowsWhere();
    void BindKeyValues(TGuptaQuery& Own, TGuptaQueryZakl& From);
    // Runs the prepared statement for the records after RowBegin.
    void ApplyToFollowingRecords(TGuptaQuery& Own, TGuptaQuery& Source);
    void ReopenGrid(TGuptaQuery& Source, int& Remembered);
    // The SET and the condition that give the mark its value (parameters
    // :1 to :4), changing only a row whose state differs.
    std::string SetValueSql(const std::string& Where);
    void BindMarkValues(TGuptaQuery& Own, int Number, const std::string& Value);
    std::string OzCellText(int ARow);
    void UpdateMenuAvailability();

    std::string FTableName;
    std::vector<std::string> FKeyColumns;
    TGDbGrid* FGrid = nullptr;  // watched for its removal
    TUniquePtr<TImageList> FImages;
    TPopupMenu* FPopupMenu = nullptr;  // owned as a component
    std::unique_ptr<TGuptaQuery> FOwnQuery;
    int RowBegin = 0;
    int RowEnd = 0;
    bool FBlockedByOwner = false;
    bool FRestricted = false;
    bool FAllRowsRun = false;
    int CachedMarkNumber = -1;
    bool FAvailable[7] = {true, true, true, true, true, true, true};
};
