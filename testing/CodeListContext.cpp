#include "CodeListContext.h"

#include "WorkContext.h"
#include "uCisEnv.h"
#include "uTstFK.h"

#include <memory>

namespace testkit {

void UseCodeListEnvironment() {
    AddWorkContextPart(
        "code lists",
        [](const WorkContext& c) {
            auto environment = std::make_unique<TCiselnikEnvironment>();
            environment->SetYear(c.Year);
            environment->SetCompany(c.Company);
            environment->AddressSeries = c.AddressSeries;
            environment->StockSeries = c.StockSeries;
            for (int company : kWorkCompanies) {
                environment->Companies.push_back(company);
                for (int year : kWorkYears)
                    environment->CompanyYears.push_back({company, year % 100});
            }
            SetCiselnikEnvironment(std::move(environment));
            // The value checks read what this context's database holds.
            FreeTstFKCache();
        },
        [] {
            SetCiselnikEnvironment(nullptr);
            FreeTstFKCache();
        });
}

}  // namespace testkit
