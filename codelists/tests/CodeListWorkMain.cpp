// Every work context of these programs has its code-list environment.

#include "CodeListContext.h"

namespace {

const bool environmentUsed = (testkit::UseCodeListEnvironment(), true);

}  // namespace
