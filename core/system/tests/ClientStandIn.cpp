// Stand-ins for the database clients that the detection tests install:
// the SQLBase client in several versions, the Firebird client without one.
#include "VersionResource.h"

#if KEL_CLIENT == 75
KEL_FILE_VERSION(7, 5, 1, 0, "SQLBase client 7.5", "SQLBase");
#elif KEL_CLIENT == 10
// Strings stored under 040904E4 while the translation names 0409/04B0.
KEL_VERSION_RESOURCE(
    "\\=10.0.2.1\n"
    "\\VarFileInfo\\Translation=040904B0\n"
    "\\StringFileInfo\\040904E4\\FileDescription=SQLBase client 10\n"
    "\\StringFileInfo\\040904E4\\FileVersion=10.0.2\n"
    "\\StringFileInfo\\040904E4\\CompanyName=Kel test\n"
    "\\StringFileInfo\\040904E4\\OriginalFileName=SqlWntm.dll\n");
#elif KEL_CLIENT == 11
KEL_FILE_VERSION(11, 2, 0, 3, "SQLBase client 11", "SQLBase");
#elif KEL_CLIENT == 85
KEL_FILE_VERSION(8, 5, 0, 0, "SQLBase client 8.5", "SQLBase");
#endif

extern "C" __attribute__((visibility("default"))) int KelClientStandIn() { return KEL_CLIENT; }
