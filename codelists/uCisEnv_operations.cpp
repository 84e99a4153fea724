// The checks of the address and operation-code editors: an address that
// invoices others, an operation row by its code, register and direction,
// its name and KDDZ, its rewrite, and the transfer rules between two
// operations.

#include "uCisEnv.h"

#include "CzText.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uCisEnv_sql.h"
#include "uScrDf.h"
#include "uTCiseln.h"

#include <algorithm>
#include <stdexcept>

using namespace cisenv;

namespace {

// The kinds whose operations carry no direction.
bool KindWithoutDirection(const std::string& kind) {
    static const char* const kKinds[] = {"OPO", "OZA", "VFA", "PFA", "PKV", "PKP"};
    // The comparison is by content and case-sensitive, so a kind in lower case is treated as one
    // that has a direction.
    return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; });
}

// A direction is a numeral in the statement: anything else is refused
// rather than written into it.
std::string DirectionTerm(const std::string& column, const std::string& atmd) {
    // In SQL a comparison with NULL is never true, so a missing direction needs IS NULL to find
    // its rows.
    if (atmd.empty())
        return column + " IS NULL";
    // One leading minus is allowed and at least one digit must follow: -1 and 12 pass, while a
    // lone minus, +1 and 1.5 throw.
    const std::size_t digits = atmd[0] == '-' ? 1 : 0;
    if (atmd.size() == digits ||
        !std::all_of(atmd.begin() + static_cast<std::ptrdiff_t>(digits), atmd.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
        throw std::invalid_argument("direction is not a number: " + atmd);
    return column + " = " + atmd;
}

// The text counterpart of DirectionTerm: an empty value looks for NULL, and any other goes through
// Literal.
std::string TextTerm(const std::string& column, const std::string& value) {
    return value.empty() ? column + " IS NULL" : column + " = " + Literal(value);
}

// The work query is local to the call, so the check does not disturb WorkQuery, and it is released
// even when the statement throws.
bool Exists(const std::string& sql) {
    TqrWrk work;
    return work.Query->ExecDirect(sql);
}

}  // namespace

// True means that another row refers to this address and the user has already been told, so the
// caller should not show a second message. Values must hold the address first and the RA value
// second; at() throws when either is missing.
bool TCiselnikEnvironment::TestAD_ADFA(TCiselnik* /*Ciselnik*/, const std::vector<std::string>& /*Columns*/,
                                       const std::vector<std::string>& Values) {
    const std::string table = PhysicalTableNameOf("AD", GetCompany(), GetYear());
    const std::string& address = Values.at(0);
    if (!Exists("SELECT AD, ADFA FROM " + table + " WHERE AD <> ADFA AND ADFA = " + Literal(address) +
                " AND RA = " + Literal(Values.at(1))))
        return false;
    // The box of an address in use, as the write errors word it.
    const ESql383 inUse(383, "Chyba TestAD_ADFA");
    ReportSqlError(inUse, address);
    return true;
}

// An unknown or lower-case letter gives an empty ATMD, which DirectionTerm turns into IS NULL. V
// gives -1, and so the condition ATMD = -1.
void TCiselnikEnvironment::DirectionToATMD(const std::string& Letter, std::string& ATMD) {
    if (Letter == "C" || Letter == "V")
        ATMD = "-1";
    else if (Letter == "D" || Letter == "P")
        ATMD = "1";
    else
        ATMD.clear();
}

std::string TCiselnikEnvironment::OperationConditions(const std::string& OP, const std::string& DE,
                                                      const std::string& ATMD, bool AnyRegisterToo) {
    std::string where = "OP = " + Literal(CzUpperCase(OP));
    if (DE.empty())
        where += " AND DE IS NULL";
    else if (AnyRegisterToo)
        // An operation without a register serves every register.
        where += " AND ( DE = " + Literal(DE) + " OR DE IS NULL )";
    else
        where += " AND DE = " + Literal(DE);
    // For a kind without direction the caller's ATMD is dropped: with DE VFA and ATMD 1 the last
    // term is still ATMD IS NULL.
    return where + " AND " + DirectionTerm("ATMD", KindWithoutDirection(DE) ? std::string() : ATMD);
}

// The strict check: the register must match exactly, an empty one matching only NULL, and the
// direction is used as given, even for the kinds that OperationConditions treats as having none.
bool TCiselnikEnvironment::OperationExists(TCiselnik* Ciselnik, const std::string& OP, const std::string& DE,
                                           const std::string& ATMD) {
    try {
        std::string table;
        GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
        return Exists("SELECT OP, DE FROM " + table + " WHERE OP = " + Literal(CzUpperCase(OP)) + " AND " +
                      TextTerm("DE", DE) + " AND " + DirectionTerm("ATMD", ATMD));
    } catch (const std::exception& e) {
        throw EKel(21210, e);
    }
}

// Looks in the OP table of the given year, not the current one, and also accepts an operation
// stored without a register when DE is given.
bool TCiselnikEnvironment::OperationExistsForKind(int AYear, const std::string& OP, const std::string& DE,
                                                  const std::string& ATMD) {
    try {
        return Exists("SELECT OP FROM " + PhysicalTableNameOf("OP", GetCompany(), AYear) + " WHERE " +
                      OperationConditions(OP, DE, ATMD, true));
    } catch (const std::exception& e) {
        throw EKel(21408, e);
    }
}

// Takes the first row's name, and Name stays empty when there is none. The register must match
// here, so an operation stored without one can satisfy OperationExistsForKind for a given DE and
// still yield no name.
void TCiselnikEnvironment::GetOperationName(int AYear, const std::string& OP, const std::string& DE,
                                            const std::string& ATMD, std::string& Name) {
    Name.clear();
    try {
        TqrWrk work;
        const std::vector<std::string> names =
            FirstColumnOf(*work.Query, "SELECT NZOP FROM " + PhysicalTableNameOf("OP", GetCompany(), AYear) +
                                           " WHERE " + OperationConditions(OP, DE, ATMD, false));
        if (!names.empty())
            Name = names[0];
    } catch (const std::exception& e) {
        throw EKel(21409, e);
    }
}

// True as soon as one JDU row of the operation holds another KDDZ; with no such row the answer is
// false. Only the stored value is trimmed, so KDDZ must come without padding.
bool TCiselnikEnvironment::OperationKddzDiffers(const std::string& OP, const std::string& ATMD,
                                                const std::string& KDDZ) {
    std::string table;
    GetTableName("OP", nullptr, table);
    TqrWrk work;
    work.Query->SetResultSetMode(true);
    bool differs = false;
    work.Query->SetSQL("SELECT KDDZ FROM " + table + " WHERE DE = 'JDU' AND OP = " + Literal(OP) + " AND " +
                       DirectionTerm("ATMD", ATMD));
    ForEachRow(*work.Query, work.Query->Execute(), [&] {
        if (!differs && TrimName(work.Query->Columns(0)->GetAsString()) != KDDZ)
            differs = true;
    });
    work.Query->SetOpen(false);
    return differs;
}

// The row is found by the separate OP, DE and ATMD arguments, not by Values, and the leading key
// columns are left out of the SET list. With ReportErrors, false means that the user has seen the
// message.
bool TCiselnikEnvironment::UpdateOperationRow(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                                              const std::vector<std::string>& Values, bool Commit,
                                              bool ReportErrors, const std::string& OP, const std::string& DE,
                                              const std::string& ATMD) {
    Current = Ciselnik;
    const std::string table = WriteTable(*this, *Ciselnik);
    if (Columns.size() != Values.size())
        throw EKel(21120);
    static const char* const kTwoKeyColumns[] = {"CNSK", "SKLSPKA", "AD", "KDSK", "RD", "OP", "SKOP", "TPDK"};
    const std::string& code = Ciselnik->TableCode();
    // Tells how many leading columns are keys and must not be rewritten. For table code OP the SET
    // list starts at Columns[2], for a code not listed at Columns[1].
    const std::size_t first =
        std::any_of(std::begin(kTwoKeyColumns), std::end(kTwoKeyColumns), [&](const char* c) { return code == c; })
            ? 2
            : 1;
    try {
        // The first SET item is read without a further check, so at least one column has to follow
        // the keys.
        if (first >= Columns.size())
            throw EKel(21120);
        const TValueForms forms{DateColumnsOf(table)};
        std::string set = Columns[first] + " = " + forms.Value(Columns[first], Values[first]);
        // An empty column name ends the list, and whatever comes after it is ignored.
        for (std::size_t i = first + 1; i < Columns.size() && !Columns[i].empty(); ++i)
            set += ", " + Columns[i] + " = " + forms.Value(Columns[i], Values[i]);
        Run(*WorkQuery, "UPDATE " + table + " SET " + set + " WHERE OP = " + Literal(OP) + " AND " +
                            TextTerm("DE", DE) + " AND " + DirectionTerm("ATMD", ATMD));
        if (Commit)
            WorkQuery->Commit();
    } catch (const std::exception& e) {
        // Without Commit the transaction belongs to the caller, who must also roll it back after a
        // failure.
        if (Commit)
            RollbackQuietly(*WorkQuery);
        // A bare throw passes on the original exception with its class intact, so the caller can
        // still hand it to ReportSqlError.
        if (!ReportErrors)
            throw;
        if (!ReportSqlError(e, Values.empty() ? std::string() : Values[0]))
            throw EKel(21043, e);
        return false;
    }
    return true;
}

// True when at least one rule joins exactly this source to this target. The current year only
// selects the table; the source and target years are conditions on its rows. An empty direction on
// either side matches only a rule whose direction is NULL.
bool TCiselnikEnvironment::FindTransferBridge(int SourceYear, const std::string& SourceOP,
                                              const std::string& SourceDE, const std::string& SourceATMD,
                                              int TargetYear, const std::string& TargetOP,
                                              const std::string& TargetDE, const std::string& TargetATMD) {
    try {
        // The source register's column is DESR: DESC is a word of SQL.
        return Exists("SELECT OPSC FROM " + PhysicalTableNameOf("PRMUOP", GetCompany(), GetYear()) +
                      " WHERE RRRRSC = " + std::to_string(SourceYear) + " AND OPSC = " + Literal(SourceOP) +
                      " AND DESR = " + Literal(SourceDE) + " AND " + DirectionTerm("ATMDSC", SourceATMD) +
                      " AND RRRRTG = " + std::to_string(TargetYear) + " AND OPTG = " + Literal(TargetOP) +
                      " AND DETG = " + Literal(TargetDE) + " AND " + DirectionTerm("ATMDTG", TargetATMD));
    } catch (const std::exception& e) {
        throw EKel(21422, e);
    }
}
