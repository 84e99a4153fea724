/*
 * Fills in the parts of the suite's engine record that are the same for every Firebird database,
 * leaving CreateDatabase to the caller.
 */
#include "FbSuiteEngine.h"

#include <cstdio>
#include <utility>

namespace fbtest {

brytest::BridgeEngine FirebirdSuiteEngine(std::string name) {
    brytest::BridgeEngine engine;
    engine.Name = std::move(name);
    engine.Library = "BryUGFncBRD.dll";
    engine.LongTextType = "BLOB SUB_TYPE TEXT";
    engine.LongColumnType = bctLong;
    // 5 March 2004 gives "05.03.2004", the day first and padded with zeros.
    engine.DateText = [](int year, int month, int day) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
        return std::string(text);
    };
    return engine;
}

}  // namespace fbtest
