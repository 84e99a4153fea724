/*
 * Translates the direction of an operation code between its stored form, 1 or -1, and the letters
 * shown for a register, and reads and renames rows of the operation tables. A row is addressed by
 * code, register and direction: OperationRowCondition writes the WHERE text and BindOperationRow
 * fills just the parameters which that text contains, so both must be given the same values.
 * OpenOperationRow and RenameOperationRows rely on this pair. The rename moves a code through a
 * list of tables chosen by the caller and keeps its writes uncommitted until the last table is
 * done.
 */
#include "uOpCodes.h"

#include "CGuptaEd.h"
#include "CQueryZ.h"
#include "cMOQuery.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "SysUtils.h"
#include "fMainCis.h"
#include "fMetr.h"
#include "uCisEnv.h"
#include "uGetKDDP.h"
#include "uTCiseln.h"

#include <functional>

namespace {

// OP has to stay first, because OperationRegisterCodes leaves out exactly the first entry.
const char* const kRenameCodes[] = {"OP",   "RKAS", "RBVY", "RDOD", "ROBD", "ROBV", "ROPO", "ROZA",
                                    "RPDU", "RPFA", "RPKL", "RPRE", "RPRI", "RVFA", "RVYD", "RJDU"};

// The bind callback runs after Prepare and before Execute, so that it sets the parameters of this
// statement and not of the one before.
void Run(TGuptaQueryZakl& query, const std::string& sql, const std::function<void()>& bind) {
    query.SetOpen(false);
    query.SetSQL(sql);
    query.Prepare();
    bind();
    query.Execute();
}

}  // namespace

// Adding 1 turns -1 into 0, which @IF takes as false, and 1 into 2, which it takes as true. So -1
// reads C and Kredit, 1 reads D and Debet, in agreement with DirectionLetter; the receipt list
// below works the same way.
const char* const kDebitCreditColumns = "@IF((ATIN + 1), 'D', 'C') AS ATIN, @IF((ATIN + 1), 'Debet', 'Kredit') AS NZATIN";
const char* const kReceiptIssueColumns = "@IF((ATIN + 1), 'V', 'P') AS ATIN, @IF((ATIN + 1), 'Výdaj', 'Příjem') AS NZATIN";

std::span<const char* const> OperationRenameCodes() { return kRenameCodes; }

std::span<const char* const> OperationRegisterCodes() { return std::span<const char* const>(kRenameCodes).subspan(1); }

std::string DirectionCaption(const std::string& Register) { return Register == "BVY" ? "C/D" : "P/V"; }

std::string DirectionLetter(const std::string& Register, const std::string& Stored) {
    const bool bank = Register == "BVY";
    if (Stored == "-1")
        return bank ? "C" : "V";
    if (Stored == "1")
        return bank ? "D" : "P";
    return {};
}

// The reverse of DirectionLetter: for BVY the letter C gives "-1", while V, which belongs to the
// other pair, gives an empty text.
std::string DirectionValue(const std::string& Register, const std::string& Letter) {
    const bool bank = Register == "BVY";
    if (Letter == (bank ? "C" : "V"))
        return "-1";
    if (Letter == (bank ? "D" : "P"))
        return "1";
    return {};
}

// No register is needed because the two pairs share no letter. A value already in stored form,
// such as "1", passes through unchanged.
std::string AnyLetterValue(const std::string& Letter) {
    if (Letter == "C" || Letter == "V")
        return "-1";
    if (Letter == "D" || Letter == "P")
        return "1";
    return Letter;
}

std::string StoredDirection(int Direction) {
    if (Direction == 1 || Direction == -1)
        return IntToStr(Direction);
    return {};
}

void SetKddpList(TGuptaEdit& Edit, const std::string& Register, std::unique_ptr<TQueryMemOnly>& Owned) {
    // The list is built before anything is changed, so if that throws, the edit and Owned keep the
    // list they had.
    std::unique_ptr<TQueryMemOnly> list = BuildKddpList(Register, "", -1.0);
    Edit.Ciselnik().SetExternalQuery(list.get());
    Owned = std::move(list);
}

// To be called before the owner frees the list, since the descriptor was given only a raw pointer
// to it.
void ReleaseKddpList(TGuptaEdit* Edit) {
    if (Edit)
        Edit->Ciselnik().SetExternalQuery(nullptr);
}

// In SQL a comparison with NULL by the equals sign is never true, hence the IS NULL form. An empty
// DE with ATMD "-1" gives "OP = :bOP AND DE IS NULL AND ATMD = :bATMD".
std::string OperationRowCondition(const std::string& DE, const std::string& ATMD) {
    return std::string("OP = :bOP AND ") + (DE.empty() ? "DE IS NULL" : "DE = :bDE") + " AND " +
           (ATMD.empty() ? "ATMD IS NULL" : "ATMD = :bATMD");
}

// A parameter is bound only if its value is not empty, matching the text above. ATMD must be the
// text of an integer, as it goes through StrToInt.
void BindOperationRow(TGuptaQueryZakl& Query, const std::string& OP, const std::string& DE, const std::string& ATMD) {
    Query.ParamByName("bOP").SetAsString(OP);
    if (!DE.empty())
        Query.ParamByName("bDE").SetAsString(DE);
    if (!ATMD.empty())
        Query.ParamByName("bATMD").SetAsInteger(StrToInt(ATMD));
}

bool OpenOperationRow(TGuptaQueryZakl& Query, TCiselnik* Descriptor, const std::string& Columns,
                      const std::string& Key, const std::string& Register) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    Query.SetDatabase(environment.Database.get());
    Query.SetOpen(false);
    const std::string direction = StoredDirection(Descriptor->Direction());
    // An empty Register never counts as a row of its own, whatever RowExists answers; the search
    // then goes to the row whose DE is NULL.
    const bool byRegister = environment.RowExists(Descriptor, {"OP", "DE"}, {Key, Register}) && !Register.empty();
    std::string table;
    environment.GetTableName(UpperCase(Descriptor->TableCode()), Descriptor, table);
    Query.SetSQL("SELECT " + Columns + " FROM " + table + " WHERE " +
                 OperationRowCondition(byRegister ? Register : "", direction));
    Query.Prepare();
    BindOperationRow(Query, Key, byRegister ? Register : "", direction);
    // The query stays open, so that the caller can read the columns of the row.
    return Query.Execute() == fsRow;
}

bool RenameOperationRows(TFrmMainCiselnik* Editor, TGuptaQueryZakl& Query, const TOperationRename& Rename,
                         std::span<const char* const> Codes) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    TCiselnik* descriptor = Editor->Ciselnik;
    // The first value is taken as the new code, so the caller has to list the OP column first. An
    // empty list throws here, before anything is written.
    const std::string& newCode = Rename.Values.at(0);
    Query.SetDatabase(environment.Database.get());
    Query.SetOpen(false);
    try {
        // The new row waits for the one commit at the end.
        if (!environment.InsertRow(descriptor, Rename.Columns, Rename.Values, false))
            return false;
        std::string table;
        environment.GetTableName("OP", descriptor, table);
        // The old row goes before the operation table's own rows of the
        // code are moved, so that it is not moved with them.
        Run(Query, "DELETE FROM " + table + " WHERE " + OperationRowCondition(Rename.OldDE, Rename.OldATMD),
            [&] { BindOperationRow(Query, Rename.OldKey, Rename.OldDE, Rename.OldATMD); });
        TMetrGuard meter(ShowMetr(Editor, 1, "Modifikace kódu číselníku", 400, true, false));
        meter->SetBar(1, 0, static_cast<int>(Codes.size()) - 1, 0);
        bool go = meter->StepBar(1, 1);
        for (const char* code : Codes) {
            if (!go)
                break;
            environment.GetTableName(code, descriptor, table);
            // When Codes begins with OP, the first update moves the old code's remaining rows in
            // the operation table, those of other registers or directions.
            Run(Query, "UPDATE " + table + " SET OP = :bNew WHERE OP = :bOld", [&] {
                Query.ParamByName("bNew").SetAsString(newCode);
                Query.ParamByName("bOld").SetAsString(Rename.OldKey);
            });
            // STOP is noticed between two tables. The answer after the last table counts as well,
            // so a STOP there still undoes the whole rename.
            go = meter->StepBar(1, 1);
        }
        meter.Close();
        if (!go) {
            Query.Rollback();
            return false;
        }
        Query.Commit();
        return true;
    } catch (const std::exception& e) {
        // A failure of the rollback itself is swallowed, so that the error reported below is the
        // one that started it.
        try {
            Query.Rollback();
        } catch (const std::exception&) {
        }
        if (environment.ReportSqlError(e, ""))
            return false;
        throw EKel(21299, &e);
    }
}
