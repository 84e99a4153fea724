#pragma once
// Firebird's object API as the bridge uses it: the master interface, the
// status wrapper that throws, and the error of a failed call.

#include <firebird/Interface.h>

#include <string>
#include <vector>

namespace fbbridge {

using Firebird::ThrowStatusWrapper;

Firebird::IMaster* Master();
Firebird::IUtil* Util();
Firebird::IProvider* Provider();

// A throwing status wrapper with its own status object.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    Firebird::IStatus* status_;
    ThrowStatusWrapper wrapper_;
};

// What a failed Firebird call said.
struct FbFailure {
    std::vector<long> Codes;  // the isc_arg_gds codes, outermost first
    std::vector<std::string> Strings;  // the texts the codes name (tables, columns, constraints)
    int SqlCode = 0;
    std::string Text;         // the formatted message, lines joined by blanks
    int Line = 0;             // where a statement's text was rejected, 0 when unknown
    int Column = 0;
};

FbFailure FailureOf(const Firebird::FbException& error);

// Releases an interface without its status-reporting close or free.
template <typename T>
void ReleaseQuietly(T*& object) {
    if (object) {
        object->release();
        object = nullptr;
    }
}

}  // namespace fbbridge
