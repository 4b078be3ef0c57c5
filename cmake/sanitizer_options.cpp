// Built into every program of a sanitized build (TESSALY_ASAN): the options
// that hold however a program is started (by CTest, by test discovery at
// build time, by hand). The environment's ASAN_OPTIONS and UBSAN_OPTIONS
// still come on top.
//
// Leaks are not looked for: Qt and fontconfig keep caches for the life of
// the process that they never free, and a test ends with the process.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:abort_on_error=1"; }
// A report ends the program (the build also makes every check fatal).
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
