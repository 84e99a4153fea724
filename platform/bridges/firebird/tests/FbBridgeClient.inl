#pragma once

namespace fbtest {

template <typename Body>
std::string FailureText(int expected, Body&& body, int* actual) {
    try {
        body();
    } catch (const BridgeFailure& failure) {
        if (actual)
            *actual = failure.Code;
        if (failure.Code != expected)
            return "wrong error " + std::to_string(failure.Code) + ": " + failure.Text;
        return failure.Text;
    }
    if (actual)
        *actual = 0;
    return "no error";
}

}  // namespace fbtest
