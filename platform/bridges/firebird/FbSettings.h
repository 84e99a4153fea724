#pragma once
// Settings of the bridge. Each is read from the environment when set there,
// else from BryUGFncBRD.ini beside the library (section [BRYINTERB]), else
// it keeps its default.
//
//   KEL_FB_USER      / USER      the login the embedded engine accepts (SYSDBA)
//   KEL_FB_PASSWORD  / PASSWORD  its password
//   KEL_FB_DATA_DIR  / DATADIR   folder of databases named without a path
//                                (default: data/ beside the library)

#include <string>

namespace fbbridge {

struct Settings {
    std::string User;
    std::string Password;
    std::string DataFolder;
};

// Read again at every call, so that a changed setting applies to the next
// connection.
Settings CurrentSettings();

// Folder of the bridge library itself.
std::string LibraryFolder();

}  // namespace fbbridge
