/*
 * Resolves the login and the data folder, taking for each value the first source that has one.
 * CurrentSettings derives the ini path from the library's own folder and calls Setting once per
 * value; Setting turns to IniValue only when the environment has no such variable. The ini file is
 * opened and scanned again for each of those lookups, and nothing is kept between calls.
 */
#include "FbSettings.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace fbbridge {

namespace {

// The system's default login of its Firebird databases; a setting, so that
// an installation can change it without a new build.
constexpr const char* kDefaultUser = "SYSDBA";
constexpr const char* kDefaultPassword = "vorpaldun";

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// The key must be given in upper case, since only the name from the file is folded. The first
// match in the section wins; a missing file or key gives an empty text.
std::string IniValue(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            std::string section = line.substr(1, line.find(']') - 1);
            for (char& c : section)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            inSection = section == "BRYINTERB";
            continue;
        }
        std::size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos)
            continue;
        std::string name = Trim(line.substr(0, equals));
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == key)
            return Trim(line.substr(equals + 1));
    }
    return {};
}

std::string Setting(const char* variable, const std::string& ini, const char* key, const std::string& fallback) {
    // A variable that is set but empty still wins here, while an empty ini value falls back to the
    // default.
    if (const char* value = std::getenv(variable))
        return value;
    std::string value = IniValue(ini, key);
    return value.empty() ? fallback : value;
}

}  // namespace

std::string LibraryFolder() {
    Dl_info info{};
    // The address of this very function makes dladdr report the module that contains it, not the
    // main program.
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) && info.dli_fname) {
        std::string path = info.dli_fname;
        std::size_t slash = path.rfind('/');
        if (slash != std::string::npos)
            return path.substr(0, slash);
    }
    return ".";
}

Settings CurrentSettings() {
    std::string folder = LibraryFolder();
    std::string ini = folder + "/BryUGFncBRD.ini";
    Settings settings;
    settings.User = Setting("KEL_FB_USER", ini, "USER", kDefaultUser);
    settings.Password = Setting("KEL_FB_PASSWORD", ini, "PASSWORD", kDefaultPassword);
    settings.DataFolder = Setting("KEL_FB_DATA_DIR", ini, "DATADIR", folder + "/data");
    return settings;
}

}  // namespace fbbridge
