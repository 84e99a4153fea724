#pragma once
// What the database benchmarks share: the fixture made at the first
// benchmark and freed before the program ends (while the bridge and the
// application are still there), and the pieces of the scripts that fill
// their tables.

#include <initializer_list>
#include <memory>
#include <string>

namespace bench {

template <class T>
std::unique_ptr<T>& FixtureHolder() {
    static std::unique_ptr<T> fixture;
    return fixture;
}

template <class T>
T& Fixture() {
    std::unique_ptr<T>& holder = FixtureHolder<T>();
    if (!holder)
        holder = std::make_unique<T>();
    return *holder;
}

template <class T>
void FreeFixture() {
    FixtureHolder<T>().reset();
}

// The table Name (N INTEGER, T VARCHAR(20)) of Words numbered from 0, which
// the generated rows join to spread the words over them.
inline std::string WordTableScript(const std::string& Name, std::initializer_list<const char*> Words) {
    std::string script = "CREATE TABLE " + Name + " (N INTEGER, T VARCHAR(20));";
    int n = 0;
    for (const char* word : Words)
        script += "INSERT INTO " + Name + " VALUES (" + std::to_string(n++) + ", '" + word + "');";
    return script;
}

// The head of a statement over the numbers 0 to Count - 1 as N(I).
inline std::string NumbersCte(int Count) {
    return "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < " + std::to_string(Count) +
           ")";
}

}  // namespace bench
