#pragma once
// The warehouse's part of the program's start: the routines it publishes
// for other modules (uStockHooks.h) and the sale-price lookup of the Ctrl+S
// key are filled; the end empties them and frees what the warehouse
// libraries kept.

void InitializeStock();
void FinalizeStock();
