/*
 * Defines the hook variables; calling one while empty throws std::bad_function_call.
 */
#include "uStockHooks.h"

TNewStockCardProc NewStockCardProc;
TCopyStockCardProc CopyStockCardProc;
