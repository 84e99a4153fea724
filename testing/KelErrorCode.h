#pragma once
// The number of the system's error that a call throws.

#include <functional>

namespace testkit {

// The EKel code f throws; 0 when it returns. Other exceptions pass through.
int ErrorCode(const std::function<void()>& f);

}  // namespace testkit
