/*
 * Splits a connect name into a server address and a database path, or completes it as a local
 * path. ParseConnectName looks for the colon that ends the address; the small helpers keep drive
 * letters from passing for hosts and turn backslashes.
 */
#include "FbConnectName.h"

#include <cctype>

namespace fbbridge {

namespace {

bool IsDriveAt(const std::string& text, std::size_t i) {
    return i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) && text[i + 1] == ':';
}

bool IsWindowsPath(const std::string& path) {
    return IsDriveAt(path, 0) || path.rfind("\\\\", 0) == 0;
}

std::string Slashes(std::string path) {
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

}  // namespace

ConnectTarget ParseConnectName(const std::string& name, const std::string& dataFolder) {
    ConnectTarget target;
    std::size_t colon = std::string::npos;
    if (!name.empty() && name[0] == '[') {
        // [IPv6 address]:path
        std::size_t close = name.find(']');
        // For "[::1]:a\b" the bracket closes at 4 and the colon is at 5, so the address keeps its
        // brackets.
        if (close != std::string::npos && close + 1 < name.size() && name[close + 1] == ':')
            colon = close + 1;
    } else if (!IsDriveAt(name, 0)) {
        // The address ends at the first ":"; a one-letter prefix is a drive.
        colon = name.find(':');
    }
    if (colon != std::string::npos && colon > 0) {
        target.Remote = true;
        target.Address = name.substr(0, colon);
        std::string path = name.substr(colon + 1);
        target.Path = IsWindowsPath(path) ? path : Slashes(path);
        return target;
    }
    std::string path = Slashes(name);
    // Slashes has already run, so a share now starts with "/" and counts as absolute.
    if (!path.empty() && path[0] != '/' && !IsDriveAt(path, 0) && !dataFolder.empty()) {
        std::string folder = dataFolder;
        if (folder.back() != '/')
            folder += '/';
        path = folder + path;
    }
    target.Path = path;
    return target;
}

}  // namespace fbbridge
