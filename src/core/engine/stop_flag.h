#pragma once
// The program-wide stop flag: every long operation clears it when it starts and tests it before
// each item; the progress window's Stop button (and a refused layer merge) raises it. Atomic, so
// worker threads that decode ahead may read it too.

#include <atomic>

namespace tessello {

inline std::atomic<bool> StopFlag{false};

// The Stop button's handler.
inline void StopButtonClick() { StopFlag = true; }

}  // namespace tessello
