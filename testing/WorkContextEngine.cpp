// The engine of a test program on the work database, chosen when it is
// built (KEL_WORK_FIREBIRD).

#include "WorkContext.h"

namespace {

const bool registered = testkit::RegisterWorkContextEnvironment(
    KEL_WORK_FIREBIRD ? testkit::WorkEngine::FirebirdEmbedded : testkit::WorkEngine::SqlBase);

}  // namespace
