/*
 * Turns the builder's arguments into build options in one pass from left to right. Each option is
 * matched by its exact text, and one that needs a value takes the argument after it; what has no
 * leading dash is collected as a database name, and exactly one must remain at the end. Whether
 * the name, companies and years are usable is checked when the build starts.
 */
#include "DbBuildOptions.h"

#include "Conversions.h"
#include "DbBuildErrors.h"
#include "KelErrors.h"

const char* const kBuildUsage =
    "kelbuilddb [options] NAME\n"
    "Creates the database NAME of the information system: every table for its companies\n"
    "and years, with indexes, keys, references, views and seed rows.\n"
    "  --engine sqlite|firebird  the engine (default sqlite: NAME.db for the SQLBase bridge)\n"
    "  --dir DIR                 folder of the database (default: the bridge's database folder)\n"
    "  --address HOST[/PORT]     a Firebird server; DIR is then the folder on the server\n"
    "  --company N               a company number (default 1); repeated for several\n"
    "  --year YYYY               a year (default 2008); repeated for several, each in every company\n"
    "  --demo                    the demo rows too\n"
    "  --replace                 remove an existing database of that name first\n"
    "  --functions FILE          the server functions script (Firebird)\n";

namespace {

// The message repeats the option and its text, as in "--year abc". The range is left open:
// "--company 0" passes here and is refused by CheckOptions.
int NumberOption(const std::string& option, const std::string& value) {
    int number = 0;
    if (!TryStrToInt(value, number))
        throw EKel(errBuildCommandLine, option + " " + value);
    return number;
}

}  // namespace

TCommandLine ParseBuildCommandLine(const std::vector<std::string>& Args) {
    TCommandLine line;
    TBuildOptions& options = line.Options;
    std::vector<std::string> names;
    bool companyGiven = false, yearGiven = false;
    // The first of the options replaces the default, the others add to it.
    auto add = [](std::vector<int>& list, bool& given, int value) {
        // With the default company 1, "--company 2 --company 3" clears the list at the 2 and ends
        // as 2, 3; without the option the default stays.
        if (!given)
            list.clear();
        given = true;
        list.push_back(value);
    };
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        // Steps i onto the value, so that the loop does not read it as an option afterwards. Call
        // it once per option; arg still refers to the option itself, which the messages rely on.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= Args.size())
                throw EKel(errBuildCommandLine, arg + " without a value");
            return Args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            line.Help = true;
        } else if (arg == "--engine") {
            const std::string& engine = value();
            if (engine == "sqlite" || engine == "sqlbase")
                options.Engine = TSqlEngine::SqlBase;
            else if (engine == "firebird")
                options.Engine = TSqlEngine::Firebird;
            else
                throw EKel(errBuildCommandLine, "--engine " + engine);
        } else if (arg == "--dir") {
            options.Directory = value();
        } else if (arg == "--address") {
            options.Address = value();
        } else if (arg == "--company") {
            add(options.Companies, companyGiven, NumberOption(arg, value()));
        } else if (arg == "--year") {
            add(options.Years, yearGiven, NumberOption(arg, value()));
        } else if (arg == "--demo") {
            options.Demo = true;
        } else if (arg == "--replace") {
            options.Replace = true;
        } else if (arg == "--functions") {
            options.ServerFunctions = value();
        } else if (!arg.empty() && arg[0] == '-') {
            throw EKel(errBuildCommandLine, "unknown option " + arg);
        } else {
            // An empty argument lands here too and counts as a name.
            names.push_back(arg);
        }
    }
    // Help lifts the demand for a name, but a bad option anywhere in the line has already thrown.
    if (line.Help)
        return line;
    if (names.size() != 1)
        throw EKel(errBuildCommandLine, names.empty() ? "no database name" : "more than one database name");
    options.Name = names.front();
    return line;
}
