// KelTalk: the SQL console of the information system.
#include "uTalkStart.h"

int main(int argc, char** argv) { return KelTalkMain(argc, argv); }
