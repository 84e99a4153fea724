/*
 * Gives the bridge its shared Firebird interfaces and turns a thrown Firebird error into plain
 * data. Util and Provider are both obtained through Master, so whichever is called first sets up
 * the library. FailureOf walks the status vector for codes and texts, then has Util format the
 * whole message.
 */
#include "FbApi.h"

#include "FbLockFolder.h"

#include <iberror.h>
#include <ibase.h>

namespace fbbridge {

Firebird::IMaster* Master() {
    static Firebird::IMaster* master = [] {
        // Must run before the first request for the master interface. The static initialiser runs
        // both once, in this order.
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
            // Where the text was rejected: after these codes, its line and column.
            bool placed = item[1] == isc_dsql_line_col_error || item[1] == isc_dsql_token_unk_err;
            // The layout is code, number tag, line, number tag, column, so the values are at
            // item[3] and item[5]. The first position found is kept.
            if (placed && failure.Line == 0 && item[2] == isc_arg_number && item[4] == isc_arg_number) {
                failure.Line = static_cast<int>(item[3]);
                failure.Column = static_cast<int>(item[5]);
            }
            item += 2;
        } else if (kind == isc_arg_cstring) {
            failure.Strings.emplace_back(reinterpret_cast<const char*>(item[2]), static_cast<std::size_t>(item[1]));
            // A counted string takes three slots: tag, length and pointer. The other kinds step by
            // two.
            item += 3;
        } else if (kind == isc_arg_string) {
            failure.Strings.emplace_back(reinterpret_cast<const char*>(item[1]));
            item += 2;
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
