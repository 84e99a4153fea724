// KelTalk: the SQL console of the information system.
#include "fStop.h"
#include "uTalkStart.h"

int main(int argc, char** argv) {
    // The stop window of statements on the statement thread.
    InitializeStopWindow();
    return KelTalkMain(argc, argv);
}
