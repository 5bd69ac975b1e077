// Each fuzzer compiles the code under test a second time, instrumented for coverage, beside the copy in the game's
// libraries. Under the sanitize preset those libraries are instrumented as well, and the sanitizer would take the two
// copies of one class for a clash; they are the same code.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }
