// Document kinds and their series: a kind of the bookkeeping registers
// created with a free series of its own, both changed, a kind deleted; the
// kinds of the evidence registers with the series they name.

#include "uCisEnv.h"

#include "CzText.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uCisEnv_sql.h"
#include "uScrDf.h"
#include "uTCiseln.h"

#include <set>

using namespace cisenv;

namespace {

// Keeps document kinds (DRDK rows) and the numbered series (RD rows) they name in step. The
// inserts and updates pass their statements as a lambda to EditorWrite, which commits them
// together or hands the error to WriteFailed. Register kinds use the tables DocumentTableOf
// derives from the list and the JDU or PDU register; evidence kinds pass it null and address a
// series by DE and RD joined. A new register kind needs its series first, because
// InsertDocumentSeries returns the RD that InsertDocumentKind stores. Deletion runs on
// CatalogQuery with its own commit and error handling.
constexpr const char* kSeriesAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The result is the DE value that separates the two registers' rows within the shared RD and DRDK
// tables.
std::string RegisterOf(const TCiselnik& Ciselnik) { return Ciselnik.JduRegister ? "JDU" : "PDU"; }

// What an editor's write does with an error: rolled back when it owns the
// transaction; worded when asked, else raised as the operation's error (or
// as it is without ReportErrors).
bool WriteFailed(TCiselnikEnvironment& Env, TGuptaQueryZakl& Write, const std::exception& E, bool ReportErrors,
                 bool Commit, int Code, bool Chained) {
    // Without Commit the transaction belongs to the caller, who must then roll back after a false
    // result or an exception.
    if (Commit)
        RollbackQuietly(Write);
    // The bare throw passes on the exception being handled, so this function may be called only
    // from inside a catch block.
    if (!ReportErrors)
        throw;
    if (Env.ReportSqlError(E, ""))
        return false;
    // Chained decides whether the raised error carries the original exception or just the code.
    if (Chained)
        throw EKel(Code, E);
    throw EKel(Code);
}

// An editor's statements, committed when the write owns the transaction; an
// error goes the way WriteFailed gives.
template <class Body>
bool EditorWrite(TCiselnikEnvironment& Env, TGuptaQueryZakl& Write, bool ReportErrors, bool Commit, int Code,
                 bool Chained, Body&& Statements) {
    // The commit sits inside the try, so a failing commit is handled exactly like a failing
    // statement.
    try {
        Statements();
        if (Commit)
            Write.Commit();
    } catch (const std::exception& e) {
        return WriteFailed(Env, Write, e, ReportErrors, Commit, Code, Chained);
    }
    return true;
}

}  // namespace

// A list bound to a specific table gets the sibling table of the same company and year, so kinds
// and series stay in one data set. A null list, or one without FromTable, gets the name from
// GetTableName.
std::string TCiselnikEnvironment::DocumentTableOf(TCiselnik* Ciselnik, const std::string& Name) {
    if (Ciselnik && !Ciselnik->FromTable().empty()) {
        int year = -1, company = -1;
        // SplitTableName takes year before company, while PhysicalTableNameOf takes company before
        // year; both are ints, so a swap would compile unnoticed.
        SplitTableName(Ciselnik->FromTable(), year, company);
        return PhysicalTableNameOf(Name, company, year);
    }
    std::string table;
    GetTableName(Name, nullptr, table);
    return table;
}

// Counts in base 36 with two digits: "09" gives "0A", "0Z" gives "10", and "ZZ" gives an empty
// string, as does a character outside the alphabet. Any length but two raises 21039. Next is
// cleared before Code is read, so the two must be different strings.
void TCiselnikEnvironment::NextSeriesCode(const std::string& Code, std::string& Next) {
    Next.clear();
    if (Code.size() != 2)
        throw EKel(21039);
    const std::string code = UpperCase(Code);
    const std::string alphabet = kSeriesAlphabet;
    const std::size_t high = alphabet.find(code[0]);
    const std::size_t low = alphabet.find(code[1]);
    if (high == std::string::npos || low == std::string::npos)
        return;
    if (low + 1 < alphabet.size())
        Next = std::string{alphabet[high], alphabet[low + 1]};
    else if (high + 1 < alphabet.size())
        Next = std::string{alphabet[high + 1], alphabet[0]};
}

// Picks the lowest free code of the register, counting up from "00": with 00, 01 and 03 taken it
// inserts 02. A failure while reading the taken codes raises 21040 whatever ReportErrors says;
// only the insert goes through EditorWrite.
bool TCiselnikEnvironment::InsertDocumentSeries(TGuptaQueryZakl& Search, TGuptaQueryZakl& Write, TCiselnik* Ciselnik,
                                                const std::string& II, const std::string& IMDR,
                                                const std::string& NZRD, const std::string& FLUC, std::string& RD,
                                                bool ReportErrors, bool Commit) {
    const std::string register_ = RegisterOf(*Ciselnik);
    const std::string table = DocumentTableOf(Ciselnik, "RD");
    std::string code = "00";
    try {
        const std::vector<std::string> taken =
            FirstColumnOf(Search, "SELECT RD FROM " + table + " WHERE DE = " + Literal(register_) + " ORDER BY RD");
        const std::set<std::string> used(taken.begin(), taken.end());
        // ZZ itself is not tested: a taken ZZ meets the duplicate key.
        while (!used.empty() && code != "ZZ" && used.count(code)) {
            // A separate string is needed because NextSeriesCode empties its output before reading
            // its input.
            std::string next;
            NextSeriesCode(code, next);
            code = next;
        }
    } catch (const std::exception& e) {
        throw EKel(21040, e);
    }
    if (code.empty())
        return false;
    return EditorWrite(*this, Write, ReportErrors, Commit, 21041, true, [&] {
        Run(Write, "INSERT INTO " + table + " (DE, RD, II, IMDR, NZRD, FLUC) VALUES (" + Literal(register_) + ", " +
                       Literal(code) + ", " + Literal(II) + ", " + Literal(IMDR) + ", " + Literal(NZRD) + ", " +
                       Literal(FLUC) + ")");
        // Set only after the INSERT has run, so a failed insert leaves the caller's RD as it was.
        RD = code;
    });
}

// RD is the series code that InsertDocumentSeries handed back. Calling that with Commit false and
// this with Commit true on the same Write puts both rows in one transaction, so a failure here
// takes the new series back as well.
bool TCiselnikEnvironment::InsertDocumentKind(TGuptaQueryZakl& Write, TCiselnik* Ciselnik, const std::string& DRDK,
                                              const std::string& RD, const std::string& II, bool ReportErrors,
                                              bool Commit) {
    return EditorWrite(*this, Write, ReportErrors, Commit, 21045, true, [&] {
        Run(Write, "INSERT INTO " + DocumentTableOf(Ciselnik, "DRDK") + " (DRDK, DE, RD, II) VALUES (" +
                       Literal(DRDK) + ", " + Literal(RegisterOf(*Ciselnik)) + ", " + Literal(RD) + ", " +
                       Literal(II) + ")");
    });
}

// II is held in both the series and the kind row, so both are updated in one transaction; NZRD
// exists only on the series here. Only the named kind is changed, not others with the same RD.
bool TCiselnikEnvironment::UpdateDocumentSeries(TGuptaQueryZakl& Write, TCiselnik* Ciselnik, const std::string& DRDK,
                                                const std::string& NZRD, const std::string& RD,
                                                const std::string& II, bool ReportErrors, bool Commit) {
    const std::string register_ = Literal(RegisterOf(*Ciselnik));
    const bool result = EditorWrite(*this, Write, ReportErrors, Commit, 21142, true, [&] {
        // Checked ahead of both UPDATE statements, so an empty RD changes nothing.
        if (RD.empty())
            throw EKel(21143);
        Run(Write, "UPDATE " + DocumentTableOf(Ciselnik, "RD") + " SET NZRD = " + Literal(NZRD) +
                       ", II = " + Literal(II) + " WHERE DE = " + register_ + " AND RD = " + Literal(RD));
        Run(Write, "UPDATE " + DocumentTableOf(Ciselnik, "DRDK") + " SET II = " + Literal(II) +
                       " WHERE DRDK = " + Literal(DRDK) + " AND DE = " + register_ + " AND RD = " + Literal(RD));
    });
    // Runs after success and after a reported error; an exception from EditorWrite skips it.
    InvalidateList(Ciselnik);
    return result;
}

// The series must exist already, as it is updated and not inserted. Series is DE and RD joined, so
// DE "AB" with RD "07" is matched by "AB07". The INSERT uses the separate DE and RD arguments and
// does not cut them out of Series.
bool TCiselnikEnvironment::InsertDocumentKindEvid(TGuptaQueryZakl& Write, TCiselnik* Ciselnik,
                                                  const std::string& Series, const std::string& DRDK,
                                                  const std::string& NZRD, const std::string& DE,
                                                  const std::string& RD, const std::string& FLUC,
                                                  const std::string& II, bool ReportErrors, bool Commit) {
    const bool result = EditorWrite(*this, Write, ReportErrors, Commit, 21050, false, [&] {
        Run(Write, "UPDATE " + DocumentTableOf(nullptr, "RD") + " SET NZRD = " + Literal(NZRD) + ", FLUC = " +
                       Literal(FLUC) + " WHERE DE || RD = " + Literal(CzUpperCase(Series)));
        // An empty DRDK means only the series is changed and no kind is added.
        if (!DRDK.empty())
            Run(Write, "INSERT INTO " + DocumentTableOf(nullptr, "DRDK") + " (DRDK, DE, RD, II) VALUES (" +
                           Literal(DRDK) + ", " + Literal(DE) + ", " + Literal(RD) + ", " + Literal(II) + ")");
    });
    InvalidateList(Ciselnik);
    return result;
}

// Series has the same joined form as in InsertDocumentKindEvid, and both updates share one
// upper-cased literal so that they address the same series.
bool TCiselnikEnvironment::UpdateDocumentKindEvid(TGuptaQueryZakl& Write, TCiselnik* Ciselnik,
                                                  const std::string& Series, const std::string& NZRD,
                                                  const std::string& FLUC, const std::string& II, bool ReportErrors,
                                                  bool Commit) {
    const std::string series = Literal(UpperCase(Series));
    const bool result = EditorWrite(*this, Write, ReportErrors, Commit, 21050, false, [&] {
        Run(Write, "UPDATE " + DocumentTableOf(nullptr, "RD") + " SET NZRD = " + Literal(NZRD) + ", FLUC = " +
                       Literal(FLUC) + " WHERE DE || RD = " + series);
        // No DRDK in the condition, so II is written to every kind that names this series, unlike
        // in UpdateDocumentSeries.
        Run(Write, "UPDATE " + DocumentTableOf(nullptr, "DRDK") + " SET II = " + Literal(II) +
                       " WHERE DE || RD = " + series);
    });
    InvalidateList(Ciselnik);
    return result;
}

// Reads the kind first, then deletes it, for a register kind together with its series. True covers
// both a deleted kind and one that was not found; false means the error was already reported. It
// asks for no confirmation and leaves the list cache alone.
bool TCiselnikEnvironment::DeleteDocumentKind(TCiselnik* Ciselnik, const std::string& Kind, bool Evidence) {
    const std::string kinds = DocumentTableOf(Evidence ? nullptr : Ciselnik, "DRDK");
    const std::string register_ = Evidence ? std::string() : RegisterOf(*Ciselnik);
    std::string kind, series;
    try {
        // An evidence kind is looked up by DRDK alone, a register kind by DRDK and DE.
        CatalogQuery->SetOpen(false);
        CatalogQuery->SetSQL("SELECT DRDK, DE, RD FROM " + kinds + " WHERE DRDK = " + Literal(Kind) +
                             (Evidence ? "" : " AND DE = " + Literal(register_)));
        // Keeps the first row only; once kind is filled, later rows are passed over. The trimmed
        // stored values, not the argument, go into the DELETE conditions.
        ForEachRow(*CatalogQuery, CatalogQuery->Execute(), [&] {
            if (!kind.empty())
                return;
            kind = TrimName(CatalogQuery->Columns(0)->GetAsString());
            series = TrimName(CatalogQuery->Columns(2)->GetAsString());
        });
        // Closed here because the deletes below run on the same query object.
        CatalogQuery->SetOpen(false);
    } catch (const std::exception& e) {
        throw EKel(Evidence ? 21289 : 21284, e);
    }
    // A kind that is not there is deleted already.
    if (kind.empty())
        return true;
    try {
        if (Evidence) {
            // The series of an evidence kind stays.
            Run(*CatalogQuery, "DELETE FROM " + kinds + " WHERE DRDK = " + Literal(kind));
        } else {
            Run(*CatalogQuery,
                "DELETE FROM " + kinds + " WHERE DRDK = " + Literal(kind) + " AND DE = " + Literal(register_));
            // The series code had to be read beforehand, since the row that named it has just been
            // deleted.
            Run(*CatalogQuery, "DELETE FROM " + DocumentTableOf(Ciselnik, "RD") + " WHERE DE = " + Literal(register_) +
                                   " AND RD = " + Literal(series));
        }
        // One commit covers both deletes, so a failure of the second also restores the kind.
        CatalogQuery->Commit();
    } catch (const std::exception& e) {
        RollbackQuietly(*CatalogQuery);
        if (!ReportSqlError(e, Evidence ? kind : Kind))
            throw EKel(21285, e);
        return false;
    }
    return true;
}

// The kind's series is deleted with it, in the tables and register that Ciselnik gives.
bool TCiselnikEnvironment::DeleteDocumentKindPdu(TCiselnik* Ciselnik, const std::string& Kind) {
    return DeleteDocumentKind(Ciselnik, Kind, false);
}

// Ciselnik is not read on this path: the table comes from GetTableName and no register is applied.
bool TCiselnikEnvironment::DeleteDocumentKindEvid(TCiselnik* Ciselnik, const std::string& Kind) {
    return DeleteDocumentKind(Ciselnik, Kind, true);
}
