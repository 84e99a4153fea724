#pragma once
// An isql-fb process kept open on one database and given its statements a
// batch at a time, so that the next batch can depend on how the last ended.

#include "FirebirdIsql.h"

#include <string>

namespace bench {

class IsqlSession {
public:
    IsqlSession(const std::string& database, const testkit::FirebirdLogin& login);
    ~IsqlSession();
    IsqlSession(const IsqlSession&) = delete;
    IsqlSession& operator=(const IsqlSession&) = delete;

    // Runs the statements and waits until isql is done with them; false when
    // one of them failed. Throws when isql ends or gives no answer in time.
    bool Run(const std::string& statements);

private:
    // What isql printed while it ran the statements.
    std::string Exchange(const std::string& statements);
    // Ends the session; an isql that failed is killed.
    void Close();

    int FPid = -1;
    int FIn = -1;   // isql's standard input
    int FOut = -1;  // its standard output, errors merged
    bool FFailed = false;
};

}  // namespace bench
