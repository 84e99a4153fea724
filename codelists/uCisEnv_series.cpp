// A stock series renamed: the series row written under the new code, the
// stock tables copied to it, the document tables pointed to it through
// their foreign keys and the old rows deleted, in one transaction.

#include "uCisEnv.h"

#include "KelErrors.h"
#include "KelMessages.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uCisEnv_sql.h"
#include "uCisWindows.h"
#include "uScrDf.h"
#include "uTCiseln.h"
#include "uTstFK.h"

using namespace cisenv;

namespace {

// A document table's constraint on the series column.
struct TSeriesReference {
    // Both names are kept without padding. The constraint finds its column pairs in the catalogue
    // later; the table filters those rows and is the target of the UPDATE.
    std::string Constraint;
    std::string Table;
};

// The rename ran into a stop of its meter: nothing may stay written.
struct TStopped {};

}  // namespace

// Columns and Values run in parallel, with the series code at index 0. The new series row is
// inserted first, so the documents have something to refer to when they are moved, and the old
// rows go last, when the documents no longer point to them. True means the change was committed.
// False means a refusal or a stop, and other failures come as EKel.
bool TCiselnikEnvironment::RenameCodeByForeignKeys(TComponent* Editor, TCiselnik* Ciselnik,
                                                   const std::vector<std::string>& Columns,
                                                   const std::vector<std::string>& Values, bool /*KeyChanged*/,
                                                   const std::string& OldKey, bool /*Commit*/,
                                                   bool /*ReportErrors*/) {
    Current = Ciselnik;
    const std::string table = WriteTable(*this, *Ciselnik);
    if (UpperCase(Ciselnik->TableCode()) != "RS") {
        ShowMessageDlg("Nesprávné volání přejmenování kódu číselníku.", "Chyba", TMsgDlgType::mtInformation, 0,
                       {TMsgDlgBtn::mbOK});
        return false;
    }
    const std::string& newCode = Values[0];
    // An empty new code is allowed only after a question; an answer other than 0 ends the rename
    // before the database is touched.
    if (newCode.empty()) {
        if (AskCodeListWarning(EmptyRenameQuestion(OldKey)) != 0)
            return false;
        RepaintEditor(Editor);
    }
    const int company = GetCompany();
    const int year = GetYear();
    // Company and year are read once and held, so that each table name in the rename belongs to
    // the same pair.
    const auto physical = [company, year](std::string_view name) {
        return PhysicalTableNameOf(std::string(name), company, year);
    };

    // Used twice: for the question about a long run, and as the length of the meter while old
    // cards are deleted.
    int cards = 0;
    std::vector<TSeriesReference> references;
    try {
        const std::vector<std::string> count =
            FirstColumnOf(*WorkQuery, "select count( * ) from " + physical("SKLKARS") + " where RS = " + Literal(OldKey));
        if (!count.empty())
            cards = std::stoi(count[0]);
        // Exactly 800 cards still pass without the question; 801 ask.
        if (cards > 800 && ShowMessageDlg("Přejmenování kódu může trvat pomerně dlouhou dobu.\n\rPřejete si pokračovat?",
                                          "Informace", TMsgDlgType::mtConfirmation, 2,
                                          {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
            return false;
        // The documents of this company (and year) that refer to the
        // series: the catalogue's constraints on the series column.
        const std::string suffix = physical("RS").substr(2);
        WorkQuery->SetOpen(false);
        // CONSTRAINT is a reserved word of Firebird: its form names the
        // column otherwise, and both are read by position.
        WorkQuery->SetSQL(OnFirebird() ? "select i.RDB$INDEX_NAME as FKNAME, i.RDB$RELATION_NAME as NAME from "
                                         "RDB$INDICES i, RDB$INDEX_SEGMENTS s where i.RDB$INDEX_NAME = "
                                         "s.RDB$INDEX_NAME and i.RDB$FOREIGN_KEY is not null and s.RDB$FIELD_NAME = '" +
                                             Columns[0] + "'"
                                       : "select CONSTRAINT, NAME from sysfkconstraints where refscolumn  = '" +
                                             Columns[0] + "'");
        // Column 0 is the constraint and column 1 its table in both forms of the select.
        ForEachRow(*WorkQuery, WorkQuery->Execute(), [&] {
            const std::string name = TrimName(WorkQuery->Columns(1)->GetAsString());
            // The suffix is the physical name of RS without its first two characters, so a series
            // table RS001 would give 001. Requiring it after the document's name keeps the tables
            // of other companies out of the rename.
            for (std::string_view document : SeriesDocumentTables)
                if (name.find(std::string(document) + suffix) != std::string::npos) {
                    references.push_back({TrimName(WorkQuery->Columns(0)->GetAsString()), name});
                    // One entry for each catalogue row, even if several document names fit the
                    // table; a second would run the same UPDATE again.
                    break;
                }
        });
        WorkQuery->SetOpen(false);
    } catch (const ESqlError& e) {
        throw EKel(21018, e);
    }

    try {
        // An existing code is refused because the copied rows would otherwise mix with those of
        // the other series.
        if (HasRow(*WorkQuery, "select * from " + table + " WHERE " + Columns[0] + " = " + Literal(newCode))) {
            ShowMessageDlg("Kód již existuje. Sloučení kódu nelze provést.", "Informace", TMsgDlgType::mtInformation,
                           0, {TMsgDlgBtn::mbOK});
            return false;
        }
    } catch (const std::exception& e) {
        RollbackQuietly(*WorkQuery);
        if (!ReportSqlError(e, newCode))
            throw EKel(21030, e);
    }
    try {
        // A refusal without an exception is turned into one here: 21030 outside, with 21031 as its
        // cause.
        if (!InsertRow(Ciselnik, Columns, Values, false)) {
            RollbackQuietly(*WorkQuery);
            const EKel refused(21031);
            throw EKel(21030, refused);
        }
    } catch (const EKel& e) {
        // This is the refusal thrown just above, already rolled back and carrying its final code,
        // so it must not be wrapped a second time.
        if (e.Code == 21030)
            throw;
        RollbackQuietly(*WorkQuery);
        throw EKel(21030, e);
    } catch (const std::exception& e) {
        RollbackQuietly(*WorkQuery);
        throw EKel(21030, e);
    }

    try {
        THourglass hourglass;
        std::unique_ptr<TCodeListMeter> meter = OpenCodeListMeter(Editor, "Přejmenování kódu", 400);
        // A stop is thrown, not returned, so that it leaves the nested loops and row callbacks at
        // once and reaches the rollback below. Without a meter the rename cannot be stopped.
        const auto step = [&meter] {
            if (meter && !meter->StepBar(1))
                throw TStopped{};
        };
        // The length follows the references found: 10 of them give a range of 0 to 46.
        if (meter)
            meter->SetBar(0, static_cast<int>(references.size()) + 36, 0);
        step();
        for (std::string_view copied : SeriesCopyTables) {
            const std::string p = physical(copied);
            // The columns come from the catalogue, so the copy carries everything but RS. A table
            // for which none are returned is skipped without moving the meter.
            const std::vector<std::string> columns = ColumnsBut(*CatalogQuery, p, "RS");
            if (columns.empty())
                continue;
            const std::string list = Joined(columns);
            // With the columns A and B this reads insert into p( RS, A, B ) select 'new', A, B
            // from p where rs = 'old'. The same list on both sides keeps the values in their
            // columns.
            Run(*WorkQuery, "insert into " + p + "( RS, " + list + " ) select " + Literal(newCode) + ", " + list +
                                " from " + p + " where rs = " + Literal(OldKey));
            step();
        }
        // Runs after the copying, so that the rows under the new series exist before a document is
        // pointed to them.
        for (const TSeriesReference& reference : references) {
            CatalogQuery->SetOpen(false);
            CatalogQuery->SetSQL(ConstraintColumnsSql(reference.Constraint, "  "));
            // Each constraint's own clauses, from the rows of its own table.
            std::string set, where;
            ForEachRow(*CatalogQuery, CatalogQuery->Execute(), [&] {
                if (TrimName(CatalogQuery->FieldByName("NAME").GetAsString()) != reference.Table)
                    return;
                const std::string referencing = TrimName(CatalogQuery->FieldByName("REFSCOLUMN").GetAsString());
                const std::string referenced = TrimName(CatalogQuery->FieldByName("REFDCOLUMN").GetAsString());
                // Pairs each column of the constraint with the value of the column it refers to.
                // The series is looked up by its old code and set to the new one; other columns
                // only narrow the condition. A single pair RS to RS gives SET RS = 'new' WHERE RS
                // = 'old'.
                for (std::size_t j = 0; j < Columns.size(); ++j) {
                    if (Columns[j] != referenced)
                        continue;
                    where += (where.empty() ? "" : " AND ") + referencing + " = " + Literal(j == 0 ? OldKey : Values[j]);
                    if (j == 0)
                        set = referencing + " = " + Literal(newCode);
                }
                step();
            });
            CatalogQuery->SetOpen(false);
            // Without the series column among the pairs there is nothing to set, and the table is
            // left alone.
            if (!set.empty())
                Run(*WorkQuery, "UPDATE " + reference.Table + " SET " + set + " WHERE " + where);
        }
        // Releases the first meter before the second is opened; a plain assignment would have both
        // open for a moment.
        meter.reset();
        meter = OpenCodeListMeter(Editor, "Mazání starých kódů", 400);
        if (meter)
            meter->SetBar(0, cards + 14, 0);
        for (std::string_view deleted : SeriesDeleteTables) {
            const std::string p = physical(deleted);
            if (deleted != "SKLKARS") {
                Run(*WorkQuery, "delete from " + p + " where RS = " + Literal(OldKey));
                step();
                continue;
            }
            // Card by card, so that the meter moves with each.
            std::vector<std::string> ids;
            {
                // The card numbers are read to the end through a separate query and kept in ids,
                // so that no open result depends on the rows being deleted.
                TqrWrk work;
                work.Query->SetResultSetMode(true);
                work.Query->SetSQL("SELECT IDKA, RS FROM " + p + " WHERE RS = " + Literal(OldKey));
                ForEachRow(*work.Query, work.Query->Execute(),
                           [&] { ids.push_back(work.Query->FieldByName("IDKA").GetAsString()); });
                work.Query->SetOpen(false);
            }
            if (ids.empty())
                continue;
            WorkQuery->SetOpen(false);
            // Prepared once and run for each card, with only IDKA changing between runs.
            WorkQuery->SetSQL("DELETE FROM " + p + " WHERE RS = " + Literal(OldKey) + " and IDKA = :IDKA");
            WorkQuery->Prepare();
            for (const std::string& id : ids) {
                WorkQuery->ParamByName("IDKA").SetAsString(id);
                WorkQuery->Execute();
                // A stop is possible after each card; the cards already deleted come back with the
                // rollback.
                step();
            }
        }
        // The only commit of the function: until here the new rows, the moved documents and the
        // deletions can all be taken back together.
        WorkQuery->Commit();
    } catch (const TStopped&) {
        // A stop is the user's choice and not an error, so it ends with false and no exception.
        RollbackQuietly(*WorkQuery);
        return false;
    } catch (const std::exception& e) {
        RollbackQuietly(*WorkQuery);
        throw EKel(21030, e);
    }
    return true;
}
