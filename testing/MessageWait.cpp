/*
 * Alternates the condition, the application's messages and a short sleep; the condition is tested
 * before the clock, so one met late still counts.
 */
#include "MessageWait.h"

#include "ApplicationServices.h"

#include <thread>

namespace testkit {

bool RunMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        ApplicationServices().ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testkit
