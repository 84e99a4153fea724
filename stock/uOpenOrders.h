#pragma once
// How far a stock card's stock is spoken for by open orders: received orders
// (OBD) and valid reservations (REZ) reduce it, issued orders (OBV) raise
// it, each row with its part not yet passed on to other documents, over
// every accounting year of the company. Each statement runs on a query of
// its own, kept until FreeOpenOrderQueries.

#include <string>

class TIntDymArray;

// The balance over all years; true when it is not 0.
bool GetOpenOrderQuantity(const std::string& RS, int IDKA, bool IncludeIssued, double& Quantity);
// The balance of one year (RR as the year list holds it).
double GetReceivedOrdersBalance(const std::string& RS, int RR, int IDKA);
double GetIssuedOrdersBalance(const std::string& RS, int RR, int IDKA);
// The quantity of a row's relations in group A or B on side L or R; false
// for any other group or side.
bool GetRelationSum(char Group, char Side, const std::string& IDDK, int IR, int CSDK, double& Sum);
// Kind (3) + series (2) + the year in two digits; EKel 20600, 20601, 20602.
void MakeDocKey(const std::string& Kind, const std::string& RD, int RR, std::string& Key);
// The accounting years of the current company, read once per company.
TIntDymArray& GetAccountingYears();
// The SQL test of the row's fulfilment character of a relation group
// (A, B or C; EKel 20645 for another).
std::string SavzGroupTest(const std::string& Prefix, char Group, char Value, const std::string& Operator);
// " AND " + the header date not earlier than parameter 866, or empty.
std::string OpenOrdersFromCondition(const std::string& Prefix);
std::string BuildReceivedOrdersSql(int RR);
std::string BuildIssuedOrdersSql(int RR);
// Frees the queries, the year list and its company.
void FreeOpenOrderQueries();
