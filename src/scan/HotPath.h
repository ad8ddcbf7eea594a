#pragma once

// The scan's inner loops count bits all the time. Debian's x86-64 baseline has no POPCNT
// instruction, so each such function is built twice and the loader picks the POPCNT build on the
// processors that have it (every x86-64 processor since 2008), the plain one elsewhere.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(__SANITIZE_ADDRESS__)
#define ZEMLO_COUNTS_BITS __attribute__((target_clones("popcnt", "default")))
#else
#define ZEMLO_COUNTS_BITS
#endif
