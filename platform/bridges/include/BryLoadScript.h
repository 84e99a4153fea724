// The statements of a LOAD file, as both bridges read it.
#pragma once

#include <string>
#include <vector>

namespace bry {

// Each statement ends with ";" outside apostrophes; blank pieces are skipped.
inline std::vector<std::string> LoadScriptStatements(const std::string& script) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false;
    const auto keep = [&] {
        if (current.find_first_not_of(" \r\n\t") != std::string::npos)
            out.push_back(current);
        current.clear();
    };
    for (char c : script) {
        if (c == '\'')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            keep();
            continue;
        }
        current += c;
    }
    keep();
    return out;
}

}  // namespace bry
