// The one check the fuzz targets make: a property that does not hold prints what was expected
// and aborts, so that libFuzzer keeps the input as a crash and the corpus replay fails.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void require(bool holds, const char *what) {
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}
