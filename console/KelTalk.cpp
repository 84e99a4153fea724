// KelTalk: the SQL console of the information system.
#include "fStop.h"
#include "uPravo.h"
#include "uTalkStart.h"

int main(int argc, char** argv) {
    // The stop window of statements on the statement thread.
    InitializeStopWindow();
    // The common library's edit check asks the rights check.
    InitializeRights();
    const int result = KelTalkMain(argc, argv);
    FinalizeRights();
    return result;
}
