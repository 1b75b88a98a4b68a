// A library for the library-loading tests: one exported function.
extern "C" __attribute__((visibility("default"))) int HoralisTestAdd(int a, int b) { return a + b; }
