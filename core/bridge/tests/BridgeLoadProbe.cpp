// Binds one export and prints the error number and text of the failure.

#include "uBridge.h"

#include "KelErrors.h"

#include <cstdio>

int main() {
    try {
        BindBridgeExport("gfSqlConnect");
        std::printf("bound\n");
    } catch (const EKel& e) {
        std::printf("%d %s\n", e.Code, e.Entries.empty() ? "" : e.Entries.back().Text.c_str());
    }
    return 0;
}
