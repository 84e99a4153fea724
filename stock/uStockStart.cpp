#include "uStockStart.h"

#include "FFrmBase.h"
#include "fNovaKar.h"
#include "fProdCn.h"
#include "uOpenOrders.h"
#include "uStockHooks.h"

void InitializeStock() {
    NewStockCardProc = NewStockCard;
    CopyStockCardProc = CopyStockCard;
    // The hot key has made its rights checks before it asks the lookup.
    SalePriceLookupHook = [](TFrmBase*) { ShowSalePriceLookup(); };
}

void FinalizeStock() {
    NewStockCardProc = nullptr;
    CopyStockCardProc = nullptr;
    SalePriceLookupHook = nullptr;
    FreeOpenOrderQueries();
}
