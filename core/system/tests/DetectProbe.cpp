// A program that detects the database kind as KelTalk does at start-up, the
// directory cache filled by the detection's own first need, and prints what
// came of it. KEL_PROBE_MODE "retry" asks twice around replacing
// the client found by the file named in KEL_PROBE_REPLACEMENT, then once more
// after removing it.
#include "Cp1250.h"
#include "KelErrors.h"
#include "uDbKind.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void Report(const char* step) {
    try {
        std::printf("%s kind %d\n", step, static_cast<int>(GetDbKind()));
    } catch (const EKel& e) {
        std::printf("%s EKel %d %s\n", step, e.Code, text::Cp1250ToUtf8Lossy(e.Entries.back().Text).c_str());
    }
    std::fflush(stdout);
}

}  // namespace

int main() {
    std::atexit([] { std::fputs("shutdown ran\n", stderr); });
    const char* mode = std::getenv("KEL_PROBE_MODE");
    if (!mode || std::string(mode) != "retry") {
        Report("first");
        return 3;
    }
    Report("first");
    std::string found;
    bool inProgramDir = false;
    FindFileOnSearchPath("SqlWntm.dll", found, inProgramDir);
    std::filesystem::copy_file(std::getenv("KEL_PROBE_REPLACEMENT"), found,
                               std::filesystem::copy_options::overwrite_existing);
    Report("second");
    std::filesystem::remove(found);
    Report("third");
    return 3;
}
