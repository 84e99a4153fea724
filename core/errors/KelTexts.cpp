#include "KelTexts.h"

#include "DbfTable.h"
#include "Dialogs.h"

#include <unordered_map>

namespace {

struct TTextCatalogue {
    TDbfTable First;
    TDbfTable Second;
    // Texts as read, by number.
    std::unordered_map<int, std::string> Cache;
};

TTextCatalogue& Catalogue() {
    static TTextCatalogue catalogue;
    return catalogue;
}

// Backslash-r becomes LF CR, two characters for two.
std::string WithLineBreaks(std::string s) {
    for (std::size_t at = s.find("\\r"); at != std::string::npos; at = s.find("\\r", at)) {
        s[at] = '\n';
        s[at + 1] = '\r';
    }
    return s;
}

}  // namespace

TDbfTable& FirstTextTable() { return Catalogue().First; }
TDbfTable& SecondTextTable() { return Catalogue().Second; }

std::string GetText(int number) {
    TTextCatalogue& c = Catalogue();
    const auto cached = c.Cache.find(number);
    if (cached != c.Cache.end())
        return WithLineBreaks(cached->second);
    TDbfTable& table = number <= 50000 ? c.First : c.Second;
    const int record = number <= 50000 ? number : number - 50000;
    // A number below 1 has no record either.
    if (record < 1 || record > table.RecordCount()) {
        ShowMessage("Text číslo " + std::to_string(number) + " nenalezen !");
        return std::string();
    }
    table.GoToRecord(record);
    const std::string text = table.FieldValue("txt");
    c.Cache.emplace(number, text);
    return WithLineBreaks(text);
}

std::string GetTextFmt(int number, const std::vector<TVarRec>& args) { return Format(GetText(number), args); }

void ClearTextCache() { Catalogue().Cache.clear(); }
