/*
 * Serves numbered texts from two dBASE tables that share one catalogue with a cache.
 * OpenTextTables must run first; until then the tables count no records and every number is
 * reported as not found. GetText picks the table and record from the number, reads the record once
 * and answers later calls from the cache. Whatever replaces or closes the tables also clears the
 * cache, as old texts would otherwise outlive their file.
 */
#include "KelTexts.h"

#include "DbfTable.h"
#include "Dialogs.h"
#include "KelErrors.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct TTextCatalogue {
    TDbfTable First;
    TDbfTable Second;
    // Texts as read, by number.
    std::unordered_map<int, std::string> Cache;
};

// Built on first use, so it is ready even for a call made while other static objects are still
// being initialised.
TTextCatalogue& Catalogue() {
    static TTextCatalogue catalogue;
    return catalogue;
}

// Backslash-r becomes LF CR, two characters for two.
std::string WithLineBreaks(std::string s) {
    // The replacement has the same length and no longer matches, so the search can go on from the
    // same place.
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
    // Number 50000 is the last one of the first table; 50001 is record 1 of the second.
    TDbfTable& table = number <= 50000 ? c.First : c.Second;
    const int record = number <= 50000 ? number : number - 50000;
    // A number below 1 has no record either.
    if (record < 1 || record > table.RecordCount()) {
        // The range is checked here because GoToRecord clamps and would deliver the last record's
        // text for a number too high. A miss is not cached, so each request shows the message
        // again.
        ShowMessage("Text číslo " + std::to_string(number) + " nenalezen !");
        return std::string();
    }
    table.GoToRecord(record);
    const std::string text = table.FieldValue("txt");
    // The text is cached as read; line breaks are put in on each return.
    c.Cache.emplace(number, text);
    return WithLineBreaks(text);
}

std::string GetTextFmt(int number, const std::vector<TVarRec>& args) { return Format(GetText(number), args); }

void ClearTextCache() { Catalogue().Cache.clear(); }

void OpenTextTables(const std::string& folder) {
    // An empty folder gets no slash, which would turn the path into one from the root.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<TErrData> failed;
    for (auto [table, file] : {std::pair{&FirstTextTable(), kFirstTextTableFile},
                               std::pair{&SecondTextTable(), kSecondTextTableFile}}) {
        try {
            table->Open(prefix + file);
        } catch (const EKel& e) {
            // The last entry is the newest, the one the reader itself raised.
            failed.push_back(e.Entries.back());
        }
    }
    // Done before any error is raised, so a failed opening drops the old texts too.
    ClearTextCache();
    if (failed.empty())
        return;
    const EKel first(failed[0].Code, failed[0].Text);
    if (failed.size() == 1)
        throw first;
    // Chaining keeps the order of the tables in the entries, while Code is that of the second
    // failure.
    throw EKel(failed[1].Code, failed[1].Text, first);
}

void CloseTextTables() {
    FirstTextTable().Close();
    SecondTextTable().Close();
    ClearTextCache();
}
