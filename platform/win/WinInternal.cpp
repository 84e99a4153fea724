/*
 * Compares names without regard to ASCII case, finds folder entries that way, and converts names
 * between Windows-1250 and UTF-8.
 */
#include "WinInternal.h"

#include "Cp1250.h"

#include <dirent.h>
#include <sys/stat.h>

namespace winimpl {

namespace {

// Only a to z are changed, independent of the locale; accented letters therefore match only in the
// same case.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool SameTextNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && SameTextNoCase(text.substr(text.size() - tail.size()), tail);
}

std::optional<std::string> FindInFolderNoCase(const std::string& folder, const std::string& name) {
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    struct stat st {};
    // The exact spelling needs no scan and wins over entries that differ in case. Without it, the
    // first match in readdir's order is taken, and that order is not sorted. A folder that cannot
    // be opened counts as no match.
    if (::stat((base + name).c_str(), &st) == 0)
        return base + name;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* entry = ::readdir(dir)) {
        if (SameTextNoCase(entry->d_name, name)) {
            found = base + entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::string ToLocalName(const std::string& cp1250) { return text::Cp1250ToUtf8Lossy(cp1250); }

std::string FromLocalName(const std::string& local) { return text::Utf8ToCp1250Lossy(local); }

}  // namespace winimpl
