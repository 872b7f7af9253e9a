#pragma once

#include <cstdio>
#include <cstdlib>

// What a fuzz target asserts of the function it feeds: a promise broken is reported as a crash, with the input that
// broke it saved by libFuzzer, whatever the build's NDEBUG.
#define FUZZ_REQUIRE(condition)                                                                                        \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition);                       \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
