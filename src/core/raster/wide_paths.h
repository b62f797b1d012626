#pragma once
// Loops written by hand for wide registers (AVX2) beside their portable forms. Both forms give
// the very same integers; the wide one runs when the processor has it, unless turned off, so the
// two can be checked against each other on the same machine.

namespace tessello {

bool WidePaths();
void SetWidePaths(bool enabled);

}  // namespace tessello

#if defined(__x86_64__) && defined(__GNUC__)
#define TESSELLO_HAS_AVX2_PATHS 1
#define TESSELLO_AVX2 __attribute__((target("avx2")))
#else
#define TESSELLO_HAS_AVX2_PATHS 0
#endif
