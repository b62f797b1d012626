#pragma once
// The one place that decides which hand-tuned kernels run. Each kernel sits in its own file
// beside the portable code it must agree with to the byte (or, for the colour kernel, within a
// level); a dispatch site asks KernelsRun for the instruction set its kernel needs and otherwise
// takes the portable loop. The processor is examined once a process.
//
// TESSELLO_PLAIN_KERNELS=1 in the environment holds every dispatch site to the portable code, so
// the two can be checked and timed against each other on the same machine.

namespace tessello {

// The instruction sets kernels are written for.
enum class InstructionSet {
  Avx2,       // 256-bit integer arithmetic
  Avx512Vbmi  // AVX-512 F, BW, VL, VBMI and VNNI: byte permutes and 16-bit dot products
};

// Whether this build holds kernels for the set and the processor has it, whatever the switch.
bool ProcessorRuns(InstructionSet set);

// Whether dispatch sites take the kernels for the set: ProcessorRuns and the plain kernels are
// not forced.
bool KernelsRun(InstructionSet set);

// Whether the plain kernels are forced: TESSELLO_PLAIN_KERNELS at start, or SetPlainKernels.
bool PlainKernelsForced();

// Forces the plain kernels on or off for the whole process from here on, overriding the
// environment: for tests and benchmarks that compare the two in one run.
void SetPlainKernels(bool plain);

}  // namespace tessello

// The kernels are compiled for x86-64 by GCC and Clang, each function with its instruction set
// named by attribute: per-file compiler flags would also compile the inline functions a kernel's
// file takes from headers for that set, and the linker may then keep those copies for the
// whole program.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESSELLO_X86_KERNELS 1
#define TESSELLO_TARGET_AVX2 __attribute__((target("avx2")))
#define TESSELLO_TARGET_AVX512_VBMI \
  __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vnni")))
#else
#define TESSELLO_X86_KERNELS 0
#endif
