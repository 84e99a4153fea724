/*
 * Asks a form for its year and company and, depending on the table code, for an address or stock
 * series, by sending it window messages. SendMessage returns after the form has handled the
 * message, so the answers are there when the context is returned. The table code has to match a
 * listed name exactly, capitals included.
 */
#include "CodeListFormContext.h"

#include "DataEntryMessages.h"
#include "Forms.h"

#include <array>

namespace {

bool TakesAddressSeries(const std::string& TableCode) { return TableCode == "AD" || TableCode == "AD_COMPRESS_ONLY"; }

bool TakesStockSeries(const std::string& TableCode) {
    static const char* const Lists[] = {"KDSK",    "SKLKARSTK0", "SKLKARSTK1", "SKLKARSCK", "SKLKARSNZ",
                                        "CNSK",    "SKLCN",      "MUKA",       "MUKA_CIS",  "SPKA",
                                        "SKLSPKA", "SKL",        "SKLCN_",     "SKLKARS"};
    for (const char* List : Lists)
        if (TableCode == List)
            return true;
    return false;
}

// The form's text answer: at most 10 characters into a buffer of 11.
std::string AskFormText(TCustomForm* Form, UINT Message) {
    // Zeroed, so a form that writes nothing gives an empty string.
    std::array<char, 11> Buffer{};
    SendMessage(Form->Handle(), Message, static_cast<WPARAM>(Buffer.size()), reinterpret_cast<LPARAM>(Buffer.data()));
    // Ends the text even if the form filled all 11 characters.
    Buffer.back() = '\0';
    return std::string(Buffer.data());
}

}  // namespace

TCodeListFormContext AskCodeListFormContext(TCustomForm* Form, const std::string& TableCode) {
    TCodeListFormContext Context;
    Context.Year = static_cast<int>(SendMessage(Form->Handle(), WM_GETCODELISTINT1, 0, 0));
    Context.Company = static_cast<int>(SendMessage(Form->Handle(), WM_GETCODELISTINT2, 0, 0));
    // A series that is not asked for stays without a value, which differs from an empty answer.
    if (TakesAddressSeries(TableCode))
        Context.AddressSeries = AskFormText(Form, WM_GETCODELISTSTR1);
    if (TakesStockSeries(TableCode))
        Context.StockSeries = AskFormText(Form, WM_GETCODELISTSTR2);
    return Context;
}
