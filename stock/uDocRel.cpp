/*
 * Records the latest call and the number of calls in one process-wide record, which callers read
 * by reference.
 */
#include "uDocRel.h"

namespace {

TCoefficientRecalc& Last() {
    static TCoefficientRecalc last;
    return last;
}

}  // namespace

void RecalcDocumentsAfterCoefficient(int Mode, const std::string& SourceRS, const std::string& RelatedRS,
                                     int SourceIDKA, int RelatedIDKA, TDateTime From) {
    TCoefficientRecalc& last = Last();
    // Read first, because the assignment replaces the whole record.
    const int calls = last.Calls + 1;
    last = {Mode, SourceRS, RelatedRS, SourceIDKA, RelatedIDKA, From, calls};
}

const TCoefficientRecalc& LastCoefficientRecalc() { return Last(); }
