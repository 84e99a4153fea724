#include "uDialogScope.h"

#include "Forms.h"

TDialogScope::~TDialogScope() { FreeAndNil(FDialog); }
