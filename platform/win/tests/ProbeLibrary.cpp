// A library that the loader tests load: one export and a version resource
// with strings in two translations.
#include "VersionResource.h"

KEL_VERSION_RESOURCE(
    "\\=3.14.15.926\n"
    "\\VarFileInfo\\Translation=040904B0 040504E2\n"
    "\\StringFileInfo\\040904E4\\FileDescription=Probe library\n"
    "\\StringFileInfo\\040904E4\\FileVersion=3.14 beta\n"
    "\\StringFileInfo\\040504E2\\FileDescription=Zkušební knihovna\n");

extern "C" __attribute__((visibility("default"))) int KelProbeAnswer(int x) { return x * 2 + 1; }
