// The texts the build writes beside the programs: every number the sources
// ask the catalogue for is there with words, and the words of the texts that
// are formatted take the arguments their callers pass.
#include "DialogRecorder.h"
#include "KelTexts.h"
#include "ShippedTexts.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Numbers that reach GetText through a variable or a table, by the file that
// asks and the file that holds them.
struct TIndirectTexts {
    const char* Asking;
    const char* Holding;
    std::vector<int> Numbers;
};
const TIndirectTexts kIndirect[] = {
    {"config/cConfig_year.cpp", "config/cConfig_year.cpp", {30, 31}},  // the default series names
    {"codelist-editors/fPduZur.cpp", "codelist-editors/fPduZur_info.inc", {128, 129, 130, 758, 1904}},
    {"config-screens/cCfgTstPo.cpp", "config-screens/cCfgTstPo.cpp", {2104, 2107}},  // 2104 to 2107
    {"config-screens/fCfgScDm.cpp", "config-screens/fCfgScDm.cpp", {1797, 1798, 1799}},
    {"config-screens/fCfgScDm.cpp", "config-screens/fCfgScDm_variants.inc", {1501, 1590, 1790}},
    {"config-screens/fCfgSc02_values.cpp", "config-screens/fCfgSc02_values.cpp",
     {2223, 2224, 2094, 1449, 1450, 1451, 1452, 1453, 1454, 1455}},
    {"controls/cHint.cpp", "controls/cHint.cpp", {158, 437, 438, 439, 546}},
    {"grid/Grids__editctl.cpp", "grid/Grids__editctl.cpp", {158, 437, 438, 439, 546}},
    {"grid/search/fHledani_run.cpp", "grid/search/fHledani_run.cpp", {585, 647}},
};
// Numbers in a range the asking code runs through.
const std::vector<int> kRanges = {2105, 2106};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The system's sources: every C++ file outside tests, benchmarks and tools.
std::vector<fs::path> SystemSources() {
    std::vector<fs::path> files;
    const fs::path top = testkit::SourceDir();
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            if (name == "tests" || name == "testing" || name == "bench" || name == "tools" || name == "build" ||
                name.front() == '.' || it->path().parent_path() == top / "build")
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (ext == ".cpp" || ext == ".h" || ext == ".inc")
            files.push_back(it->path());
    }
    return files;
}

// The number of arguments in the braces that follow position at, or -1 when
// no braced list follows.
int BracedArguments(const std::string& text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n'))
        ++at;
    if (at >= text.size() || text[at] != '{')
        return -1;
    int depth = 0, commas = 0;
    bool any = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\')
                    ++i;
            any = true;
            continue;
        }
        if (c == '{' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ')' || c == ']') {
            if (--depth == 0)
                return any ? commas + 1 : 0;
        } else if (c == ',' && depth == 1) {
            ++commas;
        } else if (c != ' ' && c != '\n') {
            any = true;
        }
    }
    return -1;
}

// The placeholders of a format text ("%%" is none).
int Placeholders(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%') {
            if (i + 1 < text.size() && text[i + 1] == '%')
                ++i;
            else
                ++count;
        }
    return count;
}

struct TSourceTexts {
    std::set<int> Plain;                    // GetText(n)
    std::map<int, std::set<int>> Formatted;  // GetTextFmt(n, {...}): the argument counts
    std::set<std::string> Indirect;         // files asking with no literal number
    std::vector<std::string> Unreadable;    // GetTextFmt calls without a braced list
};

TSourceTexts ScanSources() {
    TSourceTexts found;
    const std::regex call(R"((^|[^A-Za-z0-9_])GetText(Fmt)?\s*\(\s*([^)\s,]*))");
    const fs::path top = testkit::SourceDir();
    for (const fs::path& file : SystemSources()) {
        const std::string text = Read(file);
        const std::string name = fs::relative(file, top).generic_string();
        for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m) {
            const std::string argument = (*m)[3];
            if (argument.empty())
                continue;  // a control's own GetText()
            if (!std::isdigit(static_cast<unsigned char>(argument[0]))) {
                // The declarations of the catalogue itself take a parameter.
                if (name != "core/errors/KelTexts.h" && name != "core/errors/KelTexts.cpp")
                    found.Indirect.insert(name);
                continue;
            }
            const int number = std::stoi(argument);
            if (!(*m)[2].matched) {
                found.Plain.insert(number);
                continue;
            }
            const std::size_t comma = text.find(',', m->position(0) + m->length(0));
            const int arguments = comma == std::string::npos ? -1 : BracedArguments(text, comma + 1);
            if (arguments < 0)
                found.Unreadable.push_back(name + ": " + argument);
            else
                found.Formatted[number].insert(arguments);
        }
    }
    return found;
}

class ShippedCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Sources = new TSourceTexts(ScanSources()); }
    static void TearDownTestSuite() {
        delete Sources;
        Sources = nullptr;
    }
    testkit::ShippedTexts Tables;
    testkit::DialogRecorder Boxes;
    static TSourceTexts* Sources;
};
TSourceTexts* ShippedCatalogue::Sources = nullptr;

TEST_F(ShippedCatalogue, EveryNumberTheSourcesAskForHasItsWords) {
    // The scan sees the callers it must see.
    for (int number : {2, 40, 1503, 1504, 1588, 1589, 1592})
        EXPECT_TRUE(Sources->Plain.count(number)) << number << " not found in the sources";
    EXPECT_TRUE(Sources->Formatted.count(1591));
    std::set<int> numbers = Sources->Plain;
    for (const auto& [number, counts] : Sources->Formatted)
        numbers.insert(number);
    for (const TIndirectTexts& indirect : kIndirect)
        numbers.insert(indirect.Numbers.begin(), indirect.Numbers.end());
    numbers.insert(kRanges.begin(), kRanges.end());
    for (int number : numbers) {
        EXPECT_FALSE(GetText(number).empty()) << "text " << number;
        EXPECT_TRUE(Boxes.Boxes().empty()) << "text " << number << ": " << Boxes.Boxes().back().Text;
        Boxes.Clear();
    }
}

TEST_F(ShippedCatalogue, TheNumbersAskedForThroughTablesAreTheTablesOwn) {
    // A new caller with a number from a variable names its numbers above.
    std::set<std::string> asking;
    for (const TIndirectTexts& indirect : kIndirect)
        asking.insert(indirect.Asking);
    EXPECT_EQ(Sources->Indirect, asking);
    // And each number listed stands in the file said to hold it.
    for (const TIndirectTexts& indirect : kIndirect) {
        const std::string text = Read(testkit::SourceDir() / indirect.Holding);
        for (int number : indirect.Numbers)
            EXPECT_TRUE(std::regex_search(text, std::regex("(^|[^0-9])" + std::to_string(number) + "([^0-9]|$)")))
                << number << " in " << indirect.Holding;
    }
}

TEST_F(ShippedCatalogue, FormattedTextsTakeTheArgumentsTheirCallersPass) {
    EXPECT_TRUE(Sources->Unreadable.empty()) << Sources->Unreadable.front();
    for (const auto& [number, counts] : Sources->Formatted)
        for (int count : counts)
            EXPECT_EQ(Placeholders(GetText(number)), count) << "text " << number;
    // A text shown as it stands holds no placeholder to show.
    for (int number : Sources->Plain) {
        if (!Sources->Formatted.count(number)) {
            EXPECT_EQ(Placeholders(GetText(number)), 0) << "text " << number << ": " << GetText(number);
        }
    }
}

TEST_F(ShippedCatalogue, TextsWhoseWordsAreGivenKeepThem) {
    struct Case {
        int Number;
        const char* Text;
    } const cases[] = {
        {40, "Ano"},
        {2, "Ne"},
        {158, "Údaj musí být vyplněn."},
        {1501, "Interní převody"},
        {1590, "Externí převody"},
        {1790, "Blokování před tiskem"},
        {1791, "Blokovat doklady před tiskem po dotazu"},
        {1588, "Zadejte adresář, do kterého budou nahrána data exportu:"},
        {1589, "Zadejte adresář pro import externího převodu:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetText(c.Number), c.Text) << c.Number;
}

}  // namespace
