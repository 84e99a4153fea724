#pragma once
// Lets the application's message loop run, where a program receives what
// arrives meanwhile (serial data, a thread's hand-over), until a condition
// holds.

#include <chrono>
#include <functional>

namespace testkit {

// False when the time ran out first.
bool RunMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds time = std::chrono::seconds(2));

}  // namespace testkit
