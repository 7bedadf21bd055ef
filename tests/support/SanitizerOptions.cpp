// SPDX-License-Identifier: MIT
// The sanitizer build's settings, built into every test program, so that a test run by hand stops
// at the first report just as under CTest.
extern "C" {

const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

const char* __lsan_default_options() {
    return "print_suppressions=0";
}

// Allocations that the system libraries keep for the life of the process.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libQt6\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libX11\n"
           "leak:libxcb\n";
}
}
