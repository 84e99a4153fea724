// The engine of this test program, chosen when it is built.

#include "ConfigTestEnv.h"

namespace {

#if KEL_TEST_FIREBIRD_SERVER
const bool registered = testkit::RegisterConfigTestEnvironment(testkit::ConfigDbMode::FirebirdServer);
#elif KEL_TEST_FIREBIRD
const bool registered = testkit::RegisterConfigTestEnvironment(testkit::ConfigDbMode::FirebirdEmbedded);
#else
const bool registered = testkit::RegisterConfigTestEnvironment(testkit::ConfigDbMode::SqlBase);
#endif

}  // namespace
