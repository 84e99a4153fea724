#pragma once
// The demo rows of the demo database DEMO, on top of the seed rows: an
// installation, document series and kinds, units of measure, currencies,
// an address book and stock cards, all with Czech names.

#include "DbSchemaModel.h"

#include <vector>

// The rows in an order that meets every reference (parents first).
const std::vector<TSeedRow>& DemoRows();
