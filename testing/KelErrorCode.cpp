/*
 * Runs a call and turns a caught EKel into its code.
 */
#include "KelErrorCode.h"

#include "KelErrors.h"

namespace testkit {

int ErrorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const EKel& e) {
        return e.Code;
    }
    return 0;
}

}  // namespace testkit
