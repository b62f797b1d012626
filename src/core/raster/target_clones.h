#pragma once
// Marks a hot loop to be built for several instruction sets, the best one picked when the
// program starts: the baseline x86-64 has no packed 32-bit multiply, which our widest loops
// live on.

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TESSELLO_CLONES __attribute__((target_clones("avx2", "sse4.1", "default")))
#else
#define TESSELLO_CLONES
#endif
