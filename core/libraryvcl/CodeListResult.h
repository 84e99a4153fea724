#pragma once
// How a run of the code-list browser ended, as the edits and the grid
// columns that open it read the answer.

#include "VclTypes.h"

// crENTER to crENTERNEWCODE are a pick.
enum TCiselnikResult : Byte { crESC, crENTER, crCTRLENTER, crENTERNEWCODE };
