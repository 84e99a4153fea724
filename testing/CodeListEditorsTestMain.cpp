// Test programs of the code-list entry editors on the work database:
// offscreen windows (or the X server the test starts), a code-list environment in every work context, the
// shell's rights check behind the code lists, the text tables beside the
// programs and the editors' start, as KelTalk makes them.
#include "CodeListContext.h"
#include "FirebirdLockFolder.h"
#include "Forms.h"
#include "ShippedTexts.h"
#include "TestDisplay.h"
#include "uCodeListEditors.h"
#include "uPravo.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    testkit::UseTestDisplay("offscreen", true);
    TApplicationHost host(argc, argv);
    testkit::UseCodeListEnvironment();
    const testkit::ShippedTexts texts;
    InitializeRights();
    InitializeCodeListEditors();
    const int result = RUN_ALL_TESTS();
    FinalizeCodeListEditors();
    FinalizeRights();
    return result;
}
