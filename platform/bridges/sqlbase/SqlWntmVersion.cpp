// The version resource that the client detection reads from libSqlWntm.

#include "VersionResource.h"

#define KEL_STR2(x) #x
#define KEL_STR(x) KEL_STR2(x)

KEL_VERSION_RESOURCE(
    "\\=" KEL_STR(SQLWNTM_VERSION) "\n"
    "\\VarFileInfo\\Translation=040504E2\n"
    "\\StringFileInfo\\040504E2\\FileDescription=SQLBase client over SQLite\n"
    "\\StringFileInfo\\040504E2\\FileVersion=" KEL_STR(SQLWNTM_VERSION) "\n"
    "\\StringFileInfo\\040504E2\\ProductName=SQLBase\n"
    "\\StringFileInfo\\040504E2\\ProductVersion=" KEL_STR(SQLWNTM_VERSION) "\n");
