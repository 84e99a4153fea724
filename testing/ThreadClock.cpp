/*
 * Reads the POSIX CPU clock of the calling thread, which does not advance while the thread sleeps.
 */
#include "ThreadClock.h"

#include <time.h>

namespace testkit {

std::chrono::nanoseconds ThreadCpuTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

}  // namespace testkit
