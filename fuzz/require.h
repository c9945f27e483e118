#pragma once
// A broken invariant stops the fuzzer with the input that broke it.
#include <cstdio>
#include <cstdlib>

namespace skyvane::fuzz {

inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace skyvane::fuzz
