// The codes of the address series, the addresses, the units and the
// currencies renamed in every company and year copy of their fixed lists of
// referencing tables, the rows of some moved by copy and delete.

#include "uCisEnv.h"

#include "KelErrors.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uCisEnv_sql.h"
#include "uCisWindows.h"
#include "uScrDf.h"
#include "uTCiseln.h"
#include "uTstFK.h"

#include <algorithm>
#include <functional>
#include <utility>

using namespace cisenv;

namespace {

constexpr int kDataVersion = 600;

}  // namespace

bool TCiselnikEnvironment::CopyRowsToSeries(const std::string& NewSeries, const std::string& OldSeries,
                                            const std::string& Table, int ACompany) {
    const std::string physical = PhysicalTableNameOf(Table, ACompany, -1);
    const std::vector<std::string> columns = ColumnsBut(*CatalogQuery, physical, "RA");
    if (columns.empty())
        return false;
    const std::string list = Joined(columns);
    Run(*WorkQuery, "insert into " + physical + "( RA, " + list + " ) select " + Literal(NewSeries) + ", " + list +
                        " from " + physical + " where " + EqualsOrIsNull("RA", OldSeries));
    return true;
}

bool TCiselnikEnvironment::MoveRowsToSeries(const std::string& NewSeries, const std::string& OldSeries,
                                            const std::string& Table, int ACompany) {
    bool copied = CopyRowsToSeries(NewSeries, OldSeries, Table, ACompany);
    if (Table == "VLAD") {
        CopyRowsToSeries(NewSeries, OldSeries, "HOVL", ACompany);
        CopyRowsToSeries(NewSeries, OldSeries, "HOVLAD", ACompany);
    }
    // Rows that were not copied stay where they are.
    if (!copied)
        return false;
    Run(*WorkQuery, "delete from " + PhysicalTableNameOf(Table, ACompany, -1) + " where " +
                        EqualsOrIsNull("RA", OldSeries));
    return true;
}

bool TCiselnikEnvironment::MoveRowsToAddressCode(const std::string& NewCode, const std::string& OldCode,
                                                 const std::string& Table, const std::string& Series, int ACompany) {
    const std::string physical = PhysicalTableNameOf(Table, ACompany, -1);
    const std::vector<std::string> columns = ColumnsBut(*CatalogQuery, physical, "AD");
    if (columns.empty())
        return false;
    const std::string list = Joined(columns);
    const std::string rows = " where " + EqualsOrIsNull("RA", Series) + " and AD = " + Literal(OldCode);
    Run(*WorkQuery, "insert into " + physical + "( AD, " + list + " ) select " + Literal(NewCode) + ", " + list +
                        " from " + physical + rows);
    Run(*WorkQuery, "delete from " + physical + rows);
    return true;
}

bool TCiselnikEnvironment::RenameCodeByTableLists(TComponent* Editor, TCiselnik* Ciselnik,
                                                  const std::vector<std::string>& Columns,
                                                  const std::vector<std::string>& Values, const std::string& OldKey,
                                                  bool Commit, bool ReportErrors) {
    Current = Ciselnik;
    bool merge = false;
    const std::string code = UpperCase(Ciselnik->TableCode());
    const std::string table = WriteTable(*this, *Ciselnik);
    if (Columns.size() != Values.size())
        throw EKel(21487);
    const std::string& newCode = Values[0];
    const bool address = code == "AD";
    const std::string series = address && Values.size() > 1 ? Values[1] : std::string();
    // An address with no series is matched as its key is, by IS NULL, in
    // its own table and in the references alike.
    const std::string seriesTerm = address ? " and " + EqualsOrIsNull(Columns[1], series) : std::string();

    if (address) {
        try {
            if (HasRow(*WorkQuery, "select * from " + table + " WHERE " + Columns[0] + " = " + Literal(newCode) +
                                       seriesTerm)) {
                if (AskCodeListWarning(MergeQuestion(newCode, OldKey)) != 0)
                    return false;
                RepaintEditor(Editor);
                merge = true;
            }
        } catch (const std::exception& e) {
            RollbackQuietly(*WorkQuery);
            if (!ReportSqlError(e, newCode))
                throw EKel(21504, e);
        }
    }

    std::string set = " " + Columns[0] + " = " + Literal(newCode);
    for (std::size_t i = 1; i < Columns.size() && !Columns[i].empty(); ++i)
        set += ", " + Columns[i] + " = " + Literal(Values[i]);
    const std::string key = (OldKey.empty() ? Columns[0] + " IS NULL" : Columns[0] + " = " + Literal(OldKey)) + seriesTerm;
    // A failed statement leaves no change: false once a recognised error
    // is shown; called in a handler, whose exception goes on without
    // ReportErrors.
    const auto failed = [&](const std::exception& e, int unrecognised) {
        RollbackQuietly(*WorkQuery);
        if (!ReportErrors)
            throw;
        if (ReportSqlError(e, newCode))
            return false;
        throw EKel(unrecognised, e);
    };
    const auto rowStatement = [&](const std::function<void()>& statement) {
        try {
            statement();
        } catch (const std::exception& e) {
            return failed(e, 21488);
        }
        return true;
    };
    // An address is referred to by its key (ADDO's restricting key among
    // them): the new row comes first, a copy of the old one with the
    // editor's values, the references move to it, and the old row goes
    // last. A merge keeps the existing row and deletes the old one last.
    if (!rowStatement([&] {
            if (address && !merge) {
                const std::string list = Joined(ColumnsBut(*CatalogQuery, table, UpperCase(Columns[0])));
                Run(*WorkQuery, "insert into " + table + "( " + Columns[0] + (list.empty() ? "" : ", " + list) +
                                    " ) select " + Literal(newCode) + (list.empty() ? "" : ", " + list) + " from " +
                                    table + " where " + key);
                Run(*WorkQuery, "UPDATE " + table + " SET" + set + " WHERE " + Columns[0] + " = " + Literal(newCode) +
                                    seriesTerm);
            } else if (!address) {
                Run(*WorkQuery, "UPDATE " + table + " SET" + set + " WHERE " + key);
            }
        }))
        return false;

    try {
        const std::vector<TCodeReference>* references = nullptr;
        if (code == "KDME")
            references = &CurrencyReferences;
        else if (code == "KDMJ")
            references = &UnitReferences;
        else if (code == "RA")
            references = &AddressSeriesReferences;
        else if (address)
            references = &AddressReferences;
        else
            throw EKel(21486);
        // The units and currencies are every company's; the series and
        // addresses the current company's own.
        const bool everyCompany = code == "KDME" || code == "KDMJ";
        const int company = GetCompany();
        const bool companyKnown = std::find(Companies.begin(), Companies.end(), company) != Companies.end();
        // A series' rows moved by copy lose their old rows once every copy
        // is made, the last copied first: ADDO's rows refer to AD's.
        std::vector<std::pair<std::string, int>> copied;
        for (auto reference = references->rbegin(); reference != references->rend(); ++reference) {
            const std::string name(reference->Table);
            const std::string column(reference->Column);
            std::string update = " SET " + column + " = " + Literal(newCode) + " where " + column + " = " + Literal(OldKey);
            if (address)
                update += " and " + EqualsOrIsNull(std::string(reference->SeriesColumn), series);
            const std::uint8_t kind = TableKindOfVersion(kDataVersion, name);
            if (kind == nkCompany) {
                for (int c : Companies) {
                    if (!everyCompany && (c != company || !companyKnown))
                        continue;
                    if (code == "RA" && (name == "AD" || name == "ADDO" || name == "DOINAD" || name == "VLAD")) {
                        if (CopyRowsToSeries(newCode, OldKey, name, c))
                            copied.emplace_back(name, c);
                        if (name == "VLAD") {
                            CopyRowsToSeries(newCode, OldKey, "HOVL", c);
                            CopyRowsToSeries(newCode, OldKey, "HOVLAD", c);
                        }
                    } else if (address && name == "HOVLAD")
                        MoveRowsToAddressCode(newCode, OldKey, name, series, c);
                    else
                        Run(*WorkQuery, "UPDATE " + PhysicalTableNameOf(name, c, -1) + update);
                }
            } else if (kind == nkCompanyYear) {
                for (const TCompanyYear& pair : CompanyYears)
                    if (everyCompany || pair.Company == company)
                        Run(*WorkQuery, "UPDATE " + PhysicalTableNameOf(name, pair.Company, pair.Year) + update);
            } else {
                Run(*WorkQuery, "UPDATE " + name + update);
            }
        }
        for (auto moved = copied.rbegin(); moved != copied.rend(); ++moved)
            Run(*WorkQuery, "delete from " + PhysicalTableNameOf(moved->first, moved->second, -1) + " where " +
                                EqualsOrIsNull("RA", OldKey));
        if (address)
            Run(*WorkQuery, "DELETE FROM " + table + " WHERE " + key);
        if (Commit)
            WorkQuery->Commit();
    } catch (const std::exception& e) {
        return failed(e, 21489);
    }
    return true;
}
