// The recycling fee per unit of a fee group at a date, looked up in the
// cached fee list of the company.

#include "uCisEnv.h"

#include "KelConvert.h"
#include "KelErrors.h"
#include "cConfig.h"
#include "uTCiseln.h"

#include <memory>

double TCiselnikEnvironment::GetSkrepoRate(const std::string& Group, TDateTime Date) {
    auto fees = std::make_unique<TCiselnik>();
    fees->SetActionCode(TActionCode::acSKREPO);
    fees->SetNoValidation(0);
    fees->SetKeepRowsInMemory(1);
    fees->SetStayAfterPick(0);
    fees->SetSequentialSearch(0);
    fees->SetCompressedSearch(1);
    fees->SetCodeColumn("SKREPO");
    fees->SetSearchFlag('A');
    fees->SetSelectColumns("A.SKREPO AS SKREPO, A.REPOMJ AS REPOMJ_CIS, A.NZREPO AS NZREPO, A.DMOD AS DMOD");
    fees->SetTableTemplate("SKREPO#");
    fees->SetWhere("");
    fees->SetJoinCondition("");
    fees->SetOrderBy("SKREPO");
    fees->SetOrderDirection("ASC");
    try {
        SetCompany(Config()->GetCompanyId());
    } catch (const std::exception& e) {
        throw EKel(21509, e);
    }
    const int company = GetCompany();
    // Each company's list is cached under its own code: the date it was
    // read for is the company's too, or a second company's call at a new
    // date would leave the first company's list at the old one.
    fees->SetTableCode("SKREPOREPO" + std::to_string(company));
    auto read = SkrepoDates.begin();
    while (read != SkrepoDates.end() && read->first != company)
        ++read;
    if (read == SkrepoDates.end() || read->second != Date) {
        InvalidateList(fees.get());
        if (read == SkrepoDates.end())
            SkrepoDates.push_back({company, Date});
        else
            read->second = Date;
    }
    fees->SetValidDate(Date);
    SkrepoDate = Date;
    std::string text;
    LookupValue(fees.get(), Group, "REPOMJ_CIS", false, text);
    return StrToFloatSafe(text);
}
