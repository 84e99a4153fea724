#pragma once
// Processor time of the calling thread, for tests that show a wait costs
// next to none of it.

#include <chrono>

namespace testkit {

std::chrono::nanoseconds ThreadCpuTime();

}  // namespace testkit
