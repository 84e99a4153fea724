// kelbuilddb: creates a database of the information system.

#include "Cp1250.h"
#include "DbBuildErrors.h"
#include "DbBuildOptions.h"
#include "DbBuilder.h"
#include "KelErrors.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The terminal speaks UTF-8; the builder's texts are Windows-1250.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(text::Utf8ToCp1250Lossy(argv[i]));
    try {
        const TCommandLine line = ParseBuildCommandLine(args);
        if (line.Help) {
            std::fputs(kBuildUsage, stdout);
            return 0;
        }
        const TBuildReport report = BuildDatabase(line.Options);
        std::fputs(text::Cp1250ToUtf8Lossy(ReportText(line.Options, report)).c_str(), stdout);
        return 0;
    } catch (const EKel& error) {
        for (const TErrData& entry : error.Entries) {
            // The system's line breaks are LF CR; the terminal wants LF.
            std::string line;
            for (char c : entry.Text)
                if (c != '\r')
                    line += c;
            std::fprintf(stderr, "kelbuilddb: error %d: %s\n", entry.Code, text::Cp1250ToUtf8Lossy(line).c_str());
        }
        if (error.Code == errBuildCommandLine)
            std::fputs(kBuildUsage, stderr);
        return error.Code == errBuildDatabaseExists ? 3 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelbuilddb: %s\n", text::Cp1250ToUtf8Lossy(error.what()).c_str());
        return 1;
    }
}
