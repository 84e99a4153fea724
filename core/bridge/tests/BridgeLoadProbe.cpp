// Binds one export, or raises error 805, in the kind of its command line, and
// prints the error number and text of what failed.

#include "uBridge.h"

#include "KelErrors.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool raise = argc > 2 && std::strcmp(argv[2], "raise") == 0;
    try {
        if (raise)
            RaiseSqlError(805, 0);
        else
            BindBridgeExport("gfSqlConnect");
        std::printf("bound\n");
    } catch (const EKel& e) {
        std::printf("%d %s", e.Code, e.Entries.empty() ? "" : e.Entries.back().Text.c_str());
    }
    return 0;
}
