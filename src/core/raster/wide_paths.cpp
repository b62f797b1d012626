/*
 * Decides whether the AVX2 loops may run: the processor check runs once and is cached, while the
 * on/off switch can change at any time.
 */
#include "core/raster/wide_paths.h"

#include <atomic>

namespace tessello {
namespace {

std::atomic<bool> g_enabled{true};

bool ProcessorHasThem() {
#if TESSELLO_HAS_AVX2_PATHS
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace

bool WidePaths() {
  static const bool available = ProcessorHasThem();
  return available && g_enabled.load(std::memory_order_relaxed);
}

void SetWidePaths(bool enabled) { g_enabled = enabled; }

}  // namespace tessello
