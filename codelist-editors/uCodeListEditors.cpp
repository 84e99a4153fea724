#include "uCodeListEditors.h"

#include "uFKDZETR.h"
#include "uModCis.h"
#include "uNewCis.h"

void InitializeCodeListEditors() { CallModifyCiselnikHook = ModifyCiselnikFactory; }

void FinalizeCodeListEditors() { FreeCountryList(); }
