#pragma once
// What the bridge suite knows of the Firebird bridge whichever engine serves
// it, embedded or a server: the library, the long text type, the date form.

#include "BridgeSuite.h"

#include <string>

namespace fbtest {

// The engine without its databases and login, which the caller adds.
brytest::BridgeEngine FirebirdSuiteEngine(std::string name);

}  // namespace fbtest
