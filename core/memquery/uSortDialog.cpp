/*
 * Defines both procedure variables as null, so neither may be called before assignment.
 */
#include "uSortDialog.h"

TCreateSortDialogProc CreateSortDialog = nullptr;
TSetSortOrderHookProc SetSortOrderHook = nullptr;
