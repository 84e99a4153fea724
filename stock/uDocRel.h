#pragma once
// The document-relation library as the coefficient windows reach it: after
// a changed unit conversion coefficient it is told how the settled state of
// document rows is to be treated. This program holds no documents: mode 0
// ("Neměnit stavy ") changes nothing, and the other modes are never
// offered; the call is kept so that its caller can be followed.

#include "DateTime.h"

#include <string>

struct TCoefficientRecalc {
    int Mode = -1;  // -1: not called yet
    std::string SourceRS;
    std::string RelatedRS;
    int SourceIDKA = 0;
    int RelatedIDKA = 0;
    TDateTime From = 0;
    int Calls = 0;
};

void RecalcDocumentsAfterCoefficient(int Mode, const std::string& SourceRS, const std::string& RelatedRS,
                                     int SourceIDKA, int RelatedIDKA, TDateTime From);
// The last call and the number of calls in this process.
const TCoefficientRecalc& LastCoefficientRecalc();
