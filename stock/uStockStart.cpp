#include "uStockStart.h"

#include "fNovaKar.h"
#include "uOpenOrders.h"
#include "uStockHooks.h"

void InitializeStock() {
    NewStockCardProc = NewStockCard;
    CopyStockCardProc = CopyStockCard;
}

void FinalizeStock() {
    NewStockCardProc = nullptr;
    CopyStockCardProc = nullptr;
    FreeOpenOrderQueries();
}
