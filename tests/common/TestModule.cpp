// A module for the loader's tests: one export.

extern "C" __attribute__((visibility("default"))) int quorvellTestAnswer() {
    return 42;
}
