// Test programs of the code lists on the work database: offscreen windows, as
// every window test, and a code-list environment in every work context. The
// programs above the code-list browser install its lookups for the code-list
// edits and grid columns and open the text tables beside the programs as the
// program's start does.
#include "CodeListContext.h"
#include "FirebirdLockFolder.h"
#include "Forms.h"
#include "TestDisplay.h"
#if KEL_CODELIST_LOOKUPS
#include "ShippedTexts.h"
#include "cKELCis.h"
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    testkit::UseTestDisplay();
    TApplicationHost host(argc, argv);
    testkit::UseCodeListEnvironment();
#if KEL_CODELIST_LOOKUPS
    const testkit::ShippedTexts texts;
    InstallCodeListLookups();
    const int result = RUN_ALL_TESTS();
    RemoveCodeListLookups();
    return result;
#else
    return RUN_ALL_TESTS();
#endif
}
