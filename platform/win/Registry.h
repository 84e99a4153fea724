#pragma once
// A read-only registry.
//
// HKEY_LOCAL_MACHINE stands in a file of the INI form: each key is a section
// named by its path below the root ("[SOFTWARE\TORVAN]"), each string value a
// line "Name=Text" (IniFile.h tells the details). The file is the setting
// KEL_REGISTRY_FILE (an environment variable); by default
// /etc/torvan/HKEY_LOCAL_MACHINE.ini. The other roots have no keys. Key paths
// use "\" and match without regard to ASCII case. Nothing is ever written.

#include <cstdint>
#include <string>

enum HKEY : std::uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_CURRENT_CONFIG = 0x80000005u,
};

// The file that holds HKEY_LOCAL_MACHINE.
std::string RegistryFileName();

class TRegistry {
public:
    TRegistry() = default;

    HKEY RootKey = HKEY_CURRENT_USER;

    // Opens an existing key (a path beginning with "\" from the root, else
    // below the open key). A missing key is never created: false.
    bool OpenKey(const std::string& Key, bool CanCreate);
    bool OpenKeyReadOnly(const std::string& Key);
    bool KeyExists(const std::string& Key) const;
    bool ValueExists(const std::string& Name) const;
    // The value of the open key; empty when it has no such value.
    std::string ReadString(const std::string& Name) const;
    void CloseKey();
    // The path of the open key, empty when none is open.
    const std::string& CurrentPath() const { return currentPath_; }

private:
    std::string Resolve(const std::string& Key) const;

    std::string currentPath_;
    bool open_ = false;
};
