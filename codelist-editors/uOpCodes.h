#pragma once
// What the operation-code editors share: the direction letters of a
// register, the select columns of their direction lists, the bound
// condition of one operation row, and the rename of a code through the
// operation and register tables.

#include <memory>
#include <span>
#include <string>
#include <vector>

class TCiselnik;
class TFrmMainCiselnik;
class TGuptaEdit;
class TGuptaQueryZakl;
class TQueryMemOnly;

// The tables of a P/V code's rename: the operation table and the fifteen
// register tables; the register tables alone for an operation code's.
std::span<const char* const> OperationRenameCodes();
std::span<const char* const> OperationRegisterCodes();

// "C/D" for the bank statements (BVY), else "P/V".
std::string DirectionCaption(const std::string& Register);
// The letter of a stored direction ("1", "-1") in the register; empty for
// any other value.
std::string DirectionLetter(const std::string& Register, const std::string& Stored);
// The stored value of a letter in the register: BVY takes C and D, the
// others V and P; any other letter gives an empty value.
std::string DirectionValue(const std::string& Register, const std::string& Letter);
// A letter of either pair as its stored value; any other text stays.
std::string AnyLetterValue(const std::string& Letter);
// A descriptor's direction (1, -1, anything else none) as stored text.
std::string StoredDirection(int Direction);

// The VAT codes that fit the register made the edit's list; the editor
// owns the list in Owned, and the edit's descriptor holds the new one
// before the old one is freed. ReleaseKddpList leaves the descriptor
// without it.
void SetKddpList(TGuptaEdit& Edit, const std::string& Register, std::unique_ptr<TQueryMemOnly>& Owned);
void ReleaseKddpList(TGuptaEdit* Edit);

// The direction list's columns: debit and credit, receipt and issue.
extern const char* const kDebitCreditColumns;
extern const char* const kReceiptIssueColumns;

// "OP = :bOP AND DE = :bDE AND ATMD = :bATMD", an empty register or
// direction compared as IS NULL; BindOperationRow gives the values.
std::string OperationRowCondition(const std::string& DE, const std::string& ATMD);
void BindOperationRow(TGuptaQueryZakl& Query, const std::string& OP, const std::string& DE, const std::string& ATMD);

// The editor's row of the code on the query, bound to the environment's
// database: of the descriptor's direction, and of the register when the
// code has a row of it, else of no register. True when a row came.
bool OpenOperationRow(TGuptaQueryZakl& Query, TCiselnik* Descriptor, const std::string& Columns,
                      const std::string& Key, const std::string& Register);

// The row a rename writes and the one it replaces.
struct TOperationRename {
    std::vector<std::string> Columns;
    std::vector<std::string> Values;
    std::string OldKey;
    std::string OldDE;
    std::string OldATMD;
};

// The new row, the old one deleted and the code moved in every table of
// Codes, in one transaction on the editor's query, the meter stepping once
// a table (STOP shown). True when committed. STOP, a failed insert or a
// recognised SQL error (shown) roll everything back and answer false;
// another error rolls back and raises EKel 21299 chained to it.
bool RenameOperationRows(TFrmMainCiselnik* Editor, TGuptaQueryZakl& Query, const TOperationRename& Rename,
                         std::span<const char* const> Codes);
