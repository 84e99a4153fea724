// A library without a version resource.
extern "C" __attribute__((visibility("default"))) int KelPlainAnswer() { return 42; }
