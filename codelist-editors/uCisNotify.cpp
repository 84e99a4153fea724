/*
 * Picks the record writer that fits the kind's layout, fills the record, and then sends the notice
 * through the configuration.
 */
#include "uCisNotify.h"

#include "KelDates.h"
#include "cConfig.h"
#include "uCisEnv.h"

void NotifyCodeListChange(TParamChanged Kind, std::uint8_t Operation, const std::string& Key) {
    const TPchLayout* layout = PchLayout(Kind);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // An offset below zero means the kind lacks that part. The year is tested first, because its
    // writer takes the company as well.
    if (layout && layout->YearAt >= 0)
        WritePchCompanyYearKey(Kind, Operation, environment.GetCompany(), ExpandYear(environment.GetYear()), Key);
    else if (layout && layout->CompanyAt >= 0)
        WritePchCompanyKey(Kind, Operation, environment.GetCompany(), Key);
    else
        WritePchKey(Kind, Operation, Key);
    Config()->NotifyChange(Kind);
}
