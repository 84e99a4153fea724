// KelTester: tests a disk or network folder with test files.
//
// The program's composition root. KelTester builds on the platform layers
// alone, so the class library's start is all it starts before its window.
#include "Forms.h"
#include "fTester.h"

int main(int argc, char** argv) {
    TApplicationHost host(argc, argv);
    Application->CreateForm(frmTester);
    Application->Run();
    return 0;
}
