// KelTester: tests a disk or network folder with test files.
#include "Forms.h"
#include "fTester.h"

int main(int argc, char** argv) {
    TApplicationHost host(argc, argv);
    Application->CreateForm(frmTester);
    Application->Run();
    return 0;
}
