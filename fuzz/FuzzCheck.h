#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep; a broken one ends the run at once, so the
// fuzzer keeps the input and the corpus replay fails on it.
#define FUZZ_REQUIRE(condition, what)                                                       \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: %s (%s)\n", __FILE__, __LINE__, what, #condition); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)
