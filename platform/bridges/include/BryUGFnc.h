#pragma once
// The exports of the database bridge libraries, with C linkage. A bridge
// library includes this header and defines every one of them; their types
// and the conventions are in BryUGFncTypes.h.

#include "BryUGFncTypes.h"

extern "C" {
#define BRY_DECLARE_EXPORT(name) TBryFn_##name name;
BRY_EXPORTS(BRY_DECLARE_EXPORT)
#undef BRY_DECLARE_EXPORT
}
