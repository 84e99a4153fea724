#pragma once
// The folder of the embedded engine's lock files. Firebird's packages keep
// it in /tmp/firebird for the firebird group; a user outside that group
// gets a folder of his own, which nobody else may own or enter, since the
// engine creates its files there and follows what it finds.

#include <string>
#include <vector>

namespace fbbridge {

// Makes the first candidate this user can own alone: created with mode
// 0700, or found as a real folder (no link) of this user's without access
// for others. Empty when none can be had; reason then says why.
std::string OwnLockFolder(const std::vector<std::string>& candidates, std::string& reason);

// Whether the standard folder may be used as found: a real folder (no
// link) of root's or the firebird service account's that no one outside
// its owner and the firebird group may write, or this user's own that no
// one else may write; and this user may enter and write it. When not,
// reason says why.
bool TrustedStandardFolder(const std::string& folder, std::string& reason);

// Chooses the lock folder before the engine starts (FIREBIRD_LOCK);
// called once.
void ChooseLockFolder();
// Why no lock folder could be had, empty when one could.
const std::string& LockFolderProblem();

}  // namespace fbbridge
