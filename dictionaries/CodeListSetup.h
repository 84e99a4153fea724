#pragma once
// The code-list set-up by column kind: for each kind that names a code list,
// the definition its descriptor gets (the table the list reads, how its
// browser looks, how the edit treats typed values). Data only; applying a
// row to an owner's descriptor is the data-entry controls' work.

#include "ActionCode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Options a row switches on; every row switches the others off.
enum TCodeListOption : std::uint16_t {
    opFreeText = 1 << 0,
    opNoNewEntries = 1 << 1,
    opAddWithoutAsking = 1 << 2,
    opKeepRowsInMemory = 1 << 3,
    opStayAfterChoice = 1 << 4,
    opSequentialSearch = 1 << 5,
    opAllowNew = 1 << 6,
    opAllowModify = 1 << 7,
    opAllowDelete = 1 << 8,
    opAllowDetail = 1 << 9,
    opCompressedSearch = 1 << 10,
};

// Marks of a row.
enum TCodeListMark : std::uint8_t {
    mkSecondary = 1 << 0,            // a new lookup component goes to the second shared engine
    mkDesignSkip = 1 << 1,           // nothing is done while the owner is being designed
    mkNoTypingCheck = 1 << 2,        // switched on; other rows leave it
    mkNoSavedSize = 1 << 3,          // switched on; other rows leave it
    mkKeepCompanion = 1 << 4,        // the companion control is left as it is
    mkWhereCompanyVariant = 1 << 5,  // Where is followed by the company-variant number
};

// How the select list is made when a row is applied.
enum class TSetupSelect : std::uint8_t {
    Literal,        // SelectColumns as it stands
    WithFlor,       // SelectColumns, then SelectColumns + ", FLOR"
    AddressSearch,  // the address search's select list
    CardSearch,     // the stock-card search's select list
    Derd,           // register and series joined, by exact comparisons of the engine
    OpjduPspd,      // operation codes with their direction as a letter
    SkopPspd,       // stock operation codes with their direction as a letter
};

// Fixed rows of a list that is not read from a table: Items, or the option
// texts of configuration parameter OptionParam for the values 1..OptionCount.
struct TSetupFixedRows {
    const char* Items;  // nullptr: the row leaves the fixed rows as they are
    int OptionParam;
    int OptionCount;
};

struct TCodeListSetupRow {
    TActionCode Kind;
    std::uint8_t Marks;
    std::uint16_t Options;
    const char* ListName;
    const char* KeyColumn;  // nullptr: left as it is
    const char* TableCode;
    int DialogWidth;
    int DialogHeight;
    // Column lists, each item ended by '|'.
    const char* Captions;
    const char* HiddenColumns;
    const char* ColumnWidths;
    const char* Alignments;
    const char* DisplayFormats;
    TSetupFixedRows FixedRows;
    TSetupSelect Select;
    const char* SelectColumns;
    const char* TableTemplate;
    const char* Where;  // nullptr: left as it is
    const char* OrderBy;
    const char* OrderDirection;

    bool Has(TCodeListMark Mark) const { return (Marks & Mark) != 0; }
    bool Has(TCodeListOption Option) const { return (Options & Option) != 0; }
};

// The row of a kind; nullptr when the kind names no code list. acUnknown has
// the row that resets a descriptor.
const TCodeListSetupRow* FindCodeListSetup(TActionCode Kind);
// Every row in the table's order, acUnknown's first.
const std::vector<const TCodeListSetupRow*>& CodeListSetupRows();
// The files a kind is added to for a code list of its own: the list of kinds
// and the set-up table (full paths, for the message that names them).
std::string ActionCodeListFile();
std::string CodeListSetupFile();
// The items of a column list of a row.
std::vector<std::string> CodeListSetupItems(const char* List);
