// A shared library that loads but exports none of the selection filter's functions.
extern "C" __attribute__((visibility("default"))) int NotTheFilter() { return 0; }
