#pragma once
// The built-in code list of VAT supply kinds (KDDP): a fixed table of 114
// rows loaded once into in-memory queries, and the list of the kinds that a
// document of a kind, type and date may use.

#include "Classes.h"
#include "DateTime.h"

#include <memory>
#include <string>
#include <vector>

class TKelDatabase;
class TQueryMemOnly;

class TGetKDDP : public TObject {
public:
    TGetKDDP();
    ~TGetKDDP() override;
    TGetKDDP(const TGetKDDP&) = delete;
    TGetKDDP& operator=(const TGetKDDP&) = delete;

    // The whole table into Source (component name "KDDP").
    void LoadBuiltIn();
    // The two copies sorted by KDDP ("KDDP_LOCAL_SEZ", "KDDP_LOCAL_GET").
    void BuildLocalQueries();

    std::unique_ptr<TKelDatabase> Database;
    std::unique_ptr<TQueryMemOnly> Source;
    std::unique_ptr<TQueryMemOnly> LocalGet;
    std::unique_ptr<TQueryMemOnly> LocalSez;
    // While loading: the longest text of each column.
    std::vector<int> TextWidths;

private:
    std::unique_ptr<TQueryMemOnly> SortedCopy(const std::string& Name);
};

// The process-wide table, built on first use.
TGetKDDP& GetKddpTable();
void FreeKddpTable();

// The kinds (KDDP, NZKDDP, ORBY, sorted by ORBY) of the company's variant on
// the document kind's side, valid at the date (none for a date of 0 or
// less), that the kind and type allow. Each call gets a list of its own, so
// that a list one edit holds as its external query stays as it was made.
std::unique_ptr<TQueryMemOnly> BuildKddpList(const std::string& DocKind, const std::string& DocType, TDateTime Date);
// EKel 24288 for a document type the kind does not accept, 24164 for a
// document kind outside the table.
bool KddpAllowedForKind(const std::string& DocKind, const std::string& DocType, const std::string& Kddp);
