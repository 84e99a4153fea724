#pragma once
// What a form tells the code list of one of its controls: the year and the
// company, and the address or stock series for the lists kept per series.

#include <optional>
#include <string>

class TCustomForm;

struct TCodeListFormContext {
    int Year = 0;
    int Company = 0;
    std::optional<std::string> AddressSeries;  // asked only of address lists
    std::optional<std::string> StockSeries;    // asked only of stock lists
};

TCodeListFormContext AskCodeListFormContext(TCustomForm* Form, const std::string& TableCode);
