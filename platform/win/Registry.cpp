/*
 * Answers registry queries by parsing the registry file anew, so a changed file shows at the next
 * call. An open key is just a remembered path, not a handle: OpenKey stores it normalised, and the
 * value queries look for sections whose normalised name equals it.
 */
#include "Registry.h"

#include "IniFile.h"
#include "WinInternal.h"

#include <cstdlib>

namespace {

// Drops leading, repeated and trailing backslashes so that spellings of one key compare equal:
// "\SOFTWARE\\TORVAN\" becomes "SOFTWARE\TORVAN", and "\" alone the empty path of the root.
std::string Normalised(const std::string& path) {
    std::string result;
    for (char c : path) {
        if (c == '\\' && (result.empty() || result.back() == '\\'))
            continue;
        result += c;
    }
    if (!result.empty() && result.back() == '\\')
        result.pop_back();
    return result;
}

bool RootHasKeys(HKEY root) { return root == HKEY_LOCAL_MACHINE; }

bool KeyExistsIn(HKEY root, const std::string& path) {
    if (!RootHasKeys(root))
        return false;
    // The root itself exists even when the file is missing.
    if (path.empty())
        return true;
    TIniFile file(RegistryFileName());
    for (const std::string& section : file.ReadSections()) {
        std::string name = Normalised(section);
        // A key also exists when only a key below it has a section: "[SOFTWARE\TORVAN]" makes
        // "SOFTWARE" exist. The backslash test keeps "SOFT" from matching it.
        if (winimpl::SameTextNoCase(name, path) ||
            (name.size() > path.size() && name[path.size()] == '\\' &&
             winimpl::SameTextNoCase(name.substr(0, path.size()), path)))
            return true;
    }
    return false;
}

}  // namespace

std::string RegistryFileName() {
    const char* setting = std::getenv("KEL_REGISTRY_FILE");
    return winimpl::FromLocalName(setting ? setting : "/etc/torvan/HKEY_LOCAL_MACHINE.ini");
}

// With "SOFTWARE" open, "TORVAN" leads to "SOFTWARE\TORVAN" but "\TORVAN" to "TORVAN"; an empty
// Key means the open key itself.
std::string TRegistry::Resolve(const std::string& Key) const {
    if (!Key.empty() && Key.front() == '\\')
        return Normalised(Key);
    if (open_ && !currentPath_.empty())
        return Normalised(currentPath_ + "\\" + Key);
    return Normalised(Key);
}

bool TRegistry::OpenKey(const std::string& Key, bool /*CanCreate: the registry is read-only*/) {
    std::string path = Resolve(Key);
    // On failure the key opened before stays open.
    if (!KeyExistsIn(RootKey, path))
        return false;
    currentPath_ = path;
    open_ = true;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key) { return OpenKey(Key, false); }

bool TRegistry::KeyExists(const std::string& Key) const { return KeyExistsIn(RootKey, Resolve(Key)); }

bool TRegistry::ValueExists(const std::string& Name) const {
    if (!open_)
        return false;
    TIniFile file(RegistryFileName());
    // The file is asked with the section name as it stands there, since TIniFile doesn't normalise
    // backslashes.
    for (const std::string& section : file.ReadSections())
        if (winimpl::SameTextNoCase(Normalised(section), currentPath_) && file.ValueExists(section, Name))
            return true;
    return false;
}

std::string TRegistry::ReadString(const std::string& Name) const {
    if (!open_)
        return {};
    TIniFile file(RegistryFileName());
    // ValueExists is asked first so that an entry with an empty value ends the search instead of
    // giving way to a later section.
    for (const std::string& section : file.ReadSections())
        if (winimpl::SameTextNoCase(Normalised(section), currentPath_) && file.ValueExists(section, Name))
            return file.ReadString(section, Name, {});
    return {};
}

void TRegistry::CloseKey() {
    currentPath_.clear();
    open_ = false;
}
