#include "FbApi.h"

#include <iberror.h>
#include <ibase.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace fbbridge {

namespace {

// The embedded engine keeps its lock files in /tmp/firebird unless
// FIREBIRD_LOCK names another folder. That folder belongs to the firebird
// group where the server package is installed; a user outside it gets a
// folder of his own, so that the embedded engine works for him too.
void ChooseLockFolder() {
    if (std::getenv("FIREBIRD_LOCK"))
        return;
    const char* standard = "/tmp/firebird";
    struct stat info {};
    if (stat(standard, &info) != 0 || access(standard, R_OK | W_OK | X_OK) == 0)
        return;
    std::string own = std::string(standard) + "-" + std::to_string(getuid());
    mkdir(own.c_str(), 0700);
    if (access(own.c_str(), R_OK | W_OK | X_OK) == 0)
        setenv("FIREBIRD_LOCK", own.c_str(), 0);
}

}  // namespace

Firebird::IMaster* Master() {
    static Firebird::IMaster* master = [] {
        ChooseLockFolder();
        return Firebird::fb_get_master_interface();
    }();
    return master;
}

Firebird::IUtil* Util() {
    static Firebird::IUtil* util = Master()->getUtilInterface();
    return util;
}

Firebird::IProvider* Provider() {
    static Firebird::IProvider* provider = Master()->getDispatcher();
    return provider;
}

Status::Status() : status_(Master()->getStatus()), wrapper_(status_) {}

Status::~Status() {
    status_->dispose();
}

FbFailure FailureOf(const Firebird::FbException& error) {
    FbFailure failure;
    Firebird::IStatus* status = error.getStatus();
    const intptr_t* vector = status->getErrors();
    for (const intptr_t* item = vector; *item != isc_arg_end;) {
        intptr_t kind = item[0];
        if (kind == isc_arg_gds) {
            failure.Codes.push_back(static_cast<long>(item[1]));
            if (item[1] == isc_dsql_line_col_error && item[2] == isc_arg_number && item[4] == isc_arg_number) {
                failure.Line = static_cast<int>(item[3]);
                failure.Column = static_cast<int>(item[5]);
            }
            item += 2;
        } else if (kind == isc_arg_cstring) {
            item += 3;
        } else {
            item += 2;
        }
    }
    failure.SqlCode = isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(vector));
    char buffer[2048];
    Util()->formatStatus(buffer, sizeof(buffer), status);
    std::string text = buffer;
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    failure.Text = text;
    return failure;
}

}  // namespace fbbridge
