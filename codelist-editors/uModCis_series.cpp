// The dispatcher's deletes of document series (steps I and J): the series
// row, the PKP and PKV rows of a cash desk and the group series row that no
// year uses any more go in one transaction, announced only when it held.

#include "uModCis.h"

#include "KelErrors.h"
#include "SysUtils.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uDocEdit.h"
#include "uRdSeries.h"
#include "uTCiseln.h"

bool TModifyCiselnik::DeleteSeries(const TDispatchRow& Row, const std::string& Key,
                                   const std::vector<std::string>& Columns, const std::vector<std::string>& Values,
                                   bool ConfirmDelete) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::string module = UpperCase(Ciselnik->ModuleCode());
    const bool cashDesk = module == "PKL";
    // Step J has asked for a cash desk already.
    const bool guarded = Row.Step == TDispatchStep::PduSeries && cashDesk;
    Ciselnik->SetConfirmDelete(ConfirmDelete && !guarded ? 1 : 0);
    const int company = environment.GetCompany();
    const int year = environment.GetYear();
    // A TGRD list's rows are those of the series table.
    const std::string listCode = Ciselnik->TableCode();
    struct TRestoreCode {
        TCiselnik* Descriptor;
        std::string Code;
        ~TRestoreCode() { Descriptor->SetTableCode(Code); }
    };
    bool deleted = false;
    try {
        const TRestoreCode restore{Ciselnik, listCode};
        if (UpperCase(listCode) == "TGRD")
            Ciselnik->SetTableCode("RD");
        deleted = InOneTransaction([&] {
            if (guarded)
                SyncCashDeskSeries(company, year, Key, "D", false);
            if (!environment.DeleteRow(Ciselnik, Columns, Values, false))
                return false;
            if (cashDesk && !guarded)
                SyncCashDeskSeries(company, year, Key, "D", false);
            ReleaseGroupSeries(company, module, Key, false);
            return true;
        });
    } catch (const std::exception& e) {
        if (!guarded)
            throw;
        // A known SQL error is shown; nothing stays deleted.
        if (!environment.ReportSqlError(e, Key))
            throw EKel(21559, e);
        return false;
    }
    if (!deleted)
        return false;
    NotifyCodeListChange(Row.NoticeKind, 2, Key);
    environment.InvalidateList(Ciselnik);
    return true;
}
