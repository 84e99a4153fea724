#pragma once
// The connect name of the system's Firebird form (an address and ":", a
// directory and "\", the name and ".FDB") turned into what Firebird opens.
//
// Without an address the file is opened by the embedded engine: "\" in the
// path becomes "/" and a relative name is found in the bridge's database
// folder. With an address the database is opened by the server there; the
// path keeps "\" only when it is a Windows path (a drive letter or a share),
// otherwise "\" becomes the server's "/".

#include <string>

namespace fbbridge {

struct ConnectTarget {
    bool Remote = false;
    std::string Address;  // "host" or "host/port"; empty for the embedded engine
    std::string Path;     // the database path as the engine or the server takes it
    // The text handed to Firebird: Path, or Address + ":" + Path.
    std::string FirebirdName() const { return Remote ? Address + ":" + Path : Path; }
};

// dataFolder is where a relative embedded name is looked for.
ConnectTarget ParseConnectName(const std::string& name, const std::string& dataFolder);

}  // namespace fbbridge
