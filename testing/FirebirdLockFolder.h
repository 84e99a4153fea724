#pragma once
// The embedded Firebird engine's lock folder of one test program: a fresh
// folder of its own under the temporary folder, handed to the engine and to
// every child (isql-fb, a second program) through FIREBIRD_LOCK. Programs
// that share one lock folder share the engine's shared memory, and one that
// dies holding a lock there stops all the others; a test program and its
// children never share a database with another test program.

#include <filesystem>

namespace testkit {

class TFirebirdLockFolder {
public:
    // Keeps a FIREBIRD_LOCK already set (a child of a test program, or the
    // developer's own choice); else makes the folder and sets it.
    TFirebirdLockFolder();
    // Removes the folder it made, with the engine's files in it.
    ~TFirebirdLockFolder();
    TFirebirdLockFolder(const TFirebirdLockFolder&) = delete;
    TFirebirdLockFolder& operator=(const TFirebirdLockFolder&) = delete;

    // The folder made here; empty when FIREBIRD_LOCK was set before.
    const std::filesystem::path& Made() const { return FMade; }

private:
    std::filesystem::path FMade;
};

}  // namespace testkit
