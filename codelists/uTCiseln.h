#pragma once
// TCiselnik, the descriptor of one code list: its table, the columns it
// selects, shows and searches, its order and filter, the browser commands it
// offers, how the owning edit behaves, and the context values the entry
// editors and the special lists need. A plain value holder: it opens
// nothing and holds no database object.
//
// Fields with a write accessor are read through a getter of the field's
// name; the accessor stores a different value and fires OnChange, an equal
// one fires nothing. The remaining fields are written directly by their
// users, and neither they nor the string lists fire OnChange.

#include "ActionCode.h"
#include "Classes.h"
#include "DateTime.h"

#include <cstdint>
#include <string>

class TControl;
class TGuptaQueryZakl;

class TCiselnik : public TPersistent {
public:
    TCiselnik();
    // The code-list environment, when one exists, forgets its current
    // descriptor (whichever it is), so that it never keeps a freed one.
    ~TCiselnik() override;
    TCiselnik(const TCiselnik&) = delete;
    TCiselnik& operator=(const TCiselnik&) = delete;

    // Calls OnChange with the descriptor as sender when it is assigned.
    void Changed();

    TNotifyEvent OnChange;

    std::uint8_t NoValidation() const { return FNoValidation; }
    std::uint8_t AutoOpen() const { return FAutoOpen; }
    std::uint8_t NewDisabled() const { return FNewDisabled; }
    std::uint8_t CreateWithoutAsking() const { return FCreateWithoutAsking; }
    std::uint8_t KeepRowsInMemory() const { return FKeepRowsInMemory; }
    std::uint8_t OpenOnEnter() const { return FOpenOnEnter; }
    std::uint8_t StayAfterPick() const { return FStayAfterPick; }
    std::uint8_t SequentialSearch() const { return FSequentialSearch; }
    std::uint8_t ConfirmDelete() const { return FConfirmDelete; }
    std::uint8_t AllowNew() const { return FAllowNew; }
    std::uint8_t ShowArchived() const { return FShowArchived; }
    std::uint8_t AllowModify() const { return FAllowModify; }
    std::uint8_t AllowDelete() const { return FAllowDelete; }
    std::uint8_t AllowDetail() const { return FAllowDetail; }
    std::uint8_t ReservedOption() const { return FReservedOption; }
    std::uint8_t CommitWrites() const { return FCommitWrites; }
    std::uint8_t MergeLiteralRows() const { return FMergeLiteralRows; }
    std::uint8_t CompressedSearch() const { return FCompressedSearch; }
    std::uint8_t NoExitCheck() const { return FNoExitCheck; }
    TActionCode ActionCode() const { return FActionCode; }
    const std::string& CodeColumn() const { return FCodeColumn; }
    const std::string& KeyColumn() const { return FKeyColumn; }
    const std::string& TableCode() const { return FTableCode; }
    int DialogWidth() const { return FDialogWidth; }
    int DialogHeight() const { return FDialogHeight; }
    char SearchFlag() const { return FSearchFlag; }
    const std::string& SelectColumns() const { return FSelectColumns; }
    const std::string& TableTemplate() const { return FTableTemplate; }
    const std::string& FromTable() const { return FFromTable; }
    const std::string& Where() const { return FWhere; }
    const std::string& JoinCondition() const { return FJoinCondition; }
    const std::string& OrderBy() const { return FOrderBy; }
    const std::string& OrderDirection() const { return FOrderDirection; }
    const std::string& DocTypeModule() const { return FDocTypeModule; }
    const std::string& ModuleCode() const { return FModuleCode; }
    const std::string& RateDate() const { return FRateDate; }
    const std::string& BankCode() const { return FBankCode; }
    std::uint8_t SwiftFlag() const { return FSwiftFlag; }
    int Direction() const { return FDirection; }
    // The document kind DE an operation list is scoped to.
    const std::string& DocumentKind() const { return FDocumentKind; }
    int PriceLevel() const { return FPriceLevel; }
    int PriceListId() const { return FPriceListId; }
    TDateTime ValidDate() const { return FValidDate; }
    std::uint8_t RoundVatCoefficient() const { return FRoundVatCoefficient; }
    std::uint8_t SearchByKeyColumn() const { return FSearchByKeyColumn; }
    std::uint8_t NoSavedLayout() const { return FNoSavedLayout; }
    TControl* LinkedControl() const { return FLinkedControl; }
    TGuptaQueryZakl* ExternalQuery() const { return FExternalQuery; }

    void SetNoValidation(std::uint8_t Value) { Update(FNoValidation, Value); }
    void SetAutoOpen(std::uint8_t Value) { Update(FAutoOpen, Value); }
    void SetNewDisabled(std::uint8_t Value) { Update(FNewDisabled, Value); }
    void SetCreateWithoutAsking(std::uint8_t Value) { Update(FCreateWithoutAsking, Value); }
    void SetKeepRowsInMemory(std::uint8_t Value) { Update(FKeepRowsInMemory, Value); }
    void SetOpenOnEnter(std::uint8_t Value) { Update(FOpenOnEnter, Value); }
    void SetStayAfterPick(std::uint8_t Value) { Update(FStayAfterPick, Value); }
    void SetSequentialSearch(std::uint8_t Value) { Update(FSequentialSearch, Value); }
    void SetConfirmDelete(std::uint8_t Value) { Update(FConfirmDelete, Value); }
    void SetAllowNew(std::uint8_t Value) { Update(FAllowNew, Value); }
    void SetShowArchived(std::uint8_t Value) { Update(FShowArchived, Value); }
    void SetAllowModify(std::uint8_t Value) { Update(FAllowModify, Value); }
    void SetAllowDelete(std::uint8_t Value) { Update(FAllowDelete, Value); }
    void SetAllowDetail(std::uint8_t Value) { Update(FAllowDetail, Value); }
    void SetReservedOption(std::uint8_t Value) { Update(FReservedOption, Value); }
    void SetCommitWrites(std::uint8_t Value) { Update(FCommitWrites, Value); }
    void SetMergeLiteralRows(std::uint8_t Value) { Update(FMergeLiteralRows, Value); }
    void SetCompressedSearch(std::uint8_t Value) { Update(FCompressedSearch, Value); }
    void SetNoExitCheck(std::uint8_t Value) { Update(FNoExitCheck, Value); }
    void SetActionCode(TActionCode Value) { Update(FActionCode, Value); }
    void SetCodeColumn(const std::string& Value) { Update(FCodeColumn, Value); }
    void SetKeyColumn(const std::string& Value) { Update(FKeyColumn, Value); }
    void SetTableCode(const std::string& Value) { Update(FTableCode, Value); }
    void SetDialogWidth(int Value) { Update(FDialogWidth, Value); }
    void SetDialogHeight(int Value) { Update(FDialogHeight, Value); }
    void SetSearchFlag(char Value) { Update(FSearchFlag, Value); }
    void SetSelectColumns(const std::string& Value) { Update(FSelectColumns, Value); }
    void SetTableTemplate(const std::string& Value) { Update(FTableTemplate, Value); }
    void SetFromTable(const std::string& Value) { Update(FFromTable, Value); }
    void SetWhere(const std::string& Value) { Update(FWhere, Value); }
    void SetJoinCondition(const std::string& Value) { Update(FJoinCondition, Value); }
    void SetOrderBy(const std::string& Value) { Update(FOrderBy, Value); }
    void SetOrderDirection(const std::string& Value) { Update(FOrderDirection, Value); }
    void SetDocTypeModule(const std::string& Value) { Update(FDocTypeModule, Value); }
    void SetModuleCode(const std::string& Value) { Update(FModuleCode, Value); }
    void SetRateDate(const std::string& Value) { Update(FRateDate, Value); }
    void SetBankCode(const std::string& Value) { Update(FBankCode, Value); }
    void SetSwiftFlag(std::uint8_t Value) { Update(FSwiftFlag, Value); }
    void SetDirection(int Value) { Update(FDirection, Value); }
    void SetDocumentKind(const std::string& Value) { Update(FDocumentKind, Value); }
    void SetPriceLevel(int Value) { Update(FPriceLevel, Value); }
    void SetPriceListId(int Value) { Update(FPriceListId, Value); }
    void SetValidDate(TDateTime Value) { Update(FValidDate, Value); }
    void SetRoundVatCoefficient(std::uint8_t Value) { Update(FRoundVatCoefficient, Value); }
    void SetSearchByKeyColumn(std::uint8_t Value) { Update(FSearchByKeyColumn, Value); }
    void SetNoSavedLayout(std::uint8_t Value) { Update(FNoSavedLayout, Value); }
    void SetLinkedControl(TControl* Value) { Update(FLinkedControl, Value); }
    void SetExternalQuery(TGuptaQueryZakl* Value) { Update(FExternalQuery, Value); }

    // Browser columns by position, field lists and the literal rows; each
    // literal row holds the values of one row joined by ";".
    TStringList Captions;
    TStringList HiddenColumns;
    TStringList ColumnWidths;
    TStringList Alignments;
    TStringList FieldNames;
    TStringList DisplayFormats;
    TStringList LiteralRows;

    // Written directly by their users.
    std::string FullSql;
    std::string DocTypeSubModule;
    std::string CurrencyCode;
    // The code of the rate list a rate or price-list entry belongs to.
    std::string FilterCode;
    int CardId = 0;
    TDateTime ContextDate = 0;
    std::uint8_t JduRegister = 0;
    int YearOverride = 0;
    int CompanyOverride = 0;
    std::string ContextRA;
    std::string ContextRS;
    std::string PresetName;
    // The text a new entry's editor proposes (the institution's type).
    std::string PresetText;
    std::string PresetSZDP;
    std::string PresetKDDP;
    std::string PresetATMD;
    std::uint8_t LockCode = 0;
    // The kind letter of an operation list: "P" receipt, "V" expense.
    std::string KindLetter;

private:
    template <class T>
    void Update(T& Field, const T& Value) {
        if (Field == Value)
            return;
        Field = Value;
        Changed();
    }

    std::uint8_t FNoValidation = 0;
    std::uint8_t FAutoOpen = 0;
    std::uint8_t FNewDisabled = 0;
    std::uint8_t FCreateWithoutAsking = 0;
    std::uint8_t FKeepRowsInMemory = 0;
    std::uint8_t FOpenOnEnter = 0;
    std::uint8_t FStayAfterPick = 0;
    std::uint8_t FSequentialSearch = 0;
    std::uint8_t FConfirmDelete = 1;
    std::uint8_t FAllowNew = 0;
    std::uint8_t FShowArchived = 0;
    std::uint8_t FAllowModify = 0;
    std::uint8_t FAllowDelete = 0;
    std::uint8_t FAllowDetail = 0;
    std::uint8_t FReservedOption = 0;
    std::uint8_t FCommitWrites = 1;
    std::uint8_t FMergeLiteralRows = 0;
    std::uint8_t FCompressedSearch = 0;
    std::uint8_t FNoExitCheck = 0;
    TActionCode FActionCode = TActionCode{};
    std::string FCodeColumn;
    std::string FKeyColumn;
    std::string FTableCode;
    int FDialogWidth = 492;
    int FDialogHeight = 224;
    char FSearchFlag = 'A';
    std::string FSelectColumns;
    std::string FTableTemplate;
    std::string FFromTable;
    std::string FWhere;
    std::string FJoinCondition;
    std::string FOrderBy;
    std::string FOrderDirection;
    std::string FDocTypeModule;
    std::string FModuleCode;
    std::string FDocumentKind;
    std::string FRateDate;
    std::string FBankCode;
    std::uint8_t FSwiftFlag = 0;
    int FDirection = 1;
    int FPriceLevel = 0;
    int FPriceListId = 0;
    TDateTime FValidDate = 0;
    std::uint8_t FRoundVatCoefficient = 1;
    std::uint8_t FSearchByKeyColumn = 0;
    std::uint8_t FNoSavedLayout = 0;
    TControl* FLinkedControl = nullptr;
    TGuptaQueryZakl* FExternalQuery = nullptr;
};

// What a descriptor's destruction tells: the code-list environment, while
// one exists, sets this to clear its current descriptor. Set and cleared at
// run time by the environment's setter, never by a static initialiser.
using TDescriptorFreedProc = void (*)(TCiselnik* Descriptor);
extern TDescriptorFreedProc DescriptorFreedHook;
