#include "uCodeListEditors.h"

#include "uModCis.h"
#include "uNewCis.h"

void InitializeCodeListEditors() { CallModifyCiselnikHook = ModifyCiselnikFactory; }
