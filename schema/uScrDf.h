#pragma once
// The catalogue of the database's objects and columns: the two enumerations
// with their value names, the table register and the physical table names.

#include "KelErrors.h"

#include <cstdint>
#include <string>
#include <string_view>

// Every logical object of the database: tables, views, stored procedures and
// triggers. Value names are "tn" + the object's name.
enum class TTblNameType : std::uint16_t {
#define KEL_TN(name) tn##name,
#include "TblNameType.inc"
#undef KEL_TN
};

// Every column of the database. Value names are "fd" + the column's name.
enum class TFldDf : std::uint16_t {
#define KEL_FD(name) fd##name,
#include "FldDf.inc"
#undef KEL_FD
};

inline constexpr int TblNameTypeCount = 583;
inline constexpr int FldDfCount = 1638;

// Naming kinds: how a logical table becomes its physical name.
inline constexpr std::uint8_t nkPlain = 0;
inline constexpr std::uint8_t nkCompany = 1;
inline constexpr std::uint8_t nkCompanyYear = 2;
inline constexpr std::uint8_t nkUnknown = 3;  // only from the Try lookups

// The latest data version, which -1 stands for.
inline constexpr int LatestDataVersion = 600;

// Error numbers of the catalogue.
inline constexpr int errScrTableName = 20136;      // name not in the catalogue
inline constexpr int errScrNoKey = 20137;          // a key is needed and the table has none
inline constexpr int errScrDataVersion = 20138;    // negative version other than -1
inline constexpr int errScrScript = 20139;         // a definition step that cannot be read
inline constexpr int errScrCompany = 20141;        // company-bound table without a company
inline constexpr int errScrYear = 20142;           // year outside 1900..3000
inline constexpr int errScrYearMissing = 20143;    // year-bound table without a year

class EScript : public EKel {
public:
    using EKel::EKel;
    static EScript CreateCodeText(int Code, const std::string& Text) { return EScript(Code, Text, -1); }
};

// Value names as the enumerations carry them ("tnCFDX", "fdPlKa").
std::string_view EnumName(TTblNameType Value);
std::string_view EnumName(TFldDf Value);
// The ordinal of the value of that name, letter case ignored; -1 if none.
int TblNameTypeValue(std::string_view Name);
int FldDfValue(std::string_view Name);

// The column name: the value name without "fd".
std::string FieldNameOf(TFldDf Field);

// Naming kind of a table by name; 20136 for a name not in the catalogue.
std::uint8_t TableKindOfVersion(int Version, const std::string& Name);
std::uint8_t TableKind(const std::string& Name);
// As above, but 3 for a name not in the catalogue.
std::uint8_t TryTableKindOfVersion(int Version, const std::string& Name);
std::uint8_t TryTableKind(const std::string& Name);

// Physical name from a full year (2007).
std::string MakePhysicalTableNameOfVersion(int Version, const std::string& Name, int Company, int FullYear);
std::string MakePhysicalTableName(const std::string& Name, int Company, int FullYear);
// Physical name from years since 1900 (107 for 2007); -1 means no year.
std::string PhysicalTableNameOf(const std::string& Name, int Company, int Year);
// As above, but empty for a name not in the catalogue or a missing year.
std::string TryPhysicalTableNameOf(const std::string& Name, int Company, int Year);

// The table register: the naming kind of a value in a data version (-1 the
// latest). Sets TableDescription when an entry is found.
std::uint8_t TableKindOfType(int Version, TTblNameType Table);
// Description of the entry that the last successful register lookup found.
const std::string& TableDescription();
