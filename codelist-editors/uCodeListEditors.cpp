#include "uCodeListEditors.h"

#include "fModKURR.h"
#include "fModRDPD.h"
#include "uFKDZETR.h"
#include "uGetKDDP.h"
#include "uModCis.h"
#include "uModuleHooks.h"
#include "uNewCis.h"

void InitializeCodeListEditors() {
    CallModifyCiselnikHook = ModifyCiselnikFactory;
    EditSeriesProcessingProc = EditSeriesProcessing;
    EditDailyRateProc = EditDailyRate;
}

void FinalizeCodeListEditors() {
    FreeCountryList();
    // The VAT-code table the operation editors' lists are made from.
    FreeKddpTable();
}
