/*
 * Turns the compiled-in rows of uGetKDDP.inc into an in-memory query and picks from it the kinds a
 * document may use. GetKddpTable builds the one shared table on first use; LoadBuiltIn has to run
 * before BuildLocalQueries, which copies the layout and rows of Source into two sorted queries.
 * BuildKddpList filters the shared rows by company variant, side, date and KddpAllowedForKind into
 * a new query that the caller owns. That query is still given the shared table's Database, which
 * FreeKddpTable destroys.
 */
#include "uGetKDDP.h"

#include "Conversions.h"
#include "KelConvert.h"
#include "KelDocKinds.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "Variant.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cMOQuery.h"

#include <array>

namespace {

// Each row of the include file must give all 20 texts in kHeader's order: a shorter one compiles,
// but leaves null pointers that std::string must not be given.
constexpr int kColumns = 20;
using TKddpRow = std::array<const char*, kColumns>;

const char* const kHeader[kColumns] = {"CHECK", "JAVE", "SVEV", "KDDP",  "DOS", "ORBY", "DMOD", "DMDO", "NZKDDP", "KNKDDP",
                                       "SZNN",  "ZDP",  "VY1",  "VY2",   "VY3", "VY5",  "ZZDP12", "VZ12", "PK12", "SH"};
// Positions in kHeader from 0, used both on the raw rows and for the cell reads from Source. They
// have to follow any change of the column order.
constexpr int kCheck = 0, kJave = 1, kSvev = 2, kKddp = 3, kOrby = 5, kDmod = 6, kDmdo = 7, kName = 8;

const TKddpRow kRows[] = {
#define KEL_KDDP_ROW(...) TKddpRow{__VA_ARGS__},
#include "uGetKDDP.inc"
#undef KEL_KDDP_ROW
};
// A row added to or dropped from the include file must change this count too.
static_assert(std::size(kRows) == 114);

// Freed by its owner's call; one left at the program's end is left to the
// system, since the bridge it would call is gone by then.
std::unique_ptr<TGetKDDP>& Instance() {
    static auto* instance = new std::unique_ptr<TGetKDDP>();
    return *instance;
}

// An empty text stands for an open end: the caller names the date to use, so an empty DMDO becomes
// 01.01.3000 and the row does not expire before then.
TDateTime DateOf(const std::string& text, const char* empty) { return StrToDateDmy(text.empty() ? empty : text); }

bool InList(const std::string& value, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (value == item)
            return true;
    return false;
}

// The column layout of another query's columns, by number from 1.
void CopyColumnDescription(TQueryMemOnly& target, TGuptaQueryZakl& source) {
    target.OnGetColumnDescription = [&source](int no, TDataType& type, int& size, std::string& name, int& precision,
                                              int& scale) {
        // Numbers come in from 1 and Columns counts from 0, so number 3 reads Columns(2).
        TGuptaColumn& column = *source.Columns(no - 1);
        type = column.DataType;
        size = column.BufferSize;
        name = column.Name;
        precision = column.Precision;
        scale = column.Scale;
    };
}

}  // namespace

TGetKDDP::TGetKDDP()
    : Database(std::make_unique<TKelDatabase>(nullptr)), Source(std::make_unique<TQueryMemOnly>(nullptr)) {
    Source->SetDatabase(Database.get());
}

TGetKDDP::~TGetKDDP() {
    // The queries were attached to Database, so they go first.
    LocalGet.reset();
    LocalSez.reset();
    Source.reset();
    Database.reset();
}

void TGetKDDP::LoadBuiltIn() {
    Source->SetOpen(false);
    Source->ClearRows();
    Source->SetName("KDDP");
    // Measured over all rows first, because the layout handler gives the longest text as the
    // column size. The widths count bytes.
    TextWidths.assign(kColumns, 0);
    for (const TKddpRow& row : kRows)
        for (int i = 0; i < kColumns; ++i)
            TextWidths[static_cast<std::size_t>(i)] =
                std::max(TextWidths[static_cast<std::size_t>(i)], static_cast<int>(std::string(row[i]).size()));
    Source->OnGetColumnDescription = [this](int no, TDataType& type, int& size, std::string& name, int& precision,
                                            int& scale) {
        if (no < 1 || no > static_cast<int>(TextWidths.size()))
            throw EKel(21455);
        name = UpperCase(kHeader[no - 1]);
        precision = 0;
        scale = 0;
        if (no - 1 == kDmod || no - 1 == kDmdo) {
            type = dtDate;
            size = 0;
        } else if (no - 1 == kCheck) {
            type = dtInteger;
            size = 8;
        } else {
            type = dtString;
            // A column with only empty texts still gets size 1.
            size = std::max(1, TextWidths[static_cast<std::size_t>(no - 1)]);
        }
    };
    Source->DefineColumns(kColumns);
    for (const TKddpRow& row : kRows) {
        std::vector<Variant> values;
        for (int i = 0; i < kColumns; ++i) {
            // Each value needs the type the handler declared for its column. ORBY stays text here
            // and is converted in BuildKddpList.
            if (i == kDmod)
                values.emplace_back(DateOf(row[i], "01.01.1900"));
            else if (i == kDmdo)
                values.emplace_back(DateOf(row[i], "01.01.3000"));
            else if (i == kCheck)
                values.emplace_back(StrToInt(Trim(row[i])));
            else
                values.emplace_back(std::string(row[i]));
        }
        Source->AppendRow(values);
    }
    // The handler reads TextWidths, so both go together once the rows are in.
    TextWidths.clear();
    Source->OnGetColumnDescription = nullptr;
    Source->Execute();
}

std::unique_ptr<TQueryMemOnly> TGetKDDP::SortedCopy(const std::string& Name) {
    auto copy = std::make_unique<TQueryMemOnly>(nullptr);
    copy->SetDatabase(Database.get());
    copy->SetOpen(false);
    copy->SetName(Name);
    copy->SetResultSetMode(true);
    CopyColumnDescription(*copy, *Source);
    copy->DefineColumns(Source->ColumnCount());
    copy->OnGetColumnDescription = nullptr;
    copy->LoadRowsFrom(*Source);
    copy->sOrderBy = "KDDP";
    copy->SortByKeyList();
    return copy;
}

void TGetKDDP::BuildLocalQueries() {
    LocalSez = SortedCopy("KDDP_LOCAL_SEZ");
    LocalGet = SortedCopy("KDDP_LOCAL_GET");
}

TGetKDDP& GetKddpTable() {
    if (!Instance()) {
        // Stored in Instance only after both steps succeeded, so an exception leaves no half-built
        // table and the next call starts again.
        auto table = std::make_unique<TGetKDDP>();
        table->LoadBuiltIn();
        table->BuildLocalQueries();
        Instance() = std::move(table);
    }
    return *Instance();
}

// References from GetKddpTable end here; the next call builds a new table.
void FreeKddpTable() { Instance().reset(); }

// Compares exact, case-sensitive codes; for a known kind an empty type allows every Kddp. OPO with
// DDK accepts "4" but not "0" or "3T", while PKL with NPL raises 24288, because NPL belongs to the
// first group alone.
bool KddpAllowedForKind(const std::string& DocKind, const std::string& DocType, const std::string& Kddp) {
    if (InList(DocKind, {"OPO", "OZA", "PFA", "VFA"})) {
        if (InList(DocType, {"PRF", "DOB", "VND"}))
            return Kddp == "0";
        if (DocType == "ZAL")
            return Kddp == "4";
        if (DocType == "DDK")
            return Kddp != "0" && Kddp != "3T";
        if (DocType == "NPL")
            return Kddp == "0" || Kddp == "4";
        if (DocType == "ZDD")
            return Kddp == "3T";
        if (DocType.empty())
            return true;
        throw EKel(24288);
    }
    if (InList(DocKind, {"PKL", "PKP", "PKV"})) {
        if (DocType == "DDK")
            return Kddp != "0" && Kddp != "3T";
        if (DocType == "STV")
            return Kddp == "0";
        if (DocType == "ZAL")
            return Kddp == "4";
        if (DocType == "ZDD")
            return Kddp == "3T";
        if (DocType.empty())
            return true;
        throw EKel(24288);
    }
    if (InList(DocKind, {"BVY", "BVP", "BVV", "JDU", "JDP", "JDV"}) || DocKind.empty()) {
        if (DocType.empty())
            return true;
        throw EKel(24288);
    }
    throw EKel(24164);
}

std::unique_ptr<TQueryMemOnly> BuildKddpList(const std::string& DocKind, const std::string& DocType, TDateTime Date) {
    TGetKDDP& table = GetKddpTable();
    TQueryMemOnly& source = *table.Source;
    auto result = std::make_unique<TQueryMemOnly>(nullptr);
    result->SetDatabase(table.Database.get());
    result->SetResultSetMode(true);
    result->OnGetColumnDescription = [&source](int no, TDataType& type, int& size, std::string& name,
                                               int& precision, int& scale) {
        // ORBY is text in Source but an integer here, matching the StrToInt value appended below.
        if (no == 3) {
            type = dtInteger;
            size = 8;
            name = "ORBY";
            precision = 0;
            scale = 0;
            return;
        }
        TGuptaColumn& column = source.FieldByName(no == 1 ? "KDDP" : "NZKDDP");
        type = column.DataType;
        size = column.BufferSize;
        name = column.Name;
        precision = column.Precision;
        scale = column.Scale;
    };
    result->DefineColumns(3);
    result->OnGetColumnDescription = nullptr;

    // JAVE is stored as text, so the number is compared as text.
    const std::string variant = std::to_string(Config()->GetCompanyVariant());
    std::string side;
    try {
        side = std::string(1, DocKindSideLetter(DocKind));
    } catch (const EKel& e) {
        // A kind of no side, or of both, lists the kinds of both sides.
        if (e.Code != 24531 && e.Code != 24533 && e.Code != 24065)
            throw;
    }
    const int rows = source.RowCount();
    for (int row = 0; row < rows; ++row) {
        if (source.GetCellText(row, kJave) != variant)
            continue;
        if (!side.empty() && source.GetCellText(row, kSvev) != side)
            continue;
        // Both ends count as valid. A date of 0 or less skips the test, so rows of every period
        // pass.
        if (Date > 0 && (source.GetCellDate(row, kDmod) > Date || source.GetCellDate(row, kDmdo) < Date))
            continue;
        const std::string kddp = source.GetCellText(row, kKddp);
        bool allowed = false;
        // A refused type therefore gives an empty list, not an exception.
        try {
            allowed = KddpAllowedForKind(DocKind, DocType, kddp);
        } catch (const EKel&) {
            // A type or kind the table refuses leaves the row out.
            allowed = false;
        }
        if (allowed)
            result->AppendRow({Variant(kddp), Variant(source.GetCellText(row, kName)),
                               Variant(StrToInt(Trim(source.GetCellText(row, kOrby))))});
    }
    result->sOrderBy = "ORBY";
    result->SortByKeyList();
    result->Execute();
    return result;
}
