/*
 * Answers, per instruction set, whether dispatch takes the hand-tuned kernel. The processor is
 * examined once, on the first ProcessorRuns call, and the answer is kept in a function-local
 * static. The plain switch is a separate atomic flag, read from the environment on first use and
 * changeable at any time. So KernelsRun combines a fixed answer with one that may change during
 * the run.
 */
#include "core/support/cpu_features.h"

#include <QtGlobal>
#include <atomic>

namespace tessello {
namespace {

struct Processor {
  bool avx2 = false;
  bool avx512Vbmi = false;
};

Processor Examine() {
  Processor p;
#if TESSELLO_X86_KERNELS
  __builtin_cpu_init();
  p.avx2 = __builtin_cpu_supports("avx2");
  // All five features are needed at once: a processor with VBMI but without VNNI reports false.
  p.avx512Vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                 __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
                 __builtin_cpu_supports("avx512vnni");
#endif
  // A build without x86 kernels leaves both false, so every set is refused.
  return p;
}

const Processor& ThisProcessor() {
  // Initialised once and thread-safely on first use.
  static const Processor p = Examine();
  return p;
}

// Unset or non-numeric values read as 0, so only a non-zero integer forces the plain kernels.
bool PlainFromEnvironment() { return qEnvironmentVariableIntValue("TESSELLO_PLAIN_KERNELS") != 0; }

std::atomic<bool>& Plain() {
  // Relaxed order suffices because only the flag's own value is read and written; nothing else is
  // published with it.
  static std::atomic<bool> plain{PlainFromEnvironment()};
  return plain;
}

}  // namespace

bool ProcessorRuns(InstructionSet set) {
  switch (set) {
    case InstructionSet::Avx2:
      return ThisProcessor().avx2;
    case InstructionSet::Avx512Vbmi:
      return ThisProcessor().avx512Vbmi;
  }
  return false;
}

bool KernelsRun(InstructionSet set) { return !PlainKernelsForced() && ProcessorRuns(set); }

bool PlainKernelsForced() { return Plain().load(std::memory_order_relaxed); }

void SetPlainKernels(bool plain) { Plain().store(plain, std::memory_order_relaxed); }

}  // namespace tessello
