#include "uCodeListEditors.h"

#include "uFKDZETR.h"
#include "uGetKDDP.h"
#include "uModCis.h"
#include "uNewCis.h"

void InitializeCodeListEditors() { CallModifyCiselnikHook = ModifyCiselnikFactory; }

void FinalizeCodeListEditors() {
    FreeCountryList();
    // The VAT-code table the operation editors' lists are made from.
    FreeKddpTable();
}
